// The CSV writers: the header and the rows with both spellings, appending to a
// recording file that already holds records, failures reported once, files named
// in settings kept inside the program folder, and snapshots taken between passes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/robot_table.h"
#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "dna/dna_build.h"
#include "storage/database.h"
#include "support/test_support.h"
#include "world/robot_removal.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Runs the CSV recording and the snapshots on a small world and compares the resulting files with
// exact text. DbHost stands in for the user interface: it answers save dialogs from a queue and
// hands removed robots to DbRecordRobot, so RemoveRobot in a test ends as a row in the open file.
// Db joins it with a world, a session and a temporary program folder. Recording tests set RecOn
// and RecFile, start the recording, remove robots and read the file back; snapshot tests queue a
// file name first.
class DbHost : public RecordingHost {
 public:
  std::vector<std::string> saveDialogs;  // "title|folder|filter"
  std::vector<bool> optsEnabled;
  std::string ChooseSaveFile(const std::string& title, const std::string& dir, const std::string& filter) override {
    saveDialogs.push_back(title + "|" + dir + "|" + filter);
    // An empty queue returns an empty path, which the caller takes as a cancelled dialog.
    if (fileReplies.empty()) return {};
    std::string r = fileReplies.front();
    fileReplies.erase(fileReplies.begin());
    return r;
  }
  void DBOptsEnable(bool enab) override { optsEnabled.push_back(enab); }
  // Removed robots reach the recording, as through the program's host.
  World* world = nullptr;
  Recording* rec = nullptr;
  void RobotRemoved(int slot) override {
    // Only rec is tested for null, so world must be set whenever rec is.
    if (rec) DbRecordRobot(*world, *rec, slot);
  }
};

// Binary mode keeps the \r\n pairs as they are on disk. A missing file reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Db : ::testing::Test {
  std::unique_ptr<World> w = MakeWorld();
  Session run{*w};
  DbHost host;
  TempDir dir;

  void SetUp() override {
    w->host = Host::Of(host);
    // The &# at the front of a RecFile stands for this folder: &#\database\rec.txt becomes
    // database/rec.txt below it.
    w->MainDir = dir.path().string();
    w->NoDeathBurst = 1;
    // Made here because opening a recording does not create a missing folder but fails.
    fs::create_directories(dir.path() / "database");
    // Cells 1 and 505 get names, so 1 store is written as .up store and *505 as *.eye5; a number
    // without a name stays as digits.
    w->sysvars.Set(1, {"up", 1});
    w->sysvars.Set(2, {"eye5", 505});
    host.world = w.get();
    host.rec = &run.Rec;
  }
  // Returns the slot it took. It leaves the world's population counters and the robot's dnasize
  // alone, so rows show 0 there unless a test sets them.
  int AddRobot(const std::string& dna, bool veg = false) {
    const int n = FreeRobSlot(*w);
    RobotRec& r = w->rob[n];
    r.inuse = -1;
    r.isveg = veg ? -1 : 0;
    w->Index.Move(n, 1000, r.y);
    r.dna = dnabuild::Build(dna);
    r.specfile = veg ? "Alga.txt" : "Hunter.txt";
    r.serial = 0;  // rows stay the same whatever slot the robot takes
    w->RobList.addrobot(static_cast<int16_t>(n), r.x);
    return n;
  }
  std::string Header() const { return DbHeaderLine() + "\r\n"; }
};

}  // namespace

TEST_F(Db, HeaderIsOneLineEndingInGeneHundredAndEnd) {
  const std::string& h = DbHeaderLine();
  // The fixed columns up to kills, with their commas, take 143 characters; gene1 to gene9 take 9 *
  // 6 = 54, gene10 to gene99 take 90 * 7 = 630, and gene100end with its blank takes 11: 143 + 54 +
  // 630 + 11 = 838.
  EXPECT_EQ(h.size(), 838u);
  EXPECT_EQ(h.rfind("Rob id,Parent id,Founder name,Generation,Birth cycle,Age,Mutations,New mutations,"
                    "Dna length,Offspring number,Total pop,Vegs pop,Robs pop,kills,gene1,gene2,",
                    0),
            0u);
  const std::string tail = ",gene99,gene100end ";
  EXPECT_EQ(h.substr(h.size() - tail.size()), tail);
  EXPECT_EQ(h.find_first_of("\r\n"), std::string::npos);
}

TEST_F(Db, RowFieldsInOrder) {
  const int n = AddRobot("cond *505 0 > start 1 store stop end");
  RobotRec& r = w->rob[n];
  r.serial = 7;
  r.parentserial = -1;
  r.generation = 3;
  r.borncycle = 100;
  r.age = 50;
  r.mutcount = 4;
  r.newmuts = 1;
  r.dnasize = 12;
  r.sons = 2;
  r.killcount = 5;
  w->ObjCount = 30;
  w->VegCount = 10;
  w->AnimalCount = 20;
  std::string row;
  AppendDbRow(*w, n, false, row);
  // The parent's -1 is written bare: numbers do not get the apostrophe that CsvText puts before a
  // text such as -1. The 30, 10 and 20 come from the world's counters, not from counting the one
  // robot there is.
  EXPECT_EQ(row, "7,-1,Hunter.txt,3,100,50,4,1,12,2,30,10,20,5,cond  *.eye5  0  > start  .up  store stop,end\r\n");
}

TEST_F(Db, GeneSpellingsOfBothFiles) {
  struct Case {
    const char* dna;
    // The recording puts one blank before addstore, pyth and ^ where the snapshot puts two, and
    // runs the word and into its neighbours, giving ^andnot for ^ and not.
    const char* recording;
    const char* snapshot;
  };
  // Genes are split by a comma after stop. One opened by cond begins at the margin, one opened by
  // start keeps a leading blank, and DNA that begins with end has no gene at all. Only the number
  // right before store becomes a name: in 1 2 addstore the 1 stays a digit.
  const Case cases[] = {
      {"cond *505 0 > start 1 store stop end", "cond  *.eye5  0  > start  .up  store stop,",
       "cond  *.eye5  0  > start  .up  store stop,"},
      // The last gene has no stop: nothing of it is written.
      {"start 5 1 store stop start 3 2 store end", " start  5  .up  store stop,", " start  5  .up  store stop,"},
      {"start 1 2 addstore 3 -5 pyth ^ and not or xor stop end",
       " start  1  2 addstore  3 -5 pyth ^andnot or xor stop,",
       " start  1  2  addstore  3 -5  pyth  ^ and not or xor stop,"},
      {"start 1 2 add sub mult div rnd inc dec angle dist stop end",
       " start  1  2  add  sub  mult  div  rnd  inc  dec  angle  dist stop,",
       " start  1  2  add  sub  mult  div  rnd  inc  dec  angle  dist stop,"},
      {"cond 1 2 < >= <= != = %= !%= ~= !~= start stop end", "cond  1  2  <  >=  <=  !=  =  %=  !%=  ~=  !~= start stop,",
       "cond  1  2  <  >=  <=  !=  =  %=  !%=  ~=  !~= start stop,"},
      // nop, unknown kinds and values add nothing; a number of no named cell before store is its digits.
      {"start @2:2 @9:1 @2:99 @5:7 @3:0 777 store stop end", " start  777  store stop,", " start  777  store stop,"},
      {"end start 1 1 store stop", "", ""},
  };
  for (const Case& c : cases) {
    const int n = AddRobot(c.dna);
    for (bool snap : {false, true}) {
      std::string row;
      AppendDbRow(*w, n, snap, row);
      // Fourteen fields stand before the genes; all but the founder's name are 0 for a robot fresh
      // from AddRobot.
      const std::string prefix = "0,0,Hunter.txt,0,0,0,0,0,0,0,0,0,0,0,";
      ASSERT_EQ(row.rfind(prefix, 0), 0u) << row;
      EXPECT_EQ(row.substr(prefix.size()), std::string(snap ? c.snapshot : c.recording) + "end\r\n") << c.dna;
    }
  }
}

TEST(DbText, CsvTextOfTextsOthersControl) {
  // Commas, quotes and line breaks make the text quoted, with inner quotes doubled. A leading =,
  // +, - or @ gets an apostrophe so that a spreadsheet does not read it as a formula, while the
  // dash inside Bot-1 is left alone. The apostrophe ends up inside the quotes: =1,2 becomes
  // "'=1,2".
  const std::pair<const char*, const char*> cases[] = {
      {"Hunter.txt", "Hunter.txt"},
      {"Bot-1 v2.txt", "Bot-1 v2.txt"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"=HYPERLINK(1)", "'=HYPERLINK(1)"},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@SUM", "'@SUM"},
      {"=1,2", "\"'=1,2\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CsvText(in), out) << in;
  EXPECT_EQ(NumText(-32768), "-32768");
  EXPECT_EQ(NumText(0), "0");
}

TEST_F(Db, RecordingWritesHeaderToANewFileAndARowPerRemovedRobot) {
  w->CurSett.RecOn = -1;
  w->CurSett.RecFile = "&#\\database\\rec.txt";
  DbStartRecording(*w, run.Rec);
  ASSERT_TRUE(run.Rec.DbFile);
  EXPECT_EQ(host.optsEnabled, std::vector<bool>{false});
  const int a = AddRobot("start 1 store stop end");
  const int v = AddRobot("start 2 1 store stop end", true);
  w->rob[a].serial = 11;
  w->rob[v].serial = 12;
  RemoveRobot(*w, a);
  RemoveRobot(*w, v);
  const std::string path = (dir.path() / "database" / "rec.txt").string();
  const std::string text = ReadAll(path);  // rows are on disk as soon as they are written
  EXPECT_EQ(text, Header() + "11,0,Hunter.txt,0,0,0,0,0,0,0,0,0,0,0, start  .up  store stop,end\r\n" +
                      "12,0,Alga.txt,0,0,0,0,0,0,0,0,0,0,0, start  2  .up  store stop,end\r\n");
  DbClose(*w, run.Rec);
  EXPECT_FALSE(run.Rec.DbFile);
  EXPECT_EQ(host.optsEnabled, (std::vector<bool>{false, true}));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(Db, ExistingRecordsAreKeptAndGetNoSecondHeader) {
  struct Case {
    const char* before;
    bool header;
  };
  // What decides is whether the file holds anything, not what it holds: a missing and an empty
  // file get the header, while the old content is kept as it is and followed by rows.
  const Case cases[] = {{nullptr, true}, {"", true}, {"old header\r\n1,0,x,end\r\n", false}};
  for (const Case& c : cases) {
    const std::string path = (dir.path() / "database" / "append.txt").string();
    fs::remove(path);
    if (c.before) dir.write("database/append.txt", c.before);
    w->CurSett.RecOn = -1;
    w->CurSett.RecFile = "&#\\database\\append.txt";
    // Two starts in a row, as an automatic restart makes them: one header at most.
    DbStartRecording(*w, run.Rec);
    RemoveRobot(*w, AddRobot("start 1 store stop end"));
    // Starts again with no DbClose between; the file now holds earlier text and a row, so no
    // header is added.
    DbStartRecording(*w, run.Rec);
    RemoveRobot(*w, AddRobot("start 1 store stop end"));
    DbClose(*w, run.Rec);
    const std::string row = "0,0,Hunter.txt,0,0,0,0,0,0,0,0,0,0,0, start  .up  store stop,end\r\n";
    EXPECT_EQ(ReadAll(path), (c.header ? Header() : std::string(c.before)) + row + row) << (c.before ? c.before : "-");
  }
}

TEST_F(Db, AFailingRowIsReportedOnceAndRecordingStops) {
  w->CurSett.RecOn = -1;
  const std::string path = dir.file("database/full.csv");
  dir.write("database/full.csv", "header\r\n");
  DbUserChoseRecFile(run.Rec, path);
  ASSERT_TRUE(DbOpen(*w, run.Rec, path));
  {
    // The file starts with 8 bytes, so 12 more fit, fewer than the first row needs.
    testsupport::FileSizeLimit full(20);  // the disk fills up during the first row
    // The first removal fails and closes the file; the other two find nothing open and stay
    // silent.
    for (int i = 0; i < 3; ++i) RemoveRobot(*w, AddRobot("start 1 store stop end"));
  }
  EXPECT_EQ(host.messages, std::vector<std::string>{"|File error  " + NumText(EFBIG)});
  EXPECT_EQ(w->CurSett.RecOn, 0);
  EXPECT_FALSE(run.Rec.DbFile);
  // The row that did not fit is not left cut in half at the end of the records.
  EXPECT_EQ(ReadAll(path), "header\r\n");
}

TEST_F(Db, AFileThatCannotBeOpenedAtTheStartIsReportedAndTheRunGoesOn) {
  w->CurSett.RecOn = -1;
  w->CurSett.RecFile = "&#\\no such folder\\rec.txt";
  DbStartRecording(*w, run.Rec);
  EXPECT_FALSE(run.Rec.DbFile);
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(w->CurSett.RecOn, 0);
  RemoveRobot(*w, AddRobot("start stop end"));  // no row, no second message
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(Db, RecordingFilesFromSettingsStayInTheDatabaseFolder) {
  TempDir other;
  const std::string outside = other.file("rec.txt");
  // The program's other files, which a name from a settings or simulation file
  // must never have rows appended to.
  const std::vector<std::pair<std::string, std::string>> kept = {
      {"robots/Alga.txt", "cond\r\nstart\r\nstop\r\nend\r\n"},
      {"saves/world.sim", std::string("\0\0", 2)},
      {"sysvars2.21.txt", "up\r\n1\r\n"}};
  for (const auto& [name, text] : kept) {
    fs::create_directories((dir.path() / name).parent_path());
    dir.write(name, text);
  }
  // Links inside the program folder that lead out of it: to a folder, and a
  // dangling one to a file not made yet.
  fs::create_directory_symlink(other.path(), dir.path() / "database" / "out");
  // Appending through a dangling link would create its target outside the program folder.
  fs::create_symlink(other.file("dangling.txt"), dir.path() / "database" / "dangling.txt");
  struct Case {
    std::string recFile;
    std::string chosen;  // what the user picked in the dialog
    bool opened;
  };
  // A file is expected to open if, with .. and links resolved, it lies inside the database folder,
  // or if it is exactly the one the user chose. &#\database\..\saves\world.sim therefore counts as
  // saves/world.sim and is refused though it lies in the program folder, and the database folder
  // itself is no file.
  const Case cases[] = {
      {"&#\\database\\in.txt", "", true},
      {dir.file("database/in2.txt"), "", true},
      {"&#\\..\\escape.txt", "", false},
      {"&#\\database\\..\\..\\escape.txt", "", false},
      {outside, "", false},
      {outside, outside, true},
      {outside, other.file("another.txt"), false},
      {"&#\\database\\out\\linked.txt", "", false},
      {"&#\\database\\dangling.txt", "", false},
      {"&#\\robots\\Alga.txt", "", false},
      {"&#\\database\\..\\saves\\world.sim", "", false},
      {dir.file("sysvars2.21.txt"), "", false},
      {"&#\\database", "", false},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    // Otherwise a pick made for one case would still let a later one through.
    run.Rec.RecFileChosen.clear();
    if (!c.chosen.empty()) DbUserChoseRecFile(run.Rec, c.chosen);
    w->CurSett.RecOn = -1;
    w->CurSett.RecFile = c.recFile;
    DbStartRecording(*w, run.Rec);
    EXPECT_EQ(static_cast<bool>(run.Rec.DbFile), c.opened) << c.recFile;
    EXPECT_EQ(host.messages.size(), c.opened ? 0u : 1u) << c.recFile;
    EXPECT_EQ(w->CurSett.RecOn != 0, c.opened) << c.recFile;
    RemoveRobot(*w, AddRobot("start 1 store stop end"));
    DbClose(*w, run.Rec);
  }
  for (const auto& [name, text] : kept) EXPECT_EQ(ReadAll(dir.file(name)), text) << name;
  // Both escape cases lead here: one .. from the program folder, or two from its database folder.
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.txt"));
  EXPECT_FALSE(fs::exists(other.file("linked.txt")));
  EXPECT_FALSE(fs::exists(other.file("dangling.txt")));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(other.file("another.txt")));
}

TEST_F(Db, QuittingClosesTheRecordingFile) {
  w->CurSett.RecOn = -1;
  w->CurSett.RecFile = "&#\\database\\quit.txt";
  DbStartRecording(*w, run.Rec);
  RemoveRobot(*w, AddRobot("start 1 store stop end"));
  DbCloseOnQuit(run.Rec);
  EXPECT_FALSE(run.Rec.DbFile);
  EXPECT_EQ(ReadAll(dir.file("database/quit.txt")),
            Header() + "0,0,Hunter.txt,0,0,0,0,0,0,0,0,0,0,0, start  .up  store stop,end\r\n");
  DbCloseOnQuit(run.Rec);  // nothing open: nothing happens
}

TEST_F(Db, SnapshotOfEveryLivingRobot) {
  const int a = AddRobot("start 1 2 addstore and stop end");
  const int v = AddRobot("start 1 store stop end", true);
  w->rob[a].serial = 1;
  w->rob[v].serial = 2;
  const std::string path = dir.file("database/pop.snp");
  // Both rounds write the same path, and the second result has one header and one row, so a
  // snapshot replaces the file and does not append.
  for (bool skipVegs : {false, true}) {
    host.messages.clear();
    w->CurSett.RecSkipVegs = skipVegs ? -1 : 0;
    host.fileReplies = {path};
    TakeSnapshot(*w, run.Rec);
    std::string expect = Header() + "1,0,Hunter.txt,0,0,0,0,0,0,0,0,0,0,0, start  1  2  addstore and stop,end\r\n";
    if (!skipVegs) expect += "2,0,Alga.txt,0,0,0,0,0,0,0,0,0,0,0, start  .up  store stop,end\r\n";
    EXPECT_EQ(ReadAll(path), expect);
    EXPECT_EQ(host.messages, std::vector<std::string>{"|Saved snapshot successfully."});
  }
  EXPECT_EQ(host.saveDialogs.back(), "Select a name for your snapshot file.|" + w->MainDir +
                                         "/database|Snapshot Database (*.snp)|*.snp");
  EXPECT_EQ(run.Rec.SnapPath, path);
  EXPECT_FALSE(dir.HasTempFiles());
}

TEST_F(Db, SnapshotCancelledOrFailing) {
  AddRobot("start stop end");
  host.fileReplies = {};
  TakeSnapshot(*w, run.Rec);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.saveDialogs.size(), 1u);

  host.fileReplies = {dir.file("no such folder/pop.snp")};
  TakeSnapshot(*w, run.Rec);
  EXPECT_EQ(host.messages, std::vector<std::string>{"|File error " + NumText(ENOENT)});
}

TEST_F(Db, SnapshotsAskedDuringAPassAreTakenOnceAfterIt) {
  AddRobot("start stop end");
  w->Active = false;  // a paused run still runs the pass driver
  const std::string path = dir.file("database/later.snp");
  // Two replies are ready, so a second dialog would go through and show up in the count.
  host.fileReplies = {path, path};
  RequestSnapshot(run.Rec, run.Pending);
  RequestSnapshot(run.Rec, run.Pending);
  EXPECT_TRUE(host.saveDialogs.empty());
  EXPECT_FALSE(fs::exists(path));
  SimLoopPass(run);
  EXPECT_EQ(host.saveDialogs.size(), 1u);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(run.Pending.empty());
  // Pending was emptied by the first pass, so this one asks nothing.
  SimLoopPass(run);
  EXPECT_EQ(host.saveDialogs.size(), 1u);
}

TEST_F(Db, EveryStartReopensTheRecordingAndRemovalsReachIt) {
  fs::copy_file(BinDir() + "/sysvars2.21.txt", dir.path() / "sysvars2.21.txt");
  w->CurSett.RecOn = -1;
  w->CurSett.RecFile = "&#\\database\\run.txt";
  StartSimul(run);
  ASSERT_TRUE(run.Rec.DbFile);
  RemoveRobot(*w, AddRobot("start 1 store stop end"));
  StartSimul(run);  // closes the file of the first run and opens it again
  ASSERT_TRUE(run.Rec.DbFile);
  RemoveRobot(*w, AddRobot("start 1 store stop end"));
  const std::string row = "0,0,Hunter.txt,0,0,0,0,0,0,0,0,0,0,0, start  .up  store stop,end\r\n";
  EXPECT_EQ(ReadAll(dir.file("database/run.txt")), Header() + row + row);
  EXPECT_EQ(host.optsEnabled, (std::vector<bool>{false, true, false}));
}

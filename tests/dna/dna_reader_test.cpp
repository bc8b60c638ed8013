// Reading DNA text files into robots: words, comments, defs, shapes, header lines
// and hashes, and what damaged files do (nothing, besides a message).
#include "support/dna_units.h"
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "common/robot_table.h"
#include "dna/dna_bookkeeping.h"
#include "dna/dna_hash.h"
#include "dna/dna_reader.h"
#include "world/robot_from_file.h"
#include "dna/sysvar_table.h"
#include "support/test_support.h"

using namespace testsupport;

namespace {

// Each test gets a new world, a host that records dialogs and messages, and a directory of its
// own. Load goes through RobotFromFile, which may ask for another file and sends its messages to
// the host. Read calls ReadRobotFile directly, so errors, warnings and header values come back in
// the DnaLoad and the host hears nothing.
struct Reader : ::testing::Test {
  std::unique_ptr<World> w = MakeWorld();
  RecordingHost host;
  TempDir dir;

  void SetUp() override {
    w->host = Host::Of(host);
    // Names such as .up and *.nrg are looked up in the table filled here. An unknown name reads as
    // 0, so without it many expected units would be wrong. A failed assertion in SetUp keeps the
    // test body from running.
    ASSERT_TRUE(ReadSysvarFile(*w));
  }

  // Writes content as a DNA file and loads it; the slot or 0.
  int Load(const std::string& content, const std::string& name = "robot.txt") {
    dir.write(name, content);
    // A named string, because RobotFromFile takes the path by reference and may replace it with
    // the file chosen in the dialog.
    std::string path = dir.file(name);
    return RobotFromFile(*w, path);
  }
  // Load without the questions and messages, with the file's header values.
  DnaLoad Read(const std::string& content, const std::string& name = "robot.txt") {
    dir.write(name, content);
    return ReadRobotFile(*w, dir.file(name));
  }

  // The instructions of a slot from 1 up to and including the first end.
  std::vector<DnaUnit> Units(int slot) const {
    // Element 0 of a Dna is not an instruction, so the walk begins at 1. Spare elements after the
    // first end are left out, which lets the tests compare instructions without knowing how large
    // the array has grown. DNA without an end is returned to its last element, and an empty array
    // gives an empty list.
    const Dna& dna = w->rob[slot].dna;
    std::vector<DnaUnit> out;
    for (size_t i = 1; i < dna.size(); ++i) {
      out.push_back(dna[i]);
      if (dna[i] == kEndUnit) break;
    }
    return out;
  }

  int LiveRobots() const {
    // Any nonzero inuse counts as live, since used slots may hold -1. The comparison adds 0 or 1
    // for each record, whatever value the flag has.
    int n = 0;
    for (const RobotRec& r : w->rob) n += r.inuse != 0;
    return n;
  }
};

using namespace dnaunits;

// The hash line for the given text above it (the lines without their line ends).
std::string HashLine(const std::vector<std::string>& lines) {
  // The lines are joined with nothing between them, so the same hash holds for CR, LF and CR LF
  // files, and an empty line adds nothing to it. Blanks and comments inside a line do count.
  std::string all;
  for (const auto& l : lines) all += l;
  return "'#hash: " + DnaHash(all, 20);
}

// The last line gets its CR LF too, so the result of HashLine can be appended directly and stands
// on a line of its own.
std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

}  // namespace

// ---- words ----

TEST_F(Reader, ReadsAGeneWordByWord) {
  const int slot = Load("cond *.eye5 0 > start 10 .up store stop end\r\n");
  ASSERT_NE(slot, 0);
  // Ten words give ten units: *.eye5 becomes a read of cell 505 and .up the plain number 1. The
  // end is a unit as well, so dnasize below is 10 and not 9.
  EXPECT_EQ(Units(slot), (std::vector<DnaUnit>{F(1), M(505), N(0), Q(2), F(2), N(10), N(1), C(1), F(3), F(4)}));
  const RobotRec& r = w->rob[slot];
  EXPECT_EQ(r.genecount, 1);
  EXPECT_EQ(r.dnasize, 10);
  EXPECT_EQ(r.condcount, 1);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(Reader, WordsAndTheirInstructions) {
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Words are case sensitive, so
  // Store is no command and, like the unknown .nothing, becomes the number 0. A word that begins
  // with digits keeps its leading number, so 12abc is 12, and a lone * reads cell 0.
  struct Case {
    const char* word;
    DnaUnit unit;
  } cases[] = {
      {"2.5", N(2)},       {"3.5", N(4)},        {"-2.5", N(-2)},   {"Store", N(0)},   {"12abc", N(12)},
      {"-32768", N(-32768)}, {"32767", N(32767)}, {"1e3", N(1000)}, {"+7", N(7)},      {"*50", M(50)},
      {"*.nrg", M(310)},   {"*", M(0)},          {".nrg", N(310)},  {".nothing", N(0)}, {"!>=", Q(1)},
      {"!<", Q(9)},        {"%=", Q(5)},         {"xor", L(3)},     {"^", C(20)},      {"start", F(2)},
      {"\t10", N(10)},
  };
  for (const Case& c : cases) {
    const int slot = Load(std::string(c.word) + " end\r\n");
    ASSERT_NE(slot, 0) << c.word;
    EXPECT_EQ(Units(slot), (std::vector<DnaUnit>{c.unit, F(4)})) << c.word;
    ClearRobot(w->rob[slot]);
  }
}

TEST_F(Reader, BlanksAndCommentsAroundWords) {
  // An apostrophe ends the useful part of a line even after words, while one slash at the start is
  // enough to drop the line. The closing end has no line end after it and must still be read.
  const int slot = Load("   10    .up      store   ' and a comment with store in it\r\n"
                        "//cond 5\r\n/ cond 6\r\n' cond 7\r\n   \r\nend");
  ASSERT_NE(slot, 0);
  EXPECT_EQ(Units(slot), (std::vector<DnaUnit>{N(10), N(1), C(1), F(4)}));
}

TEST_F(Reader, FileWithCommentsDefsShapeAndHeaderLines) {
  const DnaLoad got = ReadRobotFile(*w, TestData("dna/commented.txt"));
  const int slot = got.slot;
  ASSERT_NE(slot, 0);
  const RobotRec& r = w->rob[slot];
  EXPECT_EQ(r.shape, 5);
  EXPECT_EQ(r.specfile, "Tidy");  // the name line names it even without a hash
  EXPECT_EQ(r.generation, 0);     // numbers only with a matching hash
  EXPECT_EQ(r.mutcount, 0);
  // The header returned by the reader carries the numbers as they stand in the file, confirmed or
  // not. The robot above keeps 0 for both.
  EXPECT_EQ(got.header.generation, 12);
  EXPECT_EQ(got.header.mutations, 3);
  EXPECT_EQ(r.defcount, 3);
  EXPECT_EQ(r.defs[1].name, "gain");
  EXPECT_EQ(r.defs[2].name, "wide");
  EXPECT_EQ(r.defs[2].value, -40);
  EXPECT_EQ(Units(slot), (std::vector<DnaUnit>{F(1), M(505), N(0), Q(2), M(3), N(-40), Q(1), F(2), N(10), N(1), C(1),
                                               N(3), N(5), C(1), F(3), F(4)}));
  EXPECT_EQ(r.genecount, 1);
  EXPECT_TRUE(host.messages.empty());
}

// The comment and the trailing blanks are cut off before the last character is taken: "shp 12"
// gives 2 and "shp 5 ' five" gives 5. Anything but a digit gives 0. The line adds no instruction,
// so the DNA holds only the end.
TEST_F(Reader, ShapeIsTheLastCharacter) {
  for (const auto& [line, shape] : std::vector<std::pair<std::string, int>>{
           {"shp 12", 2}, {"shp 5 ' five", 5}, {"shp x", 0}, {"shp", 0}, {"shp 9   ", 9}}) {
    const int slot = Load(line + "\r\nend\r\n");
    ASSERT_NE(slot, 0) << line;
    EXPECT_EQ(w->rob[slot].shape, shape) << line;
    EXPECT_EQ(Units(slot), std::vector<DnaUnit>{F(4)}) << line;
    ClearRobot(w->rob[slot]);
  }
}

TEST_F(Reader, DefsNameNumbersAndCells) {
  // The def of up hides the system variable of that name, which is cell 1: .up gives the number 5
  // and *.up reads cell 5.
  const int slot = Load("def gain 3\r\ndef up 5\r\n*.gain .gain .up *.up end\r\n");
  ASSERT_NE(slot, 0);
  EXPECT_EQ(Units(slot), (std::vector<DnaUnit>{M(3), N(3), N(5), M(5), F(4)}));
}

TEST_F(Reader, MoreThanFiftyDefsKeepTheFirstFifty) {
  std::string text;
  for (int i = 1; i <= 55; ++i) text += "def d" + std::to_string(i) + " " + std::to_string(i) + "\r\n";
  const int slot = Load(text + ".d50 .d51 end\r\n");
  ASSERT_NE(slot, 0);
  // defcount is one past the last def kept, so fifty defs give 51. The name d51 was dropped and
  // reads as 0, like any unknown name.
  EXPECT_EQ(w->rob[slot].defcount, 51);
  EXPECT_EQ(w->rob[slot].defs[50].name, "d50");
  EXPECT_EQ(Units(slot), (std::vector<DnaUnit>{N(50), N(0), F(4)}));
}

TEST_F(Reader, AMissingEndIsAppended) {
  const int slot = Load("cond *.nrg 100 > start 1 .up store stop");
  ASSERT_NE(slot, 0);
  const auto units = Units(slot);
  // Nine words and the appended end. The added unit counts in dnasize just as a written one does.
  ASSERT_EQ(units.size(), 10u);
  EXPECT_EQ(units.back(), kEndUnit);
  EXPECT_EQ(w->rob[slot].dnasize, 10);
  EXPECT_EQ(w->rob[slot].genecount, 1);

  // A file without a single instruction is still a valid robot, whose DNA is the end alone.
  const int empty = Load("' nothing but a comment\r\n");
  ASSERT_NE(empty, 0);
  EXPECT_EQ(Units(empty), std::vector<DnaUnit>{F(4)});
}

TEST_F(Reader, LargestDnaFitsOneMoreDoesNot) {
  std::string fits;
  // The loop writes kMaxDnaLength - 1 numbers, so the end word makes exactly kMaxDnaLength units.
  // The second file has one more number in place of the end, which already fills the limit before
  // the end is appended.
  for (int i = 1; i < kMaxDnaLength; ++i) fits += "1 ";
  const int slot = Load(fits + "end\r\n");
  ASSERT_NE(slot, 0);
  EXPECT_EQ(w->rob[slot].dnasize, kMaxDnaLength);
  // Without the end word the appended end would be one instruction too many.
  EXPECT_EQ(Load(fits + "1\r\n"), 0);
}

TEST_F(Reader, StartValuesOfALoadedRobot) {
  std::string path = BinDir() + "/robots/Alga.txt";
  const int slot = RobotFromFile(*w, path);
  ASSERT_NE(slot, 0);
  const RobotRec& r = w->rob[slot];
  EXPECT_NE(r.inuse, 0);
  EXPECT_EQ(r.isveg, 0);
  EXPECT_EQ(r.nrg, 20000);
  EXPECT_EQ(r.specfile, "Alga.txt");
  EXPECT_EQ(r.shape, 3);
  EXPECT_EQ(r.genecount, 2);
  EXPECT_EQ(r.sp, 1);
  // Position, aim and colour are drawn for each robot, so only their ranges can be checked. The
  // colour has three channels of 8 bits, each at least 50, and nothing above bit 23.
  EXPECT_GE(r.x, 50);
  EXPECT_LE(r.x, w->CurSett.FieldW);
  EXPECT_GE(r.y, 50);
  EXPECT_LE(r.y, w->CurSett.FieldH);
  EXPECT_GE(r.aim, 0.0f);
  EXPECT_LE(r.aim, 6.28f);
  for (int shift : {0, 8, 16}) {
    const int channel = (r.robcol >> shift) & 255;
    EXPECT_GE(channel, 50);
    EXPECT_LE(channel, 255);
  }
  EXPECT_EQ(r.robcol >> 24, 0);
}

// ---- header lines and hashes ----

TEST_F(Reader, MatchingHashConfirmsTheHeader) {
  // The hash covers every line above it, with header lines and the comment behind end included.
  // The name would be taken without it, but generation and mutations reach the robot only because
  // it matches.
  const std::vector<std::string> lines = {"'#name: Sprout", "'#generation: 41", "'#mutations: 7", "",
                                          "cond", "  *.nrg", "  5000", "  >", "start", "  50", "  .repro",
                                          "  store", "stop", "end  ' trailing blanks and comments count", ""};
  const int slot = Load(Join(lines) + HashLine(lines) + "\r\n");
  ASSERT_NE(slot, 0);
  const RobotRec& r = w->rob[slot];
  EXPECT_EQ(r.specfile, "Sprout");
  EXPECT_EQ(r.generation, 41);
  EXPECT_EQ(r.mutcount, 7);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(Reader, ChangedLineAboveTheHashWarns) {
  std::vector<std::string> lines = {"/#name: Sprout", "/#generation: 41", "/#mutations: 7", "cond", "start", "stop",
                                    "end"};
  // Taken before the line is changed, so the file carries the hash of the old text. The name
  // survives the mismatch while both numbers fall back to 0.
  const std::string hash = HashLine(lines);
  lines[5] = "stop ";  // a blank is enough
  const int slot = Load(Join(lines) + hash + "\r\n");
  ASSERT_NE(slot, 0);  // the robot still loads
  const RobotRec& r = w->rob[slot];
  EXPECT_EQ(r.specfile, "Sprout");
  EXPECT_EQ(r.generation, 0);
  EXPECT_EQ(r.mutcount, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "|Sprout's dna hashing incorrect - ignoring parameters");

  // The reader only hands the warning back.
  host.messages.clear();
  const DnaLoad quiet = ReadRobotFile(*w, dir.file("robot.txt"));
  EXPECT_NE(quiet.slot, 0);
  // A wrong hash is a warning and not a fault: the robot is there, and only the header numbers are
  // ignored. The text lacks the leading | that the message sent to the host has.
  EXPECT_EQ(quiet.fault, DnaFault::None);
  EXPECT_EQ(quiet.warning, "Sprout's dna hashing incorrect - ignoring parameters");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(Reader, HeaderOfOneFileNeverLeaksIntoTheNext) {
  // The second file has a matching hash on purpose. Values left over from this one would then
  // count as confirmed, and the second robot would show generation 99 and 12 mutations.
  ASSERT_NE(Load("'#name: First\r\n'#generation: 99\r\n'#mutations: 12\r\nend\r\n", "first.txt"), 0);
  // A file with a hash but no header values of its own.
  const std::vector<std::string> lines = {"cond", "start", "stop", "end"};
  const DnaLoad got = Read(Join(lines) + HashLine(lines) + "\r\n", "second.txt");
  const int slot = got.slot;
  ASSERT_NE(slot, 0);
  // Without a name line the robot is named after its file, without the directory.
  EXPECT_EQ(w->rob[slot].specfile, "second.txt");
  EXPECT_EQ(w->rob[slot].generation, 0);
  EXPECT_EQ(w->rob[slot].mutcount, 0);
  EXPECT_EQ(got.header.name, "");
}

TEST_F(Reader, OneHeaderLineSetsOneValue) {
  // A name that reads like another header line stays a name.
  const std::vector<std::string> lines = {"'#name: hash: x", "'#generation: 3", "end"};
  const int slot = Load(Join(lines) + HashLine(lines) + "\r\n");
  ASSERT_NE(slot, 0);
  EXPECT_EQ(w->rob[slot].specfile, "hash: x");
  EXPECT_EQ(w->rob[slot].generation, 3);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(Reader, OtherHeaderLinesAreIgnored) {
  const DnaLoad got = Read("'#colour: red\r\n'#\r\n  /#generation: 7\r\n10 end\r\n");
  ASSERT_NE(got.slot, 0);
  EXPECT_EQ(Units(got.slot), (std::vector<DnaUnit>{N(10), F(4)}));
  // Blanks before the header mark are allowed, and unknown or empty header lines do not stop the
  // ones after them.
  EXPECT_EQ(got.header.generation, 7);
}

TEST_F(Reader, TextOfTheCodePageIsKept) {
  const std::string name = "Alg\xe9 \xbb";  // Windows-1252 letters
  const std::vector<std::string> lines = {"'#name: " + name, "' caf\xe9", "cond start stop end"};
  // HashLine works on the same raw bytes as the file, so letters above 127 must reach both the
  // name and the hash unconverted.
  const int slot = Load(Join(lines) + HashLine(lines) + "\r\n");
  ASSERT_NE(slot, 0);
  EXPECT_EQ(w->rob[slot].specfile, name);
  EXPECT_TRUE(host.messages.empty());
}

// What text editors leave behind: a UTF-8 byte order mark before the first line, and
// lines ended by CR alone, LF alone or a mix. The robot and its confirmed header are
// those of the plain CR LF file.
TEST_F(Reader, EditorLineEndsAndByteOrderMark) {
  const std::vector<std::string> lines = {"'#name: Sprout", "'#generation: 41", "'#mutations: 7", "",
                                          "cond", "*.eye5 0 >", "start", "10 .up store", "stop", "end", ""};
  const std::string hash = HashLine(lines);
  const auto joined = [&](const std::string& eol) {
    std::string s;
    for (const auto& l : lines) s += l + eol;
    return s + hash + eol;
  };
  std::string mixed;
  for (size_t i = 0; i < lines.size(); ++i) mixed += lines[i] + (i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n");
  mixed += hash;
  const std::vector<DnaUnit> gene = {F(1), M(505), N(0), Q(2), F(2), N(10), N(1), C(1), F(3), F(4)};
  // With the byte order mark kept, the first line would not be seen as the name line and the hash
  // would cover three bytes too many.
  for (const std::string& content : {joined("\r"), joined("\n"), mixed, "\xEF\xBB\xBF" + joined("\r\n"),
                                     "\xEF\xBB\xBF" + joined("\r")}) {
    const int slot = Load(content);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(Units(slot), gene) << content;
    EXPECT_EQ(w->rob[slot].genecount, 1);
    EXPECT_EQ(w->rob[slot].specfile, "Sprout");
    EXPECT_EQ(w->rob[slot].generation, 41) << content;
    EXPECT_TRUE(host.messages.empty()) << content;
    host.messages.clear();
    ClearRobot(w->rob[slot]);
  }
}

// ---- damaged input: no robot, a message, and the table as it was ----

TEST_F(Reader, DamagedFilesCreateNothing) {
  std::string path = BinDir() + "/robots/Alga.txt";
  // A healthy robot is loaded first as a witness: its instructions and position must be the same
  // after all the failed loads.
  const int alga = RobotFromFile(*w, path);
  ASSERT_NE(alga, 0);
  const std::vector<DnaUnit> algaDna = Units(alga);
  const int32_t algaX = w->rob[alga].x;

  std::string binary;
  // As 151 is odd, any 256 bytes in a row hold every value once, so the 600 bytes include NUL,
  // line ends and letters beyond ASCII.
  for (int i = 0; i < 600; ++i) binary += static_cast<char>((i * 151 + 7) % 256);
  // Numbers must fit 16 bits after rounding: 32767.5 goes to the even 32768 and is refused. The
  // NUL case gives its length of 15, because a string built from the bare literal would stop after
  // cond.
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"number above the range", "cond 40000 end"},
      {"number below the range", "-32769 end"},
      {"half rounds out of range", "32767.5 end"},
      {"huge exponent", "1e400 end"},
      {"cell read out of range", "*40000 end"},
      {"def value out of range", "def big 70000\r\nend"},
      {"short hash line", "end\r\n'#hash:\r\n"},
      {"generation beyond 32 bits", "'#generation: 99999999999\r\nend"},
      {"NUL bytes", std::string("cond\0start\r\nend", 15)},
      {"binary garbage", binary},
      {"a 1 MB number", std::string(1 << 20, '9') + " end"},
      {"a 1 MB line of words", [] {
         std::string s;
         // 524288 words of two characters make the 1 MB, on one line and without an end.
         for (int i = 0; i < (1 << 19); ++i) s += "1 ";
         return s;
       }()},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    const int before = LiveRobots();
    // Remembered before the load, so that the check below looks at the same slot even if a failed
    // load were to move TopSlot.
    const int16_t top = w->TopSlot;
    EXPECT_EQ(Load(c.content, "bad.txt"), 0) << c.what;
    EXPECT_EQ(LiveRobots(), before) << c.what;
    EXPECT_EQ(w->rob[top + 1].inuse, 0) << c.what;
    EXPECT_TRUE(w->rob[top + 1].dna.empty()) << c.what;
    // An assertion and not an expectation, since back() on an empty list is undefined.
    ASSERT_FALSE(host.messages.empty()) << c.what;
    EXPECT_EQ(host.messages.back(), "|" + dir.file("bad.txt") + " is not a valid robot") << c.what;
  }
  EXPECT_EQ(Units(alga), algaDna);
  EXPECT_EQ(w->rob[alga].x, algaX);
}

TEST_F(Reader, LongLinesThatAreFineStillLoad) {
  // A 1 MB comment and a 1 MB misspelt word are text, only odd.
  const int slot = Load("' " + std::string(1 << 20, 'x') + "\r\n" + std::string(1 << 20, 'q') + " end\r\n");
  ASSERT_NE(slot, 0);
  EXPECT_EQ(Units(slot), (std::vector<DnaUnit>{N(0), F(4)}));
}

TEST_F(Reader, MissingFileAsksForAnother) {
  std::string path = dir.file("gone.txt");
  // No reply is queued, so the host answers the dialog as a cancel.
  EXPECT_EQ(RobotFromFile(*w, path), 0);
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0], "Cannot find " + dir.file("gone.txt"));
  EXPECT_TRUE(host.messages.empty());  // a cancel needs no message
  EXPECT_EQ(LiveRobots(), 0);

  dir.write("found.txt", "10 end\r\n");
  host.fileReplies = {dir.file("found.txt")};
  const int slot = RobotFromFile(*w, path);
  ASSERT_NE(slot, 0);
  // The caller's path now names the chosen file, and the robot takes its name from there as well.
  EXPECT_EQ(path, dir.file("found.txt"));
  EXPECT_EQ(w->rob[slot].specfile, "found.txt");

  // A chosen file that cannot be read fails like a damaged one.
  std::string again = dir.file("gone.txt");
  host.fileReplies = {dir.file("gone-too.txt")};
  EXPECT_EQ(RobotFromFile(*w, again), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  // The message names the file that was chosen, not the one first asked for.
  EXPECT_EQ(host.messages[0], "|" + dir.file("gone-too.txt") + " is not a valid robot");
}

// The reader itself asks nothing: it says what was wrong, naming the file.
TEST_F(Reader, TheReaderReportsAMissingOrBadFileWithoutAsking) {
  // The explicit length keeps the leading NUL; without it the file would be empty, which is not a
  // fault.
  dir.write("bad.txt", std::string("\0\1\2", 3));
  const struct {
    std::string path;
    DnaFault fault;
    std::string error;
  } cases[] = {
      {dir.file("gone.txt"), DnaFault::Missing, "Cannot find " + dir.file("gone.txt")},
      {dir.file("bad.txt"), DnaFault::Invalid, dir.file("bad.txt") + " is not a valid robot"},
  };
  for (const auto& c : cases) {
    const DnaLoad got = ReadRobotFile(*w, c.path);
    EXPECT_EQ(got.slot, 0) << c.path;
    EXPECT_EQ(got.fault, c.fault) << c.path;
    EXPECT_EQ(got.error, c.error) << c.path;
  }
  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(LiveRobots(), 0);
}

TEST_F(Reader, FullTableCreatesNothing) {
  // Every slot is marked used and TopSlot raised to match, so a good file finds no room. The loop
  // at the end shows that no slot had DNA written into it.
  for (int i = 1; i <= kMaxRobs; ++i) w->rob[i].inuse = -1;
  w->TopSlot = kMaxRobs;
  EXPECT_EQ(Load("10 end\r\n"), 0);
  EXPECT_EQ(LiveRobots(), kMaxRobs);
  for (int i = 1; i <= kMaxRobs; ++i) ASSERT_TRUE(w->rob[i].dna.empty()) << i;
}

// The robots of a species read their file once: every robot after the first is a
// copy of what the file gave, with draws and serial of its own, so it must equal
// the robot a fresh read would have made, and leave the generator where a read
// leaves it. A file that was not read (missing) is asked for again each time.
TEST_F(Reader, SpeciesFileReadOnceGivesTheRobotsOfEveryRead) {
  dir.write("sp.txt",
            "'#name: Sample\r\nshp 4\r\ndef ahead 3\r\ncond *.eye5 0 > start 10 .ahead store .nrg .up store "
            "stop end\r\n");
  std::string path = dir.file("sp.txt");
  // Two worlds with the same seed run side by side: w reads the file for each robot, other reads
  // it once and copies. The first round compares two reads, the next three a read with a copy.
  auto other = MakeWorld();
  other->host = Host::Of(host);
  ASSERT_TRUE(ReadSysvarFile(*other));
  w->rng.Seed(77);
  other->rng.Seed(77);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int a = RobotFromFile(*w, path);
    const int b = RobotFromSpeciesFile(*other, path);
    ASSERT_NE(a, 0);
    ASSERT_EQ(a, b);
    const RobotRec& ra = w->rob[a];
    const RobotRec& rb = other->rob[b];
    EXPECT_EQ(ra.dna, rb.dna);
    EXPECT_EQ(ra.defs[1].name, rb.defs[1].name);
    EXPECT_EQ(ra.defs[1].value, rb.defs[1].value);
    EXPECT_EQ(ra.varlist, rb.varlist);
    EXPECT_EQ(ra.genes, rb.genes);
    EXPECT_EQ(ra.cmdcounts, rb.cmdcounts);
    EXPECT_EQ(ra.mem, rb.mem);
    // Serial and the drawn values belong here too: a copy that kept those of the first robot would
    // differ from the second round on.
    EXPECT_EQ(std::tie(ra.x, ra.y, ra.aim, ra.aimx, ra.aimy, ra.robcol, ra.serial, ra.shape, ra.condcount, ra.dnasize,
                       ra.genecount, ra.varcount, ra.defcount, ra.pos, ra.specfile),
              std::tie(rb.x, rb.y, rb.aim, rb.aimx, rb.aimy, rb.robcol, rb.serial, rb.shape, rb.condcount, rb.dnasize,
                       rb.genecount, rb.varcount, rb.defcount, rb.pos, rb.specfile));
  }
  // Equal next values mean that both ways used up the same number of draws.
  EXPECT_EQ(w->rng.Next(), other->rng.Next());
  EXPECT_EQ(other->rob[1].specfile, "Sample");

  std::string gone = dir.file("gone.txt");
  EXPECT_EQ(RobotFromSpeciesFile(*other, gone), 0);
  // The same missing file again: the second dialog shows that a failed read is not remembered.
  EXPECT_EQ(RobotFromSpeciesFile(*other, gone), 0);
  EXPECT_EQ(host.dialogs.size(), 2u);
}

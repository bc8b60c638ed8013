// The word tables, the sysvar names file and the look-ups between names and numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/mem_cells.h"
#include "control/sysvar_choice.h"
#include "dna/default_sysvars.h"
#include "dna/dna_words.h"
#include "dna/sysvar_table.h"
#include "support/test_support.h"

using namespace testsupport;

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A world whose program folder is a scratch folder holding the given names file.
std::unique_ptr<World> WorldWithNames(const TempDir& dir, const std::string& content, RecordingHost& host) {
  dir.write(kSysvarFileName, content);
  auto w = MakeWorld();
  w->MainDir = dir.path().string();
  w->host = Host::Of(host);
  return w;
}

}  // namespace

// ---- the default names file ----

TEST(DefaultNamesFile, IsMadeFromTheCellTable) {
  EXPECT_EQ(DefaultSysvarsText(), FileBytes(TOLVEK_SOURCE_DIR "/data/sysvars2.21.txt"));
}

TEST(DefaultNamesFile, ReadsAndLooksUpBothWays) {
  auto w = MakeWorld();
  RecordingHost host;
  w->host = Host::Of(host);
  ASSERT_TRUE(ReadSysvarFile(*w));
  EXPECT_TRUE(host.messages.empty());

  EXPECT_EQ(LookupVar(*w, 0, ".depth"), 217);
  EXPECT_EQ(LookupVar(*w, 0, ".ypos"), 217);
  EXPECT_EQ(SysvarText(*w, 217), ".ypos");
  EXPECT_EQ(SysvarText(*w, 1), ".up");
  EXPECT_EQ(SysvarText(*w, -7), "-7");
  EXPECT_EQ(SysvarText(*w, 12), "12");

  // Every named cell is found by its name, and named back by it (217 by its later name).
  for (const CellName& c : kCellNames) {
    EXPECT_EQ(LookupVar(*w, 0, "." + std::string(c.name)), c.address) << c.name;
    if (c.name != "depth") {
      EXPECT_EQ(SysvarText(*w, c.address), "." + std::string(c.name));
    }
  }
}

// ---- look-up rules ----

TEST(LookupVar, FollowsNamesDefsAndNumbers) {
  auto w = MakeWorld();
  w->sysvars.Set(1, {"up", 1});
  w->sysvars.Set(2, {"twice", 30});
  w->sysvars.Set(3, {"twice", 31});  // the later entry wins
  w->sysvars.Set(4, {"again", 1});   // so does the later name for a cell
  w->rob[1].defs[1] = {"up", 5};  // a def wins over the sysvar, in its robot only
  w->rob[1].defs[2] = {"gain", 3};
  w->rob[1].defs[3] = {"gain", 4};

  struct Case {
    int slot;
    const char* text;
    int32_t value;
  } cases[] = {
      {0, ".up", 1},     {1, ".up", 5},   {2, ".up", 1},     {0, ".twice", 31}, {1, ".gain", 4},
      {0, ".gain", 0},   {0, ".Up", 0},   {0, ".nothing", 0}, {0, "12", 12},   {0, "-7", -7},
      {0, "2.5", 2},     {0, "3.5", 4},   {0, "abc", 0},     {0, "", 0},       {0, "1e3", 1000},
      {0, "99999999999", INT32_MAX},      {-1, ".up", 1},    {9999, ".up", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupVar(*w, c.slot, c.text), c.value) << c.slot << " " << c.text;
  EXPECT_EQ(SysvarText(*w, 1), ".again");
}

TEST(SysvarText, StopsAtTheFirstEntryWithoutAddress) {
  auto w = MakeWorld();
  w->sysvars.Set(1, {"up", 1});
  w->sysvars.Set(2, {"zero", 0});
  w->sysvars.Set(3, {"late", 5});
  EXPECT_EQ(SysvarText(*w, 5), "5");
  EXPECT_EQ(LookupVar(*w, 0, ".late"), 5);  // the look-up scans every entry
}

// The look-ups answer from tables built from the entries: a change of an entry
// after a look-up must show in the next one, and a full table of names that
// collide in no particular way must still give every one.
TEST(LookupVar, FollowsEveryChangeOfTheTable) {
  auto w = MakeWorld();
  w->sysvars.Set(1, {"up", 1});
  w->sysvars.Set(2, {"dn", 2});
  EXPECT_EQ(LookupVar(*w, 0, ".dn"), 2);
  EXPECT_EQ(SysvarText(*w, 2), ".dn");
  w->sysvars.Set(3, {"dn", 7});  // a later entry of the name
  w->sysvars.Set(4, {"down", 2});  // a later entry of the cell
  EXPECT_EQ(LookupVar(*w, 0, ".dn"), 7);
  EXPECT_EQ(SysvarText(*w, 2), ".down");
  w->sysvars.Set(1, {"", 9});  // an entry without a name
  EXPECT_EQ(SysvarText(*w, 9), ".");
  EXPECT_EQ(LookupVar(*w, 0, "."), 0);  // the last empty name is an unused entry
  EXPECT_EQ(LookupVar(*w, 0, ".up"), 0);

  for (int i = 1; i <= 1000; ++i) w->sysvars.Set(i, {"v" + std::to_string(i % 700), static_cast<int16_t>(i)});
  for (int i = 1; i <= 1000; ++i) {
    const int k = i % 700;
    const int last = k + 700 <= 1000 ? k + 700 : k;  // names v0..v300 come twice
    ASSERT_EQ(LookupVar(*w, 0, ".v" + std::to_string(k)), last) << i;
    ASSERT_EQ(SysvarText(*w, i), ".v" + std::to_string(i % 700)) << i;
  }
}

// ---- words ----

TEST(DnaWords, EverySpellingReadsAsItsInstruction) {
  struct Case {
    const char* word;
    uint8_t kind;
    int16_t value;
  } cases[] = {
      {"store", dk::command, cmd::store}, {"divstore", dk::command, cmd::divstore},
      {"multstore", dk::command, cmd::multstore}, {"^", dk::command, cmd::pow},
      {"pyth", dk::command, cmd::pyth},   {"<", dk::condition, cnd::lt},
      {"!>=", dk::condition, cnd::lt},    {"!<=", dk::condition, cnd::gt},
      {"!<", dk::condition, cnd::ge},     {"!>", dk::condition, cnd::le},
      {"!~=", dk::condition, cnd::ntileq}, {"cond", dk::flow, flw::cond},
      {"end", dk::flow, flw::end},        {"xor", dk::logic, lgc::xor_},
      {"not", dk::logic, lgc::not_},
  };
  for (const Case& c : cases) {
    const auto u = KeywordUnit(c.word);
    ASSERT_TRUE(u.has_value()) << c.word;
    EXPECT_EQ(*u, (DnaUnit{c.kind, c.value})) << c.word;
  }
  for (const char* notWord : {"Store", "STORE", "store ", "", "=<", "and2", "nop"})
    EXPECT_FALSE(KeywordUnit(notWord).has_value()) << notWord;
}

TEST(DnaWords, TextsOfCodes) {
  EXPECT_EQ(CommandText(1), " store");
  EXPECT_EQ(CommandText(20), " ^");
  EXPECT_EQ(CommandText(24), " pyth");
  EXPECT_EQ(CommandText(2), "");
  EXPECT_EQ(CommandText(25), "");
  EXPECT_EQ(CommandText(-1), "");
  EXPECT_EQ(CondText(1), " <");
  EXPECT_EQ(CondText(9), " >=");
  EXPECT_EQ(CondText(10), " <=");
  EXPECT_EQ(CondText(0), "");
  EXPECT_EQ(CondText(11), "");
  // The other spellings print as the one word of their code.
  EXPECT_EQ(CondWord(KeywordUnit("!>=")->value), "<");
  EXPECT_EQ(CondWord(KeywordUnit("!<")->value), ">=");
}

// ---- reading names files ----

TEST(NamesFile, MissingFileAsksAndCancelKeepsTheTable) {
  TempDir dir;
  auto w = MakeWorld();
  RecordingHost host;
  w->host = Host::Of(host);
  w->MainDir = dir.path().string();
  w->sysvars.Set(1, {"kept", 9});
  EXPECT_FALSE(ReadSysvarFileAsking(*w));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Warning!|Cannot locate the variables file (sysvars2.21.txt)");
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0], "sysvars2.21.txt");
  EXPECT_EQ(w->sysvars[1].name, "kept");
  EXPECT_EQ(w->MainDir, dir.path().string());
}

TEST(NamesFile, ChosenFileMovesTheProgramFolder) {
  TempDir empty, other;
  other.write("sub/sysvars2.21.txt", "up,1\r\nnrg,310\r\n");
  auto w = MakeWorld();
  RecordingHost host;
  w->host = Host::Of(host);
  w->MainDir = empty.path().string();
  host.fileReplies = {other.file("sub/sysvars2.21.txt")};
  EXPECT_TRUE(ReadSysvarFileAsking(*w));
  EXPECT_EQ(w->MainDir, other.file("sub"));
  EXPECT_EQ(LookupVar(*w, 0, ".nrg"), 310);
}

TEST(NamesFile, AFileWithoutASingleNameCountsAsMissing) {
  for (const char* text : {"", "\r\n\r\n", "no numbers here\r\n,5\r\n"}) {
    SCOPED_TRACE(text);
    TempDir dir;
    RecordingHost host;
    auto w = WorldWithNames(dir, text, host);
    EXPECT_FALSE(ReadSysvarFileAsking(*w));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages[0], "Warning!|Cannot locate the variables file (sysvars2.21.txt)");
  }
}

TEST(NamesFile, FieldsQuotesAndLineEnds) {
  TempDir dir;
  RecordingHost host;
  auto w = WorldWithNames(dir, "up,1\nsx , 3\r\n\r\n\"odd, name\",7\r\n  spaced  ,  8.6  \r\nlast,9", host);
  ASSERT_TRUE(ReadSysvarFile(*w));
  EXPECT_TRUE(host.messages.empty());
  const SysvarEntry expect[] = {{"up", 1}, {"sx", 3}, {"odd, name", 7}, {"spaced", 9}, {"last", 9}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w->sysvars[i + 1].name, expect[i].name);
    EXPECT_EQ(w->sysvars[i + 1].address, expect[i].address);
  }
}

// A names file from an editor: a byte order mark before the first name, and lines
// ended by a CR alone. Every pair is read as from the plain file.
TEST(NamesFile, EditorLineEndsAndByteOrderMark) {
  for (const std::string text : {"\xEF\xBB\xBFup,1\r\ndn,2\r\neye5,505\r\n", "up,1\rdn,2\reye5,505\r",
                                 "up,1\rdn,2\neye5,505"}) {
    SCOPED_TRACE(text);
    TempDir dir;
    RecordingHost host;
    auto w = WorldWithNames(dir, text, host);
    ASSERT_TRUE(ReadSysvarFile(*w));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(LookupVar(*w, 0, ".up"), 1);
    EXPECT_EQ(LookupVar(*w, 0, ".dn"), 2);
    EXPECT_EQ(LookupVar(*w, 0, ".eye5"), 505);
  }
}

TEST(NamesFile, BadLinesAreSkippedAndReported) {
  TempDir dir;
  RecordingHost host;
  auto w = WorldWithNames(dir,
                          "up,1\r\nalone\r\nword,abc\r\nfar,1001\r\nneg,-1\r\nhuge,1e400\r\n,5\r\n"
                          "zero,0\r\ntop,1000\r\n",
                          host);
  w->sysvars.Set(10, {"older", 44});  // a shorter load leaves later entries as they were
  ASSERT_TRUE(ReadSysvarFile(*w));
  EXPECT_EQ(w->sysvars[1].name, "up");
  EXPECT_EQ(w->sysvars[2].name, "zero");
  EXPECT_EQ(w->sysvars[3].name, "top");
  EXPECT_EQ(w->sysvars[3].address, 1000);
  EXPECT_TRUE(w->sysvars[4].name.empty());
  EXPECT_EQ(w->sysvars[10].name, "older");
  for (int i = 1; i <= kMaxSysvars; ++i) {
    EXPECT_GE(w->sysvars[i].address, 0);
    EXPECT_LE(w->sysvars[i].address, 1000);
  }
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("6 line(s)"), std::string::npos) << host.messages[0];
  EXPECT_NE(host.messages[0].find("line 2"), std::string::npos) << host.messages[0];
}

TEST(NamesFile, MoreThanAThousandPairsKeepTheFirstThousand) {
  TempDir dir;
  RecordingHost host;
  std::string text;
  for (int i = 1; i <= 1005; ++i) text += "n" + std::to_string(i) + "," + std::to_string(i % 1001) + "\r\n";
  auto w = WorldWithNames(dir, text, host);
  ASSERT_TRUE(ReadSysvarFile(*w));
  EXPECT_EQ(w->sysvars[1000].name, "n1000");
  EXPECT_EQ(LookupVar(*w, 0, ".n1001"), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("more than 1000"), std::string::npos);
}

TEST(NamesFile, BinaryOrHugeFilesDoNotBreakTheTable) {
  TempDir dir;
  RecordingHost host;
  std::string garbage("up,1\r\n");
  for (int i = 0; i < 4000; ++i) garbage += static_cast<char>((i * 37) % 256);
  auto w = WorldWithNames(dir, garbage, host);
  ReadSysvarFile(*w);  // whatever it makes of it, every stored cell is a cell
  for (int i = 1; i <= kMaxSysvars; ++i) {
    EXPECT_GE(w->sysvars[i].address, 0);
    EXPECT_LE(w->sysvars[i].address, 1000);
  }

  dir.write(kSysvarFileName, std::string(2 << 20, 'x'));
  RecordingHost host2;
  w->host = Host::Of(host2);
  EXPECT_FALSE(ReadSysvarFileAsking(*w));
  EXPECT_EQ(host2.dialogs.size(), 1u);
}

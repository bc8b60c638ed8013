// League table files: reading rows, comments and the "#F1" preset, writing with a
// backup and the league folder, and files or names that must be refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "storage/league_file.h"
#include "support/test_support.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {

struct LeagueFile : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  testsupport::TempDir dir;
  testsupport::RecordingHost host;
  LeagueSlots table{};

  void SetUp() override {
    w->MainDir = dir.path().string();
    fs::create_directories(dir.path() / "Leagues");
    w->host = Host::Of(host);
  }
  std::string Read(const std::string& rel) const {
    std::ifstream f(dir.path() / rel, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // A member whose DNA lies in the robots folder.
  void Member(int slot, const std::string& name, const std::string& comment = "") {
    dir.write("robots/" + name + ".txt", "cond start stop end\r\n' " + name + "\r\n");
    FillLeagueSlot(*w, table, w->MainDir + "/robots/" + name + ".txt", slot, comment);
  }
  std::string Message() const { return host.messages.empty() ? "" : host.messages.back(); }
};

TEST_F(LeagueFile, WrittenAndReadBackKeepsNamesCommentsAndEmptySlots) {
  Member(0, "Alpha", " 'the champion");
  Member(2, "Gamma");
  Member(9, "Jota", " ' tenth");
  ASSERT_EQ(WriteLeagueFile(*w, "T", table), 0);
  EXPECT_EQ(table[1].dnafile, "EMPTY.TXT");  // empty slots are named in memory too
  const std::string text = Read("Leagues/Tleaguetable.txt");
  // A new league: the two header lines, then the ranks; 9 and 10 differ in their prefix.
  EXPECT_EQ(text.substr(0, 38), "'New league created by program.\r\n#F1\r\n");
  EXPECT_NE(text.find("\r\n1 - Alpha 'the champion\r\n2 - EMPTY\r\n3 - Gamma\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n9 - EMPTY\r\n10- Jota ' tenth\r\n11- EMPTY\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n30- EMPTY\r\n"), std::string::npos);
  EXPECT_EQ(text.find("31"), std::string::npos);  // slot 30 is never written
  // The league folder has every member's DNA.
  for (const char* n : {"Alpha", "Gamma", "Jota"})
    EXPECT_EQ(Read(std::string("Leagues/Tleague/") + n + ".txt"), Read(std::string("robots/") + n + ".txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "Leagues" / "Tleaguetable.bak"));

  LeagueSlots back{};
  w->CurSett.FieldW = 100;
  ASSERT_EQ(ReadLeagueFile(*w, "T", back), 0);
  EXPECT_EQ(w->CurSett.FieldW, 9237);  // "#F1" applied
  EXPECT_EQ(w->CurSett.CostMove, 0.5f);
  EXPECT_EQ(back[0].dnafile, "Alpha.txt");
  EXPECT_EQ(back[0].LeagueComment, " 'the champion");
  EXPECT_EQ(back[0].dnadir, "&#\\Leagues\\Tleague");
  EXPECT_EQ(back[0].Quantity, 5);
  EXPECT_EQ(back[0].StartNrg, 3000);
  EXPECT_EQ(back[0].SpecColor, 0xFF0000);
  EXPECT_EQ(back[0].RegRight, 9237);
  EXPECT_TRUE(back[1].dnafile.empty());
  EXPECT_EQ(back[9].LeagueComment, " ' tenth");
  EXPECT_TRUE(back[30].dnafile.empty());
  // Writing the read table again reproduces the file.
  ASSERT_EQ(WriteLeagueFile(*w, "T", back), 0);
  EXPECT_EQ(Read("Leagues/Tleaguetable.txt"), text);
}

TEST_F(LeagueFile, TwoSavesLeaveTheFirstInTheBackup) {
  Member(0, "Alpha");
  ASSERT_EQ(WriteLeagueFile(*w, "T", table), 0);
  const std::string first = Read("Leagues/Tleaguetable.txt");
  Member(1, "Beta");
  ASSERT_EQ(WriteLeagueFile(*w, "T", table), 0);
  EXPECT_EQ(Read("Leagues/Tleaguetable.bak"), first);
  EXPECT_NE(Read("Leagues/Tleaguetable.txt").find("2 - Beta"), std::string::npos);
  EXPECT_TRUE(host.messages.empty());
  for (const auto& e : fs::directory_iterator(dir.path() / "Leagues"))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(LeagueFile, TheOldHeaderIsKeptAndAMissingMemberFileIsReported) {
  dir.write("Leagues/Tleaguetable.txt", "' my league\r\n\r\n#F2 other\r\n1 - EMPTY\r\n");
  Member(0, "Alpha");
  table[1] = table[0];
  table[1].dnafile = "Ghost.txt";
  ASSERT_EQ(WriteLeagueFile(*w, "T", table), 0);
  const std::string text = Read("Leagues/Tleaguetable.txt");
  EXPECT_EQ(text.substr(0, 34), "' my league\r\n\r\n#F2 other\r\n1 - Alph");
  EXPECT_EQ(Message().substr(0, 15), "Copy File Error");
  EXPECT_NE(text.find("2 - Ghost"), std::string::npos);  // the row is saved all the same
}

// A table edited by hand with a tab after its first rank: the reader takes that line
// as the first row, so the writer must not keep it (and the old rows) as header.
TEST_F(LeagueFile, ASaveOverRowsTheReaderTakesReadsBackAsSaved) {
  dir.write("Leagues/Tleaguetable.txt", "' by hand\r\n1 -\tOld\r\n2 -\tOlder\r\n");
  Member(0, "New");
  ASSERT_EQ(WriteLeagueFile(*w, "T", table), 0);
  EXPECT_EQ(Read("Leagues/Tleaguetable.txt").substr(0, 20), "' by hand\r\n1 - New\r\n");
  LeagueSlots back{};
  ASSERT_EQ(ReadLeagueFile(*w, "T", back), 0);
  EXPECT_EQ(back[0].dnafile, "New.txt");
  EXPECT_TRUE(back[1].dnafile.empty());
}

TEST_F(LeagueFile, HeaderLinesAndRows) {
  struct Case {
    const char* file;
    int16_t result;
    std::vector<std::string> names;  // slots 0.. (""  for empty)
    bool f1;
  };
  const Case cases[] = {
      {"' c\r\n\r\n#XY\r\n1 - A\r\n2 - EMPTY 'gone\r\n3 -\r\n4 - D\r\n", 0, {"A.txt", "", "", "D.txt", ""}, false},
      {"#F1\n1 - A\n10- B\n", 0, {"A.txt", "B.txt", ""}, true},  // LF only; rank from position
      // A robot is a member once: a later row of the same robot is an empty slot.
      {"1 - A\r\n2 - A\r\n3 - B\r\n4 - A 'again\r\n", 0, {"A.txt", "", "B.txt", "", ""}, false},
      {"' no rows\r\n2 - A\r\n", -5, {""}, false},
      {"", -5, {""}, false},
  };
  for (const Case& c : cases) {
    dir.write("Leagues/Hleaguetable.txt", c.file);
    w->CurSett.FieldW = 100;
    host.messages.clear();
    table[0] = table[4] = SpeciesRec{};
    table[0].dnafile = "Old.txt";
    EXPECT_EQ(ReadLeagueFile(*w, "H", table), c.result) << c.file;
    for (size_t s = 0; s < c.names.size(); ++s) EXPECT_EQ(table[s].dnafile, c.names[s]) << c.file << s;
    EXPECT_EQ(w->CurSett.FieldW == 9237, c.f1) << c.file;
    if (c.result == -5) {
      EXPECT_EQ(Message().substr(0, 18), "File Reading Error") << c.file;
    }
  }
  EXPECT_EQ(table[1].LeagueComment, "");
  EXPECT_EQ(ReadLeagueFile(*w, "Missing", table), -1);
  EXPECT_EQ(Message(), "League File Not Found|" + w->MainDir + "/Leagues/Missingleaguetable.txt doesn't exist.");
}

TEST_F(LeagueFile, DamagedFilesAreReadAsFarAsTheyAreSound) {
  std::string many = "1 - R0\r\n";
  for (int k = 1; k < 40; ++k) many += std::to_string(k + 1) + "- R" + std::to_string(k) + "\r\n";
  dir.write("Leagues/Mleaguetable.txt", many);
  EXPECT_EQ(ReadLeagueFile(*w, "M", table), 0);
  EXPECT_EQ(table[30].dnafile, "R30.txt");  // 31 rows, no more

  struct Case {
    std::string file;
    const char* first;  // slot 0 after reading
    const char* problem;
  };
  const Case cases[] = {
      {"1 - A\r\n2 - " + std::string(5000, 'x') + "\r\n", "A.txt", "Line 2 is not text"},
      {"1 - A\r\n2 - B\x01\x02\r\n3 - C\r\n", "A.txt", "Line 2 is not text"},
      {std::string("1 - A\r\n2 - B\0C\r\n", 16), "A.txt", "Line 2 is not text"},
      {"\x7f\x45LF\r\n1 - A\r\n", "", "Line 1 is not text"},
      {"' h\r\n1 - A\r\n2 - ../../etc/passwd\r\n3 - C\r\n", "A.txt", "Line 3: the robot name"},
  };
  for (const Case& c : cases) {
    dir.write("Leagues/Dleaguetable.txt", c.file);
    host.messages.clear();
    std::string problem;
    EXPECT_EQ(ReadLeagueFile(*w, "D", table, &problem), -5);
    EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem);
    EXPECT_NE(Message().find(problem), std::string::npos);
    EXPECT_EQ(table[0].dnafile, c.first);
    for (int s = 1; s < kLeagueSlots; ++s) EXPECT_TRUE(table[s].dnafile.empty()) << s;
    EXPECT_EQ(Message().substr(0, 18), "File Reading Error");
  }
}

TEST_F(LeagueFile, NamesThatAreNotPlainFileNamesAreRefused) {
  for (const std::string& bad : std::vector<std::string>{"../x", "a/b", "a\\b", "C:x", "..", ".", "", "x\ty", std::string(101, 'n')}) {
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    host.messages.clear();
    EXPECT_EQ(WriteLeagueFile(*w, bad, table), -1) << bad;
    EXPECT_EQ(Message().substr(0, 15), "Save file error") << bad;
    EXPECT_EQ(ReadLeagueFile(*w, bad, table), -1) << bad;
  }
  for (const std::string& good : std::vector<std::string>{"Alpha", "F1", "my league", "a.b", std::string(100, 'n')})
    EXPECT_TRUE(IsPlainFileName(good)) << good;
  // Nothing was made anywhere but in Leagues/, which holds nothing.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "Leagues"), {}), 0);

  // A row naming a path is refused: nothing after it is read.
  dir.write("Leagues/Pleaguetable.txt", "1 - A\r\n2 - ../../etc/passwd\r\n3 - C\r\n");
  EXPECT_EQ(ReadLeagueFile(*w, "P", table), -5);
  EXPECT_EQ(table[0].dnafile, "A.txt");
  EXPECT_TRUE(table[1].dnafile.empty());
  EXPECT_TRUE(table[2].dnafile.empty());
  EXPECT_NE(Message().find("not a plain file name"), std::string::npos);

  // A member whose file name is a path is saved as a row but copied nowhere.
  table = LeagueSlots{};
  Member(0, "Alpha");
  table[0].dnafile = "../../Escape.txt";
  host.messages.clear();
  ASSERT_EQ(WriteLeagueFile(*w, "P", table), 0);
  EXPECT_EQ(Message().substr(0, 15), "Copy File Error");
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "Escape.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "Leagues" / "Pleague"), {}), 0);
}

TEST_F(LeagueFile, ASaveThatCannotBeMadeLeavesTheTableAsItWas) {
  dir.write("Leagues/Tleaguetable.txt", "' old\r\n1 - A\r\n");
  fs::create_directories(dir.path() / "Leagues" / "Tleaguetable.bak");  // a folder where the backup goes
  Member(0, "Alpha");
  EXPECT_EQ(WriteLeagueFile(*w, "T", table), -1);
  EXPECT_EQ(Message().substr(0, 15), "Save file error");
  EXPECT_EQ(Read("Leagues/Tleaguetable.txt"), "' old\r\n1 - A\r\n");
}

}  // namespace

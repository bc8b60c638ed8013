// A league run to its end without a window, with challengers written so that
// matches end: robots that burn their energy on conditions against one that keeps
// it. The table that is left follows from the ladder's rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "world/world_state.h"
#include "control/league.h"
#include "control/league_run.h"
#include "control/run_host.h"
#include "control/contests.h"
#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "settings/settings_file.h"
#include "storage/dna_writer.h"
#include "support/test_support.h"
#include "world/robot_from_file.h"

namespace fs = std::filesystem;

namespace {

// The run's host (restarts and the league's next matches as in the program), saying yes.
class YesHost : public RunHost, public Dialogs {
 public:
  using RunHost::RunHost;
  std::vector<std::string> questions;
  bool AskYesNo(const std::string&, const std::string& title) override {
    questions.push_back(title);
    return true;
  }
};

// A DNA of one gene with the given number of conditions, each costing energy every cycle.
std::string Burning(int conds) {
  std::string dna = "cond\r\n";
  for (int k = 0; k < conds; ++k) dna += "1 1 =\r\n";
  return dna + "start\r\nstop\r\nend\r\n";
}

struct LeagueRun : ::testing::Test {
  testsupport::TempDir dir;
  std::unique_ptr<World> w = std::make_unique<World>();
  std::unique_ptr<Session> run;
  std::unique_ptr<YesHost> host;

  void SetUp() override {
    dir.write("robots/Plant.txt", Burning(0));
    dir.write("robots/Keeper.txt", Burning(0));
    dir.write("robots/Keeper2.txt", Burning(0));
    dir.write("robots/Burner.txt", Burning(40));
    dir.write("robots/FastBurner.txt", Burning(100));
    fs::copy_file(testsupport::BinDir() + "/sysvars2.21.txt", dir.file("sysvars2.21.txt"),
                  fs::copy_options::overwrite_existing);
    fs::create_directories(dir.path() / "Leagues");
    w->MainDir = dir.path().string();
    run = std::make_unique<Session>(*w);
    host = std::make_unique<YesHost>(*run);
    w->host = Host::Of(*host);
    FieldWindowLoad(*w, 4000, 3000);
    SettRec& s = w->CurSett;
    s.SeedOn = -1;
    s.SeedValue = 7;
    s.CostCond = 1;
    s.VegMin = 0;
    s.VegPopCap = 0;
  }
  void Species(const std::vector<const char*>& names) {
    SettRec& s = w->CurSett;
    int k = 0;
    for (const char* n : names) {
      SpeciesRec& sp = s.Species[k];
      sp.dnafile = std::string(n) + ".txt";
      sp.dnadir = "&#\\robots";
      sp.IsVeg = k == 0 ? -1 : 0;
      sp.Quantity = k == 0 ? 0 : 5;
      sp.StartNrg = 3000;
      sp.SpecColor = 0xFF0000;
      sp.RegRight = 4000;
      sp.RegBottom = 3000;
      ++k;
    }
    s.SpeciesCount = static_cast<int16_t>(k);
  }
  std::string FileText(const std::string& rel) const {
    std::ifstream f(dir.path() / rel, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  std::string TableFile(const std::string& name) const { return FileText("Leagues/" + name + "leaguetable.txt"); }
};

TEST_F(LeagueRun, MatchesThatEndGiveTheLaddersOrder) {
  Species({"Plant", "FastBurner", "Burner", "Keeper"});
  const LeagueRunResult r = RunLeague(*run, "Test", 50000);
  ASSERT_TRUE(r.started);
  EXPECT_TRUE(r.finished) << r.cycles;
  EXPECT_FALSE(w->Active);
  EXPECT_EQ(host->questions, (std::vector<std::string>{"League Undetected", "League Finished."}));
  const std::string text = TableFile("Test");
  EXPECT_NE(text.find("'New league created by program.\r\n#F1\r\n1 - Keeper\r\n2 - Burner\r\n3 - FastBurner\r\n4 - EMPTY"),
            std::string::npos)
      << text;
  for (const char* n : {"Keeper", "Burner", "FastBurner"})
    EXPECT_TRUE(fs::exists(dir.path() / "Leagues" / "Testleague" / (std::string(n) + ".txt"))) << n;

  // The same settings and seed give the same table, cycle for cycle.
  auto again = std::make_unique<World>();
  std::swap(w, again);
  SetUp();
  Species({"Plant", "FastBurner", "Burner", "Keeper"});
  const LeagueRunResult r2 = RunLeague(*run, "Second", 50000);
  EXPECT_EQ(r2.cycles, r.cycles);
  EXPECT_EQ(TableFile("Second"), text);
}

// DNA files that the program saved itself begin with its header lines, and their
// "'#name:" is the name of the robot that was saved, not the file's: the robots of a
// match carry that name, whatever file they came from. Each side still has to be
// told apart by the file it came from, or no winner names a contestant.
TEST_F(LeagueRun, ALeagueOfProgramSavedDnaEndsWithTheLaddersOrder) {
  struct Case {
    const char* league;
    bool oneName;  // every file saved from a robot of the same name
  };
  for (const Case c : {Case{"Saved", false}, Case{"Kin", true}}) {
    SCOPED_TRACE(c.league);
    w = std::make_unique<World>();
    SetUp();
    const std::pair<const char*, const char*> saves[] = {{"Keeper", "Champ"}, {"Burner", "Brute"}, {"FastBurner", "Blaze"}};
    for (const auto& [from, to] : saves) {
      std::string path = dir.file(std::string("robots/") + from + ".txt");
      const int slot = RobotFromFile(*w, path);
      ASSERT_GT(slot, 0) << from;
      if (c.oneName) w->rob[slot].specfile = "Keeper.txt";
      ASSERT_TRUE(WriteDnaFile(*w, slot, dir.file(std::string("robots/") + to + ".txt")));
    }
    ASSERT_EQ(FileText("robots/Brute.txt").substr(0, 8), "'#name: ");
    host->questions.clear();
    Species({"Plant", "Blaze", "Brute", "Champ"});
    const LeagueRunResult r = RunLeague(*run, c.league, 50000);
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.finished) << r.cycles;
    EXPECT_NE(TableFile(c.league).find("#F1\r\n1 - Champ\r\n2 - Brute\r\n3 - Blaze\r\n4 - EMPTY"), std::string::npos)
        << TableFile(c.league);
  }
}

TEST_F(LeagueRun, TheBenchmarkRunsALeagueToItsEndInItsProgramFolder) {
  const fs::path bench = fs::path(testsupport::BinDir()) / "tolvek-bench";
  if (!fs::exists(bench)) GTEST_SKIP() << "the benchmark is not built";
  Species({"Plant", "FastBurner", "Burner", "Keeper"});
  run->DlgSett = w->CurSett;
  fs::create_directories(dir.path() / "settings");
  ASSERT_TRUE(savesett(*w, run->DlgSett, dir.file("settings/league.set")));
  fs::copy_file(bench, dir.path() / "tolvek-bench");
  const std::string cmd = "'" + dir.file("tolvek-bench") + "' --settings '" + dir.file("settings/league.set") +
                          "' --league Bench --cycles 100000 --threads 1 >'" + dir.file("out.txt") + "' 2>'" +
                          dir.file("err.txt") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream out(dir.path() / "out.txt");
  std::string line, last;
  while (std::getline(out, line)) last = line;
  EXPECT_NE(last.find(" league=finished"), std::string::npos) << last;
  EXPECT_NE(TableFile("Bench").find("#F1\r\n1 - Keeper\r\n2 - Burner\r\n3 - FastBurner\r\n"), std::string::npos);

  // Unattended, a table that cannot be read whole is left as it is: no league.
  const std::string damaged = "1 - Keeper\r\n2 - Burner\r\n3 - \x01\r\n4 - FastBurner\r\n";
  dir.write("Leagues/Brokenleaguetable.txt", damaged);
  dir.write("Leagues/Brokenleague/Keeper.txt", Burning(0));
  dir.write("Leagues/Brokenleague/Burner.txt", Burning(40));
  std::string broken = cmd;
  broken.replace(broken.find("--league Bench"), 14, "--league Broken");
  EXPECT_NE(std::system(broken.c_str()), 0);
  EXPECT_EQ(TableFile("Broken"), damaged);
  EXPECT_NE(FileText("err.txt").find("Line 3 is not text of a league table."), std::string::npos) << FileText("err.txt");
}

// A match with only one species on the field (the member's DNA file is gone from the
// league folder) cannot be fought: the side on the field takes it round by round,
// and the league goes on to its end. A challenger that is already a member ("Yes"
// to "Identical Bots") climbs on from its own place and plays no match against itself.
TEST_F(LeagueRun, AMatchWithOneSideOnTheFieldGoesToThatSide) {
  struct Case {
    const char* league;
    bool memberFileThere;
    const char* table;
  };
  const Case cases[] = {
      {"Gone", false, "1 - Keeper\r\n2 - Burner\r\n3 - Member\r\n4 - EMPTY"},
      {"Twin", true, "1 - Keeper\r\n2 - Burner\r\n3 - EMPTY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.league);
    w = std::make_unique<World>();
    SetUp();
    const std::string member = c.memberFileThere ? "Keeper" : "Member";
    dir.write("Leagues/" + std::string(c.league) + "leaguetable.txt", "'old\r\n1 - " + member + "\r\n");
    if (c.memberFileThere) dir.write("Leagues/" + std::string(c.league) + "league/Keeper.txt", Burning(0));
    Species({"Plant", "Keeper", "Burner"});
    const LeagueRunResult r = RunLeague(*run, c.league, 20000);
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.finished) << r.cycles;
    EXPECT_NE(TableFile(c.league).find("'old\r\n" + std::string(c.table)), std::string::npos) << TableFile(c.league);
  }
}

// A league run again, with its members as challengers (a rerun) or with the same
// species once more, and a league of one species, to which "Start new" adds a copy:
// each ends, and its table holds every robot once.
TEST_F(LeagueRun, ALeagueRunAgainOrOfOneSpeciesEndsWithEachRobotOnce) {
  struct Case {
    const char* league;
    std::vector<const char*> species;
    bool rerun;  // the second run is a rerun
    const char* table;
  };
  const Case cases[] = {
      {"Again", {"Plant", "FastBurner", "Burner", "Keeper"}, false, "1 - Keeper\r\n2 - Burner\r\n3 - FastBurner\r\n4 - EMPTY"},
      {"Rerun", {"Plant", "FastBurner", "Burner", "Keeper"}, true, "1 - Keeper\r\n2 - Burner\r\n3 - FastBurner\r\n4 - EMPTY"},
      {"Lone", {"Plant", "Burner"}, false, "1 - Burner\r\n2 - EMPTY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.league);
    w = std::make_unique<World>();
    SetUp();
    Species(c.species);
    const SettRec fresh = w->CurSett;
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      // The same settings again; the table's "#F1" would make these robots live on.
      w->CurSett = fresh;
      if (k > 0) {
        std::string table = TableFile(c.league);
        table.erase(table.find("#F1\r\n"), 5);
        dir.write("Leagues/" + std::string(c.league) + "leaguetable.txt", table);
      }
      run->League.LeagueRerun = k > 0 && c.rerun ? -1 : 0;
      const LeagueRunResult r = RunLeague(*run, c.league, 50000);
      ASSERT_TRUE(r.finished) << r.cycles;  // a lone robot takes the top and the league ends at once
      EXPECT_NE(TableFile(c.league).find("\n" + std::string(c.table)), std::string::npos) << TableFile(c.league);
    }
  }
}

// The user pauses and gives every round of a match to one side: the match that
// this decides is followed by the next one, as a match decided while running is.
TEST_F(LeagueRun, AMatchDecidedWhilePausedStartsTheNextOne) {
  Species({"Plant", "Keeper", "Keeper2", "Burner"});
  ASSERT_TRUE(StartLeagueRun(*run, "Paused"));
  ASSERT_EQ(w->CurSett.Species[1].dnafile, "Keeper2.txt");  // Keeper took the empty top
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    w->Active = false;
    int row = 0;
    for (int k = 1; k <= run->Contest.Count; ++k)
      if (run->Contest.Rows[k].name == "Keeper2") row = k;
    ASSERT_GT(row, 0);
    InstaWin(*run, row);
  }
  EXPECT_EQ(run->League.LeagueTable[0].dnafile, "Keeper2.txt");
  EXPECT_EQ(w->LeagueOn, -1);
  EXPECT_EQ(w->CurSett.Species[1].dnafile, "Burner.txt");
  EXPECT_TRUE(w->Active);
  EXPECT_EQ(w->ContestRound, 0);
  for (int c = 0; c < 20000 && w->LeagueOn && w->Active; ++c) SimCycle(*run);
  EXPECT_TRUE(run->League.Finished);
  EXPECT_NE(TableFile("Paused").find("1 - Keeper2\r\n2 - Keeper\r\n3 - Burner\r\n4 - EMPTY"), std::string::npos)
      << TableFile("Paused");
}

TEST_F(LeagueRun, AMatchOfTwoSurvivorsRunsUntilTheCyclesAreSpent) {
  Species({"Plant", "Keeper", "Keeper2"});
  const LeagueRunResult r = RunLeague(*run, "Long", 300);
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.finished);
  EXPECT_EQ(r.cycles, 300);
  EXPECT_EQ(w->LeagueOn, -1);
  EXPECT_EQ(w->CurSett.Species[1].dnafile, "Keeper2.txt");
  EXPECT_FALSE(fs::exists(dir.path() / "Leagues" / "Longleaguetable.txt"));
}

}  // namespace

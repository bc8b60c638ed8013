// Leagues: challengers from the species, the pairing, the ladder's moves after a
// match, the end of a league, and the league step inside the contest census.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "control/contests.h"
#include "control/league.h"
#include "storage/league_file.h"
#include "support/test_support.h"
#include "world/world_state.h"

namespace {

// Records the questions too, answering them from a queue (yes when it is empty).
class LeagueTestHost : public testsupport::RecordingHost {
 public:
  std::vector<std::string> questions;  // titles
  std::string lastQuestion;
  std::deque<bool> answers;
  int tickStops = 0;
  bool AskYesNo(const std::string& text, const std::string& title) override {
    questions.push_back(title);
    lastQuestion = text;
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void StopSecTick() override { ++tickStops; }
};

SpeciesRec Sp(const std::string& name, bool veg = false) {
  SpeciesRec s;
  s.dnafile = name + ".txt";
  s.dnadir = "&#\\robots";
  s.IsVeg = veg ? -1 : 0;
  s.SpecColor = 0xFF0000;
  s.Quantity = 5;
  s.RegRight = 1000;
  s.RegBottom = 800;
  s.MutEnabled = -1;
  return s;
}

struct League : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  Session run{*w};
  testsupport::TempDir dir;
  LeagueTestHost host;
  int starts = 0;
  LeagueState* L = nullptr;

  void SetUp() override {
    w->MainDir = dir.path().string();
    std::filesystem::create_directories(dir.path() / "Leagues");
    w->host = Host::Of(host);
    host.onStartSimulation = [this] { ++starts; };
    L = &run.League;
  }
  // The settings' species: a vegetable first, then the named challengers.
  void Species(std::initializer_list<const char*> names) {
    SettRec& s = w->CurSett;
    s.Species[0] = Sp("Alga", true);
    int k = 1;
    for (const char* n : names) s.Species[k++] = Sp(n);
    s.SpeciesCount = static_cast<int16_t>(k);
  }
  std::string Table(int slot) const {
    const SpeciesRec& s = L->LeagueTable[slot];
    return IsEmptyLeagueSlot(s) ? "" : s.dnafile.substr(0, s.dnafile.size() - 4);
  }
  std::string Entry(int e) const {
    const SpeciesRec& s = L->ChallengerList[e];
    return IsEmptyLeagueSlot(s) ? "" : s.dnafile.substr(0, s.dnafile.size() - 4);
  }
  std::string Pairing() const { return w->CurSett.Species[1].dnafile + " v " + w->CurSett.Species[2].dnafile; }
};

TEST_F(League, ChallengersAreTheSpeciesButVegetablesWithoutMutation) {
  Species({"A", "B", "C", "D"});
  w->CurSett.Species[3].IsVeg = -1;  // C is a vegetable too
  SpeciesToChallengers(run);
  EXPECT_EQ(Entry(0), "A");
  EXPECT_EQ(Entry(1), "B");
  EXPECT_EQ(Entry(2), "D");
  EXPECT_EQ(Entry(3), "");
  EXPECT_EQ(L->ChallengerList[0].MutEnabled, 0);
  // Challengers after slot 2 are cleared in the settings; the first three and
  // vegetables stay.
  EXPECT_EQ(w->CurSett.Species[2].dnafile, "B.txt");
  EXPECT_EQ(w->CurSett.Species[3].dnafile, "C.txt");
  EXPECT_TRUE(w->CurSett.Species[4].dnafile.empty());
}

TEST_F(League, MoreThanThirtyChallengersAreCutWithAMessage) {
  SettRec& s = w->CurSett;
  for (int k = 0; k < 35; ++k) s.Species[k] = Sp("R" + std::to_string(k));
  s.SpeciesCount = 35;
  SpeciesToChallengers(run);
  EXPECT_EQ(Entry(29), "R29");
  EXPECT_EQ(Entry(30), "");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].substr(0, 20), "Too Many Challengers");
}

TEST_F(League, NewLeagueWithThreeChallengersClimbsTheLadder) {
  Species({"A", "B", "C"});
  ASSERT_TRUE(StartNewLeague(run, "T"));
  EXPECT_EQ(host.questions, std::vector<std::string>{"League Undetected"});
  EXPECT_EQ(w->CurSett.F1Rules, -1);
  // A takes the empty top without a match; B enters just below and challenges it.
  EXPECT_EQ(Table(0), "A");
  EXPECT_EQ(Table(1), "B");
  EXPECT_EQ(L->ChallengerSlot, 1);
  EXPECT_EQ(L->DefenderSlot, 0);
  EXPECT_EQ(Pairing(), "B.txt v A.txt");
  EXPECT_EQ(w->CurSett.SpeciesCount, 3);
  EXPECT_EQ(w->CurSett.Species[0].dnafile, "Alga.txt");
  // The defender starts in the challenger's region.
  EXPECT_EQ(w->CurSett.Species[2].RegRight, w->CurSett.Species[1].RegRight);

  // B wins: it takes the top and its run ends there; C follows from the bottom.
  w->ContestRounds = 7;
  w->ContestRound = 6;
  LeagueStep(run, "B");
  EXPECT_EQ(Table(0), "B");
  EXPECT_EQ(Table(1), "A");
  EXPECT_EQ(Table(2), "C");
  EXPECT_EQ(L->ChallengerSlot, 2);
  EXPECT_EQ(Pairing(), "C.txt v A.txt");
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(w->ContestRounds, 5);
  EXPECT_EQ(w->ContestRound, 0);

  // C beats A, then B: the top, and nobody is left.
  LeagueStep(run, "C");
  EXPECT_EQ(Pairing(), "C.txt v B.txt");
  LeagueStep(run, "C");
  EXPECT_EQ(Table(0), "C");
  EXPECT_EQ(Table(1), "B");
  EXPECT_EQ(Table(2), "A");
  EXPECT_EQ(w->LeagueOn, 0);
  EXPECT_FALSE(w->Active);
}

TEST_F(League, AChallengerLosingItsFirstMatchEndsItsRun) {
  Species({"A", "B", "C"});
  ASSERT_TRUE(StartNewLeague(run, "T"));
  LeagueStep(run, "A");  // the defender wins
  EXPECT_EQ(Table(0), "A");
  EXPECT_EQ(Table(1), "B");  // the loser keeps the place it entered
  EXPECT_EQ(Pairing(), "C.txt v B.txt");
  EXPECT_EQ(Table(2), "C");
}

TEST_F(League, AFullTableIsChallengedAtItsBottomAndTheListChallengerStaysInTheList) {
  for (int k = 0; k < kLadderSlots; ++k) L->LeagueTable[k] = Sp("M" + std::to_string(k));
  L->CurLeagueName = "T";
  Species({"X", "Y"});
  SpeciesToChallengers(run);
  w->LeagueOn = -1;
  NextPairing(run);
  EXPECT_EQ(L->DefenderSlot, 29);
  EXPECT_EQ(L->ChallengerSlot, -1);
  EXPECT_EQ(Pairing(), "X.txt v M29.txt");
  // X wins: it takes slot 29 and the old 30th waits in its list entry.
  LeagueStep(run, "X");
  EXPECT_EQ(Table(29), "X");
  EXPECT_EQ(Entry(0), "M29");
  EXPECT_EQ(Pairing(), "X.txt v M28.txt");
  // X loses to M28: M29 is dropped, Y is next.
  LeagueStep(run, "M28");
  EXPECT_EQ(Entry(0), "Y");
  EXPECT_EQ(Table(29), "X");
  EXPECT_EQ(Pairing(), "Y.txt v X.txt");
}

TEST_F(League, TheWinnerIsTheSideItsRobotsCameFromWhateverTheFilesExtension) {
  Species({"A", "B"});
  w->CurSett.Species[2].dnafile = "B.TXT";
  ASSERT_TRUE(StartNewLeague(run, "T"));
  ASSERT_EQ(Pairing(), "B.TXT v A.txt");
  LeagueStep(run, "B");  // the census names the side by its robots' file less four characters
  EXPECT_EQ(L->LeagueTable[0].dnafile, "B.TXT");
  EXPECT_EQ(L->LeagueTable[1].dnafile, "A.txt");
  EXPECT_EQ(w->LeagueOn, 0);
}

TEST_F(League, BothBlueMakesTheChallengerRed) {
  Species({"A", "B"});
  ASSERT_TRUE(StartNewLeague(run, "T"));
  EXPECT_EQ(w->CurSett.Species[1].SpecColor, 0x0000FF);
  EXPECT_EQ(w->CurSett.Species[2].SpecColor, 0xFF0000);
  EXPECT_EQ(L->LeagueTable[1].SpecColor, 0xFF0000);  // only the match's copy changes

  L->LeagueTable[0].SpecColor = 0x00FF00;
  NextPairing(run);
  EXPECT_EQ(w->CurSett.Species[1].SpecColor, 0xFF0000);
}

TEST_F(League, TheLastChallengerLosingFinishesPausesAndOffersToSave) {
  Species({"A", "B"});
  ASSERT_TRUE(StartNewLeague(run, "T"));
  w->ContestOn = -1;
  host.questions.clear();
  LeagueStep(run, "A");
  EXPECT_EQ(w->LeagueOn, 0);
  EXPECT_EQ(w->ContestOn, 0);
  EXPECT_FALSE(w->Active);
  EXPECT_EQ(host.tickStops, 1);
  EXPECT_EQ(host.questions, std::vector<std::string>{"League Finished."});
  EXPECT_EQ(starts, 0);  // paused: no next match
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Leagues" / "Tleaguetable.txt"));

  // No keeps the table file as it was (here: none).
  auto w2 = testsupport::MakeWorld();
  testsupport::TempDir dir2;
  w2->MainDir = dir2.path().string();
  w2->host = Host::Of(host);
  host.answers = {true, false};
  w2->CurSett.Species[0] = Sp("A");
  w2->CurSett.SpeciesCount = 1;
  Session run2{*w2};
  EXPECT_FALSE(StartNewLeague(run2, "U"));  // A alone takes the top: finished at once
  EXPECT_FALSE(std::filesystem::exists(dir2.path() / "Leagues" / "Uleaguetable.txt"));
}

TEST_F(League, PairingAlwaysEnds) {
  // Nobody anywhere: the league finishes.
  L->CurLeagueName = "T";
  w->LeagueOn = -1;
  NextPairing(run);
  EXPECT_EQ(w->LeagueOn, 0);
  EXPECT_FALSE(w->Active);

  // A table member below an empty top, with no list challenger, takes the top.
  w->Active = true;
  w->LeagueOn = -1;
  L->LeagueTable[3] = Sp("M");
  host.answers = {false};
  NextPairing(run);
  EXPECT_EQ(Table(0), "M");
  EXPECT_EQ(Table(3), "");
  EXPECT_EQ(w->LeagueOn, 0);
}

// A challenger that the table already holds is that member: it never enters the
// table a second time and never plays itself.
TEST_F(League, AChallengerTheTableHoldsClimbsFromItsOwnPlace) {
  struct Case {
    std::vector<const char*> table, list;
    std::deque<bool> answers;
    std::vector<std::string> questions;
    const char* pairing;
    std::vector<const char*> tableAfter;
  };
  const Case cases[] = {
      // The defender itself: No ends its run, Yes lets it climb on (here: it is at the top).
      {{"A"}, {"A", "B"}, {false}, {"Identical Bots"}, "B.txt v A.txt", {"A", "B"}},
      {{"A"}, {"A", "B"}, {true}, {"Identical Bots"}, "B.txt v A.txt", {"A", "B"}},
      // The defender itself below another member: Yes, and it challenges the one above.
      {{"A", "C"}, {"C", "B"}, {true}, {"Identical Bots"}, "C.txt v A.txt", {"A", "C"}},
      // A member above the defender challenges from its own place, unasked.
      {{"A", "C", "D"}, {"C", "B"}, {}, {}, "C.txt v A.txt", {"A", "C", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairing + std::string(" ") + std::to_string(c.questions.size()));
    *L = LeagueState{};
    L->CurLeagueName = "T";
    for (size_t k = 0; k < c.table.size(); ++k) L->LeagueTable[k] = Sp(c.table[k]);
    for (size_t k = 0; k < c.list.size(); ++k) L->ChallengerList[k] = Sp(c.list[k]);
    host.questions.clear();
    host.answers = c.answers;
    w->LeagueOn = -1;
    NextPairing(run);
    EXPECT_EQ(host.questions, c.questions);
    EXPECT_EQ(Pairing(), c.pairing);
    EXPECT_EQ(w->LeagueOn, -1);
    for (int k = 0; k < kLadderSlots; ++k)
      EXPECT_EQ(Table(k), k < static_cast<int>(c.tableAfter.size()) ? c.tableAfter[k] : "") << k;
  }
}

// Once the list has run out the members challenge from the bottom: the lowest one
// is its own defender and climbs on from its place instead.
TEST_F(League, AMemberChallengingFromTheBottomNeverPlaysItself) {
  L->CurLeagueName = "T";
  L->LeagueTable[0] = Sp("A");
  L->LeagueTable[1] = Sp("B");
  w->LeagueOn = -1;
  NextPairing(run);
  EXPECT_EQ(host.questions, std::vector<std::string>{"Identical Bots"});
  EXPECT_EQ(Pairing(), "B.txt v A.txt");
  EXPECT_EQ(L->ChallengerSlot, 1);
  EXPECT_EQ(L->DefenderSlot, 0);
}

TEST_F(League, SetupIsRefusedWithoutASoundNameOrANewTable) {
  Species({"A", "B"});
  for (const char* name : {"", "../up", "a/b", "c:x", "..", "tab\tname"}) {
    host.messages.clear();
    w->LeagueOn = -1;
    EXPECT_FALSE(SetupLeague(run, name)) << name;
    EXPECT_EQ(w->LeagueOn, 0) << name;
    ASSERT_EQ(host.messages.size(), 1u) << name;
    EXPECT_EQ(host.messages[0].substr(0, 18), "League Name Needed") << name;
  }
  EXPECT_TRUE(host.questions.empty());
  w->LeagueOn = -1;
  host.answers = {false};
  EXPECT_FALSE(SetupLeague(run, "T"));  // no table file, and no new one wanted
  EXPECT_EQ(w->LeagueOn, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "Leagues"), {}), 0);
}

TEST_F(League, RerunSendsTheMembersUpAnEmptiedLadderInTheirOrder) {
  Species({"X"});
  L->CurLeagueName = "T";
  // An empty row between members loses none of them.
  dir.write("Leagues/Tleaguetable.txt", "'h\r\n1 - P\r\n2 - EMPTY\r\n3 - Q\r\n4 - R\r\n");
  L->LeagueRerun = -1;
  w->LeagueOn = -1;
  SpeciesToChallengers(run);
  ASSERT_TRUE(SetupLeague(run, "T"));
  // P takes the emptied top, Q challenges it.
  EXPECT_EQ(Table(0), "P");
  EXPECT_EQ(Entry(0), "");
  EXPECT_EQ(Entry(1), "R");
  EXPECT_EQ(Pairing(), "Q.txt v P.txt");
}

// A table read only up to a bad line goes on with what was read, but only when the
// user says so: saving it would lose the rows after that line.
TEST_F(League, ATableReadOnlyInPartIsNotWrittenOverUnasked) {
  const std::string damaged = "'h\r\n1 - A\r\n2 - B\x01\r\n3 - C\r\n";
  const auto tableText = [&] {
    std::ifstream f(dir.path() / "Leagues" / "Tleaguetable.txt", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  };
  dir.write("Leagues/Tleaguetable.txt", damaged);
  Species({"X"});
  host.answers = {false};
  EXPECT_FALSE(StartNewLeague(run, "T"));
  EXPECT_EQ(host.questions, std::vector<std::string>{"League File Damaged"});
  EXPECT_NE(host.lastQuestion.find("Line 3 "), std::string::npos) << host.lastQuestion;
  EXPECT_EQ(w->LeagueOn, 0);
  WriteLeagueFile(*w, L->CurLeagueName, L->LeagueTable);  // the league window's Save
  EXPECT_EQ(tableText(), damaged);

  // Yes: the league runs with the row read, and the save at its end replaces the file.
  host.questions.clear();
  host.answers = {true};
  Species({"X"});
  ASSERT_TRUE(StartNewLeague(run, "T"));
  EXPECT_EQ(Pairing(), "X.txt v A.txt");
  LeagueStep(run, "A");
  EXPECT_EQ(host.questions, (std::vector<std::string>{"League File Damaged", "League Finished."}));
  EXPECT_EQ(tableText().substr(0, 29), "'h\r\n1 - A\r\n2 - X\r\n3 - EMPTY\r\n");
}

TEST_F(League, TheCensusRunsTheLeagueStepOnADeclaredWinner) {
  Species({"A", "B", "C"});
  ASSERT_TRUE(StartNewLeague(run, "T"));
  w->ContestOn = -1;
  // Round 5 of 5, B has won the four before and is alone now.
  RobotRec& r = w->rob[1];
  r.inuse = -1;
  r.specfile = "B.txt";
  w->RobList.addrobot(1, 100);
  w->TopSlot = 1;
  run.Contest.Count = 2;
  run.Contest.Rows[1].name = "B";
  run.Contest.Rows[1].wins = 4;
  run.Contest.Rows[2].name = "A";
  w->ContestRound = 4;
  w->ContestRounds = 5;
  // The next match restarts the world: nothing of the old contest goes on after it.
  host.onStartSimulation = [this] {
    ++starts;
    w->Starts.Count();
    run.Contest.Decided = 0;
  };
  CheckContest(run);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(Table(0), "B");
  EXPECT_EQ(w->ContestRounds, 5);
  EXPECT_EQ(w->ContestRound, 0);
}

}  // namespace

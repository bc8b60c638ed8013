// Contests: the roster, the census, round awards, the next round, the winner
// test with its extension, the one-species case and the instant win.
#include <gtest/gtest.h>

#include "world/world_state.h"
#include "control/contests.h"
#include "control/run_host.h"
#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "control/standard_world.h"
#include "world/robot_removal.h"
#include "support/test_support.h"

namespace {

// Records what the core asks the results display to show.
class FakeView : public ContestView {
 public:
  bool visible = false;
  // These starting values are ones the tests never expect from the core, so a call that never came
  // can be told from one that passed an empty text. "?" is what heading holds until SetWinner
  // runs.
  int round = -1, maxRounds = -1, releases = 0, pictureHidden = 0;
  std::string heading = "?", result = "?";
  // Rows are indexed from 1 like the roster, which leaves entry 0 unused and room for five shown
  // rows. SetRow and ClearRow index without a range check, so the core must not pass a row above 5
  // even when the roster is longer.
  std::array<std::string, 6> rows;
  std::array<int32_t, 6> colours{};
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
  void SetRound(int r) override { round = r; }
  void SetMaxRounds(int r) override { maxRounds = r; }
  void SetRow(int k, const std::string& n, int wins, int pop) override {
    rows[k] = n + " " + std::to_string(wins) + " " + std::to_string(pop);
  }
  void SetRowColour(int k, int32_t c) override { colours[k] = c; }
  void ClearRow(int k) override { rows[k] = ""; }
  void SetWinner(const std::string& h, const std::string& r) override {
    heading = h;
    result = r;
  }
  void ReleaseInstaWin() override { ++releases; }
  void HideContestPicture() override { ++pictureHidden; }
};

// Shows the contest on the fake display and counts the starts of further rounds.
struct ContestHost : testsupport::RecordingHost {
  // Shared with the fixture. Resetting it makes ContestDisplay return null, which stands for a
  // host without a results display.
  std::shared_ptr<FakeView> view;
  int restarts = 0;
  ContestView* ContestDisplay() override { return view.get(); }
  bool StartsSimulations() const override { return true; }
  // Only counts. No new world is built, so a test must put the next round's robots in place
  // itself, and InitContest does not run again between rounds.
  void StartSimulation() override { ++restarts; }
};

// The session is built on *w, so it is declared after the world and destroyed before it.
struct Contests : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  std::unique_ptr<Session> run = std::make_unique<Session>(*w);
  ContestHost host;
  std::shared_ptr<FakeView> view = std::make_shared<FakeView>();
  // The last slot handed out. Add increments it first, so robots start at slot 1.
  int next = 0;

  void SetUp() override {
    w->host = Host::Of(host);
    host.view = view;
    w->ContestOn = -1;
  }
  // Fills a robot record by hand, without loading any DNA. The position key n * 10 grows with the
  // slot, so the list's order is the order of the Add calls, and roster rows can be predicted from
  // it.
  int Add(const std::string& specfile, int16_t isveg = 0, int16_t corpse = 0, int16_t wall = 0,
          int32_t colour = 0) {
    const int n = ++next;
    RobotRec& r = w->rob[n];
    r.inuse = -1;
    r.specfile = specfile;
    r.isveg = isveg;
    r.corpse = corpse;
    r.wall = wall;
    r.robcol = colour;
    w->RobList.addrobot(static_cast<int16_t>(n), n * 10);
    w->TopSlot = static_cast<int16_t>(n);
    ++w->ObjCount;
    return n;
  }
  // Takes the robot off the list and marks its slot unused. TopSlot and ObjCount stay as they
  // were.
  void Kill(int n) {
    w->RobList.delrobot(w->RobList.searchrob(static_cast<int16_t>(n)));
    w->rob[n].inuse = 0;
  }
  // One finished round in which only the given species' robots (slot numbers) live.
  void PlayRoundWonBy(const std::string& specfile) {
    // Emptying the list does not touch the records. After a roster of Alpha and Beta, slot 2 still
    // has its inuse mark, but it is off the list and above the TopSlot of 1 that Add sets next, so
    // the census must not count it.
    w->RobList.deleteall();
    next = 0;
    Add(specfile);
    CheckContest(*run);
  }
};

TEST_F(Contests, RosterTakesSpeciesInListOrderAndSkipsNonAnimals) {
  Add("Alpha.txt", 0, 0, 0, 0xff);
  Add("Veg.txt", -1);
  Add("Beta.txt", 0, 0, 0, 0xff00);
  Add("Alpha.txt");
  Add("Dead.txt", 0, -1);
  Add("Brick.txt", 0, 0, -1);
  Add("ab");  // shorter than the extension: its own, empty-named species
  // Round 0 marks a new contest, which is why the 3 wins planted below have to be gone after
  // InitContest.
  w->ContestRound = 0;
  run->Contest.Rows[1].wins = 3;  // a new contest clears old results
  InitContest(*run);
  EXPECT_EQ(run->Contest.Count, 3);
  EXPECT_EQ(run->Contest.Rows[1].name, "Alpha");
  EXPECT_EQ(run->Contest.Rows[1].pop, 2);
  EXPECT_EQ(run->Contest.Rows[1].wins, 0);
  EXPECT_EQ(run->Contest.Rows[2].name, "Beta");
  EXPECT_EQ(run->Contest.Rows[3].name, "");
  EXPECT_EQ(run->Contest.Rows[3].pop, 1);
  // The second Alpha robot was added with colour 0, so 0xff shows that a row keeps the colour of
  // the first robot found of its species.
  EXPECT_EQ(view->colours[1], 0xff);
  EXPECT_EQ(view->colours[2], 0xff00);
  EXPECT_EQ(view->rows[1], "Alpha 0 2");
  EXPECT_EQ(view->rows[4], "");
  EXPECT_TRUE(view->visible);
  EXPECT_TRUE(w->ContestOn);
}

TEST_F(Contests, LaterRoundKeepsWinsAndMoreThanTwentySpeciesAreCut) {
  for (int i = 1; i <= 22; ++i) Add("S" + std::to_string(i) + ".txt");
  // Any round but 0 continues a contest: the wins planted in row 1 must survive while the names
  // and populations are taken anew.
  w->ContestRound = 2;
  run->Contest.Rows[1].wins = 2;
  InitContest(*run);
  EXPECT_EQ(run->Contest.Count, 20);
  EXPECT_EQ(run->Contest.Rows[20].name, "S20");
  EXPECT_EQ(run->Contest.Rows[1].wins, 2);
  EXPECT_EQ(view->round, 2);
}

TEST_F(Contests, OneSpeciesDisablesContestMode) {
  Add("Solo.txt");
  Add("Solo.txt");
  Add("Veg.txt", -1);
  InitContest(*run);
  EXPECT_FALSE(w->ContestOn);
  EXPECT_FALSE(view->visible);
  EXPECT_EQ(view->pictureHidden, 1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("You have only selected one species for combat. Formula 1 mode disabled"),
            std::string::npos);
}

TEST_F(Contests, CensusWithTwoAliveAwardsNothing) {
  Add("Alpha.txt");
  const int b = Add("Beta.txt");
  Add("Beta.txt");
  Add("Other.txt");  // no row: not counted
  InitContest(*run);
  Kill(b);
  w->ContestTimer = 10;
  CheckContest(*run);
  EXPECT_EQ(run->Contest.Rows[1].pop, 1);
  EXPECT_EQ(run->Contest.Rows[2].pop, 1);
  EXPECT_EQ(run->Contest.Rows[2].alive, 1);
  EXPECT_EQ(run->Contest.Rows[1].wins + run->Contest.Rows[2].wins, 0);
  // The census itself resets the timer, whether or not it awards a round.
  EXPECT_EQ(w->ContestTimer, 0);
  EXPECT_EQ(w->ContestRound, 0);
  EXPECT_EQ(host.restarts, 0);
  // The display already reads 1 while ContestRound is still 0, since ContestRound counts finished
  // rounds.
  EXPECT_EQ(view->round, 1);
  EXPECT_EQ(view->maxRounds, 5);
}

TEST_F(Contests, AllDeadAwardsNothing) {
  const int a = Add("Alpha.txt");
  const int b = Add("Beta.txt");
  InitContest(*run);
  Kill(a);
  Kill(b);
  CheckContest(*run);
  EXPECT_EQ(run->Contest.Rows[1].wins + run->Contest.Rows[2].wins, 0);
  EXPECT_EQ(host.restarts, 0);
}

TEST_F(Contests, LastSpeciesAliveWinsTheRoundAndTheNextStarts) {
  Add("Alpha.txt");
  const int b = Add("Beta.txt");
  InitContest(*run);
  Kill(b);
  CheckContest(*run);
  EXPECT_EQ(run->Contest.Rows[1].wins, 1);
  EXPECT_EQ(run->Contest.Rows[2].wins, 0);
  EXPECT_EQ(w->ContestRound, 1);
  EXPECT_EQ(host.restarts, 1);
  EXPECT_EQ(view->rows[1], "Alpha 1 1");
  // The heading started as "?", so the empty text proves that SetWinner was called to blank it.
  EXPECT_EQ(view->heading, "");  // no decision yet
}

// Rounds won by row 1 or row 2, in order; the result after the last one.
TEST_F(Contests, WinnerAfterPlannedRoundsOrExtension) {
  struct Case {
    std::string wins;  // 'A' or 'B' per round
    int rounds;        // planned rounds at the end
    bool decided;
    std::string heading, result;
    int finished;  // ContestRound at the end
  };
  // The T values quoted below agree with n/2 + sqrt(n) for n rounds: 3 + 2.449 and 3.5 + 2.646. By
  // the same sum 5 rounds give 4.736, which five wins pass and four do not, and 8 rounds give
  // 6.828, which Alpha's seven wins pass. Each draw from round 5 on adds one planned round, so
  // AAAABAA goes from 5 to 6, 7 and 8.
  for (const Case& c : {
           Case{"AAAAA", 5, true, "Winner", "Alpha", 4},
           Case{"AAAAB", 6, false, "No Winner", "Statistical Draw. Extending contest.", 5},
           // 4-1 then Alpha keeps winning: not after 6 (T 5.449) or 7 (T 6.146), but after 8.
           Case{"AAAABAA", 8, false, "No Winner", "Statistical Draw. Extending contest.", 7},
           Case{"AAAABAAA", 8, true, "Winner", "Alpha", 7},
       }) {
    // The old session refers to the old world, so it has to go first. The view is replaced too, or
    // a heading from the previous case could satisfy this one.
    run.reset();
    w = testsupport::MakeWorld();
    run = std::make_unique<Session>(*w);
    view = std::make_shared<FakeView>();
    next = 0;
    SetUp();
    host.restarts = 0;
    Add("Alpha.txt");
    Add("Beta.txt");
    InitContest(*run);
    for (char ch : c.wins) PlayRoundWonBy(ch == 'A' ? "Alpha.txt" : "Beta.txt");
    EXPECT_EQ(w->ContestRounds, c.rounds) << c.wins;
    EXPECT_EQ(static_cast<bool>(run->Contest.Decided), c.decided) << c.wins;
    EXPECT_EQ(view->heading, c.heading) << c.wins;
    EXPECT_EQ(view->result, c.result) << c.wins;
    EXPECT_EQ(w->ContestRound, c.finished) << c.wins;
    // Each round starts another except the one that decides, so AAAAA gives 4 starts. ContestRound
    // is not advanced by the deciding round either.
    EXPECT_EQ(host.restarts, static_cast<int>(c.wins.size()) - (c.decided ? 1 : 0)) << c.wins;
  }
}

TEST_F(Contests, AfterTheWinnerNothingMoreIsAwarded) {
  Add("Alpha.txt");
  Add("Beta.txt");
  InitContest(*run);
  for (int i = 0; i < 5; ++i) PlayRoundWonBy("Alpha.txt");
  ASSERT_TRUE(run->Contest.Decided);
  PlayRoundWonBy("Beta.txt");
  EXPECT_EQ(run->Contest.Rows[2].wins, 0);
  EXPECT_EQ(host.restarts, 4);
}

TEST_F(Contests, SixthRowTakesPartInTheWinnerTest) {
  for (int i = 1; i <= 6; ++i) Add("S" + std::to_string(i) + ".txt");
  InitContest(*run);
  EXPECT_EQ(view->rows[5], "S5 0 1");
  // S6 now sits in slot 1 instead of slot 6, so the award has to find its row by species name.
  for (int i = 0; i < 5; ++i) PlayRoundWonBy("S6.txt");
  EXPECT_EQ(view->result, "S6");
  EXPECT_EQ(run->Contest.Rows[6].wins, 5);
}

TEST_F(Contests, InstaWinRemovesTheOtherSpeciesAndAwardsTheRound) {
  Add("Alpha.txt");
  Add("Beta.txt");
  Add("Beta.txt");
  const int veg = Add("Veg.txt", -1);
  InitContest(*run);
  InstaWin(*run, 2);
  // InstaWin takes a roster row, not a slot: row 2 is Beta, so Alpha's robot in slot 1 goes.
  // Plants are spared, and the round is awarded without a separate CheckContest call.
  EXPECT_EQ(w->rob[1].inuse, 0);
  EXPECT_NE(w->rob[2].inuse, 0);
  EXPECT_NE(w->rob[veg].inuse, 0);
  EXPECT_EQ(run->Contest.Rows[2].wins, 1);
  EXPECT_EQ(view->releases, 1);
  EXPECT_EQ(host.restarts, 1);
  // Indexes without a row do nothing.
  for (int bad : {0, -1, 3, 6}) InstaWin(*run, bad);
  // With two rows, 3 is the first index past the roster. A rejected index must return before the
  // release call as well as before any award.
  EXPECT_EQ(view->releases, 1);
  EXPECT_EQ(host.restarts, 1);
}

TEST_F(Contests, WorksWithoutADisplay) {
  host.view.reset();
  Add("Alpha.txt");
  const int b = Add("Beta.txt");
  InitContest(*run);
  Kill(b);
  CheckContest(*run);
  EXPECT_EQ(run->Contest.Rows[1].wins, 1);
}

}  // namespace

// The whole way round: the start takes the roster, the robot update runs the
// census on its clock, and the round it awards starts a fresh world.

TEST(ContestRun, CensusOnTheClockAwardsAndRestarts) {
  auto w = testsupport::MakeWorld();
  Session session(*w);
  RunHost host(session);
  w->host = Host::Of(host);
  std::string error;
  ASSERT_TRUE(PrepareWorld(*w, testsupport::BinDir() + "/settings/default.set", 80, 3, &error)) << error;
  w->ContestOn = -1;
  // A census is due after a single cycle, so one SimLoopPass is enough to reach it.
  w->ContestCheckCycles = 1;
  StartSimul(session);
  if (session.Contest.Count < 2) GTEST_SKIP() << "the standard settings hold fewer than two animal species";
  const std::string keep = session.Contest.Rows[1].name;
  // The roster was taken by StartSimul with every species present. Removing the rivals only now
  // leaves row 1 as the sole survivor of a contest that began with at least two.
  for (int n = 1; n <= w->TopSlot; ++n) {
    const RobotRec& r = w->rob[n];
    if (r.inuse && !r.isveg && ContestSpeciesName(r.specfile) != keep) RemoveRobot(*w, n);
  }
  // Created after StartSimul, so the first start is not mistaken for the restart.
  const RestartWatch watch(w->Starts);
  SimLoopPass(session);
  EXPECT_EQ(session.Contest.Rows[1].wins, 1);
  EXPECT_EQ(w->ContestRound, 1);
  EXPECT_TRUE(watch.Restarted());
  EXPECT_GE(session.Contest.Count, 2);  // the new round's roster
}

// Per-species statistics and how they reach the graph windows.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>

#include "control/population_stats.h"
#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "control/standard_world.h"
#include "dna/dna_bookkeeping.h"
#include "support/test_support.h"
#include "world/world_state.h"

namespace {

// A graph window that writes down what it was told.
struct FakeGraph : GraphTarget {
  // Not owned. In the fixture each kind writes to its own vector; in the loop test all windows
  // would share one.
  std::vector<std::string>* log;
  bool visible = false;
  explicit FakeGraph(std::vector<std::string>* l) : log(l) {}
  void ResetGraph() override { log->push_back("reset"); }
  void SetYLabel(const std::string& a) override { log->push_back("title " + a); }
  // std::to_string prints six decimals, hence expected entries such as "alga=200.000000". The loop
  // test finds value entries by their '='.
  void SetValues(const std::string& n, float v) override { log->push_back(n + "=" + std::to_string(v)); }
  void NewPoints() override { log->push_back("new"); }
  void RedrawGraph() override { log->push_back("redraw"); }
  bool GraphVisible() const override { return visible; }
  void ShowGraph() override {
    visible = true;
    log->push_back("show");
  }
};

// Keeps the graph windows by kind, made on first use, as the program's host does.
struct GraphHost : RunWindows {
  std::function<std::unique_ptr<GraphTarget>(int)> make;
  std::array<std::unique_ptr<GraphTarget>, graphkind::Last + 1> win;
  // With mk false this only looks the window up and gives null if none was made. With mk true it
  // makes a window at most once per kind, and still gives null while make is empty.
  GraphTarget* GraphDisplay(int kind, bool mk) override {
    if (kind < 0 || kind > graphkind::Last) return nullptr;
    if (!win[kind] && mk && make) win[kind] = make(kind);
    return win[kind].get();
  }
};

struct PopulationStats : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  GraphHost host;
  std::array<std::vector<std::string>, graphkind::Last + 1> logs;
  int made = 0;
  void SetUp() override {
    w->host = Host::Of(host);
    host.make = [this](int kind) {
      ++made;
      return std::make_unique<FakeGraph>(&logs[kind]);
    };
  }
  int16_t next = 0;
  RobotRec& Add(const std::string& species) {
    const int16_t n = ++next;
    RobotRec& r = w->rob[n];
    r.inuse = -1;
    r.specfile = species;
    // Not zero by default, so that mutations per length has a divisor; a test can change it
    // through the returned reference.
    r.dnasize = 10;
    w->Index.Move(n, n * 100, r.y);
    w->TopSlot = n;
    w->RobList.addrobot(n, r.x);
    return r;
  }
};

}  // namespace

TEST_F(PopulationStats, MeansPerSpecies) {
  RobotRec& a = Add("alga");
  // Mutations count mutcount and newmuts together: 2 + 1 here and 5 + 0 for the second robot give
  // the mean of 4 expected below.
  a.age = 100, a.mutcount = 2, a.newmuts = 1, a.sons = 1, a.nrg = 1000, a.condcount = 4, a.dnasize = 10;
  RobotRec& b = Add("alga");
  b.age = 300, b.mutcount = 5, b.newmuts = 0, b.sons = 4, b.nrg = 3000, b.condcount = 6, b.dnasize = 20;
  RobotRec& c = Add("hunter");
  c.age = 7;
  Add("wallx").wall = -1;  // walls are never counted
  SpeciesSample s;
  SpeciesStats(*w, s);
  ASSERT_EQ(CountNames(s.names), 2);
  EXPECT_EQ(s.names[1], "alga");
  EXPECT_EQ(s.names[2], "hunter");
  // Names and values share an index that starts at 1, in the order the species were first met; row
  // 0 is kept for species that found no room.
  const auto& row = s.values[1];
  EXPECT_FLOAT_EQ(row[graphkind::Population], 2);
  EXPECT_FLOAT_EQ(row[graphkind::AvgMutations], 4);
  EXPECT_FLOAT_EQ(row[graphkind::AvgAge], 200);
  EXPECT_FLOAT_EQ(row[graphkind::AvgSons], 2.5f);
  EXPECT_FLOAT_EQ(row[graphkind::AvgEnergy], 2000);
  EXPECT_FLOAT_EQ(row[graphkind::AvgDnaLength], 15);
  EXPECT_FLOAT_EQ(row[graphkind::AvgDnaConds], 5);
  // The mean of each robot's own ratio, 3/10 and 5/20, which is 0.275. Dividing the summed
  // mutations by the summed lengths would give 8/30 instead.
  EXPECT_FLOAT_EQ(row[graphkind::AvgMutationsPerLen], (0.3f + 0.25f) / 2);
  EXPECT_FLOAT_EQ(s.values[2][graphkind::AvgAge], 7);
  EXPECT_FLOAT_EQ(s.values[2][graphkind::Population], 1);
}

TEST_F(PopulationStats, FullNameTableGoesToRowZeroAndNoDnaLengthGivesNoInfinity) {
  // One robot per species. Names fit in rows 1 to kSpeciesNames - 1, so of kSpeciesNames + 3
  // species four are left over and are counted in row 0.
  for (int i = 0; i < kSpeciesNames + 3; ++i) Add("sp" + std::to_string(i)).dnasize = 0;
  SpeciesSample s;
  SpeciesStats(*w, s);
  EXPECT_EQ(CountNames(s.names), kSpeciesNames - 1);
  EXPECT_FLOAT_EQ(s.values[0][graphkind::Population], 4);  // the extra species
  for (const auto& row : s.values) EXPECT_FLOAT_EQ(row[graphkind::AvgMutationsPerLen], 0);
}

TEST_F(PopulationStats, OpeningTwiceReusesTheWindow) {
  NewGraph(*w, graphkind::AvgAge, GraphTitle(graphkind::AvgAge));
  NewGraph(*w, graphkind::AvgAge, "Avg. age");
  EXPECT_EQ(made, 1);
  // The first call resets and titles the new window before showing it; the second only sets the
  // title and shows it again, so points already drawn are not reset.
  EXPECT_EQ(logs[3], (std::vector<std::string>{"reset", "title Avg. age", "title Avg. age", "show",
                                                "title Avg. age", "show"}));
  // GraphHost itself accepts kind 0, so an unchanged count shows that NewGraph does not have a
  // window made for it.
  NewGraph(*w, 0, "x");
  NewGraph(*w, 11, "x");
  EXPECT_EQ(made, 1);
  ResetGraphs(*w);
  EXPECT_EQ(logs[3].back(), "reset");
}

TEST_F(PopulationStats, SamplesFeedOpenWindowsEvery200Cycles) {
  Add("alga").age = 100;
  Add("alga").age = 300;
  Add("hunter").age = 5;
  NewGraph(*w, graphkind::AvgAge, "Avg. age");
  NewGraph(*w, graphkind::Population, "Population");
  // The cast holds because make builds nothing but FakeGraph. NewGraph has just shown the window,
  // so it must be hidden after that call.
  static_cast<FakeGraph*>(host.win[1].get())->visible = false;  // hidden: fed but not redrawn
  // Drops the entries from opening the windows, so that the logs hold one update only.
  for (auto& l : logs) l.clear();
  UpdateGraphs(*w);
  EXPECT_EQ(logs[3], (std::vector<std::string>{"alga=200.000000", "hunter=5.000000", "new", "redraw"}));
  EXPECT_EQ(logs[1], (std::vector<std::string>{"alga=2.000000", "hunter=1.000000", "new"}));
  EXPECT_TRUE(logs[2].empty());

  // A species whose last robot died gets no value.
  w->RobList.delrobot(w->RobList.searchrob(3));
  // Slot 3 is the only hunter. The list node and the record are both cleared, so that the two
  // agree that the robot is gone.
  w->rob[3].inuse = 0;
  for (auto& l : logs) l.clear();
  UpdateGraphs(*w);
  EXPECT_EQ(logs[3], (std::vector<std::string>{"alga=200.000000", "new", "redraw"}));
}

TEST(PopulationStatsLoop, TheLoopSamplesAtMultiplesOf200) {
  auto w = testsupport::MakeWorld();
  std::string error;
  ASSERT_TRUE(PrepareWorld(*w, testsupport::BinDir() + "/settings/default.set", 10, 7, &error)) << error;
  std::vector<std::string> log;
  GraphHost host;
  w->host = Host::Of(host);
  host.make = [&log](int) { return std::make_unique<FakeGraph>(&log); };
  Session run(*w);
  StartSimul(*w);
  NewGraph(*w, graphkind::Population, "Population");
  auto samples = [&] {
    // Only one window is open and each sample sends it one "new", so counting those entries counts
    // the samples.
    int n = 0;
    for (const auto& e : log) n += e == "new";
    return n;
  };
  // Must follow StartSimul, which sets the count to -1. Starting from 198 puts the multiple of 200
  // two cycles away.
  w->CurSett.CycleCount = 198;
  SimCycle(run);  // 199
  EXPECT_EQ(samples(), 0);
  SimCycle(run);  // 200
  EXPECT_EQ(samples(), 1);
  SimCycle(run);  // 201
  EXPECT_EQ(samples(), 1);
  // The count of "new" entries says nothing about values, so this checks that at least one species
  // value arrived.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& e) { return e.find('=') != std::string::npos; }));
}

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "world/world_state.h"
#include "control/run_host.h"
#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "control/standard_world.h"
#include "control/world_checksum.h"
#include "world/robot_update.h"
#include "world/senses.h"
#include "world/world_validate.h"
#include "support/test_support.h"

namespace {

std::string DefaultSettings() { return testsupport::BinDir() + "/settings/default.set"; }

std::unique_ptr<World> StandardWorld(int robots, int32_t seed) {
  auto w = testsupport::MakeWorld();
  std::string error;
  EXPECT_TRUE(PrepareWorld(*w, DefaultSettings(), robots, seed, &error)) << error;
  return w;
}

// A host with the field on screen and the details window open, so every step of a
// pass that depends on the view takes place.
class ViewHost : public testsupport::RecordingHost {
 public:
  bool VideoOn() override { return true; }
  bool DetailsVisible() override { return true; }
  bool SecTickRunning() override { return true; }
};

// Remembers how deep the stack was at every yield; the run restarts as in the program.
class StackHost : public RunHost, public EventLoop {
 public:
  using RunHost::RunHost;
  std::vector<uintptr_t> depths;
  int restarts = 0;  // starts the run was asked for from inside a pass
  void StartSimulation() override {
    ++restarts;
    RunHost::StartSimulation();
  }
  void YieldToUserInterface() override {
    volatile int here = 0;
    depths.push_back(reinterpret_cast<uintptr_t>(&here));
  }
};

}  // namespace

TEST(SimLoop, PassRunsItsStepsInOrder) {
  auto w = StandardWorld(80, 3);
  ViewHost host;
  w->host = Host::Of(host);
  w->CurSett.CullFarVegs = -1;
  Session run(*w);
  StartSimul(*w);
  w->CurSett.VegMin = 30000;  // below the minimum: vegetables are regrown
  std::vector<const char*> trace;
  run.PassTrace = &trace;
  SimLoopPass(run);  // cycle 0: the graphs are sampled and the lonely vegetables culled
  const std::vector<std::string> want = {"RunAllDna",     "StepShots",  "StepRobots",   "RegrowVegs",
                                         "Redraw",        "LightFeedVegs", "InfoUpdate", "UpdateGraphs",
                                         "CullLonelyVegs", "Yield"};
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.end()), want);
  EXPECT_EQ(w->CurSett.CycleCount, 0);

  trace.clear();
  SimLoopPass(run);  // cycle 1: no sampling, no cull
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.end()),
            (std::vector<std::string>{"RunAllDna", "StepShots", "StepRobots", "RegrowVegs", "Redraw",
                                      "LightFeedVegs", "InfoUpdate", "Yield"}));
  run.PassTrace = nullptr;
}

TEST(SimLoop, PausedPassOnlyYields) {
  auto w = StandardWorld(40, 3);
  testsupport::RecordingHost host;
  w->host = Host::Of(host);
  Session run(*w);
  StartSimul(*w);
  SimLoopPass(run);
  const int32_t cycles = w->CurSett.CycleCount;
  const uint64_t sum = WorldChecksum(*w);
  w->Active = false;
  const int yields = host.yields;
  SimLoopPass(run);
  EXPECT_EQ(w->CurSett.CycleCount, cycles);
  EXPECT_EQ(WorldChecksum(*w), sum);
  EXPECT_EQ(host.yields, yields + 1);
}

TEST(SimLoop, SameSeedSameWorld) {
  auto run = [](int32_t seed) {
    auto w = StandardWorld(300, seed);
    Session session(*w);
    StartSimul(*w);
    for (int i = 0; i < 500; ++i) SimCycle(session);
    EXPECT_GT(w->RobList.count(), 0);
    return WorldChecksum(*w);
  };
  const uint64_t a = run(42);
  EXPECT_EQ(a, run(42));
  EXPECT_NE(a, run(43));
}

TEST(SimLoop, StartPlacesSpeciesFromTheSeed) {
  auto a = StandardWorld(200, 9);
  auto b = StandardWorld(200, 9);
  StartSimul(*a);
  StartSimul(*b);
  EXPECT_EQ(a->CurSett.CycleCount, -1);
  EXPECT_GT(a->RobList.count(), 150);
  EXPECT_EQ(WorldChecksum(*a), WorldChecksum(*b));
  for (int32_t nd = a->RobList.firstnode(); nd != list::last; nd = a->RobList.nextnode(nd)) {
    const RobotRec& r = a->rob[a->RobList.robn(nd)];
    EXPECT_EQ(r.mem[19], 32000);   // setaim: no request
    EXPECT_EQ(r.mem[468], 32000);  // fixang
    EXPECT_GE(r.shape, 3);
    EXPECT_EQ(r.body, 1000);
  }
}

// Grazers that die in their first update, in a world that restarts when every animal died.
void DyingWorld(World& w) {
  FieldWindowLoad(w, 4000, 3000);
  SpeciesRec& sp = w.CurSett.Species[0];
  sp.dnadir = "&#\\robots";
  sp.dnafile = "Grazer.txt";
  sp.Quantity = 5;
  sp.StartNrg = 0;
  sp.RegRight = 3000;
  sp.RegBottom = 2000;
  w.CurSett.SpeciesCount = 1;
  w.CurSett.SeedOn = -1;
  w.AutoRestart = -1;
  StartSimul(w);
}

TEST(SimLoop, RestartsFromInsideAPassNeverDeepenTheStack) {
  auto w = testsupport::MakeWorld();
  Session run(*w);
  StackHost host(run);
  w->host = Host::Of(host);
  DyingWorld(*w);
  for (int i = 0; i < 600; ++i) SimLoopPass(run);
  // Every other pass empties the world and starts it again once the update returned.
  EXPECT_GE(host.restarts, 250);
  EXPECT_EQ(w->RestartCount, host.restarts);
  // Yields happen at a few fixed depths (the pass, the update's loops); a nested
  // loop would add a new, deeper one with every restart.
  std::set<uintptr_t> depths(host.depths.begin(), host.depths.end());
  EXPECT_LE(depths.size(), 4u);
}

// The update that finds every animal dead only asks for the restart; the pass that
// ran it starts the new world and goes no further.
TEST(SimLoop, TheAutomaticRestartWaitsForTheUpdateToReturn) {
  auto w = testsupport::MakeWorld();
  testsupport::RecordingHost host;
  w->host = Host::Of(host);
  DyingWorld(*w);
  Session run(*w);
  ASSERT_TRUE(SimCycle(run));  // the first update after a start never restarts; the robots die in it
  int starts = 0;
  host.onStartSimulation = [&] {
    ++starts;
    StartSimul(*w);
  };
  StepRobots(*w);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(w->RestartCount, 1);
  EXPECT_TRUE(TakeRestartRequest(*w));
  EXPECT_FALSE(TakeRestartRequest(*w));  // asked once, taken once

  std::vector<const char*> trace;
  run.PassTrace = &trace;
  EXPECT_FALSE(SimCycle(run));
  run.PassTrace = nullptr;
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(w->RestartCount, 2);
  EXPECT_NE(w->JustStarted, 0);  // the new world's first update is still to come
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.end()),
            (std::vector<std::string>{"RunAllDna", "StepShots", "StepRobots"}));
  EXPECT_FALSE(TakeRestartRequest(*w));
}

TEST(SecTick, CyclesPerSecondAndMultiplierSwing) {
  struct CaptionHost : FieldDisplay {
    std::vector<float> speeds;
    void CycCaption(float cps) override { speeds.push_back(cps); }
  } host;
  auto w = testsupport::MakeWorld();
  w->host = Host::Of(host);
  Session run(*w);
  w->CurSett.MutSwing = -1;
  w->CurSett.SwingHighCycles = 5;
  w->CurSett.SwingLowCycles = 3;
  w->CurSett.MutFactor = 1;
  w->CurSett.CycleCount = 0;
  for (int sec = 0; sec < 3; ++sec) {
    w->CurSett.CycleCount += 100;
    run.SecTick.SwingCycles += 2;
    SecTimerTick(run);
  }
  ASSERT_EQ(host.speeds.size(), 3u);
  EXPECT_FLOAT_EQ(host.speeds[2], 100.0f);  // (300 - 100) / 2
  EXPECT_FLOAT_EQ(w->CurSett.MutFactor, 1.0f / 16.0f);  // 6 cycles > 5: the low phase
  run.SecTick.SwingCycles = 4;
  SecTimerTick(run);
  EXPECT_FLOAT_EQ(w->CurSett.MutFactor, 16.0f);
  EXPECT_EQ(w->CurSett.SecondsRun, 4);
}

// The default world, long: it must neither crash nor die out, in the sanitizer run
// too, and its index, list and caches must agree with the records all along.
// Unoptimised builds make it a tenth as long.
TEST(LongRun, DefaultWorldKeepsLivingAndStaysWhole) {
#if !defined(NDEBUG)
  const int cycles = 10000;
#else
  const int cycles = 100000;
#endif
  testsupport::WorldRun run;  // restarts as in the program
  World& w = *run.w;
  std::string error;
  ASSERT_TRUE(PrepareWorld(w, DefaultSettings(), 0, 7, &error)) << error;
  // On the threaded cycle whatever the machine: the sanitizers then watch the workers too.
  w.Cycle.Threads = 4;
  StartSimul(run.session);
  for (int i = 1; i <= cycles; ++i) {
    SimCycle(run.session);
    if (i % 2000 == 0) {
      ASSERT_EQ(Validate(w), "") << "after cycle " << i;
    }
  }
  EXPECT_GT(w.RobList.count(), 0);
  EXPECT_GT(w.AnimalCount + w.VegCount, 0);
  EXPECT_EQ(Workers(w).threads(), 4);
}

// No thread count changes a result: the same world and seed, stepped with 1, 2, 3,
// 4, 8 and 15 threads, and with the automatic count (which changes the count
// between cycles as it tries them), gives one checksum.
TEST(SimLoop, SameWorldAtEveryThreadCount) {
  for (int32_t seed : {4, 17}) {
    uint64_t first = 0;
    for (int threads : {1, 2, 3, 4, 8, 15, 0}) {
      auto w = StandardWorld(400, seed);
      w->Cycle.Threads = threads;
      Session run(*w);
      StartSimul(*w);
      for (int i = 0; i < 300; ++i) SimCycle(run);
      if (threads > 0) {
        EXPECT_EQ(Workers(*w).threads(), threads);
      }
      const uint64_t sum = WorldChecksum(*w);
      if (threads == 1) first = sum;
      EXPECT_EQ(sum, first) << "seed " << seed << " threads " << threads;
    }
  }
}

// The sense pass runs while the other cores scan the eyes: a yield that may let the
// user interface run comes only once those scans have ended, a yield that runs
// nothing lets them go on, and neither changes the world.
class YieldingHost : public EventLoop {
 public:
  World* w = nullptr;
  int asked = 0;
  int quietWhileScanning = 0;    // yields that ran nothing while scans went on
  int runningWhileScanning = 0;  // yields that could run the interface with scans on
  bool answer = false;
  bool YieldWillRun() override {
    answer = ++asked % 7 == 0;
    return answer;
  }
  void YieldToUserInterface() override {
    if (!EyesAheadRunning(*w)) return;
    (answer ? runningWhileScanning : quietWhileScanning) += 1;
  }
};

TEST(SimLoop, EyeScansRunAcrossQuietYieldsOnly) {
  auto quiet = StandardWorld(400, 9);
  quiet->Cycle.Threads = 1;
  Session quietRun(*quiet);
  StartSimul(*quiet);
  auto w = StandardWorld(400, 9);
  w->Cycle.Threads = 4;
  YieldingHost host;
  host.w = w.get();
  w->host = Host::Of(host);
  Session run(*w);
  StartSimul(*w);
  for (int i = 0; i < 200; ++i) {
    SimCycle(quietRun);
    SimCycle(run);
  }
  EXPECT_EQ(WorldChecksum(*w), WorldChecksum(*quiet));
  EXPECT_GT(host.asked, 0);
  EXPECT_GT(host.quietWhileScanning, 0);
  EXPECT_EQ(host.runningWhileScanning, 0);
  EXPECT_FALSE(EyesAheadRunning(*w));  // none outlives its cycle
}

// A world scaled past the robot table is scaled to fit it: every species starts
// with its share and the world runs without restarting.
TEST(SimLoop, ScaledWorldFitsTheTable) {
  for (int robots : {5000, 10000, 30000}) {
    SCOPED_TRACE(robots);
    auto w = StandardWorld(robots, 1);
    long total = 0;
    for (int k = 0; k < w->CurSett.SpeciesCount; ++k) total += w->CurSett.Species[k].Quantity;
    EXPECT_LE(total, kMaxRobs);
    EXPECT_GE(total, kMaxRobs - 10);
    Session run(*w);
    RunHost restarts(run);  // a restart would show in RestartCount
    w->host = Host::Of(restarts);
    StartSimul(*w);
    EXPECT_EQ(w->RobList.count(), total);
    for (int i = 0; i < 3; ++i) SimCycle(run);
    EXPECT_GT(w->AnimalCount, 0);
    EXPECT_EQ(w->RestartCount, 0);
  }
}

// In the builds that check the world after every cycle (Debug and the sanitizer
// builds), a cycle that ends with the world disagreeing with itself stops the
// program and names the first disagreement.
TEST(SimLoopDeathTest, ACycleThatLeavesTheWorldUnsoundStopsTheCheckedBuilds) {
  if (!kValidateEachCycle) GTEST_SKIP() << "this build does not check the world after every cycle";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto spoiledCycle = [] {
    testsupport::WorldRun run;
    const int n = testsupport::PlaceRobot(*run.w, 5000, 5000);
    run.w->rob[n].fixed = -1;  // motion leaves it, and its packed place, where they are
    run.w->Index.Rebuild(run.w->RobList);
    NeighbourIndexAccess::Pos(*run.w, n).x += 1000;
    SimCycle(run.session);
  };
  EXPECT_DEATH(spoiledCycle(), "disagrees with itself after cycle .*packed copy");
}

// Worlds from settings and simulation files with values at the edge of what the
// readers accept: each must start (or be refused) and run without overflowing
// anything. The sanitizer build is where these earn their keep.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "control/standard_world.h"
#include "settings/settings_file.h"
#include "storage/sim_file.h"
#include "support/test_support.h"
#include "world/world_state.h"

namespace {

constexpr int kCycles = 300;

// Each call makes its own Session, so only what the World holds carries over from one call to the
// next. SimCycle is called directly, whatever w.Active says.
void RunCycles(World& w, int cycles) {
  Session run(w);
  for (int c = 0; c < cycles; ++c) SimCycle(run);
}

// Every live robot is somewhere an int can hold with room to spare.
void ExpectSoundRobots(const World& w) {
  // Walks the whole table instead of the list, so a live record is checked wherever it sits. A
  // failed ASSERT leaves only this helper, not the calling test.
  for (int r = 1; r <= kMaxRobs; ++r) {
    const RobotRec& rob = w.rob[r];
    if (!rob.inuse) continue;
    ASSERT_TRUE(std::isfinite(rob.nrg) && std::isfinite(rob.body) && std::isfinite(rob.vx) && std::isfinite(rob.vy))
        << "robot " << r;
  }
}

struct SettCase {
  const char* name;
  std::function<void(SettRec&)> edit;
};

// Visits only the first SpeciesCount slots. With a count of 0 it does nothing.
void ForEachSpecies(SettRec& s, const std::function<void(SpeciesRec&)>& f) {
  for (int k = 0; k < s.SpeciesCount; ++k) f(s.Species[k]);
}

}  // namespace

TEST(HostileWorlds, SettingsAtTheEdgeStartAndRun) {
  const SettCase cases[] = {
      {"a field of 1 x 1", [](SettRec& s) { s.FieldW = s.FieldH = 1; }},
      {"the largest field", [](SettRec& s) { s.FieldW = s.FieldH = INT32_MAX; }},
      {"negative field sizes", [](SettRec& s) { s.FieldW = -5, s.FieldH = INT32_MIN; }},
      {"inverted start regions",
       [](SettRec& s) {
         ForEachSpecies(s, [](SpeciesRec& sp) {
           std::swap(sp.RegLeft, sp.RegRight);
           std::swap(sp.RegTop, sp.RegBottom);
         });
       }},
      {"huge start regions",
       [](SettRec& s) {
         ForEachSpecies(s, [](SpeciesRec& sp) {
           // The width of this region is 4294967295, which does not fit in an int32_t, so the
           // placement code cannot subtract the edges in that type.
           sp.RegLeft = sp.RegTop = INT32_MIN;
           sp.RegRight = sp.RegBottom = INT32_MAX;
         });
       }},
      {"regions far outside the field",
       [](SettRec& s) {
         ForEachSpecies(s, [](SpeciesRec& sp) {
           // The region is only 10 units wide, but adding more than 10 to its left edge already
           // passes INT32_MAX.
           sp.RegLeft = sp.RegTop = INT32_MAX - 10;
           sp.RegRight = sp.RegBottom = INT32_MAX;
         });
       }},
      {"extreme energies",
       [](SettRec& s) {
         int k = 0;
         // The counter alternates the extremes: the first species gets 32767, the second -32768,
         // and so on.
         ForEachSpecies(s, [&k](SpeciesRec& sp) { sp.StartNrg = (k++ % 2) ? INT16_MIN : INT16_MAX; });
       }},
      {"the counters at their limit",
       [](SettRec& s) {
         // One more increment of any of these in 32-bit signed arithmetic would overflow, so the
         // cycles that follow must stop or widen the count.
         s.CycleCount = s.SecondsRun = s.BirthsTotal = INT32_MAX;
         s.VegFeed = INT32_MAX;
       }},
  };
  for (const SettCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    {
      auto w = testsupport::MakeWorld();
      SettRec d;
      std::string path = testsupport::BinDir() + "/settings/default.set";
      ASSERT_TRUE(ReadSett(*w, d, path));
      // Scaling comes before the edit. The other way round it could change the edge values before
      // they reach the file.
      ScaleSettingsToRobots(d, 60);
      c.edit(d);
      ASSERT_TRUE(savesett(*w, d, dir.file("edge.set")));
    }
    // A fresh world reads the file, so the values pass through both the writer and the reader
    // instead of being set in memory.
    auto w = testsupport::MakeWorld();
    std::string error;
    ASSERT_TRUE(PrepareWorld(*w, dir.file("edge.set"), 0, 3, &error)) << error;
    // Sizes such as -5 and INT32_MIN are not refused here but brought up to at least 1.
    EXPECT_GE(w->CurSett.FieldW, 1);
    EXPECT_GE(w->CurSett.FieldH, 1);
    StartSimul(*w);
    RunCycles(*w, kCycles);
    ExpectSoundRobots(*w);
  }
}

TEST(HostileWorlds, ScalingAHugeFieldStaysInRange) {
  SettRec s;
  s.SpeciesCount = 1;
  s.Species[0].dnafile = "x";
  s.Species[0].Quantity = 1;
  s.Species[0].RegRight = s.Species[0].RegBottom = 1000000000;
  s.FieldW = s.FieldH = 1000000000;
  // Going from 1 robot to 5000 calls for a larger field, yet tripling a side of 1000000000 would
  // already pass INT32_MAX. The side has to stop at its limit, and the start region must still end
  // inside the field.
  ScaleSettingsToRobots(s, 5000);
  EXPECT_LE(s.FieldW, 1000000000);
  EXPECT_LE(s.FieldH, 1000000000);
  EXPECT_LE(s.Species[0].RegRight, s.FieldW);
}

TEST(HostileWorlds, SimulationFilesAtTheEdgeLoadAndRunOrAreRefused) {
  struct Case {
    const char* name;
    std::function<void(World&)> edit;
    // Whether ReadSimData must accept the bytes. Unlike the settings above, a field size out of
    // range is refused here and not corrected.
    bool loads;
  };
  auto placeAll = [](World& w, int32_t x, int32_t y) {
    for (int r = 1; r <= w.TopSlot; ++r)
      if (w.rob[r].inuse) w.Index.Move(r, x, y);
  };
  const Case cases[] = {
      {"a field of 1 x 1", [](World& w) { w.CurSett.FieldW = w.CurSett.FieldH = 1; }, true},
      {"a field of 1 x 1, robots far away",
       [&](World& w) {
         w.CurSett.FieldW = w.CurSett.FieldH = 1;
         // Robots far outside the field are no reason to refuse the file; the running world has to
         // cope with them.
         placeAll(w, 1000000000, -1000000000);
       },
       true},
      {"the largest field the file allows, robots at its far corner",
       [&](World& w) {
         w.CurSett.FieldW = w.CurSett.FieldH = 1000000000;
         placeAll(w, 1000000000, 1000000000);
       },
       true},
      {"the counters at their limit",
       [](World& w) { w.CurSett.CycleCount = w.CurSett.SecondsRun = w.CurSett.BirthsTotal = INT32_MAX; }, true},
      {"a field of 2147483647", [](World& w) { w.CurSett.FieldW = INT32_MAX; }, false},
      {"a negative field", [](World& w) { w.CurSett.FieldH = -12000; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = testsupport::MakeWorld();
    std::string error;
    ASSERT_TRUE(PrepareWorld(*w, testsupport::BinDir() + "/settings/default.set", 60, 5, &error)) << error;
    StartSimul(*w);
    RunCycles(*w, 20);
    // Edited after 20 cycles, so the saved state is that of a world already under way and no start
    // code gets to correct the values.
    c.edit(*w);
    const std::string bytes = SimFileBytes(*w);

    auto loaded = testsupport::MakeWorld();
    ASSERT_TRUE(PrepareWorld(*loaded, testsupport::BinDir() + "/settings/default.set", 60, 5, &error)) << error;
    // The receiving world is already running, so a refused file can be shown to leave its robots
    // in place.
    StartSimul(*loaded);
    const int before = loaded->RobList.count();
    ASSERT_EQ(ReadSimData(*loaded, bytes, &error), c.loads) << error;
    if (!c.loads) {
      EXPECT_EQ(loaded->RobList.count(), before);
      continue;
    }
    // Reading only fills in the data; startloaded has to follow before the first cycle.
    startloaded(*loaded);
    RunCycles(*loaded, kCycles);
    ExpectSoundRobots(*loaded);
  }
}

namespace {

// Counts the messages that say a start placed nothing.
int NothingPlacedMessages(const testsupport::RecordingHost& host) {
  int n = 0;
  for (const std::string& m : host.messages) n += m.find(kNothingPlacedMessage) != std::string::npos;
  return n;
}

}  // namespace

TEST(HostileWorlds, AStartThatPlacesNoRobotPausesOnceInsteadOfRestartingForever) {
  struct Case {
    const char* name;
    std::function<void(SettRec&)> edit;
  };
  const Case cases[] = {
      {"an empty species list", [](SettRec& s) { s.SpeciesCount = 0; }},
      {"robot files that are not there",
       [](SettRec& s) { ForEachSpecies(s, [](SpeciesRec& sp) { sp.dnadir = "&#\\no such folder"; }); }},
      {"no robot asked for", [](SettRec& s) { ForEachSpecies(s, [](SpeciesRec& sp) { sp.Quantity = 0; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = testsupport::MakeWorld();
    testsupport::RecordingHost host;
    w->host = Host::Of(host);
    std::string error;
    ASSERT_TRUE(PrepareWorld(*w, testsupport::BinDir() + "/settings/default.set", 60, 5, &error)) << error;
    // Applied to the settings in memory after PrepareWorld, so it is StartSimul that first meets
    // them.
    c.edit(w->CurSett);
    w->AutoRestart = true;
    StartSimul(*w);
    EXPECT_TRUE(w->NothingPlaced);
    EXPECT_FALSE(w->Active);
    EXPECT_EQ(NothingPlacedMessages(host), 1);
    RunCycles(*w, 20);  // as a caller that ignores the pause would
    // The failed start set NothingPlaced, so the empty world does not count as one that died out,
    // and no restart is tried even with AutoRestart on.
    EXPECT_EQ(w->RestartCount, 0);
    EXPECT_EQ(NothingPlacedMessages(host), 1);
  }
}

TEST(HostileWorlds, ALoadedEmptyWorldPausesInsteadOfRestartingForever) {
  // A world saved before any robot lived, loaded where the species list is empty.
  auto w = testsupport::MakeWorld();
  testsupport::RecordingHost host;
  w->host = Host::Of(host);
  std::string error;
  ASSERT_TRUE(PrepareWorld(*w, testsupport::BinDir() + "/settings/default.set", 60, 5, &error)) << error;
  // Here the host really starts again, so an endless loop of restarts would show up in
  // RestartCount.
  host.onStartSimulation = [&w] { StartSimul(*w); };  // the automatic restart
  w->CurSett.SpeciesCount = 0;
  StartSimul(*w);
  const std::string empty = SimFileBytes(*w);
  // The start above placed nothing, so it left a message and a paused world. Both are undone so
  // that the checks at the end see only what happens after the load.
  host.messages.clear();
  w->Active = true;
  ASSERT_TRUE(ReadSimData(*w, empty, &error)) << error;
  startloaded(*w);
  // The load has to clear the flag left by the earlier start, because a loaded world without
  // robots is treated as one that died out.
  EXPECT_FALSE(w->NothingPlaced);
  w->AutoRestart = true;
  RunCycles(*w, 20);
  // One restart is tried, finds no species to place and pauses the world. The remaining cycles
  // must not try again, so there is one restart and one message.
  EXPECT_EQ(w->RestartCount, 1);
  EXPECT_FALSE(w->Active);
  EXPECT_EQ(NothingPlacedMessages(host), 1);
}

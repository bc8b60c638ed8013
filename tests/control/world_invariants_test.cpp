// A long seeded run of the default world, checked after every cycle for the
// structure every other part relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "control/standard_world.h"
#include "support/test_support.h"
#include "world/world_state.h"
#include "world/world_validate.h"

namespace {

// Empty when the world is sound, else the first thing found wrong: the index, the
// list and the caches (Validate), then each robot's values and ties.
std::string CheckWorld(const World& w) {
  if (std::string why = Validate(w); !why.empty()) return why;
  for (int r = 1; r <= kMaxRobs; ++r) {
    const RobotRec& rob = w.rob[r];
    if (!rob.inuse) continue;
    const std::string who = "robot " + std::to_string(r);
    if (!std::isfinite(rob.nrg) || !std::isfinite(rob.body) || !std::isfinite(rob.vx) || !std::isfinite(rob.vy) ||
        !std::isfinite(rob.aim) || !std::isfinite(rob.mass))
      return who + " has a value that is not a number";
    if (rob.poisonloc < 0 || rob.poisonloc > kMemTop || rob.paraloc < 0 || rob.paraloc > kMemTop)
      return who + " points at a cell outside the memory";
    for (const DnaUnit& u : rob.dna)
      if (u.kind > dk::logic) return who + " has an instruction of unknown kind";
    for (int k = 1; k <= kMaxTies; ++k) {
      const TieEnd& e = rob.ties[k];
      if (e.partner <= 0) break;
      if (e.partner > kMaxRobs || !w.rob[e.partner].inuse) return who + " is tied to a slot that is not live";
      if (e.twin < 1 || e.twin > kMaxTies) return who + " has a tie end without a twin";
      const TieEnd& t = w.rob[e.partner].ties[e.twin];
      if (t.partner != r || t.twin != k || t.port != e.port || (t.passive != 0) == (e.passive != 0))
        return who + " tie end " + std::to_string(k) + " does not match its twin";
    }
  }
  return {};
}

}  // namespace

TEST(WorldInvariants, HoldAfterEveryCycleOfALongSeededRun) {
  testsupport::WorldRun run;  // restarts as in the program
  World* w = run.w.get();
  std::string error;
  ASSERT_TRUE(PrepareWorld(*w, testsupport::BinDir() + "/settings/default.set", 600, 5, &error)) << error;
  // On the threaded cycle whatever the machine: the sanitizers then watch the workers too.
  w->Cycle.Threads = 4;
  StartSimul(run.session);
  int tied = 0;
#if defined(TOLVEK_SANITIZED) || !defined(NDEBUG)
  const int cycles = 800;
#else
  const int cycles = 3000;
#endif
  for (int c = 0; c < cycles; ++c) {
    SimCycle(run.session);
    const std::string why = CheckWorld(*w);
    ASSERT_TRUE(why.empty()) << "cycle " << c << ": " << why;
    for (int r = 1; r <= w->TopSlot; ++r) tied += w->rob[r].inuse && w->rob[r].ties[1].partner > 0;
  }
  EXPECT_GT(tied, 0);  // births tie parent and child: ties were in play
  EXPECT_GT(w->RobList.count(), 0);
  EXPECT_EQ(Workers(*w).threads(), 4);
}

// The default world's fingerprint after a fixed run from a fixed seed: the same
// figure the benchmark prints for --seed 1 --robots 1000 --cycles 500. Any change
// of behaviour moves it; when a change is meant, the number changes in the same
// commit, with the reason in its message.
#include <gtest/gtest.h>

#include <string>

#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "control/standard_world.h"
#include "control/world_checksum.h"
#include "support/test_support.h"
#include "world/world_state.h"

TEST(PinnedChecksum, DefaultWorldSeedOneAfterFiveHundredCycles) {
  testsupport::WorldRun run;
  World& w = *run.w;
  std::string error;
  ASSERT_TRUE(PrepareWorld(w, w.MainDir + "/settings/default.set", 1000, 1, &error)) << error;
  StartSimul(run.session);
  for (int i = 0; i < 500; ++i) SimCycle(run.session);
  EXPECT_EQ(WorldChecksum(w), 0xcdf8858803540911ull);
}

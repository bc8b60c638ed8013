// What one cycle works with besides the world's state: scratch that a phase of
// the cycle fills and the next phases use up, and the threads it runs on. Nothing
// here outlives the cycle in a way a save or the checksum would see.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/robot_rec.h"
#include "common/thread_tuner.h"
#include "common/worker_pool.h"
#include "world/neighbour_bands.h"
#include "world/shot_steps.h"

struct CycleContext {
  CycleContext();

  // ---- robot update ----
  std::vector<int16_t> ReproList;  // births asked for this cycle (a pair of negatives is a mating)
  std::vector<int16_t> KillList;   // robots to remove at the end of the cycle
  // The tied robots of the main chain, in its order, for the tie physics.
  std::vector<int16_t> TiedJobs;
  // The automatic restart the last update asked for; its caller starts the new
  // simulation once the update has returned (TakeRestartRequest).
  bool RestartRequested = false;

  // ---- eye scans ahead ----
  // Eye scans done on the other cores while the senses loop runs: slot n has one
  // coming while EyeQueued[n] equals EyeRound, and it is there once EyeStamp[n]
  // does too (written last by the scan, read with acquire).
  std::vector<EyeResult> EyeResults = std::vector<EyeResult>(kRobSlots);
  std::vector<uint32_t> EyeStamp = std::vector<uint32_t>(kRobSlots, 0);
  std::vector<uint32_t> EyeQueued = std::vector<uint32_t>(kRobSlots, 0);
  uint32_t EyeRound = 1;
  std::vector<int16_t> EyeJobs;
  std::function<void(int, int)> EyeScansLoop;  // the launched loop, alive until it ends

  // ---- shot pass ----
  // The bands of the x chain that shot hit tests read during a shot pass (world/shots.cpp).
  ChainBands ShotBands;
  ShotBandSteps ShotSteps;   // built with ShotBands
  ShotChainRanks ShotRanks;  // built with ShotBands
  // Flights and hit tests of a shot pass done ahead on all cores, by slot, with what
  // each slot's turn has left to do (world/shots.cpp). ShotHitRound: by robot, the
  // last pass (ShotRound) in which a shot hit it.
  std::vector<ShotAhead> ShotAheads;
  std::vector<uint8_t> ShotAheadKind;
  std::vector<uint32_t> ShotHitRound = std::vector<uint32_t>(kRobSlots, 0);
  uint32_t ShotRound = 0;
  bool ShotPassReady = false;  // PrepareShotPass ran since the last shot pass

  // ---- threads ----
  // Threads for the work of a cycle that no order decides: a fixed count, or 0
  // for the count the tuner finds fastest on the machine as it is (the program's
  // choice; a world made for a test or a tool runs on one thread unless told). The
  // pool is made on first use (Workers). No count changes a result.
  int Threads = 1;
  std::unique_ptr<WorkerPool> Pool;
  std::unique_ptr<ThreadTuner> Tuner;  // made on the first cycle of the automatic count
  double InterfaceSeconds = 0;  // spent this cycle in yields that could run the user interface
};

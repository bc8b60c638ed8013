// The autosave timer: once a minute (the program's Timer2, a test's fake clock) the
// simulation and, separately, the organism of the best robot may be saved into
// numbered files of the autosave folder. The tick only counts and asks; the files
// are written by the pass driver after the pass, never with the world half updated.
#pragma once
#include <cstdint>
#include <string>

#include "storage/pending_work.h"

struct World;

// Never reset by a start, so file numbers keep rising.
struct AutoSaveCounters {
  int16_t SimMinutes = 0, SimFileNumber = 0, RobMinutes = 0, RobFileNumber = 0;
};

// One tick of the autosave timer.
void AutoSaveTick(World& w, AutoSaveCounters& c, PendingWork& pending);
// Writes the best robot's organism to path now; nothing (and false) when no
// animal is alive.
bool AutoSaveBestOrganism(World& w, const std::string& path);

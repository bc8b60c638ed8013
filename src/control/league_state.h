// What a league keeps between matches: the ladder, the challengers and whose turn
// it is. It belongs to the run (the session), not to the simulation.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "common/settings_rec.h"
#include "storage/league_file.h"

inline constexpr int kChallengerEntries = 32;

struct LeagueState {
  LeagueSlots LeagueTable{};
  std::array<SpeciesRec, kChallengerEntries> ChallengerList{};  // entry 0 is the current challenger
  // The defender's slot; 29 at the start of every challenger's run.
  int16_t DefenderSlot = 29;
  // The challenger: a negative value -c-1 is list entry c, a value >= 0 a table slot.
  int16_t ChallengerSlot = -1;
  std::string CurLeagueName;
  int16_t LeagueRerun = 0;  // the members challenge an emptied ladder in their old order
  bool Finished = false;    // the last league set up has run to its end
};

// Contests: several species fight in rounds; a census every few cycles awards a
// round to the last species alive, and after the planned rounds a clear winner is
// declared or the contest goes on one round at a time.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "common/displays.h"

struct Session;

// One contest row: a species, its animals at the last census and its round wins.
struct ContestEntry {
  std::string name;
  int16_t pop = 0;
  int16_t wins = 0;
  int16_t alive = 0;
};

// The contest's roster and standing, kept by the run between rounds.
struct ContestRoster {
  std::array<ContestEntry, 21> Rows;  // rows 1..20; row 0 unused
  int16_t Count = 0;                   // rows in use
  int16_t Decided = 0;                 // a winner was declared
};

// A robot's species name: its species file name without the last four characters.
std::string ContestSpeciesName(const std::string& specfile);
// Clears the results of a contest.
void ResetContestWins(Session& s);
// Takes the roster at the start of every round.
void InitContest(Session& s);
// The census and the round logic.
void CheckContest(Session& s);
// Hands the round to the species of display row index (1..5) at once.
void InstaWin(Session& s, int index);

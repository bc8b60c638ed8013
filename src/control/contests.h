// Contests: several species fight in rounds; a census every few cycles awards a
// round to the last species alive, and after the planned rounds a clear winner is
// declared or the contest goes on one round at a time.
#pragma once
#include <cstdint>
#include <string>

#include "common/displays.h"

struct World;

// A robot's species name: its species file name without the last four characters.
std::string ContestSpeciesName(const std::string& specfile);
// Clears the results of a contest.
void ResetContestWins(World& w);
// Takes the roster at the start of every round.
void InitContest(World& w);
// The census and the round logic.
void CheckContest(World& w);
// Hands the round to the species of display row index (1..5) at once.
void InstaWin(World& w, int index);

// A league run without a window, as the benchmark runs it: "Start new" with the
// league on, then cycles until the league has finished or the cycles are spent.
// The host decides the league's questions (the benchmark answers yes).
#pragma once
#include <string>

struct Session;

struct LeagueRunResult {
  bool started = false;   // the league was set up and its first match began
  bool finished = false;  // no challenger is left
  long cycles = 0;        // cycles run
};

// "Start new" of a league from the live settings (CurSett), whose species are the
// challengers, through the same "Start new" as the settings dialog's: the league
// set up, contest rules on, the first match started. False when no match started
// (the setup was abandoned, or the league finished at once); the world is then paused.
bool StartLeagueRun(Session& run, const std::string& leagueName);

// StartLeagueRun, then cycles until the league has finished or maxCycles are spent.
LeagueRunResult RunLeague(Session& run, const std::string& leagueName, long maxCycles);

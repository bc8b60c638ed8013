// Leagues: a ladder of up to 30 robots kept in a league table file. Challengers
// from the settings' species climb it one match at a time; each match is a contest
// between the challenger and the lowest-ranked member above it (the defender). A
// winner swaps places with the defender and challenges the next one up; a loser
// ends its run and the next challenger starts from the bottom. When no challenger
// is left the league finishes, the world pauses and the table may be saved.
#pragma once
#include <string>

#include "control/league_state.h"

struct Session;

// The settings' species (all but vegetables) become the challenger list; species
// slots after 2 are cleared.
void SpeciesToChallengers(Session& run);
// Loads the league's table and makes the first pairing. False when the setup was
// abandoned (no or a bad name, no table and no new one wanted); the league is then off.
bool SetupLeague(Session& run, const std::string& leagueName);
// Chooses the next challenger and defender and puts them into species slots 1 and 2.
void NextPairing(Session& run);
// After a match with a declared winner (the species name): the ladder moves and,
// while the world runs, the next match starts.
void LeagueStep(Session& run, const std::string& winner);
// Ends the current challenger's run; with nobody left the league finishes.
void NextChallenger(Session& run);

// The league part of "Start new": the league on, the challengers from the live
// settings' species, the table loaded and the first pairing made, contest rules
// on, the table shown. True when the league is running afterwards. The program
// and the benchmark both start leagues through it, so both give the same table.
bool StartNewLeague(Session& run, const std::string& leagueName);

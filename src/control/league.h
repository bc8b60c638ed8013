// Leagues: a ladder of up to 30 robots kept in a league table file. Challengers
// from the settings' species climb it one match at a time; each match is a contest
// between the challenger and the lowest-ranked member above it (the defender). A
// winner swaps places with the defender and challenges the next one up; a loser
// ends its run and the next challenger starts from the bottom. When no challenger
// is left the league finishes, the world pauses and the table may be saved.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/settings_rec.h"
#include "storage/league_file.h"

struct World;

inline constexpr int kChallengerEntries = 32;

// The league window as the core sees it.
class LeagueView {
 public:
  virtual ~LeagueView() = default;
  virtual void Show() {}
  // The table button's caption: the league's name and " Challenge League".
  virtual void SetLeagueCaption(const std::string& /*caption*/) {}
  virtual void EraseHighlights() {}
  // Shows the table (the table button pressed).
  virtual void ShowTable() {}
  // Shows the table or the challenger list, whichever button is pressed.
  virtual void ShowCurrent() {}
};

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
  std::shared_ptr<LeagueView> View;
};

// The league of the run, made on first use.
LeagueState& LeagueOf(World& w);

// The settings' species (all but vegetables) become the challenger list; species
// slots after 2 are cleared.
void SpeciesToChallengers(World& w);
// Loads the league's table and makes the first pairing. False when the setup was
// abandoned (no or a bad name, no table and no new one wanted); the league is then off.
bool SetupLeague(World& w, const std::string& leagueName);
// Chooses the next challenger and defender and puts them into species slots 1 and 2.
void NextPairing(World& w);
// After a match with a declared winner (the species name): the ladder moves and,
// while the world runs, the next match starts.
void LeagueStep(World& w, const std::string& winner);
// Ends the current challenger's run; with nobody left the league finishes.
void NextChallenger(World& w);

// The league part of "Start new": the league on, the challengers from the live
// settings' species, the table loaded and the first pairing made, contest rules
// on, the table shown. True when the league is running afterwards. The program
// and the benchmark both start leagues through it, so both give the same table.
bool StartNewLeague(World& w, const std::string& leagueName);

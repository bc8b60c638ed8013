// Contests: several species fight in rounds; a census every few cycles awards a
// round to the last species alive, and after the planned rounds a clear winner is
// declared or the contest goes on one round at a time.
#pragma once
#include <cstdint>
#include <string>

struct World;

// The results display of a contest. The core talks to it only through this
// interface so it stays free of any window toolkit; rows are numbered 1..5.
class ContestView {
 public:
  virtual ~ContestView() = default;
  virtual void Show() {}
  virtual void Hide() {}
  virtual void Repaint() {}
  virtual void SetRound(int /*round*/) {}
  virtual void SetMaxRounds(int /*rounds*/) {}
  // A row with a species (name, wins, pop, InstaWin button) in the given 24-bit colour.
  virtual void SetRow(int /*row*/, const std::string& /*name*/, int /*wins*/, int /*pop*/) {}
  virtual void SetRowColour(int /*row*/, int32_t /*colour*/) {}
  // A row without a species: blank labels and no button.
  virtual void ClearRow(int /*row*/) {}
  // The winner labels: the heading ("Winner", "No Winner" or "") and the result text.
  virtual void SetWinner(const std::string& /*heading*/, const std::string& /*result*/) {}
  // Lets every InstaWin button pop out again.
  virtual void ReleaseInstaWin() {}
  // The main window's contest picture.
  virtual void HideContestPicture() {}
};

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

// The displays that the run fills and the program shows: the contest results and
// the population graphs, the league table. The core reaches them only through the host
// (Host::ContestDisplay, Host::GraphDisplay, Host::LeagueDisplay), so it stays free of any window toolkit.
#pragma once
#include <cstdint>
#include <string>

// The results display of a contest; rows are numbered 1..5.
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

// One graph window: a curve per species of one kind of statistic.
class GraphTarget {
 public:
  virtual ~GraphTarget() = default;
  virtual void ResetGraph() = 0;
  virtual void SetYLabel(const std::string& a) = 0;
  virtual void SetValues(const std::string& n, float v) = 0;
  virtual void NewPoints() = 0;
  virtual void RedrawGraph() = 0;
  virtual bool GraphVisible() const = 0;
  virtual void ShowGraph() = 0;
};

// The league window: the table or the challenger list with the pairing highlighted.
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

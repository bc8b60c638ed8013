// The windows beside the field that show the run: the robot details, the gene
// activity, the robots' consoles, the exchange log, the settings dialog's database
// controls, and the displays that the run fills (the contest results, the population
// graphs, the league table). The core reaches them only through RunWindows, so it
// stays free of any window toolkit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// The windows as the core uses them. The base class has none: nothing is visible.
class RunWindows {
 public:
  virtual ~RunWindows() = default;

  // The robot details window and its refresh with the focused robot's figures.
  virtual bool DetailsVisible() { return false; }
  virtual void InfoUpdate(int /*slot*/) {}
  // The gene-activity window.
  virtual bool GeneActivityVisible() { return false; }
  virtual void GeneActivityDraw(const std::vector<bool>& /*ran*/) {}
  // A robot's console window (the opaque handle kept in the robot record).
  virtual void ConsoleTextOut(void* /*console*/, const std::string& /*line*/) {}
  // The exchange log: a line added, and the log window's caption.
  virtual void AddLog(const std::string& /*line*/) {}
  virtual bool LogVisible() { return false; }
  virtual void SetLogCaption(const std::string& /*caption*/) {}
  // The settings dialog's database controls: enabled exactly while no recording file is open.
  virtual void DBOptsEnable(bool /*enab*/) {}
  // The contest results; none when nothing shows them.
  virtual ContestView* ContestDisplay() { return nullptr; }
  // The graph window of a kind (1..10), made first when make is set and the program
  // has windows; none otherwise.
  virtual GraphTarget* GraphDisplay(int /*kind*/, bool /*make*/) { return nullptr; }
  // The league window; none when nothing shows it.
  virtual LeagueView* LeagueDisplay() { return nullptr; }
};

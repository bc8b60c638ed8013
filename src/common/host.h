// What the core needs from the program around it. The base class is the headless
// host: it writes every message, question and file request to stderr with its
// title, and answers "not visible", "no" and "cancel".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/displays.h"

enum class MsgIcon { None, Info, Warning, Critical, Question };

class Host {
 public:
  virtual ~Host() = default;

  // Message boxes with an OK button.
  virtual void ShowMessage(const std::string& text, const std::string& title = "", MsgIcon icon = MsgIcon::None);
  // A yes/no question; true for yes.
  virtual bool AskYesNo(const std::string& text, const std::string& title = "");
  // The open-file dialog; the chosen path, or empty when cancelled.
  virtual std::string ChooseOpenFile(const std::string& title, const std::string& initialDir = "",
                                     const std::string& filter = "");
  // The save-file dialog; the chosen path, or empty when cancelled.
  virtual std::string ChooseSaveFile(const std::string& title, const std::string& initialDir = "",
                                     const std::string& filter = "");
  // Lets the user interface run between two steps of a long operation.
  virtual void YieldToUserInterface() {}
  // Whether the next YieldToUserInterface may run the user interface (and so change
  // the world); asked just before that call, and the answer holds for it. A host
  // whose yield runs nothing answers false, which lets work of the core go on
  // across the yield.
  virtual bool YieldWillRun() { return true; }
  // The exchange log.
  virtual void AddLog(const std::string& /*line*/) {}

  // A robot's console window (the opaque handle kept in the robot record).
  virtual void ConsoleTextOut(void* /*console*/, const std::string& /*line*/) {}
  // The gene-activity window.
  virtual bool GeneActivityVisible() { return false; }
  virtual void GeneActivityDraw(const std::vector<bool>& /*ran*/) {}
  // ---- the field view, as the main loop and the starts use it ----
  virtual bool VideoOn() { return false; }        // drawing is on
  virtual bool FastMode() { return false; }       // draw every tenth cycle only
  virtual void HideVideoOffNotice() {}
  virtual void SwitchVideoOn() {}                 // a new simulation from the dialog is shown
  virtual void Redraw() {}                        // draw the field now
  virtual void DrawAllRobs() {}
  // A filled rectangle from field point (x1, y1) to (x2, y2) in a 24-bit colour
  // (red + 256 green + 65536 blue); the environment grid's squares.
  virtual void FillFieldRect(int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/, int32_t /*color*/) {}
  virtual bool DetailsVisible() { return false; } // the robot details window
  // The details window's refresh with the focused robot's figures.
  virtual void InfoUpdate(int /*slot*/) {}
  virtual bool LogVisible() { return false; }
  virtual void SetLogCaption(const std::string& /*caption*/) {}
  virtual void ShowFieldWindow() {}
  virtual void SetFieldScale(double /*width*/, double /*height*/) {}
  virtual void SetBackground(const std::string& /*picture*/) {}
  virtual void StartTimers() {}                   // the one-second tick and the autosave timer
  virtual bool SecTickRunning() { return false; }
  virtual void StopSecTick() {}                   // a pause from a user script stops the tick
  // The settings dialog's database controls: enabled exactly while no recording file is open.
  virtual void DBOptsEnable(bool /*enab*/) {}
  virtual void EnableSimMenus() {}
  virtual void ShowLeagueWindow() {
    if (LeagueView* v = LeagueDisplay()) v->Show();
  }
  // The status bar's figures, once a second.
  virtual void CycCaption(float /*cyclesPerSecond*/) {}

  // The main window's light picture: the day picture by day, the night picture by night.
  virtual void ShowDayNight(bool /*day*/) {}

  // ---- the displays of the run ----
  // The contest results; none when nothing shows them.
  virtual ContestView* ContestDisplay() { return nullptr; }
  // The graph window of a kind (1..10), made first when make is set and the program
  // has windows; none otherwise.
  virtual GraphTarget* GraphDisplay(int /*kind*/, bool /*make*/) { return nullptr; }
  // The league window; none when nothing shows it.
  virtual LeagueView* LeagueDisplay() { return nullptr; }

  // ---- the run, reached from inside a cycle ----
  // A host serves one world: these concern the world whose host it is.
  // A robot is leaving the world, its record still whole (the recording file's row).
  virtual void RobotRemoved(int /*slot*/) {}
  // The contest census, due inside the robot update.
  virtual void ContestCheck() {}
  // The census declared a winner while a league runs: the ladder moves (and the
  // next match may start).
  virtual void LeagueMatchDecided(const std::string& /*winner*/) {}
  // The automatic restart once every animal died; a host that starts no simulations
  // answers false and the update leaves the world as it is.
  // The same start begins each further round of a contest.
  virtual bool StartsSimulations() const { return false; }
  virtual void StartSimulation() {}
  // A robot's mutation round ended (the user scripts); the round's word lists are
  // in the world (MutRemovedVars, MutAddedVars).
  virtual void MutationRoundDone(int /*slot*/) {}
};

// The headless host, for tests, the benchmark and tools. Its yields run nothing,
// so work of the core may go on across them.
inline Host& HeadlessHost() {
  struct Headless : Host {
    bool YieldWillRun() override { return false; }
  };
  static Headless h;
  return h;
}

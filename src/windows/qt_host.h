// The host of the desktop program: the run's events as the run answers them, and
// every view the core asks for (dialogs, the field, the windows), answered by the
// main window, the field window and Qt's dialogs. It also owns the one-second tick
// and the autosave timer, and lets the event loop run when the core yields.
#pragma once
#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>
#include <string>

#include <array>
#include <memory>

#include "control/population_stats.h"
#include "common/host.h"
#include "control/run_host.h"
#include "windows/yield_ticker.h"

class MainWindow;
class QWidget;
class FieldWindow;
class PassDriver;
struct World;

// A filter as the program writes it ("Simulation(*.sim)|*.sim", description and
// pattern pairs joined by bars) in the form of Qt's file dialogs.
QString QtFileFilter(const std::string& filter);

class QtHost : public RunHost, public Dialogs, public EventLoop, public FieldDisplay, public RunWindows {
 public:
  // The event loop runs at the first yield after each period of this length, so a
  // fast run pays almost nothing for its yields and the window still answers.
  static constexpr int kYieldEveryMs = 8;
  static constexpr int kSecTickMs = 1000;
  static constexpr int kAutosaveMs = 60001;
  static constexpr size_t kLogLines = 1000;

  QtHost(Session& s, MainWindow& main, FieldWindow& field, PassDriver& driver);
  ~QtHost() override;

  // ---- messages and dialogs ----
  void ShowMessage(const std::string& text, const std::string& title, MsgIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& title) override;
  // A yes/no box with the given icon; the quit question uses the warning icon.
  virtual bool Ask(const std::string& text, const std::string& title, MsgIcon icon);
  // An OK/Cancel box; true for OK.
  virtual bool AskOkCancel(const std::string& text, const std::string& title);
  std::string ChooseOpenFile(const std::string& title, const std::string& initialDir,
                             const std::string& filter) override;
  std::string ChooseSaveFile(const std::string& title, const std::string& initialDir,
                             const std::string& filter) override;

  void YieldToUserInterface() override;
  bool YieldWillRun() override;
  void AddLog(const std::string& line) override;
  const std::deque<std::string>& LogLines() const { return log_; }

  // ---- the field view ----
  bool VideoOn() override;
  bool FastMode() override;
  void HideVideoOffNotice() override;
  void SwitchVideoOn() override;
  void Redraw() override;
  void DrawAllRobs() override;
  void FillFieldRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) override;
  void ShowFieldWindow() override;
  void SetFieldScale(double width, double height) override;
  void SetBackground(const std::string& picture) override;

  // ---- timers ----
  void StartTimers() override;
  bool SecTickRunning() override;
  void StopSecTick() override;
  // The menu's pause toggles the tick on its own; the toolbar's play and stop set it.
  void SetSecTick(bool on);
  QTimer& SecTimer() { return secTimer_; }
  QTimer& AutosaveTimer() { return autosaveTimer_; }

  // ---- the main window ----
  void EnableSimMenus() override;
  void CycCaption(float cyclesPerSecond) override;
  void ShowDayNight(bool day) override;

  bool DetailsVisible() override;
  void InfoUpdate(int slot) override;
  // Windows still to come answer as closed.
  bool LogVisible() override;
  void SetLogCaption(const std::string& caption) override;
  void DBOptsEnable(bool enab) override;
  bool GeneActivityVisible() override;
  void GeneActivityDraw(const std::vector<bool>& ran) override;
  void ConsoleTextOut(void* console, const std::string& line) override;

  int64_t EventRuns() const { return eventRuns_; }  // times a yield let the event loop run

  // ---- the displays of the run ----
  ContestView* ContestDisplay() override { return contest_.get(); }
  void SetContestDisplay(std::shared_ptr<ContestView> view) { contest_ = std::move(view); }
  LeagueView* LeagueDisplay() override { return league_.get(); }
  void SetLeagueDisplay(std::shared_ptr<LeagueView> view) { league_ = std::move(view); }
  // Graph windows are made on first use, children of the main window; they outlive simulations.
  GraphTarget* GraphDisplay(int kind, bool make) override;

 protected:
  World& w_;
  MainWindow& main_;
  FieldWindow& field_;
  PassDriver& driver_;

 private:
  void AutosaveTick();
  QWidget* AskingWindow();
  std::string RunFileDialog(bool save, const std::string& title, const std::string& initialDir,
                            const std::string& filter);

  QTimer secTimer_;
  QTimer autosaveTimer_;
  YieldTicker yieldTicker_{std::chrono::milliseconds(kYieldEveryMs)};
  int yieldDecided_ = 0;  // the next yield's answer once asked for: 1 runs events, -1 not
  int64_t eventRuns_ = 0;
  std::deque<std::string> log_;
  std::shared_ptr<ContestView> contest_;
  std::shared_ptr<LeagueView> league_;
  std::array<std::unique_ptr<GraphTarget>, graphkind::Last + 1> graphs_;
};

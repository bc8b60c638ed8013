// A main window over a fresh world, with a host whose questions and file dialogs
// answer from a script, for the main window's tests.
#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "windows/field_window.h"
#include "windows/main_window.h"
#include "windows/pass_driver.h"
#include "windows/qt_app.h"
#include "windows/qt_host.h"
#include "windows/settings_dialog.h"
#include "windows/start_window.h"
#include "world/world_state.h"

namespace testsupport {

class ScriptedHost : public QtHost {
 public:
  using QtHost::QtHost;

  std::vector<std::string> messages;  // "title|text"
  std::vector<std::string> questions;  // "title|text"
  std::vector<std::string> dialogs;   // "open|title|folder|filter" or "save|..."
  std::deque<std::string> fileReplies;  // answers to file dialogs; none left: cancel
  bool answerYes = false;
  std::function<void()> onYield;  // runs at each yield, before the event loop's turn
  std::function<void()> onDialog;  // runs while a file dialog is "open", before it answers

  void ShowMessage(const std::string& text, const std::string& title, MsgIcon) override {
    messages.push_back(title + "|" + text);
  }
  bool Ask(const std::string& text, const std::string& title, MsgIcon) override {
    questions.push_back(title + "|" + text);
    return answerYes;
  }
  bool AskOkCancel(const std::string& text, const std::string& title) override {
    questions.push_back(title + "|" + text);
    return answerYes;
  }
  std::string ChooseOpenFile(const std::string& title, const std::string& dir, const std::string& filter) override {
    return Reply("open|" + title + "|" + dir + "|" + filter);
  }
  std::string ChooseSaveFile(const std::string& title, const std::string& dir, const std::string& filter) override {
    return Reply("save|" + title + "|" + dir + "|" + filter);
  }
  void YieldToUserInterface() override {
    if (onYield) onYield();
    QtHost::YieldToUserInterface();
  }
  // A yield that runs onYield may let it change the world, so the eye scans end
  // first, unless the test says its onYield changes nothing they read.
  bool onYieldLeavesTheWorld = false;
  bool YieldWillRun() override { return onYield && !onYieldLeavesTheWorld ? true : QtHost::YieldWillRun(); }

 private:
  std::string Reply(const std::string& asked) {
    dialogs.push_back(asked);
    if (onDialog) onDialog();
    if (fileReplies.empty()) return {};
    std::string r = fileReplies.front();
    fileReplies.pop_front();
    return r;
  }
};

// Runs the event loop for ms milliseconds (timers, the pass driver, painting).
inline void RunEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop for at least minMs, then until done() holds, for at most
// timeoutMs in all; returns done(). A loaded machine runs fewer cycles and timers
// in a given time, so a test waits for the progress it checks, not for a time.
inline bool RunEventsUntil(const std::function<bool()>& done, int minMs = 0, int timeoutMs = 60000) {
  QElapsedTimer clock;
  clock.start();
  if (minMs > 0) RunEventsFor(minMs);
  while (!done() && clock.elapsed() < timeoutMs) RunEventsFor(10);
  return done();
}

struct MainWindowRig {
  QApplication& app = TestApp();
  std::unique_ptr<World> w = MakeWorld();
  ScriptedHost* host = nullptr;
  std::unique_ptr<MainWindow> mw;

  MainWindowRig() {
    mw = std::make_unique<MainWindow>(*w, [this](Session& s, MainWindow& m, FieldWindow& f, PassDriver& d) {
      auto h = std::make_unique<ScriptedHost>(s, m, f, d);
      host = h.get();
      return h;
    });
    mw->resize(1000, 720);
  }
  ~MainWindowRig() {
    mw->Driver().Stop();
    mw->Host().SecTimer().stop();
    mw->Host().AutosaveTimer().stop();
    host->answerYes = true;
    mw.reset();
  }

  // Start-up, then the start window out of the way.
  void Start() {
    mw->StartUp();
    if (mw->StartWin()) mw->StartWin()->hide();
  }
  // The menu's "New Simulation", then "Start new" with the shipped default settings
  // (a running world is replaced without asking). The driver's timer is stopped
  // again, so that the test steps the passes itself.
  void NewSim() {
    mw->NewSimulation();
    const bool yes = host->answerYes;
    host->answerYes = true;
    mw->Options()->StartNewSimulation();
    host->answerYes = yes;
    mw->Driver().Stop();
  }
  // n passes of the main loop, one per go of the driver (its timer stopped).
  void Passes(int n) {
    mw->Driver().Stop();  // a start from a command set it going again
    for (int i = 0; i < n; ++i) mw->Driver().Tick();
  }
};

}  // namespace testsupport

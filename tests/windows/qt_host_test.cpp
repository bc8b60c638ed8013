/*
 * Exercises the main window's host and its pass driver through a rig holding a window and a world.
 * The host tests cover file filter conversion, throttled event handling, the two timers and the
 * format of message boxes. The driver tests call Start and then NewSim before stepping passes by
 * hand, and judge the result by the world's cycle count. Only the end of the last test lets the
 * driver's own timer do the stepping.
 */
#include "windows/qt_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "storage/pending_work.h"
#include "windows/main_window_fixture.h"

using testsupport::MainWindowRig;

// A caption that already holds its patterns gets no second list, and its semicolons become spaces:
// "(*.txt;*.org)" turns into "(*.txt *.org)". A list written with commas doesn't count as one, so
// the patterns are appended after it.
TEST(QtHostFilters, BarSeparatedPairsBecomeQtFilters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Simulation(*.sim)|*.sim", "Simulation(*.sim)"},
      {"DNA file(*.txt)|*.txt", "DNA file(*.txt)"},
      {"Dna or organism file(*.txt;*.org)|*.txt;*.org", "Dna or organism file(*.txt *.org)"},
      {"Text files|*.txt", "Text files (*.txt)"},
      {"Pictures (*.bmp, *.jpg)|*.bmp;*.jpg", "Pictures (*.bmp, *.jpg) (*.bmp *.jpg)"},
      {"Settings|*.set|All files|*.*", "Settings (*.set);;All files (*.*)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QtFileFilter(c.in).toStdString(), c.out) << c.in;
}

TEST(QtHostYield, LetsTheEventLoopRunOnlyEveryFewMilliseconds) {
  MainWindowRig rig;
  QtHost& host = rig.mw->Host();
  host.YieldToUserInterface();
  // The baseline is taken after one yield, so whether that first call ran events doesn't matter.
  // One further run is tolerated below, as the thousand calls may cross an interval boundary.
  const int64_t first = host.EventRuns();
  for (int i = 0; i < 1000; ++i) host.YieldToUserInterface();
  EXPECT_LE(host.EventRuns() - first, 1);  // a thousand quick yields cost nothing
  std::this_thread::sleep_for(std::chrono::milliseconds(QtHost::kYieldEveryMs + 2));
  host.YieldToUserInterface();
  EXPECT_GE(host.EventRuns(), first + 1);
}

TEST(QtHostTimers, StartTimersStartsOnlyStoppedOnes) {
  MainWindowRig rig;
  QtHost& host = rig.mw->Host();
  EXPECT_FALSE(host.SecTickRunning());
  host.StartTimers();
  EXPECT_TRUE(host.SecTickRunning());
  EXPECT_TRUE(host.AutosaveTimer().isActive());
  EXPECT_EQ(host.AutosaveTimer().interval(), 60001);
  EXPECT_EQ(host.SecTimer().interval(), 1000);
  // A restarted timer would be back at its full interval after the 30 ms sleep, so only an
  // untouched one can show less time left.
  const int left = host.AutosaveTimer().remainingTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  host.StartTimers();  // a running timer keeps its count
  EXPECT_LT(host.AutosaveTimer().remainingTime(), left);
  host.StopSecTick();
  EXPECT_FALSE(host.SecTickRunning());
  EXPECT_TRUE(host.AutosaveTimer().isActive());
}

// A message quoting a name from a file shows the name as it is written: text
// that looks like markup (a picture, a link) is not read as such.
TEST(QtHostMessages, NamesFromFilesAreShownAsPlainText) {
  MainWindowRig rig;
  QtHost& host = rig.mw->Host();
  const std::string name = "<img src=\"x.png\"><b>Rover</b>";
  std::vector<std::pair<Qt::TextFormat, QString>> seen;
  // Must be called before each box opens: the box blocks its caller, and the zero-delay timer
  // fires inside the box's own event loop. Without done(0) the call would never return.
  auto answerNextBox = [&seen] {
    QTimer::singleShot(0, [&seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen.emplace_back(box->textFormat(), box->text());
      box->done(0);
    });
  };
  answerNextBox();
  // The rig's host answers boxes itself: the window's own ones are called here.
  host.QtHost::ShowMessage("Not found: " + name, "Title", MsgIcon::Info);
  answerNextBox();
  host.QtHost::Ask("Remove " + name + "?", "Title", MsgIcon::Question);
  answerNextBox();
  host.QtHost::AskOkCancel("Send " + name + "?", "Title");
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [format, text] : seen) {
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(text.contains(QString::fromStdString(name))) << text.toStdString();
  }
}

TEST(PassDriverTest, RunsWorkNowBetweenPassesAndQueuesItInsideOne) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  PassDriver& d = rig.mw->Driver();
  int ran = 0;
  d.RunBetweenPasses("now", [&](World&) { ++ran; });
  EXPECT_EQ(ran, 1);

  // A value no cycle count takes here, so work that never ran can't pass for cycle 0.
  int32_t cycleSeen = -100;
  bool queuedOnce = false;
  rig.host->onYield = [&] {
    // A pass may yield more than once; only the first yield queues the work, or the count below
    // would depend on the number of yields.
    if (queuedOnce) return;
    queuedOnce = true;
    // Twice under one key: done once, after the pass.
    for (int i = 0; i < 2; ++i)
      d.RunBetweenPasses("later", [&](World& w) {
        ++ran;
        cycleSeen = w.CurSett.CycleCount;
      });
    // Still inside the pass: both requests are waiting and neither has run.
    EXPECT_EQ(ran, 1);
  };
  rig.Passes(1);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(cycleSeen, 0);
  EXPECT_TRUE(rig.mw->session().Pending.empty());
}

TEST(PassDriverTest, HoldsKeepTheWorldStillAndPausedPassesArePaced) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  PassDriver& d = rig.mw->Driver();
  rig.Passes(1);
  const int32_t c = rig.w->CurSett.CycleCount;
  {
    // Two holds overlap, and both end at the closing brace. The three passes asked for under them
    // leave the count at c, and the next one brings it to c + 1.
    PassHold outer(&d);
    PassHold inner(&d);
    rig.Passes(3);
  }
  EXPECT_EQ(rig.w->CurSett.CycleCount, c);
  rig.Passes(1);
  EXPECT_EQ(rig.w->CurSett.CycleCount, c + 1);

  // Running for real: the timer goes at once while active and slows down while paused.
  d.Start();
  EXPECT_TRUE(testsupport::RunEventsUntil([&] { return rig.w->CurSett.CycleCount > c + 1; }, 50));
  rig.mw->MenuAction("pause")->trigger();
  // Lets a pass already due finish before the baselines are read.
  testsupport::RunEventsFor(30);
  const int64_t passes = d.PassCount();
  const int32_t paused = rig.w->CurSett.CycleCount;
  testsupport::RunEventsFor(100);
  EXPECT_EQ(rig.w->CurSett.CycleCount, paused);
  // The spare 2 covers passes falling at the edges of the 100 ms window.
  EXPECT_LE(d.PassCount() - passes, 100 / PassDriver::kPausedIntervalMs + 2);
  EXPECT_TRUE(testsupport::RunEventsUntil([&] { return d.PassCount() > passes; }));  // the loop still yields while paused
  EXPECT_EQ(rig.w->CurSett.CycleCount, paused);
}

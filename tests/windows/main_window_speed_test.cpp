// The window's share of a run's speed: cycles per second with video on in fast mode,
// and how soon a click posted while a thousand robots run is handled.
#include <QAction>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/world.h"
#include "control/sim_start.h"
#include "control/standard_world.h"
#include "windows/main_window_fixture.h"

using testsupport::MainWindowRig;

namespace {

// The default world scaled to about n robots, started in the window.
void StartScaled(MainWindowRig& rig, int n) {
  World& w = *rig.w;
  std::string error;
  ASSERT_TRUE(PrepareWorld(w, w.MainDir + "/settings/default.set", n, 1, &error)) << error;
  // PrepareWorld gives the field window's start values for its own field; the window's
  // switches stay as the start-up left them.
  StartSimul(w);
}

// Posting is safe from any thread; the points are worked out beforehand.
void Click(QWidget* target, QPointF at, QPointF global) {
  QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                      Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                      Qt::NoButton, Qt::NoModifier));
}

}  // namespace

TEST(MainWindowSpeed, APostedClickIsHandledSoonWhileAThousandRobotsRun) {
  MainWindowRig rig;
  rig.Start();
  MainWindow& mw = *rig.mw;
  mw.setWindowState(Qt::WindowNoState);
  mw.resize(1280, 860);
  StartScaled(rig, 1000);
  mw.oneonten = -1;
  ASSERT_TRUE(mw.Driver().Running());
  ASSERT_GE(rig.w->RobList.count(), 900);

  QAction* fast = mw.ToolAction("fast");
  auto* button = qobject_cast<QToolButton*>(mw.ToolBar()->widgetForAction(fast));
  ASSERT_NE(button, nullptr);
  // The clicks come from another thread at odd moments, as a user's do: most of them
  // land in the middle of a pass.
  using Clock = std::chrono::steady_clock;
  std::atomic<int64_t> postedAt{0};
  std::vector<double> delays;
  QObject::connect(fast, &QAction::triggered, [&] {
    const int64_t t = postedAt.exchange(0);
    if (t) delays.push_back((Clock::now().time_since_epoch().count() - t) / 1e6);
  });
  constexpr int kClicks = 20;
  std::atomic<bool> done{false};
  const QPointF at(button->width() / 2.0, button->height() / 2.0);
  const QPointF global = button->mapToGlobal(at);
  std::thread user([&] {
    for (int i = 0; i < kClicks; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(23 + 17 * (i % 5)));
      postedAt = Clock::now().time_since_epoch().count();
      Click(button, at, global);
    }
    done = true;
  });
  QElapsedTimer limit;
  limit.start();
  while ((!done || postedAt != 0) && limit.elapsed() < 20000) testsupport::RunEventsFor(5);
  user.join();
  ASSERT_GE(delays.size(), static_cast<size_t>(kClicks - 1));
  std::sort(delays.begin(), delays.end());
  std::printf("posted click handled after %.2f ms (median), %.2f ms (worst) at %d robots\n",
              delays[delays.size() / 2], delays.back(), rig.w->RobList.count());
  EXPECT_LT(delays.back(), 100.0);
}

// The figure to compare with the headless benchmark; set TOLVEK_MEASURE=1 to run it
// (TOLVEK_MEASURE=every to draw every cycle instead).
TEST(MainWindowSpeed, CyclesPerSecondWithVideoOnInFastMode) {
  const char* measure = std::getenv("TOLVEK_MEASURE");
  if (!measure) GTEST_SKIP() << "set TOLVEK_MEASURE=1 to measure";
  const bool fast = std::string(measure) != "every";
  MainWindowRig rig;
  rig.Start();
  MainWindow& mw = *rig.mw;
  mw.setWindowState(Qt::WindowNoState);
  mw.resize(1280, 860);
  mw.oneonten = fast ? -1 : 0;
  // From the start, so that the benchmark can run the same cycles of the same world.
  QElapsedTimer clock;
  clock.start();
  StartScaled(rig, 1000);
  const int32_t c0 = rig.w->CurSett.CycleCount;
  const double robots0 = rig.w->RobList.count();
  testsupport::RunEventsFor(10000);
  const double secs = clock.nsecsElapsed() / 1e9;
  const int32_t cycles = rig.w->CurSett.CycleCount - c0;
  std::printf("window, video on, %s: %d cycles in %.2f s = %.1f cycles/s (robots %.0f -> %d), %lld yields ran events\n",
              fast ? "fast mode" : "every cycle drawn", cycles, secs, cycles / secs, robots0, rig.w->RobList.count(),
              static_cast<long long>(mw.Host().EventRuns()));
}

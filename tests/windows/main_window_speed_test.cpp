// The window's share of a run's speed: cycles per second with video on in fast mode,
// and how soon a click posted while a thousand robots run is handled.
#include <QAction>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/sim_start.h"
#include "control/standard_world.h"
#include "control/world_checksum.h"
#include "windows/main_window_fixture.h"
#include "world/world_state.h"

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

// The processor time of the calling thread: on a loaded machine a steadier figure
// than the wall time.
double ThreadCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

TEST(MainWindowSpeed, APostedClickIsHandledSoonWhileAThousandRobotsRun) {
  MainWindowRig rig;
  rig.Start();
  MainWindow& mw = *rig.mw;
  mw.setWindowState(Qt::WindowNoState);
  mw.resize(1280, 860);
  StartScaled(rig, 1000);
  mw.fastMode = -1;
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

// The figures to compare with the headless benchmark (tools/measure_window_speed.sh
// runs both side by side); it runs only when TOLVEK_MEASURE is set: 1 for fast mode,
// "every" to draw every cycle, "novideo" with the display off. The world of
// `tolvek-bench --seed 1 --robots R --cycles C --threads T` runs in the window by the
// pass driver (TOLVEK_ROBOTS, default 1000; TOLVEK_CYCLES, default 3000;
// TOLVEK_THREADS, default every core), while another thread posts an event every 20
// to 48 ms, as a user's clicks come. The line printed gives the cycles per second,
// how long the posted events waited for the event loop, and the checksum, which
// equals the benchmark's: the window runs the same world.
TEST(MainWindowSpeed, CyclesPerSecondWithVideoOnInFastMode) {
  const char* measure = std::getenv("TOLVEK_MEASURE");
  if (!measure) GTEST_SKIP() << "set TOLVEK_MEASURE=1 to measure";
  auto envInt = [](const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
  };
  const std::string mode = measure;
  const bool fast = mode != "every";
  const int robots = envInt("TOLVEK_ROBOTS", 1000);
  const int cycles = envInt("TOLVEK_CYCLES", 3000);
  MainWindowRig rig;
  rig.Start();
  MainWindow& mw = *rig.mw;
  mw.setWindowState(Qt::WindowNoState);
  mw.resize(1280, 860);
  mw.fastMode = fast ? -1 : 0;
  if (mode == "novideo") mw.ToggleVideo();
  rig.w->Cycle.Threads = envInt("TOLVEK_THREADS", 0);

  // The "user": events posted to an object of its own, so that the world never sees them.
  using Clock = std::chrono::steady_clock;
  std::vector<double> waits;
  std::atomic<bool> done{false};
  struct Stamp : QEvent {
    explicit Stamp(int64_t t) : QEvent(QEvent::User), at(t) {}
    int64_t at;
  };
  struct Catcher : QObject {
    std::vector<double>* waits;
    bool event(QEvent* e) override {
      if (e->type() != QEvent::User) return QObject::event(e);
      waits->push_back((Clock::now().time_since_epoch().count() - static_cast<Stamp*>(e)->at) / 1e6);
      return true;
    }
  } catcher;
  catcher.waits = &waits;

  StartScaled(rig, robots);  // the benchmark does not time its start either
  QElapsedTimer clock;
  clock.start();
  const double cpu0 = ThreadCpuSeconds();
  const double robots0 = rig.w->RobList.count();
  const int32_t c0 = rig.w->CurSett.CycleCount;  // a start counts from -1
  auto ran = [&] { return rig.w->CurSett.CycleCount - c0; };
  std::thread user([&] {
    for (int i = 0; !done; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * (i % 5)));
      QCoreApplication::postEvent(&catcher, new Stamp(Clock::now().time_since_epoch().count()));
    }
  });
  // The cycles run by the driver's timer; the world pauses in the yield that ends
  // the pass of the last one, so that it runs exactly the benchmark's cycles.
  std::vector<const char*> trace;
  rig.mw->session().PassTrace = &trace;
  rig.host->onYield = [&] {
    if (!trace.empty() && std::string(trace.back()) == "Yield" && ran() >= cycles)
      rig.w->Active = false;
    trace.clear();
  };
  rig.host->onYieldLeavesTheWorld = true;  // as in the program, the scans go on across quiet yields
  while (rig.w->Active && clock.elapsed() < 600000) testsupport::RunEventsFor(2);
  const double secs = clock.nsecsElapsed() / 1e9;
  const double cpu = ThreadCpuSeconds() - cpu0;
  rig.mw->session().PassTrace = nullptr;
  rig.host->onYield = nullptr;
  done = true;
  user.join();
  ASSERT_FALSE(waits.empty());
  std::sort(waits.begin(), waits.end());
  std::printf("window mode=%s threads=%d robots=%d cycles=%d seconds=%.3f cycles_per_second=%.1f robots_end=%d "
              "checksum=%016llx wait_ms_median=%.2f wait_ms_p99=%.2f wait_ms_worst=%.2f events=%zu "
              "yields_ran_events=%lld main_thread_cpu_seconds=%.3f\n",
              mode == "novideo" ? "novideo" : fast ? "fast" : "every", Workers(*rig.w).threads(),
              static_cast<int>(robots0), ran(), secs, ran() / secs, rig.w->RobList.count(),
              static_cast<unsigned long long>(WorldChecksum(*rig.w)), waits[waits.size() / 2],
              waits[waits.size() * 99 / 100], waits.back(), waits.size(), static_cast<long long>(mw.Host().EventRuns()), cpu);
}

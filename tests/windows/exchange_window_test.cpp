// The window keeps answering while the exchange waits for a server that takes the
// connection and never replies, and no pass of the world runs in the meantime.
#include <gtest/gtest.h>

#include <QTimer>

#include "storage/organism_exchange.h"
#include "support/ftp_server.h"
#include "windows/main_window_fixture.h"

using namespace testsupport;

TEST(ExchangeWindow, SilentServerFailsWhileTimersAndPaintingGoOn) {
  MainWindowRig rig;
  rig.Start();
  SilentServer silent;
  World& w = *rig.w;
  ExchangeState& ex = rig.mw->session().Exchange;
  ExchangeSettings s;
  s.IntServer = silent.Address();
  s.IntActive = true;
  ApplyExchangeSettings(w, ex, s);
  ex.timeouts.connect = 2;

  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(50);
  const int64_t passes = rig.mw->Driver().PassCount();
  rig.mw->Driver().Start();
  EXPECT_FALSE(DownloadOrganism(w, ex, 100, 100));
  EXPECT_GE(ticks, 10);  // about 40 in the two seconds of waiting
  EXPECT_EQ(rig.mw->Driver().PassCount(), passes);
  EXPECT_EQ(ex.NetFailures, 1);
  EXPECT_FALSE(ex.busy);
}

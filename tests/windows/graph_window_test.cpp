// The graph window's series, its drawing, and its opening from the main window.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <gtest/gtest.h>

#include "control/population_stats.h"
#include "windows/graph_window.h"
#include "windows/main_window_fixture.h"
#include "windows/qt_app.h"

namespace {

// True when one of the rows y-1..y+1 of column x has the colour.
bool ColourNear(const QImage& img, int x, double y, QRgb c) {
  for (int dy = -1; dy <= 1; ++dy) {
    const int yy = static_cast<int>(y) + dy;
    // The mask drops the alpha byte, so only red, green and blue are compared. Rows outside the
    // image are skipped because QImage::pixel needs a valid position.
    if (yy >= 0 && yy < img.height() && (img.pixel(x, yy) & 0xFFFFFF) == (c & 0xFFFFFF)) return true;
  }
  return false;
}

}  // namespace

TEST(GraphWindow, SeriesRingAndReset) {
  testsupport::TestApp();
  GraphWindow g;
  g.SetYLabel("Avg. age");
  EXPECT_EQ(g.windowTitle().toStdString(), "Avg. age / Cycles graph");
  EXPECT_EQ(g.AddSeries("x", qRgb(1, 2, 3)), 0);
  EXPECT_EQ(g.SeriesColor(0), qRgb(0, 128, 0));  // the legend's colour, not the one asked for
  // "y" is not known yet, so SetValues registers it as series 1. "x" is found by its name and
  // keeps index 0, which leaves the count at 2.
  g.SetValues("y", 5);
  g.SetValues("x", 3);
  EXPECT_EQ(g.SeriesCount(), 2);
  EXPECT_EQ(g.SeriesColor(1), qRgb(255, 255, 0));
  EXPECT_FLOAT_EQ(g.Value(1, 0), 5);
  EXPECT_FLOAT_EQ(g.Value(0, 0), 3);
  g.NewPoints();
  EXPECT_EQ(g.CurPoint(), 1);
  EXPECT_FLOAT_EQ(g.MaxY(), 5);  // the largest value drawn
  // Two series exist already, so s2 to s9 take indices 2 to 9, and s10 and s11 find no room.
  for (int i = 2; i < 12; ++i) g.SetValues("s" + std::to_string(i), 1);
  EXPECT_EQ(g.SeriesCount(), GraphWindow::kSeries);  // an eleventh series is dropped
  // The index stands at 1, so 299 calls bring it to 300 and the last one returns it to 0. Point 0
  // of "y" held 5 and is cleared when it becomes the current point again.
  for (int i = 0; i < 300; ++i) g.NewPoints();
  EXPECT_EQ(g.CurPoint(), 0);  // the ring wraps after 300
  EXPECT_FLOAT_EQ(g.Value(1, 0), 0);  // a new point starts at 0
  g.ResetGraph();
  EXPECT_EQ(g.SeriesCount(), 0);
  EXPECT_EQ(g.CurPoint(), 0);
  EXPECT_EQ(g.SeriesName(0), "");
  EXPECT_FLOAT_EQ(g.Value(0, 0), 0);
  g.RedrawGraph();
  EXPECT_FLOAT_EQ(g.MaxY(), -1000);  // nothing drawn; the next drawing scales to 1
}

TEST(GraphWindow, DrawsAKnownSeries) {
  testsupport::TestApp();
  GraphWindow g;
  // 301 rounds go once round the ring with the same two values, so both series are level lines and
  // a single column in the middle is enough to test them.
  for (int i = 0; i < 301; ++i) {
    g.SetValues("a", 8);
    g.SetValues("b", 2);
    g.NewPoints();
  }
  ASSERT_FLOAT_EQ(g.MaxY(), 8);
  g.RedrawGraph();
  const QImage img = g.grab().toImage();
  ASSERT_FALSE(img.isNull());
  const QRect f = g.Frame();
  const double bottom = f.top() + f.height();
  // The largest value fills the frame, so a value v lies v * ys above the bottom. With a frame 400
  // high, ys is 50: b at 2 lies 100 pixels up, and a at 8 touches the top.
  const double ys = f.height() / 8.0;
  const int x = f.left() + f.width() / 2;
  EXPECT_TRUE(ColourNear(img, x, bottom - 2 * ys, qRgb(255, 255, 0)));  // b
  EXPECT_TRUE(ColourNear(img, x, bottom - 8 * ys, qRgb(0, 128, 0)));    // a, at the top
  EXPECT_TRUE(ColourNear(img, x, f.top() + f.height() / 2.0, qRgb(0, 0, 0)));  // the half-scale line
  const QRgb back = g.palette().color(QPalette::Window).rgb();
  // A value of 5 falls between the half-scale line at 4 and series a at 8, so the plain window
  // colour must show there.
  EXPECT_EQ(img.pixel(x, static_cast<int>(bottom - 5 * ys)) & 0xFFFFFF, back & 0xFFFFFF);
}

TEST(GraphWindow, MainWindowOpensReusesAndResets) {
  testsupport::MainWindowRig rig;
  rig.Start();
  auto* menu = rig.mw->findChild<QMenu*>(QStringLiteral("graphMenu"));
  ASSERT_NE(menu, nullptr);
  auto action = [&](const char* key) { return menu->findChild<QAction*>(QString::fromLatin1(key)); };
  ASSERT_NE(action("avgage"), nullptr);
  EXPECT_TRUE(action("avgage")->isEnabled());
  action("avgage")->trigger();
  // The second trigger must find the window that the first one opened; the count of GraphWindow
  // children below stays at 1.
  action("avgage")->trigger();
  auto* t = dynamic_cast<GraphWindowTarget*>(rig.mw->Host().GraphDisplay(graphkind::AvgAge, false));
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->Window(), nullptr);
  EXPECT_EQ(rig.mw->findChildren<GraphWindow*>().size(), 1);
  EXPECT_EQ(t->Window()->windowTitle().toStdString(), "Avg. age / Cycles graph");
  EXPECT_TRUE(t->Window()->isVisible());

  t->Window()->SetValues("alga", 3);
  rig.host->answerYes = false;
  action("resgraph")->trigger();
  EXPECT_EQ(t->Window()->SeriesCount(), 1);  // cancelled
  // back() on an empty vector is undefined, so the test stops here if nothing was asked. The host
  // records "title|text", and the leading bar means an empty title.
  ASSERT_FALSE(rig.host->questions.empty());
  EXPECT_EQ(rig.host->questions.back(), "|Are you sure you want to reset graphs?");
  rig.host->answerYes = true;
  action("resgraph")->trigger();
  EXPECT_EQ(t->Window()->SeriesCount(), 0);
}

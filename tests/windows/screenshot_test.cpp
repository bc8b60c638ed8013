// Runs the default world in the main window for a while and keeps a picture of the
// window in the working folder (the build's tests folder), main_window.png.
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/robot_rec.h"
#include "windows/main_window_fixture.h"
#include "windows/status_bar.h"
#include "world/world_state.h"

using testsupport::MainWindowRig;

namespace {

QRgb Rgb(int32_t color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF) & 0xFFFFFF; }

int CountPixels(const QImage& img, QRgb want) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == want;
  return n;
}

}  // namespace

TEST(MainWindowScreenshot, TheDefaultWorldRunningInTheWindow) {
  MainWindowRig rig;
  rig.Start();
  MainWindow& mw = *rig.mw;
  mw.setWindowState(Qt::WindowNoState);
  mw.resize(1280, 860);
  World& w = *rig.w;
  rig.NewSim();
  mw.Driver().Start();
  // The program's own run: the pass driver and the one-second tick on Qt's timers.
  // Until there is something to see: cycles, a shot or a tie, and the tick's status bar.
  testsupport::RunEventsUntil(
      [&] {
        bool something = false;
        for (size_t i = 1; i < w.Shots.size() && static_cast<int32_t>(i) <= w.TopShot && !something; ++i)
          something = w.Shots[i].inuse != 0;
        for (int i = 1; i <= w.TopSlot && !something; ++i) something = w.rob[i].inuse && w.rob[i].ties[1].partner > 0;
        return w.CurSett.CycleCount > 10 && something &&
               mw.Status().PanelText(5).startsWith(QStringLiteral("Total cycles "));
      },
      2500);
  mw.Driver().Stop();
  ASSERT_GT(w.CurSett.CycleCount, 10);

  // A selected robot gets the white ring, a highlighted one the yellow ring.
  int focus = 0, marked = 0;
  for (int i = 1; i <= w.TopSlot && !marked; ++i) {
    if (!w.rob[i].inuse || w.rob[i].isveg) continue;
    if (!focus)
      focus = i;
    else
      marked = i;
  }
  ASSERT_GT(marked, 0);
  w.FocusRob = static_cast<int16_t>(focus);
  w.rob[marked].highlighted = -1;
  mw.Field().Redraw();

  int shots = 0, ties = 0;
  for (size_t i = 1; i < w.Shots.size() && static_cast<int32_t>(i) <= w.TopShot; ++i) shots += w.Shots[i].inuse != 0;
  std::set<int32_t> colours;
  for (int i = 1; i <= w.TopSlot; ++i) {
    if (!w.rob[i].inuse) continue;
    colours.insert(w.rob[i].robcol);
    ties += w.rob[i].ties[1].partner > 0;
  }
  const QImage field = mw.Field().Image();
  for (int32_t c : colours) EXPECT_GT(CountPixels(field, Rgb(c)), 0) << "colour " << c;
  EXPECT_GT(CountPixels(field, Rgb(0xFFFFFF)), 0);  // rings and aim dots
  EXPECT_GT(CountPixels(field, Rgb(0x00FFFF)), 0);  // the yellow ring
  EXPECT_GT(shots + ties, 0) << "shots " << shots << ", ties " << ties;

  // The status bar was filled by the tick.
  for (int i = 0; i < kStatusPanels; ++i) EXPECT_FALSE(mw.Status().PanelText(i).isEmpty()) << i;
  EXPECT_TRUE(mw.Status().PanelText(5).startsWith(QStringLiteral("Total cycles ")));

  const QPixmap shot = mw.grab();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QStringLiteral("main_window.png")));
  std::printf("main_window.png: %d cycles, %d robots, %d shots in flight, %d tied robots\n", w.CurSett.CycleCount,
              w.RobList.count(), shots, ties);
}

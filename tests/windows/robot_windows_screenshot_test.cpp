// Pictures of the windows that open onto a robot, kept in the working folder (the
// build's tests folder): console_window.png, details_window.png, family_window.png,
// gene_activity_window.png, wall_tool.png.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <gtest/gtest.h>

#include "windows/console_window.h"
#include "windows/details_window.h"
#include "windows/family_window.h"
#include "windows/gene_activity_window.h"
#include "windows/main_window_fixture.h"
#include "windows/robot_windows.h"
#include "windows/wall_tool.h"
#include "world/world_state.h"

using testsupport::MainWindowRig;

namespace {

// The ASSERT leaves only this helper, so after an empty grab the test still goes on to the
// remaining windows.
void Save(QWidget& w, const char* file) {
  testsupport::RunEventsFor(50);  // pending pane text and layouts
  const QPixmap shot = w.grab();
  ASSERT_FALSE(shot.isNull()) << file;
  EXPECT_TRUE(shot.save(QString::fromLatin1(file))) << file;
  std::printf("%s: %d x %d\n", file, shot.width(), shot.height());
}

}  // namespace

TEST(RobotWindowsScreenshot, OnePicturePerWindow) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.Passes(30);
  World& w = *rig.w;
  int robot = 0;
  // Slots count from 1, which leaves 0 free to mean that none was found; the search ends at the
  // first robot in use that is not a vegetable.
  for (int i = 1; i <= w.TopSlot && !robot; ++i)
    if (w.rob[i].inuse && !w.rob[i].isveg) robot = i;
  ASSERT_GT(robot, 0);
  w.FocusRob = static_cast<int16_t>(robot);
  RobotWindows& rw = rig.mw->RobotWin();

  // Opened before the cycle is run below, so that the cycle has a visible window to draw its gene
  // activity in.
  rw.ShowActivations();
  ConsoleWindow* c = rw.Consoles().OpenConsole();
  ASSERT_NE(c, nullptr);
  c->Input()->setText(QStringLiteral("help"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the command has been handled by the time the
  // world is stopped and stepped.
  QCoreApplication::sendEvent(c->Input(), &enter);
  rig.mw->Stop();
  rw.Cycle();
  Save(*c, "console_window.png");
  Save(rw.Activity(), "gene_activity_window.png");

  rw.ShowDetails();
  rw.Details().Button("dnashow")->click();
  Save(rw.Details(), "details_window.png");

  FamilyWindow& f = rw.Family();
  // Calculated before the window is shown, so the picture holds a result.
  f.Calculate();
  f.show();
  Save(f, "family_window.png");
  f.hide();

  rw.ShowWalls();
  Save(rw.Walls(), "wall_tool.png");
  rw.Walls().close();
}

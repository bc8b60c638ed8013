// Pictures of the screen as the user meets it, kept in the working folder (the build's
// tests folder): contest_and_log.png, a contest running with its results window and
// the log window, both inside the field and clear of the menus and the toolbar; and
// settings_over_console.png, the settings dialog shown over an open console. Each
// window is drawn where it stands, in the order they stack, the modal dialog last.
#include <QApplication>
#include <QMenuBar>
#include <QToolBar>
#include <QPainter>
#include <QTimer>
#include <gtest/gtest.h>

#include "windows/console_window.h"
#include "windows/details_window.h"
#include "windows/log_window.h"
#include "windows/main_window_fixture.h"
#include "windows/robot_windows.h"
#include "windows/window_place.h"
#include "world/world_state.h"

using testsupport::MainWindowRig;

namespace {

// The screen: the main window, then the given windows over it, each with a dark title
// strip for its caption (the desktop's frame is not drawn offscreen).
QImage Screen(MainWindow& mw, const std::vector<QWidget*>& above) {
  QImage img(mw.frameGeometry().right() + 40, mw.frameGeometry().bottom() + 40, QImage::Format_RGB32);
  img.fill(QColor(40, 40, 60));
  QPainter p(&img);
  auto draw = [&p](QWidget* w) {
    const QRect g = w->geometry();
    p.fillRect(QRect(g.left(), g.top() - 22, g.width(), 22), QColor(50, 70, 110));
    p.setPen(Qt::white);
    p.drawText(QRect(g.left() + 6, g.top() - 22, g.width() - 12, 22), Qt::AlignVCenter, w->windowTitle());
    p.drawPixmap(g.topLeft(), w->grab());
  };
  draw(&mw);
  for (QWidget* w : above)
    if (w && w->isVisible()) draw(w);
  return img;
}

}  // namespace

TEST(PlacementScreenshot, AContestWithItsWindowAndTheLogWindow) {
  MainWindowRig rig;
  rig.Start();
  MainWindow& mw = *rig.mw;
  mw.setWindowState(Qt::WindowNoState);
  mw.setGeometry(0, 24, 1280, 860);
  mw.show();
  mw.session().DlgSett.F1Rules = -1;  // "Use F1 Contest Conditions"
  rig.NewSim();
  ASSERT_TRUE(rig.w->ContestOn);
  mw.Driver().Start();
  testsupport::RunEventsUntil([&] { return rig.w->CurSett.CycleCount > 40; }, 1500);
  mw.Driver().Stop();
  mw.MenuAction("showlogs")->trigger();
  LogWindow::AddLog(QStringLiteral("A contest runs: Grazer against Rover"));
  auto* contest = dynamic_cast<QWidget*>(mw.Host().ContestDisplay());
  ASSERT_TRUE(contest && contest->isVisible());
  const QRect bar(mw.menuBar()->mapToGlobal(QPoint(0, 0)),
                  mw.ToolBar()->mapToGlobal(QPoint(0, mw.ToolBar()->height())));
  for (QWidget* w : {contest, static_cast<QWidget*>(LogWindow::Existing())})
    EXPECT_GT(w->frameGeometry().top(), bar.bottom()) << w->windowTitle().toStdString();
  EXPECT_TRUE(Screen(mw, {contest, LogWindow::Existing()}).save(QStringLiteral("contest_and_log.png")));
  LogWindow::Existing()->hide();
  contest->hide();
}

TEST(PlacementScreenshot, TheSettingsDialogOverAnOpenConsole) {
  MainWindowRig rig;
  rig.Start();
  MainWindow& mw = *rig.mw;
  mw.setWindowState(Qt::WindowNoState);
  mw.setGeometry(0, 24, 1280, 860);
  mw.show();
  rig.NewSim();
  rig.Passes(3);
  for (int i = 1; i <= rig.w->TopSlot && !rig.w->FocusRob; ++i)
    if (rig.w->rob[i].inuse && !rig.w->rob[i].isveg) rig.w->FocusRob = static_cast<int16_t>(i);
  ConsoleWindow* console = mw.RobotWin().Consoles().OpenConsole();
  ASSERT_NE(console, nullptr);
  console->move(mw.Field().mapToGlobal(QPoint(420, 200)));
  mw.MenuAction("robinf")->trigger();
  SettingsDialog& o = *mw.Options();
  bool consoleOnTop = true;
  QTimer::singleShot(100, &o, [&] {
    consoleOnTop = KeptOnTop(*console);
    EXPECT_TRUE(Screen(mw, {console, &mw.RobotWin().Details(), &o}).save(QStringLiteral("settings_over_console.png")));
    o.Cancel();
  });
  mw.MenuAction("costi")->trigger();
  EXPECT_FALSE(consoleOnTop);  // the console left the top layer while the dialog showed
  console->close();
}

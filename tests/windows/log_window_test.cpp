/*
 * Checks how log entries are formed, stored and displayed, and how a notice appears, times out,
 * closes and is dragged. The log text and its window outlive a single test, so the checks look at
 * what was added or at the end of the text, and the window is hidden around them. Tests that build
 * widgets first obtain the application, directly or through the rig, because Qt needs one before
 * any widget exists. Pointer input is synthesised and delivered at once, so its effect can be
 * checked on the next line.
 */
#include "windows/log_window.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <gtest/gtest.h>

#include "windows/main_window_fixture.h"
#include "windows/notice_window.h"
#include "windows/qt_app.h"

namespace {

using testsupport::MainWindowRig;

TEST(LogWindow, EntryIsLineBreakDateTimeAndText) {
  const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
  const QLocale loc = QLocale::system();
  const QString expected = QStringLiteral("\r\n") + loc.toString(when.date(), QLocale::ShortFormat) + " " +
                           loc.toString(when.time(), QLocale::ShortFormat) + ": upload done";
  // The expected text uses the same system locale, so the check holds under any regional date
  // format.
  EXPECT_EQ(LogWindow::LogEntry("upload done", when), expected);
}

TEST(LogWindow, TwoEntriesAddTwoDatedLinesAndTheOpenWindowShowsTheNewest) {
  testsupport::TestApp();
  // The log is the process's; earlier tests may have written to it.
  const QString before = LogWindow::LogText();
  const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
  LogWindow::AddLog("first event");
  LogWindow::AddLog("second event");
  // Dropping the earlier text leaves two entries, each led by a line break, so the split gives an
  // empty piece and then one piece per entry.
  const QString added = LogWindow::LogText().mid(before.size());
  const QStringList lines = added.split("\r\n");
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].isEmpty());  // the text before each entry ends without a line end
  for (int i = 1; i < 3; ++i) {
    EXPECT_TRUE(lines[i].startsWith(today)) << lines[i].toStdString();
  }
  EXPECT_TRUE(lines[1].endsWith(": first event"));
  EXPECT_TRUE(lines[2].endsWith(": second event"));

  LogWindow::ShowFor(nullptr);
  LogWindow* form = LogWindow::Existing();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Log window");
  LogWindow::AddLog("third event");
  QPlainTextEdit* box = form->TextBox();
  EXPECT_TRUE(box->toPlainText().endsWith(": third event"));
  // Qt counts a closing paragraph separator in characterCount, so the last caret position is one
  // less.
  EXPECT_EQ(box->textCursor().position(), box->document()->characterCount() - 1);  // caret at the end
  form->resize(400, 300);
  QCoreApplication::processEvents();
  // A 400 by 300 window leaves a box of 384 by 265.
  EXPECT_EQ(box->size(), QSize(400 - 16, 300 - 35));
  form->hide();
}

TEST(LogWindow, HostForwardsLinesVisibilityAndCaption) {
  MainWindowRig rig;
  rig.Start();
  QAction* showLogs = rig.mw->MenuAction("showlogs");
  ASSERT_NE(showLogs, nullptr);
  EXPECT_TRUE(showLogs->isEnabled());
  // An earlier test may have left the window open, which would spoil the check that follows.
  if (LogWindow* old = LogWindow::Existing()) old->hide();
  EXPECT_FALSE(rig.host->LogVisible());

  rig.host->AddLog("from the exchange");
  EXPECT_TRUE(LogWindow::LogText().endsWith(": from the exchange"));
  ASSERT_FALSE(rig.host->LogLines().empty());
  EXPECT_EQ(rig.host->LogLines().back(), "from the exchange");

  showLogs->trigger();
  EXPECT_TRUE(rig.host->LogVisible());
  rig.host->SetLogCaption("Next download in 120 cycles");
  EXPECT_EQ(LogWindow::Existing()->windowTitle(), "Next download in 120 cycles");
  EXPECT_TRUE(LogWindow::Existing()->TextBox()->toPlainText().endsWith(": from the exchange"));
  LogWindow::Existing()->hide();
  EXPECT_FALSE(rig.host->LogVisible());
}

void Mouse(QWidget* target, QEvent::Type type, QPoint at) {
  // Qt reports the buttons still down after the event, so a release carries none.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(target, &e);
}

TEST(NoticeWindow, AppearsAtTheAnchorsCornerForFiveSecondsUnlessSettingsAreOpen) {
  testsupport::TestApp();
  QWidget anchor;
  anchor.setGeometry(100, 80, 600, 400);
  NoticeWindow notice(&anchor);
  bool settingsOpen = true;
  // Captured by reference, so changing the local below changes the answer the notice gets.
  notice.settingsVisible = [&] { return settingsOpen; };

  notice.Appear("New organism arrived");
  EXPECT_EQ(notice.TextLabel()->text(), "New organism arrived");
  EXPECT_EQ(notice.ShadowLabel()->text(), "New organism arrived");
  // While settings are open the texts are still replaced, but neither the window nor its timer
  // starts.
  EXPECT_FALSE(notice.isVisible());
  EXPECT_FALSE(notice.HideTimer().isActive());

  settingsOpen = false;
  notice.Appear("Organism sent");
  EXPECT_TRUE(notice.isVisible());
  // The right edges line up: x is 100 + 600 less the notice's width, and y is 80.
  EXPECT_EQ(notice.pos(), QPoint(anchor.x() + anchor.width() - notice.width(), anchor.y()));
  EXPECT_TRUE(notice.HideTimer().isActive());
  EXPECT_EQ(notice.HideTimer().interval(), NoticeWindow::kShowMs);
  EXPECT_EQ(NoticeWindow::kShowMs, 5000);
  // This overwrites the interval, so the check for 5000 has to come first.
  notice.HideTimer().start(0);  // the five seconds, run short
  testsupport::RunEventsFor(20);
  EXPECT_FALSE(notice.isVisible());

  notice.Appear("Again");
  Mouse(notice.CloseLabel(), QEvent::MouseButtonPress, {2, 2});
  Mouse(notice.CloseLabel(), QEvent::MouseButtonRelease, {2, 2});
  EXPECT_FALSE(notice.isVisible());
  EXPECT_FALSE(notice.HideTimer().isActive());
}

TEST(NoticeWindow, DragMovesByThePointersTravelExceptFromTheCorner) {
  testsupport::TestApp();
  NoticeWindow notice;
  notice.move(300, 200);
  const QPoint start = notice.pos();
  // A grab exactly at 0, 0 counts as no drag.
  Mouse(notice.TextLabel(), QEvent::MouseButtonPress, {0, 0});
  Mouse(notice.TextLabel(), QEvent::MouseMove, {20, 10});
  EXPECT_EQ(notice.pos(), start);
  Mouse(notice.TextLabel(), QEvent::MouseButtonRelease, {20, 10});
  EXPECT_EQ(notice.GrabPoint(), QPoint(0, 0));

  Mouse(notice.TextLabel(), QEvent::MouseButtonPress, {5, 5});
  Mouse(notice.TextLabel(), QEvent::MouseMove, {25, 15});
  // Travel is pointer minus grab: 25 - 5 = 20 across and 15 - 5 = 10 down.
  EXPECT_EQ(notice.pos(), start + QPoint(20, 10));
  // From a label the notice is kept below the top of the screen.
  Mouse(notice.TextLabel(), QEvent::MouseMove, {5, -1000});
  // Unclamped, y would be 210 - 1005 = -795.
  EXPECT_EQ(notice.pos().y(), 0);
  Mouse(notice.TextLabel(), QEvent::MouseButtonRelease, {5, 5});
}

}  // namespace

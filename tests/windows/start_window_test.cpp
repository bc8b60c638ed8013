/*
 * Drives the start window and the about box through a real Qt application and checks their texts,
 * placement and ways of closing. Showing a window and giving it focus take effect through queued
 * events, so the tests let Settle() run the event loop before they look at the result. Presses and
 * keys go straight to a widget with sendEvent(), which returns after the handler has run. The
 * start window is opened over the fixture's main window and gives way to it when it is pressed or
 * loses the focus it once had.
 */
#include "windows/start_window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/string_table.h"
#include "windows/about_box.h"
#include "windows/qt_app.h"

namespace {

std::string S(const QString& s) { return s.toStdString(); }

// Handling one event can post another, so the queue is drained five times instead of once. The
// wait is bounded and does not check that the window system has answered.
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// sendEvent() skips Qt's own hit testing, so the caller decides which widget gets the press. No
// release follows: the press alone has to dismiss the window.
void PressOn(QWidget* target, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

class StartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main.setWindowTitle("main");
    main.setGeometry(100, 80, 1000, 700);
    main.show();
    Settle();
  }
  // Members are built in declaration order, so this must stay above main: constructing a QWidget
  // without a QApplication aborts the program.
  QApplication& app = testsupport::TestApp();  // before any widget
  QWidget main;
};

TEST_F(StartWindowTest, ShowsItsTextsOverTheMainWindow) {
  StartWindow start(&main);
  start.showOver(&main);
  Settle();
  ASSERT_TRUE(start.isVisible());
  EXPECT_EQ(S(start.windowTitle()), "Tolvekmara: getting started");
  EXPECT_EQ(start.size(), QSize(640, 400));
  // QRect::center() rounds to whole pixels, so an offset of two pixels, summed over both axes,
  // still counts as centred.
  const QPoint offCentre = start.frameGeometry().center() - main.frameGeometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 2);
  EXPECT_TRUE(start.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(start.windowFlags() & Qt::FramelessWindowHint);
  // Qt::Tool shares bits with other window types, so the whole type is compared instead of testing
  // a bit with &.
  EXPECT_EQ(start.windowType(), Qt::Tool);  // no taskbar entry

  const std::vector<std::pair<const char*, int>> labels = {
      {"Label1", 16001}, {"Label7", 16002}, {"Label2", 16003}, {"Label3", 16004},
      {"Label4", 16005}, {"Label5", 16006}, {"Label6", 16007},
  };
  for (const auto& [name, number] : labels) {
    const auto* label = start.findChild<QLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(S(label->text()), TextOf(number)) << name;
    // If the label and the table entry were both empty, the comparison above would still pass.
    EXPECT_FALSE(label->text().isEmpty()) << name;
    EXPECT_TRUE(start.rect().contains(label->geometry())) << name;
  }
  const auto* tips = start.findChild<QLabel*>("Label8");
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(S(tips->text()),
            "Tips: click on a robot to drag it, double click to display its properties, right click for more "
            "options. Click and drag to move around zoomed screens.");
  const auto* image = start.findChild<QLabel*>("Image1");
  ASSERT_NE(image, nullptr);
  EXPECT_GT(image->geometry().left(), start.width() / 2);
  EXPECT_GT(image->geometry().top(), start.height() / 2);
  EXPECT_FALSE(start.grab().isNull());
}

TEST_F(StartWindowTest, AClickAnywhereHidesItAndShowsTheMainWindow) {
  struct Case {
    const char* where;
    const char* child;  // the widget the press goes to; nullptr: what lies under the point
    QPoint at;
  };
  const std::vector<Case> cases = {
      {"an empty spot", nullptr, {630, 10}},
      {"a drawing", nullptr, {100, 20}},
      {"the texts' place", nullptr, {60, 80}},
      {"a text itself", "Label2", {5, 5}},
      {"the small picture", "Image1", {5, 5}},
      {"the window itself", "", {320, 200}},
  };
  for (const Case& c : cases) {
    // SetUp() left main visible. Once hidden here, it can pass the check at the end only if the
    // dismissal shows it.
    main.hide();
    StartWindow start(&main);
    int dismissed = 0;
    QObject::connect(&start, &StartWindow::dismissed, [&] { ++dismissed; });
    start.showOver(&main);
    Settle();
    ASSERT_TRUE(start.isVisible()) << c.where;

    QWidget* target = nullptr;
    if (!c.child) target = start.childAt(c.at);
    else if (*c.child) target = start.findChild<QWidget*>(c.child);
    else target = &start;
    // childAt() gives null where no child covers the point, so a point with nothing beneath it
    // stops the test here.
    ASSERT_NE(target, nullptr) << c.where;
    PressOn(target, c.at);
    Settle();
    EXPECT_FALSE(start.isVisible()) << c.where;
    EXPECT_TRUE(main.isVisible()) << c.where;
    // Hiding the window also takes its focus away, which is another way to dismiss it, yet the
    // signal must come just once.
    EXPECT_EQ(dismissed, 1) << c.where;
  }
}

TEST_F(StartWindowTest, LosingTheFocusHidesIt) {
  StartWindow start(&main);
  start.showOver(&main);
  Settle();
  // A deactivation counts only after the window has been active, so this has to hold before the
  // focus is moved away.
  ASSERT_TRUE(start.isActiveWindow());

  QWidget other;
  other.show();
  other.activateWindow();
  Settle();
  EXPECT_FALSE(start.isVisible());
  EXPECT_TRUE(main.isVisible());
}

TEST_F(StartWindowTest, ADeactivationBeforeItWasEverActiveKeepsItShown) {
  StartWindow start(&main);
  // Settle() must not run before the event below is sent, or the window would already be active
  // when it arrives.
  start.showOver(&main);
  // The activation has not been delivered yet: a focus change now is not a loss of its focus.
  QEvent change(QEvent::ActivationChange);
  QApplication::sendEvent(&start, &change);
  EXPECT_TRUE(start.isVisible());
  Settle();
  // The real activation arrives as an ActivationChange too, and must not be taken for a loss of
  // focus.
  EXPECT_TRUE(start.isVisible());

  start.dismiss();
  EXPECT_FALSE(start.isVisible());
  start.dismiss();  // dismissing a hidden window does nothing
  EXPECT_FALSE(start.isVisible());
}

class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::TestApp(); }
};

TEST_F(AboutBoxTest, ShowsItsTextsAndFillsTheTextBoxOnce) {
  AboutBox box;
  box.show();
  Settle();
  EXPECT_EQ(S(box.windowTitle()), "Some details you could not live without!");
  EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
  const auto* subtitle = box.findChild<QLabel*>("Label1");
  const auto* comments = box.findChild<QLabel*>("Label2");
  const auto* title = box.findChild<QLabel*>("lblTitle");
  const auto* ok = box.findChild<QPushButton*>("cmdOK");
  const auto* text1 = box.findChild<QPlainTextEdit*>("Text1");
  // findChild() gives null for an unknown name, so all five pointers are checked before the first
  // is used.
  ASSERT_TRUE(subtitle && comments && title && ok && text1);
  EXPECT_EQ(S(title->text()), "Tolvekmara");
  EXPECT_EQ(S(subtitle->text()), "Gene machines!");
  EXPECT_EQ(S(comments->text()), "If you'd like to report bugs, or just comment this program: you know my email!");
  EXPECT_EQ(S(ok->text()), "Feel better now");
  EXPECT_TRUE(ok->isDefault());
  EXPECT_TRUE(text1->isReadOnly());
  EXPECT_EQ(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  // The lines are joined with single newlines and none is added at the end, so toPlainText()
  // matches only if the box holds them exactly once.
  const QString once = AboutBox::AboutLines().join('\n');
  EXPECT_TRUE(once.startsWith("Tolvekmara 2.3\n"));
  EXPECT_TRUE(once.contains("warranty"));
  EXPECT_EQ(text1->toPlainText(), once);

  // Opening the box again refills the text box rather than adding to it.
  box.hide();
  box.show();
  Settle();
  EXPECT_EQ(text1->toPlainText(), once);
}

TEST_F(AboutBoxTest, TheButtonAndEscapeCloseIt) {
  AboutBox box;
  box.show();
  Settle();
  box.findChild<QPushButton*>("cmdOK")->click();
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), QDialog::Accepted);

  // The same object is shown again, so a box that was closed with OK has to open a second time.
  box.show();
  Settle();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&box, &escape);
  EXPECT_FALSE(box.isVisible());
}

}  // namespace

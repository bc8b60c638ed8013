/*
 * Checks a colour dialog that packs red, green and blue into one integer, red in the lowest byte,
 * and shows them on three sliders. The first tests drive the form directly; the middle ones run it
 * modally through Pick, which queues the user's actions before exec() blocks. The last two trigger
 * the main window's menu action on a live robot and find the open dialog through
 * activeModalWidget(). After a pick, chosen tells whether colour or previousColour counts.
 */
#include "windows/colour_picker.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include "windows/main_window_fixture.h"
#include "windows/qt_app.h"
#include "world/world_state.h"

namespace {

// A packed colour and the channels it must split into: 255 * 65536 + 1 gives red 1, green 0, blue
// 255.
struct Mix {
  int32_t col;
  int red, green, blue;
};

TEST(ColourPicker, SetcolorSplitsTheColourOntoSlidersAndLabels) {
  testsupport::TestApp();
  ColourPicker form;
  const Mix cases[] = {
      {200 + 60 * 256 + 60 * 65536, 200, 60, 60},
      {0, 0, 0, 0},
      {16777215, 255, 255, 255},
      {65280, 0, 255, 0},
      {255 * 65536 + 1, 1, 0, 255},
  };
  for (const Mix& m : cases) {
    form.SetColour(m.col);
    EXPECT_EQ(form.RedSlider()->value(), m.red) << m.col;
    EXPECT_EQ(form.GreenSlider()->value(), m.green) << m.col;
    EXPECT_EQ(form.BlueSlider()->value(), m.blue) << m.col;
    EXPECT_EQ(form.RedLabel()->text(), QString::number(m.red));
    EXPECT_EQ(form.GreenLabel()->text(), QString::number(m.green));
    EXPECT_EQ(form.BlueLabel()->text(), QString::number(m.blue));
    EXPECT_EQ(form.colour, m.col);
    EXPECT_EQ(form.Swatch()->palette().color(QPalette::Window), QColor(m.red, m.green, m.blue));
  }
}

TEST(ColourPicker, EachLetterStandsBesideItsSlider) {
  testsupport::TestApp();
  ColourPicker form;
  // The form is shown so that its layout has placed the widgets before their geometries are
  // compared.
  form.show();
  const std::pair<const char*, QSlider*> rows[] = {
      {"RLetter", form.RedSlider()}, {"GLetter", form.GreenSlider()}, {"BLetter", form.BlueSlider()}};
  for (auto [name, slider] : rows) {
    const auto* letter = form.findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(letter, nullptr) << name;
    const int mid = letter->geometry().center().y();
    EXPECT_GE(mid, slider->geometry().top()) << name;
    EXPECT_LE(mid, slider->geometry().bottom()) << name;
  }
}

TEST(ColourPicker, MovingSlidersMixesTheColour) {
  testsupport::TestApp();
  ColourPicker form;
  form.SetColour(0);
  form.GreenSlider()->setValue(255);
  EXPECT_EQ(form.colour, 65280);
  EXPECT_EQ(form.GreenLabel()->text(), "255");
  form.RedSlider()->setValue(10);
  form.BlueSlider()->setValue(2);
  EXPECT_EQ(form.colour, ColourPicker::Compose(10, 255, 2));
  // The same mix packed by hand: 10 + 65280 + 131072 = 196362.
  EXPECT_EQ(form.colour, 10 + 255 * 256 + 2 * 65536);
  EXPECT_EQ(form.BlueSlider()->pageStep(), 5);
  EXPECT_EQ(form.BlueSlider()->maximum(), 255);
}

// Runs the pick protocol: the dialog opens modally with start, then user() acts on it.
template <typename Act>
void Pick(ColourPicker& form, int32_t start, Act user) {
  // The field is set directly, not through SetColour, so the form itself must load its sliders
  // when shown.
  form.colour = start;
  form.chosen = false;
  form.useClicked = false;
  // exec() blocks until the dialog closes, so the actions are queued first and run from its event
  // loop; user must close the dialog or the test hangs.
  QTimer::singleShot(0, &form, [&] { user(form); });
  form.exec();
}

TEST(ColourPicker, AcceptingReturnsTheMixedColour) {
  testsupport::TestApp();
  ColourPicker form;
  const int32_t start = 200 + 60 * 256 + 60 * 65536;
  Pick(form, start, [](ColourPicker& f) {
    EXPECT_EQ(f.RedSlider()->value(), 200);  // the loading steps showed the caller's colour
    f.BlueSlider()->setValue(0);
    f.UseButton()->click();
  });
  EXPECT_TRUE(form.chosen);
  EXPECT_TRUE(form.useClicked);
  EXPECT_EQ(form.previousColour, start);
  EXPECT_EQ(form.colour, 200 + 60 * 256);
  EXPECT_FALSE(form.isVisible());

  // Accepting without a move hands back the starting colour; every showing reloads it.
  Pick(form, 12345, [](ColourPicker& f) { f.UseButton()->click(); });
  EXPECT_TRUE(form.chosen);
  EXPECT_EQ(form.colour, 12345);
  EXPECT_EQ(form.previousColour, 12345);
}

TEST(ColourPicker, ClosingWithoutAcceptingKeepsTheOldColour) {
  testsupport::TestApp();
  ColourPicker form;
  const int32_t start = 0x123456;
  Pick(form, start, [](ColourPicker& f) {
    // The slider moves before the close, so the test covers a change that is dropped, not just an
    // untouched form.
    f.RedSlider()->setValue(1);
    f.close();
  });
  EXPECT_FALSE(form.chosen);
  EXPECT_EQ(form.previousColour, start);
  const int32_t taken = form.chosen ? form.colour : form.previousColour;
  EXPECT_EQ(taken, start);
}

// The robot menu's colour command: the robot takes the colour only when one is accepted.
TEST(ColourPicker, RobotMenuRecoloursTheFocusedRobotOnAccept) {
  testsupport::MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  World& w = *rig.w;
  int n = 1;
  while (n <= w.TopSlot && !w.rob[n].inuse) ++n;
  ASSERT_LE(n, w.TopSlot);
  w.FocusRob = n;
  w.rob[n].robcol = 0x102030;
  QAction* col = rig.mw->MenuAction("col");
  ASSERT_TRUE(col->isEnabled());

  // Queued before trigger() blocks on the dialog. accept is captured by value because this call
  // has returned when the timer fires.
  const auto answer = [](bool accept) {
    QTimer::singleShot(0, [accept] {
      auto* form = qobject_cast<ColourPicker*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->colour, 0x102030);
      form->RedSlider()->setValue(255);
      if (accept) form->UseButton()->click(); else form->close();
    });
  };
  // Cancelling goes first: both rounds expect the dialog to open with 0x102030, which accepting
  // changes.
  answer(false);
  col->trigger();
  EXPECT_EQ(w.rob[n].robcol, 0x102030);
  answer(true);
  col->trigger();
  // Full red replaces only the low byte 0x30; green 0x20 and blue 0x10 stay.
  EXPECT_EQ(w.rob[n].robcol, 0x1020ff);
}

// The world waits while the colour is chosen, as it waits for any modal question: a
// running world could otherwise free the robot's slot and give it to another robot,
// which would then take the colour.
TEST(ColourPicker, TheWorldWaitsWhileTheRobotsColourIsChosen) {
  testsupport::MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  World& w = *rig.w;
  int n = 1;
  while (n <= w.TopSlot && !w.rob[n].inuse) ++n;
  ASSERT_LE(n, w.TopSlot);
  w.FocusRob = static_cast<int16_t>(n);
  rig.mw->Driver().Start();
  // The world must be seen running first, or a standstill later would prove nothing.
  ASSERT_TRUE(testsupport::RunEventsUntil([&] { return w.CurSett.CycleCount > 2; }));
  // -1 cannot pass the later check for 0, so the test fails if the queued step never gets to
  // measure.
  int32_t cyclesWhileOpen = -1;
  bool held = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<ColourPicker*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    const int32_t before = w.CurSett.CycleCount;
    testsupport::RunEventsFor(300);
    cyclesWhileOpen = w.CurSett.CycleCount - before;
    held = rig.mw->Driver().Held();
    form->UseButton()->click();
  });
  rig.mw->MenuAction("col")->trigger();
  EXPECT_TRUE(held);
  EXPECT_EQ(cyclesWhileOpen, 0);
  EXPECT_FALSE(rig.mw->Driver().Held());
  rig.mw->Driver().Stop();
}

}  // namespace

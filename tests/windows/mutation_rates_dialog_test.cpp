/*
 * Drives the mutation-rates window through its own buttons, boxes and sliders and checks what
 * comes out: stored rates, derived chances, slider weights and the records of a running world. The
 * fixture tests each build a fresh dialog. The later tests use the one shared window from
 * Instance() together with a main-window rig, so slider positions and the switch can carry over
 * from one to the next, and they compare against the window's current state or set it first. Modal
 * windows block their caller, so the button press is queued on a zero timer before the window
 * opens.
 */
#include "windows/mutation_rates_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/robot_rec.h"
#include "common/settings_rec.h"
#include "windows/main_window_fixture.h"
#include "windows/qt_app.h"

namespace {

class MutationRatesDialogTest : public ::testing::Test {
 protected:
  // Goes through SetRate, so the loaded values also become the ones Cancel returns to.
  void LoadAll(int32_t v) {
    for (int i = 0; i < mutrates::kRates; ++i) dlg.SetRate(i, v);
  }
  void Type(QLineEdit* box, const char* text) { box->setText(QString::fromLatin1(text)); }
  QString Text(QLineEdit* box) { return box->text(); }
  // The button is found by its Qt object name and used without a null check, so a wrong name
  // crashes the test instead of failing an expectation.
  void Click(const char* button) { dlg.findChild<QPushButton*>(QLatin1String(button))->click(); }
  // Shows the window modally and presses a button once it is up.
  int ExecAndPress(const char* button) {
    // The timer must be queued before exec(), which returns only once the window closes. The
    // dialog's own event loop then fires it. Without it the test would hang.
    QTimer::singleShot(0, &dlg, [this, button] { Click(button); });
    return dlg.exec();
  }

  // Members are built in declaration order, and Qt needs an application object before the first
  // widget, so this line must stay above dlg.
  QApplication& app = testsupport::TestApp();  // before any widget
  MutationRatesDialog dlg;
};

TEST_F(MutationRatesDialogTest, OkLimitsEveryBoxTheSameWay) {
  LoadAll(5000);
  // Too large for an int32_t, so it proves the limit is applied before the value is narrowed:
  // 3000000000 comes back as 2000000000, in the box as well as in the rate.
  Type(dlg.RateBox(0), "3000000000");
  Type(dlg.RateBox(2), "-5");
  // 12.5 and 13.5 together pin the rounding: halves go to the even neighbour, giving 12 and 14.
  // Rounding halves up would give 13 for the first.
  Type(dlg.RateBox(1), "12.5");
  Type(dlg.RateBox(3), "13.5");
  Type(dlg.RateBox(4), "not a number");
  // The last two boxes are limited like the rest, not switched off.
  Type(dlg.RateBox(13), "-7");
  Type(dlg.RateBox(14), "300");
  EXPECT_EQ(ExecAndPress("Command1"), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Rate(0), 2000000000);
  EXPECT_EQ(Text(dlg.RateBox(0)), "2000000000");
  EXPECT_EQ(dlg.Rate(2), 0);
  EXPECT_EQ(Text(dlg.RateBox(2)), "0");
  EXPECT_EQ(dlg.Rate(1), 12);
  EXPECT_EQ(dlg.Rate(3), 14);
  EXPECT_EQ(dlg.Rate(4), 0);
  EXPECT_EQ(dlg.Rate(13), 0);
  EXPECT_EQ(Text(dlg.RateBox(13)), "0");
  EXPECT_EQ(dlg.Rate(14), 300);
  // Box 12 was never typed in, so Ok leaves its loaded rate alone.
  EXPECT_EQ(dlg.Rate(12), 5000);
  // The indexes just outside 0 to 14 read as 0.
  EXPECT_EQ(dlg.Rate(-1), 0);
  EXPECT_EQ(dlg.Rate(15), 0);
}

TEST_F(MutationRatesDialogTest, CancelGivesBackTheLoadedRatesButKeepsAToggle) {
  LoadAll(700);
  // The switch is an integer: -1 is on and 0 is off.
  dlg.mutations = -1;
  Click("disableall1");  // Set all to 1
  for (int i = 0; i < mutrates::kRates; ++i) EXPECT_EQ(Text(dlg.RateBox(i)), "1");
  Click("disableall0");  // Toggle Mutations
  EXPECT_EQ(dlg.StateLabel()->text(), "Mutations Disabled");
  EXPECT_EQ(ExecAndPress("Command2"), QDialog::Rejected);
  for (int i = 0; i < mutrates::kRates; ++i) EXPECT_EQ(dlg.Rate(i), 700) << i;
  // The toggle survives Cancel, unlike the rates, so callers have to read the switch back
  // whichever button closed the window.
  EXPECT_EQ(dlg.mutations, 0);

  Click("disableall1");
  ExecAndPress("Command1");
  for (int i = 0; i < mutrates::kRates; ++i) EXPECT_EQ(dlg.Rate(i), 1) << i;
}

TEST_F(MutationRatesDialogTest, MultiplyNowScalesEveryBox) {
  struct Case {
    const char* factor;
    int32_t before;
    const char* after;
  };
  // 5 times 0.5 is 2.5, and the half goes to the even 2, as with Ok. A factor of 0 is applied like
  // any other.
  const Case cases[] = {{"2", 5000, "10000"}, {"0.5", 5, "2"}, {"0", 5000, "0"}};
  for (const Case& c : cases) {
    LoadAll(c.before);
    Type(dlg.MultiplierBox(), c.factor);
    Click("Multnow");
    for (int i = 0; i < mutrates::kRates; ++i) EXPECT_EQ(Text(dlg.RateBox(i)), c.after) << c.factor << " box " << i;
  }
  // Enter in the multiplier box multiplies too, and does not press Ok.
  LoadAll(30);
  Type(dlg.MultiplierBox(), "3");
  // The window has to be visible for the later check to mean anything: a dialog normally passes
  // Return on to its default button, which would close it.
  dlg.show();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(dlg.MultiplierBox(), &enter);
  EXPECT_EQ(Text(dlg.RateBox(7)), "90");
  EXPECT_TRUE(dlg.isVisible());
  dlg.hide();
}

TEST_F(MutationRatesDialogTest, DerivedChancesFollowTheRates) {
  // Loading 1 first makes the second load change every box, so the derived values must be
  // recomputed from 5000.
  LoadAll(1);
  LoadAll(5000);
  // Chances are one in N, so they add as reciprocals. Four operators at 5000 give 5000 / 4 = 1250,
  // three give 5000 / 3, rounded to 1667, and all thirteen grouped ones give 5000 / 13, rounded to
  // 385.
  EXPECT_EQ(Text(dlg.GroupBox(0)), "1250");
  for (int g = 1; g < 4; ++g) EXPECT_EQ(Text(dlg.GroupBox(g)), "1667") << g;
  EXPECT_EQ(Text(dlg.PerUnitBox()), "385");
  EXPECT_NEAR(dlg.PerReproductionBox()->text().toDouble(), 2.4657, 1e-3);

  // No repetition: the per-reproduction box keeps its text.
  const QString kept = Text(dlg.PerReproductionBox());
  Type(dlg.GenomeLengthBox(), "0");
  EXPECT_EQ(Text(dlg.PerReproductionBox()), kept);
  // With a length of 1 the chance per reproduction equals the chance per unit.
  Type(dlg.GenomeLengthBox(), "1");
  EXPECT_EQ(Text(dlg.PerReproductionBox()), "385");

  // Operators switched off drop out of their group; a group all off keeps its text.
  dlg.SetRate(6, 0);
  dlg.SetRate(9, 0);
  EXPECT_EQ(Text(dlg.GroupBox(1)), "5000");
  dlg.SetRate(13, 0);
  EXPECT_EQ(Text(dlg.GroupBox(1)), "5000");
}

TEST_F(MutationRatesDialogTest, LinkedSlidersStayInRangeSummingTo99) {
  EXPECT_EQ(dlg.Sliders(), (mutrates::Sliders{34, 33, 33}));
  dlg.Slider(0)->setValue(40);
  // The moved slider keeps its value and the other two share the rest: 99 - 40 = 59, split into 29
  // and 30. The starting values add up to 100, so the total of 99 holds only after a move.
  EXPECT_EQ(dlg.Sliders(), (mutrates::Sliders{40, 29, 30}));
  // 98 would leave 1 for two sliders that need at least 1 each, so the moved slider has to give
  // way too.
  dlg.Slider(0)->setValue(98);
  const mutrates::Sliders s = dlg.Sliders();
  EXPECT_EQ(s[0] + s[1] + s[2], 99);
  for (int16_t v : s) EXPECT_GE(v, 1);
  dlg.Slider(2)->setValue(50);
  const mutrates::Sliders t = dlg.Sliders();
  EXPECT_EQ(t[0] + t[1] + t[2], 99);
  EXPECT_EQ(t[2], 50);
}

TEST(MutationRatesWindow, OneWindowForTheRunSetsTheOperandWeightsThatStartsKeep) {
  testsupport::MainWindowRig rig;
  MutationRatesDialog& one = MutationRatesDialog::Instance();
  EXPECT_EQ(&one, &MutationRatesDialog::Instance());
  EXPECT_EQ(rig.w->CurSett.CondOperandWeights, one.Sliders());  // the run takes what the window shows
  one.Slider(1)->setValue(20);
  EXPECT_EQ(one.Sliders()[1], 20);
  EXPECT_EQ(rig.w->CurSett.CondOperandWeights, one.Sliders());
  EXPECT_EQ(rig.mw->session().DlgSett.CondOperandWeights, one.Sliders());
  // A start takes the dialog's copy of the settings: the weights stay the sliders'.
  rig.Start();
  rig.NewSim();
  EXPECT_EQ(rig.w->CurSett.CondOperandWeights, one.Sliders());
  // A drag is read as it stands, before the others follow at its end.
  const mutrates::Sliders before = one.Sliders();
  // Marking the slider as held imitates a mouse drag, during which the total may leave 99. Letting
  // go rebalances the other two.
  one.Slider(2)->setSliderDown(true);
  one.Slider(2)->setValue(before[2] + 10);
  // The sum is an int, and narrowing it inside braces would not compile without the cast.
  EXPECT_EQ(rig.w->CurSett.CondOperandWeights, (mutrates::Sliders{before[0], before[1], static_cast<int16_t>(before[2] + 10)}));
  one.Slider(2)->setSliderDown(false);
  EXPECT_EQ(rig.w->CurSett.CondOperandWeights, one.Sliders());
}

TEST(MutationRatesWindow, MenuEntryEditsTheSelectedRobot) {
  testsupport::MainWindowRig rig;
  rig.Start();
  QAction* entry = rig.mw->MenuAction(QStringLiteral("mutrat"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
  rig.NewSim();
  EXPECT_TRUE(entry->isEnabled());
  World& w = *rig.w;
  int slot = 0;
  // The scan starts at 1, so a slot of 0 can mean that no robot was found.
  for (int i = 1; i < kRobSlots && !slot; ++i)
    if (w.rob[i].inuse) slot = i;
  ASSERT_GT(slot, 0);
  w.FocusRob = static_cast<int16_t>(slot);
  // A different rate per index shows up any mix-up between boxes: box 3 must read 1003.
  for (int i = 0; i < kMutRates; ++i) w.rob[slot].mutrates[static_cast<size_t>(i)] = 1000 + i;
  w.rob[slot].MutEnabled = -1;

  MutationRatesDialog& dlg = MutationRatesDialog::Instance();
  auto press = [&](const char* button, std::function<void()> edit) {
    QTimer::singleShot(0, &dlg, [&dlg, button, edit] {
      edit();
      dlg.findChild<QPushButton*>(QLatin1String(button))->click();
    });
    // Returns only after the window has closed, so the robot's record can be checked straight
    // after press().
    entry->trigger();
  };
  // Cancel after a toggle: the rates stay, the switch changes.
  press("Command2", [&] {
    EXPECT_EQ(dlg.RateBox(3)->text(), "1003");
    dlg.RateBox(3)->setText("77");
    dlg.ToggleMutations();
  });
  EXPECT_EQ(w.rob[slot].mutrates[3], 1003);
  EXPECT_EQ(w.rob[slot].MutEnabled, 0);
  // Ok: the boxes' values.
  press("Command1", [&] { dlg.RateBox(3)->setText("77"); });
  EXPECT_EQ(w.rob[slot].mutrates[3], 77);
  EXPECT_EQ(w.rob[slot].mutrates[14], 1014);
  EXPECT_FALSE(rig.mw->Driver().Held());
}

// Both callers load the rates (which shows the switch the window holds) before they
// set the switch: the label must show the caller's switch from the moment the window
// is up, whatever the previous caller left in it.
TEST(MutationRatesWindow, TheLabelShowsTheCallersSwitchOnEveryShowing) {
  testsupport::MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  World& w = *rig.w;
  int slot = 0;
  for (int i = 1; i < kRobSlots && !slot; ++i)
    if (w.rob[i].inuse) slot = i;
  ASSERT_GT(slot, 0);
  w.FocusRob = static_cast<int16_t>(slot);
  SettingsDialog* f = rig.mw->Options();
  ASSERT_NE(f, nullptr);
  f->ShowPage(SettingsDialog::kSpecies, false);
  f->SpeciesList->setCurrentRow(0);
  f->SpeciesList->item(0)->setSelected(true);
  SpeciesRec& species = rig.mw->session().DlgSett.Species[0];

  MutationRatesDialog& dlg = MutationRatesDialog::Instance();
  struct Case {
    const char* caller;
    int16_t on;
  } cases[] = {{"species", -1}, {"species", 0}, {"robot", -1}, {"robot", 0}, {"species", -1}, {"robot", 0}};
  for (const Case& c : cases) {
    // The window last held the other state.
    dlg.mutations = c.on ? 0 : -1;
    QString shown;
    QTimer::singleShot(0, &dlg, [&dlg, &shown] {
      // The label is read while the window is up, before Cancel closes it. The local can be
      // captured by reference because the caller below blocks until then.
      shown = dlg.StateLabel()->text();
      dlg.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    });
    if (std::string(c.caller) == "species") {
      species.MutEnabled = c.on;
      f->MutationRatesButton->click();
      EXPECT_EQ(species.MutEnabled, c.on) << c.caller;
    } else {
      w.rob[slot].MutEnabled = c.on;
      rig.mw->MenuAction(QStringLiteral("mutrat"))->trigger();
      EXPECT_EQ(w.rob[slot].MutEnabled, c.on) << c.caller;
    }
    EXPECT_EQ(shown.toStdString(), c.on ? "Mutations Enabled" : "Mutations Disabled") << c.caller << " " << c.on;
  }
  f->CancelButton->click();
}

}  // namespace

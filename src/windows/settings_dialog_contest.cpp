// The settings dialog's "Restart and League" tab: F1 contest conditions, the
// automatic restart and the challenge league.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "control/session.h"
#include "common/numeric.h"
#include "common/settings_rec.h"
#include "world/world_state.h"
#include "control/league.h"
#include "windows/settings_dialog.h"
#include "windows/settings_dialog_parts.h"

using namespace dlg;

// Puts the contest, restart and league choices into controls and carries the user's changes to
// where they are kept. BuildRestartTab creates the controls and keeps them in members;
// ConnectRestartTab then hooks handlers onto those members, so it must run second. F1Rules and
// LeagueStart go into the dialog's record, while the contest numbers, AutoRestart and LeagueOn go
// straight into the world. The controls also drive each other: a league button ticks the league
// box, which ticks the F1 box, which applies the preset and shows the record again.
QWidget* SettingsDialog::BuildRestartTab() {
  auto* page = new QWidget;
  auto* cols = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  cols->addLayout(left);

  auto* contest = Frame("Contest Conditions");
  auto* cg = new QGridLayout(contest);
  F1Check = Check("F1Check", "Use F1 Contest Conditions");
  cg->addWidget(F1Check, 0, 0, 1, 4);
  ContestsText = Box("ContestsText", "5");
  ContestsUpDn = Named(new UpDown(1, 100, 1), "ContestsUpDn");
  ContestsUpDn->setValue(5);
  BoxRow(cg, 1, "Number of rounds in a Contest", ContestsText, ContestsUpDn);
  FrequencyCheckText = Box("FrequencyCheckText", "10");
  FrequencyCheckUpDn = Named(new UpDown(10, 1000, 10), "FrequencyCheckUpDn");
  BoxRow(cg, 2, "Sampling frequency", FrequencyCheckText, FrequencyCheckUpDn);
  MaxCyclesText = Box("MaxCyclesText", "");
  // Disabled like the time boxes below: the user cannot type here, and ConnectRestartTab gives
  // these boxes no handler.
  MaxCyclesText->setEnabled(false);
  BoxRow(cg, 3, "Max cycles in a round", MaxCyclesText);
  cg->addWidget(Label("Max time in a round"), 4, 0);
  auto* hms = new QHBoxLayout;
  const char* units[3] = {"h", "m", "s"};
  for (int i = 0; i < 3; ++i) {
    MaxTimeText[i] = Box("MaxTimeText", "", 36);
    MaxTimeText[i]->setEnabled(false);
    hms->addWidget(MaxTimeText[i]);
    hms->addWidget(Label(units[i]));
  }
  cg->addLayout(hms, 4, 1, 1, 3);
  left->addWidget(contest);

  auto* restart = Frame("General Restart Conditions");
  auto* rl = new QVBoxLayout(restart);
  RestartSimCheck = Check("RestartSimCheck", "Restart Sim when all Robots are Dead");
  rl->addWidget(RestartSimCheck);
  left->addWidget(restart);
  left->addStretch();

  auto* league = Frame("Challenge League Conditions");
  auto* lg = new QGridLayout(league);
  LeagueCheck = Check("LeagueCheck", "Run League on Start");
  lg->addWidget(LeagueCheck, 0, 0, 1, 4);
  LeagueNameText = Box("LeagueNameText", "", 160);
  lg->addWidget(Label("League Name"), 1, 0);
  lg->addWidget(LeagueNameText, 1, 1, 1, 3);
  lg->addWidget(Label("Common Leagues:"), 2, 0, 1, 4);
  LeagueF1Option = Button("LeagueF1Option", "F1");
  LeagueF2Option = Button("LeagueF2Option", "F2");
  LeagueSBOption = Button("LeagueSBOption", "SB");
  LeagueMBOption = Button("LeagueMBOption", "MB");
  LeagueF1Option->setToolTip(QStringLiteral("All comers - no rules."));
  LeagueF2Option->setToolTip(QStringLiteral("Tie feeding illegal."));
  LeagueSBOption->setToolTip(QStringLiteral("6 genes and under league."));
  LeagueMBOption->setToolTip(QStringLiteral("Can't have a singlebot form that feeds."));
  int c = 0;
  for (QPushButton* b : {LeagueF1Option, LeagueF2Option, LeagueSBOption, LeagueMBOption}) {
    b->setCheckable(true);
    b->setAutoExclusive(true);
    lg->addWidget(b, 3, c++);
  }
  RerunLeagueCheck = Check("RerunLeagueCheck", "Rerun League");
  lg->addWidget(RerunLeagueCheck, 4, 0, 1, 4);
  const char* types[4] = {"Challenge", "Ladder", "Last Man Standing", "Free-For-All Elimination"};
  for (int i = 0; i < 4; ++i) {
    LeagueType[i] = Option("LeagueType", types[i]);
    // Only the first type can be picked, the other three are greyed. The league handler relies on
    // this when it checks index 0.
    LeagueType[i]->setEnabled(i == 0);
    lg->addWidget(LeagueType[i], 5 + i, 0, 1, 4);
  }
  lg->setRowStretch(9, 1);
  cols->addWidget(league);
  return page;
}

void SettingsDialog::ConnectRestartTab() {
  // d refers to the record inside s_, not to a local copy, so the lambdas may keep it by reference
  // after this method has returned.
  SettRec& d = s_.DlgSett;
  connect(F1Check, &QCheckBox::toggled, this, [this, &d](bool on) {
    // Clearing the tick drops the flag alone; whatever the preset put into the record stays.
    if (!on) {
      d.F1Rules = num::kFalse;
      return;
    }
    ApplyF1Preset(d);
    ShowSettings();
  });
  connect(LeagueCheck, &QCheckBox::toggled, this, [this, &d](bool on) {
    if (on) {
      // The record first: the F1 preset shows the record again, the league box with it.
      d.LeagueStart = num::kTrue;
      // With F1 already ticked SetCheck does nothing, so the preset is not applied a second time.
      // Clearing the league box later leaves F1 ticked.
      SetCheck(F1Check, true);
      w_.LeagueOn = num::kTrue;
      if (!LeagueType[0]->isChecked()) LeagueType[0]->setChecked(true);
    } else {
      d.LeagueStart = num::kFalse;
      w_.LeagueOn = num::kFalse;
    }
  });
  // The text is the league name written into the box, which for two buttons differs from the
  // caption: SB gives Shortbot and MB gives Multibot.
  const std::pair<QPushButton*, const char*> leagues[] = {
      {LeagueF1Option, "F1"}, {LeagueF2Option, "F2"}, {LeagueSBOption, "Shortbot"}, {LeagueMBOption, "Multibot"}};
  for (auto [button, name] : leagues)
    connect(button, &QPushButton::clicked, this, [this, name = name] {
      LeagueNameText->setText(QString::fromLatin1(name));
      SetCheck(LeagueCheck, true);
    });
  // Rerun is only ever switched on here; the league clears it when it has rerun.
  connect(RerunLeagueCheck, &QCheckBox::clicked, this, [this] { s_.League.LeagueRerun = num::kTrue; });
  connect(ContestsText, &QLineEdit::textChanged, this, [this] { w_.ContestRounds = Short(ContestsText); });
  connect(ContestsUpDn, &QSpinBox::valueChanged, this, [this](int v) {
    // SetNumber writes only a text that differs, so textChanged may not fire; the next line stores
    // the rounds in that case too.
    SetNumber(ContestsText, v);
    w_.ContestRounds = Short(ContestsText);
  });
  connect(FrequencyCheckText, &QLineEdit::textChanged, this,
          [this] { w_.ContestCheckCycles = Short(FrequencyCheckText); });
  // The arrows store nothing themselves: 20 is written into the box, and the box's textChanged
  // handler puts 20 into ContestCheckCycles.
  connect(FrequencyCheckUpDn, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(FrequencyCheckText, v); });
  connect(RestartSimCheck, &QCheckBox::toggled, this, [this](bool on) { w_.AutoRestart = num::Flag(on); });
}

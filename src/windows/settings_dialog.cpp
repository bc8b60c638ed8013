#include "windows/settings_dialog.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/numeric.h"
#include "common/settings_rec.h"
#include "common/string_table.h"
#include "control/session.h"
#include "control/settings_choice.h"
#include "control/start_new.h"
#include "settings/settings_file.h"
#include "settings/type_list.h"
#include "storage/database.h"
#include "storage/user_scripts.h"
#include "windows/field_window.h"
#include "windows/localize.h"
#include "windows/main_window.h"
#include "windows/pass_driver.h"
#include "windows/qt_host.h"
#include "windows/settings_dialog_parts.h"
#include "windows/window_place.h"
#include "world/world_state.h"

using namespace dlg;

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr const char* kNickText =
    "Please insert a nickname for internet sharing (you'll be able to change this at any time)";
constexpr const char* kNickTitle = "Nickname needed";
constexpr const char* kContestText =
    "You cannot change settings in the middle of a contest. Please restart the SIM or disable F1 mode if you wish "
    "to continue.";
}  // namespace

UpDown::UpDown(int lo, int hi, int step, QWidget* parent) : QSpinBox(parent) {
  setRange(lo, hi);
  setSingleStep(step);
  // Only the arrows show: the box beside them holds the number.
  lineEdit()->setVisible(false);
  setFixedWidth(20);
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setFocusPolicy(Qt::NoFocus);
}

SettingsDialog::SettingsDialog(World& w, MainWindow& main, QWidget* parent)
    : QDialog(parent), w_(w), main_(main), s_(main.session()) {
  setObjectName(QStringLiteral("SettingsDialog"));
  setWindowTitle(QStringLiteral("Simulation Settings"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  // F1 shows it modeless over a running world; it still comes above the consoles.
  StandAboveToolWindows(*this);

  Tabs = Named(new QTabWidget, "Tabs");
  Tabs->addTab(BuildSpeciesTab(), QStringLiteral("Species"));
  Tabs->addTab(BuildGeneralTab(), QStringLiteral("General"));
  Tabs->addTab(BuildPhysicsTab(), QStringLiteral("Physics and Costs"));
  Tabs->addTab(BuildMutationsTab(), QStringLiteral("Mutations"));
  Tabs->addTab(BuildRestartTab(), QStringLiteral("Restart and League"));
  Tabs->addTab(BuildInternetTab(), QStringLiteral("Internet"));
  Tabs->addTab(BuildRecordingTab(), QStringLiteral("Recording"));

  auto* buttons = new QGroupBox;
  auto* row = new QHBoxLayout(buttons);
  LoadButton = Button("LoadButton", "Load settings");
  SaveButton = Button("SaveButton", "Save settings");
  CancelButton = Button("CancelButton", "Cancel");
  StartNewButton = Button("StartNewButton", "Start new");
  ChangeButton = Button("ChangeButton", "Change");
  for (QPushButton* b : {LoadButton, SaveButton, CancelButton, StartNewButton, ChangeButton}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  auto* all = new QVBoxLayout(this);
  all->addWidget(Tabs);
  all->addWidget(buttons);
  all->setSizeConstraint(QLayout::SetFixedSize);  // a fixed-size tool window

  connect(LoadButton, &QPushButton::clicked, this, &SettingsDialog::LoadSettingsFile);
  connect(SaveButton, &QPushButton::clicked, this, &SettingsDialog::SaveSettingsFile);
  connect(CancelButton, &QPushButton::clicked, this, &SettingsDialog::Cancel);
  connect(StartNewButton, &QPushButton::clicked, this, &SettingsDialog::StartNewSimulation);
  connect(ChangeButton, &QPushButton::clicked, this, &SettingsDialog::Apply);

  // The handlers are connected after the design values are in place, so building the
  // controls writes nothing into the working copy.
  ConnectSpeciesTab();
  ConnectGeneralTab();
  ConnectPhysicsTab();
  ConnectMutationsTab();
  ConnectRestartTab();
  ConnectInternetTab();
  ConnectRecordingTab();
}

SettingsDialog::~SettingsDialog() = default;

// ---------------------------------------------------------------- lifecycle

void SettingsDialog::Load() {
  LocalizeForm(this);
  SettRec& d = s_.DlgSett;
  if (d.FieldW == 0) d.FieldW = 16000;
  if (d.FieldH == 0) d.FieldH = 12000;
  // Until settings were applied once, the default file; then the last one read.
  loaded_ = true;
  ReadSettingsFile(w_.CurSett.VegPopCap == 0 ? w_.MainDir + "/settings/default.set" : SettingsPath);
  FillSpeciesList();
  LoadInternetSettings();
  ShowSettings();
  Tabs->setCurrentIndex(kSpecies);
}

void SettingsDialog::Activate() {
  main_.Host().SetSecTick(false);
  if (main_.FieldVisible()) s_.DlgSett = w_.CurSett;
  // The list shows the species of the record it now holds.
  FillSpeciesList();
  ShowSettings();
  ShowSharingState();
}

void SettingsDialog::ShowPage(int page, bool modal) {
  if (!isVisible()) leagueOnBefore_ = w_.LeagueOn;
  if (!loaded_) Load();
  Tabs->setCurrentIndex(page);
  if (modal) {
    if (isVisible()) hide();
    modal_ = true;
    exec();
    modal_ = false;
  } else {
    setModal(false);
    show();
    raise();
    activateWindow();
  }
}

void SettingsDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Activate();
}

// Showing the dialog stopped the one-second tick. Cancel and Change start it again;
// so does any other way the dialog goes while a world runs (a command that hides it
// before its own file dialog), or the world would run on without it.
void SettingsDialog::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  if (!e->spontaneous() && main_.SimulationExists()) main_.Host().SetSecTick(true);
}

// The close box unloads the window (the next showing loads it again) and applies
// nothing. It is no "Cancel": Cancelled keeps what the last button left in it.
void SettingsDialog::closeEvent(QCloseEvent* e) {
  loaded_ = false;
  // Switched on, not started again: a running count goes on.
  if (!main_.Host().AutosaveTimer().isActive()) main_.Host().AutosaveTimer().start();
  w_.LeagueOn = leagueOnBefore_;
  if (isVisible()) HideDialog(QDialog::Rejected);
  e->accept();
}

void SettingsDialog::reject() { Cancel(); }

void SettingsDialog::HideDialog(int result) {
  hide();
  if (modal_) done(result);
  // The keys go back to the main window, also where no window manager moves them.
  main_.activateWindow();
}

void SettingsDialog::Cancel() {
  Cancelled = true;
  // A league ticked and cancelled leaves the running world without a league.
  w_.LeagueOn = leagueOnBefore_;
  if (main_.SimulationExists()) main_.Host().SetSecTick(true);
  HideDialog(QDialog::Rejected);
}

bool SettingsDialog::NicknameMissing(bool blanksCount) {
  if (!IntActiveCheck->isChecked()) return false;
  const QString nick = blanksCount ? NicknameText->text().trimmed() : NicknameText->text();
  if (!nick.isEmpty()) return false;
  w_.host.dialogs->ShowMessage(kNickText, kNickTitle, MsgIcon::None);
  Tabs->setCurrentIndex(kInternet);
  return true;
}

void SettingsDialog::Apply() {
  if (NicknameMissing(true)) return;
  if (s_.DlgSett.F1Rules) {
    w_.host.dialogs->ShowMessage(kContestText, "", MsgIcon::None);
    return;
  }
  // The live record changes between two cycles, never in the middle of one.
  main_.Driver().RunBetweenPasses("Change", [this](World& w) {
    w.ContestRound = 0;
    w.RestartCount = 0;
    const SettRec live = w.CurSett;
    w.CurSett = s_.DlgSett;
    SettRec& s = w.CurSett;
    // The run's totals went on while the dialog was open: they are the world's, not the copy's.
    s.CycleCount = live.CycleCount;
    s.SecondsRun = live.SecondsRun;
    s.BirthsTotal = live.BirthsTotal;
    // An open recording goes on: the display unticked its box in the working copy, and
    // only "Stop database recording" or a new start ends it.
    if (s_.Rec.DbFile) s.RecOn = live.RecOn;
    s.VegFeed = num::ToLong(Num(VegFeedText));
    s.VegMin = Short(MinVegText);
    s.RegrowCount = Short(RegrowCountText);
    s.RegrowWait = Short(RegrowWaitText);
    s.VegPopCap = Short(MaxPopText);
    s.CullFarVegs = num::Flag(Ticked(KillDistVegsCheck));
    s.CorpsesOn = num::Flag(Ticked(CorpseCheck));
    s.PondActive = num::Flag(Ticked(PondCheck));
    s.LightLevel = Short(LightText);
    s.DecayAmount = static_cast<float>(Num(DecayText));
    s.KineticCost = num::Flag(Ticked(KEModeCheck));
    s.NoMomentum = num::Flag(Ticked(ZeroMomentum));
    s.LightGradient = static_cast<float>(Num(GradientText));
    s.DayCycleOn = num::Flag(Ticked(DayCycleCheck));
    s.SeedOn = num::Flag(Ticked(UserSeedCheck));
    s.SeedValue = Long(UserSeedText);
    s.DecayEvery = Short(DecayPeriodText);
    if (NoDecayOption->isChecked()) s.DecayKind = 1;
    if (WasteOption->isChecked()) s.DecayKind = 2;
    if (EnergyOption->isChecked()) s.DecayKind = 3;
    if (!s.DayCycleOn) {
      main_.ShowDayNight(true);
      w.Daytime = true;
    }
    s.DayLength = Short(DayLengthText);
    s.SpeciesCount = static_cast<int16_t>(SpeciesList->count());
    main_.FillSpeciesChoice();
    Cancelled = false;
    // The sharing box as it stands: a sharing that failures switched off comes on again.
    s_.Exchange.NetFailures = 0;
    w.IntActive = num::Flag(IntActiveCheck->isChecked());
    SaveInternetSettings(true);
  });
  HideDialog(QDialog::Accepted);
  main_.Host().SetSecTick(true);
}

void SettingsDialog::NewRegionSize(int32_t& w, int32_t& h) const {
  const QWidget& f = main_.Field();
  w = num::ToLong(static_cast<double>(f.frameGeometry().width()) * kTwipsPerPixel);
  h = num::ToLong(static_cast<double>(f.frameGeometry().height()) * kTwipsPerPixel);
  // Not past the field the species will start in: a start puts robots from beyond it
  // on its very edge.
  const SettRec& d = s_.DlgSett;
  if (d.FieldW > 0) w = std::min(w, d.FieldW);
  if (d.FieldH > 0) h = std::min(h, d.FieldH);
}

void SettingsDialog::StartNewSimulation() {
  if (main_.SimulationExists() &&
      !w_.host.dialogs->AskYesNo("Are you sure?", "About to start a new simulation"))
    return;
  StartNewResetCounters(w_);
  if (NicknameMissing(false)) return;
  CollectSettings();
  Cancelled = false;
  SaveInternetSettings(false);
  HideDialog(QDialog::Accepted);
  int32_t rw = 0, rh = 0;
  NewRegionSize(rw, rh);
  const std::string league = LeagueNameText->text().toStdString();
  main_.Driver().RunBetweenPasses("StartNew", [this, rw, rh, league](World& w) {
    // The new world is a league exactly when the league box is ticked: a league the
    // old world ran, or one ticked and cancelled, does not carry over into it.
    if (!s_.DlgSett.LeagueStart) w.LeagueOn = 0;
    ::StartNew(s_, rw, rh, league);
    main_.FillSpeciesChoice();
    main_.ShowContestPicture(w.ContestOn != 0);
    FillSpeciesList();
    // A start that placed nothing is paused: no pass will clear the old world's picture.
    if (w.NothingPlaced) main_.ShowWorldNow();
  });
}

void SettingsDialog::LoadSettingsFile() {
  const std::string name =
      w_.host.dialogs->ChooseOpenFile("", w_.MainDir + "/settings", "Settings file(*.set)|*.set");
  if (name.empty()) return;
  ReadSettingsFile(name);
  FillSpeciesList();
  ShowSettings();
}

// A settings file reaches the working copy whole or not at all: one that cannot be
// read or ends too soon leaves the species, the values and the file last read as they
// were. The names it holds reach their boxes with the display of the record.
bool SettingsDialog::ReadSettingsFile(std::string path) {
  // The reader changes nothing unless the whole file reads.
  if (!ReadSettAsking(w_, s_.DlgSett, path)) return false;
  SettingsPath = path;
  return true;
}

void SettingsDialog::SaveSettingsFile() {
  const std::string name =
      w_.host.dialogs->ChooseSaveFile("", w_.MainDir + "/settings", "Settings file(*.set)|*.set");
  if (name.empty()) return;
  CollectSettings();
  savesett(w_, s_.DlgSett, name);
}

// ---------------------------------------------------------------- record and controls

void SettingsDialog::CollectSettings() {
  SettRec& d = s_.DlgSett;
  d.VegFeed = num::ToLong(Num(VegFeedText));
  d.VegPopCap = Short(MaxPopText);
  d.RegrowCount = Short(RegrowCountText);
  d.RegrowWait = Short(RegrowWaitText);
  d.VegMin = Short(MinVegText);
  d.CullFarVegs = num::Flag(Ticked(KillDistVegsCheck));
  d.Toroidal = num::Flag(Ticked(ToroidCheck));
  d.WrapTopBottom = num::Flag(Ticked(WrapTopBottomCheck));
  d.WrapLeftRight = num::Flag(Ticked(WrapLeftRightCheck));
  d.NoTies = num::Flag(Ticked(DisableTiesCheck));
  d.PondActive = num::Flag(Ticked(PondCheck));
  d.CorpsesOn = num::Flag(Ticked(CorpseCheck));
  d.KineticCost = num::Flag(Ticked(KEModeCheck));
  d.NoMomentum = num::Flag(Ticked(ZeroMomentum));
  d.DayCycleOn = num::Flag(Ticked(DayCycleCheck));
  d.SeedOn = num::Flag(Ticked(UserSeedCheck));
  d.F1Rules = num::Flag(Ticked(F1Check));
  d.RestartOnDeath = num::Flag(Ticked(RestartSimCheck));
  d.LightLevel = Short(LightText);
  d.DecayAmount = static_cast<float>(Num(DecayText));
  d.LightGradient = static_cast<float>(Num(GradientText));
  d.SeedValue = Long(UserSeedText);
  d.DayLength = Short(DayLengthText);
  d.CostMove = static_cast<float>(Num(MoveCost));
  if (NoDecayOption->isChecked()) d.DecayKind = 1;
  if (WasteOption->isChecked()) d.DecayKind = 2;
  if (EnergyOption->isChecked()) d.DecayKind = 3;
  d.DecayEvery = Short(DecayPeriodText);
}

void SettingsDialog::ShowSettings() {
  SettRec& d = s_.DlgSett;
  auto quiet = [](QSlider* s, int64_t v) {
    const bool was = s->blockSignals(true);
    s->setValue(static_cast<int>(std::clamp<int64_t>(v, s->minimum(), s->maximum())));
    s->blockSignals(was);
  };
  quiet(FieldSizeSlide, d.FieldStep);
  SetNumber(MaxPopText, d.VegPopCap);
  SetRanged(MaxPopUpDn, d.VegPopCap);
  SetNumber(MinVegText, d.VegMin);
  SetRanged(DecayUpDn[0], num::ToLong(d.DecayAmount));
  SetRanged(DecayUpDn[1], d.DecayEvery);
  SetNumber(DecayText, d.DecayAmount);
  SetRanged(LightUpDn, d.LightLevel);
  SetNumber(LightText, d.LightLevel);
  SetRanged(GradientUpDn, num::ToLong(static_cast<double>(d.LightGradient) * 5));
  SetNumber(GradientText, d.LightGradient);
  SetNumber(DayLengthText, d.DayLength);
  SetNumber(UserSeedText, d.SeedValue);
  SetNumber(DecayPeriodText, d.DecayEvery);
  ToroidCheck->setText(QStringLiteral("Toroidal"));
  FieldWidthLabel->setText(QString::number(d.FieldW));
  FieldHeightLabel->setText(QString::number(d.FieldH));
  SetCheck(DisableTiesCheck, d.NoTies != 0);
  SetCheck(ToroidCheck, d.Toroidal != 0);
  SetCheck(WrapTopBottomCheck, d.WrapTopBottom != 0);
  SetCheck(WrapLeftRightCheck, d.WrapLeftRight != 0);
  SetCheck(PondCheck, d.PondActive != 0);
  for (QWidget* c : std::initializer_list<QWidget*>{GradientText, LightText, LightUpDn, GradientUpDn})
    c->setEnabled(d.PondActive != 0);
  SetCheck(CorpseCheck, d.CorpsesOn != 0);
  for (QWidget* c : std::initializer_list<QWidget*>{DecayText, DecayUpDn[0], DecayUpDn[1], DecayPeriodText,
                                                    NoDecayOption, WasteOption, EnergyOption})
    c->setEnabled(d.CorpsesOn != 0);
  DayLengthText->setEnabled(d.DayCycleOn != 0);
  DayLengthUpDn->setEnabled(d.DayCycleOn != 0);
  SetCheck(KEModeCheck, d.KineticCost != 0);
  SetCheck(ZeroMomentum, d.NoMomentum != 0);
  SetCheck(DayCycleCheck, d.DayCycleOn != 0);
  SetCheck(UserSeedCheck, d.SeedOn != 0);
  UserSeedText->setEnabled(d.SeedOn != 0);
  if (d.DecayKind == 1)
    NoDecayOption->setChecked(true);
  else if (d.DecayKind == 2)
    WasteOption->setChecked(true);
  else
    EnergyOption->setChecked(true);
  SetNumber(DecayPeriodText, d.DecayEvery);
  SetNumber(ActiCost, static_cast<double>(d.CostCond) * 5);
  SetRanged(ActUpDn, num::ToLong(static_cast<double>(d.CostCond) * 500));
  SetNumber(StoreCost, static_cast<double>(d.CostStore) * 5);
  SetRanged(StoreUpDn, num::ToLong(static_cast<double>(d.CostStore) * 500));
  SetNumber(ChemCost, d.CostChem);
  SetRanged(ChemUpDn, num::ToLong(static_cast<double>(d.CostChem) * 100));
  SetNumber(ShareText, d.ExchangeShare);
  SetRanged(ShareUpDn, num::ToLong(static_cast<double>(d.ExchangeShare) * 100));
  SetNumber(FixedText, d.ExchangeFixed);
  SetRanged(FixedUpDn, d.ExchangeFixed);
  if (d.ExchangeIsProp)
    ExchangeProp->setChecked(true);
  else
    ExchangeFix->setChecked(true);
  struct PhysRow {
    QSlider* slider;
    QLabel* label;
    float value;
    double times;
  };
  for (const PhysRow& p : {PhysRow{MovSlide, MovLabel, d.MoveFactor, 100}, PhysRow{SwimSlide, SwimLabel, d.SwimFactor, 50},
                           PhysRow{FrictionSlide, FrictionLabel, d.Friction, 10},
                           PhysRow{GravitySlide, GravityLabel, d.Gravity, 10},
                           PhysRow{BrownianSlide, BrownianLabel, d.Brownian, 10}}) {
    quiet(p.slider, num::ToLong(static_cast<double>(p.value) * p.times));
    p.label->setText(Q(BlankNumber(p.value)));
  }
  SetText(AutoSimPath, d.AutoSimName);
  SetNumber(AutoSimText, d.AutoSimEvery);
  SetRanged(AutoSimUpDn, d.AutoSimEvery);
  SetText(AutoRobPath, d.AutoRobName);
  SetNumber(AutoRobText, d.AutoRobEvery);
  SetRanged(AutoRobUpDn, d.AutoRobEvery);
  if (!(d.MutFactor > 0)) d.MutFactor = 1;
  quiet(MutFactorSlide, MutSliderOf(d.MutFactor));
  MutFactorLabel->setText(Q(MutLabel(d.MutFactor)));
  SetCheck(MutOscill, d.MutSwing != 0);
  SetNumber(CyclesHi, d.SwingHighCycles);
  SetNumber(CyclesLo, d.SwingLowCycles);
  SetRanged(CyclesHiUpDn, d.SwingHighCycles);
  SetRanged(CyclesLoUpDn, d.SwingLowCycles);
  SetText(DBName, d.RecFile);
  SetCheck(DBEnable, d.RecOn == num::kTrue);
  SetCheck(DBEnable, false);
  SetCheck(DBExcludeVegs, d.RecSkipVegs == num::kTrue);
  SetText(NicknameText, Nickname);
  SetNumber(VegFeedText, d.VegFeed);
  SetCheck(F1Check, d.F1Rules != 0);
  // The record's contest mode reaches the world when a simulation starts with it:
  // showing it does not make a running world check for a contest it never set up.
  // The league box shows the record too; showing it sets no league going either.
  {
    const QSignalBlocker quiet(LeagueCheck);
    LeagueCheck->setChecked(d.LeagueStart != 0);
  }
  SetCheck(RestartSimCheck, d.RestartOnDeath != 0);
  w_.AutoRestart = d.RestartOnDeath;
  if (w_.ContestRounds == 0)
    ContestsUpDn->setValue(5);
  else {
    SetRanged(ContestsUpDn, w_.ContestRounds);
    SetNumber(ContestsText, w_.ContestRounds);
  }
  if (w_.ContestCheckCycles == 0) w_.ContestCheckCycles = 10;
  SetRanged(FrequencyCheckUpDn, w_.ContestCheckCycles);
  SetNumber(FrequencyCheckText, w_.ContestCheckCycles);
  SetNumber(MoveCost, d.CostMove);
  SetRanged(MoveCostUpDn, num::ToLong(static_cast<double>(d.CostMove) * 100));
  ShowScripts();
  DrawLightStrata();
}

void SettingsDialog::FillSpeciesList() {
  SettRec& d = s_.DlgSett;
  const bool was = SpeciesList->blockSignals(true);
  SpeciesList->clear();
  ReadSpecComments(d, w_.MainDir);
  const int n = SpeciesListLength(d);
  for (int k = 0; k < n; ++k) SpeciesList->addItem(Q(d.Species[k].dnafile));
  SpeciesList->blockSignals(was);
  // A new list has no line selected: the property frame, which showed a slot of the
  // old list, edits nothing until the user selects one.
  SelectedSpecies = -1;
  ShowRegion(-1);
  EnableSpeciesProps(false);
  PropertiesFrame->setTitle(Q(TextOf(2010)));
}

void SettingsDialog::EnableRecordingOptions(bool enab) {
  for (QWidget* c : std::initializer_list<QWidget*>{DBEnable, DBName, DBBrowse, DBNameLabel, DBExcludeVegs})
    c->setEnabled(enab);
  StopDBRec->setEnabled(!enab);
}

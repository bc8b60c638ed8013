// The settings dialog's "General" tab: field size, wrapping, seed, waste, corpses,
// vegetables, pond light and day cycles.
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "control/session.h"
#include "common/numeric.h"
#include "common/settings_rec.h"
#include "world/world_state.h"
#include "windows/settings_dialog.h"
#include "windows/settings_dialog_parts.h"
#include "windows/skin_preview.h"

using namespace dlg;

// Lays out the general simulation settings in three columns and keeps the dialog's record in step
// with them. BuildGeneralTab sets the starting values before ConnectGeneralTab attaches its
// handlers, so they do not reach the record; connecting first would use controls that do not exist
// yet. Where a box and its arrows set each other, the exchange settles because the setters act
// only on a differing value. A typed number that is stored here is taken either on each change of
// text or when editing finishes. DrawLightStrata paints the pond light from the record and the
// scale box.
QWidget* SettingsDialog::BuildGeneralTab() {
  auto* page = new QWidget;
  auto* outer = new QVBoxLayout(page);
  auto* general = Tagged(Named(Frame("General properties"), "GenPropFrame"), 2020);
  outer->addWidget(general);
  auto* cols = new QHBoxLayout(general);
  auto* c1 = new QVBoxLayout;
  auto* c2 = new QVBoxLayout;
  auto* c3 = new QVBoxLayout;
  cols->addLayout(c1);
  cols->addLayout(c2);
  cols->addLayout(c3);

  auto* width = Frame("Width Controls");
  auto* wg = new QGridLayout(width);
  wg->addWidget(Label("FieldSizeLab", 2021, "Field size"), 0, 0, 1, 2);
  // The slider holds a step from 1 to 12, not a width; FieldSizeChange turns the step into FieldW
  // and FieldH.
  FieldSizeSlide = Slider("FieldSizeSlide", 1, 12);
  wg->addWidget(FieldSizeSlide, 1, 0, 1, 2);
  FieldWidthLabel = Named(new QLabel, "FieldWidthLabel");
  FieldHeightLabel = Named(new QLabel, "FieldHeightLabel");
  wg->addWidget(Label("Label28", 2300, "Field width"), 2, 0);
  wg->addWidget(FieldWidthLabel, 2, 1);
  wg->addWidget(Label("Label32", 2301, "Field height"), 3, 0);
  wg->addWidget(FieldHeightLabel, 3, 1);
  c1->addWidget(width);

  auto* wrap = Frame("Wrap Around");
  auto* wl = new QVBoxLayout(wrap);
  ToroidCheck = Tagged(Check("ToroidCheck", "Toroidal"), 2302);
  WrapTopBottomCheck = Check("WrapTopBottomCheck", "Top / Down Wrap");
  WrapLeftRightCheck = Check("WrapLeftRightCheck", "Left / Right Wrap");
  for (QWidget* c : {ToroidCheck, WrapTopBottomCheck, WrapLeftRightCheck}) wl->addWidget(c);
  c1->addWidget(wrap);

  auto* seed = Frame("Random Numbers");
  auto* sg = new QGridLayout(seed);
  UserSeedCheck = Check("UserSeedCheck", "Enable User Seed");
  sg->addWidget(UserSeedCheck, 0, 0, 1, 2);
  UserSeedText = Box("UserSeedText", "1234");
  BoxRow(sg, 1, "Seed Value", UserSeedText);
  c1->addWidget(seed);

  auto* waste = Frame("Waste");
  auto* wag = new QGridLayout(waste);
  WasteText = Box("WasteText", "400");
  WasteUpDn = Named(new UpDown(0, 30000, 50), "WasteUpDn");
  WasteUpDn->setValue(400);
  BoxRow(wag, 0, "Threshold", WasteText, WasteUpDn);
  c1->addWidget(waste);

  auto* buoy = Frame("Boyancy");
  auto* bl = new QVBoxLayout(buoy);
  BuoyancyCheck = Check("BuoyancyCheck", "Enable");
  bl->addWidget(BuoyancyCheck);
  c1->addWidget(buoy);

  auto* misc = Frame("Misc. Controls");
  auto* ml = new QVBoxLayout(misc);
  DisableTiesCheck = Tagged(Check("DisableTiesCheck", "Disable ties"), 2303);
  // "Change" leaves the ties of the running world as they are.
  DisableTiesCheck->setToolTip(QStringLiteral("Applies to a new simulation (Start new)"));
  ml->addWidget(DisableTiesCheck);
  c1->addWidget(misc);
  c1->addStretch();

  auto* corpse = Frame("Corpse Mode");
  auto* cl = new QVBoxLayout(corpse);
  CorpseCheck = Check("CorpseCheck", "Enable");
  cl->addWidget(CorpseCheck);
  auto* kind = Frame("Decay Type");
  auto* kl = new QHBoxLayout(kind);
  // The three options get the Decay Type frame as their parent, and radio buttons with one parent
  // exclude one another.
  NoDecayOption = Option("NoDecayOption", "None");
  WasteOption = Option("WasteOption", "Waste");
  EnergyOption = Option("EnergyOption", "Energy");
  NoDecayOption->setChecked(true);
  for (QWidget* c : {NoDecayOption, WasteOption, EnergyOption}) kl->addWidget(c);
  cl->addWidget(kind);
  auto* rate = Frame("Decay Rate");
  auto* rg = new QGridLayout(rate);
  DecayText = Box("DecayText", "2");
  DecayUpDn[0] = Named(new UpDown(0, 100, 1), "DecayUpDn0");
  DecayUpDn[0]->setValue(2);
  BoxRow(rg, 0, "Size", DecayText, DecayUpDn[0]);
  DecayPeriodText = Box("DecayPeriodText", "1");
  DecayUpDn[1] = Named(new UpDown(0, 100, 1), "DecayUpDn1");
  DecayUpDn[1]->setValue(1);
  BoxRow(rg, 1, "Period", DecayPeriodText, DecayUpDn[1]);
  cl->addWidget(rate);
  c2->addWidget(corpse);

  auto* pop = Tagged(Named(Frame("Population control"), "VeggyControls"), 2200);
  auto* pg = new QGridLayout(pop);
  MaxPopText = Box("MaxPopText", "1000");
  MaxPopUpDn = Named(new UpDown(1, 5000, 25), "MaxPopUpDn");
  MaxPopUpDn->setValue(1000);
  BoxRow(pg, 0, "Maximum number of Veggies", MaxPopText, MaxPopUpDn);
  MinVegText = Box("MinVegText", "10");
  MinVegUpDn = Named(new UpDown(20, 950, 10), "MinVegUpDn");
  BoxRow(pg, 1, "Repopulation Threshold", MinVegText, MinVegUpDn);
  RegrowCountText = Box("RegrowCountText", "10");
  RegrowCountUpDn = Named(new UpDown(0, 10, 1), "RegrowCountUpDn");
  RegrowCountUpDn->setValue(10);
  BoxRow(pg, 2, "Veggies per repopulation event", RegrowCountText, RegrowCountUpDn);
  RegrowWaitText = Box("RegrowWaitText", "1");
  RegrowWaitUpDn = Named(new UpDown(0, 10, 1), "RegrowWaitUpDn");
  RegrowWaitUpDn->setValue(1);
  BoxRow(pg, 3, "Repopulation cooldown period", RegrowWaitText, RegrowWaitUpDn);
  KillDistVegsCheck = Tagged(Check("KillDistVegsCheck", "Kill distant vegs"), 2204);
  pg->addWidget(KillDistVegsCheck, 4, 0, 1, 3);
  VegFeedText = Box("VegFeedText", "40");
  BoxRow(pg, 5, Label("Label27", 2201, "Max energy in the field"), VegFeedText, nullptr, Label("NRG/veggy/cyc"));
  c2->addWidget(pop);

  auto* day = Frame("Day Cycles");
  auto* dg = new QGridLayout(day);
  DayCycleCheck = Check("DayCycleCheck", "Enable");
  dg->addWidget(DayCycleCheck, 0, 0, 1, 3);
  DayLengthText = Box("DayLengthText", "500");
  DayLengthUpDn = Named(new UpDown(100, 10000, 100), "DayLengthUpDn");
  DayLengthUpDn->setValue(500);
  BoxRow(dg, 1, "Cycle length", DayLengthText, DayLengthUpDn);
  c2->addWidget(day);
  c2->addStretch();

  auto* pond = Frame("Pond Mode");
  auto* og = new QGridLayout(pond);
  PondCheck = Check("PondCheck", "Pondmode");
  og->addWidget(PondCheck, 0, 0, 1, 3);
  LightText = Box("LightText", "100");
  LightUpDn = Named(new UpDown(0, 1000, 2), "LightUpDn");
  LightUpDn->setValue(100);
  BoxRow(og, 1, "Light intensity", LightText, LightUpDn);
  GradientText = Box("GradientText", "1");
  // The arrows count fifths, as a spin box holds whole numbers: 5 here is the 1 shown in the box,
  // and the top value 100 stands for 20.
  GradientUpDn = Named(new UpDown(0, 100, 1), "GradientUpDn");
  GradientUpDn->setValue(5);
  BoxRow(og, 2, "Sediment Level", GradientText, GradientUpDn);
  PondPresetsCheck = Check("PondPresetsCheck", "Pond Presets");
  PondPresetsCheck->setEnabled(false);
  og->addWidget(PondPresetsCheck, 3, 0, 1, 3);
  c3->addWidget(pond);

  LightFrame = Frame("Light");
  auto* lg = new QGridLayout(LightFrame);
  EnergyScalingText = Box("EnergyScalingText", "40");
  EnergyScalingUpDn = Named(new UpDown(1, 1000, 2), "EnergyScalingUpDn");
  EnergyScalingUpDn->setValue(40);
  BoxRow(lg, 0, "Scale", EnergyScalingText, EnergyScalingUpDn);
  LightStrata = Named(new LightStrataView, "LightStrata");
  lg->addWidget(LightStrata, 1, 0, 1, 3);
  c3->addWidget(LightFrame);
  c3->addStretch();
  return page;
}

// Level, gradient and field height come from the record but the scale from its box, so a handler
// must store its value in the record before it calls this.
void SettingsDialog::DrawLightStrata() {
  const SettRec& d = s_.DlgSett;
  double e = Num(EnergyScalingText);
  if (e == 0) e = 1;
  LightStrata->SetColours(LightStrataColours(d.LightLevel, d.LightGradient, d.FieldH, e));
}

void SettingsDialog::ConnectGeneralTab() {
  SettRec& d = s_.DlgSett;
  connect(FieldSizeSlide, &QSlider::valueChanged, this, [this, &d](int v) {
    // The size goes into the record first, since the labels are read back from it.
    FieldSizeChange(d, v);
    FieldWidthLabel->setText(QString::number(d.FieldW));
    FieldHeightLabel->setText(QString::number(d.FieldH));
  });
  // Ticking Toroidal ticks both wraps. Clearing one wrap while all three are ticked clears
  // Toroidal too, and this handler then clears the other wrap. Ticking the wraps one by one does
  // not tick Toroidal. The chain ends because SetCheck ignores a box that already has the wanted
  // state.
  connect(ToroidCheck, &QCheckBox::toggled, this, [this, &d](bool on) {
    SetCheck(WrapTopBottomCheck, on);
    SetCheck(WrapLeftRightCheck, on);
    // Read from the box after the nested handlers have run, so the record holds the state that the
    // box ended with.
    d.Toroidal = num::Flag(ToroidCheck->isChecked());
  });
  connect(WrapTopBottomCheck, &QCheckBox::toggled, this, [this, &d](bool on) {
    d.WrapTopBottom = num::Flag(on);
    if (!on) SetCheck(ToroidCheck, false);
  });
  connect(WrapLeftRightCheck, &QCheckBox::toggled, this, [this, &d](bool on) {
    d.WrapLeftRight = num::Flag(on);
    if (!on) SetCheck(ToroidCheck, false);
  });
  connect(UserSeedCheck, &QCheckBox::toggled, this, [this, &d](bool on) {
    d.SeedOn = num::Flag(on);
    UserSeedText->setEnabled(on);
  });
  connect(WasteText, &QLineEdit::textChanged, this, [this] {
    const double v = Num(WasteText);
    // The threshold goes straight into the world, with -1 standing for a typed 0: 400 is kept as
    // 400, 0 becomes -1. The arrows reach this through the box.
    w_.WasteThreshold = v == 0 ? int16_t{-1} : num::ToShort(v);
  });
  connect(WasteUpDn, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(WasteText, v); });
  connect(BuoyancyCheck, &QCheckBox::toggled, this, [&d](bool on) { d.Buoyancy = num::Flag(on); });

  connect(CorpseCheck, &QCheckBox::toggled, this, [this, &d](bool on) {
    // Turning corpses off greys the decay controls but leaves the stored amount, period and kind
    // in the record.
    d.CorpsesOn = num::Flag(on);
    for (QWidget* c : std::initializer_list<QWidget*>{DecayText, DecayUpDn[0], DecayUpDn[1], DecayPeriodText,
                                                      NoDecayOption, WasteOption, EnergyOption})
      c->setEnabled(on);
  });
  const std::pair<QRadioButton*, int16_t> kinds[] = {{NoDecayOption, 1}, {WasteOption, 2}, {EnergyOption, 3}};
  for (auto [button, kind] : kinds)
    connect(button, &QRadioButton::toggled, this, [&d, kind = kind](bool on) {
      // toggled also fires for the option that loses its mark; without the test that one could
      // write its old kind over the new one.
      if (on) d.DecayKind = kind;
    });
  // Stored when editing ends, not on each key, so a half-typed number does not reach the record.
  // 150 is cut to 100, and box and arrows then show 100.
  connect(DecayText, &QLineEdit::editingFinished, this, [this, &d] {
    const double x = std::clamp(Num(DecayText), 0.0, 100.0);
    d.DecayAmount = static_cast<float>(x);
    SetNumber(DecayText, x);
    SetRanged(DecayUpDn[0], num::ToLong(x));
  });
  connect(DecayUpDn[0], &QSpinBox::valueChanged, this, [this, &d](int v) {
    SetNumber(DecayText, v);
    // SetNumber does not make the box fire editingFinished, so the amount has to be stored here as
    // well.
    d.DecayAmount = static_cast<float>(v);
  });
  connect(DecayUpDn[1], &QSpinBox::valueChanged, this, [this, &d](int v) {
    SetNumber(DecayPeriodText, v);
    d.DecayEvery = static_cast<int16_t>(v);
  });
  connect(DecayPeriodText, &QLineEdit::editingFinished, this, [this, &d] { d.DecayEvery = Short(DecayPeriodText); });

  // Spinners without a handler of their own show their value in their box.
  for (auto [spin, box] : {std::pair{MaxPopUpDn, MaxPopText}, std::pair{MinVegUpDn, MinVegText},
                           std::pair{RegrowCountUpDn, RegrowCountText}, std::pair{RegrowWaitUpDn, RegrowWaitText},
                           std::pair{DayLengthUpDn, DayLengthText}})
    connect(spin, &QSpinBox::valueChanged, this, [box = box](int v) { SetNumber(box, v); });

  connect(PondCheck, &QCheckBox::toggled, this, [this, &d](bool on) {
    d.PondActive = num::Flag(on);
    for (QWidget* c : std::initializer_list<QWidget*>{LightText, LightUpDn, GradientText, GradientUpDn})
      c->setEnabled(on);
    if (on) {
      // CorpseCheck's own handler does not run here, as its tick is unchanged, so the flag is
      // stored and the decay controls are enabled by hand. They follow the corpse tick, not the
      // pond's.
      CorpseCheck->setEnabled(true);
      d.CorpsesOn = num::Flag(CorpseCheck->isChecked());
      for (QWidget* c : std::initializer_list<QWidget*>{DecayText, DecayUpDn[0], DecayUpDn[1], DecayPeriodText,
                                                        NoDecayOption, WasteOption, EnergyOption})
        c->setEnabled(CorpseCheck->isChecked());
    } else {
      for (QWidget* c : std::initializer_list<QWidget*>{DecayText, DecayUpDn[0], DecayUpDn[1]}) c->setEnabled(false);
    }
  });
  connect(LightText, &QLineEdit::editingFinished, this, [this, &d] {
    const double x = std::clamp(Num(LightText), 0.0, 1000.0);
    SetRanged(LightUpDn, num::ToLong(x));
    // Stored here as well because the arrows' handler runs only if their value moves: typing 100
    // when they already hold 100 sets nothing off.
    d.LightLevel = num::ToShort(x);
  });
  connect(LightUpDn, &QSpinBox::valueChanged, this, [this, &d](int v) {
    SetNumber(LightText, v);
    d.LightLevel = static_cast<int16_t>(v);
    // Writing the box above may already have redrawn the strata with the old level, so this draw,
    // after the store, is the one that shows v.
    DrawLightStrata();
  });
  connect(GradientText, &QLineEdit::editingFinished, this, [this, &d] {
    // 20 is the limit because the arrows end at 100, five times as much. Typing 25 leaves 20 in
    // the box and the record and 100 in the arrows.
    if (Num(GradientText) > 20) GradientText->setText(QStringLiteral("20"));
    d.LightGradient = static_cast<float>(Num(GradientText));
    // A typed 3 gives 15 for the arrows, whose handler divides by 5 and arrives at 3 again.
    SetRanged(GradientUpDn, num::ToLong(Num(GradientText) * 5));
  });
  connect(GradientUpDn, &QSpinBox::valueChanged, this, [this, &d](int v) {
    // Dividing by 5.0 keeps the fraction: 7 gives 1.4, where whole-number division would give 1.
    const double x = v / 5.0;
    SetNumber(GradientText, x);
    d.LightGradient = static_cast<float>(x);
    DrawLightStrata();
  });
  connect(LightText, &QLineEdit::textChanged, this, [this] { DrawLightStrata(); });
  connect(GradientText, &QLineEdit::textChanged, this, [this] { DrawLightStrata(); });
  connect(EnergyScalingText, &QLineEdit::textChanged, this, [this] {
    // SetText changes the box and so runs this handler once more inside itself; the nested run
    // finds 1 and goes no deeper. A text that reads as 0 is therefore replaced while the user is
    // still typing.
    if (Num(EnergyScalingText) == 0) SetText(EnergyScalingText, "1");
    DrawLightStrata();
  });
  connect(EnergyScalingUpDn, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(EnergyScalingText, v); });
  connect(DayCycleCheck, &QCheckBox::toggled, this, [this, &d](bool on) {
    d.DayCycleOn = num::Flag(on);
    DayLengthText->setEnabled(on);
    DayLengthUpDn->setEnabled(on);
  });
}

// The settings dialog's "Physics and Costs" and "Mutations" tabs.
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "control/session.h"
#include "common/numeric.h"
#include "common/settings_rec.h"
#include "world/world_state.h"
#include "storage/user_scripts.h"
#include "windows/settings_dialog.h"
#include "windows/settings_dialog_parts.h"

using namespace dlg;

// Creates the tab's widgets and stores each in a member pointer, with physics on the left and
// costs on the right. Nothing is connected here: ConnectPhysicsTab copies these pointers when it
// runs, so this method has to come first.
QWidget* SettingsDialog::BuildPhysicsTab() {
  auto* page = new QWidget;
  auto* cols = new QHBoxLayout(page);

  auto* phys = Frame("Physics");
  auto* pg = new QGridLayout(phys);
  // Holds the addresses of the member pointers, not the pointers themselves, so the loop below can
  // create each widget and assign it to its member.
  struct Row {
    QSlider** slider;
    QLabel** label;
    const char* name;
    const char* labelName;
    const char* caption;
  };
  const Row rows[] = {{&MovSlide, &MovLabel, "MovSlide", "MovLabel", "Movement Factor"},
                      {&FrictionSlide, &FrictionLabel, "FrictionSlide", "FrictionLabel", "Friction"},
                      {&GravitySlide, &GravityLabel, "GravitySlide", "GravityLabel", "Gravity"},
                      {&BrownianSlide, &BrownianLabel, "BrownianSlide", "BrownianLabel", "Brownian Motion"},
                      {&SwimSlide, &SwimLabel, "SwimSlide", "SwimLabel", "Swimming Factor"}};
  int r = 0;
  // The sliders carry whole numbers from 0 to 80. What a position means in the settings is decided
  // by the divisors in ConnectPhysicsTab.
  for (const Row& row : rows) {
    *row.slider = Slider(row.name, 0, 80);
    (*row.slider)->setFixedWidth(160);
    *row.label = Named(new QLabel(QStringLiteral(" 0")), row.labelName);
    (*row.label)->setMinimumWidth(50);
    pg->addWidget(Label(row.caption), r, 0);
    pg->addWidget(*row.slider, r, 1);
    pg->addWidget(*row.label, r, 2);
    ++r;
  }
  auto* toggles = Frame("Toggles");
  auto* tl = new QVBoxLayout(toggles);
  KEModeCheck = Check("KEModeCheck", "Kinetic Energy Mode");
  ZeroMomentum = Check("ZeroMomentum", "Zero Momentum");
  tl->addWidget(KEModeCheck);
  tl->addWidget(ZeroMomentum);
  // After the loop r is the first free row: with five sliders the toggles go to row 5, across all
  // three columns, and row 6 takes the spare height.
  pg->addWidget(toggles, r, 0, 1, 3);
  pg->setRowStretch(r + 1, 1);
  cols->addWidget(phys);

  auto* costs = Frame("Costs");
  auto* cg = new QGridLayout(costs);
  cg->addWidget(Notice("Label8", 6009,
                       "Here you can set values for some basic variables of the whole simulation. Every change "
                       "will take effect over the whole costs/benefits rates"),
                0, 0, 1, 4);
  ActiCost = Box("ActiCost", "0");
  // The cost spinners count in hundredths, because CostEdited and the spinner handlers divide by
  // 100. A top value of 2000 therefore means 20.00 in the box.
  ActUpDn = Named(new UpDown(0, 2000, 2), "ActUpDn");
  BoxRow(cg, 1, Label("Label19", 6002, "Cost of an execution condition"), ActiCost, ActUpDn);
  StoreCost = Box("StoreCost", "0");
  StoreUpDn = Named(new UpDown(0, 2000, 2), "StoreUpDn");
  BoxRow(cg, 2, Label("Label18", 6003, "Cost of a 'store' operation"), StoreCost, StoreUpDn);
  ChemCost = Box("ChemCost", "0");
  ChemUpDn = Named(new UpDown(0, 2000, 2), "ChemUpDn");
  BoxRow(cg, 3, Label("Label17", 6004, "Cost of a chemical emission"), ChemCost, ChemUpDn);
  MoveCost = Box("MoveCost", "0");
  // This one ends at 1000, so the movement cost stops at 10.00 where the three costs above go up
  // to 20.00.
  MoveCostUpDn = Named(new UpDown(0, 1000, 1), "MoveCostUpDn");
  BoxRow(cg, 4, "Movement cost per acceleration point", MoveCost, MoveCostUpDn);
  cg->addWidget(Label("Label16", 6005, "Energy exchanged on hit:"), 5, 0, 1, 3);
  ExchangeProp = Tagged(Option("ExchangeProp", "Proportional"), 6006);
  ExchangeFix = Tagged(Option("ExchangeFix", "Fixed"), 6007);
  ShareText = Box("ShareText", "0");
  ShareUpDn = Named(new UpDown(0, 10000, 2), "ShareUpDn");
  // Both radio buttons go into the same grid and so get the same parent, which is what makes Qt
  // treat them as exclusive. Moving one into a frame of its own would let both be on.
  cg->addWidget(ExchangeProp, 6, 0);
  cg->addWidget(ShareText, 6, 1);
  cg->addWidget(ShareUpDn, 6, 2);
  cg->addWidget(Label("%"), 6, 3);
  FixedText = Box("FixedText", "0");
  // Unlike the spinners above, this one holds whole energy units, not hundredths; its handler
  // copies the value unscaled.
  FixedUpDn = Named(new UpDown(0, 10000, 10), "FixedUpDn");
  cg->addWidget(ExchangeFix, 7, 0);
  cg->addWidget(FixedText, 7, 1);
  cg->addWidget(FixedUpDn, 7, 2);
  cg->setRowStretch(8, 1);
  cols->addWidget(costs);
  return page;
}

void SettingsDialog::CostEdited(QLineEdit* box, UpDown* spin, double divisor) {
  // The limits come from the spinner, so changing its range changes what may be typed. For ActUpDn
  // a typed 30 is cut to 20.
  const double x = std::clamp(Num(box), spin->minimum() / 100.0, spin->maximum() / 100.0);
  const int before = spin->value();
  const int v = static_cast<int>(num::FloorClamp(x * 100, spin->minimum(), spin->maximum()));
  // The field first takes the typed value; a changed spinner then puts it on its step.
  SettRec& d = s_.DlgSett;
  const float field = static_cast<float>(x / divisor);
  // The spinner identifies the row. Each row has its own spinner, so one of these tests matches; a
  // new cost row needs a line here as well as one in ConnectPhysicsTab.
  if (spin == ActUpDn) d.CostCond = field;
  if (spin == StoreUpDn) d.CostStore = field;
  if (spin == ChemUpDn) d.CostChem = field;
  if (spin == MoveCostUpDn) d.CostMove = field;
  if (spin == ShareUpDn) d.ExchangeShare = field;
  // The spinner has only whole hundredths, so a finer typed value can leave it unmoved. With the
  // spinner at 150, typing 1.504 gives v = 150 again, and the field keeps 1.504 / divisor instead
  // of being overwritten by the spinner's handler.
  if (v != before) spin->setValue(v);
}

// Links the widgets to s_.DlgSett in both directions of editing. The lambdas capture d by
// reference, which is fine after this method returns because d itself refers to s_.DlgSett and not
// to a local; the session must outlive the connections.
void SettingsDialog::ConnectPhysicsTab() {
  SettRec& d = s_.DlgSett;
  // One slider with the settings field it drives. The pointer to member lets a single lambda serve
  // all five fields.
  struct SliderField {
    QSlider* slider;
    QLabel* label;
    float SettRec::*field;
    double divisor;
  };
  // The divisor turns the 0 to 80 slider range into the field's range: MoveFactor ends at 0.8,
  // Friction, Gravity and Brownian at 8, and SwimFactor at 1.6.
  for (const SliderField& s : {SliderField{MovSlide, MovLabel, &SettRec::MoveFactor, 100},
                               SliderField{FrictionSlide, FrictionLabel, &SettRec::Friction, 10},
                               SliderField{GravitySlide, GravityLabel, &SettRec::Gravity, 10},
                               SliderField{BrownianSlide, BrownianLabel, &SettRec::Brownian, 10},
                               SliderField{SwimSlide, SwimLabel, &SettRec::SwimFactor, 50}})
    connect(s.slider, &QSlider::valueChanged, this, [&d, s](int v) {
      // Reads as d.*(s.field), since member access binds tighter than .*; a Friction slider at 35
      // stores 3.5. The label is written from the stored field, so it shows what the simulation
      // settings really hold. The lambda owns a copy of s because the loop's list is gone when the
      // signal comes.
      d.*s.field = static_cast<float>(v / s.divisor);
      s.label->setText(Q(BlankNumber(d.*s.field)));
    });

  // The two divisors must describe the same scale: spinDivisor is 100 times boxDivisor, because
  // the spinner counts hundredths of what the box shows. The blank flag picks which of the two
  // number formats the spinner handler writes.
  struct CostRow {
    QLineEdit* box;
    UpDown* spin;
    float SettRec::*field;
    double boxDivisor, spinDivisor;
    bool blank;
  };
  for (const CostRow& c : {CostRow{ActiCost, ActUpDn, &SettRec::CostCond, 5, 500, true},
                           CostRow{StoreCost, StoreUpDn, &SettRec::CostStore, 5, 500, true},
                           CostRow{ChemCost, ChemUpDn, &SettRec::CostChem, 1, 100, true},
                           CostRow{MoveCost, MoveCostUpDn, &SettRec::CostMove, 1, 100, false},
                           CostRow{ShareText, ShareUpDn, &SettRec::ExchangeShare, 1, 100, true}}) {
    // Waits for Enter or loss of focus, so a half-typed number is neither limited nor stored.
    connect(c.box, &QLineEdit::editingFinished, this,
            [this, c] { CostEdited(c.box, c.spin, c.boxDivisor); });
    // Setting a box's text from code does not emit editingFinished, so this handler does not lead
    // back into CostEdited.
    connect(c.spin, &QSpinBox::valueChanged, this, [&d, c](int v) {
      SetText(c.box, c.blank ? BlankNumber(v / 100.0) : PlainNumber(v / 100.0));
      // With StoreUpDn at 250 the box shows 2.5 and CostStore becomes 250 / 500 = 0.5.
      d.*c.field = static_cast<float>(v / c.spinDivisor);
    });
  }
  connect(FixedText, &QLineEdit::editingFinished, this, &SettingsDialog::FixedExchangeEdited);
  connect(FixedUpDn, &QSpinBox::valueChanged, this, [this, &d](int v) {
    // The spinner ends at 10000, well below the 32767 an int16_t can hold, so the cast loses
    // nothing.
    d.ExchangeFixed = static_cast<int16_t>(v);
    SetNumber(FixedText, v);
  });
  // A click changes both buttons, so both handlers run. They write the same answer in either
  // order: proportional when ExchangeProp is on, or equally when ExchangeFix is off.
  connect(ExchangeProp, &QRadioButton::toggled, this, [this, &d] { d.ExchangeIsProp = num::Flag(ExchangeProp->isChecked()); });
  connect(ExchangeFix, &QRadioButton::toggled, this, [this, &d] { d.ExchangeIsProp = num::Flag(!ExchangeFix->isChecked()); });
}

// Stores the typed fixed exchange directly. The limit is applied before the conversion to a short,
// so a typed 40000 becomes 10000 and cannot overflow.
void SettingsDialog::FixedExchangeEdited() {
  const double x = std::clamp(Num(FixedText), 0.0, 10000.0);
  s_.DlgSett.ExchangeFixed = num::ToShort(x);
}

// ---------------------------------------------------------------- mutations

QWidget* SettingsDialog::BuildMutationsTab() {
  // The left column holds the multiplier and the oscillation, the right one the scripts.
  // ConnectMutationsTab uses the pointers set here and has to run afterwards.
  auto* page = new QWidget;
  auto* cols = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  cols->addLayout(left);

  auto* mult = Frame("Current Multiplier");
  auto* mg = new QGridLayout(mult);
  mg->addWidget(Notice("Label31", 5005,
                       "Here you can set a multiplier of the global mutation rates. Useful to increase genetic "
                       "variability (rate high) or to reduce it via selection (rate low)"),
                0, 0, 1, 3);
  MutFactorLabel = Named(new QLabel(QStringLiteral("1/ 1 X")), "MutFactorLabel");
  MutFactorLabel->setAlignment(Qt::AlignCenter);
  mg->addWidget(MutFactorLabel, 1, 0, 1, 3);
  // The slider holds an exponent of two, so its middle position 0 means a factor of 1, the value
  // the label starts with.
  MutFactorSlide = Slider("MutFactorSlide", -5, 5);
  // One page step of 5 goes from the middle to either end.
  MutFactorSlide->setPageStep(5);
  MutFactorSlide->setTickPosition(QSlider::TicksBelow);
  mg->addWidget(Label("Label14", 5003, "low"), 2, 0);
  mg->addWidget(MutFactorSlide, 2, 1);
  mg->addWidget(Label("Label15", 5004, "high"), 2, 2);
  left->addWidget(mult);

  auto* osc = Frame("Oscillation Frequency");
  auto* og = new QGridLayout(osc);
  MutOscill = Tagged(Check("MutOscill", "Make mutation fraquency oscillating between 16x and 1/16x"), 5101);
  og->addWidget(MutOscill, 0, 0, 1, 3);
  CyclesHi = Box("CyclesHi", "10000");
  CyclesHiUpDn = Named(new UpDown(5000, 500000, 5000), "CyclesHiUpDn");
  // The box and the spinner are given the same start value by hand, because no handler links them
  // yet.
  CyclesHiUpDn->setValue(10000);
  BoxRow(og, 1, Label("Label3", 5102, "Cycles at 16x"), CyclesHi, CyclesHiUpDn);
  CyclesLo = Box("CyclesLo", "100000");
  CyclesLoUpDn = Named(new UpDown(5000, 500000, 5000), "CyclesLoUpDn");
  CyclesLoUpDn->setValue(100000);
  BoxRow(og, 2, Label("Label9", 5103, "Cycles at 1/16x"), CyclesLo, CyclesLoUpDn);
  left->addWidget(osc);
  left->addStretch();

  auto* scripts = Frame("Scripts");
  auto* sl = new QVBoxLayout(scripts);
  ScriptsCheck = Check("ScriptsCheck", "DNA Scripts Enabled");
  sl->addWidget(ScriptsCheck);
  auto* choices = new QHBoxLayout;
  ScriptCondition = Named(new QComboBox, "ScriptCondition");
  ScriptItem = Named(new QComboBox, "ScriptItem");
  ScriptAction = Named(new QComboBox, "ScriptAction");
  for (QComboBox* c : {ScriptCondition, ScriptItem, ScriptAction}) {
    c->setMinimumWidth(150);
    choices->addWidget(c);
  }
  sl->addLayout(choices);
  ScriptList = Named(new QListWidget, "ScriptList");
  ScriptList->setMinimumWidth(480);
  sl->addWidget(ScriptList);
  auto* buttons = new QHBoxLayout;
  AddScriptButton = Button("AddScriptButton", "Add Script");
  DeleteScriptButton = Button("DeleteScriptButton", "Delete Selected Script");
  buttons->addWidget(AddScriptButton);
  buttons->addWidget(DeleteScriptButton);
  sl->addLayout(buttons);
  cols->addWidget(scripts);
  return page;
}

// Rebuilds the three choice lists, the script list and the check box from the world and the
// session. It runs again after each successful add or delete, which also puts the three choices
// back on their captions.
void SettingsDialog::ShowScripts() {
  const ScriptCombos lists = ScriptCombosFill(w_);
  auto fill = [](QComboBox* box, const std::vector<std::string>& items, const char* caption) {
    box->clear();
    box->setEditable(false);
    // The caption takes index 0, so the real choices start at index 1.
    box->addItem(QString::fromLatin1(caption));
    for (const std::string& s : items) box->addItem(Q(s));
    box->setCurrentIndex(0);
  };
  fill(ScriptCondition, lists.Condition, kConditionCaption);
  fill(ScriptItem, lists.Item, kItemCaption);
  fill(ScriptAction, lists.Action, kActionCaption);
  ScriptList->clear();
  for (const std::string& line : ScriptsToList(w_)) ScriptList->addItem(Q(line));
  SetCheck(ScriptsCheck, s_.DNACheck);
}

void SettingsDialog::ConnectMutationsTab() {
  SettRec& d = s_.DlgSett;
  connect(MutFactorSlide, &QSlider::valueChanged, this, [this, &d](int v) {
    // Computes 2 to the power v: -3 gives 0.125, 4 gives 16, and the ends are 1/32 and 32. Powers
    // of two are exact in a float, so the cast rounds nothing.
    d.MutFactor = static_cast<float>(std::ldexp(1.0, v));
    MutFactorLabel->setText(Q(MutLabel(d.MutFactor)));
  });
  connect(MutOscill, &QCheckBox::toggled, this, [&d](bool on) { d.MutSwing = num::Flag(on); });
  // Follows each keystroke, so the field also takes the numbers passed through while typing, and
  // the spinner's limits are not applied to them.
  connect(CyclesHi, &QLineEdit::textChanged, this, [this, &d] { d.SwingHighCycles = Long(CyclesHi); });
  connect(CyclesLo, &QLineEdit::textChanged, this, [this, &d] { d.SwingLowCycles = Long(CyclesLo); });
  // The spinner handlers write only their box; the settings field is written in one place, the
  // box's textChanged handler.
  connect(CyclesHiUpDn, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(CyclesHi, v); });
  connect(CyclesLoUpDn, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(CyclesLo, v); });
  // The script switch lives in the session and the scripts in the world, not in DlgSett, so these
  // edits bypass the dialog's settings record.
  connect(ScriptsCheck, &QCheckBox::toggled, this, [this](bool on) { s_.DNACheck = on; });
  connect(AddScriptButton, &QPushButton::clicked, this, [this] {
    // The list is rebuilt only when ScriptAdd accepts the three texts. After a refusal the user's
    // choices stay as they were.
    if (ScriptAdd(w_, S(ScriptCondition->currentText()), S(ScriptItem->currentText()), S(ScriptAction->currentText())))
      ShowScripts();
  });
  connect(DeleteScriptButton, &QPushButton::clicked, this, [this] {
    // The current item may be null, or current without being selected; in both cases an empty text
    // is passed on. A script is named by its whole list line, so the lines shown must stay exactly
    // what ScriptsToList returned.
    const QListWidgetItem* it = ScriptList->currentItem();
    if (ScriptDelete(w_, it && it->isSelected() ? S(it->text()) : std::string())) ShowScripts();
  });
}

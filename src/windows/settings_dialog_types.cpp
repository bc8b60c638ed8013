// The settings dialog's species tab: the list of species and the start properties
// of the selected one.
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cmath>

#include "control/session.h"
#include "common/numeric.h"
#include "common/settings_rec.h"
#include "common/string_table.h"
#include "world/world_state.h"
#include "settings/type_list.h"
#include "windows/colour_picker.h"
#include "windows/settings_dialog.h"
#include "windows/settings_dialog_parts.h"
#include "windows/skin_preview.h"

using namespace dlg;

namespace {
constexpr const char* kAddFilter = "Dna or organism file(*.txt;*.org)|*.txt;*.org";
constexpr const char* kDupFilter = "Dna file(*.txt)|*.txt";
// Both the button captions and the click handlers read these tables by the same index, so a
// caption cannot differ from the value it sets. The values must stay within the spinners' ranges,
// 0 to 200 copies and 10 to 32000 energy.
constexpr int kQty[4] = {5, 10, 15, 30};
constexpr int kNrg[4] = {3000, 4000, 5000, 30000};
}  // namespace

// Builds the species list on the left and the properties of the selected species on the right. The
// widgets get their values later, from ShowSpecies.
QWidget* SettingsDialog::BuildSpeciesTab() {
  auto* page = new QWidget;
  auto* top = new QHBoxLayout(page);

  auto* left = new QVBoxLayout;
  left->addWidget(Label("Label1", 2002, "Loaded species"));
  // A row number in this list is used directly as the index into DlgSett.Species, so the list and
  // the array must keep the same order and change together. Sorting the list would break that.
  SpeciesList = Named(new QListWidget, "SpeciesList");
  SpeciesList->setFixedWidth(190);
  left->addWidget(SpeciesList);
  AddSpeciesButton = Tagged(Button("AddSpeciesButton", "Add species"), 2003);
  AddSpeciesButton->setToolTip(QStringLiteral("Add a new robot type to the simulation"));
  DuplicateSpeciesButton = Tagged(Button("DuplicateSpeciesButton", "Duplicate Species"), 2006);
  DuplicateSpeciesButton->setToolTip(AddSpeciesButton->toolTip());
  DeleteSpeciesButton = Tagged(Button("DeleteSpeciesButton", "Delete species"), 2004);
  DeleteAllButton = Tagged(Button("DeleteAllButton", "Delete all"), 2005);
  for (QPushButton* b : {AddSpeciesButton, DuplicateSpeciesButton, DeleteSpeciesButton, DeleteAllButton})
    left->addWidget(b);
  left->addWidget(Label("Label36", 2100, "Comments on the species"));
  CommentBox = Named(new QPlainTextEdit, "CommentBox");
  CommentBox->setFixedSize(190, 110);
  left->addWidget(CommentBox);
  top->addLayout(left);

  PropertiesFrame =
      Tagged(Named(new QGroupBox(QStringLiteral("Species starting properties")), "PropertiesFrame"), 2010);
  auto* g = new QGridLayout(PropertiesFrame);
  // A row of four buttons that put preset values into the box above them.
  auto presetRow = [&](int row, const char* name, const int (&values)[4], std::array<QPushButton*, 4>& buttons) {
    // Each preset row spans the four columns below its box. The buttons land in the caller's array
    // in table order, which ConnectSpeciesTab relies on.
    auto* line = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
      buttons[i] = Button(name, std::to_string(values[i]).c_str());
      line->addWidget(buttons[i]);
    }
    g->addLayout(line, row, 0, 1, 4);
  };
  QuantityText = Box("QuantityText", "");
  QuantityText->setToolTip(QStringLiteral("Set the initial number of copies for this robot type"));
  QuantityUpDn = Named(new UpDown(0, 200, 1), "QuantityUpDn");
  BoxRow(g, 0, Label("Label2", 2011, "Individuals"), QuantityText, QuantityUpDn);
  presetRow(1, "QuantityPresets", kQty, QuantityPresets);
  EnergyText = Box("EnergyText", "");
  EnergyText->setToolTip(QStringLiteral("Initial energy assigned to this type"));
  // The top of 32000 stays under 32767, the largest value of a 16-bit short.
  EnergyUpDn = Named(new UpDown(10, 32000, 500), "EnergyUpDn");
  BoxRow(g, 2, Label("Label6", 2012, "Starting energy"), EnergyText, EnergyUpDn);
  presetRow(3, "EnergyPresets", kNrg, EnergyPresets);
  ColourChoice = Named(new QComboBox, "ColourChoice");
  // The entries are added in index order because ChooseSpeciesColour compares the chosen index
  // with the SpecColour values.
  for (int i = 0; i < kSpecColourItems; ++i) ColourChoice->addItem(QString::fromLatin1(SpecColourCaption(i)));
  ColourChoice->setToolTip(QStringLiteral("Initial colour"));
  g->addWidget(Label("Label5", 2015, "Colour"), 4, 0);
  g->addWidget(ColourChoice, 4, 1, 1, 3);
  VegetableCheck = Tagged(Check("VegetableCheck", "Vegetable (autotroph)"), 2013);
  VegetableCheck->setToolTip(QStringLiteral("Feed automatically this type (only for vegetables)"));
  BlockedCheck = Tagged(Check("BlockedCheck", "Blocked"), 2122);
  g->addWidget(VegetableCheck, 5, 0, 1, 4);
  g->addWidget(BlockedCheck, 6, 0, 1, 4);
  MutationRatesButton = Tagged(Button("MutationRatesButton", "Mutation rates"), 2016);
  MutationRatesButton->setToolTip(QStringLiteral("Sets the initial mutation rates for this type"));
  g->addWidget(MutationRatesButton, 7, 0, 1, 4);

  auto* skinFrame = Tagged(Named(new QGroupBox(QStringLiteral("Skin")), "SkinFrame"), 2121);
  auto* skinBox = new QHBoxLayout(skinFrame);
  Skin = Named(new SkinPreview, "Skin");
  skinBox->addWidget(Skin);
  SkinButton = Tagged(Button("SkinButton", "Change"), 2120);
  skinBox->addWidget(SkinButton);
  g->addWidget(skinFrame, 8, 0, 1, 4);

  // The mini-map draws its own frame and its caption "Starting position".
  RegionFrame = Named(new QGroupBox, "RegionFrame");
  RegionFrame->setFlat(true);
  auto* regionBox = new QVBoxLayout(RegionFrame);
  regionBox->setContentsMargins(0, 0, 0, 0);
  RegionMap = MakeRegionEditor();
  regionBox->addWidget(RegionMap);
  // The map stands in column 4 beside rows 0 to 8; row 9 below takes the spare height.
  g->addWidget(RegionFrame, 0, 4, 9, 1, Qt::AlignTop);
  g->setRowStretch(9, 1);
  top->addWidget(PropertiesFrame);
  return page;
}

void SettingsDialog::ConnectSpeciesTab() {
  connect(AddSpeciesButton, &QPushButton::clicked, this, &SettingsDialog::AddSpecies);
  connect(DuplicateSpeciesButton, &QPushButton::clicked, this, &SettingsDialog::DuplicateSpecies);
  connect(DeleteSpeciesButton, &QPushButton::clicked, this, &SettingsDialog::DeleteSelectedSpecies);
  connect(DeleteAllButton, &QPushButton::clicked, this, &SettingsDialog::DeleteAllSpecies);
  connect(SpeciesList, &QListWidget::itemSelectionChanged, this, &SettingsDialog::SelectSpecies);
  connect(SkinButton, &QPushButton::clicked, this, &SettingsDialog::ChangeSkin);
  connect(MutationRatesButton, &QPushButton::clicked, this, &SettingsDialog::EditMutationRates);
  // Uses activated, which only a choice by the user emits. ShowSpecies can thus set the list's
  // index without drawing a new random colour or opening the colour picker.
  connect(ColourChoice, qOverload<int>(&QComboBox::activated), this, &SettingsDialog::ChooseSpeciesColour);
  // Finds the selected species anew at each call, since the selection changes while the
  // connections stay. It gives null when the index is outside the slots, and the handlers then
  // leave the settings alone.
  auto sel = [this]() -> SpeciesRec* {
    return SelectedSpecies >= 0 && SelectedSpecies < kSpeciesSlots ? &s_.DlgSett.Species[SelectedSpecies] : nullptr;
  };
  connect(QuantityText, &QLineEdit::textChanged, this, [this, sel] {
    // The typed number goes to the species first, then the spinner is brought into line. The
    // spinner follows even when no species is selected.
    if (SpeciesRec* s = sel()) s->Quantity = Short(QuantityText);
    SetRanged(QuantityUpDn, Short(QuantityText));
  });
  connect(EnergyText, &QLineEdit::textChanged, this, [this, sel] {
    if (SpeciesRec* s = sel()) s->StartNrg = Short(EnergyText);
    SetRanged(EnergyUpDn, Short(EnergyText));
  });
  connect(QuantityUpDn, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(QuantityText, v); });
  connect(EnergyUpDn, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(EnergyText, v); });
  for (int i = 0; i < 4; ++i) {
    // A preset only changes the text, so the box's own handler updates the species and the spinner
    // just as for a typed number.
    connect(QuantityPresets[i], &QPushButton::clicked, this,
            [this, i] { QuantityText->setText(QString::number(kQty[i])); });
    connect(EnergyPresets[i], &QPushButton::clicked, this,
            [this, i] { EnergyText->setText(QString::number(kNrg[i])); });
  }
  connect(VegetableCheck, &QCheckBox::toggled, this, [sel](bool on) {
    if (SpeciesRec* s = sel()) s->IsVeg = num::Flag(on);
  });
  connect(BlockedCheck, &QCheckBox::toggled, this, [sel](bool on) {
    if (SpeciesRec* s = sel()) s->Blocked = num::Flag(on);
  });
}

// Asks for a DNA file with the given filter and appends it to the list as a new
// species; its index, or -1 when nothing was added.
int SettingsDialog::AddChosenSpecies(const char* filter) {
  SettRec& d = s_.DlgSett;
  const std::string path = w_.host.dialogs->ChooseOpenFile(LocalTexts().MsgChooseDna, w_.MainDir + "/robots", filter);
  // Cancelling leaves the settings and the list untouched.
  if (path.empty()) return -1;
  int32_t rw = 0, rh = 0;
  NewRegionSize(rw, rh);
  // A negative result means no species was added, so the count and the list must not grow; both
  // change only after this check.
  const int k = additem(d, w_.MainDir, path, rw, rh, w_.rng);
  if (k < 0) return -1;
  d.SpeciesCount = static_cast<int16_t>(d.SpeciesCount + 1);
  // Keeps the list's signals from reaching SelectSpecies while the row is added. The former state
  // is restored, not simply switched to false, so an outer block stays in force.
  const bool was = SpeciesList->blockSignals(true);
  SpeciesList->addItem(Q(d.Species[k].dnafile));
  SpeciesList->blockSignals(was);
  return k;
}

void SettingsDialog::AddSpecies() {
  // Checked before the file dialog opens, so the user is not asked for a file that has no room.
  if (SpeciesListFull(s_.DlgSett)) return;
  AddChosenSpecies(kAddFilter);
}

void SettingsDialog::DuplicateSpecies() {
  SettRec& d = s_.DlgSett;
  // The source row is read before the list grows. The new row goes to the end, so this index still
  // names the same species when duplitem runs.
  const int from = SpeciesList->currentRow();
  if (from < 0 || !SpeciesList->currentItem() || !SpeciesList->currentItem()->isSelected() || SpeciesListFull(d))
    return;
  const int k = AddChosenSpecies(kDupFilter);
  // The new slot is first filled from a DNA file of its own; duplitem then works from the selected
  // species onto slot k.
  if (k >= 0) duplitem(d, from, k);
}

void SettingsDialog::DeleteSelectedSpecies() {
  const int s = SpeciesList->currentRow();
  if (s < 0 || !SpeciesList->currentItem()->isSelected()) return;
  // The settings come first: if the species cannot be deleted there, the list keeps its row and
  // the two still match.
  if (!DeleteSpecies(s_.DlgSett, s)) return;
  // Taking out the current row moves the current item to a neighbour. Without the block,
  // SelectSpecies could run in the middle of the removal and show that neighbour.
  const bool was = SpeciesList->blockSignals(true);
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete SpeciesList->takeItem(s);
  SpeciesList->clearSelection();
  SpeciesList->setCurrentRow(-1);
  SpeciesList->blockSignals(was);
  EnableSpeciesProps(false);
}

void SettingsDialog::DeleteAllSpecies() {
  ClearSpecList(s_.DlgSett);
  const bool was = SpeciesList->blockSignals(true);
  SpeciesList->clear();
  SpeciesList->blockSignals(was);
  s_.DlgSett.SpeciesCount = 0;
  EnableSpeciesProps(false);
}

// Disabling the group box also disables all the widgets inside it, so no property can be edited
// while no species is selected.
void SettingsDialog::EnableSpeciesProps(bool on) { PropertiesFrame->setEnabled(on); }

void SettingsDialog::SelectSpecies() {
  const int k = SpeciesList->currentRow();
  // The current row can remain set when its item is not selected, so both are checked.
  if (k < 0 || !SpeciesList->currentItem() || !SpeciesList->currentItem()->isSelected()) return;
  EnableSpeciesProps(true);
  // Must be set before ShowSpecies. That method fills the text boxes, whose handlers write to the
  // species at SelectedSpecies; with the old index they would put the new species' numbers into
  // the old one.
  SelectedSpecies = static_cast<int16_t>(k);
  ShowSpecies(k);
}

// Shows species k in all property widgets. The index is used unchecked for the array, so k must be
// a valid slot, and SelectedSpecies must already equal it.
void SettingsDialog::ShowSpecies(int k) {
  SpeciesRec& sp = s_.DlgSett.Species[k];
  DrawSkin(k);
  const std::string& propsFor = LocalTexts().MsgPropsFor;
  // A built-in English title stands in when the string table has no text.
  PropertiesFrame->setTitle(Q(propsFor.empty() ? std::string("Properties for:") : propsFor) + Q(sp.dnafile));
  // This triggers the box's handler, which writes the same number back to the same species and
  // moves the spinner.
  QuantityText->setText(QString::number(sp.Quantity));
  EnergyText->setText(QString::number(sp.StartNrg));
  Skin->SetColour(sp.SpecColor);
  // The colour list shows this species' colour, not the one chosen for the last.
  ColourChoice->setCurrentIndex(SpecColourShown(sp));
  ShowRegion(k);
  SetCheck(VegetableCheck, sp.IsVeg != 0);
  SetCheck(BlockedCheck, sp.Blocked != 0);
  // A comment comes from any DNA file: it is shown as text, never interpreted.
  CommentBox->setPlainText(Q(sp.Comment));
}

void SettingsDialog::ChooseSpeciesColour(int index) {
  if (SelectedSpecies < 0 || SelectedSpecies >= kSpeciesSlots || index < 0) return;
  SpeciesRec& sp = s_.DlgSett.Species[SelectedSpecies];
  // Starts from the preset for the index; the Random and Custom entries replace it below.
  int32_t colour = SpecColourPreset(index);
  if (index == static_cast<int>(SpecColour::Random)) colour = RandomColour(w_.rng);
  if (index == static_cast<int>(SpecColour::Custom)) {
    ColourPicker picker(this);
    picker.colour = sp.SpecColor;
    picker.chosen = false;
    picker.useClicked = false;
    // Blocks until the picker closes, so its fields hold the outcome on the next line. Without a
    // choice, the picker's previousColour is used.
    picker.exec();
    colour = picker.chosen ? picker.colour : picker.previousColour;
  }
  sp.SpecColor = colour;
  // The index is kept beside the colour, as the colour alone cannot tell a random or custom pick
  // from a preset.
  sp.ColourPick = static_cast<int16_t>(index);
  Skin->SetColour(colour);
}

void SettingsDialog::ChangeSkin() {
  const int k = SpeciesList->currentRow();
  if (k < 0 || !SpeciesList->currentItem()->isSelected()) return;
  // Changes the species' record in place; the preview has its own data and needs the DrawSkin call
  // to follow.
  RandomSkin(s_.DlgSett.Species[k], w_.rng, kRobotBox);
  DrawSkin(k);
}

void SettingsDialog::DrawSkin(int k) {
  if (k < 0 || k >= kSpeciesSlots) return;
  Skin->SetSkin(s_.DlgSett.Species[k].Skin);
}

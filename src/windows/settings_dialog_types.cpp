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
constexpr int kQty[4] = {5, 10, 15, 30};
constexpr int kNrg[4] = {3000, 4000, 5000, 30000};
}  // namespace

QWidget* SettingsDialog::BuildSpeciesTab() {
  auto* page = new QWidget;
  auto* top = new QHBoxLayout(page);

  auto* left = new QVBoxLayout;
  left->addWidget(Label("Label1", 2002, "Loaded species"));
  SpecList = Named(new QListWidget, "SpecList");
  SpecList->setFixedWidth(190);
  left->addWidget(SpecList);
  AddSpec = Tagged(Button("AddSpec", "Add species"), 2003);
  AddSpec->setToolTip(QStringLiteral("Add a new robot type to the simulation"));
  DuplicaButt = Tagged(Button("DuplicaButt", "Duplicate Species"), 2006);
  DuplicaButt->setToolTip(AddSpec->toolTip());
  DelSpec = Tagged(Button("DelSpec", "Delete species"), 2004);
  ClearSpec = Tagged(Button("ClearSpec", "Delete all"), 2005);
  for (QPushButton* b : {AddSpec, DuplicaButt, DelSpec, ClearSpec}) left->addWidget(b);
  left->addWidget(Label("Label36", 2100, "Comments on the species"));
  CommentBox = Named(new QPlainTextEdit, "CommentBox");
  CommentBox->setFixedSize(190, 110);
  left->addWidget(CommentBox);
  top->addLayout(left);

  Frame1 = Tagged(Named(new QGroupBox(QStringLiteral("Species starting properties")), "Frame1"), 2010);
  auto* g = new QGridLayout(Frame1);
  // A row of four buttons that put preset values into the box above them.
  auto presetRow = [&](int row, const char* name, const int (&values)[4], std::array<QPushButton*, 4>& buttons) {
    auto* line = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
      buttons[i] = Button(name, std::to_string(values[i]).c_str());
      line->addWidget(buttons[i]);
    }
    g->addLayout(line, row, 0, 1, 4);
  };
  SpecQty = Box("SpecQty", "");
  SpecQty->setToolTip(QStringLiteral("Set the initial number of copies for this robot type"));
  UpDown1 = Named(new UpDown(0, 200, 1), "UpDown1");
  BoxRow(g, 0, Label("Label2", 2011, "Individuals"), SpecQty, UpDown1);
  presetRow(1, "IndNum", kQty, IndNum);
  SpecNrg = Box("SpecNrg", "");
  SpecNrg->setToolTip(QStringLiteral("Initial energy assigned to this type"));
  UpDown3 = Named(new UpDown(10, 32000, 500), "UpDown3");
  BoxRow(g, 2, Label("Label6", 2012, "Starting energy"), SpecNrg, UpDown3);
  presetRow(3, "InNrg", kNrg, InNrg);
  SpecCol = Named(new QComboBox, "SpecCol");
  for (int i = 0; i < kSpecColourItems; ++i) SpecCol->addItem(QString::fromLatin1(SpecColourCaption(i)));
  SpecCol->setToolTip(QStringLiteral("Initial colour"));
  g->addWidget(Label("Label5", 2015, "Colour"), 4, 0);
  g->addWidget(SpecCol, 4, 1, 1, 3);
  SpecVeg = Tagged(Check("SpecVeg", "Vegetable (autotroph)"), 2013);
  SpecVeg->setToolTip(QStringLiteral("Feed automatically this type (only for vegetables)"));
  BlockSpec = Tagged(Check("BlockSpec", "Blocked"), 2122);
  g->addWidget(SpecVeg, 5, 0, 1, 4);
  g->addWidget(BlockSpec, 6, 0, 1, 4);
  MutRatesBut = Tagged(Button("MutRatesBut", "Mutation rates"), 2016);
  MutRatesBut->setToolTip(QStringLiteral("Sets the initial mutation rates for this type"));
  g->addWidget(MutRatesBut, 7, 0, 1, 4);

  auto* frame6 = Tagged(Named(new QGroupBox(QStringLiteral("Skin")), "Frame6"), 2121);
  auto* skinBox = new QHBoxLayout(frame6);
  Skin = Named(new SkinPreview, "Cerchio");
  skinBox->addWidget(Skin);
  SkinChange = Tagged(Button("SkinChange", "Change"), 2120);
  skinBox->addWidget(SkinChange);
  g->addWidget(frame6, 8, 0, 1, 4);

  // The mini-map draws its own frame and its caption "Starting position".
  Frame2 = Named(new QGroupBox, "Frame2");
  Frame2->setFlat(true);
  auto* regionBox = new QVBoxLayout(Frame2);
  regionBox->setContentsMargins(0, 0, 0, 0);
  RegionEditorW = MakeRegionEditor();
  regionBox->addWidget(RegionEditorW);
  g->addWidget(Frame2, 0, 4, 9, 1, Qt::AlignTop);
  g->setRowStretch(9, 1);
  top->addWidget(Frame1);
  return page;
}

void SettingsDialog::ConnectSpeciesTab() {
  connect(AddSpec, &QPushButton::clicked, this, &SettingsDialog::AddSpec_Click);
  connect(DuplicaButt, &QPushButton::clicked, this, &SettingsDialog::DuplicaButt_Click);
  connect(DelSpec, &QPushButton::clicked, this, &SettingsDialog::DelSpec_Click);
  connect(ClearSpec, &QPushButton::clicked, this, &SettingsDialog::ClearSpec_Click);
  connect(SpecList, &QListWidget::itemSelectionChanged, this, &SettingsDialog::SpecList_Click);
  connect(SkinChange, &QPushButton::clicked, this, &SettingsDialog::SkinChange_Click);
  connect(MutRatesBut, &QPushButton::clicked, this, &SettingsDialog::MutRatesBut_Click);
  connect(SpecCol, qOverload<int>(&QComboBox::activated), this, &SettingsDialog::SpecCol_Click);
  auto sel = [this]() -> SpeciesRec* {
    return SelSpec >= 0 && SelSpec < kSpeciesSlots ? &s_.DlgSett.Species[SelSpec] : nullptr;
  };
  connect(SpecQty, &QLineEdit::textChanged, this, [this, sel] {
    if (SpeciesRec* s = sel()) s->Quantity = Short(SpecQty);
    SetRanged(UpDown1, Short(SpecQty));
  });
  connect(SpecNrg, &QLineEdit::textChanged, this, [this, sel] {
    if (SpeciesRec* s = sel()) s->StartNrg = Short(SpecNrg);
    SetRanged(UpDown3, Short(SpecNrg));
  });
  connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(SpecQty, v); });
  connect(UpDown3, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(SpecNrg, v); });
  for (int i = 0; i < 4; ++i) {
    connect(IndNum[i], &QPushButton::clicked, this, [this, i] { SpecQty->setText(QString::number(kQty[i])); });
    connect(InNrg[i], &QPushButton::clicked, this, [this, i] { SpecNrg->setText(QString::number(kNrg[i])); });
  }
  connect(SpecVeg, &QCheckBox::toggled, this, [sel](bool on) {
    if (SpeciesRec* s = sel()) s->IsVeg = num::Flag(on);
  });
  connect(BlockSpec, &QCheckBox::toggled, this, [sel](bool on) {
    if (SpeciesRec* s = sel()) s->Blocked = num::Flag(on);
  });
}

// Asks for a DNA file with the given filter and appends it to the list as a new
// species; its index, or -1 when nothing was added.
int SettingsDialog::AddChosenSpecies(const char* filter) {
  SettRec& d = s_.DlgSett;
  const std::string path = w_.host->ChooseOpenFile(LocalTexts().MsgChooseDna, w_.MainDir + "/robots", filter);
  if (path.empty()) return -1;
  int32_t rw = 0, rh = 0;
  NewRegionSize(rw, rh);
  const int k = additem(d, w_.MainDir, path, rw, rh, w_.rng);
  if (k < 0) return -1;
  d.SpeciesCount = static_cast<int16_t>(d.SpeciesCount + 1);
  const bool was = SpecList->blockSignals(true);
  SpecList->addItem(Q(d.Species[k].dnafile));
  SpecList->blockSignals(was);
  return k;
}

void SettingsDialog::AddSpec_Click() {
  if (SpeciesListFull(s_.DlgSett)) return;
  AddChosenSpecies(kAddFilter);
}

void SettingsDialog::DuplicaButt_Click() {
  SettRec& d = s_.DlgSett;
  const int from = SpecList->currentRow();
  if (from < 0 || !SpecList->currentItem() || !SpecList->currentItem()->isSelected() || SpeciesListFull(d)) return;
  const int k = AddChosenSpecies(kDupFilter);
  if (k >= 0) duplitem(d, from, k);
}

void SettingsDialog::DelSpec_Click() {
  const int s = SpecList->currentRow();
  if (s < 0 || !SpecList->currentItem()->isSelected()) return;
  if (!DeleteSpecies(s_.DlgSett, s)) return;
  const bool was = SpecList->blockSignals(true);
  delete SpecList->takeItem(s);
  SpecList->clearSelection();
  SpecList->setCurrentRow(-1);
  SpecList->blockSignals(was);
  EnableSpecProps(false);
}

void SettingsDialog::ClearSpec_Click() {
  ClearSpecList(s_.DlgSett);
  const bool was = SpecList->blockSignals(true);
  SpecList->clear();
  SpecList->blockSignals(was);
  s_.DlgSett.SpeciesCount = 0;
  EnableSpecProps(false);
}

void SettingsDialog::EnableSpecProps(bool on) { Frame1->setEnabled(on); }

void SettingsDialog::SpecList_Click() {
  const int k = SpecList->currentRow();
  if (k < 0 || !SpecList->currentItem() || !SpecList->currentItem()->isSelected()) return;
  EnableSpecProps(true);
  SelSpec = static_cast<int16_t>(k);
  ShowSpecies(k);
}

void SettingsDialog::ShowSpecies(int k) {
  SpeciesRec& sp = s_.DlgSett.Species[k];
  DrawSkin(k);
  Frame1->setTitle(Q(LocalTexts().MsgPropsFor.empty() ? std::string("Properties for:") : LocalTexts().MsgPropsFor) +
                   Q(sp.dnafile));
  SpecQty->setText(QString::number(sp.Quantity));
  SpecNrg->setText(QString::number(sp.StartNrg));
  Skin->SetColour(sp.SpecColor);
  // The colour list shows this species' colour, not the one chosen for the last.
  SpecCol->setCurrentIndex(SpecColourShown(sp));
  ShowRegion(k);
  SetCheck(SpecVeg, sp.IsVeg != 0);
  SetCheck(BlockSpec, sp.Blocked != 0);
  // A comment comes from any DNA file: it is shown as text, never interpreted.
  CommentBox->setPlainText(Q(sp.Comment));
}

void SettingsDialog::SpecCol_Click(int index) {
  if (SelSpec < 0 || SelSpec >= kSpeciesSlots || index < 0) return;
  SpeciesRec& sp = s_.DlgSett.Species[SelSpec];
  int32_t colour = SpecColourPreset(index);
  if (index == static_cast<int>(SpecColour::Random)) colour = RandomColour(w_.rng);
  if (index == static_cast<int>(SpecColour::Custom)) {
    ColourPicker picker(this);
    picker.color = sp.SpecColor;
    picker.SelectColor = false;
    picker.UseThisColor = false;
    picker.exec();
    colour = picker.SelectColor ? picker.color : picker.OldColor;
  }
  sp.SpecColor = colour;
  sp.ColourPick = static_cast<int16_t>(index);
  Skin->SetColour(colour);
}

void SettingsDialog::SkinChange_Click() {
  const int k = SpecList->currentRow();
  if (k < 0 || !SpecList->currentItem()->isSelected()) return;
  RandomSkin(s_.DlgSett.Species[k], w_.rng, w_.BoxSize);
  DrawSkin(k);
}

void SettingsDialog::DrawSkin(int k) {
  if (k < 0 || k >= kSpeciesSlots) return;
  Skin->SetSkin(s_.DlgSett.Species[k].Skin);
}

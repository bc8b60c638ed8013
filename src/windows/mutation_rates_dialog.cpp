/*
 * Keeps the rates in two places, as numbers in ratebuf_ and as texts in the boxes, and moves
 * values between them. SetRate fills ratebuf_ and rewrites the boxes; Ok is the step that reads
 * the boxes back, so typing, Set all to 1 and Multiply now change texts alone until then. Each
 * changed text ripples by textChanged through the group boxes to the per-unit and per-reproduction
 * boxes. The sliders stand apart from Ok and Cancel: their values go straight to the run, if one
 * is set. The arithmetic itself is in mutrates.
 */
#include "windows/mutation_rates_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "control/session.h"
#include "world/world_state.h"

namespace {

// The label of each rate, in rate order; each goes on to "1 chance in".
const char* const kRateLabels[mutrates::kRates] = {
    "Rate of change of mutation rates:", "Change variable with variable:", "Change a Value:",
    "Change an instruction:",            "Change a condition:",            "Duplicate entire gene:",
    "Delete an entire gene:",            "Duplicate a condition:",         "Insert a condition:",
    "Delete a condition:",               "Duplicate instruction:",         "Introduce a new variable:",
    "Insert a new instruction:",         "Delete a data point:",           "Insert a new value"};

// The rates each group box combines, in the order they are or-ed.
const std::vector<int> kGroupInputs[4] = {{1, 2, 3, 4}, {6, 9, 13}, {8, 12, 14}, {10, 5, 7}};
// The rates as the group frames list them.
const std::vector<int> kGroupShown[4] = {{2, 3, 4, 1}, {6, 9, 13}, {8, 12, 14}, {10, 5, 7}};
// Indexed by group like kGroupInputs and kGroupShown, so these tables must keep one order; the
// constructor also places the frames by this index.
const char* const kGroupFrames[4] = {"Change Existing Values", "Delete Existing Values", "Insert New Values",
                                     "Duplicate Existing Values"};
const char* const kGroupLabels[4] = {"Change existing values:", "Delete existing values:", "Insert new valies:",
                                     "Duplicate Existing Values:"};

// The box of rate i is Text(i + 1), except the last three, Text14 to Text16.
QString RateBoxName(int i) { return QStringLiteral("Text%1").arg(i <= 11 ? i + 1 : i + 2); }

std::string Std(const QLineEdit* e) { return e->text().toStdString(); }

// A box's text changes only when it differs, so the derived boxes are recomputed
// only when an input really changed.
void SetText(QLineEdit* e, const std::string& s) {
  const QString q = QString::fromStdString(s);
  if (e->text() != q) e->setText(q);
}

// A box made with enabled false is a derived one: nobody can type in it, but setText still works
// on it and still emits textChanged, which the chain of recomputations relies on.
QLineEdit* NewBox(QWidget* parent, const QString& name, const char* text, bool enabled = true) {
  auto* e = new QLineEdit(QString::fromLatin1(text), parent);
  e->setObjectName(name);
  e->setEnabled(enabled);
  e->setFixedWidth(90);
  return e;
}

}  // namespace

// Needs a running QApplication, as the first call builds a widget.
MutationRatesDialog& MutationRatesDialog::Instance() {
  static MutationRatesDialog* one = nullptr;
  if (!one) {
    one = new MutationRatesDialog(nullptr);
    // Gone with the application, not after it: a window outliving it would crash.
    qAddPostRoutine([] {
      delete one;
      // Cleared so that a later call builds a new window instead of returning the deleted one.
      one = nullptr;
    });
  }
  return *one;
}

// Builds all the widgets with their start texts first and connects the recomputing slots last, so
// nothing is computed while some boxes are still null. The derived boxes therefore show their
// start text of 5000 until an input first changes.
MutationRatesDialog::MutationRatesDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("mutprob"));
  setWindowTitle(QStringLiteral("Mutation control panel"));
  setModal(true);

  auto* top = new QGridLayout(this);
  // A rate line: its label, "1 chance in", its box.
  auto rateRow = [this](QGridLayout* grid, int row, int i) {
    auto* label = new QLabel(QString::fromLatin1(kRateLabels[i]), this);
    grid->addWidget(label, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("1 chance in"), this), row, 1);
    // The parent given here is only the first one: when grid belongs to a group box, addWidget
    // moves the box into that group box. The pointer kept in rateBoxes_ stays valid either way.
    rateBoxes_[static_cast<size_t>(i)] = NewBox(this, RateBoxName(i), "5000");
    grid->addWidget(rateBoxes_[static_cast<size_t>(i)], row, 2);
    label->setBuddy(rateBoxes_[static_cast<size_t>(i)]);
  };

  auto* loose = new QGridLayout;
  // Rates 0 and 11 are in none of the groups, so their boxes have no recomputing slot and the
  // derived chances leave them out.
  rateRow(loose, 0, 0);
  rateRow(loose, 1, 11);
  top->addLayout(loose, 0, 0);

  // The frames are placed by index: groups 0 and 1 at rows 1 and 2 of column 0, groups 2 and 3 at
  // rows 1 and 2 of column 1.
  for (int g = 0; g < 4; ++g) {
    auto* frame = new QGroupBox(QString::fromLatin1(kGroupFrames[g]), this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QString::fromLatin1(kGroupLabels[g]), frame), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("1 chance in"), frame), 0, 1);
    // The group boxes are named Text17 to Text20, following on from Text16 of the last rate.
    groupBoxes_[static_cast<size_t>(g)] = NewBox(frame, QStringLiteral("Text%1").arg(17 + g), "5000", false);
    grid->addWidget(groupBoxes_[static_cast<size_t>(g)], 0, 2);
    QGridLayout* inner = grid;
    int row = 1;
    // Group 0 puts its rates in a nested box with a grid of its own, so their rows count from 0;
    // in the other groups row 0 holds the derived chance and the rates start at row 1.
    if (g == 0) {
      auto* finer = new QGroupBox(QStringLiteral("Finer Controls"), frame);
      inner = new QGridLayout(finer);
      grid->addWidget(finer, 1, 0, 1, 3);
      row = 0;
    }
    for (int i : kGroupShown[g]) rateRow(inner, row++, i);
    // The change and delete groups on the left, insert and duplicate on the right.
    top->addWidget(frame, g < 2 ? 1 + g : g - 1, g < 2 ? 0 : 1);
  }

  // The whole set: per DNA unit, the genome length, per reproduction.
  auto* totals = new QGridLayout;
  totals->addWidget(new QLabel(QStringLiteral("Change per DNA unit:"), this), 0, 0);
  totals->addWidget(new QLabel(QStringLiteral("1 chance in"), this), 0, 1);
  // Disabled because it is derived, like perRepro_ below; the genome length between them is an
  // input.
  perUnit_ = NewBox(this, QStringLiteral("Text21"), "5000", false);
  totals->addWidget(perUnit_, 0, 2);
  totals->addWidget(new QLabel(QStringLiteral("Genome Length: "), this), 1, 0);
  genomeLength_ = NewBox(this, QStringLiteral("Text22"), "200");
  totals->addWidget(genomeLength_, 1, 2);
  totals->addWidget(new QLabel(QStringLiteral("Chance per reproduction:"), this), 2, 0);
  totals->addWidget(new QLabel(QStringLiteral("1 chance in"), this), 2, 1);
  perRepro_ = NewBox(this, QStringLiteral("Text23"), "5000", false);
  totals->addWidget(perRepro_, 2, 2);
  top->addLayout(totals, 0, 1);

  // Scaling every rate at once.
  auto* scale = new QHBoxLayout;
  scale->addWidget(new QLabel(QStringLiteral("Multiply frequencies by:"), this));
  // Text13 is the name that RateBoxName leaves out: rate 11 is Text12 and rate 12 is Text14.
  multiplier_ = NewBox(this, QStringLiteral("Text13"), "1");
  multiplier_->installEventFilter(this);
  scale->addWidget(multiplier_);
  auto* multNow = new QPushButton(QStringLiteral("Multiply now"), this);
  multNow->setObjectName(QStringLiteral("Multnow"));
  scale->addWidget(multNow);
  scale->addStretch();
  top->addLayout(scale, 3, 0);
  connect(multNow, &QPushButton::clicked, this, &MutationRatesDialog::MultiplyNow);

  // The operand kinds of inserted conditions.
  auto* prefs = new QGroupBox(QStringLiteral("Prefered type of entry for inserted conditions and instructions"), this);
  auto* prefGrid = new QGridLayout(prefs);
  const char* const sliderLabels[3] = {"*.sysvar ", "*.number", "number"};
  for (int k = 0; k < 3; ++k) {
    auto* s = new QSlider(Qt::Horizontal, prefs);
    s->setObjectName(QStringLiteral("Slider%1").arg(k + 1));
    s->setRange(mutrates::kSliderMin, mutrates::kSliderMax);
    s->setSingleStep(1);
    s->setPageStep(5);
    // Set before the signals are connected, and to the same values remembered_ starts with, so the
    // first move is balanced against what the sliders show.
    s->setValue(mutrates::kSliderStart[static_cast<size_t>(k)]);
    s->setMinimumWidth(160);
    prefGrid->addWidget(new QLabel(QString::fromLatin1(sliderLabels[k]), prefs), k, 0);
    prefGrid->addWidget(s, k, 1);
    sliders_[static_cast<size_t>(k)] = s;
    // A drag counts once, when it ends; keys and clicks on the groove at once.
    // While a slider is dragged the run takes its values as they stand.
    connect(s, &QSlider::valueChanged, this, [this, s, k] {
      if (!s->isSliderDown()) SliderClicked(k);
      PublishSliders();
    });
    connect(s, &QSlider::sliderReleased, this, [this, k] { SliderClicked(k); });
  }
  top->addWidget(prefs, 3, 1);

  // The switch and the buttons.
  auto* buttons = new QHBoxLayout;
  state_ = new QLabel(QStringLiteral("Mutations Enabled"), this);
  state_->setObjectName(QStringLiteral("Label15"));
  buttons->addWidget(state_);
  auto* toggle = new QPushButton(QStringLiteral("Toggle Mutations"), this);
  toggle->setObjectName(QStringLiteral("disableall0"));
  auto* allOne = new QPushButton(QStringLiteral("Set all to 1"), this);
  allOne->setObjectName(QStringLiteral("disableall1"));
  auto* global = new QCheckBox(QStringLiteral("Control Global Mutation Rates"), this);
  global->setEnabled(false);
  auto* ok = new QPushButton(QStringLiteral("Ok"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  // Push buttons in a QDialog are auto-default, so without this Enter in a line edit would click
  // one of them.
  for (QPushButton* b : {multNow, toggle, allOne, ok, cancel}) b->setAutoDefault(false);
  buttons->addWidget(toggle);
  buttons->addWidget(allOne);
  buttons->addWidget(global);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons, 4, 0, 1, 2);
  connect(toggle, &QPushButton::clicked, this, &MutationRatesDialog::ToggleMutations);
  connect(allOne, &QPushButton::clicked, this, &MutationRatesDialog::SetAllToOne);
  connect(ok, &QPushButton::clicked, this, &MutationRatesDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &MutationRatesDialog::Cancel);

  // A change of an input ripples to its group, the per-unit and the per-reproduction box.
  for (int g = 0; g < 4; ++g) {
    // textChanged also fires for setText, unlike textEdited, so loading, scaling and resetting the
    // rates update the derived boxes just as typing does.
    for (int i : kGroupInputs[g])
      connect(rateBoxes_[static_cast<size_t>(i)], &QLineEdit::textChanged, this, [this, g] { RecomputeGroup(g); });
    connect(groupBoxes_[static_cast<size_t>(g)], &QLineEdit::textChanged, this,
            &MutationRatesDialog::RecomputePerUnit);
  }
  connect(perUnit_, &QLineEdit::textChanged, this, &MutationRatesDialog::RecomputePerReproduction);
  connect(genomeLength_, &QLineEdit::textChanged, this, &MutationRatesDialog::RecomputePerReproduction);

  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ShowMutState();
}

// An index out of range is ignored. Every box is rewritten from ratebuf_, so text typed but not
// confirmed with Ok is lost, in the other boxes too.
void MutationRatesDialog::SetRate(int i, int32_t value) {
  if (i < 0 || i >= mutrates::kRates) return;
  ratebuf_[static_cast<size_t>(i)] = value;
  RatesToBoxes();
}

int32_t MutationRatesDialog::Rate(int i) const {
  return i >= 0 && i < mutrates::kRates ? ratebuf_[static_cast<size_t>(i)] : 0;
}

// Reads the sliders as they stand, so during a drag the result can differ from remembered_, which
// changes only when the drag ends.
mutrates::Sliders MutationRatesDialog::Sliders() const {
  return {static_cast<int16_t>(sliders_[0]->value()), static_cast<int16_t>(sliders_[1]->value()),
          static_cast<int16_t>(sliders_[2]->value())};
}

void MutationRatesDialog::RatesToBoxes() {
  for (int i = 0; i < mutrates::kRates; ++i)
    SetText(rateBoxes_[static_cast<size_t>(i)], std::to_string(ratebuf_[static_cast<size_t>(i)]));
  ShowMutState();
}

void MutationRatesDialog::ShowMutState() {
  state_->setText(mutations ? QStringLiteral("Mutations Enabled") : QStringLiteral("Mutations Disabled"));
}

// The number goes to ratebuf_ and the text, as it stands after OkRate, back to the box. accept
// only hides the window, so the callers can still read the rates.
void MutationRatesDialog::Ok() {
  for (int i = 0; i < mutrates::kRates; ++i) {
    std::string text = Std(rateBoxes_[static_cast<size_t>(i)]);
    ratebuf_[static_cast<size_t>(i)] = mutrates::OkRate(text);
    SetText(rateBoxes_[static_cast<size_t>(i)], text);
  }
  accept();
}

// ratebuf_ is left alone, which is why Rate still returns the loaded values. The boxes keep their
// edited texts until the next SetRate.
void MutationRatesDialog::Cancel() { reject(); }

void MutationRatesDialog::ToggleMutations() {
  // Any nonzero value counts as on and turns to 0; 0 turns to -1. This takes effect at once,
  // without waiting for Ok.
  mutations = mutations ? 0 : -1;
  ShowMutState();
}

void MutationRatesDialog::SetAllToOne() {
  for (QLineEdit* e : rateBoxes_) SetText(e, "1");
}

void MutationRatesDialog::MultiplyNow() {
  // Read once, so all the rates are scaled by the same factor. Each use works on the current
  // texts, so a second click scales them again.
  const double factor = mutrates::BoxValue(Std(multiplier_));
  for (QLineEdit* e : rateBoxes_) SetText(e, mutrates::MultipliedText(Std(e), factor));
}

void MutationRatesDialog::showEvent(QShowEvent* event) {
  ShowMutState();
  QDialog::showEvent(event);
}

bool MutationRatesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == multiplier_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the key
    // from the line edit and the dialog.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      MultiplyNow();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Balances the three values after slider k has settled, starting from the last settled set and not
// from the positions passed during a drag.
void MutationRatesDialog::SliderClicked(int k) {
  const mutrates::Sliders now =
      mutrates::SliderBalance(remembered_, k, static_cast<int16_t>(sliders_[static_cast<size_t>(k)]->value()));
  if (now == remembered_) return;
  for (int j = 0; j < 3; ++j) {
    // Without the blocker, setValue would emit valueChanged and call this method again while the
    // set is half written. It also silences the publishing, hence the explicit call below.
    const QSignalBlocker quiet(sliders_[static_cast<size_t>(j)]);
    sliders_[static_cast<size_t>(j)]->setValue(now[static_cast<size_t>(j)]);
  }
  remembered_ = now;
  PublishSliders();
}

// The run is not owned, and each slider move writes through this pointer, so it has to stay valid
// until it is replaced or set to null.
void MutationRatesDialog::SetRun(Session* run) {
  run_ = run;
  PublishSliders();
}

// A start copies the dialog's settings into the live record, so both carry the values.
void MutationRatesDialog::PublishSliders() {
  if (!run_) return;
  const mutrates::Sliders now = Sliders();
  run_->w.CurSett.CondOperandWeights = now;
  run_->DlgSett.CondOperandWeights = now;
}

void MutationRatesDialog::RecomputeGroup(int g) {
  std::vector<std::string> texts;
  for (int i : kGroupInputs[g]) texts.push_back(Std(rateBoxes_[static_cast<size_t>(i)]));
  // The views point into the strings of texts, so they are made only once texts is complete; a
  // later push_back could move the strings and leave the views dangling.
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  // With no result the group box keeps its old text. An equal result changes nothing either, and
  // the ripple stops here.
  if (const auto t = mutrates::GroupChance(views)) SetText(groupBoxes_[static_cast<size_t>(g)], *t);
}

// Combines the four group chances with the same function that combined the rates inside each
// group.
void MutationRatesDialog::RecomputePerUnit() {
  std::vector<std::string> texts;
  for (QLineEdit* e : groupBoxes_) texts.push_back(Std(e));
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  if (const auto t = mutrates::GroupChance(views)) SetText(perUnit_, *t);
}

// Runs when either the per-unit chance or the genome length changes.
void MutationRatesDialog::RecomputePerReproduction() {
  if (const auto t = mutrates::ReproductionChance(Std(perUnit_), Std(genomeLength_))) SetText(perRepro_, *t);
}

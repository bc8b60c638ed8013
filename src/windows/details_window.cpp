/*
 * Builds the robot data window and keeps its figures, caption and text pane in step with a robot.
 * Refresh and Follow settle which robot that is and keep it in shown_; Fill then checks whether it
 * still lives and passes its record through ShowFigures and InfoTexts to the labels held in
 * values_. The DNA, the mutation log and the descendant count go by w_.FocusRob instead, so they
 * follow the selection and not shown_. SetWidthTwips opens and closes the right pane, and enlarged
 * is set along with it.
 */
#include "windows/details_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

#include "common/numeric.h"
#include "control/console_commands.h"
#include "control/lineage.h"
#include "dna/dna_listing.h"
#include "dna/mutation.h"
#include "windows/localize.h"
#include "world/world_state.h"

namespace {

// Widths are given in twips, 1440 to the inch, so 15 make one pixel at 96 dpi. The division drops
// the remainder: 6700 twips become 446 pixels, which WidthTwips reports as 6690.
constexpr int kTwipsPerPixel = 15;

int64_t Floor(double v) { return num::FloorClamp(num::Finite(v), INT64_MIN / 2, INT64_MAX / 2); }

// A caption and value pair of the left column. caption and value are the object names of the two
// labels, and a tag of 0 means that the caption gets no tag.
struct Row {
  const char* caption;
  const char* text;
  int tag;
  // Also the key in values_, so it has to match a key that InfoTexts writes; otherwise the label
  // would stay empty.
  const char* value;
  bool bold;
};
constexpr Row kRows[] = {
    {"rfname", "Founder name", 15001, "robfname", true},
    {"Label1", "Coming from", 15015, "LastOwnLab", false},
    {"Rnum", "Robot id", 15002, "robnum", true},
    {"rparent", "Parent id", 15003, "robparent", false},
    {"rnrg", "Energy", 15004, "robnrg", false},
    {"rage", "Age (hundreds of cycles)", 15009, "robage", false},
    {"rson", "Number of offspring", 15010, "robson", false},
    {"Waste", "Waste", 0, "wasteval", false},
    {"generation", "Generation", 15005, "robgener", false},
    {"rmutation", "New mutations", 15006, "robmutations", false},
    {"roverall", "Overall mutations", 15007, "robover", false},
    {"totlen", "DNA length", 15012, "totlenlab", false},
    {"rgenes", "Number of genes", 15008, "robgene", false},
};

}  // namespace

// Only builds texts and touches no widget. mut is the overall mutation count and goes to robover,
// while mo holds the new mutations and goes to robmutations; swapping the two would still compile,
// as both are int16_t.
DetailTexts InfoTexts(int32_t n, float nrg, int32_t par, int16_t mut, int32_t age, int16_t son, float /*pmut*/,
                      const std::string& fname, int16_t gn, int16_t mo, int16_t gennum, int16_t DnaLen,
                      const std::string& lastown, float Waste) {
  DetailTexts t;
  t.label["robnum"] = ShownNumber(n);
  t.label["robnrg"] = ShownNumber(Floor(nrg));
  t.label["robparent"] = ShownNumber(par);
  t.label["robmutations"] = ShownNumber(mo);
  // The caption counts in hundreds of cycles, so an age of 250 shows as 2.
  t.label["robage"] = ShownNumber(Floor(age / 100.0));
  t.label["robson"] = ShownNumber(son);
  t.label["robfname"] = fname;
  t.label["robgene"] = ShownNumber(gn);
  t.label["robover"] = ShownNumber(mut);
  t.label["robgener"] = ShownNumber(gennum);
  t.label["totlenlab"] = ShownNumber(DnaLen);
  t.label["wasteval"] = ShownNumber(Floor(Waste));
  t.label["LastOwnLab"] = lastown.empty() ? "Self" : lastown;
  return t;
}

DetailsWindow::DetailsWindow(World& w, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      w_(w) {
  setObjectName(QStringLiteral("datirob"));
  SetTag(this, 15000);
  setWindowTitle(QStringLiteral("Robot data"));
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(6, 6, 6, 6);
  h->setSizeConstraint(QLayout::SetNoConstraint);

  auto* left = new QFrame(this);
  left->setObjectName(QStringLiteral("Frame1"));
  // The narrow window less the layout's 6 pixel margins on both sides: 3255 / 15 - 12 = 205
  // pixels.
  left->setFixedWidth(kNarrowTwips / kTwipsPerPixel - 12);
  QFont small = left->font();  // the frame is narrow: its texts are set small
  small.setPointSizeF(small.pointSizeF() * 0.8);
  left->setFont(small);
  auto* g = new QGridLayout(left);
  g->setContentsMargins(0, 0, 0, 0);
  g->setVerticalSpacing(2);
  int row = 0;
  for (const Row& r : kRows) {
    auto* c = new QLabel(QString::fromUtf8(r.text), left);
    c->setObjectName(QString::fromLatin1(r.caption));
    if (r.tag) SetTag(c, r.tag);
    if (r.bold) {
      QFont f = c->font();
      f.setBold(true);
      c->setFont(f);
    }
    auto* v = new QLabel(left);
    v->setObjectName(QString::fromLatin1(r.value));
    v->setTextFormat(Qt::PlainText);  // names from files and senders are never markup
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(c, row, 0);
    g->addWidget(v, row, 1);
    values_[r.value] = v;
    ++row;
  }
  auto* desc = new QPushButton(QStringLiteral("Descendants"), left);
  desc->setObjectName(QStringLiteral("Command1"));
  SetTag(desc, 15011);
  auto* label2 = new QLabel(left);
  label2->setObjectName(QStringLiteral("Label2"));
  // Kept with the other values so that Value can read it, but InfoTexts never writes it and Fill
  // leaves it alone.
  values_["Label2"] = label2;
  g->addWidget(desc, row, 0);
  g->addWidget(label2, row, 1);
  ++row;
  auto* cons = new QPushButton(QStringLiteral("Open console"), left);
  cons->setObjectName(QStringLiteral("Command3"));
  auto* dna = new QPushButton(QStringLiteral("Dna ->"), left);
  dna->setObjectName(QStringLiteral("dnashow"));
  auto* act = new QPushButton(QStringLiteral("Show activations"), left);
  act->setObjectName(QStringLiteral("Command2"));
  auto* mut = new QPushButton(QStringLiteral("Mutations detail"), left);
  mut->setObjectName(QStringLiteral("MutDetails"));
  SetTag(mut, 15016);
  for (QPushButton* b : {cons, dna, act, mut}) g->addWidget(b, row++, 0, 1, 2);
  // The 13 figures take rows 0 to 12, Descendants row 13 and the four buttons rows 14 to 17; the
  // empty row 18 takes up the spare height.
  g->setRowStretch(row, 1);
  h->addWidget(left);

  right_ = new QFrame(this);
  right_->setObjectName(QStringLiteral("Frame2"));
  auto* v = new QVBoxLayout(right_);
  v->setContentsMargins(0, 0, 0, 0);
  dnatext_ = new QTextEdit(right_);
  dnatext_->setObjectName(QStringLiteral("dnatext"));
  dnatext_->setReadOnly(true);
  dnatext_->setAcceptRichText(false);
  auto* shrink = new QPushButton(QStringLiteral("Close details"), right_);
  shrink->setObjectName(QStringLiteral("ShrinkWin"));
  SetTag(shrink, 15017);
  v->addWidget(dnatext_, 1);
  v->addWidget(shrink);
  h->addWidget(right_, 1);

  connect(desc, &QPushButton::clicked, this, &DetailsWindow::Descendants);
  // The hook is tested at the click, so it can be set after construction, and an empty one makes
  // the button do nothing.
  connect(cons, &QPushButton::clicked, this, [this] {
    if (openConsole) openConsole();
  });
  connect(act, &QPushButton::clicked, this, [this] {
    if (showActivations) showActivations();
  });
  connect(dna, &QPushButton::clicked, this, &DetailsWindow::DnaPane);
  connect(mut, &QPushButton::clicked, this, &DetailsWindow::MutDetailsPane);
  connect(shrink, &QPushButton::clicked, this, &DetailsWindow::Shrink);

  // Runs once the controls and their tags exist. The title is read back after it, because SetState
  // builds its captions from caption_.
  LocalizeForm(this);
  caption_ = windowTitle();
  SetState(Showing::None);
  setFixedHeight(sizeHint().height() + 20);
  SetWidthTwips(kNarrowTwips);
  enlarged = false;
}

void DetailsWindow::SetWidthTwips(int twips) {
  setFixedWidth(twips / kTwipsPerPixel);
  right_->setVisible(twips > kNarrowTwips);
  // The window first opens against the field's right edge; widening it there
  // would push the DNA pane off the screen, so it moves left as far as needed.
  const QScreen* s = isVisible() ? screen() : nullptr;
  if (!s) return;
  const QRect avail = s->availableGeometry();
  const QRect f = frameGeometry();
  int dx = 0;
  // A frame ending at 2000 on a screen ending at 1919 gives dx = -81. The left edge is tested
  // second and so wins: a window wider than the screen keeps its left side in view.
  if (f.right() > avail.right()) dx = avail.right() - f.right();
  if (f.left() + dx < avail.left()) dx = avail.left() - f.left();
  if (dx != 0) move(pos().x() + dx, pos().y());
}

// The range is tested before the record is read, so a FocusRob of 0 or beyond kMaxRobs reads no
// slot. The panes and Descendants call this first and fall back to an empty text or to 0.
bool DetailsWindow::FocusLive() const {
  const int n = w_.FocusRob;
  return n >= 1 && n <= kMaxRobs && w_.rob[n].inuse != 0;
}

// Slot 0 passes the range test and, unless it is already the one shown, goes to Follow; a slot
// outside the range changes nothing here, whereas Follow treats it as 0.
void DetailsWindow::Refresh(int slot) {
  if (slot < 0 || slot > kMaxRobs) return;
  if (slot != shown_.slot || shown_.run.Restarted()) {
    Follow(slot);
    return;
  }
  Fill();
}

void DetailsWindow::Follow(int slot) {
  if (slot < 0 || slot > kMaxRobs) slot = 0;
  shown_ = ConsoleRobotOf(w_, static_cast<int16_t>(slot));
  Fill();
}

void DetailsWindow::CheckRobot() {
  if (state_ == Showing::Robot && !ConsoleRobotLive(w_, shown_)) Fill();
}

void DetailsWindow::Fill() {
  if (shown_.slot > 0 && ConsoleRobotLive(w_, shown_)) {
    const RobotRec& r = w_.rob[shown_.slot];
    ShowFigures(r.serial, r.nrg, r.parentserial, r.mutcount, r.age, r.sons, 1, r.specfile, r.genecount, r.newmuts,
               r.generation, r.dnasize, r.sender, r.waste);
    SetState(Showing::Robot);
  } else if (shown_.slot > 0 && shown_.serial != 0) {
    // The last figures stay, under a caption that says the robot is gone: the slot's
    // record may already belong to another robot.
    SetState(Showing::Gone);
  } else {
    // A new or loaded world, or nothing selected: no figures rather than a slot's zeros.
    for (auto& [name, label] : values_)
      if (label && name != "Label2") label->clear();
    SetState(Showing::None);
  }
}

// Starts from caption_ and not from the present title, so the endings do not pile up. The title is
// set only when it differs, as Fill comes here on each refresh.
void DetailsWindow::SetState(Showing s) {
  state_ = s;
  QString caption = caption_;
  if (s == Showing::Gone)
    caption += QString::fromStdString(": robot" + ShownNumber(shown_.serial) + " gone");
  else if (s == Showing::None)
    caption += QStringLiteral(": no robot");
  if (windowTitle() != caption) setWindowTitle(caption);
}

void DetailsWindow::ShowFigures(int32_t n, float nrg, int32_t par, int16_t mut, int32_t age, int16_t son, float pmut,
                               const std::string& fname, int16_t gn, int16_t mo, int16_t gennum, int16_t DnaLen,
                               const std::string& lastown, float Waste) {
  const DetailTexts t = InfoTexts(n, nrg, par, mut, age, son, pmut, fname, gn, mo, gennum, DnaLen, lastown, Waste);
  for (const auto& [name, text] : t.label) {
    // The lookup would add a null entry for an unknown name, hence the test of l. Labels whose
    // text is unchanged are left alone.
    QLabel* l = values_[name];
    const QString q = QString::fromStdString(text);
    if (l && l->text() != q) l->setText(q);
  }
}

void DetailsWindow::ShowDna() {
  SetWidthTwips(kShowDnaTwips);
  enlarged = true;
  dnatext_->setPlainText(QString::fromStdString(FocusLive() ? DnaListing(w_, w_.FocusRob) : std::string()));
}

void DetailsWindow::RefreshDna() {
  if (!enlarged) return;
  dnatext_->setPlainText(QString::fromStdString(FocusLive() ? DnaListing(w_, w_.FocusRob) : std::string()));
}

// show() comes first because SetWidthTwips, reached through ShowDna, moves the window back onto
// the screen only while it is visible.
void DetailsWindow::ShowDnaOfFocus() {
  show();
  RefreshDna();
  raise();
  Refresh(w_.FocusRob);
  ShowDna();
}

void DetailsWindow::Descendants() {
  int16_t disce = 0;
  const int16_t n = FocusLive() ? discendenti(w_, w_.FocusRob, disce) : 0;
  values_["Label2"]->setText(QString::fromStdString(ShownNumber(n)));
}

void DetailsWindow::DnaPane() {
  SetWidthTwips(kWideTwips);
  enlarged = true;
  dnatext_->setPlainText(QString::fromStdString(FocusLive() ? DnaListing(w_, w_.FocusRob) : std::string()));
}

void DetailsWindow::MutDetailsPane() {
  SetWidthTwips(kWideTwips);
  enlarged = true;
  dnatext_->setPlainText(QString::fromStdString(FocusLive() ? MutationLog(w_, w_.FocusRob) : std::string()));
}

// The pane keeps its text while hidden; clearing enlarged makes RefreshDna return early until a
// pane is opened again.
void DetailsWindow::Shrink() {
  SetWidthTwips(kNarrowTwips);
  Button("MutDetails")->setText(QStringLiteral("Mutation details->"));
  enlarged = false;
}

QString DetailsWindow::Value(const char* label) const {
  const auto it = values_.find(label);
  return it == values_.end() || !it->second ? QString() : it->second->text();
}

QString DetailsWindow::PaneText() const { return dnatext_->toPlainText(); }

QPushButton* DetailsWindow::Button(const char* name) const {
  return findChild<QPushButton*>(QString::fromLatin1(name));
}

/*
 * Counts, marks or draws the descendants of the selected robot in a modal dialog. The three
 * buttons lead to score() on w_.FocusRob and differ in the kind they pass: 0 for Calculate, 1 for
 * Mark offspring, 2 to collect the tree's lines, which go to drawLines. Counting and marking take
 * their depth from the spin box and show the result in count_.
 */
#include "windows/family_window.h"

#include <QGridLayout>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "control/console_commands.h"
#include "windows/localize.h"
#include "world/world_state.h"

namespace {
QLabel* Square(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setFixedSize(14, 14);
  l->setStyleSheet(QStringLiteral("background: yellow; border: 1px solid black;"));
  return l;
}
}  // namespace

FamilyWindow::FamilyWindow(World& w, QWidget* parent) : QDialog(parent), w_(w) {
  setObjectName(QStringLiteral("FamilyWindow"));
  SetTag(this, 9010);
  setWindowTitle(QStringLiteral("Family ties"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  auto* g = new QGridLayout(this);
  auto* label1 = new QLabel(QStringLiteral("Offspring"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("Count"));
  auto* calc = new QPushButton(QStringLiteral("Calculate"), this);
  calc->setObjectName(QStringLiteral("CalculateButton"));
  generations_ = new QSpinBox(this);
  generations_->setObjectName(QStringLiteral("Generations"));
  generations_->setRange(0, 1000);
  generations_->setValue(4);
  auto* label2 = new QLabel(QStringLiteral("generations"), this);
  label2->setObjectName(QStringLiteral("Label2"));
  auto* mark = new QPushButton(QStringLiteral("Mark offspring"), this);
  mark->setObjectName(QStringLiteral("MarkButton"));
  auto* tree = new QPushButton(QStringLiteral("Show all family tree"), this);
  tree->setObjectName(QStringLiteral("TreeButton"));
  auto* parentLab = new QLabel(QStringLiteral("parent"), this);
  parentLab->setObjectName(QStringLiteral("Label4"));
  auto* childLab = new QLabel(QStringLiteral("child"), this);
  childLab->setObjectName(QStringLiteral("Label5"));
  auto* line = new QLabel(this);
  line->setFixedHeight(2);
  line->setStyleSheet(QStringLiteral("background: yellow;"));

  g->addWidget(label1, 0, 0);
  g->addWidget(count_, 0, 1);
  g->addWidget(calc, 0, 2);
  g->addWidget(generations_, 1, 0);
  g->addWidget(label2, 1, 1);
  g->addWidget(mark, 1, 2);
  g->addWidget(tree, 2, 0, 1, 3);
  g->addWidget(Square(this), 3, 0, Qt::AlignCenter);
  g->addWidget(line, 3, 1);
  g->addWidget(Square(this), 3, 2, Qt::AlignCenter);
  g->addWidget(parentLab, 4, 0, Qt::AlignCenter);
  g->addWidget(childLab, 4, 2, Qt::AlignCenter);

  connect(calc, &QPushButton::clicked, this, &FamilyWindow::Calculate);
  connect(mark, &QPushButton::clicked, this, &FamilyWindow::Mark);
  connect(tree, &QPushButton::clicked, this, &FamilyWindow::ShowTree);
  LocalizeForm(this);
  // Needs count_ and generations_, so it comes after both are made; the first count covers 4
  // generations.
  Calculate();
}

// A 0 in the box stands for the full depth and gives 1000, the top of its range, so the result
// lies between 1 and 1000 and fits int16_t.
int16_t FamilyWindow::Generations() const {
  const int v = generations_->value();
  return static_cast<int16_t>(v <= 0 ? 1000 : v);
}

void FamilyWindow::CountOffspring(int16_t kind) {
  int16_t g = Generations();
  const double n = score(w_, w_.FocusRob, 1, g, kind);
  count_->setText(QString::fromStdString(ShownNumber(static_cast<int64_t>(n))));
}

void FamilyWindow::Calculate() { CountOffspring(0); }
void FamilyWindow::Mark() { CountOffspring(1); }

// Ignores the spin box and takes the full depth of 1000. lines ends with this call, so drawLines
// has to copy what it wants to keep.
void FamilyWindow::ShowTree() {
  int16_t g = 1000, kind = 2;  // 2: the tree's lines
  std::vector<FamilyLine> lines;
  score(w_, w_.FocusRob, 1, g, kind, &lines);
  if (drawLines) drawLines(lines);
}

void FamilyWindow::CountAndShow() {
  // The selection may have moved since the dialog was made or last shown, so the count is taken
  // afresh; exec() then blocks until the dialog closes.
  Calculate();
  layout()->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border: no resizing either
  exec();
}

/*
 * Shows the standings of a contest in five rows and lets the user award the round to one of them.
 * The setters only copy values into labels, so the caller decides when a row is filled, coloured
 * or cleared. The "W" buttons form an exclusive group whose ids equal the row numbers, with a
 * hidden button 0 standing for no choice. A click on a visible one goes through InstaWinClicked to
 * InstaWin with the session. InstallContestWindow creates the window and registers it with the
 * host as the contest display.
 */
#include "windows/contest_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "control/session.h"
#include "windows/qt_host.h"
#include "windows/window_place.h"
#include "world/world_state.h"

namespace {

// 5000 x 2700 twips at 15 twips a pixel.
constexpr int kFormW = 333;
// 5000 / 15 is 333.3, cut to 333, and 2700 / 15 is exactly 180.
constexpr int kFormH = 180;

// Changes the label in place and returns it, so a label can be made and set bold in one
// expression.
QLabel* Bold(QLabel* l) {
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

ContestWindow::ContestWindow(Session& s, QWidget* parent) : QWidget(parent), s_(s) {
  setObjectName("ContestWindow");
  setWindowTitle("Contest Results");
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setVerticalSpacing(2);

  auto* round = new QLabel("Round", this);
  RoundLabel = new QLabel("0", this);
  RoundLabel->setObjectName("RoundLabel");
  auto* of = new QLabel("of", this);
  MaxRoundsLabel = new QLabel(QString::number(s.w.ContestRounds), this);
  MaxRoundsLabel->setObjectName("MaxRoundsLabel");
  auto* roundRow = new QHBoxLayout;
  roundRow->setSpacing(5);
  for (QLabel* l : {round, RoundLabel, of, MaxRoundsLabel}) roundRow->addWidget(l);
  roundRow->addStretch();
  grid->addLayout(roundRow, 0, 0, 1, 4);

  grid->addWidget(new QLabel("Robot Name", this), 1, 0);
  grid->addWidget(new QLabel("Wins", this), 1, 1);
  grid->addWidget(new QLabel("Population", this), 1, 2);
  auto* instaHead = new QLabel("InstaWin", this);
  instaHead->setToolTip("Give this round to this robot.");
  grid->addWidget(instaHead, 1, 3);

  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  // Button 0 never shows: pressing it lets the pressed "W" pop out again.
  InstaWinButtons[0] = new QPushButton("W", this);
  InstaWinButtons[0]->setCheckable(true);
  InstaWinButtons[0]->setObjectName("InstaWinButton0");
  InstaWinButtons[0]->hide();
  group_->addButton(InstaWinButtons[0], 0);
  // Row k sits in grid row k + 1, because the round line and the column headings take rows 0 and
  // 1. Row 5 therefore ends in grid row 6, just above the winner line in row 7. The buttons stay
  // hidden until SetRow fills their row.
  for (int k = 1; k <= 5; ++k) {
    NameLabels[k] = Bold(new QLabel(this));
    NameLabels[k]->setObjectName(QString("NameLabel%1").arg(k));
    NameLabels[k]->setTextFormat(Qt::PlainText);  // species names come from robot files
    WinsLabels[k] = new QLabel(this);
    WinsLabels[k]->setObjectName(QString("WinsLabel%1").arg(k));
    PopLabels[k] = new QLabel(this);
    PopLabels[k]->setObjectName(QString("PopLabel%1").arg(k));
    InstaWinButtons[k] = new QPushButton("W", this);
    InstaWinButtons[k]->setObjectName(QString("InstaWinButton%1").arg(k));
    InstaWinButtons[k]->setCheckable(true);
    InstaWinButtons[k]->setToolTip("Give this round to this robot.");
    InstaWinButtons[k]->setFixedSize(28, 18);
    InstaWinButtons[k]->hide();
    group_->addButton(InstaWinButtons[k], k);
    grid->addWidget(NameLabels[k], k + 1, 0);
    grid->addWidget(WinsLabels[k], k + 1, 1);
    grid->addWidget(PopLabels[k], k + 1, 2);
    grid->addWidget(InstaWinButtons[k], k + 1, 3);
  }
  InstaWinButtons[0]->setChecked(true);
  // idClicked comes from clicks and not from setChecked, so selecting button 0 in code does not
  // call InstaWinClicked.
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { InstaWinClicked(id); });

  WinnerHeading = Bold(new QLabel(this));
  WinnerHeading->setObjectName("WinnerHeading");
  WinnerText = new QLabel(this);
  WinnerText->setObjectName("WinnerText");
  // Plain text here too, so markup characters in a result are shown as typed.
  WinnerText->setTextFormat(Qt::PlainText);
  grid->addWidget(WinnerHeading, 7, 0);
  grid->addWidget(WinnerText, 7, 1, 1, 3);
  resize(kFormW, kFormH);
}

void ContestWindow::Show() {
  // Without a field to align to, the window appears wherever the window system puts it.
  if (field_) PlaceInFieldOnce(*this, *field_, FieldCorner::TopLeft);
  show();
}
void ContestWindow::Hide() { hide(); }
void ContestWindow::Repaint() { update(); }
void ContestWindow::SetRound(int round) { RoundLabel->setText(QString::number(round)); }
void ContestWindow::SetMaxRounds(int rounds) { MaxRoundsLabel->setText(QString::number(rounds)); }

// Rows outside 1 to 5 are ignored, which also keeps the hidden button 0 from being shown by a call
// with row 0.
void ContestWindow::SetRow(int row, const std::string& name, int wins, int pop) {
  if (row < 1 || row > 5) return;
  NameLabels[row]->setText(QString::fromStdString(name));
  WinsLabels[row]->setText(QString::number(wins));
  PopLabels[row]->setText(QString::number(pop));
  InstaWinButtons[row]->show();
}

void ContestWindow::SetRowColour(int row, int32_t colour) {
  if (row < 1 || row > 5) return;
  // 24-bit colour: red + 256 green + 65536 blue.
  const QColor c(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
  QPalette p = NameLabels[row]->palette();
  p.setColor(QPalette::WindowText, c);
  NameLabels[row]->setPalette(p);
}

void ContestWindow::ClearRow(int row) {
  if (row < 1 || row > 5) return;
  NameLabels[row]->clear();
  WinsLabels[row]->clear();
  PopLabels[row]->clear();
  InstaWinButtons[row]->hide();
}

void ContestWindow::SetWinner(const std::string& heading, const std::string& result) {
  WinnerHeading->setText(QString::fromStdString(heading));
  WinnerText->setText(QString::fromStdString(result));
}

// In an exclusive group the checked button cannot simply be unchecked; checking another one
// releases it, and button 0 does so without marking a row.
void ContestWindow::ReleaseInstaWin() { InstaWinButtons[0]->setChecked(true); }

void ContestWindow::HideContestPicture() {
  if (HideContestPictureHook) HideContestPictureHook();
}

// Holds the window at its fixed size. The inner resize leads to another event, which stops there
// because the size then matches. Minimised, maximised and full-screen states are left alone.
void ContestWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (windowState() == Qt::WindowNoState && event->size() != QSize(kFormW, kFormH)) resize(kFormW, kFormH);
}

// Button 0 is excluded by index > 0, as it stands for no choice.
void ContestWindow::InstaWinClicked(int index) {
  if (index > 0 && index <= 5 && InstaWinButtons[index]->isChecked()) InstaWin(s_, index);
}

std::shared_ptr<ContestWindow> InstallContestWindow(Session& s, QtHost& host, QWidget* owner, const QWidget* field) {
  auto form = std::make_shared<ContestWindow>(s);
  // Qt's setParent with flags replaces the window flags, so the current ones are passed on to keep
  // the stay-on-top hint. Qt::Window keeps the form a separate window rather than a child drawn
  // inside its owner.
  if (owner) form->setParent(owner, form->windowFlags() | Qt::Window);
  // Only remembered here; Show uses it to place the window at the field's top left corner.
  form->field_ = field;
  host.SetContestDisplay(form);
  return form;
}

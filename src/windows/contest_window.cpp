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
constexpr int kFormH = 180;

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
  Contests = new QLabel("0", this);
  Contests->setObjectName("Contests");
  auto* of = new QLabel("of", this);
  Maxrounds = new QLabel(QString::number(s.w.ContestRounds), this);
  Maxrounds->setObjectName("Maxrounds");
  auto* roundRow = new QHBoxLayout;
  roundRow->setSpacing(5);
  for (QLabel* l : {round, Contests, of, Maxrounds}) roundRow->addWidget(l);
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
  Option1[0] = new QPushButton("W", this);
  Option1[0]->setCheckable(true);
  Option1[0]->setObjectName("Option1_0");
  Option1[0]->hide();
  group_->addButton(Option1[0], 0);
  for (int k = 1; k <= 5; ++k) {
    Robname[k] = Bold(new QLabel(this));
    Robname[k]->setObjectName(QString("Robname%1").arg(k));
    Robname[k]->setTextFormat(Qt::PlainText);  // species names come from robot files
    Wins[k] = new QLabel(this);
    Wins[k]->setObjectName(k == 1 ? QString("wins1") : QString("Wins%1").arg(k));
    Pop[k] = new QLabel(this);
    Pop[k]->setObjectName(QString("Pop%1").arg(k));
    Option1[k] = new QPushButton("W", this);
    Option1[k]->setObjectName(QString("Option1_%1").arg(k));
    Option1[k]->setCheckable(true);
    Option1[k]->setToolTip("Give this round to this robot.");
    Option1[k]->setFixedSize(28, 18);
    Option1[k]->hide();
    group_->addButton(Option1[k], k);
    grid->addWidget(Robname[k], k + 1, 0);
    grid->addWidget(Wins[k], k + 1, 1);
    grid->addWidget(Pop[k], k + 1, 2);
    grid->addWidget(Option1[k], k + 1, 3);
  }
  Option1[0]->setChecked(true);
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { OptionClicked(id); });

  Winner1 = Bold(new QLabel(this));
  Winner1->setObjectName("Winner1");
  Winner = new QLabel(this);
  Winner->setObjectName("Winner");
  Winner->setTextFormat(Qt::PlainText);
  grid->addWidget(Winner1, 7, 0);
  grid->addWidget(Winner, 7, 1, 1, 3);
  resize(kFormW, kFormH);
}

void ContestWindow::Show() {
  if (field_) PlaceInFieldOnce(*this, *field_, FieldCorner::TopLeft);
  show();
}
void ContestWindow::Hide() { hide(); }
void ContestWindow::Repaint() { update(); }
void ContestWindow::SetRound(int round) { Contests->setText(QString::number(round)); }
void ContestWindow::SetMaxRounds(int rounds) { Maxrounds->setText(QString::number(rounds)); }

void ContestWindow::SetRow(int row, const std::string& name, int wins, int pop) {
  if (row < 1 || row > 5) return;
  Robname[row]->setText(QString::fromStdString(name));
  Wins[row]->setText(QString::number(wins));
  Pop[row]->setText(QString::number(pop));
  Option1[row]->show();
}

void ContestWindow::SetRowColour(int row, int32_t colour) {
  if (row < 1 || row > 5) return;
  // 24-bit colour: red + 256 green + 65536 blue.
  const QColor c(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
  QPalette p = Robname[row]->palette();
  p.setColor(QPalette::WindowText, c);
  Robname[row]->setPalette(p);
}

void ContestWindow::ClearRow(int row) {
  if (row < 1 || row > 5) return;
  Robname[row]->clear();
  Wins[row]->clear();
  Pop[row]->clear();
  Option1[row]->hide();
}

void ContestWindow::SetWinner(const std::string& heading, const std::string& result) {
  Winner1->setText(QString::fromStdString(heading));
  Winner->setText(QString::fromStdString(result));
}

void ContestWindow::ReleaseInstaWin() { Option1[0]->setChecked(true); }

void ContestWindow::HideContestPicture() {
  if (HideContestPictureHook) HideContestPictureHook();
}

void ContestWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (windowState() == Qt::WindowNoState && event->size() != QSize(kFormW, kFormH)) resize(kFormW, kFormH);
}

void ContestWindow::OptionClicked(int index) {
  if (index > 0 && index <= 5 && Option1[index]->isChecked()) InstaWin(s_, index);
}

std::shared_ptr<ContestWindow> InstallContestWindow(Session& s, QtHost& host, QWidget* owner, const QWidget* field) {
  auto form = std::make_shared<ContestWindow>(s);
  if (owner) form->setParent(owner, form->windowFlags() | Qt::Window);
  form->field_ = field;
  host.SetContestDisplay(form);
  return form;
}

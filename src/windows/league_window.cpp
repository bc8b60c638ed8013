#include "windows/league_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "control/session.h"
#include "windows/qt_host.h"
#include "windows/window_place.h"
#include "world/world_state.h"

namespace {

// 9240 x 6360 twips at 15 twips a pixel.
constexpr int kFormW = 616;
constexpr int kFormH = 424;
const QColor kHighlight(0, 0, 96);

QString RowName(const SpeciesRec& s) {
  const std::string& f = s.dnafile;
  return QString::fromStdString(f.size() < 4 ? std::string() : f.substr(0, f.size() - 4));
}

}  // namespace

LeagueWindow::LeagueWindow(Session& run, QWidget* parent) : QWidget(parent), w_(run.w), run_(run) {
  setObjectName("LeagueWindow");
  setWindowTitle("League");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 0, 6, 6);

  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu("&File");
  SaveAction = file->addAction("&Save");
  SaveAction->setObjectName("Save");
  ResetAction = file->addAction("&Reset");
  ResetAction->setObjectName("Reset");
  connect(SaveAction, &QAction::triggered, this, [this] { SaveClick(); });
  connect(ResetAction, &QAction::triggered, this, [this] { ResetClick(); });
  outer->setMenuBar(bar);

  auto* buttons = new QHBoxLayout;
  F1ChallengeOption = new QPushButton("F1 Challange League", this);
  F1ChallengeOption->setObjectName("F1ChallengeOption");
  ChallengersOption = new QPushButton("Challengers", this);
  ChallengersOption->setObjectName("ChallengersOption");
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  for (QPushButton* b : {F1ChallengeOption, ChallengersOption}) {
    b->setCheckable(true);
    group->addButton(b);
    buttons->addWidget(b);
  }
  F1ChallengeOption->setChecked(true);
  connect(F1ChallengeOption, &QPushButton::clicked, this, [this] { F1ChallengeOption_Click(); });
  connect(ChallengersOption, &QPushButton::clicked, this, [this] { ChallengersOption_Click(); });
  buttons->addStretch();
  outer->addLayout(buttons);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  for (int k = 0; k < 30; ++k) {
    Label2[k] = new QLabel(QString::number(k + 1), this);
    Label2[k]->setObjectName(QString("Label2_%1").arg(k));
    Label2[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Robname1[k] = new QLabel(this);
    Robname1[k]->setObjectName(QString("Robname1_%1").arg(k));
    Robname1[k]->setTextFormat(Qt::PlainText);  // member names come from the table file
    Robname1[k]->setMinimumWidth(150);
    // Empty slots hide their labels but keep their places, so the columns stand still.
    for (QLabel* l : {Label2[k], Robname1[k]}) {
      QSizePolicy p = l->sizePolicy();
      p.setRetainSizeWhenHidden(true);
      l->setSizePolicy(p);
    }
    const int col = (k / 10) * 2, row = k % 10;
    grid->addWidget(Label2[k], row, col);
    grid->addWidget(Robname1[k], row, col + 1);
  }
  outer->addLayout(grid);

  auto* current = new QHBoxLayout;
  current->addWidget(new QLabel("Current Challenger:", this));
  Robname1[30] = new QLabel(this);
  Robname1[30]->setObjectName("Robname1_30");
  Robname1[30]->setTextFormat(Qt::PlainText);
  QFont bold = Robname1[30]->font();
  bold.setBold(true);
  Robname1[30]->setFont(bold);
  current->addWidget(Robname1[30]);
  current->addStretch();
  outer->addLayout(current);
  outer->addStretch();
  resize(kFormW, kFormH);
}

void LeagueWindow::Show() {
  if (field_) PlaceInFieldOnce(*this, *field_, FieldCorner::BottomRight);
  show();
  raise();
}

void LeagueWindow::SetLeagueCaption(const std::string& caption) {
  F1ChallengeOption->setText(QString::fromStdString(caption));
}

void LeagueWindow::Highlight(int row) {
  if (row < 0 || row >= 30) return;
  QLabel* l = Robname1[row];
  QPalette p = l->palette();
  p.setColor(QPalette::Window, kHighlight);
  p.setColor(QPalette::WindowText, Qt::white);
  l->setPalette(p);
  l->setAutoFillBackground(true);
}

bool LeagueWindow::Highlighted(int row) const { return row >= 0 && row < 30 && Robname1[row]->autoFillBackground(); }

void LeagueWindow::EraseHighlights() {
  for (int k = 0; k < 30; ++k) {
    Robname1[k]->setAutoFillBackground(false);
    Robname1[k]->setPalette(QPalette());
  }
}

template <typename Records>
void LeagueWindow::ShowRows(const Records& records) {
  for (int k = 0; k < 30; ++k) {
    const bool shown = !IsEmptyLeagueSlot(records[k]);
    Robname1[k]->setText(shown ? RowName(records[k]) : QString());
    Robname1[k]->setVisible(shown);
    Label2[k]->setVisible(shown);
  }
}

void LeagueWindow::ShowChallengerName(const LeagueState& L) {
  const int c = L.ChallengerSlot;
  if (c < -30 || c >= 30) return;
  const SpeciesRec& s = c < 0 ? L.ChallengerList[-1 - c] : L.LeagueTable[c];
  // An empty list entry shows as EMPTY; the display never writes into the list.
  Robname1[30]->setText(s.dnafile.empty() ? QString("EMPTY") : RowName(s));
}

void LeagueWindow::F1ChallengeOption_Click() {
  const LeagueState& L = run_.League;
  EraseHighlights();
  ShowRows(L.LeagueTable);
  Highlight(L.DefenderSlot);
  ShowChallengerName(L);
  if (L.ChallengerSlot > 0) Highlight(L.ChallengerSlot);
}

void LeagueWindow::ChallengersOption_Click() {
  const LeagueState& L = run_.League;
  EraseHighlights();
  ShowRows(L.ChallengerList);
  ShowChallengerName(L);
  if (L.ChallengerSlot < 0) Highlight(-1 - L.ChallengerSlot);
}

void LeagueWindow::ShowTable() {
  F1ChallengeOption->setChecked(true);
  F1ChallengeOption_Click();
}

void LeagueWindow::ShowCurrent() {
  if (F1ChallengeOption->isChecked())
    F1ChallengeOption_Click();
  else
    ChallengersOption_Click();
}

void LeagueWindow::SaveClick() {
  LeagueState& L = run_.League;
  if (WriteLeagueFile(w_, L.CurLeagueName, L.LeagueTable) != -1)
    w_.host->ShowMessage("League file saved successfully.", "Saving league...");
  ShowCurrent();
}

void LeagueWindow::ResetClick() {
  raise();  // the window that asks is in front
  if (!w_.host->AskYesNo("This will reload all league settings, losing current results.  Are you sure?",
                         "Reset League"))
    return;
  if (StartNewHook) StartNewHook();
}

void LeagueWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!(windowState() & Qt::WindowMinimized) && event->size() != QSize(kFormW, kFormH)) resize(kFormW, kFormH);
}

std::shared_ptr<LeagueWindow> InstallLeagueWindow(Session& run, QtHost& host, QWidget* owner, const QWidget* field) {
  auto form = std::make_shared<LeagueWindow>(run);
  if (owner) form->setParent(owner, form->windowFlags() | Qt::Window);
  form->field_ = field;
  host.SetLeagueDisplay(form);
  return form;
}

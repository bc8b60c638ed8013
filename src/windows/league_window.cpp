/*
 * Shows the league table or the challenger list of run_.League in one shared set of 30 label
 * pairs. The checked one of the two page buttons is the record of which list is on view, and
 * ShowCurrent goes by it. Showing a page clears the highlights, refills the rows from the league
 * state and then marks the current pairing, so the labels hold nothing that must be kept. Changes
 * in the league state appear only when a page is shown again. The window keeps references to the
 * session and its world, which must outlive it.
 */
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

// Drops the last four characters, the length of an extension such as .txt: Alpha.txt becomes
// Alpha. A name of four characters or fewer gives an empty text.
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
  connect(SaveAction, &QAction::triggered, this, [this] { SaveTable(); });
  connect(ResetAction, &QAction::triggered, this, [this] { AskReset(); });
  outer->setMenuBar(bar);

  auto* buttons = new QHBoxLayout;
  TableButton = new QPushButton("F1 Challange League", this);
  TableButton->setObjectName("TableButton");
  ChallengersButton = new QPushButton("Challengers", this);
  ChallengersButton->setObjectName("ChallengersButton");
  auto* group = new QButtonGroup(this);
  // Exactly one of the two buttons stays checked, which ShowCurrent relies on when it tests
  // TableButton alone.
  group->setExclusive(true);
  for (QPushButton* b : {TableButton, ChallengersButton}) {
    b->setCheckable(true);
    group->addButton(b);
    buttons->addWidget(b);
  }
  // setChecked does not emit clicked, so no page is filled here, before the labels exist.
  TableButton->setChecked(true);
  connect(TableButton, &QPushButton::clicked, this, [this] { ShowTablePage(); });
  connect(ChallengersButton, &QPushButton::clicked, this, [this] { ShowChallengersPage(); });
  buttons->addStretch();
  outer->addLayout(buttons);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  for (int k = 0; k < 30; ++k) {
    RankLabels[k] = new QLabel(QString::number(k + 1), this);
    RankLabels[k]->setObjectName(QString("RankLabel%1").arg(k));
    RankLabels[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NameLabels[k] = new QLabel(this);
    NameLabels[k]->setObjectName(QString("NameLabel%1").arg(k));
    NameLabels[k]->setTextFormat(Qt::PlainText);  // member names come from the table file
    NameLabels[k]->setMinimumWidth(150);
    // Empty slots hide their labels but keep their places, so the columns stand still.
    for (QLabel* l : {RankLabels[k], NameLabels[k]}) {
      QSizePolicy p = l->sizePolicy();
      p.setRetainSizeWhenHidden(true);
      l->setSizePolicy(p);
    }
    // Ranks run down the columns: k = 23 is rank 24, in row 3 of grid columns 4 and 5.
    const int col = (k / 10) * 2, row = k % 10;
    grid->addWidget(RankLabels[k], row, col);
    grid->addWidget(NameLabels[k], row, col + 1);
  }
  outer->addLayout(grid);

  auto* current = new QHBoxLayout;
  current->addWidget(new QLabel("Current Challenger:", this));
  // Entry 30 lies outside the row loops, which stop at 29, so refilling the rows or erasing
  // highlights leaves it alone.
  NameLabels[30] = new QLabel(this);
  NameLabels[30]->setObjectName("ChallengerLabel");
  NameLabels[30]->setTextFormat(Qt::PlainText);
  QFont bold = NameLabels[30]->font();
  bold.setBold(true);
  NameLabels[30]->setFont(bold);
  current->addWidget(NameLabels[30]);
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
  TableButton->setText(QString::fromStdString(caption));
}

void LeagueWindow::Highlight(int row) {
  // Callers pass slots unchecked; one that is no row simply marks nothing.
  if (row < 0 || row >= 30) return;
  QLabel* l = NameLabels[row];
  QPalette p = l->palette();
  p.setColor(QPalette::Window, kHighlight);
  p.setColor(QPalette::WindowText, Qt::white);
  l->setPalette(p);
  // A label does not fill its background by default, so the colour would not show without this.
  // Highlighted() also reads this flag as the mark itself.
  l->setAutoFillBackground(true);
}

bool LeagueWindow::Highlighted(int row) const { return row >= 0 && row < 30 && NameLabels[row]->autoFillBackground(); }

void LeagueWindow::EraseHighlights() {
  for (int k = 0; k < 30; ++k) {
    NameLabels[k]->setAutoFillBackground(false);
    // An empty palette lets the label take its colours from the window again.
    NameLabels[k]->setPalette(QPalette());
  }
}

template <typename Records>
void LeagueWindow::ShowRows(const Records& records) {
  for (int k = 0; k < 30; ++k) {
    const bool shown = !IsEmptyLeagueSlot(records[k]);
    NameLabels[k]->setText(shown ? RowName(records[k]) : QString());
    NameLabels[k]->setVisible(shown);
    RankLabels[k]->setVisible(shown);
  }
}

// ChallengerSlot covers both lists: 0 to 29 is a row of the table, and -1 to -30 stands for
// entries 0 to 29 of the challenger list, so -5 is entry 4. Any other value leaves the shown name
// as it was.
void LeagueWindow::ShowChallengerName(const LeagueState& L) {
  const int c = L.ChallengerSlot;
  if (c < -30 || c >= 30) return;
  const SpeciesRec& s = c < 0 ? L.ChallengerList[-1 - c] : L.LeagueTable[c];
  // An empty list entry shows as EMPTY; the display never writes into the list.
  NameLabels[30]->setText(s.dnafile.empty() ? QString("EMPTY") : RowName(s));
}

void LeagueWindow::ShowTablePage() {
  const LeagueState& L = run_.League;
  // Both pages use the same labels, so marks left by the other page must go before the new ones
  // are set.
  EraseHighlights();
  ShowRows(L.LeagueTable);
  Highlight(L.DefenderSlot);
  ShowChallengerName(L);
  // A negative slot lies in the challenger list and is marked on that page instead.
  if (L.ChallengerSlot > 0) Highlight(L.ChallengerSlot);
}

void LeagueWindow::ShowChallengersPage() {
  const LeagueState& L = run_.League;
  EraseHighlights();
  ShowRows(L.ChallengerList);
  ShowChallengerName(L);
  if (L.ChallengerSlot < 0) Highlight(-1 - L.ChallengerSlot);
}

void LeagueWindow::ShowTable() {
  // Checking the button from code does not emit clicked, so the page has to be filled by the call
  // below.
  TableButton->setChecked(true);
  ShowTablePage();
}

void LeagueWindow::ShowCurrent() {
  if (TableButton->isChecked())
    ShowTablePage();
  else
    ShowChallengersPage();
}

void LeagueWindow::SaveTable() {
  LeagueState& L = run_.League;
  // Writes the table even while the challengers page is on view. A result of -1 brings no success
  // message, but the rows are refilled either way.
  if (WriteLeagueFile(w_, L.CurLeagueName, L.LeagueTable) != -1)
    w_.host.dialogs->ShowMessage("League file saved successfully.", "Saving league...");
  ShowCurrent();
}

void LeagueWindow::AskReset() {
  raise();  // the window that asks is in front
  if (!w_.host.dialogs->AskYesNo("This will reload all league settings, losing current results.  Are you sure?",
                         "Reset League"))
    return;
  // The hook is empty until someone sets it, and calling an empty std::function throws.
  if (StartNewHook) StartNewHook();
}

void LeagueWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Holds the window at its one size. The resize sends another event, which already has the wanted
  // size and so ends the exchange; a minimized window is left alone.
  if (!(windowState() & Qt::WindowMinimized) && event->size() != QSize(kFormW, kFormH)) resize(kFormW, kFormH);
}

std::shared_ptr<LeagueWindow> InstallLeagueWindow(Session& run, QtHost& host, QWidget* owner, const QWidget* field) {
  auto form = std::make_shared<LeagueWindow>(run);
  // Qt::Window keeps the form a window of its own; without the flag it would be embedded in the
  // owner as a child control.
  if (owner) form->setParent(owner, form->windowFlags() | Qt::Window);
  // Kept as a plain pointer and read at each Show(), so the field must still exist then; null
  // means no placing.
  form->field_ = field;
  host.SetLeagueDisplay(form);
  return form;
}

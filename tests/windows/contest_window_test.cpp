// The contest results window: rows as the core fills them, the winner labels,
// and the "W" buttons handing a round to a species and popping out again.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "support/test_support.h"
#include "windows/contest_window.h"
#include "windows/qt_app.h"
#include "world/world_state.h"

namespace {

// Shows the contest in the form and counts the starts of further rounds.
struct FormHost : RunEvents, RunWindows {
  std::shared_ptr<ContestView> view;
  int restarts = 0;
  ContestView* ContestDisplay() override { return view.get(); }
  bool StartsSimulations() const override { return true; }
  void StartSimulation() override { ++restarts; }
};

struct ContestWindowTest : ::testing::Test {
  std::unique_ptr<World> w;
  std::unique_ptr<Session> run;
  FormHost host;
  std::shared_ptr<ContestWindow> form;
  int& restarts = host.restarts;

  void SetUp() override {
    testsupport::TestApp();
    w = testsupport::MakeWorld();
    w->host = Host::Of(host);
    w->ContestOn = -1;
    run = std::make_unique<Session>(*w);
    form = std::make_shared<ContestWindow>(*run);
    host.view = form;
  }
  void TearDown() override {
    host.view.reset();
    form.reset();
  }
  void Add(int n, const std::string& specfile, int32_t colour = 0) {
    RobotRec& r = w->rob[n];
    r.inuse = -1;
    r.specfile = specfile;
    r.robcol = colour;
    w->RobList.addrobot(static_cast<int16_t>(n), n * 10);
    w->TopSlot = static_cast<int16_t>(std::max<int>(w->TopSlot, n));
    ++w->ObjCount;
  }
};

TEST_F(ContestWindowTest, RosterFillsRowsAndStaysOnTop) {
  Add(1, "Alpha.txt", 0x0000ff);
  Add(2, "Beta.txt");
  Add(3, "Beta.txt");
  InitContest(*run);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form->NameLabels[1]->text(), "Alpha");
  EXPECT_EQ(form->NameLabels[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(form->PopLabels[2]->text(), "2");
  EXPECT_EQ(form->WinsLabels[2]->text(), "0");
  EXPECT_EQ(form->NameLabels[3]->text(), "");
  EXPECT_FALSE(form->InstaWinButtons[3]->isVisible());
  EXPECT_TRUE(form->InstaWinButtons[2]->isVisible());
  EXPECT_EQ(form->size(), QSize(333, 180));
}

TEST_F(ContestWindowTest, InstaWinButtonAwardsTheRoundAndPopsOut) {
  Add(1, "Alpha.txt");
  Add(2, "Beta.txt");
  InitContest(*run);
  form->InstaWinButtons[2]->click();
  EXPECT_EQ(w->rob[1].inuse, 0);
  EXPECT_EQ(run->Contest.Rows[2].wins, 1);
  EXPECT_EQ(form->WinsLabels[2]->text(), "1");
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(form->InstaWinButtons[2]->isChecked());
  EXPECT_TRUE(form->InstaWinButtons[0]->isChecked());
  // The same row can be given the next round too.
  Add(3, "Alpha.txt");
  form->InstaWinButtons[2]->click();
  EXPECT_EQ(run->Contest.Rows[2].wins, 2);
  EXPECT_EQ(form->RoundLabel->text(), "2");
}

// Species names come from robot files, downloaded ones too: shown as written.
TEST_F(ContestWindowTest, SpeciesNamesAreShownAsWritten) {
  const std::string markup = "<b></b><i></i><u></u>";
  form->SetRow(1, markup, 0, 0);
  form->SetWinner("Winner", markup);
  for (const QLabel* l : {form->NameLabels[1], form->WinnerText}) {
    EXPECT_EQ(l->text().toStdString(), markup);
    EXPECT_GE(l->sizeHint().width(), l->fontMetrics().horizontalAdvance(QString::fromStdString(markup)));
  }
}

TEST_F(ContestWindowTest, WinnerAndDrawLabels) {
  Add(1, "Alpha.txt");
  Add(2, "Beta.txt");
  InitContest(*run);
  w->ContestRound = 4;  // the last of five rounds, four of them won already
  run->Contest.Rows[1].wins = 4;
  form->InstaWinButtons[1]->click();
  EXPECT_EQ(form->WinnerHeading->text(), "Winner");
  EXPECT_EQ(form->WinnerText->text(), "Alpha");
  ResetContestWins(*run);
  EXPECT_EQ(form->WinnerText->text(), "");
  run->Contest.Decided = 0;
  w->ContestRounds = 2;
  w->ContestRound = 1;
  Add(2, "Beta.txt");
  InitContest(*run);
  form->InstaWinButtons[2]->click();  // 1 win of 2 rounds: no clear winner
  EXPECT_EQ(form->WinnerHeading->text(), "No Winner");
  EXPECT_EQ(form->WinnerText->text(), "Statistical Draw. Extending contest.");
  EXPECT_EQ(form->MaxRoundsLabel->text(), "2");
}

}  // namespace

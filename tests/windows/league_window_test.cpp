// The league window: the table and the challenger list with the pairing
// highlighted, File > Save and Reset, its fixed size, and a picture of it beside
// the main window while a league runs (league_window.png in the tests folder).
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

#include "control/league.h"
#include "control/league_run.h"
#include "windows/league_window.h"
#include "windows/main_window_fixture.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {

// Answers every yes/no question with `answer` and keeps only its title, so the tests compare
// titles and not the wording of the question.
class YesHost : public testsupport::RecordingHost {
 public:
  std::vector<std::string> questions;
  bool answer = true;
  bool AskYesNo(const std::string&, const std::string& title) override {
    questions.push_back(title);
    return answer;
  }
};

// The name becomes a file name, so Sp("Grazer") refers to the Grazer.txt that MakeProgramFolder
// copies. IsVeg holds -1 for true, not 1.
SpeciesRec Sp(const std::string& name, bool veg = false) {
  SpeciesRec s;
  s.dnafile = name + ".txt";
  s.dnadir = "&#\\robots";
  s.IsVeg = veg ? -1 : 0;
  s.Quantity = 5;
  s.StartNrg = 3000;
  s.SpecColor = 0xFF0000;
  s.RegRight = 9000;
  s.RegBottom = 6000;
  return s;
}

// The shipped robots in a program folder of the test's own, with a league table.
void MakeProgramFolder(const testsupport::TempDir& dir) {
  // copy_file does not create folders, so the parent is made first; overwrite_existing keeps a
  // file already there from raising an error.
  for (const char* f : {"robots/Alga.txt", "robots/Grazer.txt", "robots/Rover.txt", "sysvars2.21.txt"}) {
    fs::create_directories((dir.path() / f).parent_path());
    fs::copy_file(testsupport::BinDir() + "/" + f, dir.path() / f, fs::copy_options::overwrite_existing);
  }
  // Rank 2 is left EMPTY so that a challenger can enter the table directly below Rover.
  dir.write("Leagues/Shipleaguetable.txt", "' the shipped robots\r\n#F1\r\n1 - Rover 'top\r\n2 - EMPTY\r\n");
  dir.write("Leagues/Shipleague/Rover.txt", "cond start stop end\r\n");
}

// A league of twelve members that Grazer challenges from the bottom.
void MakeLongerLeague(const testsupport::TempDir& dir) {
  std::string table = "' twelve\r\n#F1\r\n1 - Rover\r\n";
  const char* names[] = {"Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa", "Lambda", "Mu"};
  int k = 2;
  for (const char* n : names) {
    // The separator loses a blank at two digits, so names start in the same column: "9 - Iota" and
    // "10- Kappa".
    table += std::to_string(k) + (k < 10 ? " - " : "- ") + n + "\r\n";
    dir.write(std::string("Leagues/Longleague/") + n + ".txt", "cond start stop end\r\n");
    ++k;
  }
  dir.write("Leagues/Longleaguetable.txt", table);
}

struct LeagueWindowTest : ::testing::Test {
  QApplication& app = testsupport::TestApp();
  std::unique_ptr<World> w = testsupport::MakeWorld();
  Session run{*w};
  testsupport::TempDir dir;
  YesHost host;
  std::shared_ptr<LeagueWindow> form;
  int starts = 0;

  void SetUp() override {
    MakeProgramFolder(dir);
    w->MainDir = dir.path().string();
    w->host = Host::Of(host);
    host.onStartSimulation = [this] { ++starts; };
    form = std::make_shared<LeagueWindow>(run);
    host.leagueDisplay = form;
    SettRec& s = w->CurSett;
    s.Species[0] = Sp("Alga", true);
    s.Species[1] = Sp("Grazer");
    s.Species[2] = Sp("Alga2", true);
    s.SpeciesCount = 3;
  }
  void TearDown() override {
    host.leagueDisplay.reset();
    form.reset();
  }
};

TEST_F(LeagueWindowTest, TableAndChallengersWithThePairingHighlighted) {
  ASSERT_TRUE(StartNewLeague(run, "Ship"));
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->TableButton->text(), "Ship Challenge League");
  EXPECT_TRUE(form->TableButton->isChecked());
  // Grazer entered the table below Rover and challenges it.
  EXPECT_EQ(form->NameLabels[0]->text(), "Rover");
  EXPECT_EQ(form->NameLabels[1]->text(), "Grazer");
  EXPECT_TRUE(form->Highlighted(0));  // the defender
  EXPECT_TRUE(form->Highlighted(1));  // the challenger, a table member now
  EXPECT_FALSE(form->Highlighted(2));
  EXPECT_TRUE(form->RankLabels[1]->isVisible());
  EXPECT_FALSE(form->NameLabels[2]->isVisible());
  EXPECT_FALSE(form->RankLabels[2]->isVisible());
  EXPECT_EQ(form->NameLabels[30]->text(), "Grazer");
  EXPECT_EQ(form->RankLabels[12]->text(), "13");

  form->ChallengersButton->click();
  EXPECT_FALSE(form->TableButton->isChecked());
  EXPECT_FALSE(form->NameLabels[0]->isVisible());  // Grazer's entry is in the table now
  EXPECT_FALSE(form->Highlighted(0));
  EXPECT_EQ(form->NameLabels[30]->text(), "Grazer");
  LeagueStep(run, "Grazer");  // the view that is shown stays
  EXPECT_FALSE(form->TableButton->isChecked());

  form->TableButton->click();
  EXPECT_EQ(form->NameLabels[0]->text(), "Grazer");
  EXPECT_EQ(form->NameLabels[1]->text(), "Rover");
  EXPECT_EQ(form->size(), QSize(616, 424));
  form->resize(800, 600);
  EXPECT_EQ(form->size(), QSize(616, 424));
}

// Member names come from the table file: shown as written, never read as markup.
TEST_F(LeagueWindowTest, NamesAreShownAsWritten) {
  const std::string markup = "<b></b><i></i><u></u>";
  run.League.LeagueTable[0].dnafile = markup + ".txt";
  run.League.ChallengerList[0].dnafile = markup + ".txt";
  run.League.ChallengerSlot = -1;
  form->ShowTablePage();
  for (const QLabel* l : {form->NameLabels[0], form->NameLabels[30]}) {
    EXPECT_EQ(l->text().toStdString(), markup);
    EXPECT_GE(l->sizeHint().width(), l->fontMetrics().horizontalAdvance(QString::fromStdString(markup)));
  }
}

TEST_F(LeagueWindowTest, SaveAndReset) {
  ASSERT_TRUE(StartNewLeague(run, "Ship"));
  host.messages.clear();
  form->SaveAction->trigger();
  EXPECT_EQ(host.messages, std::vector<std::string>{"Saving league...|League file saved successfully."});
  EXPECT_TRUE(fs::exists(dir.path() / "Leagues" / "Shipleaguetable.bak"));
  EXPECT_TRUE(fs::exists(dir.path() / "Leagues" / "Shipleague" / "Grazer.txt"));

  int resets = 0;
  form->StartNewHook = [&] { ++resets; };
  host.questions.clear();
  host.answer = false;
  form->ResetAction->trigger();
  EXPECT_EQ(resets, 0);
  host.answer = true;
  form->ResetAction->trigger();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(host.questions, (std::vector<std::string>{"Reset League", "Reset League"}));
}

TEST(LeagueWindowScreenshot, ARunningLeague) {
  testsupport::MainWindowRig rig;
  rig.Start();
  testsupport::TempDir dir;
  MakeProgramFolder(dir);
  MakeLongerLeague(dir);
  World& w = *rig.w;
  w.MainDir = dir.path().string();
  rig.host->answerYes = true;
  w.CurSett = rig.mw->session().DlgSett;
  SettRec& s = w.CurSett;
  s.Species[0] = Sp("Alga", true);
  s.Species[0].Quantity = 20;
  s.Species[1] = Sp("Grazer");
  s.Species[2] = Sp("Alga", true);
  s.Species[2].Quantity = 0;
  s.SpeciesCount = 3;
  s.VegMin = 10;
  s.VegPopCap = 25;
  ASSERT_TRUE(StartLeagueRun(rig.mw->session(), "Long"));
  // Until the challenger has climbed to its match against Mu and that has begun:
  // how far a league gets in a given time depends on the machine, and the league
  // ends with that match.
  testsupport::RunEventsUntil([&] {
    return w.LeagueOn == -1 && w.CurSett.Species[2].dnafile == "Mu.txt" && w.CurSett.CycleCount > 5;
  });
  rig.mw->Driver().Stop();
  ASSERT_GT(w.CurSett.CycleCount, 5);
  ASSERT_EQ(w.LeagueOn, -1);
  auto* form = dynamic_cast<LeagueWindow*>(rig.mw->Host().LeagueDisplay());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->NameLabels[30]->text(), "Grazer");
  EXPECT_EQ(form->NameLabels[11]->text(), "Mu");
  EXPECT_EQ(form->NameLabels[12]->text(), "Grazer");
  EXPECT_EQ(w.CurSett.Species[2].dnafile, "Mu.txt");

  const QPixmap shot = form->grab();
  ASSERT_FALSE(shot.isNull());
  const QImage img = shot.toImage();
  int highlight = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) highlight += (img.pixel(x, y) & 0xFFFFFF) == 0x000060;
  EXPECT_GT(highlight, 100);
  EXPECT_TRUE(shot.save(QStringLiteral("league_window.png")));
  EXPECT_TRUE(rig.mw->grab().save(QStringLiteral("league_main_window.png")));
  std::printf("league_window.png: %d cycles of the match %s against %s\n", w.CurSett.CycleCount,
              w.CurSett.Species[1].dnafile.c_str(), w.CurSett.Species[2].dnafile.c_str());
  rig.mw->Host().SetLeagueDisplay(nullptr);
}

}  // namespace

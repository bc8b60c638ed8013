// The settings dialog in the main window: its lifecycle, the display of a record,
// the handlers' consequences, the species editor and the settings file.
#include "windows/settings_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QListWidget>
#include <QImage>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/numeric.h"
#include "common/settings_rec.h"
#include "common/string_table.h"
#include "world/world_state.h"
#include "settings/settings_file.h"
#include "settings/type_list.h"
#include "windows/main_window_fixture.h"
#include "control/contests.h"
#include "windows/contest_window.h"
#include "windows/mutation_rates_dialog.h"
#include "windows/region_editor.h"
#include "windows/status_bar.h"
#include "world/robot_removal.h"

using testsupport::MainWindowRig;
using testsupport::TempDir;

namespace {

std::string S(const QString& s) { return s.toStdString(); }

std::string FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

struct DialogTest : ::testing::Test {
  MainWindowRig rig;
  World& w = *rig.w;
  SettRec& dlg = rig.mw->session().DlgSett;
  SettingsDialog* f = nullptr;
  TempDir programDir;  // the dialog writes intsett.ini into the program folder
  void SetUp() override {
    rig.Start();
    f = rig.mw->Options();
    ASSERT_NE(f, nullptr);
    namespace fs = std::filesystem;
    const fs::path bin = w.MainDir;
    for (const char* d : {"robots", "settings"})
      fs::copy(bin / d, programDir.path() / d, fs::copy_options::recursive);
    fs::copy(bin / "sysvars2.21.txt", programDir.path() / "sysvars2.21.txt");
    w.MainDir = programDir.path().string();
    f->Load();
    ASSERT_GT(SpeciesListLength(dlg), 1);  // default.set was read at loading
  }
  void Open(int page = SettingsDialog::kSpecies) { f->ShowPage(page, false); }
  // Typing into a box and leaving it.
  static void Type(QLineEdit* box, const char* text) {
    box->setText(QString::fromUtf8(text));
    emit box->editingFinished();
  }
  void Select(int row) {
    f->SpeciesList->setCurrentRow(row);
    f->SpeciesList->item(row)->setSelected(true);
  }
};

TEST_F(DialogTest, CancelKeepsTheEditsUntilARunningWorldIsShownAgain) {
  Open();
  Type(f->DecayText, "7");
  EXPECT_FLOAT_EQ(dlg.DecayAmount, 7);
  f->CancelButton->click();
  EXPECT_TRUE(f->Cancelled);
  EXPECT_FALSE(f->isVisible());
  // No simulation shown yet: the working copy keeps the edit.
  Open();
  EXPECT_FLOAT_EQ(dlg.DecayAmount, 7);
  EXPECT_EQ(S(f->DecayText->text()), "7");
  f->CancelButton->click();

  rig.NewSim();
  Open();
  Type(f->DecayText, "9");
  f->CancelButton->click();
  // With a world running, each showing starts from the live values.
  w.CurSett.DecayAmount = 4;
  Open();
  EXPECT_FLOAT_EQ(dlg.DecayAmount, 4);
  EXPECT_EQ(S(f->DecayText->text()), "4");
}

TEST_F(DialogTest, ABlankNicknameIsRefusedByChangeButNotByStartNew) {
  Open();
  f->IntActiveCheck->setChecked(true);
  f->NicknameText->setText(QStringLiteral("   "));
  f->ChangeButton->click();
  ASSERT_EQ(rig.host->messages.size(), 1u);
  EXPECT_EQ(rig.host->messages[0],
            "Nickname needed|Please insert a nickname for internet sharing (you'll be able to change this at any time)");
  EXPECT_EQ(f->Tabs->currentIndex(), SettingsDialog::kInternet);
  EXPECT_TRUE(f->isVisible());

  f->StartNewButton->click();
  rig.mw->Driver().Stop();
  EXPECT_EQ(rig.host->messages.size(), 1u);
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(rig.mw->SimulationExists());
  EXPECT_EQ(f->Nickname, "   ");
  // The empty nickname is refused by both.
  Open();
  f->NicknameText->clear();
  rig.host->answerYes = true;
  f->StartNewButton->click();
  EXPECT_EQ(rig.host->messages.size(), 2u);
  EXPECT_TRUE(f->isVisible());
  f->IntActiveCheck->setChecked(false);
}

TEST_F(DialogTest, ChangeAppliesTheCopyButNotInTheMiddleOfAContest) {
  rig.NewSim();
  Open(SettingsDialog::kGeneral);
  f->VegFeedText->setText(QStringLiteral("77"));
  f->ChangeButton->click();
  EXPECT_EQ(w.CurSett.VegFeed, 77);
  EXPECT_FALSE(f->Cancelled);
  EXPECT_FALSE(f->isVisible());

  Open(SettingsDialog::kRestart);
  f->F1Check->setChecked(true);
  f->VegFeedText->setText(QStringLiteral("55"));
  f->ChangeButton->click();
  EXPECT_EQ(w.CurSett.VegFeed, 77);  // nothing applied
  ASSERT_FALSE(rig.host->messages.empty());
  EXPECT_NE(rig.host->messages.back().find("You cannot change settings in the middle of a contest"), std::string::npos);
  f->F1Check->setChecked(false);
  f->CancelButton->click();
}

TEST_F(DialogTest, StartNewAsksBeforeReplacingARunningWorld) {
  rig.NewSim();
  const RestartWatch watch(w.Starts);
  Open();
  rig.host->answerYes = false;
  f->StartNewButton->click();
  EXPECT_FALSE(watch.Restarted());
  ASSERT_FALSE(rig.host->questions.empty());
  EXPECT_EQ(rig.host->questions.back(), "About to start a new simulation|Are you sure?");
  rig.host->answerYes = true;
  f->RestartSimCheck->setChecked(true);
  f->StartNewButton->click();
  rig.mw->Driver().Stop();
  EXPECT_TRUE(watch.Restarted());
  EXPECT_EQ(w.AutoRestart, num::kTrue);
  EXPECT_EQ(w.CurSett.RestartOnDeath, num::kTrue);
}

TEST_F(DialogTest, AStartWithNoSpeciesClearsTheOldWorldFromFieldAndStatus) {
  rig.NewSim();
  rig.Passes(3);
  rig.mw->ShowStatus(0);
  ASSERT_GT(w.ObjCount, 0);
  const QImage before = rig.mw->Field().Image();
  Open();
  f->DeleteAllButton->click();
  rig.host->answerYes = true;
  f->StartNewButton->click();
  rig.mw->Driver().Stop();
  ASSERT_TRUE(w.NothingPlaced) << w.ObjCount;
  EXPECT_EQ(w.ObjCount, 0);
  // The picture is the empty world's own, with none of the old robots left in it.
  const QImage shown = rig.mw->Field().Image();
  EXPECT_FALSE(shown == before);
  rig.mw->Field().Redraw();
  EXPECT_TRUE(shown == rig.mw->Field().Image());
  EXPECT_EQ(rig.mw->Status().PanelText(1).toStdString(), "Total objects 0 ");
}

TEST_F(DialogTest, ALeagueStartWithTwoSpeciesAddsAThird) {
  Open();
  SettRec& d = dlg;
  while (SpeciesListLength(d) > 2) {
    Select(2);
    f->DeleteSpeciesButton->click();
  }
  ASSERT_EQ(f->SpeciesList->count(), 2);
  Open(SettingsDialog::kRestart);
  f->LeagueSBOption->click();
  EXPECT_EQ(S(f->LeagueNameText->text()), "Shortbot");
  EXPECT_TRUE(f->LeagueCheck->isChecked());
  EXPECT_TRUE(f->F1Check->isChecked());
  EXPECT_TRUE(f->LeagueType[0]->isChecked());
  rig.host->answerYes = true;  // a new league table, saved when the league ends
  f->StartNewButton->click();
  rig.mw->Driver().Stop();
  EXPECT_EQ(SpeciesListLength(w.CurSett), 3);
  EXPECT_EQ(w.CurSett.Species[2].dnafile, w.CurSett.Species[1].dnafile);
  EXPECT_EQ(w.LeagueOn, 0);  // the copy is the robot at the top: nothing to play
}

TEST_F(DialogTest, TheDisplayOfARecordActsAsTheUsersChanges) {
  SettRec& d = dlg;
  d.MutFactor = 16;
  d.CostCond = 0.0171f;   // spinner 8.55 -> 9: 0.018
  d.CostStore = 0.0415f;  // spinner 20.75 -> 21: 0.042
  d.CostChem = 1.234f;    // spinner 123.4 -> 123: 1.23
  d.CostMove = 0.456f;    // 46: 0.46
  d.ExchangeShare = 2.557f;
  d.DecayAmount = 2.6f;   // spinner 3: 3
  d.LightGradient = 0.33f;  // spinner 1.65 -> 2: 0.4
  d.Toroidal = num::kTrue;
  d.WrapTopBottom = d.WrapLeftRight = 0;
  d.DecayEvery = 500;     // beyond its spinner: shown clamped, kept in the record
  d.RecOn = num::kTrue;
  d.RecFile.clear();
  Open();
  EXPECT_EQ(f->MutFactorSlide->value(), 4);
  EXPECT_EQ(S(f->MutFactorLabel->text()), " 16 X");
  EXPECT_FLOAT_EQ(d.CostCond, 0.018f);
  EXPECT_FLOAT_EQ(d.CostStore, 0.042f);
  EXPECT_FLOAT_EQ(d.CostChem, 1.23f);
  EXPECT_FLOAT_EQ(d.CostMove, 0.46f);
  EXPECT_FLOAT_EQ(d.ExchangeShare, 2.56f);
  EXPECT_FLOAT_EQ(d.DecayAmount, 3);
  EXPECT_FLOAT_EQ(d.LightGradient, 0.4f);
  EXPECT_EQ(S(f->ActiCost->text()), " 0.09");
  EXPECT_EQ(S(f->MoveCost->text()), "0.46");
  EXPECT_EQ(d.WrapTopBottom, num::kTrue);
  EXPECT_EQ(d.WrapLeftRight, num::kTrue);
  EXPECT_EQ(d.DecayEvery, 500);
  EXPECT_EQ(f->DecayUpDn[1]->value(), 100);
  EXPECT_EQ(d.RecOn, 0);  // recording is ticked again for each run
  EXPECT_FALSE(f->DBEnable->isChecked());

  // A toroidal box turned off takes both wraps with it.
  d.Toroidal = 0;
  f->ShowSettings();
  EXPECT_EQ(d.WrapTopBottom, 0);
  EXPECT_EQ(d.WrapLeftRight, 0);
}

TEST_F(DialogTest, ControlHandlersWriteTheWorkingCopy) {
  SettRec& d = dlg;
  Open(SettingsDialog::kPhysics);
  // Costs: the box's value first, then the spinner's step when the spinner moves.
  Type(f->ActiCost, "3");
  EXPECT_FLOAT_EQ(d.CostCond, 0.6f);
  EXPECT_EQ(f->ActUpDn->value(), 300);
  Type(f->ActiCost, "25");
  EXPECT_EQ(f->ActUpDn->value(), 2000);
  EXPECT_FLOAT_EQ(d.CostCond, 4);
  EXPECT_EQ(S(f->ActiCost->text()), " 20");
  f->FrictionSlide->setValue(80);
  EXPECT_FLOAT_EQ(d.Friction, 8);
  EXPECT_EQ(S(f->FrictionLabel->text()), " 8");
  f->MutFactorSlide->setValue(-5);
  EXPECT_FLOAT_EQ(d.MutFactor, 0.03125f);
  EXPECT_EQ(S(f->MutFactorLabel->text()), "1/ 32 X");

  // Wrapping: toroidal ticks both; unticking one wrap unticks all three.
  f->ToroidCheck->setChecked(false);
  f->ToroidCheck->setChecked(true);
  EXPECT_TRUE(f->WrapTopBottomCheck->isChecked());
  EXPECT_EQ(d.WrapLeftRight, num::kTrue);
  f->WrapLeftRightCheck->setChecked(false);
  EXPECT_FALSE(f->ToroidCheck->isChecked());
  EXPECT_FALSE(f->WrapTopBottomCheck->isChecked());
  EXPECT_EQ(d.WrapTopBottom, 0);
  EXPECT_EQ(d.Toroidal, 0);

  // Field size: both axes of every region scale by the width's ratio.
  f->FieldSizeSlide->setValue(2);
  d.Species[0].RegTop = 1000;
  d.Species[0].RegRight = 3000;
  f->FieldSizeSlide->setValue(4);
  EXPECT_EQ(d.FieldW, 32000);
  EXPECT_EQ(S(f->FieldHeightLabel->text()), "24000");
  EXPECT_EQ(d.Species[0].RegTop, 2000);
  EXPECT_EQ(d.Species[0].RegRight, 6000);

  // Light and waste.
  Type(f->LightText, "1500");
  EXPECT_EQ(d.LightLevel, 1000);
  EXPECT_EQ(S(f->LightText->text()), "1000");
  Type(f->GradientText, "25");
  EXPECT_EQ(S(f->GradientText->text()), "20");
  EXPECT_FLOAT_EQ(d.LightGradient, 20);
  f->WasteText->setText(QStringLiteral("0"));
  EXPECT_EQ(w.WasteThreshold, -1);
  f->WasteText->setText(QStringLiteral("400"));
  EXPECT_EQ(w.WasteThreshold, 400);
}

TEST_F(DialogTest, TheF1PresetWinsAndStaysWhenUnticked) {
  SettRec& d = dlg;
  Open();
  d.Species[0].Blocked = num::kTrue;
  d.SpeciesCount = static_cast<int16_t>(SpeciesListLength(d));
  d.Toroidal = 0;
  f->ShowSettings();
  f->F1Check->setChecked(true);
  EXPECT_EQ(d.Species[0].Blocked, 0);
  EXPECT_EQ(d.FieldW, 9237);
  EXPECT_EQ(d.FieldH, 6928);
  EXPECT_EQ(f->FieldSizeSlide->value(), 1);
  EXPECT_EQ(S(f->FieldWidthLabel->text()), "9237");
  EXPECT_EQ(d.WrapTopBottom, num::kTrue);  // the preset's Toroidal ticks both wraps
  EXPECT_EQ(w.ContestOn, 0);  // the preset only: a contest mode comes with a start
  f->F1Check->setChecked(false);
  EXPECT_EQ(d.F1Rules, 0);
  EXPECT_EQ(d.FieldW, 9237);
  EXPECT_FLOAT_EQ(d.CostMove, 0.5f);
}

TEST_F(DialogTest, AnExistingDatabaseAsksWhetherToAppend) {
  TempDir dir;
  dir.write("old.txt", "x\r\n");
  SettRec& d = dlg;
  Open(SettingsDialog::kRecording);
  f->DBEnable->setChecked(true);
  f->DBName->setText(QString::fromStdString(dir.file("new.txt")));
  EXPECT_TRUE(rig.host->questions.empty());
  EXPECT_EQ(d.RecFile, dir.file("new.txt"));
  rig.host->answerYes = false;
  f->DBName->setText(QString::fromStdString(dir.file("old.txt")));
  ASSERT_EQ(rig.host->questions.size(), 1u);
  EXPECT_EQ(rig.host->questions[0], "|Existing database: append new records?");
  EXPECT_TRUE(f->DBName->text().isEmpty());
  EXPECT_TRUE(d.RecFile.empty());
  EXPECT_EQ(d.RecOn, 0);
  // OK keeps the name: recording appends.
  f->DBEnable->setChecked(true);
  rig.host->answerYes = true;
  f->DBName->setText(QString::fromStdString(dir.file("old.txt")));
  EXPECT_EQ(d.RecFile, dir.file("old.txt"));
  EXPECT_EQ(d.RecOn, num::kTrue);
}

// "Change" in the middle of a recording goes on recording: the display of the record
// unticks "Enable database recording" in the working copy, but the file stays open and
// the Stop button stays the one way to end it, so the rows must keep coming.
TEST_F(DialogTest, ChangeDuringARecordingKeepsRecording) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(w.MainDir) / "database");
  const std::string file = (fs::path(w.MainDir) / "database" / "run.txt").string();
  Open(SettingsDialog::kRecording);
  f->DBEnable->setChecked(true);
  f->DBName->setText(QString::fromStdString(file));
  rig.host->answerYes = true;
  f->StartNewSimulation();
  rig.mw->Driver().Stop();
  ASSERT_TRUE(rig.mw->session().Rec.DbFile);
  ASSERT_NE(w.CurSett.RecOn, 0);
  EXPECT_TRUE(f->StopDBRec->isEnabled());

  auto killOne = [&] {
    for (int n = 1; n <= w.TopSlot; ++n)
      if (w.rob[n].inuse && !w.rob[n].isveg) {
        RemoveRobot(w, n);
        return;
      }
  };
  killOne();
  const auto before = fs::file_size(file);
  Open(SettingsDialog::kPhysics);
  f->Apply();
  EXPECT_NE(w.CurSett.RecOn, 0);
  killOne();
  EXPECT_GT(fs::file_size(file), before);
  // The Stop button still ends it.
  Open(SettingsDialog::kRecording);
  f->StopDBRec->click();
  EXPECT_EQ(w.CurSett.RecOn, 0);
  EXPECT_FALSE(rig.mw->session().Rec.DbFile);
}

// The world runs on while the dialog is open; "Change" applies the settings, not the
// run's totals as they were when the dialog opened: cycles, births and running time go on.
TEST_F(DialogTest, ChangeKeepsTheTotalsOfTheRun) {
  rig.NewSim();
  rig.Passes(5);
  Open(SettingsDialog::kPhysics);
  rig.Passes(60);
  w.CurSett.SecondsRun = 77;
  w.CurSett.BirthsTotal = 12;
  const SettRec live = w.CurSett;
  ASSERT_GT(live.CycleCount, dlg.CycleCount);
  f->Apply();
  EXPECT_EQ(w.CurSett.CycleCount, live.CycleCount);
  EXPECT_EQ(w.CurSett.SecondsRun, 77);
  EXPECT_EQ(w.CurSett.BirthsTotal, 12);
  rig.Passes(1);
  EXPECT_EQ(w.CurSett.CycleCount, live.CycleCount + 1);
}

// A species added with "Add species" starts in a region as large as the field window,
// but never beyond the field it will start in: robots placed past the field's edge were
// all put on the edge itself, a row of robots along the right and bottom sides.
TEST_F(DialogTest, ANewSpeciesStartsInsideTheField) {
  TempDir dir;
  dir.write("c.txt", "cond start stop\r\n");
  rig.mw->resize(1000, 720);
  Open(SettingsDialog::kGeneral);
  const int32_t windowW = num::ToLong(rig.mw->Field().frameGeometry().width() * 15.0);
  const int32_t windowH = num::ToLong(rig.mw->Field().frameGeometry().height() * 15.0);
  struct Case {
    int step;  // of the field-size slider
    bool windowLarger;
  };
  for (const Case c : {Case{1, true}, Case{12, false}}) {
    f->FieldSizeSlide->setValue(c.step);
    ASSERT_EQ(windowW > dlg.FieldW, c.windowLarger);
    const int k = f->SpeciesList->count();
    rig.host->fileReplies.push_back(dir.file("c.txt"));
    f->AddSpeciesButton->click();
    ASSERT_EQ(f->SpeciesList->count(), k + 1);
    const SpeciesRec& sp = dlg.Species[k];
    EXPECT_EQ(sp.RegLeft, 0);
    EXPECT_EQ(sp.RegTop, 0);
    EXPECT_EQ(sp.RegRight, std::min(windowW, dlg.FieldW)) << c.step;
    EXPECT_EQ(sp.RegBottom, std::min(windowH, dlg.FieldH)) << c.step;
  }
}

TEST_F(DialogTest, TheSpeciesEditorAddsDuplicatesDeletesAndShowsComments) {
  TempDir dir;
  dir.write("c.txt", "'<b>not bold</b>\r\ncond start stop\r\n");
  SettRec& d = dlg;
  Open();
  const int n = f->SpeciesList->count();
  ASSERT_EQ(n, SpeciesListLength(d));
  rig.host->fileReplies.push_back(dir.file("c.txt"));
  f->AddSpeciesButton->click();
  ASSERT_EQ(f->SpeciesList->count(), n + 1);
  EXPECT_EQ(d.SpeciesCount, n + 1);
  EXPECT_EQ(d.Species[n].dnafile, "c.txt");
  // The comment is shown as it stands, not as markup.
  Select(n);
  EXPECT_EQ(S(f->CommentBox->toPlainText().trimmed()), "<b>not bold</b>");
  EXPECT_TRUE(f->PropertiesFrame->isEnabled());
  EXPECT_EQ(S(f->PropertiesFrame->title()), "Properties for:c.txt");

  // The quantity buttons go through the box; a huge number saturates.
  f->QuantityPresets[3]->click();
  EXPECT_EQ(d.Species[n].Quantity, 30);
  f->QuantityText->setText(QStringLiteral("99999"));
  EXPECT_EQ(d.Species[n].Quantity, 32767);
  f->EnergyText->setText(QStringLiteral("-99999"));
  EXPECT_EQ(d.Species[n].StartNrg, -32768);
  f->EnergyPresets[2]->click();
  EXPECT_EQ(d.Species[n].StartNrg, 5000);

  // Duplicate: the selected species' properties under a new file.
  d.Species[n].IsVeg = num::kTrue;
  rig.host->fileReplies.push_back(dir.file("c.txt"));
  f->DuplicateSpeciesButton->click();
  ASSERT_EQ(f->SpeciesList->count(), n + 2);
  EXPECT_EQ(d.Species[n + 1].Quantity, 32767);
  EXPECT_EQ(d.Species[n + 1].StartNrg, 5000);
  EXPECT_EQ(d.Species[n + 1].IsVeg, num::kTrue);
  // A cancelled file dialog adds nothing.
  f->AddSpeciesButton->click();
  EXPECT_EQ(f->SpeciesList->count(), n + 2);

  // Colours: a preset, and Custom closed without choosing keeps the colour.
  Select(n);
  f->ColourChoice->setCurrentIndex(1);
  emit f->ColourChoice->activated(1);
  EXPECT_EQ(d.Species[n].SpecColor, 200 + 60 * 256 + 60 * 65536);
  EXPECT_EQ(d.Species[n].ColourPick, 1);

  // Delete moves the next species up and disables the properties.
  Select(n);
  f->DeleteSpeciesButton->click();
  EXPECT_EQ(f->SpeciesList->count(), n + 1);
  EXPECT_EQ(d.SpeciesCount, n + 1);
  EXPECT_EQ(d.Species[n].IsVeg, num::kTrue);  // the duplicate moved up
  EXPECT_FALSE(f->PropertiesFrame->isEnabled());
  f->DeleteAllButton->click();
  EXPECT_EQ(f->SpeciesList->count(), 0);
  EXPECT_EQ(d.SpeciesCount, 0);
  EXPECT_EQ(SpeciesListLength(d), 0);
}

TEST_F(DialogTest, SelectingASpeciesPlacesItsRegionOnTheMiniMap) {
  SettRec& d = dlg;
  d.Species[0].RegLeft = -5000;  // outside the field, as a file may hold
  d.Species[0].RegTop = 100;
  d.Species[0].RegRight = d.FieldW * 3;
  d.Species[0].RegBottom = d.FieldH / 2;
  Open();
  Select(0);
  EXPECT_GE(d.Species[0].RegLeft, 0);
  EXPECT_LE(d.Species[0].RegRight, d.FieldW);
  EXPECT_LT(d.Species[0].RegLeft, d.Species[0].RegRight);
  EXPECT_LE(d.Species[0].RegBottom, d.FieldH);
  EXPECT_LT(d.Species[0].RegTop, d.Species[0].RegBottom);
  auto* map = qobject_cast<RegionEditor*>(f->RegionMap);
  ASSERT_NE(map, nullptr);
  EXPECT_LT(map->Handles().left, map->Handles().right);
}

TEST_F(DialogTest, TheRatesDialogEditsTheSelectedSpecies) {
  SettRec& d = dlg;
  Open();
  Select(1);
  d.Species[1].Rates[2] = 777;
  d.Species[1].MutEnabled = num::kTrue;
  MutationRatesDialog& rates = MutationRatesDialog::Instance();
  // Cancel hands the rates back as they were loaded.
  QTimer::singleShot(0, &rates, [&rates] {
    rates.RateBox(2)->setText(QStringLiteral("5"));
    rates.Cancel();
  });
  f->MutationRatesButton->click();
  EXPECT_EQ(d.Species[1].Rates[2], 777);
  // Ok takes the boxes, and a toggled switch.
  QTimer::singleShot(0, &rates, [&rates] {
    rates.RateBox(2)->setText(QStringLiteral("123"));
    rates.ToggleMutations();
    rates.Ok();
  });
  f->MutationRatesButton->click();
  EXPECT_EQ(d.Species[1].Rates[2], 123);
  EXPECT_EQ(d.Species[1].MutEnabled, 0);
  EXPECT_EQ(d.Species[0].Rates[2], dlg.Species[0].Rates[2]);
}

TEST_F(DialogTest, AWorldStartedFromTheDialogHasTheChosenNumbersAndRegions) {
  SettRec& d = dlg;
  Open();
  Select(2);
  f->QuantityText->setText(QStringLiteral("12"));
  f->ColourChoice->setCurrentIndex(3);
  emit f->ColourChoice->activated(3);
  d.Species[2].RegLeft = d.FieldW / 2;  // the right half, as the mini-map gives it
  d.Species[2].RegTop = 0;
  d.Species[2].RegRight = d.FieldW;
  d.Species[2].RegBottom = d.FieldH;
  Select(1);
  Select(2);
  const SpeciesRec chosen = d.Species[2];
  Open(SettingsDialog::kGeneral);
  f->FieldSizeSlide->setValue(3);
  f->StartNewButton->click();
  rig.mw->Driver().Stop();
  EXPECT_EQ(w.CurSett.FieldW, 24000);
  const SpeciesRec& live = w.CurSett.Species[2];
  EXPECT_EQ(live.Quantity, 12);
  int placed = 0;
  for (int i = 1; i <= w.TopSlot; ++i) {
    const auto& r = w.rob[i];
    if (!r.inuse || r.specfile != live.dnafile) continue;
    ++placed;
    EXPECT_GE(r.x, live.RegLeft) << i;
    EXPECT_LE(r.x, live.RegRight) << i;
    EXPECT_EQ(r.robcol, 220 + 220 * 256 + 60 * 65536) << i;  // "Yellow"
  }
  EXPECT_EQ(placed, 12);
  // The regions grew with the field, from the half the map gave.
  EXPECT_EQ(live.RegLeft, num::ToLong(chosen.RegLeft * (24000.0f / 16000.0f)));
}

TEST_F(DialogTest, SavedSettingsReadBackAndMatchTheFileWriterByteForByte) {
  TempDir dir;
  SettRec& d = dlg;
  Open(SettingsDialog::kGeneral);
  f->VegFeedText->setText(QStringLiteral("123"));
  f->DayCycleCheck->setChecked(true);
  f->DayLengthText->setText(QStringLiteral("700"));
  rig.host->fileReplies.push_back(dir.file("a.set"));
  f->SaveButton->click();
  ASSERT_TRUE(std::filesystem::exists(dir.file("a.set")));
  EXPECT_EQ(d.VegFeed, 123);
  EXPECT_EQ(d.DayLength, 700);
  ASSERT_TRUE(savesett(w, dlg, dir.file("b.set")));
  EXPECT_EQ(FileBytes(dir.file("a.set")), FileBytes(dir.file("b.set")));

  const SettRec before = d;
  f->VegFeedText->setText(QStringLiteral("1"));
  f->CollectSettings();
  rig.host->fileReplies.push_back(dir.file("a.set"));
  f->LoadButton->click();
  EXPECT_EQ(d.VegFeed, 123);
  EXPECT_EQ(S(f->VegFeedText->text()), "123");
  EXPECT_EQ(d.DayLength, before.DayLength);
  EXPECT_EQ(d.DayCycleOn, before.DayCycleOn);
  EXPECT_EQ(d.FieldW, before.FieldW);
  EXPECT_FLOAT_EQ(d.CostCond, before.CostCond);
  ASSERT_EQ(SpeciesListLength(d), SpeciesListLength(before));
  for (int k = 0; k < SpeciesListLength(d); ++k) {
    EXPECT_EQ(d.Species[k].dnafile, before.Species[k].dnafile);
    EXPECT_EQ(d.Species[k].RegRight, before.Species[k].RegRight);
    EXPECT_EQ(d.Species[k].SpecColor, before.Species[k].SpecColor);
  }
  // The file once more from the record read back: the same bytes.
  ASSERT_TRUE(savesett(w, dlg, dir.file("c.set")));
  EXPECT_EQ(FileBytes(dir.file("a.set")), FileBytes(dir.file("c.set")));
}

// A settings file that ends too soon is refused whole: the dialog's record, its boxes
// and the file it names as the one last read stay as they were.
TEST_F(DialogTest, ADamagedSettingsFileChangesNothing) {
  TempDir dir;
  ASSERT_TRUE(savesett(w, dlg, dir.file("whole.set")));
  const std::string whole = FileBytes(dir.file("whole.set"));
  struct Cut {
    const char* name;
    size_t keep;  // bytes of the whole file kept
  };
  const std::string last = f->SettingsPath;
  for (const Cut c : {Cut{"species.set", 40}, Cut{"fields.set", whole.size() * 2 / 3}, Cut{"empty.set", 0}}) {
    {
      std::ofstream out(dir.file(c.name), std::ios::binary);
      out << whole.substr(0, c.keep);
    }
    const SettRec before = dlg;
    const QString autoSim = f->AutoSimPath->text();
    rig.host->messages.clear();
    rig.host->fileReplies.push_back(dir.file(c.name));  // the second dialog, for another file, is cancelled
    f->LoadButton->click();
    EXPECT_FALSE(rig.host->messages.empty()) << c.name;
    ASSERT_EQ(SpeciesListLength(dlg), SpeciesListLength(before)) << c.name;
    for (int k = 0; k < SpeciesListLength(dlg); ++k) {
      EXPECT_EQ(dlg.Species[k].dnafile, before.Species[k].dnafile) << c.name;
      EXPECT_EQ(dlg.Species[k].Quantity, before.Species[k].Quantity) << c.name;
    }
    EXPECT_EQ(f->SpeciesList->count(), SpeciesListLength(before)) << c.name;
    EXPECT_EQ(dlg.VegFeed, before.VegFeed) << c.name;
    EXPECT_EQ(dlg.FieldW, before.FieldW) << c.name;
    EXPECT_EQ(dlg.AutoSimName, before.AutoSimName) << c.name;
    EXPECT_EQ(f->AutoSimPath->text(), autoSim) << c.name;
    EXPECT_EQ(f->SettingsPath, last) << c.name;
  }
  // A good file still reads, and becomes the file last read.
  rig.host->fileReplies.push_back(dir.file("whole.set"));
  f->LoadButton->click();
  EXPECT_EQ(f->SettingsPath, dir.file("whole.set"));
  EXPECT_EQ(SpeciesListLength(dlg), f->SpeciesList->count());
}

// Ticking "Use F1 Contest Conditions" shows the preset in the working copy only: a
// world that is no contest does not start checking for one after Cancel (its contest
// window popped up every few cycles).
TEST_F(DialogTest, CancelAfterTickingF1LeavesTheRunningWorldWithoutAContest) {
  rig.NewSim();
  ASSERT_EQ(w.ContestOn, 0);
  Open(SettingsDialog::kRestart);
  f->F1Check->setChecked(true);
  EXPECT_EQ(dlg.F1Rules, num::kTrue);
  f->CancelButton->click();
  EXPECT_EQ(w.ContestOn, 0);
  rig.Passes(3 * w.ContestCheckCycles);
  auto* contest = dynamic_cast<QWidget*>(w.host.windows->ContestDisplay());
  EXPECT_TRUE(contest == nullptr || !contest->isVisible());
  // Ticked and started, it is a contest.
  Open(SettingsDialog::kRestart);
  f->F1Check->setChecked(true);
  rig.host->answerYes = true;
  f->StartNewButton->click();
  EXPECT_EQ(w.ContestOn, num::kTrue);
}

// Closing the dialog by its close box switches the autosave timer on; one that runs
// already keeps its count, so closing the dialog now and then never puts an autosave off.
TEST_F(DialogTest, TheCloseBoxLeavesARunningAutosaveTimerItsCount) {
  rig.NewSim();
  QTimer& autosave = rig.mw->Host().AutosaveTimer();
  ASSERT_TRUE(autosave.isActive());
  testsupport::RunEventsFor(300);
  const int left = autosave.remainingTime();
  Open(SettingsDialog::kGeneral);
  f->close();
  EXPECT_TRUE(autosave.isActive());
  EXPECT_LE(autosave.remainingTime(), left);
  // A stopped one starts.
  autosave.stop();
  Open(SettingsDialog::kGeneral);
  f->close();
  EXPECT_TRUE(autosave.isActive());
}

// The dialog stops the one-second tick while it is shown. Loading a simulation and
// importing a background picture hide it without Cancel or Change: a cancelled file
// dialog must not leave the running world without its tick (status bar, running time,
// the multiplier's swing and the exchange's schedule all stood still).
TEST_F(DialogTest, CommandsThatHideTheDialogGiveTheSecondTickBack) {
  rig.NewSim();
  for (const char* command : {"tool_loadsim", "LoadPiccy"}) {
    Open(SettingsDialog::kSpecies);
    ASSERT_FALSE(rig.mw->Host().SecTickRunning());
    QAction* a = std::string(command) == "LoadPiccy" ? rig.mw->MenuAction(QStringLiteral("LoadPiccy"))
                                                     : rig.mw->ToolAction(QStringLiteral("loadsim"));
    ASSERT_NE(a, nullptr);
    a->trigger();  // its file dialog is cancelled
    EXPECT_FALSE(f->isVisible()) << command;
    EXPECT_TRUE(rig.mw->Host().SecTickRunning()) << command;
  }
}

TEST_F(DialogTest, AnF1ContestStartedFromTheDialogShowsTheContestWindow) {
  Open(SettingsDialog::kRestart);
  f->F1Check->setChecked(true);
  f->StartNewButton->click();
  EXPECT_EQ(w.ContestOn, num::kTrue);
  EXPECT_EQ(w.CurSett.FieldW, 9237);
  auto* contest = dynamic_cast<QWidget*>(w.host.windows->ContestDisplay());
  ASSERT_NE(contest, nullptr);
  EXPECT_TRUE(contest->isVisible());
  EXPECT_GE(rig.mw->session().Contest.Count, 2);
  rig.Passes(300);
  EXPECT_GE(w.ContestRound, 0);
  EXPECT_GT(w.CurSett.CycleCount, 250);
}

TEST_F(DialogTest, AUserScriptSetInTheMutationsTabActs) {
  Open(SettingsDialog::kMutations);
  f->ScriptsCheck->setChecked(true);
  f->ScriptCondition->setCurrentText(QStringLiteral("Robot DNA contains"));
  f->ScriptItem->setCurrentText(QStringLiteral(" up"));
  f->ScriptAction->setCurrentText(QStringLiteral("Pause and highlight robot"));
  ASSERT_EQ(S(f->ScriptItem->currentText()), " up");
  f->AddScriptButton->click();
  ASSERT_EQ(f->ScriptList->count(), 1);
  // Species read from a settings file start with mutations off (the file has no
  // switch); the user turns them on in the rates dialog.
  for (int k = 0; k < SpeciesListLength(dlg); ++k) dlg.Species[k].MutEnabled = num::kTrue;
  EXPECT_TRUE(rig.mw->session().DNACheck);
  f->StartNewButton->click();
  // The first newborn whose DNA uses .up pauses the world and is highlighted.
  for (int i = 0; i < 3000 && w.Active; ++i) rig.Passes(1);
  EXPECT_FALSE(w.Active);
  bool marked = false;
  for (int i = 1; i <= w.TopSlot; ++i) marked |= w.rob[i].inuse && w.rob[i].highlighted;
  EXPECT_TRUE(marked);
}

TEST_F(DialogTest, TheMainWindowsEntriesOpenTheirPages) {
  rig.NewSim();
  struct Entry {
    const char* name;
    int page;
  } entries[] = {{"moltiplicatore", SettingsDialog::kMutations}, {"costi", SettingsDialog::kPhysics},
                 {"fisica", SettingsDialog::kPhysics},          {"listcont", SettingsDialog::kInternet},
                 {"autos", SettingsDialog::kRecording}};
  for (const Entry& e : entries) {
    // A modal showing: the test closes it as soon as it is up.
    QTimer::singleShot(0, f, [this] { f->CancelButton->click(); });
    rig.mw->MenuAction(e.name)->trigger();
    EXPECT_EQ(f->Tabs->currentIndex(), e.page) << e.name;
    EXPECT_TRUE(f->Cancelled) << e.name;
  }
  // F1 shows the dialog without waiting.
  rig.mw->MenuAction("newsim")->trigger();
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(f->isModal());
  f->CancelButton->click();
}

// The contest and league boxes prepare the next start. Ticking them over a running
// world sets no contest going (its window came up with no contest in it), Cancel and
// the close box take the league switch back, and the dialog shown again shows the
// live record's boxes.
TEST_F(DialogTest, ContestAndLeagueBoxesLeaveTheRunningWorldAsItIs) {
  rig.NewSim();
  ASSERT_EQ(w.ContestOn, 0);
  ASSERT_EQ(w.LeagueOn, 0);
  struct Case {
    const char* name;
    std::function<void()> tick;
    bool closeBox;
  } cases[] = {{"F1Check", [this] { f->F1Check->setChecked(true); }, false},
               {"LeagueCheck", [this] { f->LeagueCheck->setChecked(true); }, false},
               {"F1", [this] { f->LeagueF1Option->click(); }, false},
               {"F2", [this] { f->LeagueF2Option->click(); }, false},
               {"SB", [this] { f->LeagueSBOption->click(); }, false},
               {"MB", [this] { f->LeagueMBOption->click(); }, false},
               {"F1Check", [this] { f->F1Check->setChecked(true); }, true},
               {"LeagueCheck", [this] { f->LeagueCheck->setChecked(true); }, true}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.name) + (c.closeBox ? " closed" : " cancelled");
    Open(SettingsDialog::kRestart);
    c.tick();
    ASSERT_TRUE(f->F1Check->isChecked()) << what;
    // Past the next contest check of the running world.
    rig.Passes(w.ContestCheckCycles + 1);
    auto* contest = dynamic_cast<QWidget*>(w.host.windows->ContestDisplay());
    EXPECT_TRUE(contest == nullptr || !contest->isVisible()) << what;
    EXPECT_EQ(w.ContestOn, 0) << what;
    if (c.closeBox)
      f->close();
    else
      f->CancelButton->click();
    EXPECT_FALSE(f->isVisible()) << what;
    EXPECT_EQ(w.LeagueOn, 0) << what;
    Open(SettingsDialog::kRestart);
    EXPECT_FALSE(f->LeagueCheck->isChecked()) << what;
    EXPECT_FALSE(f->F1Check->isChecked()) << what;
    f->CancelButton->click();
  }
}

// "Start new" starts what the league box says: no league when it is unticked, whatever
// switch a ticked and cancelled box or the old world left behind.
TEST_F(DialogTest, StartNewStartsALeagueOnlyWhenTheBoxIsTicked) {
  rig.NewSim();
  rig.host->answerYes = true;
  auto leagueWindowShown = [this] {
    auto* league = dynamic_cast<QWidget*>(w.host.windows->LeagueDisplay());
    return league != nullptr && league->isVisible();
  };
  Open(SettingsDialog::kRestart);
  f->LeagueCheck->setChecked(true);
  f->CancelButton->click();
  Open(SettingsDialog::kRestart);
  ASSERT_FALSE(f->LeagueCheck->isChecked());
  f->StartNewButton->click();
  rig.mw->Driver().Stop();
  EXPECT_EQ(w.LeagueOn, 0);
  EXPECT_EQ(w.CurSett.LeagueStart, 0);
  EXPECT_FALSE(leagueWindowShown());

  // A switch the old world left on does not make the new one a league.
  w.LeagueOn = num::kTrue;
  Open(SettingsDialog::kRestart);
  f->StartNewButton->click();
  rig.mw->Driver().Stop();
  EXPECT_EQ(w.LeagueOn, 0);
  EXPECT_FALSE(leagueWindowShown());
}

// The close box applies nothing and leaves Cancelled as the last button left it, so the
// main window reads the answer of the showing before; a modal showing returns.
TEST_F(DialogTest, TheCloseBoxLeavesCancAsItWas) {
  for (const bool before : {false, true}) {
    for (const bool modal : {false, true}) {
      f->Cancelled = before;
      if (modal) {
        QTimer::singleShot(0, f, [this] { f->close(); });
        f->ShowPage(SettingsDialog::kGeneral, true);
      } else {
        Open(SettingsDialog::kGeneral);
        f->close();
      }
      EXPECT_FALSE(f->isVisible()) << before << modal;
      EXPECT_EQ(f->Cancelled, before) << "modal " << modal;
    }
  }
}

// Loading a settings file rebuilds the list: no line stays selected, and the property
// frame, which showed a slot of the old list, is disabled and writes nowhere.
TEST_F(DialogTest, LoadingSettingsLeavesNoSpeciesSelected) {
  TempDir dir;
  SettRec one = dlg;
  one.Species[1].dnafile.clear();
  ASSERT_TRUE(savesett(w, one, dir.file("one.set")));
  ASSERT_TRUE(savesett(w, dlg, dir.file("same.set")));
  struct Case {
    const char* file;
    int selected;
  } cases[] = {{"one.set", 2}, {"same.set", 0}, {"same.set", 2}};
  for (const Case& c : cases) {
    Open();
    Select(c.selected);
    ASSERT_TRUE(f->PropertiesFrame->isEnabled());
    rig.host->fileReplies.push_back(dir.file(c.file));
    f->LoadButton->click();
    EXPECT_EQ(f->SpeciesList->selectedItems().size(), 0) << c.file;
    EXPECT_FALSE(f->PropertiesFrame->isEnabled()) << c.file;
    EXPECT_EQ(S(f->PropertiesFrame->title()), "Species starting properties") << c.file;
    // What would still reach a slot (a programmatic edit) goes nowhere.
    const SettRec before = dlg;
    f->QuantityText->setText(QStringLiteral("123"));
    for (int k = 0; k < kSpeciesSlots; ++k) EXPECT_EQ(dlg.Species[k].Quantity, before.Species[k].Quantity) << k;
    f->CancelButton->click();
  }
}

// Every text that the string table gives the settings dialog reaches its control when
// the dialog loads, the notices and the frame captions included.
TEST_F(DialogTest, EveryStringTableTextReachesItsControl) {
  const struct Entry {
    int number;
    const char* control;
  } entries[] = {
      {2002, "Label1"}, {2003, "AddSpeciesButton"}, {2004, "DeleteSpeciesButton"}, {2005, "DeleteAllButton"},
      {2006, "DuplicateSpeciesButton"}, {2010, "PropertiesFrame"}, {2011, "Label2"}, {2012, "Label6"},
      {2013, "VegetableCheck"}, {2014, "Label4"}, {2015, "Label5"}, {2016, "MutationRatesButton"},
      {2020, "GenPropFrame"}, {2021, "FieldSizeLab"}, {2100, "Label36"}, {2120, "SkinButton"}, {2121, "SkinFrame"},
      {2122, "BlockedCheck"}, {2200, "VeggyControls"}, {2201, "Label27"}, {2204, "KillDistVegsCheck"},
      {2300, "Label28"}, {2301, "Label32"}, {2302, "ToroidCheck"}, {2303, "DisableTiesCheck"}, {3002, "Label25"},
      {3003, "Label24"}, {3004, "Label22"}, {3006, "Label20"}, {3007, "Label26"}, {3008, "Label43"},
      {5003, "Label14"}, {5004, "Label15"}, {5005, "Label31"}, {5101, "MutOscill"}, {5102, "Label3"},
      {5103, "Label9"}, {6002, "Label19"}, {6003, "Label18"}, {6004, "Label17"}, {6005, "Label16"},
      {6006, "ExchangeProp"}, {6007, "ExchangeFix"}, {6009, "Label8"}, {30001, "StopDBRec"}, {30002, "DBEnable"},
      {30004, "DBBrowse"}, {30005, "DBExcludeVegs"}, {31001, "Label33"}, {31002, "Label39"}, {31100, "SharingFrame"},
      {31101, "IntActiveCheck"}, {31102, "IntNoVegs"}, {31103, nullptr}, {31104, nullptr}, {31105, nullptr},
      {31106, nullptr}, {31107, "IntWhenUpload"}, {31108, "Label45"},
  };
  auto textOf = [](const QWidget* c) -> std::string {
    if (auto* l = qobject_cast<const QLabel*>(c)) return S(l->text());
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return S(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(c)) return S(g->title());
    return "(no text)";
  };
  for (const Entry& e : entries) {
    std::vector<QWidget*> tagged;
    for (QWidget* c : f->findChildren<QWidget*>())
      if (c->property("tag").toInt() == e.number) tagged.push_back(c);
    ASSERT_EQ(tagged.size(), 1u) << e.number;
    QWidget* c = tagged[0];
    if (e.control) {
      EXPECT_EQ(S(c->objectName()), e.control) << e.number;
    }
    EXPECT_EQ(textOf(c), TextOf(e.number)) << e.number;
    // Shown on its page, not in a hidden frame.
    QWidget* page = nullptr;
    for (int i = 0; i < f->Tabs->count(); ++i)
      if (f->Tabs->widget(i)->isAncestorOf(c)) page = f->Tabs->widget(i);
    ASSERT_NE(page, nullptr) << e.number;
    EXPECT_TRUE(c->isVisibleTo(page)) << e.number;
  }
}

// The colour list follows the selected species: a preset colour shows its preset,
// a colour of the species' own shows Random when it was drawn so, else Custom.
TEST_F(DialogTest, TheColourListShowsTheSelectedSpeciesColour) {
  const int32_t red = SpecColourPreset(static_cast<int>(SpecColour::Red));
  const int32_t cyan = SpecColourPreset(static_cast<int>(SpecColour::Cyan));
  const struct Case {
    int32_t colour;
    int16_t pick;
    SpecColour shown;
  } cases[] = {{red, static_cast<int16_t>(SpecColour::Red), SpecColour::Red},
               {cyan, static_cast<int16_t>(SpecColour::Custom), SpecColour::Cyan},
               {0x123456, static_cast<int16_t>(SpecColour::Random), SpecColour::Random},
               {0x123456, static_cast<int16_t>(SpecColour::Green), SpecColour::Custom}};
  Open();
  ASSERT_GE(f->SpeciesList->count(), 3);
  for (const Case& c : cases) {
    // Two species of other colours in turn, then this one.
    dlg.Species[1].SpecColor = red;
    dlg.Species[2].SpecColor = c.colour;
    dlg.Species[2].ColourPick = c.pick;
    Select(1);
    Select(2);
    EXPECT_EQ(f->ColourChoice->currentIndex(), static_cast<int>(c.shown)) << c.colour << " " << c.pick;
    EXPECT_EQ(dlg.Species[2].ColourPick, c.pick);  // showing records nothing
  }
  f->CancelButton->click();
}

// The sharing box shows whether sharing is on when the dialog is shown: failures and
// an opened console switch it off meanwhile. Ticking it and "Change" turn it on again.
TEST_F(DialogTest, TheSharingBoxShowsTheLiveStateAndChangeTurnsItOnAgain) {
  rig.NewSim();
  Open(SettingsDialog::kInternet);
  f->NicknameText->setText(QStringLiteral("tester"));
  f->IntActiveCheck->setChecked(true);
  f->ChangeButton->click();
  ASSERT_NE(w.IntActive, 0);
  // Three failed connections.
  rig.mw->session().Exchange.NetFailures = 3;
  w.IntActive = 0;
  Open(SettingsDialog::kInternet);
  EXPECT_FALSE(f->IntActiveCheck->isChecked());
  f->IntActiveCheck->setChecked(true);
  f->ChangeButton->click();
  EXPECT_NE(w.IntActive, 0);
  EXPECT_EQ(rig.mw->session().Exchange.NetFailures, 0);
  // Off in the file too, when it is left unticked and applied.
  w.IntActive = 0;
  Open(SettingsDialog::kInternet);
  f->ChangeButton->click();
  EXPECT_EQ(w.IntActive, 0);
}

}  // namespace

// "Start new" without the dialog: the working copy becomes the live settings and a
// world starts from it with the contest and restart switches it asks for.
#include "control/start_new.h"

#include <gtest/gtest.h>

#include "common/numeric.h"
#include "control/run_host.h"
#include "control/session.h"
#include "control/sim_start.h"
#include "settings/settings_file.h"
#include "support/test_support.h"
#include "world/world_state.h"

namespace {

// The run's host, as the program's: restarts and recording go through the session.
struct VideoHost : RunHost, Dialogs, FieldDisplay {
  using RunHost::RunHost;
  int videoOn = 0;
  void SwitchVideoOn() override { ++videoOn; }
  // A new league table; the table of a league that ends is not saved into the program folder.
  bool AskYesNo(const std::string&, const std::string& title) override { return title != "League Finished."; }
};

struct StartNewTest : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  Session run{*w};
  VideoHost host{run};
  void SetUp() override {
    w->host = Host::Of(host);
    FieldWindowLoad(*w, 16000, 12000);
    std::string path = w->MainDir + "/settings/default.set";
    ASSERT_TRUE(ReadSett(*w, run.DlgSett, path));
  }
  int Live() const {
    int n = 0;
    for (int i = 1; i <= w->TopSlot; ++i) n += w->rob[i].inuse != 0;
    return n;
  }
};

TEST_F(StartNewTest, TheWorkingCopyStartsWithItsSwitches) {
  w->ContestRound = 3;
  w->RestartCount = 9;
  run.DlgSett.F1Rules = num::kTrue;
  run.DlgSett.RestartOnDeath = num::kTrue;
  run.DlgSett.Species[0].Quantity = 7;
  StartNewResetCounters(*w);
  EXPECT_EQ(w->ContestRound, 0);
  EXPECT_EQ(w->RestartCount, 0);
  EXPECT_EQ(host.videoOn, 1);
  StartNew(run, 1000, 800);
  EXPECT_EQ(w->ContestOn, num::kTrue);
  EXPECT_EQ(w->AutoRestart, num::kTrue);
  EXPECT_EQ(w->CurSett.Species[0].Quantity, 7);
  EXPECT_EQ(w->CurSett.SpeciesCount, SpeciesListLength(run.DlgSett));
  EXPECT_EQ(w->CurSett.CycleCount, -1);
  EXPECT_GT(Live(), 0);
  // The live record is a copy: later edits of the working copy stay out of it.
  run.DlgSett.Species[0].dnafile = "other.txt";
  EXPECT_NE(w->CurSett.Species[0].dnafile, "other.txt");

  run.DlgSett.F1Rules = 0;
  run.DlgSett.RestartOnDeath = 0;
  StartNew(run, 1000, 800);
  EXPECT_EQ(w->ContestOn, 0);
  EXPECT_EQ(w->AutoRestart, 0);
}

TEST_F(StartNewTest, ALeagueOfTwoSpeciesGetsAThirdAndRunsUnderContestRules) {
  SettRec& d = run.DlgSett;
  ASSERT_GE(SpeciesListLength(d), 2);
  for (int k = 2; k < kSpeciesSlots; ++k) d.Species[k].dnafile.clear();
  d.SpeciesCount = 2;
  d.LeagueStart = num::kTrue;
  StartNew(run, 1000, 800, "T");
  EXPECT_EQ(SpeciesListLength(w->CurSett), 3);
  EXPECT_EQ(w->CurSett.SpeciesCount, 3);
  EXPECT_EQ(w->CurSett.Species[2].dnafile, w->CurSett.Species[1].dnafile);
  EXPECT_EQ(w->CurSett.Species[2].RegRight, 1000);
  // The species takes the empty top and its copy is that robot: nothing is left to
  // play and the league has ended. Contest rules all the same.
  EXPECT_EQ(w->LeagueOn, 0);
  EXPECT_EQ(w->CurSett.F1Rules, num::kTrue);
}

}  // namespace

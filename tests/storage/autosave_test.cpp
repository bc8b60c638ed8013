// The autosave on a fake clock: numbered files at the set periods, written after
// the pass, the best robot's organism, names that would leave the program folder,
// and failures that leave the run going.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/robot_table.h"
#include "control/autosave_timer.h"
#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "dna/dna_build.h"
#include "storage/autosave.h"
#include "storage/organism_file.h"
#include "storage/sim_file.h"
#include "support/test_support.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct AutoSave : ::testing::Test {
  std::unique_ptr<World> w = MakeWorld();
  Session run{*w};
  RecordingHost host;
  TempDir dir;
  fs::path saves;

  void SetUp() override {
    w->host = Host::Of(host);
    w->MainDir = dir.path().string();
    saves = dir.path() / "autosave";
    fs::create_directories(saves);
    w->Active = false;  // the pass driver runs, the world stands still
    w->CurSett.AutoSimName = "AutoSavedSim";
    w->CurSett.AutoRobName = "BestRob";
  }
  int AddRobot(int32_t serial, int32_t parent, bool veg = false) {
    const int n = FreeRobSlot(*w);
    RobotRec& r = w->rob[n];
    r.inuse = -1;
    r.isveg = veg ? -1 : 0;
    r.serial = serial;
    r.parentserial = parent;
    r.dna = dnabuild::Build("start 1 store stop end");
    w->Index.Move(n, 100 * n, r.y);
    r.body = 1000;
    w->RobList.addrobot(static_cast<int16_t>(n), r.x);
    return n;
  }
  // A minute of the fake clock, then the pass that follows it.
  void Minute() {
    AutoSaveTick(*w, run.AutoSave, run.Pending);
    SimLoopPass(run);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(saves)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

TEST_F(AutoSave, NumberedFilesAtEachPeriod) {
  AddRobot(1, 0);
  w->CurSett.AutoSimEvery = 5;
  for (int i = 0; i < 4; ++i) Minute();
  EXPECT_TRUE(Files().empty());
  Minute();
  EXPECT_EQ(Files(), std::vector<std::string>{"AutoSavedSim1.sim"});
  EXPECT_EQ(ReadAll(saves / "AutoSavedSim1.sim"), SimFileBytes(*w));
  for (int i = 0; i < 10; ++i) Minute();
  EXPECT_EQ(Files(), (std::vector<std::string>{"AutoSavedSim1.sim", "AutoSavedSim2.sim", "AutoSavedSim3.sim"}));
  // A new run does not reset the numbers.
  fs::copy_file(BinDir() + "/sysvars2.21.txt", dir.path() / "sysvars2.21.txt");
  StartSimul(*w);
  w->Active = false;
  AddRobot(1, 0);
  for (int i = 0; i < 5; ++i) Minute();
  EXPECT_TRUE(fs::exists(saves / "AutoSavedSim4.sim"));
}

TEST_F(AutoSave, FilesAreWrittenAfterThePassNotAtTheTick) {
  AddRobot(1, 0);
  w->CurSett.AutoSimEvery = 1;
  w->CurSett.AutoRobEvery = 1;
  AutoSaveTick(*w, run.AutoSave, run.Pending);
  EXPECT_TRUE(Files().empty());
  ASSERT_EQ(run.Pending.size(), 2u);
  // The simulation first, then the organism.
  EXPECT_NE(run.Pending[0].key.find("AutoSavedSim1.sim"), std::string::npos);
  EXPECT_NE(run.Pending[1].key.find("BestRob1.zmf"), std::string::npos);
  SimLoopPass(run);
  EXPECT_EQ(Files(), (std::vector<std::string>{"AutoSavedSim1.sim", "BestRob1.zmf"}));
}

TEST_F(AutoSave, OffPeriodsAndALoweredPeriod) {
  w->CurSett.AutoSimEvery = 10;
  for (int i = 0; i < 4; ++i) AutoSaveTick(*w, run.AutoSave, run.Pending);
  EXPECT_EQ(run.AutoSave.SimMinutes, 4);
  w->CurSett.AutoSimEvery = 0;  // off: the count stays
  AutoSaveTick(*w, run.AutoSave, run.Pending);
  EXPECT_EQ(run.AutoSave.SimMinutes, 4);
  EXPECT_EQ(run.AutoSave.SimFileNumber, 0);
  w->CurSett.AutoSimEvery = 3;  // below the count: saved at the next tick
  AutoSaveTick(*w, run.AutoSave, run.Pending);
  EXPECT_EQ(run.AutoSave.SimMinutes, 0);
  EXPECT_EQ(run.AutoSave.SimFileNumber, 1);
  EXPECT_EQ(run.AutoSave.RobMinutes, 0);
}

TEST_F(AutoSave, FileNumbersDoNotOverflow) {
  AddRobot(1, 0);
  w->CurSett.AutoSimEvery = 1;
  run.AutoSave.SimFileNumber = INT16_MAX - 1;
  Minute();
  Minute();
  EXPECT_EQ(run.AutoSave.SimFileNumber, 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"AutoSavedSim1.sim", "AutoSavedSim32767.sim"}));
}

TEST_F(AutoSave, BestOrganismIsTheFittestAnimal) {
  const int a = AddRobot(1, 0);
  const int b = AddRobot(2, 0);
  AddRobot(3, 2);  // b's child
  AddRobot(4, 1);
  AddRobot(5, 4);  // a's grandchild
  AddRobot(6, 1);
  // a: children 4 and 6 and grandchild 5 score 3; b scores 1.
  w->CurSett.AutoRobEvery = 2;
  Minute();
  Minute();
  EXPECT_EQ(Files(), std::vector<std::string>{"BestRob1.zmf"});
  EXPECT_EQ(ReadAll(saves / "BestRob1.zmf"), OrganismFileBytes(*w, a));
  EXPECT_NE(OrganismFileBytes(*w, a), OrganismFileBytes(*w, b));
}

TEST_F(AutoSave, NoAnimalNoOrganismFile) {
  AddRobot(1, 0, true);  // a vegetable only
  w->CurSett.AutoRobEvery = 1;
  Minute();
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(run.AutoSave.RobFileNumber, 1);  // the number moved on all the same
  AddRobot(2, 0);
  Minute();
  EXPECT_EQ(Files(), std::vector<std::string>{"BestRob2.zmf"});
}

TEST_F(AutoSave, NamesLeadingOutOfTheProgramFolderAreRefused) {
  AddRobot(1, 0);
  w->CurSett.AutoSimEvery = 1;
  w->CurSett.AutoRobEvery = 1;
  w->CurSett.AutoSimName = "..\\..\\escaped";
  w->CurSett.AutoRobName = "../../escaped";
  Minute();
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escaped1.sim"));
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escaped1.zmf"));
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(host.logs.size(), 2u);
  EXPECT_TRUE(host.messages.empty());
  // A name that stays inside (a subfolder of the autosave folder) is kept.
  fs::create_directories(saves / "sub");
  w->CurSett.AutoSimName = "sub\\kept";
  w->CurSett.AutoRobEvery = 0;
  Minute();
  EXPECT_TRUE(fs::exists(saves / "sub" / "kept2.sim"));
}

TEST_F(AutoSave, NamesLeadingToTheProgramsOtherFoldersAreRefused) {
  // A settings file can name "..\\saves\\world": the autosave would then replace the
  // user's own saved world and organism files.
  AddRobot(1, 0);
  fs::create_directories(dir.path() / "saves");
  fs::create_directories(dir.path() / "robots");
  dir.write("saves/world1.sim", "a world of the user's");
  dir.write("robots/org1.zmf", "an organism of the user's");
  w->CurSett.AutoSimEvery = 1;
  w->CurSett.AutoRobEvery = 1;
  w->CurSett.AutoSimName = "..\\saves\\world";
  w->CurSett.AutoRobName = "../robots/org";
  Minute();
  EXPECT_EQ(ReadAll(dir.path() / "saves" / "world1.sim"), "a world of the user's");
  EXPECT_EQ(ReadAll(dir.path() / "robots" / "org1.zmf"), "an organism of the user's");
  EXPECT_EQ(host.logs.size(), 2u);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(AutoSave, AFailedSaveIsLoggedAndTheNextComesUnderTheNextNumber) {
  AddRobot(1, 0);
  fs::remove_all(saves);
  w->CurSett.AutoSimEvery = 1;
  Minute();
  EXPECT_EQ(host.logs.size(), 1u);
  EXPECT_TRUE(host.messages.empty());
  fs::create_directories(saves);
  Minute();
  EXPECT_EQ(Files(), std::vector<std::string>{"AutoSavedSim2.sim"});
}

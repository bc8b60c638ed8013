// The simulation file: its bytes against the layout, the round trip of a world,
// the older file, what a load replaces, the files that are refused without
// touching the running world, the save through a temporary file, the names that
// arrive in a file, a loaded world running on, and the benchmark's saves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>

#include "common/robot_table.h"
#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "control/standard_world.h"
#include "control/world_checksum.h"
#include "dna/dna_bookkeeping.h"
#include "dna/sysvar_table.h"
#include "storage/binary_io.h"
#include "storage/robot_record.h"
#include "storage/sim_file.h"
#include "storage/storage_fixture.h"
#include "support/test_support.h"

using namespace testsupport;
using namespace storagetest;

namespace {

// Takes the robot from its slot in the world, where the record test hands over a loose record. The
// first item of the result is the slot number.
std::string RecordBytes(const World& w, int slot) {
  BinWriter f;
  WriteRobotRec(f, w, slot);
  return f.Take();
}

// Where a record's DNA starts (its dimension count).
size_t DnaAt(const RobotRec& r) {
  size_t at = kRobotHeadBytes;
  for (int i = 1; i <= kMaxDefs; ++i) at += 4 + r.defs[i].name.size();
  return at + 2 + 2002;
}

// Ten of the thirteen items take 2 bytes and three take 4 (CostMove, LightGradient and
// DecayAmount): 20 + 12 = 32.
constexpr size_t kOptionalBytes = 32;  // settings items 40..52

struct SimFile : ::testing::Test {
  std::unique_ptr<World> w = MakeWorld();
  RecordingHost host;
  TempDir dir;

  void SetUp() override {
    w->host = Host::Of(host);
    ASSERT_TRUE(ReadSysvarFile(*w));
    FixtureSettings(w->CurSett, true);
  }

  // A fresh world that loads files.
  std::unique_ptr<World> Loader() {
    auto l = MakeWorld();
    l->host = Host::Of(host);
    EXPECT_TRUE(ReadSysvarFile(*l));
    return l;
  }

  // Slots 1 and 2 tied to each other, slot 4 alone.
  void SmallWorld() {
    FixturePair(*w);
    FixtureRobot(*w, 4, 900, 700, "Loner.txt", "", 1000, false, 2);
    w->TopSlot = 4;
    for (int s : {2, 1, 4}) {
      w->RobList.addrobot(static_cast<int16_t>(s), w->rob[s].x);
      // what a live robot's tables and count cells hold for its DNA
      MakeGeneTable(*w, s);
      // The record stores the gene count and the memory cells. Both have to be up to date before a
      // save, because a load derives them from the DNA again and the tests compare the bytes from
      // before and after.
      CountDnaCommands(*w, s);
    }
  }
};

TEST_F(SimFile, SettingsBlockMatchesTheLayout) {
  const std::string fixture = ReadBytes(TestData("storage/settings_only.sim"));
  EXPECT_TRUE(SimFileBytes(*w) == fixture);  // no robot: the int16 0, then the block

  auto l = Loader();
  // Values that the file does not hold are set before the load, so that the checks at the end can
  // tell a field left alone from one reset to a default.
  l->CurSett.Species[0].dnafile = "Keep.txt";
  l->CurSett.SeedValue = 31;
  l->CurSett.Buoyancy = -1;
  ASSERT_TRUE(ReadSimFile(*l, TestData("storage/settings_only.sim")));
  EXPECT_TRUE(SimFileBytes(*l) == fixture);
  EXPECT_EQ(l->CurSett.CycleCount, 3800);
  EXPECT_EQ(l->CurSett.SecondsRun, 3900);
  EXPECT_EQ(l->CurSett.RestartOnDeath, -1);
  // Fields the block does not hold keep their values.
  EXPECT_EQ(l->CurSett.Species[0].dnafile, "Keep.txt");
  EXPECT_EQ(l->CurSett.SeedValue, 31);
  EXPECT_EQ(l->CurSett.Buoyancy, -1);
  EXPECT_EQ(l->TopSlot, 0);
  EXPECT_EQ(l->RobList.count(), 0);
}

TEST_F(SimFile, OlderFileWithOnlySlot7) {
  auto l = Loader();
  // All four belong to the items that an older file lacks, with PondActive the first of them and
  // RestartOnDeath the last. Their odd values must survive the load.
  l->CurSett.PondActive = 5, l->CurSett.DayLength = 123, l->CurSett.CostMove = 9.5f, l->CurSett.RestartOnDeath = 7;
  for (int s = 1; s <= 30; ++s) l->rob[s].inuse = -1;  // an old world
  l->TopSlot = 30;
  ASSERT_TRUE(ReadSimFile(*l, TestData("storage/slot7_old.sim"))) << (host.messages.empty() ? "" : host.messages[0]);
  EXPECT_EQ(l->TopSlot, 7);
  // Just slot 7 may be in use afterwards. The other slots up to 30 were live and are not named in
  // the file, so the load has to empty them itself.
  for (int s = 1; s <= 30; ++s) EXPECT_EQ(l->rob[s].inuse != 0, s == 7) << s;
  EXPECT_EQ(l->rob[7].specfile, "Seven.txt");
  EXPECT_EQ(l->rob[7].x, 1000);
  EXPECT_EQ(l->rob[7].body, 1200.0f);
  EXPECT_EQ(l->CurSett.SecondsRun, 3900);
  EXPECT_EQ(l->CurSett.PondActive, 5);
  EXPECT_EQ(l->CurSett.DayLength, 123);
  EXPECT_EQ(l->CurSett.CostMove, 9.5f);
  EXPECT_EQ(l->CurSett.RestartOnDeath, 7);
  // The search for a free slot must start from the bottom again after a load; a hint left from the
  // full world would pass over slots 1 to 6.
  EXPECT_EQ(FreeRobSlot(*l), 1);  // the free slots below 7 are found
}

TEST_F(SimFile, SlotsInIncreasingOrderBackIntoTheSameSlots) {
  SmallWorld();
  const std::string bytes = SimFileBytes(*w);
  // slot 1, its record, slot 2, its record, slot 4, its record, 0
  size_t at = 0;
  for (int s : {1, 2, 4}) {
    // The slot stands in the file twice in a row: once as the item that announces a robot, where 0
    // means that none follows, and once as the first item of the record.
    EXPECT_EQ(Peek16(bytes, at), s);
    EXPECT_EQ(Peek16(bytes, at + 2), s);  // the record's own slot item
    const std::string rec = RecordBytes(*w, s);
    EXPECT_TRUE(bytes.substr(at + 2, rec.size()) == rec);
    at += 2 + rec.size();
  }
  EXPECT_EQ(Peek16(bytes, at), 0);
  // With no robot in it, the fixture file is just the closing 0 and the settings block, so it
  // equals the end of any file saved with the same settings.
  EXPECT_TRUE(bytes.substr(at) == ReadBytes(TestData("storage/settings_only.sim")));

  auto l = Loader();
  // A high last number shows that loading a whole world starts the numbering afresh. Reading a
  // single robot into a running world goes on from the last number instead.
  l->LastSerial = 400;
  std::string path = dir.file("small.sim");
  ASSERT_TRUE(WriteSimFile(*w, path));
  ASSERT_TRUE(ReadSimFile(*l, path));
  // The robots have new serial numbers by now, and the bytes still agree because the serial is not
  // stored.
  EXPECT_TRUE(SimFileBytes(*l) == bytes);
  EXPECT_EQ(l->TopSlot, 4);
  EXPECT_EQ(l->FreeHint, 1);
  EXPECT_EQ(l->RobList.count(), 3);
  // New numbers from 1 in the order of the file; the parents keep the old ones.
  EXPECT_EQ(l->rob[1].serial, 1);
  EXPECT_EQ(l->rob[2].serial, 2);
  EXPECT_EQ(l->rob[4].serial, 3);
  EXPECT_EQ(l->LastSerial, 3);
  // The 77 is carried over as stored and not translated to the new numbering, so after a load it
  // need not match the serial of a living robot.
  EXPECT_EQ(l->rob[4].parentserial, 77);
  for (int s : {1, 2, 4}) {
    EXPECT_EQ(l->Index.Pos(s).x, l->rob[s].x);
    EXPECT_EQ(l->rob[s].genecount, 1);
  }
  EXPECT_EQ(l->rob[2].ties[1].partner, 1);
  EXPECT_EQ(l->rob[1].ties[1].partner, 2);
  EXPECT_EQ(l->rob[2].multibot, -1);  // its tie end is hardened
  // The index gives the slots by increasing x and counts from 0. After the three robots comes -1.
  EXPECT_EQ(l->Index.SlotAt(0), 2);         // x 100, 300, 900
  EXPECT_EQ(l->Index.SlotAt(1), 1);
  EXPECT_EQ(l->Index.SlotAt(2), 4);
  EXPECT_EQ(l->Index.SlotAt(3), -1);
}

TEST_F(SimFile, LoadReplacesTheWholeOldWorld) {
  SmallWorld();
  const std::string path = dir.file("small.sim");
  ASSERT_TRUE(WriteSimFile(*w, path));

  auto l = Loader();
  // Forty slots cover the ones the file fills as well as many that it does not name, so the loop
  // after the load checks both kinds for leftovers.
  for (int s = 1; s <= 40; ++s) {
    l->rob[s].inuse = -1;
    l->rob[s].highlighted = -1;
    l->rob[s].mass = 77;
    l->rob[s].shell = 300;
    l->rob[s].console = &l->rob[s];
    l->RobList.addrobot(static_cast<int16_t>(s), s * 10);
  }
  l->TopSlot = 40;
  l->Shots.resize(101);
  l->TopShot = 50;
  // Slot 33 and the entry 12 in the kill list refer to robots that no longer exist once the load
  // is done, so both have to be dropped along with the shots.
  l->HeldRob = 33;
  l->Cycle.KillList.push_back(12);
  ASSERT_TRUE(ReadSimFile(*l, path));
  for (int s = 1; s <= 40; ++s) {
    SCOPED_TRACE(s);
    const RobotRec& r = l->rob[s];
    EXPECT_EQ(r.inuse != 0, s == 1 || s == 2 || s == 4);
    EXPECT_EQ(r.highlighted, 0);
    EXPECT_EQ(r.console, nullptr);
    EXPECT_EQ(r.shell, 0);
    if (r.inuse) {
      // The mass follows from the body, with a shell of 0: a body of 1000 gives 0.1 + 1 = 1.1. The
      // 77 set above must be gone.
      EXPECT_NEAR(r.mass, r.body / 10000 + 1, 1e-5);
    }
  }
  EXPECT_TRUE(l->Shots.empty());
  EXPECT_EQ(l->TopShot, 0);
  EXPECT_EQ(l->HeldRob, 0);
  EXPECT_TRUE(l->Cycle.KillList.empty());
  EXPECT_EQ(l->RobList.count(), 3);
}

// Saves the world's state that a load would change, to compare after a refusal.
struct Snapshot {
  std::string bytes;
  int16_t top, hint;
  int32_t last;
  int count;
  size_t shots;
  std::array<NeighbourIndex::XY, 8> pos;
  std::array<int16_t, 8> xindex;
  explicit Snapshot(const World& w)
      : bytes(SimFileBytes(w)), top(w.TopSlot), hint(w.FreeHint), last(w.LastSerial), count(w.RobList.count()),
        shots(w.Shots.size()) {
    for (int i = 0; i < 8; ++i) pos[i] = w.Index.Pos(i), xindex[i] = w.Index.SlotAt(i);
  }
  void ExpectSame(const World& w) const {
    EXPECT_TRUE(SimFileBytes(w) == bytes);
    EXPECT_EQ(w.TopSlot, top);
    EXPECT_EQ(w.FreeHint, hint);
    EXPECT_EQ(w.LastSerial, last);
    EXPECT_EQ(w.RobList.count(), count);
    EXPECT_EQ(w.Shots.size(), shots);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(w.Index.Pos(i).x, pos[i].x);
      EXPECT_EQ(w.Index.SlotAt(i), xindex[i]);
    }
  }
};

TEST_F(SimFile, DamagedFileLeavesTheRunningWorldAsItWas) {
  SmallWorld();
  const std::string good = SimFileBytes(*w);
  const size_t rec = RecordBytes(*w, 1).size();
  // The file opens with the 2-byte slot item of robot 1 and its record, so the next slot item
  // starts at 2 + rec.
  const size_t r2 = 2 + rec;                      // slot item of the second robot
  // Past the slot item (2) and the 36 bytes that a record has before its ends, then past end 0
  // (35). The partner is at + 2 and the twin at + 4 from here.
  const size_t tie2 = r2 + 2 + 36 + 35;           // its tie end 1
  // The settings-only file has the closing 0 in front of the block, and adding 2 skips it. The
  // subtraction works as long as the world has the settings of that file, which makes both blocks
  // equally long.
  const size_t sett = good.size() - ReadBytes(TestData("storage/settings_only.sim")).size() + 2;
  const size_t costChem = sett + 2 + 7 + 2 + 2 + 12 + 2 + 2;
  const size_t fieldH = costChem + 12 + 7 * 2 + 4;
  // Counted from the end of the file, since the species list in front varies in length: the
  // optional items, 14 bytes of Toroidal and counters, then the 2 bytes of the species count
  // itself.
  const size_t species = good.size() - kOptionalBytes - 14 - 2;  // before Toroidal and the three counters
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* says;
  } cases[] = {
      {"empty file", [](std::string& b) { b.clear(); }, "ends too soon"},
      {"cut inside a robot", [&](std::string& b) { b.resize(r2 + 500); }, "robot in slot 2"},
      {"cut in the settings", [&](std::string& b) { b.resize(sett + 30); }, "settings: the file ends too soon"},
      {"cut before SecondsRun", [&](std::string& b) { b.resize(good.size() - kOptionalBytes - 2); }, "ends too soon"},
      {"slot 6000", [&](std::string& b) { Poke16(b, r2, 6000); }, "slot 6000"},
      {"slot stored twice", [&](std::string& b) { Poke16(b, r2, 1); }, "stored twice"},
      {"tie to an empty slot", [&](std::string& b) { Poke16(b, tie2 + 2, 3); }, "holds no robot"},
      {"tie to itself", [&](std::string& b) { Poke16(b, tie2 + 2, 2); }, "to itself"},
      {"twins that disagree", [&](std::string& b) { b[tie2 + 4] = 2; }, "do not match"},
      {"CostChem not a number",
       [&](std::string& b) { PokeF(b, costChem, std::numeric_limits<float>::quiet_NaN()); }, "CostChem"},
      {"field of height 0", [&](std::string& b) { Poke32(b, fieldH, 0); }, "a field of"},
      {"52 species", [&](std::string& b) { Poke16(b, species, 52); }, "52 species"},
      {"DNA of a million", [&](std::string& b) { Poke32(b, 2 + DnaAt(w->rob[1]) + 2, 1000000); }, "DNA of 1000000"},
  };
  // One snapshot serves all cases. They load into the same running world one after another, so
  // damage left by one refusal would also show in those that follow.
  const Snapshot before(*w);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string b = good;
    c.damage(b);
    dir.write("bad.sim", b);
    host.messages.clear();
    std::string error;
    EXPECT_FALSE(ReadSimFile(*w, dir.file("bad.sim"), &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // A refusal must reach the user exactly once, with the same reason that the caller gets
    // through the error string.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(c.says), std::string::npos) << host.messages[0];
    before.ExpectSame(*w);
  }
  host.messages.clear();
  EXPECT_FALSE(ReadSimFile(*w, dir.file("missing.sim")));
  EXPECT_EQ(host.messages.size(), 1u);
  before.ExpectSame(*w);
  // The same world loads the good file.
  dir.write("good.sim", good);
  // Shows that the refusals did not leave the world unable to load, and that the bytes all cases
  // started from are accepted when undamaged.
  EXPECT_TRUE(ReadSimFile(*w, dir.file("good.sim")));
}

// The settings items that older files lack are each there whole or not at all, and
// nothing follows the last of them.
TEST_F(SimFile, OptionalSettingsEndAfterAnItemNeverInsideOneAndNothingFollows) {
  SmallWorld();
  const std::string good = SimFileBytes(*w);
  // Bytes short of the whole file. From the end: RestartOnDeath 2, F1Rules 2,
  // CostMove 4, DecayKind 2, DecayEvery 2, DayLength 2, DayCycleOn 2,
  // LightGradient 4, DecayAmount 4, CorpsesOn 2, LightLevel 2, KineticCost 2,
  // PondActive 2.
  struct Case {
    size_t cut;
    bool loads;
    // What the three fields hold after a load. The file stores -1 and the world starts with 7, so
    // 7 marks an item that was cut off. A cut of 2 removes RestartOnDeath, one of 4 F1Rules as
    // well, and only the full 32 reach PondActive.
    int16_t restart, f1, pond;
  } cases[] = {
      {1, false, 0, 0, 0},  {2, true, 7, -1, -1},  {3, false, 0, 0, 0},  {4, true, 7, 7, -1},
      {5, false, 0, 0, 0},  {7, false, 0, 0, 0},   {8, true, 7, 7, -1},   {9, false, 0, 0, 0},
      {10, true, 7, 7, -1}, {11, false, 0, 0, 0},  {12, true, 7, 7, -1},  {13, false, 0, 0, 0},
      {16, true, 7, 7, -1}, {17, false, 0, 0, 0},  {18, false, 0, 0, 0},  {19, false, 0, 0, 0},
      {20, true, 7, 7, -1}, {22, false, 0, 0, 0},  {24, true, 7, 7, -1},  {25, false, 0, 0, 0},
      {29, false, 0, 0, 0}, {30, true, 7, 7, -1},  {31, false, 0, 0, 0},  {32, true, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    auto l = Loader();
    l->CurSett.RestartOnDeath = 7, l->CurSett.F1Rules = 7, l->CurSett.PondActive = 7;
    const Snapshot before(*l);
    std::string error;
    EXPECT_EQ(ReadSimData(*l, good.substr(0, good.size() - c.cut), &error), c.loads) << error;
    if (!c.loads) {
      // A different text from the one for the required settings, which says that the file ends too
      // soon.
      EXPECT_NE(error.find("settings: the file ends inside "), std::string::npos) << error;
      before.ExpectSame(*l);
      EXPECT_EQ(l->CurSett.RestartOnDeath, 7);
      continue;
    }
    EXPECT_EQ(l->CurSett.RestartOnDeath, c.restart);
    EXPECT_EQ(l->CurSett.F1Rules, c.f1);
    EXPECT_EQ(l->CurSett.PondActive, c.pond);
    EXPECT_EQ(l->RobList.count(), 3);
  }

  // One or two zero bytes might pass for padding or a closing 0, and a second whole file for valid
  // data. They are refused like the 32 letters, and the error names the number of bytes.
  for (const std::string& extra : {std::string(1, '\0'), std::string(2, '\0'), std::string(32, 'x'), good}) {
    SCOPED_TRACE(extra.size());
    dir.write("long.sim", good + extra);
    auto l = Loader();
    const Snapshot before(*l);
    host.messages.clear();
    std::string error;
    EXPECT_FALSE(ReadSimFile(*l, dir.file("long.sim"), &error));
    const std::string says = std::to_string(extra.size()) + (extra.size() == 1 ? " byte" : " bytes");
    EXPECT_NE(error.find(says + " after the end of the settings"), std::string::npos) << error;
    ASSERT_EQ(host.messages.size(), 1u);
    before.ExpectSame(*l);
  }
}

TEST_F(SimFile, FailedSaveKeepsTheFileThatWasThere) {
  SmallWorld();
  const std::string path = dir.file("world.sim");
  dir.write("world.sim", "the old file");
  ASSERT_TRUE(WriteSimFile(*w, path));
  EXPECT_TRUE(ReadBytes(path) == SimFileBytes(*w));
  EXPECT_FALSE(dir.HasTempFiles());

  // The disk fills up during the save: the old file stays whole.
  const std::string saved = ReadBytes(path);
  // Without a change the new save would have the same bytes as the file, and a file that was
  // overwritten could not be told from one that was kept.
  w->rob[4].nrg = 1;
  std::string error;
  {
    // Half the size lets the save begin and fail on the way. The limit lasts until the end of the
    // block, so the checks behind it run without it.
    testsupport::FileSizeLimit full(saved.size() / 2);
    EXPECT_FALSE(WriteSimFile(*w, path, &error));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(ReadBytes(path) == saved);
  EXPECT_FALSE(dir.HasTempFiles());
  EXPECT_FALSE(WriteSimFile(*w, dir.file("no/such/folder/world.sim")));
}

TEST_F(SimFile, NamesInTheFileStayInTheProgramFolder) {
  // A record file is kept when it lies in the database folder; otherwise the name is emptied and
  // recording is switched off, as for a path with .. or into the robots folder. The two automatic
  // names lose everything up to the last slash or backslash, so a path that ends in one leaves an
  // empty name. Control characters are dropped from all three.
  struct Case {
    std::string recFile;
    int16_t recOn;
    std::string autoSim, autoRob;
    std::string wantRec;
    int16_t wantOn;
    std::string wantSim, wantRob;
  } cases[] = {
      {"/etc/passwd", -1, "..\\..\\..\\evil", "../../x", "", 0, "evil", "x"},
      {"&#\\database\\runs.txt", -1, "Auto\r\nSim", "Best", "&#\\database\\runs.txt", -1, "AutoSim", "Best"},
      {"&#\\..\\..\\outside.txt", -1, "", "C:\\Windows\\System32\\", "", 0, "", ""},
      {"&#\\robots\\Alga.txt", -1, "a", "b", "", 0, "a", "b"},
      {std::string(BinDir()) + "/database/x\x01.txt", 0, "a", "b", std::string(BinDir()) + "/database/x.txt", 0,
       "a", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recFile);
    w->CurSett.RecFile = c.recFile;
    w->CurSett.RecOn = c.recOn;
    w->CurSett.AutoSimName = c.autoSim;
    w->CurSett.AutoRobName = c.autoRob;
    auto l = Loader();
    ASSERT_TRUE(ReadSimData(*l, SimFileBytes(*w)));
    EXPECT_EQ(l->CurSett.RecFile, c.wantRec);
    EXPECT_EQ(l->CurSett.RecOn, c.wantOn);
    EXPECT_EQ(l->CurSett.AutoSimName, c.wantSim);
    EXPECT_EQ(l->CurSett.AutoRobName, c.wantRob);
  }
}

TEST_F(SimFile, SavedWorldLoadsAndRunsOn) {
  auto a = MakeWorld();
  Session runA(*a);
  std::string error;
  ASSERT_TRUE(PrepareWorld(*a, BinDir() + "/settings/default.set", 80, 5, &error)) << error;
  StartSimul(*a);
  for (int i = 0; i < 60; ++i) SimCycle(runA);
  const std::string path = dir.file("run.sim");
  ASSERT_TRUE(WriteSimFile(*a, path));
  // Read before any load, so that the runs below can be held against it: they start at this count
  // and end at 60 more.
  const int32_t cycles = a->CurSett.CycleCount;

  // Two loads of the same file run the same way.
  std::array<uint64_t, 2> sums{};
  std::array<std::string, 2> saved;
  for (int k = 0; k < 2; ++k) {
    auto b = MakeWorld();
    Session runB(*b);
    FieldWindowLoad(*b, 16000, 12000);
    // The settings block does not store SeedValue, so each loaded world needs the same seed set by
    // hand. The load leaves it alone, and both runs draw the same random numbers.
    b->CurSett.SeedOn = -1;
    b->CurSett.SeedValue = 9;
    ASSERT_TRUE(LoadSimulation(runB, path, &error)) << error;
    EXPECT_EQ(b->RobList.count(), a->RobList.count());
    EXPECT_EQ(b->CurSett.CycleCount, cycles);
    EXPECT_EQ(b->JustLoaded, -1);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(SimCycle(runB));
    EXPECT_GT(b->RobList.count(), 0);
    EXPECT_EQ(b->CurSett.CycleCount, cycles + 60);
    sums[k] = WorldChecksum(*b);
    saved[k] = SimFileBytes(*b);
  }
  // Equal sums and equal saves mean that nothing outside the file and the seed, such as leftover
  // memory, steers the run. The sum and the bytes are compared separately because a save leaves
  // out part of the state.
  EXPECT_EQ(sums[0], sums[1]);
  EXPECT_TRUE(saved[0] == saved[1]);
}

std::string RunBench(const std::string& args, int* status) {
  // The error output is joined to the normal output, so that the reason for a failure ends up in
  // the returned text.
  const std::string cmd = BinDir() + "/tolvek-bench " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  // The status is left untouched when the command cannot be started, which is why the test begins
  // with -1 in it and not with 0.
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  *status = pclose(p);
  return out;
}

TEST_F(SimFile, BenchSavesTheSameBytesForTheSameSeed) {
  // The benchmark is a program of its own and may be absent from a build; the test is then
  // reported as skipped and not as failed.
  if (!std::filesystem::exists(BinDir() + "/tolvek-bench")) GTEST_SKIP() << "the benchmark is not built";
  int status = -1;
  for (const char* name : {"a.sim", "b.sim"}) {
    const std::string out = RunBench("--robots 60 --cycles 40 --seed 3 --save " + dir.file(name), &status);
    ASSERT_EQ(status, 0) << out;
  }
  const std::string a = ReadBytes(dir.file("a.sim"));
  // Two files that are both empty would compare as equal, so the size is checked first.
  ASSERT_GT(a.size(), 1000u);
  EXPECT_TRUE(a == ReadBytes(dir.file("b.sim")));

  // A saved world resumes, and resumes the same way twice.
  for (const char* name : {"c.sim", "d.sim"}) {
    const std::string out = RunBench("--load " + dir.file("a.sim") + " --cycles 20 --save " + dir.file(name), &status);
    ASSERT_EQ(status, 0) << out;
  }
  EXPECT_TRUE(ReadBytes(dir.file("c.sim")) == ReadBytes(dir.file("d.sim")));

  // A damaged file stops the benchmark with the reason.
  dir.write("bad.sim", a.substr(0, a.size() / 2));
  // Half of the file is no valid world. The benchmark has to end with a non-zero status and must
  // not go on with an empty field.
  const std::string out = RunBench("--load " + dir.file("bad.sim"), &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("cannot load"), std::string::npos) << out;
}

}  // namespace

// The organism file: its bytes against the layout, loading into free slots with
// the ties translated, moving the group, cutting ties that lead outside it, the
// serial numbers, the files that are refused, and the random place in the view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/robot_table.h"
#include "dna/sysvar_table.h"
#include "storage/binary_io.h"
#include "storage/organism_file.h"
#include "storage/robot_record.h"
#include "storage/storage_fixture.h"
#include "support/test_support.h"
#include "world/organisms.h"
#include "world/robot_removal.h"
#include "world/ties.h"

using namespace testsupport;
using namespace storagetest;

namespace {

// Joins end k of a and end l of b.
void Tie(World& w, int a, int k, int b, int l) {
  w.rob[a].ties[k] = TieEnd{.port = 1, .partner = static_cast<int16_t>(b), .twin = static_cast<uint8_t>(l)};
  w.rob[b].ties[l] = TieEnd{.port = 1, .partner = static_cast<int16_t>(a), .twin = static_cast<uint8_t>(k),
                            .passive = -1};
}

// Every end in use of every live robot is answered by its partner's end.
void ExpectTiesSound(const World& w) {
  for (int s = 1; s <= w.TopSlot; ++s) {
    const RobotRec& r = w.rob[s];
    if (!r.inuse) continue;
    for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
      const TieEnd& e = r.ties[k];
      ASSERT_NE(w.rob[e.partner].inuse, 0) << s << " end " << k;
      const TieEnd& f = w.rob[e.partner].ties[e.twin];
      EXPECT_EQ(f.partner, s) << s << " end " << k;
      EXPECT_EQ(f.twin, k) << s << " end " << k;
    }
  }
}

struct OrganismFile : ::testing::Test {
  std::unique_ptr<World> w = MakeWorld();
  RecordingHost host;
  TempDir dir;

  void SetUp() override {
    w->host = Host::Of(host);
    ASSERT_TRUE(ReadSysvarFile(*w));
  }

  std::unique_ptr<World> Other() {
    auto o = MakeWorld();
    o->host = Host::Of(host);
    EXPECT_TRUE(ReadSysvarFile(*o));
    return o;
  }

  // A live robot in slot s of world v, in the robot list.
  void Live(World& v, int s, int32_t x, int32_t y) {
    FixtureRobot(v, s, x, y, "Cell.txt", "", 1000, false, s);
    v.rob[s].serial = s;
    if (v.TopSlot < s) v.TopSlot = static_cast<int16_t>(s);
    v.RobList.addrobot(static_cast<int16_t>(s), x);
  }

  // The members a load put into world v.
  OrgList Load(World& v, const std::string& bytes, float x = -1, float y = -1) {
    OrgList got{};
    std::string error;
    EXPECT_TRUE(ReadOrganismData(v, bytes, x, y, &error, &got)) << error;
    return got;
  }
};

TEST_F(OrganismFile, SingleRobotIsItsCountAndOneRecord) {
  Live(*w, 3, 500, 500);
  const std::string b = OrganismFileBytes(*w, 3);
  BinWriter rec;
  WriteRobotRec(rec, *w, 3);
  EXPECT_EQ(Peek16(b, 0), 1);
  EXPECT_EQ(b.size(), 2 + rec.Size());
  EXPECT_TRUE(b.substr(2) == rec.Data());
  EXPECT_TRUE(OrganismFileBytes(*w, 4).empty());
  EXPECT_FALSE(WriteOrganismFile(*w, dir.file("none.zmf"), 4));
}

TEST_F(OrganismFile, WriterMatchesTheFixture) {
  FixturePair(*w);
  EXPECT_TRUE(OrganismFileBytes(*w, 2) == ReadBytes(TestData("storage/two_cells.zmf")));
  const std::string path = dir.file("pair.zmf");
  ASSERT_TRUE(WriteOrganismFile(*w, path, 2));
  EXPECT_TRUE(ReadBytes(path) == ReadBytes(TestData("storage/two_cells.zmf")));
}

TEST_F(OrganismFile, PairSavedFromSlots2And1LoadsIntoSlots1And2) {
  OrgList got{};
  std::string error;
  ASSERT_TRUE(ReadOrganismFile(*w, TestData("storage/two_cells.zmf"), -1, -1, &error, &got)) << error;
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[1], 2);
  EXPECT_EQ(got[2], 0);
  const RobotRec& a = w->rob[1];  // saved from slot 2
  const RobotRec& b = w->rob[2];
  EXPECT_EQ(a.specfile, "Alga_Minimalis.txt");
  EXPECT_EQ(a.sender, "Friend");
  EXPECT_EQ(b.specfile, "Beta.txt");
  EXPECT_EQ(a.ties[1].partner, 2);
  EXPECT_EQ(a.ties[1].twin, 1);
  EXPECT_EQ(a.ties[1].restlen, 300);
  EXPECT_EQ(a.ties[1].angfixed, -1);
  EXPECT_EQ(b.ties[1].partner, 1);
  EXPECT_EQ(b.ties[1].passive, -1);
  EXPECT_EQ(a.ties[2].partner, 0);
  // The stored positions, since x is -1.
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.y, 200);
  EXPECT_EQ(b.x, 300);
  EXPECT_EQ(w->RobList.count(), 2);
  EXPECT_EQ(w->Index.Pos(2).x, 300);
  EXPECT_EQ(a.multibot, -1);  // its end is hardened
  EXPECT_EQ(b.multibot, 0);
  ExpectTiesSound(*w);
}

TEST_F(OrganismFile, ShiftKeepsTheOffsetsBetweenMembers) {
  Live(*w, 1, 100, 100);
  Live(*w, 2, 300, 100);
  Tie(*w, 1, 1, 2, 1);
  const std::string b = OrganismFileBytes(*w, 1);
  auto o = Other();
  const OrgList got = Load(*o, b, 1000, 2000);
  EXPECT_EQ(o->rob[got[0]].x, 1000);
  EXPECT_EQ(o->rob[got[0]].y, 2000);
  EXPECT_EQ(o->rob[got[1]].x, 1200);
  EXPECT_EQ(o->rob[got[1]].y, 2000);
  EXPECT_EQ(o->rob[got[1]].vx, w->rob[2].vx);  // only the places move

  // Either coordinate at -1 keeps the stored places.
  auto p = Other();
  const OrgList kept = Load(*p, b, 500, -1);
  EXPECT_EQ(p->rob[kept[0]].x, 100);
  EXPECT_EQ(p->rob[kept[1]].x, 300);
}

TEST_F(OrganismFile, OverlappingOldAndNewSlotsKeepTheirTies) {
  // A chain 1 - 2 - 3, saved from 1; the other world has slot 1 taken, so the
  // members go to 2, 3 and 4.
  Live(*w, 1, 100, 100);
  Live(*w, 2, 300, 100);
  Live(*w, 3, 500, 100);
  Tie(*w, 1, 1, 2, 1);
  Tie(*w, 2, 2, 3, 1);
  const std::string b = OrganismFileBytes(*w, 1);
  auto o = Other();
  Live(*o, 1, 9000, 9000);
  const OrgList got = Load(*o, b);
  ASSERT_EQ(got[0], 2);
  ASSERT_EQ(got[1], 3);
  ASSERT_EQ(got[2], 4);
  EXPECT_EQ(o->rob[2].ties[1].partner, 3);
  EXPECT_EQ(o->rob[3].ties[1].partner, 2);
  EXPECT_EQ(o->rob[3].ties[2].partner, 4);
  EXPECT_EQ(o->rob[4].ties[1].partner, 3);
  EXPECT_EQ(o->rob[1].ties[1].partner, 0);  // the robot that was there is not touched
  ExpectTiesSound(*o);
}

TEST_F(OrganismFile, TiesThatLeaveTheGroupAreCut) {
  // Hand-made records: slot 1 is tied to 9 (not saved) and to 2; slot 2 answers
  // its end 2; slot 3 ties itself; slot 4 names an end of 3 that does not answer.
  for (int s = 1; s <= 4; ++s) Live(*w, s, 100 * s, 100);
  w->rob[1].ties[1] = TieEnd{.partner = 9, .twin = 1};
  w->rob[1].ties[2] = TieEnd{.port = 5, .partner = 2, .twin = 1, .restlen = 250};
  w->rob[2].ties[1] = TieEnd{.port = 5, .partner = 1, .twin = 2, .restlen = 250, .passive = -1};
  w->rob[3].ties[1] = TieEnd{.partner = 3, .twin = 1};
  w->rob[4].ties[1] = TieEnd{.partner = 3, .twin = 1};
  BinWriter f;
  f.I16(4);
  for (int s = 1; s <= 4; ++s) WriteRobotRec(f, *w, s);

  auto o = Other();
  for (int s = 1; s <= 9; ++s) Live(*o, s, 50 * s, 5000);  // an unrelated robot lives in slot 9
  const OrgList got = Load(*o, f.Data());
  ASSERT_EQ(got[0], 10);
  const RobotRec& a = o->rob[got[0]];
  EXPECT_EQ(a.ties[1].partner, got[1]);  // the end to 2 moved down into end 1
  EXPECT_EQ(a.ties[1].port, 5);
  EXPECT_EQ(a.ties[1].restlen, 250);
  EXPECT_EQ(a.ties[2].partner, 0);
  EXPECT_EQ(o->rob[got[1]].ties[1].twin, 1);  // and its partner's end follows it
  EXPECT_EQ(o->rob[got[2]].ties[1].partner, 0);
  EXPECT_EQ(o->rob[got[3]].ties[1].partner, 0);
  for (int s = 1; s <= 9; ++s) EXPECT_EQ(o->rob[s].ties[1].partner, 0) << s;
  ExpectTiesSound(*o);
}

TEST_F(OrganismFile, MembersGetNewSerialsAboveEveryOne) {
  Live(*w, 1, 100, 100);
  Live(*w, 2, 300, 100);
  Tie(*w, 1, 1, 2, 1);
  const std::string b = OrganismFileBytes(*w, 1);
  auto o = Other();
  Live(*o, 1, 0, 0);
  o->rob[1].serial = 40;
  o->LastSerial = 60;  // numbers up to 60 were handed out
  const OrgList got = Load(*o, b);
  EXPECT_EQ(o->rob[got[0]].serial, 61);
  EXPECT_EQ(o->rob[got[1]].serial, 62);
  EXPECT_EQ(o->LastSerial, 62);
  const OrgList again = Load(*o, b);
  EXPECT_EQ(o->rob[again[0]].serial, 63);
  EXPECT_EQ(o->rob[again[1]].serial, 64);
  EXPECT_EQ(o->rob[again[1]].parentserial, 77);  // still the saving world's number
}

TEST_F(OrganismFile, MembersInheritNothingFromTheirSlots) {
  Live(*w, 1, 100, 100);
  const std::string b = OrganismFileBytes(*w, 1);
  auto o = Other();
  RobotRec& old = o->rob[1];  // a robot that has died here
  old.highlighted = -1, old.console = &old, old.mass = 50, old.shell = 400, old.MutEnabled = 0;
  const OrgList got = Load(*o, b);
  ASSERT_EQ(got[0], 1);
  EXPECT_EQ(o->rob[1].highlighted, 0);
  EXPECT_EQ(o->rob[1].console, nullptr);
  EXPECT_EQ(o->rob[1].shell, 0);
  EXPECT_NEAR(o->rob[1].mass, 1000 / 10000.0 + 1, 1e-6);
  EXPECT_EQ(o->rob[1].MutEnabled, -1);
}

TEST_F(OrganismFile, BadFilesChangeNothing) {
  Live(*w, 1, 100, 100);
  Live(*w, 2, 300, 100);
  Tie(*w, 1, 1, 2, 1);
  const std::string good = OrganismFileBytes(*w, 1);
  const size_t second = 2 + (good.size() - 2) / 2;  // both records have the same length
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* says;
  } cases[] = {
      {"empty", [](std::string& b) { b.clear(); }, "ends too soon"},
      {"51 members", [](std::string& b) { Poke16(b, 0, 51); }, "51 robots"},
      {"negative count", [](std::string& b) { Poke16(b, 0, -2); }, "-2 robots"},
      {"more members than records", [](std::string& b) { Poke16(b, 0, 3); }, "member 3 of 3"},
      {"cut in the second", [&](std::string& b) { b.resize(second + 900); }, "member 2 of 2"},
      {"saved twice from slot 1", [&](std::string& b) { Poke16(b, second, 1); }, "two members"},
      {"saved from slot 0", [&](std::string& b) { Poke16(b, second, 0); }, "from slot 0"},
      {"saved from slot 5001", [&](std::string& b) { Poke16(b, 2, 5001); }, "from slot 5001"},
  };
  auto o = Other();
  Live(*o, 1, 0, 0);
  o->LastSerial = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string b = good;
    c.damage(b);
    std::string error;
    OrgList got{};
    got[0] = 99;
    EXPECT_FALSE(ReadOrganismData(*o, b, -1, -1, &error, &got));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(got[0], 0);
    EXPECT_EQ(o->TopSlot, 1);
    EXPECT_EQ(o->LastSerial, 5);
    EXPECT_EQ(o->RobList.count(), 1);
    EXPECT_EQ(o->rob[2].inuse, 0);
  }
  // A file of no members loads nothing and is no error.
  std::string error;
  EXPECT_TRUE(ReadOrganismData(*o, std::string("\0\0", 2), -1, -1, &error));
  EXPECT_EQ(o->RobList.count(), 1);
  EXPECT_EQ(o->TopSlot, 1);
  // No room for two members.
  for (int s = 2; s < kMaxRobs; ++s) o->rob[s].inuse = -1;
  o->TopSlot = kMaxRobs - 1;
  EXPECT_FALSE(ReadOrganismData(*o, good, -1, -1, &error));
  EXPECT_NE(error.find("room for 1 robots, not 2"), std::string::npos) << error;
  EXPECT_EQ(o->rob[kMaxRobs].inuse, 0);
  EXPECT_EQ(o->TopSlot, kMaxRobs - 1);
}

// The last record's tail items are optional, each one whole: a file may stop after
// any of them, never inside one, and nothing may follow the last record.
TEST_F(OrganismFile, FileEndsAfterATailItemNeverInsideOneAndNothingFollows) {
  Live(*w, 1, 100, 100);
  Live(*w, 2, 300, 100);
  Tie(*w, 1, 1, 2, 1);
  w->rob[2].venom = 4.5f;
  const std::string good = OrganismFileBytes(*w, 1);
  // Bytes short of the whole file: the tail of the last member is body 4, buoyancy
  // 4, corpse 2, pwaste 4, waste 4, poison 4, venom 4.
  struct Case {
    size_t cut;
    bool loads;
  } cases[] = {
      {1, false},  {2, false},  {3, false},  {4, true},   {5, false},  {6, false},  {7, false},
      {8, true},   {9, false},  {10, false}, {11, false}, {12, true},  {13, false}, {14, false},
      {15, false}, {16, true},  {17, false}, {18, true},  {19, false}, {20, false}, {21, false},
      {22, true},  {23, false}, {24, false}, {25, false}, {26, true},
  };
  auto o = Other();
  Live(*o, 1, 0, 0);
  o->LastSerial = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    const std::string b = good.substr(0, good.size() - c.cut);
    const std::string before = OrganismFileBytes(*o, 1);
    std::string error;
    OrgList got{};
    EXPECT_EQ(ReadOrganismData(*o, b, -1, -1, &error, &got), c.loads) << error;
    if (!c.loads) {
      EXPECT_NE(error.find("member 2 of 2: the file ends inside its "), std::string::npos) << error;
      EXPECT_EQ(o->RobList.count(), 1);
      EXPECT_EQ(o->LastSerial, 5);
      EXPECT_TRUE(OrganismFileBytes(*o, 1) == before);
      continue;
    }
    // The items that are there are read; venom, the last one, never is.
    EXPECT_EQ(o->rob[got[1]].venom, 0) << c.cut;
    EXPECT_EQ(o->rob[got[0]].venom, 4.5f);
    RemoveOrganism(*o, got[0]);
    o->LastSerial = 5;
  }

  // Anything after the last record.
  for (const std::string& extra : {std::string(1, '\0'), std::string("\x01\x02", 2), std::string(4, '\0'),
                                   std::string(26, 'x'), good.substr(2)}) {
    SCOPED_TRACE(extra.size());
    std::string error;
    EXPECT_FALSE(ReadOrganismData(*o, good + extra, -1, -1, &error));
    const std::string says = std::to_string(extra.size()) + (extra.size() == 1 ? " byte" : " bytes");
    EXPECT_NE(error.find(says + " after the end of the organism"), std::string::npos) << error;
    EXPECT_EQ(o->RobList.count(), 1);
    EXPECT_EQ(o->LastSerial, 5);
  }
  std::string error;
  EXPECT_FALSE(ReadOrganismData(*o, std::string("\0\0\0", 3), -1, -1, &error));
  EXPECT_NE(error.find("1 byte after the end of the organism"), std::string::npos) << error;

  // Through the file: the user is told why.
  const std::string path = dir.file("cut.zmf");
  dir.write("cut.zmf", good.substr(0, good.size() - 3));
  EXPECT_FALSE(PlaceOrganism(*o, path, FieldView{0, 0, 16000, 12000}));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("the file ends inside its venom"), std::string::npos) << host.messages[0];
  EXPECT_EQ(o->RobList.count(), 1);
}

TEST_F(OrganismFile, RandomPlaceLiesInTheVisibleView) {
  Live(*w, 1, 100, 100);
  Live(*w, 2, 300, 150);
  Tie(*w, 1, 1, 2, 1);
  const std::string path = dir.file("pair.zmf");
  ASSERT_TRUE(WriteOrganismFile(*w, path, 1));
  struct Case {
    FieldView view;
  } cases[] = {
      {{0, 0, 16000, 12000}},
      {{5000, 3000, 2000, 1500}},   // zoomed in and panned
      {{10.5, 20.25, 3.5, 2.5}},    // edges between whole numbers
      {{-400, -300, 800, 600}},     // panned past the top-left corner
      {{700, 800, 0, 0}},
  };
  auto o = Other();
  for (const Case& c : cases) {
    const FieldView& v = c.view;
    SCOPED_TRACE(v.ScaleLeft);
    for (int i = 0; i < 40; ++i) {
      std::string error;
      ASSERT_TRUE(PlaceOrganism(*o, path, v, &error)) << error;
      const int first = o->RobList.robn(o->RobList.firstrob());
      const RobotRec& r = o->rob[first];
      EXPECT_GE(r.x, v.ScaleLeft);
      EXPECT_LE(r.x, v.ScaleLeft + v.ScaleWidth);
      EXPECT_GE(r.y, v.ScaleTop);
      EXPECT_LE(r.y, v.ScaleTop + v.ScaleHeight);
      EXPECT_EQ(o->rob[r.ties[1].partner].x - r.x, 200);
      EXPECT_EQ(o->rob[r.ties[1].partner].y - r.y, 50);
      RemoveOrganism(*o, first);
      ASSERT_EQ(o->RobList.count(), 0);
    }
  }
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(PlaceOrganism(*o, dir.file("missing.zmf"), cases[0].view));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].rfind("|Organism not inserted\n", 0), 0u) << host.messages[0];
}

}  // namespace

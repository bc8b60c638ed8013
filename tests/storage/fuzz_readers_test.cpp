// The three readers over a few thousand damaged copies of small valid files: no
// crash, no read outside the data (the sanitizer build checks that), a refused
// file leaves the world exactly as it was, and an accepted one leaves a sound
// world that runs a few cycles.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "dna/dna_bookkeeping.h"
#include "dna/sysvar_table.h"
#include "storage/binary_io.h"
#include "storage/organism_file.h"
#include "storage/robot_record.h"
#include "storage/sim_file.h"
#include "storage/storage_fixture.h"
#include "support/test_support.h"
#include "world/robot_removal.h"
#include "world/ties.h"

using namespace testsupport;
using namespace storagetest;

namespace {

constexpr int kMutations = 2500;

// Damages a copy of a file: bit flips, bytes and numbers set to the values that
// break readers, cuts, holes and repeats, one to three at a time. Half of the
// changes hit the places where counts, slots and lengths sit.
class Mutator {
 public:
  Mutator(uint64_t seed, std::vector<size_t> hot) : rng_(seed), hot_(std::move(hot)) {}

  std::string operator()(const std::string& base) {
    std::string b = base;
    const int n = 1 + static_cast<int>(Pick(3));
    for (int i = 0; i < n && !b.empty(); ++i) Once(b);
    return b;
  }

 private:
  uint64_t Pick(uint64_t n) { return n == 0 ? 0 : rng_() % n; }

  size_t Offset(const std::string& b) {
    if (!hot_.empty() && Pick(2) == 0) return std::min(hot_[Pick(hot_.size())] + Pick(2), b.size() - 1);
    return Pick(b.size());
  }

  void Once(std::string& b) {
    static const int16_t k16[] = {0, -1, 1, 2, 32767, -32768, 50, 51, 4, 5, 5000, 5001, -2, 11};
    static const int32_t k32[] = {0, -1, 1, INT32_MAX, INT32_MIN, 0x7FC00000, 0x7F800000, static_cast<int32_t>(0xFF800000),
                                  32001, 32002, 32003, 100000, 1000000001};
    const size_t at = Offset(b);
    switch (Pick(8)) {
      case 0:
        b[at] = static_cast<char>(b[at] ^ (1 << Pick(8)));
        break;
      case 1: {
        static const char kBytes[] = {0, '\xFF', 0x7F, '\x80', 1, 6};
        b[at] = kBytes[Pick(sizeof kBytes)];
        break;
      }
      case 2:
        if (at + 2 <= b.size()) Poke16(b, at, k16[Pick(std::size(k16))]);
        break;
      case 3:
        if (at + 4 <= b.size()) Poke32(b, at, k32[Pick(std::size(k32))]);
        break;
      case 4:
        b.resize(at);
        break;
      case 5:
        b.erase(at, 1 + Pick(16));
        break;
      case 6: {
        std::string junk(1 + Pick(16), '\0');
        for (char& c : junk) c = static_cast<char>(Pick(256));
        b.insert(at, junk);
        break;
      }
      default: {
        const size_t len = std::min<size_t>(1 + Pick(64), b.size() - at);
        b.insert(Offset(b), b.substr(at, len));
        break;
      }
    }
  }

  std::mt19937_64 rng_;
  std::vector<size_t> hot_;
};

// The places in a record (starting at `at`) where a damage matters most.
void HotPlaces(const RobotRec& r, size_t at, std::vector<size_t>& hot) {
  hot.push_back(at);
  for (int k = 0; k <= kMaxTies + 1; ++k)
    for (size_t f : {0, 2, 4, 5}) hot.push_back(at + 36 + 35 * k + f);
  size_t p = at + kRobotHeadBytes;
  for (int i = 1; i <= 3; ++i) {
    hot.push_back(p);
    p += 4 + r.defs[i].name.size();
  }
  for (int i = 4; i <= kMaxDefs; ++i) p += 4 + r.defs[i].name.size();
  hot.push_back(p);  // defcount
  p += 2 + 2002;
  for (size_t f = 0; f < 14; f += 2) hot.push_back(p + f);  // the DNA's bounds and first units
}

// Every tie end in use answers and is answered; every live robot is listed once.
void ExpectSound(const World& w) {
  int live = 0;
  for (int s = 1; s <= kMaxRobs; ++s) {
    const RobotRec& r = w.rob[s];
    if (!r.inuse) continue;
    ++live;
    ASSERT_LE(s, w.TopSlot);
    ASSERT_TRUE(std::isfinite(r.body) && r.body >= 1);
    for (const DnaUnit& u : r.dna) ASSERT_LE(u.kind, dk::logic);
    for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
      const TieEnd& e = r.ties[k];
      ASSERT_NE(e.partner, s);
      ASSERT_NE(w.rob[e.partner].inuse, 0);
      ASSERT_GE(e.twin, 1);
      ASSERT_LE(e.twin, kMaxTies);
      ASSERT_EQ(w.rob[e.partner].ties[e.twin].partner, s);
      ASSERT_EQ(w.rob[e.partner].ties[e.twin].twin, k);
    }
  }
  ASSERT_EQ(live, w.RobList.count());
}

struct FuzzReaders : ::testing::Test {
  std::unique_ptr<World> src = MakeWorld();

  void SetUp() override {
    ASSERT_TRUE(ReadSysvarFile(*src));
    FixturePair(*src);
    FixtureRobot(src->rob[5], 2000, 900, "Third.txt", "Someone", 1200, true, 3);
    src->rob[1].ties[2] = TieEnd{.port = 2, .partner = 5, .twin = 1};
    src->rob[5].ties[1] = TieEnd{.port = 2, .partner = 1, .twin = 2, .passive = -1};
    src->TopSlot = 5;
    for (int s : {1, 2, 5}) {
      src->RobList.addrobot(static_cast<int16_t>(s), src->rob[s].x);
      MakeGeneTable(*src, s);
    }
    FixtureSettings(src->CurSett, true);
  }

  std::unique_ptr<World> Target() {
    auto w = MakeWorld();
    FieldWindowLoad(*w, 16000, 12000);
    w->CurSett.SeedOn = -1;
    w->CurSett.SeedValue = 1;
    return w;
  }
};

TEST_F(FuzzReaders, SimulationFile) {
  const std::string base = SimFileBytes(*src);
  std::vector<size_t> hot;
  size_t at = 0;
  for (int s : {1, 2, 5}) {
    hot.push_back(at);
    HotPlaces(src->rob[s], at + 2, hot);
    BinWriter f;
    WriteRobotRec(f, *src, s);
    at += 2 + f.Size();
  }
  for (size_t i = at; i < base.size(); i += 2) hot.push_back(i);  // the settings block
  Mutator mutate(20240601, hot);

  auto w = Target();
  Session run(*w);
  ASSERT_TRUE(ReadSimData(*w, base));
  int accepted = 0;
  for (int i = 0; i < kMutations; ++i) {
    SCOPED_TRACE(i);
    const std::string bad = mutate(base);
    const std::string before = SimFileBytes(*w);
    const int16_t top = w->TopSlot;
    if (!ReadSimData(*w, bad)) {
      ASSERT_TRUE(SimFileBytes(*w) == before);
      ASSERT_EQ(w->TopSlot, top);
      continue;
    }
    ++accepted;
    ExpectSound(*w);
    if (accepted % 10 == 1) {
      startloaded(run);
      for (int c = 0; c < 3; ++c) SimCycle(run);
    }
    ASSERT_TRUE(ReadSimData(*w, base));
  }
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, kMutations);
}

TEST_F(FuzzReaders, OrganismFile) {
  const std::string base = OrganismFileBytes(*src, 2);
  std::vector<size_t> hot{0, 1};
  size_t at = 2;
  for (int s : {2, 1, 5}) {
    HotPlaces(src->rob[s], at, hot);
    BinWriter f;
    WriteRobotRec(f, *src, s);
    at += f.Size();
  }
  Mutator mutate(777, hot);

  auto w = Target();
  for (int s = 1; s <= 3; ++s) {
    w->rob[s].inuse = -1;
    w->rob[s].body = 1000;
    w->rob[s].serial = s;
    w->RobList.addrobot(static_cast<int16_t>(s), 100 * s);
  }
  w->TopSlot = 3;
  w->NoDeathBurst = -1;
  int accepted = 0;
  for (int i = 0; i < kMutations; ++i) {
    SCOPED_TRACE(i);
    const std::string bad = mutate(base);
    const std::string before = SimFileBytes(*w);
    const int32_t last = w->LastSerial;
    OrgList got{};
    const float x = (i % 3 == 0) ? -1.0f : static_cast<float>(i % 16000);
    if (!ReadOrganismData(*w, bad, x, 500, nullptr, &got)) {
      ASSERT_TRUE(SimFileBytes(*w) == before);
      ASSERT_EQ(w->LastSerial, last);
      continue;
    }
    ++accepted;
    ExpectSound(*w);
    for (int m = 0; m < kOrgSlots && got[m] >= 1; ++m) {
      ASSERT_GT(w->rob[got[m]].serial, last);
      for (int k = 0; k < m; ++k) ASSERT_NE(w->rob[got[m]].serial, w->rob[got[k]].serial);
    }
    for (int m = 0; m < kOrgSlots && got[m] >= 1; ++m) RemoveRobot(*w, got[m]);
    ASSERT_EQ(w->RobList.count(), 3);
  }
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, kMutations);
}

TEST_F(FuzzReaders, RobotRecord) {
  BinWriter f;
  WriteRobotRec(f, *src, 1);
  const std::string base = f.Take();
  std::vector<size_t> hot;
  HotPlaces(src->rob[1], 0, hot);
  Mutator mutate(99, hot);
  int accepted = 0;
  for (int i = 0; i < kMutations; ++i) {
    const std::string bad = mutate(base);
    BinReader in(bad);
    auto r = std::make_unique<RobotRec>();
    int16_t slot = 0;
    if (!ReadRobotRec(in, *r, slot)) {
      ASSERT_FALSE(in.Error().empty()) << i;
      continue;
    }
    ++accepted;
    ASSERT_LE(in.Pos(), bad.size());
    ASSERT_TRUE(std::isfinite(r->nrg) && std::isfinite(r->body) && r->body >= 1) << i;
    ASSERT_LE(r->dna.size(), static_cast<size_t>(kMaxDnaLength + 2));
    for (int k = 1; k <= kMaxTies && TieInUse(*r, k); ++k) ASSERT_TRUE(r->ties[k].twin >= 1 && r->ties[k].twin <= 4);
    ASSERT_TRUE(r->defcount >= 0 && r->defcount <= kMaxDefs);
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace

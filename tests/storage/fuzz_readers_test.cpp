// The readers over a few thousand damaged copies of small valid inputs: no crash,
// no read outside the data (the sanitizer build checks that). A refused simulation,
// organism or robot record leaves the world exactly as it was, and an accepted one
// leaves a sound world that runs a few cycles; a league table only ever names DNA
// files in its league's folder; the internet settings read back as they were saved;
// a server listing gives only names of ours; a server address gives an FTP folder
// URL or nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "dna/dna_bookkeeping.h"
#include "common/stored_paths.h"
#include "dna/sysvar_table.h"
#include "storage/binary_io.h"
#include "storage/ftp_transfer.h"
#include "storage/internet_settings.h"
#include "storage/league_file.h"
#include "storage/organism_file.h"
#include "storage/robot_record.h"
#include "storage/sim_file.h"
#include "storage/transfer_names.h"
#include "storage/storage_fixture.h"
#include "support/test_support.h"
#include "world/robot_removal.h"
#include "world/ties.h"

using namespace testsupport;
using namespace storagetest;

namespace {

// Rounds in each of the three binary record tests. The simulation and organism tests also take it
// as a ceiling on accepted copies, so at least one copy must be refused there.
constexpr int kMutations = 2500;

// Damages a copy of a file: bit flips, bytes and numbers set to the values that
// break readers, cuts, holes and repeats, one to three at a time. Half of the
// changes hit the places where counts, slots and lengths sit.
class Mutator {
 public:
  // Each test passes a fixed seed and Pick uses a plain remainder instead of a library
  // distribution, so a failing round comes back when the same build runs again.
  Mutator(uint64_t seed, std::vector<size_t> hot) : rng_(seed), hot_(std::move(hot)) {}

  // Changes pile up on one copy and the base stays whole. The loop stops once a cut has emptied
  // the copy, because Offset and the byte writes need at least one byte.
  std::string operator()(const std::string& base) {
    std::string b = base;
    const int n = 1 + static_cast<int>(Pick(3));
    for (int i = 0; i < n && !b.empty(); ++i) Once(b);
    return b;
  }

 private:
  uint64_t Pick(uint64_t n) { return n == 0 ? 0 : rng_() % n; }

  // A hot place is used about half the time, moved on by 0 or 1 to reach either byte of a 16-bit
  // number. The offsets were measured on the undamaged base, so an earlier cut can leave them past
  // the end: place 200 in a copy cut to 50 bytes becomes 49.
  size_t Offset(const std::string& b) {
    if (!hot_.empty() && Pick(2) == 0) return std::min(hot_[Pick(hot_.size())] + Pick(2), b.size() - 1);
    return Pick(b.size());
  }

  void Once(std::string& b) {
    static const int16_t k16[] = {0, -1, 1, 2, 32767, -32768, 50, 51, 4, 5, 5000, 5001, -2, 11};
    // As floats, 0x7FC00000 is a NaN and 0x7F800000 and 0xFF800000 are the two infinities, the
    // values the finite checks further down look for. The last one needs its cast because it does
    // not fit an int32_t and braces refuse a narrowing.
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
      // A number that would cross the end is not written: at offset 9 of 10 bytes the copy stays
      // as it is. So a round may change nothing, and an accepted copy can equal the base.
      case 2:
        if (at + 2 <= b.size()) Poke16(b, at, k16[Pick(std::size(k16))]);
        break;
      case 3:
        if (at + 4 <= b.size()) Poke32(b, at, k32[Pick(std::size(k32))]);
        break;
      case 4:
        // Offset 0 is possible here and gives an empty input, which the readers must cope with
        // too.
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
        // The length is held to what remains after the start, and substr makes its own copy, so
        // inserting into the same string does not disturb the source bytes.
        const size_t len = std::min<size_t>(1 + Pick(64), b.size() - at);
        b.insert(Offset(b), b.substr(at, len));
        break;
      }
    }
  }

  // The generator runs on across calls, so the damage in round i depends on all rounds before it;
  // replaying one round means running the earlier ones as well.
  std::mt19937_64 rng_;
  std::vector<size_t> hot_;
};

// The places in a record (starting at `at`) where a damage matters most.
void HotPlaces(const RobotRec& r, size_t at, std::vector<size_t>& hot) {
  hot.push_back(at);
  // Ties lie 35 bytes apart from byte 36 of the record, slots 0 and kMaxTies + 1 included. Tie 1
  // of a record at 0 gives offsets 71, 73, 75 and 76.
  for (int k = 0; k <= kMaxTies + 1; ++k)
    for (size_t f : {0, 2, 4, 5}) hot.push_back(at + 36 + 35 * k + f);
  size_t p = at + kRobotHeadBytes;
  // A definition's name takes 4 bytes plus its text. Three of these length places are enough as
  // targets, but the remaining names must still be stepped over, since their sizes decide where
  // defcount lies.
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
  // Goes through all slots and not just those up to TopSlot, so that a live robot left above
  // TopSlot is noticed.
  for (int s = 1; s <= kMaxRobs; ++s) {
    const RobotRec& r = w.rob[s];
    if (!r.inuse) continue;
    ++live;
    ASSERT_LE(s, w.TopSlot);
    ASSERT_TRUE(std::isfinite(r.body) && r.body >= 1);
    for (const DnaUnit& u : r.dna) ASSERT_LE(u.kind, dk::logic);
    // Ties in use are taken to be packed from 1, so the first free one ends the walk. In the
    // fixture, tie 2 of robot 1 names partner 5 and twin 1, and tie 1 of robot 5 names partner 1
    // and twin 2. The twin's range is checked before it serves as an index.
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

// Holds the world that the valid base inputs are written from: robots in slots 1, 2 and 5, with a
// gap so that slot numbers and file positions differ.
struct FuzzReaders : ::testing::Test {
  std::unique_ptr<World> src = MakeWorld();

  void SetUp() override {
    ASSERT_TRUE(ReadSysvarFile(*src));
    FixturePair(*src);
    FixtureRobot(*src, 5, 2000, 900, "Third.txt", "Someone", 1200, true, 3);
    // Both ends are set by hand and must mirror each other, or the base itself would break the
    // rule ExpectSound checks.
    src->rob[1].ties[2] = TieEnd{.port = 2, .partner = 5, .twin = 1};
    src->rob[5].ties[1] = TieEnd{.port = 2, .partner = 1, .twin = 2, .passive = -1};
    src->TopSlot = 5;
    for (int s : {1, 2, 5}) {
      src->RobList.addrobot(static_cast<int16_t>(s), src->rob[s].x);
      MakeGeneTable(*src, s);
    }
    FixtureSettings(src->CurSett, true);
  }

  // Gives a world without the source's robots; each test fills it before the first damaged copy,
  // so that a refused read has something it could spoil.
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
  // In this file a robot is 2 bytes followed by its record. Writing each record again gives its
  // length, and after the loop `at` stands where the robots end.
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
    // Compared on its own besides the file bytes, so that a refused read which moved only TopSlot
    // would be caught.
    const int16_t top = w->TopSlot;
    if (!ReadSimData(*w, bad)) {
      // Compared inside ASSERT_TRUE because ASSERT_EQ would print both binary files on failure.
      ASSERT_TRUE(SimFileBytes(*w) == before);
      ASSERT_EQ(w->TopSlot, top);
      continue;
    }
    ++accepted;
    ExpectSound(*w);
    // Runs the 1st, 11th, 21st accepted world and so on, which keeps the test short while still
    // using loaded worlds.
    if (accepted % 10 == 1) {
      startloaded(run);
      for (int c = 0; c < 3; ++c) SimCycle(run);
    }
    // Puts the base back after an accepted copy, whose changes and cycles would otherwise carry
    // into the next round.
    ASSERT_TRUE(ReadSimData(*w, base));
  }
  // The two bounds keep the test from passing idly: a reader that refused everything or took
  // everything would fail here.
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, kMutations);
}

TEST_F(FuzzReaders, OrganismFile) {
  const std::string base = OrganismFileBytes(*src, 2);
  std::vector<size_t> hot{0, 1};
  // Records follow a 2-byte head with nothing between them, in the order 2, 1, 5 that starts at
  // the robot the file is written for.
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
    // Every third round passes -1 as x; the others pass the round number, so 3 gives -1 and 4
    // gives 4.
    const float x = (i % 3 == 0) ? -1.0f : static_cast<float>(i % 16000);
    if (!ReadOrganismData(*w, bad, x, 500, nullptr, &got)) {
      ASSERT_TRUE(SimFileBytes(*w) == before);
      ASSERT_EQ(w->LastSerial, last);
      continue;
    }
    ++accepted;
    ExpectSound(*w);
    // The list of new slots ends at its first entry below 1. Serials must lie above the last one
    // given out before the read and differ from each other.
    for (int m = 0; m < kOrgSlots && got[m] >= 1; ++m) {
      ASSERT_GT(w->rob[got[m]].serial, last);
      for (int k = 0; k < m; ++k) ASSERT_NE(w->rob[got[m]].serial, w->rob[got[k]].serial);
    }
    // Takes the newcomers out again, so each round starts with the three robots set up above.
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
    // A fresh record each round keeps values of an earlier read from passing for values of this
    // one.
    auto r = std::make_unique<RobotRec>();
    int16_t slot = 0;
    if (!ReadRobotRec(in, *r, slot)) {
      ASSERT_FALSE(in.Error().empty()) << i;
      continue;
    }
    ++accepted;
    // Bytes left over after the record are allowed; reading past the end is not.
    ASSERT_LE(in.Pos(), bad.size());
    ASSERT_TRUE(std::isfinite(r->nrg) && std::isfinite(r->body) && r->body >= 1) << i;
    ASSERT_LE(r->dna.size(), static_cast<size_t>(kMaxDnaLength + 2));
    for (int k = 1; k <= kMaxTies && TieInUse(*r, k); ++k) ASSERT_TRUE(r->ties[k].twin >= 1 && r->ties[k].twin <= 4);
    ASSERT_TRUE(r->defcount >= 0 && r->defcount <= kMaxDefs);
  }
  EXPECT_GT(accepted, 0);
}

// A few damaged copies of each of a few texts.
template <class Check>
void OverTexts(std::initializer_list<std::string> bases, uint64_t seed, int each, Check check) {
  // No hot places are given, so every byte of a text is equally likely to be hit.
  Mutator mutate(seed, {});
  for (const std::string& base : bases) {
    check(base);
    for (int i = 0; i < each; ++i) {
      const std::string bad = mutate(base);
      SCOPED_TRACE(::testing::PrintToString(bad));
      check(bad);
      // A fatal assertion inside the check leaves only the check itself, so the failure has to be
      // looked up here to stop the remaining rounds.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(FuzzTexts, LeagueTable) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "Leagues");
  auto w = MakeWorld();
  RecordingHost host;
  w->host = Host::Of(host);
  w->MainDir = dir.path().string();
  // Brought into the form the reader's dnadir is compared with: stored separators first, then
  // relative to MainDir.
  std::string folder = StoredSeparators(LeagueFolderPath(*w, "Fuzz"));
  MakeRelPath(w->MainDir, folder);
  int read = 0;
  OverTexts({"'New league created by program.\r\n#F1\r\n1 - Alpha 'the champion\r\n2 - EMPTY\r\n3 - Beta\r\n"
             "10- Gamma '\r\n",
             "' a comment\r\n\r\n#other\r\n1 -Alpha\r\n2 - Beta 'x'y\r\n3 - \r\n4 - EMPTY 'kept\r\n"},
            31, 600, [&](const std::string& text) {
              // A new file each time: emptying one in place waits for the disk.
              std::filesystem::remove(dir.path() / "Leagues/Fuzzleaguetable.txt");
              dir.write("Leagues/Fuzzleaguetable.txt", text);
              LeagueSlots table{};
              const int16_t got = ReadLeagueFile(*w, "Fuzz", table);
              ASSERT_TRUE(got == 0 || got == -5) << got;
              read += got == 0;
              for (const SpeciesRec& slot : table) {
                // Open places have no file name and are passed over.
                if (slot.dnafile.empty()) continue;
                ASSERT_TRUE(IsPlainFileName(slot.dnafile)) << slot.dnafile;
                ASSERT_EQ(slot.dnadir, folder);
              }
              host.messages.clear();
            });
  EXPECT_GT(read, 0);
}

TEST(FuzzTexts, InternetSettingsReadBackAsSaved) {
  TempDir dir, saved;
  OverTexts({"bob\r\nftp://127.0.0.1:2121/x\r\nPwdbox\r\nProxybox\r\nproxyn\r\n50000\r\n 1 \r\n4\r\n 1 \r\n 0 \r\n",
             "a,b\nServer\n"},
            47, 120, [&](const std::string& text) {
              std::filesystem::remove(dir.path() / "intsett.ini");
              dir.write("intsett.ini", text);
              const IntSettText t = IntSettLoad(dir.path().string());
              // The load has already tidied the damaged text, so the comparison is between what
              // was loaded and what a save and a second load make of it.
              ASSERT_EQ(IntSettSave(saved.path().string(), t), "");
              const IntSettText back = IntSettLoad(saved.path().string());
              ASSERT_EQ(back.Nick, t.Nick);
              ASSERT_EQ(back.Server, t.Server);
              ASSERT_EQ(back.CyclesText, t.CyclesText);
              ASSERT_EQ(back.MinCellsText, t.MinCellsText);
              ASSERT_EQ(back.WhenUpload, t.WhenUpload);
              ASSERT_EQ(back.ActiveCheck, t.ActiveCheck);
              ASSERT_EQ(back.NoVegs, t.NoVegs);
              ExchangeSettings e;
              ApplyIntSett(t, e);
              ASSERT_GE(e.IntDlInterval, 5000);
              ASSERT_GE(e.MinCells, 0);
            });
}

TEST(FuzzTexts, ServerListing) {
  size_t found = 0;
  for (int minCells : {0, 4}) {
    OverTexts({"dt240601cn3mf1.5fr0.1gr0bm0sf0ac0sc0ce0et0tt1rc12345.zmf\r\n"
               "dt231224cn12mf2fr0gr0bm0sf0ac0sc0ce0et0tt2rc9.zmf\r\nreadme.txt\r\n../dt240601cn3.zmf\r\n",
               "dt240101cn40mf1fr1gr1bm1sf1ac1sc1ce1et1tt1rc1.zmf\ndt240102cn5mf1fr1gr1bm1sf1ac1sc1ce1et1tt1rc2.zmf\n\n"
               "dt240103cn50.zmf\n"},
              53 + minCells, 1000, [&](const std::string& listing) {
                const std::vector<std::string> names = ParseTransferList(listing, minCells);
                ASSERT_LE(names.size(), kMaxTransferList);
                found += names.size();
                for (const std::string& n : names) {
                  ASSERT_TRUE(IsTransferName(n)) << n;
                  // The name must stand in the listing as it is, so a reader that repaired or
                  // pieced together a name would fail.
                  ASSERT_NE(listing.find(n), std::string::npos) << n;
                  long cells = 0;
                  // The count starts at index 10, after "dt", six digits and "cn". Stopping once
                  // it reaches 100 avoids overflow on long digit runs: 12345 is read as 123,
                  // enough for the comparison with 0 or 4.
                  for (size_t i = 10; i < n.size() && std::isdigit(static_cast<unsigned char>(n[i])) && cells < 100; ++i)
                    cells = cells * 10 + (n[i] - '0');
                  ASSERT_GE(cells, minCells) << n;
                }
                const std::vector<std::string> purge = OldestTransfers(names);
                // A quarter of the names, with halves going to the even number in the default
                // rounding mode: 2 names give 0, 6 give 2 and 10 give 2.
                ASSERT_EQ(static_cast<long>(purge.size()), std::lrint(static_cast<double>(names.size()) / 4));
                for (const std::string& p : purge) ASSERT_NE(std::find(names.begin(), names.end(), p), names.end());
              });
  }
  EXPECT_GT(found, 0u);
}

TEST(FuzzTexts, ServerAddress) {
  const std::string folder = std::string("/") + kFtpFolder + "/";
  int urls = 0;
  OverTexts({"ftp://127.0.0.1:2121/exchange", "host.example", " FTPS://user@host.example:990// "}, 59, 1000,
            [&](const std::string& server) {
              const std::string url = FtpFolderUrl(server);
              if (url.empty()) return;
              ++urls;
              std::string scheme = url.substr(0, url.find(':'));
              std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
              ASSERT_TRUE(scheme == "ftp" || scheme == "ftps") << url;
              ASSERT_EQ(url.compare(scheme.size(), 3, "://"), 0) << url;
              const char hostFirst = url[scheme.size() + 3];
              ASSERT_TRUE(hostFirst != '/' && hostFirst != ':') << url;  // a host is named
              // Must come before the next check, where a shorter URL would make the subtraction
              // wrap and substr throw.
              ASSERT_GE(url.size(), folder.size());
              ASSERT_EQ(url.substr(url.size() - folder.size()), folder) << url;
              // Unsigned, so that bytes from 128 up pass; as a signed char they would be negative
              // and count as control characters.
              for (unsigned char c : url) ASSERT_TRUE(c > 32 && c != 127) << url;
            });
  EXPECT_GT(urls, 0);
}

}  // namespace

// The robot record on disk: its bytes against the layout, the round trip of every
// stored field, the older record without its tail, what a loaded robot rebuilds,
// and the records that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/robot_table.h"
#include "dna/sysvar_table.h"
#include "storage/binary_io.h"
#include "storage/robot_record.h"
#include "storage/storage_fixture.h"
#include "support/test_support.h"
#include "world/motion.h"

using namespace testsupport;
using namespace storagetest;

namespace {

// Where the variable part of a record puts each item, for a given robot.
struct Layout {
  // Each offset is the previous one plus the size of the item between them. Four things vary in
  // length: the def names, the DNA, the sender and the species file name. An item added to the
  // record has to be added here too, or every offset behind it is wrong.
  size_t defcount, mem, dna, mutrates, sons, sender, specfile, dnasize, skin, robcol, tail, end;
  explicit Layout(const RobotRec& r) {
    size_t at = kRobotHeadBytes;
    // A def takes 4 bytes besides its letters: a 2-byte length in front and a 2-byte value behind.
    // The size of the string is taken as its size on disk, which holds for ASCII; a record with
    // other letters must have its texts converted to one byte per letter before it is handed to
    // Layout.
    for (int i = 1; i <= kMaxDefs; ++i) at += 4 + r.defs[i].name.size();
    defcount = at;
    mem = defcount + 2;
    dna = mem + 2002;
    // Ten header bytes come before the units: a 2-byte dimension count, a 4-byte length and a
    // 4-byte lower bound. A unit is one byte of kind and a 2-byte value, so 101 units take 10 +
    // 303 bytes.
    mutrates = dna + 10 + 3 * r.dna.size();
    sons = mutrates + 84;
    sender = sons + 22;
    specfile = sender + 2 + r.sender.size();
    dnasize = specfile + 2 + r.specfile.size();
    skin = dnasize + 2;
    robcol = skin + 28;
    tail = robcol + 4;
    // The 26 bytes are body 4, buoyancy 4, corpse 2, pwaste 4, waste 4, poison 4 and venom 4. That
    // puts corpse at tail + 8 and venom at tail + 22.
    end = tail + 26;
  }
};

// Includes shareflash, which the disk form leaves out, so a caller that compares an end with its
// copy from disk has to level that field first. The floats are compared exactly, since a trip
// through the bytes rounds nothing.
bool SameEnd(const TieEnd& a, const TieEnd& b) {
  return a.port == b.port && a.partner == b.partner && a.twin == b.twin && a.ang == b.ang && a.bend == b.bend &&
         a.angfixed == b.angfixed && a.restlen == b.restlen && a.shrink == b.shrink && a.reserved1 == b.reserved1 &&
         a.countdown == b.countdown && a.reserved2 == b.reserved2 && a.passive == b.passive &&
         a.nrgflash == b.nrgflash && a.memflash == b.memflash && a.shareflash == b.shareflash;
}

// The slot becomes the first item of the record and need not be where r lives, so a test can pass
// any number, such as 4321, and look for it at offset 0.
std::string Record(const RobotRec& r, int16_t slot) {
  BinWriter f;
  WriteRobotRec(f, r, slot);
  return f.Take();
}

struct RobotRecord : ::testing::Test {
  std::unique_ptr<World> w = MakeWorld();
  std::unique_ptr<RobotRec> r = std::make_unique<RobotRec>();

  void SetUp() override {
    // After a fatal failure in SetUp gtest does not run the test body, so a missing sysvar table
    // is reported here and not as a string of odd failures later.
    ASSERT_TRUE(ReadSysvarFile(*w));
    FixtureRecord(*r, 100, 200, "Alga_Minimalis.txt", "Friend", 1600, true, 0);
  }

  // Reads bytes into a fresh record; the reader's error text when refused.
  std::string Read(const std::string& bytes, RobotRec& out, int16_t* slot = nullptr) {
    BinReader f(bytes);
    int16_t s = 0;
    const bool ok = ReadRobotRec(f, out, s);
    if (slot) *slot = s;
    // An empty string stands for an accepted record. A refusal without an error text must
    // therefore still return something, or a test that expects "" would pass on a refused record.
    return ok ? std::string() : (f.Error().empty() ? "refused without a reason" : f.Error());
  }
};

TEST_F(RobotRecord, TieEndTakes35BytesInTheOrderOfTheFields) {
  TieEnd e;
  // Values such as 0x0102 and 0x06070809 have a different number in each byte, so a wrong byte
  // order shows: 0x0102 would be read as 0x0201.
  e.port = 0x0102, e.partner = 0x0304, e.twin = 0x05, e.ang = 1.25f, e.bend = -0.5f, e.angfixed = -1;
  e.restlen = 0x06070809, e.shrink = -2, e.reserved1 = 11, e.countdown = 12, e.reserved2 = 13;
  e.passive = -1, e.nrgflash = 14, e.memflash = 15, e.shareflash = -1;
  BinWriter f;
  WriteTieEndDisk(f, TieEndToDisk(e));
  const std::string b = f.Data();
  // The twin is a single byte, so what follows it sits at odd offsets, from ang at 5 to memflash
  // at 33. The fields have to be written one by one, without the padding that alignment puts into
  // the struct in memory.
  ASSERT_EQ(b.size(), kTieEndDiskBytes);
  EXPECT_EQ(Peek16(b, 0), 0x0102);
  EXPECT_EQ(Peek16(b, 2), 0x0304);
  EXPECT_EQ(static_cast<uint8_t>(b[4]), 5);
  EXPECT_EQ(PeekF(b, 5), 1.25f);
  EXPECT_EQ(PeekF(b, 9), -0.5f);
  EXPECT_EQ(Peek16(b, 13), -1);
  EXPECT_EQ(Peek32(b, 15), 0x06070809);
  EXPECT_EQ(Peek32(b, 19), -2);
  EXPECT_EQ(Peek16(b, 23), 11);
  EXPECT_EQ(Peek16(b, 25), 12);
  EXPECT_EQ(Peek16(b, 27), 13);
  EXPECT_EQ(Peek16(b, 29), -1);
  EXPECT_EQ(Peek16(b, 31), 14);
  EXPECT_EQ(Peek16(b, 33), 15);

  BinReader in(b);
  TieEnd back;
  // The 3 differs from the -1 in e, so the check below notices a reader that overwrites the field
  // as well as one that clears it.
  back.shareflash = 3;
  TieEndFromDisk(ReadTieEndDisk(in), back);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back.shareflash, 3);  // not stored, left as it was
  back.shareflash = e.shareflash;
  EXPECT_TRUE(SameEnd(back, e));
}

TEST_F(RobotRecord, HeadTakes425BytesAtFixedOffsets) {
  r->isveg = -1, r->wall = 2, r->fixed = 3;
  // End 10 is the last of the eleven and starts at 36 + 10 * 35 = 386. The ends stop at 36 + 11 *
  // 35 = 421, where nrg is stored, and its 4 bytes bring the head to 425.
  r->ties[10].port = 99;
  const std::string b = Record(*r, 4321);
  EXPECT_EQ(Peek16(b, 0), 4321);
  EXPECT_EQ(Peek16(b, 2), -1);
  EXPECT_EQ(Peek16(b, 4), 2);
  EXPECT_EQ(Peek16(b, 6), 3);
  EXPECT_EQ(Peek32(b, 8), 100);
  EXPECT_EQ(Peek32(b, 12), 200);
  EXPECT_EQ(PeekF(b, 16), 1.5f);
  EXPECT_EQ(PeekF(b, 20), -2.25f);
  EXPECT_EQ(PeekF(b, 24), 3.0f);
  EXPECT_EQ(PeekF(b, 28), 0.5f);
  EXPECT_EQ(PeekF(b, 32), 0.25f);
  EXPECT_EQ(Peek16(b, 36 + 10 * 35), 99);  // all eleven ends, used or not
  EXPECT_EQ(PeekF(b, 421), 2500.0f);
  EXPECT_EQ(Peek16(b, 425), 4);  // the first def's name length
  EXPECT_EQ(b.substr(427, 4), "food");
  EXPECT_EQ(b.size(), Layout(*r).end);
}

TEST_F(RobotRecord, NoDefsGiveFiftyEmptyNamesWithTheirValues) {
  // The defs count from 1 and the loop over the bytes from 0. An empty name leaves 4 bytes per
  // def, so def 1 has its length at 425 and its value at 427, def 50 has them at 621 and 623, and
  // defcount follows at 625.
  for (int i = 1; i <= kMaxDefs; ++i) r->defs[i] = {"", static_cast<int16_t>(i)};
  // The count does not limit what is written: with 0 here, all fifty defs still go to disk with
  // their values.
  r->defcount = 0;
  const std::string b = Record(*r, 1);
  for (int i = 0; i < kMaxDefs; ++i) {
    EXPECT_EQ(Peek16(b, 425 + 4 * i), 0);
    EXPECT_EQ(Peek16(b, 427 + 4 * i), i + 1);
  }
  EXPECT_EQ(Layout(*r).defcount, 625u);
  EXPECT_EQ(Peek16(b, 625), 0);
}

TEST_F(RobotRecord, TextsAndDnaAtTheirPlaces) {
  // Of the 101 units the last is the end unit, at index 100 and so 300 bytes into the units. The
  // header holds the number of units, 101, and not the highest index.
  r->dna.assign(101, DnaUnit{dk::number, 7});
  r->dna[100] = kEndUnit;
  const std::string b = Record(*r, 1);
  const Layout at(*r);
  EXPECT_EQ(Peek16(b, at.dna), 1);
  EXPECT_EQ(Peek32(b, at.dna + 2), 101);
  EXPECT_EQ(Peek32(b, at.dna + 6), 0);
  EXPECT_EQ(at.mutrates - at.dna - 10, 303u);
  EXPECT_EQ(static_cast<uint8_t>(b[at.dna + 10 + 300]), dk::flow);
  EXPECT_EQ(Peek16(b, at.dna + 10 + 301), flw::end);
  // The 84 bytes of this block hold 21 values of 4 bytes. Index 20 is the last, so the check also
  // covers the edge next to sons.
  EXPECT_EQ(Peek32(b, at.mutrates + 4 * 20), 200);
  EXPECT_EQ(Peek16(b, at.specfile), 18);
  EXPECT_EQ(b.substr(at.specfile + 2, 18), "Alga_Minimalis.txt");
  EXPECT_EQ(Peek16(b, at.sender), 6);
  EXPECT_EQ(Peek16(b, at.skin + 2 * 13), 65);
  EXPECT_EQ(Peek32(b, at.robcol), 0x00FF00);
  EXPECT_EQ(PeekF(b, at.tail), 1600.0f);
  EXPECT_EQ(PeekF(b, at.tail + 22), 4.5f);

  // Read back into a record whose DNA was longer: the bounds are the file's.
  auto back = std::make_unique<RobotRec>();
  back->dna.assign(500, DnaUnit{dk::command, 1});
  ASSERT_EQ(Read(b, *back), "");
  EXPECT_EQ(back->dna.size(), 101u);
  EXPECT_EQ(back->dna, r->dna);
}

TEST_F(RobotRecord, EveryStoredFieldComesBack) {
  r->isveg = -1, r->wall = -1, r->fixed = -1, r->corpse = -1;
  for (int k = 0; k < kTieSlots; ++k) {
    TieEnd& e = r->ties[k];
    // The values change with k, so ends stored in the wrong order would show. The twin stays
    // within 1..4 (k = 3 gives 4, k = 4 gives 1 again), because a tie in use that names end 0 is
    // refused on reading.
    e.port = static_cast<int16_t>(k + 1), e.twin = static_cast<uint8_t>(k % 4 + 1), e.ang = 0.1f * k;
    e.bend = -0.2f * k, e.angfixed = -1, e.restlen = 1000 + k, e.shrink = -k, e.reserved1 = 7, e.countdown = 8;
    e.reserved2 = 9, e.passive = -1, e.nrgflash = -1, e.memflash = -1, e.shareflash = -1;
    // ends 1..4 go to real slots so that they stay ends in use
    e.partner = static_cast<int16_t>(k >= 1 && k <= 4 ? 10 + k : 6000 + k);
  }
  // Every cell gets a value of its own, so a swapped pair is noticed. The 2002 bytes hold 1001
  // cells: cell 0 becomes -15000 and cell 1000 becomes 16000, both within 16 bits.
  for (int c = 0; c < kMemCells; ++c) r->mem[c] = static_cast<int16_t>(c * 31 - 15000);
  r->serial = 4242;
  const std::string b = Record(*r, 9);
  // The record keeps the cells in the order of their numbers, whatever their places in memory.
  const Layout at(*r);
  for (int c = 0; c < kMemCells; ++c) {
    // The low byte comes first. Cell 0 is stored as 0x68, 0xC5, which joins to 0xC568 = 50536, and
    // the cast to int16_t turns that into -15000. Reading the bytes as unsigned matters, since a
    // negative low byte would set all the high bits.
    const auto lo = static_cast<uint8_t>(b[at.mem + 2 * c]), hi = static_cast<uint8_t>(b[at.mem + 2 * c + 1]);
    ASSERT_EQ(static_cast<int16_t>(lo | hi << 8), c * 31 - 15000) << "cell " << c;
  }
  auto back = std::make_unique<RobotRec>();
  int16_t slot = 0;
  ASSERT_EQ(Read(b, *back, &slot), "");
  EXPECT_EQ(slot, 9);
  EXPECT_EQ(back->isveg, -1);
  EXPECT_EQ(back->wall, -1);
  EXPECT_EQ(back->fixed, -1);
  EXPECT_EQ(back->corpse, -1);
  EXPECT_EQ(back->x, r->x);
  EXPECT_EQ(back->y, r->y);
  EXPECT_EQ(back->vx, r->vx);
  EXPECT_EQ(back->vy, r->vy);
  EXPECT_EQ(back->aim, r->aim);
  EXPECT_EQ(back->tieangcorr, r->tieangcorr);
  EXPECT_EQ(back->spareang, r->spareang);
  for (int k = 0; k < kTieSlots; ++k) {
    SCOPED_TRACE(k);
    TieEnd want = r->ties[k];
    want.shareflash = 0;  // not stored
    EXPECT_TRUE(SameEnd(back->ties[k], want));
  }
  EXPECT_EQ(back->nrg, r->nrg);
  for (int i = 1; i <= kMaxDefs; ++i) {
    EXPECT_EQ(back->defs[i].name, r->defs[i].name);
    EXPECT_EQ(back->defs[i].value, r->defs[i].value);
  }
  EXPECT_EQ(back->defcount, 2);
  EXPECT_EQ(back->mem, r->mem);
  EXPECT_EQ(back->dna, r->dna);
  EXPECT_EQ(back->mutrates, r->mutrates);
  EXPECT_EQ(back->sons, 3);
  EXPECT_EQ(back->mutcount, 4);
  EXPECT_EQ(back->newmuts, 1);
  EXPECT_EQ(back->parentserial, 77);
  EXPECT_EQ(back->age, 1234);
  EXPECT_EQ(back->borncycle, 555);
  EXPECT_EQ(back->genecount, 1);
  EXPECT_EQ(back->generation, 9);
  EXPECT_EQ(back->sender, "Friend");
  EXPECT_EQ(back->specfile, "Alga_Minimalis.txt");
  EXPECT_EQ(back->dnasize, 10);
  EXPECT_EQ(back->Skin, r->Skin);
  EXPECT_EQ(back->robcol, 0x00FF00);
  EXPECT_EQ(back->body, 1600.0f);
  // The radius is not an item of the record. It follows from the body: 1600 / 800 = 2.
  EXPECT_EQ(back->radius, 2.0f);
  EXPECT_EQ(back->buoyancy, 0.5f);
  EXPECT_EQ(back->pwaste, 1.5f);
  EXPECT_EQ(back->waste, 2.5f);
  EXPECT_EQ(back->poison, 3.5f);
  EXPECT_EQ(back->venom, 4.5f);
  EXPECT_EQ(back->serial, 0);  // not stored
  EXPECT_EQ(back->inuse, -1);
  // Writing the loaded record again catches a stored item that has no check of its own above. The
  // comparison sits inside EXPECT_TRUE because EXPECT_EQ would print both records, thousands of
  // raw bytes, on a failure.
  EXPECT_TRUE(Record(*back, 9) == b);
}

TEST_F(RobotRecord, OlderRecordWithoutItsTail) {
  const std::string full = Record(*r, 1);
  const Layout at(*r);
  // Where the bytes stop decides which tail items a record has. An item that is absent gets its
  // default: 1000 for the body, 0 for the others listed here.
  struct Case {
    size_t keep;  // tail bytes left
    float body, buoyancy;
    int16_t corpse;
    float venom;
  } cases[] = {
      {0, 1000, 0, 0, 0},    // ends after robcol
      {8, 1600, 0.5f, 0, 0}, // body and buoyancy
      {22, 1600, 0.5f, 0, 0},
      {26, 1600, 0.5f, 0, 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    auto back = std::make_unique<RobotRec>();
    ASSERT_EQ(Read(full.substr(0, at.tail + c.keep), *back), "");
    EXPECT_EQ(back->body, c.body);
    // The radius has to be computed after the body is settled, default included: 1000 / 800 = 1.25
    // for the record without a tail, 1600 / 800 = 2 for the rest.
    EXPECT_EQ(back->radius, c.body / 800);
    EXPECT_EQ(back->buoyancy, c.buoyancy);
    EXPECT_EQ(back->corpse, c.corpse);
    EXPECT_EQ(back->venom, c.venom);
    EXPECT_EQ(back->robcol, 0x00FF00);
  }
  // A record may end after a tail item, never inside one.
  for (size_t keep : {size_t{3}, size_t{9}, size_t{25}}) {
    auto back = std::make_unique<RobotRec>();
    // Three bytes end inside body, nine inside corpse (bytes 8 and 9) and twenty-five inside venom
    // (bytes 22 to 25). Such a record is refused rather than read as an older one with the broken
    // item missing.
    EXPECT_NE(Read(full.substr(0, at.tail + keep), *back).find("the file ends inside its "), std::string::npos)
        << keep;
  }
  // The older record of the fixture file, after its member count.
  const std::string old = ReadBytes(TestData("storage/old_record.zmf"));
  auto back = std::make_unique<RobotRec>();
  int16_t slot = 0;
  ASSERT_EQ(Read(old.substr(2), *back, &slot), "");
  EXPECT_EQ(slot, 4);
  EXPECT_EQ(back->body, 1000.0f);
  EXPECT_EQ(back->radius, 1.25f);
  EXPECT_EQ(back->specfile, "Old.txt");
}

TEST_F(RobotRecord, BodyBelowOneBecomes1000) {
  // The 0.5 shows that a small positive body is replaced as well, not just zero and negative ones.
  // The radius of 1.25 belongs to the new body; from 0.5 it would be 0.000625.
  for (float body : {0.0f, 0.5f, -20.0f}) {
    r->body = body;
    auto back = std::make_unique<RobotRec>();
    ASSERT_EQ(Read(Record(*r, 1), *back), "");
    EXPECT_EQ(back->body, 1000.0f);
    EXPECT_EQ(back->radius, 1.25f);
  }
}

TEST_F(RobotRecord, WriterMatchesTheFixture) {
  // The first record of two_cells.zmf is this robot with its tie, saved from slot 2.
  FixturePair(*w);
  const std::string file = ReadBytes(TestData("storage/two_cells.zmf"));
  const std::string mine = Record(w->rob[2], 2);
  // The file holds a 2-byte count, this record and more after it, so a fixture that was cut short
  // stops the test here.
  ASSERT_GT(file.size(), 2 + mine.size());
  EXPECT_TRUE(file.substr(2, mine.size()) == mine);
}

TEST_F(RobotRecord, DamagedRecordsAreRefused) {
  // Each case damages a fresh copy of this record, so the damage alone explains the refusal. The
  // offsets in the layout stay right for the copies because the cases overwrite bytes or shorten
  // the string and insert none.
  const std::string good = Record(*r, 1);
  const Layout at(*r);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // In the tie cases 36 + 35 is the start of end 1: 36 bytes lie before the ends and 35 belong to
  // end 0. From there the partner is at + 2, the twin at + 4 and the angle at + 5.
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    // Part of the expected error text. It ties a refusal to the check that is meant to make it; a
    // bare "not accepted" would also pass when some other check stepped in first.
    const char* says;
  } cases[] = {
      {"cut in the head", [](std::string& b) { b.resize(300); }, "ends too soon"},
      {"cut in the memory", [&](std::string& b) { b.resize(at.mem + 1000); }, "ends too soon"},
      {"cut in the DNA", [&](std::string& b) { b.resize(at.dna + 20); }, "runs past the end"},
      {"cut before robcol", [&](std::string& b) { b.resize(at.robcol + 2); }, "ends too soon"},
      {"negative name length", [](std::string& b) { Poke16(b, 425, -3); }, "text length of -3"},
      {"name past the end", [](std::string& b) { Poke16(b, 425, 32000); }, "ends too soon"},
      {"51 defs", [&](std::string& b) { Poke16(b, at.defcount, 51); }, "51 defs"},
      {"negative defs", [&](std::string& b) { Poke16(b, at.defcount, -1); }, "-1 defs"},
      {"two dimensions", [&](std::string& b) { Poke16(b, at.dna, 2); }, "not a list from index 0"},
      {"lower bound 1", [&](std::string& b) { Poke32(b, at.dna + 6, 1); }, "not a list from index 0"},
      {"negative DNA length", [&](std::string& b) { Poke32(b, at.dna + 2, -1); }, "DNA of -1"},
      {"DNA too long", [&](std::string& b) { Poke32(b, at.dna + 2, 40000); }, "DNA of 40000"},
      {"DNA kind 6", [&](std::string& b) { b[at.dna + 10 + 3 * 4] = 6; }, "unknown kind 6"},
      {"vx not a number", [&](std::string& b) { PokeF(b, 16, nan); }, "vx is not a finite"},
      {"nrg infinite", [&](std::string& b) { PokeF(b, 421, inf); }, "nrg is not a finite"},
      {"tie angle infinite", [&](std::string& b) { PokeF(b, 36 + 35 + 5, -inf); }, "not a finite"},
      {"body not a number", [&](std::string& b) { PokeF(b, at.tail, nan); }, "body is not a finite"},
      {"venom not a number", [&](std::string& b) { PokeF(b, at.tail + 22, nan); }, "venom is not a finite"},
      {"x far out", [](std::string& b) { Poke32(b, 8, 2000000000); }, "far outside"},
      {"y far out", [](std::string& b) { Poke32(b, 12, -1500000000); }, "far outside"},
      {"tie without a twin", [](std::string& b) { Poke16(b, 36 + 35 + 2, 5); }, "names end 0"},
      {"tie with twin 9",
       [](std::string& b) {
         // End 1 gets partner 5 along with its twin, so that it counts as a tie in use.
         Poke16(b, 36 + 35 + 2, 5);
         b[36 + 35 + 4] = 9;
       },
       "names end 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string b = good;
    c.damage(b);
    auto back = std::make_unique<RobotRec>();
    const std::string err = Read(b, *back);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST_F(RobotRecord, EndsAfterTheLastTieInUseAreCleared) {
  // The first end without a partner closes the list of ties. End 1 is empty here, so ends 2 and 3
  // lie behind the gap and are cleared although both name a partner.
  r->ties[1].partner = 0;
  r->ties[2] = TieEnd{.port = 3, .partner = 5, .twin = 1};
  r->ties[3] = TieEnd{.port = 4, .partner = 6, .twin = 1};
  r->ties[0].port = 11;
  r->ties[7].partner = 77;
  auto back = std::make_unique<RobotRec>();
  ASSERT_EQ(Read(Record(*r, 1), *back), "");
  for (int k = 1; k <= kMaxTies; ++k) EXPECT_EQ(back->ties[k].partner, 0) << k;
  // The whole end is cleared, not just its partner: the port was 3.
  EXPECT_EQ(back->ties[2].port, 0);
  // Ends outside 1..4 are no ties; they are carried as stored.
  EXPECT_EQ(back->ties[0].port, 11);
  EXPECT_EQ(back->ties[7].partner, 77);
}

TEST_F(RobotRecord, ControlCharactersLeaveTextsOfOtherUsers) {
  // The characters are dropped and nothing is put in their place, so the text closes up: the line
  // break and the bell go from the sender, the tab and DEL from the file name, the escape from the
  // def name.
  r->sender = "Bad\r\nGuy\x07";
  r->specfile = "x\ty\x7F.txt";
  r->defs[1].name = "fo\x1bod";
  auto back = std::make_unique<RobotRec>();
  ASSERT_EQ(Read(Record(*r, 1), *back), "");
  EXPECT_EQ(back->sender, "BadGuy");
  EXPECT_EQ(back->specfile, "xy.txt");
  EXPECT_EQ(back->defs[1].name, "food");
  // Letters of the code page survive the trip: é is one byte on disk, UTF-8 inside.
  r->sender = "Jos\xC3\xA9";
  // The two bytes C3 A9 become E9 on disk and C3 A9 again on reading. The record read into has
  // been used before, so this also shows that the old sender is replaced and not added to.
  ASSERT_EQ(Read(Record(*r, 1), *back), "");
  EXPECT_EQ(back->sender, "Jos\xC3\xA9");
}

TEST_F(RobotRecord, TextsAreWindows1252OnDisk) {
  // Nine bytes in memory for four letters: Z takes 1, ü 2, € 3 and the last one 3. On disk they
  // are 4 bytes, with a question mark for the letter that has no place in the code page.
  r->sender = "Z\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD";  // Zü€ and a letter outside the code page
  r->specfile = "\xC5\x93uf.txt";                    // œuf.txt
  r->defs[1].name = "caf\xC3\xA9";
  const std::string b = Record(*r, 1);
  // The offsets are those of the texts as they are on disk, one byte per letter.
  auto disk = std::make_unique<RobotRec>(*r);
  disk->sender = "Z\xFC\x80?";
  disk->specfile = "\x9C" "uf.txt";
  disk->defs[1].name = "caf\xE9";
  const Layout at(*disk);
  EXPECT_EQ(b.size(), at.end);
  EXPECT_EQ(Peek16(b, kRobotHeadBytes), 4);
  EXPECT_EQ(b.substr(kRobotHeadBytes + 2, 4), disk->defs[1].name);
  EXPECT_EQ(Peek16(b, at.sender), 4);
  EXPECT_EQ(b.substr(at.sender + 2, 4), disk->sender);
  EXPECT_EQ(Peek16(b, at.specfile), 7);
  EXPECT_EQ(b.substr(at.specfile + 2, 7), disk->specfile);

  auto back = std::make_unique<RobotRec>();
  ASSERT_EQ(Read(b, *back), "");
  // The question mark stays: what the code page cannot hold is lost at the first save.
  EXPECT_EQ(back->sender, "Z\xC3\xBC\xE2\x82\xAC?");
  EXPECT_EQ(back->specfile, "\xC5\x93uf.txt");
  EXPECT_EQ(back->defs[1].name, "caf\xC3\xA9");

  // A name taken from a text file written in the code page (a DNA header, a
  // species file name from a settings file) is no UTF-8: its letters are kept.
  r->specfile = disk->specfile = "Gr\xFCn.txt";
  const std::string c = Record(*r, 1);
  // The byte FC followed by an n is not valid UTF-8, so it goes to disk unchanged, and reading
  // turns it into the two bytes C3 BC. The offset is taken from the converted copy because r still
  // has its sender in UTF-8.
  EXPECT_EQ(c.substr(Layout(*disk).specfile + 2, 8), "Gr\xFCn.txt");
  ASSERT_EQ(Read(c, *back), "");
  EXPECT_EQ(back->specfile, "Gr\xC3\xBCn.txt");
}

TEST_F(RobotRecord, LoadedRobotIsRebuiltAndInheritsNothingFromTheSlot) {
  // Slot 3 held another robot; slot 5 is live with a high serial.
  RobotRec& old = w->rob[3];
  // These values differ from what a fresh robot has, and most of them have no item in the record.
  // Whatever the load fails to reset would stay visible in the slot.
  old.inuse = -1, old.highlighted = -1, old.mass = 99, old.shell = 50, old.serial = 8;
  old.console = &old, old.MutEnabled = 0, old.poisoned = -1, old.killcount = 12;
  old.dna.assign(300, DnaUnit{dk::command, 3});
  w->rob[5].inuse = -1;
  w->rob[5].serial = 900;
  w->TopSlot = 5;
  w->LastSerial = 950;  // a robot numbered 950 has lived and died

  const std::string b = Record(*r, 17);
  BinReader f(b);
  int16_t stored = 0;
  ASSERT_TRUE(ReadOneRobot(*w, f, 3, stored)) << f.Error();
  EXPECT_EQ(stored, 17);
  const RobotRec& n = w->rob[3];
  EXPECT_EQ(n.inuse, -1);
  EXPECT_EQ(n.dead, 0);
  // One more than LastSerial. The highest live serial would have given 901, and the old robot's
  // own number plays no part.
  EXPECT_EQ(n.serial, 951);
  EXPECT_EQ(w->LastSerial, 951);
  EXPECT_EQ(n.highlighted, 0);
  EXPECT_EQ(n.console, nullptr);
  EXPECT_EQ(n.shell, 0);
  EXPECT_EQ(n.poisoned, 0);
  EXPECT_EQ(n.killcount, 0);
  // The mass is worked out again from the loaded body and a shell of 0; neither the 99 nor the
  // shell of 50 left in the slot counts.
  EXPECT_EQ(n.mass, RobotMass(1600, 0));
  EXPECT_EQ(n.MutEnabled, -1);
  EXPECT_EQ(n.dna.size(), FixtureDna().size());
  EXPECT_EQ(n.genecount, 1);
  EXPECT_EQ(n.genes[1], 1);
  EXPECT_EQ(n.genes[2], 0);
  EXPECT_EQ(n.condcount, 1);
  EXPECT_EQ(n.dnasize, 10);
  bool readsNrg = false;
  for (int i = 1; i <= n.varcount; ++i) readsNrg |= n.varlist[i] == 310;
  EXPECT_TRUE(readsNrg);

  // A record that is refused leaves the slot as it was.
  std::string cut = b.substr(0, 1000);
  BinReader g(cut);
  // A thousand bytes end well before the DNA. The slot still has the robot of the first load
  // afterwards, so the record has to be read in full before the slot is changed.
  EXPECT_FALSE(ReadOneRobot(*w, g, 3, stored));
  EXPECT_EQ(w->rob[3].serial, 951);
  EXPECT_EQ(w->rob[3].dna.size(), FixtureDna().size());
}

TEST_F(RobotRecord, HardenedTieMakesAMultibot) {
  // The multibot flag is not an item of the record; it is derived from an end whose angfixed is
  // set. Slot 2 is empty and the load still succeeds, since a single record is read without
  // looking at the partner's slot.
  r->ties[1] = TieEnd{.port = 1, .partner = 2, .twin = 1, .angfixed = -1};
  const std::string b = Record(*r, 1);
  BinReader f(b);
  int16_t stored = 0;
  ASSERT_TRUE(ReadOneRobot(*w, f, 1, stored));
  EXPECT_EQ(w->rob[1].multibot, -1);
}

}  // namespace

// A DNA printed back as text, the header lines of a saved DNA, and the hash.
#include "support/dna_units.h"
#include <gtest/gtest.h>

#include <sstream>

#include "dna/dna_hash.h"
#include "dna/dna_listing.h"
#include "dna/sysvar_table.h"
#include "support/test_support.h"

using namespace testsupport;

namespace {

// Checks how a robot's DNA is written out: the listing, the header lines and the hash over the
// text. List puts units straight into slot 1, behind the unused element 0, and returns the listing
// of that slot. The system variables are loaded first because the listing shows some numbers by
// name. The hash tests need no world.
struct Listing : ::testing::Test {
  std::unique_ptr<World> w = MakeWorld();

  void SetUp() override { ASSERT_TRUE(ReadSysvarFile(*w)); }

  std::string List(std::vector<DnaUnit> units) {
    Dna& dna = w->rob[1].dna;
    dna.assign(1, DnaUnit{});
    dna.insert(dna.end(), units.begin(), units.end());
    return DnaListing(*w, 1);
  }
};

using namespace dnaunits;

}  // namespace

TEST_F(Listing, OneGene) {
  // The 1 right before store is shown as .up, while the 5 stays a number. The line after stop
  // carries the number of the following gene, even when only end follows.
  EXPECT_EQ(List({F(1), N(5), N(1), C(1), F(3), F(4)}),
            "cond\r\n  5\r\n  .up\r\n  store\r\nstop\r\n-------------- 2\r\nend");
}

TEST_F(Listing, EveryKindOfInstruction) {
  // The sign of a plain -5 takes the place of one blank, but -7 before store keeps both. The 99
  // behind end is not listed.
  EXPECT_EQ(List({F(1), M(310), M(50), N(-5), N(0), Q(10), Q(6), L(1), L(4), F(2), N(-7), C(1), N(2000), C(1),
                  C(20), C(24), C(2), C(25), Q(11), L(9), F(9), DnaUnit{7, 1}, F(3), F(1), F(2), F(3), F(4),
                  N(99)}),
            "cond\r\n  *.nrg\r\n  *50\r\n -5\r\n  0\r\n  <=\r\n  !%=\r\n and\r\n not\r\nstart\r\n"
            "  -7\r\n  store\r\n  2000\r\n  store\r\n  ^\r\n  pyth\r\n"
            "\r\n\r\n\r\n\r\n\r\n\r\n"  // nop, unknown codes and kinds: empty lines
            "stop\r\n-------------- 2\r\ncond\r\nstart\r\nstop\r\n-------------- 3\r\nend");
}

TEST_F(Listing, WithoutEndStopsAtTheArrayEnd) {
  EXPECT_EQ(List({N(1), N(2)}), "  1\r\n  2\r\nend");
  EXPECT_EQ(List({}), "end");
  EXPECT_EQ(DnaListing(*w, -1), "");
  EXPECT_EQ(DnaListing(*w, kRobSlots), "");
}

TEST_F(Listing, HeaderLinesGoThroughTheLineWriter) {
  RobotRec& r = w->rob[1];
  r.specfile = "Alga.txt";
  r.generation = 12;
  r.mutcount = -3;
  std::ostringstream file;
  std::string hash = "before";
  WriteDnaHeader(*w, 1, file, hash);
  // The file gets CR LF after each line; the hash text grows by the same lines without them.
  EXPECT_EQ(file.str(), "'#name: Alga.txt\r\n'#generation: 12\r\n'#mutations: -3\r\n");
  EXPECT_EQ(hash, "before'#name: Alga.txt'#generation: 12'#mutations: -3");
  EXPECT_EQ(&SaveDnaLine(file, "x", hash), &hash);
}

// ---- hash ----

TEST(DnaHash, EmptyTextIsTheBaseCharacter) {
  EXPECT_EQ(DnaHash("", 20), std::string(20, static_cast<char>(kHashB)));
  EXPECT_EQ(DnaHash("abc", 0), "");
  EXPECT_EQ(DnaHash("abc", -1), "");
}

TEST(DnaHash, KnownValuesPinTheFileFormat) {
  // Saved DNA files carry these: a change here makes every saved file warn.
  EXPECT_EQ(DnaHash("'#name: Alga.txt'#generation: 0'#mutations: 0condstartstopend", 20), "i4H~>2yp)dr[i+P;aoI<");
  EXPECT_EQ(DnaHash("a", 3), "!$!");  // a(1) = 97
  // With one place both bytes fold into it: (97 * 2 + 98) * 2 = 584 before the modulos.
  EXPECT_EQ(DnaHash("ab", 1), std::string(1, static_cast<char>(((97 * 2 + 98) * 2) % kHashP % kHashQ + kHashB)));
}

TEST(DnaHash, PrintableNeverBlankAndByteWise) {
  std::string text;
  // 7919 is odd, so the text runs through all 256 byte values.
  for (int i = 0; i < 5000; ++i) text += static_cast<char>((i * 7919 + 13) % 256);
  for (int n : {1, 2, 20, 33}) {
    const std::string h = DnaHash(text, n);
    ASSERT_EQ(h.size(), static_cast<size_t>(n));
    for (char c : h) {
      EXPECT_GT(c, ' ');
      EXPECT_LE(c, '~');
    }
  }
  // Bytes of the upper half count as 128..255, not as negative numbers.
  EXPECT_NE(DnaHash("\xe9", 20), DnaHash("\x69", 20));
  // 0xe9 counts as 233; as a signed char it would be -23 and leave a negative remainder.
  EXPECT_EQ(DnaHash("\xe9", 2)[1], static_cast<char>(0xe9 % kHashQ + kHashB));
}

TEST(DnaHash, PieceByPieceEqualsWhole) {
  const std::string text = "'#name: x'#generation: 5cond  *.eye5  0  >start  10  .up  storestopend";
  // The cuts at 19, 20 and 21 lie around the hash length, where a lost position between two Add
  // calls would show.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{19}, size_t{20}, size_t{21}, text.size()}) {
    DnaHasher h(20);
    h.Add(text.substr(0, cut));
    h.Add(text.substr(cut));
    EXPECT_EQ(h.Result(), DnaHash(text, 20)) << cut;
  }
  EXPECT_NE(DnaHash(text, 20), DnaHash(text + " ", 20));
  EXPECT_NE(DnaHash("ab", 20), DnaHash("ba", 20));
}

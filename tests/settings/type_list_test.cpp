// The species list editor's logic on a settings record: add, duplicate, delete,
// clear, the DNA file's comment, colours and skins.
#include "settings/type_list.h"

#include <gtest/gtest.h>

#include <set>

#include "common/numeric.h"
#include "common/rng.h"
#include "common/settings_rec.h"
#include "support/test_support.h"

using testsupport::TempDir;

namespace {

// Each test gets its own program folder, an empty settings record and a generator with a fixed
// seed, so the random skins and colours are the same on each run.
struct SpeciesListTest : ::testing::Test {
  TempDir dir;
  std::string main = dir.path().string();
  SettRec s;
  Rng rng;
  void SetUp() override {
    rng.Seed(7);
    // The two files differ in their first line: a.txt opens with comment lines in both accepted
    // forms, one marked by an apostrophe and one by a slash, while b.txt opens with a blank line,
    // which ends the comment before it begins.
    dir.write("a.txt", "'first line\r\n/second line\r\ncond *.nrg 5 > start stop\r\n");
    dir.write("b.txt", "\r\n'not a comment\r\n");
  }
  // additem fills a slot and returns its index, or a negative number when the list is full. It
  // leaves SpeciesCount alone, so the caller raises it, and only after a success; otherwise the
  // count would drift from the list.
  int Add(const std::string& name) {
    const int k = additem(s, main, dir.file(name), 1500, 900, rng);
    if (k >= 0) ++s.SpeciesCount;
    return k;
  }
};

TEST_F(SpeciesListTest, AddGivesTheDefaultStartPropertiesAndKeepsTheSlotsOtherFields) {
  s.Species[0].Blocked = num::kTrue;  // what an earlier list left in the slot
  s.Species[0].Rates[15] = 77;
  ASSERT_EQ(Add("a.txt"), 0);
  const SpeciesRec& sp = s.Species[0];
  EXPECT_EQ(sp.dnafile, "a.txt");
  EXPECT_EQ(sp.dnadir, "&#");  // the program folder becomes the marker
  EXPECT_EQ(sp.Quantity, 5);
  EXPECT_EQ(sp.StartNrg, 3000);
  EXPECT_EQ(sp.IsVeg, 0);
  EXPECT_EQ(sp.MutEnabled, num::kTrue);
  // Adding sets rates 0 to 14 only. Rate 15 keeps the 77 planted above, as Blocked keeps its
  // value.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(sp.Rates[i], 5000) << i;
  EXPECT_EQ(sp.Rates[15], 77);
  EXPECT_EQ(sp.Blocked, num::kTrue);
  EXPECT_EQ(sp.RegLeft, 0);
  EXPECT_EQ(sp.RegTop, 0);
  EXPECT_EQ(sp.RegRight, 1500);
  EXPECT_EQ(sp.RegBottom, 900);
  // Skin holds four pairs: the even index runs from 0 to 60 and the odd one after it from 0 to
  // 628.
  for (int j = 0; j < 8; j += 2) {
    EXPECT_GE(sp.Skin[j], 0);
    EXPECT_LE(sp.Skin[j], 60);
    EXPECT_GE(sp.Skin[j + 1], 0);
    EXPECT_LE(sp.Skin[j + 1], 628);
  }
  EXPECT_EQ(sp.Comment, "first line\r\nsecond line\r\n");
}

TEST_F(SpeciesListTest, CommentsStopAtTheFirstOtherLineAndAMissingFileWarns) {
  EXPECT_EQ(ReadSpecComment(main, dir.file("b.txt")), "");
  EXPECT_EQ(ReadSpecComment(main, dir.file("none.txt")),
            "ATTENZIONE!! FILE DNA NON TROVATO:\r\nPROVARE A SOSITUIRLO O CERCARLO NELLA DIR ROBOTS");
  // A stored path with the marker is read from the program folder.
  EXPECT_EQ(ReadSpecComment(main, "&#\\a.txt"), "first line\r\nsecond line\r\n");
}

TEST_F(SpeciesListTest, AFullListTakesNoMore) {
  for (int i = 0; i < kSpeciesSlots; ++i) ASSERT_EQ(Add("a.txt"), i);
  EXPECT_TRUE(SpeciesListFull(s));
  EXPECT_EQ(Add("b.txt"), -1);
  EXPECT_EQ(s.SpeciesCount, kSpeciesSlots);
  // Deleting the last of a full list empties its slot (no slot after it to move up).
  ASSERT_TRUE(DeleteSpecies(s, 50));
  EXPECT_EQ(SpeciesListLength(s), 50);
  // Deleting in the middle closes the gap. If slot 3 stayed empty, the list would end there and
  // the length would be 3, not 49.
  ASSERT_TRUE(DeleteSpecies(s, 3));
  EXPECT_EQ(SpeciesListLength(s), 49);
}

TEST_F(SpeciesListTest, DuplicateCopiesTheStartPropertiesButNotFileColourOrSkin) {
  Add("a.txt");
  SpeciesRec& src = s.Species[0];
  src.RegLeft = 10, src.RegTop = 20, src.RegRight = 300, src.RegBottom = 400;
  src.IsVeg = num::kTrue, src.Blocked = num::kTrue, src.Quantity = 17, src.StartNrg = 999;
  src.ColourPick = 3, src.Rates[4] = 12, src.MutEnabled = 0;
  Add("b.txt");
  // Both values are taken before duplitem runs, since the target must keep what its own Add gave
  // it.
  const int32_t colour = s.Species[1].SpecColor;
  const auto skin = s.Species[1].Skin;
  duplitem(s, 0, 1);
  const SpeciesRec& d = s.Species[1];
  EXPECT_EQ(d.dnafile, "b.txt");
  EXPECT_EQ(d.RegLeft, 10);
  EXPECT_EQ(d.RegBottom, 400);
  EXPECT_EQ(d.IsVeg, num::kTrue);
  EXPECT_EQ(d.Blocked, num::kTrue);
  EXPECT_EQ(d.Quantity, 17);
  EXPECT_EQ(d.StartNrg, 999);
  EXPECT_EQ(d.ColourPick, 3);
  EXPECT_EQ(d.Rates[4], 12);
  EXPECT_EQ(d.MutEnabled, 0);
  EXPECT_EQ(d.SpecColor, colour);
  EXPECT_EQ(d.Skin, skin);
}

TEST_F(SpeciesListTest, DeleteMovesTheFollowingSpeciesUpAndClearBlanksOnlyNames) {
  Add("a.txt");
  Add("b.txt");
  Add("a.txt");
  // The mark of 33 follows the third species: deleting slot 1 moves it from slot 2 to slot 1 and
  // blanks the name in slot 2, so the length falls from 3 to 2.
  s.Species[2].Quantity = 33;
  ASSERT_TRUE(DeleteSpecies(s, 1));
  EXPECT_EQ(s.SpeciesCount, 2);
  EXPECT_EQ(SpeciesListLength(s), 2);
  EXPECT_EQ(s.Species[1].Quantity, 33);
  EXPECT_TRUE(s.Species[2].dnafile.empty());
  // Slot 5 lies beyond the two remaining species and -1 before the first; both are refused.
  EXPECT_FALSE(DeleteSpecies(s, 5));
  EXPECT_FALSE(DeleteSpecies(s, -1));

  s.Species[0].Blocked = num::kTrue;
  ClearSpecList(s);
  EXPECT_EQ(SpeciesListLength(s), 0);
  s.SpeciesCount = 0;
  Add("b.txt");
  EXPECT_EQ(s.Species[0].Blocked, num::kTrue);  // only the names were blanked
}

TEST(SpeciesColours, PresetsAndRandomColoursStayInRange) {
  // Colours are packed with red in the lowest byte, then green, then blue: 200 + 60 * 256 + 60 *
  // 65536 = 3947720. A kind without a fixed colour, or an unknown number, gives -1, which no
  // packed colour can equal.
  EXPECT_EQ(SpecColourPreset(static_cast<int>(SpecColour::Red)), 200 + 60 * 256 + 60 * 65536);
  EXPECT_EQ(SpecColourPreset(static_cast<int>(SpecColour::Cyan)), 58 + 207 * 256 + 228 * 65536);
  EXPECT_EQ(SpecColourPreset(static_cast<int>(SpecColour::Random)), -1);
  EXPECT_EQ(SpecColourPreset(static_cast<int>(SpecColour::Custom)), -1);
  EXPECT_EQ(SpecColourPreset(42), -1);
  EXPECT_STREQ(SpecColourCaption(9), "Custom");
  Rng rng;
  rng.Seed(3);
  std::set<int32_t> reds;
  // 4000 draws over 256 values average about 15 hits each, so a missing red value points to a
  // range error and hardly to chance.
  for (int i = 0; i < 4000; ++i) {
    const int32_t c = RandomColour(rng);
    ASSERT_GE(c, 0);
    ASSERT_LE(c, 0xFFFFFF);
    reds.insert(c & 0xFF);
  }
  EXPECT_EQ(reds.size(), 256u);  // every component value can occur
}

}  // namespace

/*
 * Drives the internet settings through their whole life: the texts of the boxes are saved to
 * intsett.ini in a temporary folder, loaded back, and turned by ApplyIntSett into the typed values
 * the exchange works with. IntSettText keeps the period and the minimum cells as text, so loading
 * and applying are checked separately. Damaged, oversized or misplaced files must fall back to
 * default values instead of failing. The last tests cover the rules a box applies on losing focus,
 * and that ApplyIntSett enforces the same lower limits.
 */
#include "storage/internet_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "storage_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::TempDir;

TEST(InternetSettings, FirstStartWithoutFileShowsDesignValuesAndNoVegetables) {
  TempDir dir;
  const IntSettText t = IntSettLoad(dir.path().string());
  EXPECT_EQ(t.Nick, "name");
  EXPECT_EQ(t.Server, "Server");
  EXPECT_EQ(t.CyclesText, "100000");
  EXPECT_EQ(t.MinCellsText, "0");
  EXPECT_EQ(t.ActiveCheck, 0);
  EXPECT_EQ(t.WhenUpload, 0);
  EXPECT_EQ(t.NoVegs, 1);
  ExchangeSettings s;
  ApplyIntSett(t, s);
  EXPECT_FALSE(s.IntActive);
  EXPECT_TRUE(s.NoVegTransfer);
  EXPECT_EQ(s.IntDlInterval, 100000);
}

TEST(InternetSettings, SavedFileIsTenCrLfLinesAndReadsBack) {
  TempDir dir;
  IntSettText t;
  t.Nick = "a,b";
  t.Server = "ftp://host.example/x,y";
  t.CyclesText = "50000";
  t.MinCellsText = "4";
  t.ActiveCheck = 1;
  t.NoVegs = 0;
  t.WhenUpload = 1;
  ASSERT_EQ(IntSettSave(dir.path().string(), t), "");
  EXPECT_EQ(storagetest::ReadBytes(dir.file("intsett.ini")),
            "a,b\r\nftp://host.example/x,y\r\nPwdbox\r\nProxybox\r\nproxyn\r\n50000\r\n 1 \r\n4\r\n 1 \r\n 0 \r\n");
  // Nothing but the file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

  const IntSettText back = IntSettLoad(dir.path().string());
  EXPECT_EQ(back.Nick, "a,b");
  EXPECT_EQ(back.Server, "ftp://host.example/x,y");
  EXPECT_EQ(back.NoVegs, 0);
  ExchangeSettings s;
  ApplyIntSett(back, s);
  EXPECT_EQ(s.IntNick, "a,b");
  EXPECT_TRUE(s.IntActive);
  EXPECT_FALSE(s.NoVegTransfer);
  EXPECT_TRUE(s.IntDlOnUpload);
  EXPECT_EQ(s.IntDlInterval, 50000);
  EXPECT_EQ(s.MinCells, 4);
}

TEST(InternetSettings, LineBreaksInABoxCannotShiftTheLines) {
  TempDir dir;
  IntSettText t;
  t.Nick = "x\r\ny";
  ASSERT_EQ(IntSettSave(dir.path().string(), t), "");
  const IntSettText back = IntSettLoad(dir.path().string());
  // Were the break kept, "y" would land on the second line and come back as the server.
  EXPECT_EQ(back.Nick, "xy");
  EXPECT_EQ(back.Server, "Server");
}

TEST(InternetSettings, DamagedOrShortFilesAreReadAsFarAsSound) {
  struct Case {
    const char* content;
    const char* nick;
    const char* cycles;
    int16_t active, noVegs, whenUpload;
  };
  // Lines that are absent or empty keep their defaults. A flag other than 0 or 1 does too: " 2 "
  // gives WhenUpload 0 and "-1" gives NoVegs 1. The nickname loses outer spaces and control
  // characters and is cut to ten characters.
  const Case cases[] = {
      {"", "name", "100000", 0, 1, 0},
      {"bob", "bob", "100000", 0, 1, 0},
      {"  bob  \nsrv\n", "bob", "100000", 0, 1, 0},
      {"bob\nsrv\nP\nP\nP\n7000\n 1 \n3\n", "bob", "7000", 0, 1, 1},
      {"bob\nsrv\nP\nP\nP\n7000\n 2 \n3\nyes\n-1\n", "bob", "7000", 0, 1, 0},
      {"averyveryverylongnick\ns\nP\nP\nP\n\n 0 \n\n 1 \n 0 \n", "averyveryv", "100000", 1, 0, 0},
      {"n\x01\x7fi\tck\ns\n", "nick", "100000", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TempDir dir;
    dir.write("intsett.ini", c.content);
    const IntSettText t = IntSettLoad(dir.path().string());
    EXPECT_EQ(t.Nick, c.nick);
    EXPECT_EQ(t.CyclesText, c.cycles);
    EXPECT_EQ(t.ActiveCheck, c.active);
    EXPECT_EQ(t.NoVegs, c.noVegs);
    EXPECT_EQ(t.WhenUpload, c.whenUpload);
  }
}

TEST(InternetSettings, OversizedFileOrFolderInItsPlaceGivesTheFirstStart) {
  TempDir dir;
  dir.write("intsett.ini", std::string(100000, 'x'));
  EXPECT_EQ(IntSettLoad(dir.path().string()).Nick, "name");
  TempDir other;
  std::filesystem::create_directory(other.path() / "intsett.ini");
  EXPECT_EQ(IntSettLoad(other.path().string()).NoVegs, 1);
  // The save reports failure through a non-empty text, since a folder already holds the file's
  // name.
  EXPECT_NE(IntSettSave(other.path().string(), IntSettText{}), "");
}

TEST(InternetSettings, PeriodBoxOnLosingFocus) {
  // The leading number counts, so " 60000 x" gives 60000, while "abc" has none and gets the floor
  // of 5000. Values too large for 32 bits stop at 2147483647.
  const std::pair<const char*, const char*> cases[] = {
      {"1200", "5000"},   {"10000.0", "10000"}, {"5000", "5000"},     {"abc", "5000"},
      {"-7", "5000"},     {" 60000 x", "60000"}, {"12345.5", "12345.5"}, {"1e99", "2147483647"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormCyclesText(in), out) << in;
}

TEST(InternetSettings, MinCellsBoxOnLosingFocus) {
  struct Case {
    const char* in;
    const char* text;
    int16_t cells;
  };
  // A negative number becomes 1, but a typed 0 stays 0. "2.5" keeps its text although the count is
  // 2, so text and count are compared separately.
  const Case cases[] = {
      {"-3", "1", 1}, {"4", "4", 4}, {"0", "0", 0}, {"x", "0", 0}, {"2.5", "2.5", 2}, {"99999", "32767", 32767},
  };
  for (const Case& c : cases) {
    // No case expects -99, so a call that left the count unset would fail.
    int16_t cells = -99;
    EXPECT_EQ(NormMinCellsText(c.in, &cells), c.text) << c.in;
    EXPECT_EQ(cells, c.cells) << c.in;
  }
}

TEST(InternetSettings, HandEditedPeriodAndCellsGetTheBoxesFloorsWhenApplied) {
  IntSettText t;
  // Text from the file never passed through a box losing focus, so ApplyIntSett has to raise these
  // values itself.
  t.CyclesText = "3";
  t.MinCellsText = "-8";
  ExchangeSettings s;
  ApplyIntSett(t, s);
  EXPECT_EQ(s.IntDlInterval, 5000);
  EXPECT_EQ(s.MinCells, 1);
}

}  // namespace

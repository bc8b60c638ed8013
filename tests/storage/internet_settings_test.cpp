/*
 * Checks the way of the exchange settings between the text in the boxes, the file intsett.ini and
 * the values in use. IntSettSave writes an IntSettText into a folder and returns an empty string
 * on success, IntSettLoad reads it back with defaults for what is missing, and ApplyIntSett turns
 * the text into an ExchangeSettings. The tests use temporary folders of their own and share no
 * state. The two Norm functions are called directly, without a file.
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
  // Pins the order of the lines: nickname, server, three fixed words, period, WhenUpload, minimum
  // cells, ActiveCheck and NoVegs. Check boxes are written with a blank on either side.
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

// What a save writes is what the next load reads, and saving that again writes the
// same file: a box's text loses its control characters and byte order marks and
// then its surrounding blanks (the nickname is cut to its 10 characters), and a
// check box is ticked or not.
TEST(InternetSettings, ASavedFileReadsBackToTheSameValues) {
  const std::string bom = "\xEF\xBB\xBF";
  // Rows fill IntSettText in the order its fields are declared, so reordering them changes what a
  // row means. The nickname is cut by characters, not bytes: four 2-byte letters, one 3-byte sign
  // and "abcde" make 10 characters in 16 bytes. The cut comes before the trim, so "abcdefghi jk"
  // ends as "abcdefghi". Only 1 counts as ticked; 2, -1 and 7 give 0. Literals such as "\x01"
  // "bob" are split because b would be read as a further hex digit.
  struct Case {
    IntSettText in, out;
  } cases[] = {
      {{"a,b", "ftp://host.example/x,y", "50000", "4", 1, 1, 0}, {"a,b", "ftp://host.example/x,y", "50000", "4", 1, 1, 0}},
      {{"bob", "host \x01", "7000", "3", 0, 0, 1}, {"bob", "host", "7000", "3", 0, 0, 1}},
      {{" \x01" "bob\x7f ", " \x1b srv", "\t7000\r", " 3\n", 0, 1, 1}, {"bob", "srv", "7000", "3", 0, 1, 1}},
      {{bom, bom + "ftp://h", "100000", "0", 0, 0, 0}, {"", "ftp://h", "100000", "0", 0, 0, 0}},
      {{bom + bom + " bob", "h" + bom + "/x", "5000", "1", 0, 0, 0}, {"bob", "h/x", "5000", "1", 0, 0, 0}},
      {{"abcdefghi jk", "s", "1", "2", 0, 0, 0}, {"abcdefghi", "s", "1", "2", 0, 0, 0}},
      {{"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xE2\x82\xAC" "abcdefg", "s", "1", "2", 0, 0, 0},
       {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xE2\x82\xAC" "abcde", "s", "1", "2", 0, 0, 0}},
      {{"", "", "", "", 0, 0, 0}, {"", "", "", "", 0, 0, 0}},
      {{"   ", "\r\n\r\n", " \x01 ", "\x7f", 0, 0, 0}, {"", "", "", "", 0, 0, 0}},
      {{std::string("x\0y", 3), "Pwdbox", "-5", "x", 2, -1, 7}, {"xy", "Pwdbox", "-5", "x", 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.Nick + "|" + c.in.Server);
    TempDir dir;
    const std::string d = dir.path().string();
    ASSERT_EQ(IntSettSave(d, c.in), "");
    const std::string file = storagetest::ReadBytes(dir.file("intsett.ini"));
    const IntSettText back = IntSettLoad(d);
    EXPECT_EQ(back.Nick, c.out.Nick);
    EXPECT_EQ(back.Server, c.out.Server);
    EXPECT_EQ(back.CyclesText, c.out.CyclesText);
    EXPECT_EQ(back.MinCellsText, c.out.MinCellsText);
    EXPECT_EQ(back.WhenUpload, c.out.WhenUpload);
    EXPECT_EQ(back.ActiveCheck, c.out.ActiveCheck);
    EXPECT_EQ(back.NoVegs, c.out.NoVegs);
    // Saving the loaded values must give the same bytes, so repeated loads and saves cannot wear
    // the settings down.
    ASSERT_EQ(IntSettSave(d, back), "");
    EXPECT_TRUE(storagetest::ReadBytes(dir.file("intsett.ini")) == file);
  }

  // A file edited by hand reads as it would have been saved.
  TempDir dir;
  dir.write("intsett.ini", bom + "bob \x01\r\nhost \x01\r\n");
  const IntSettText t = IntSettLoad(dir.path().string());
  EXPECT_EQ(t.Nick, "bob");
  EXPECT_EQ(t.Server, "host");
}

TEST(InternetSettings, LineBreaksInABoxCannotShiftTheLines) {
  TempDir dir;
  IntSettText t;
  // Written as it stands, the y would become the second line and be read as the server. With the
  // break removed the nickname is "xy" and the server keeps its default.
  t.Nick = "x\r\ny";
  ASSERT_EQ(IntSettSave(dir.path().string(), t), "");
  const IntSettText back = IntSettLoad(dir.path().string());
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
  // A missing line keeps its default, but an empty line that is present counts: the period is
  // "100000" for "bob" alone and "" where its line is blank. The check box lines " 2 ", "yes" and
  // "-1" leave the defaults 0, 0 and 1.
  const Case cases[] = {
      {"", "name", "100000", 0, 1, 0},
      {"bob", "bob", "100000", 0, 1, 0},
      {"  bob  \nsrv\n", "bob", "100000", 0, 1, 0},
      {"bob\nsrv\nP\nP\nP\n7000\n 1 \n3\n", "bob", "7000", 0, 1, 1},
      {"bob\nsrv\nP\nP\nP\n7000\n 2 \n3\nyes\n-1\n", "bob", "7000", 0, 1, 0},
      {"averyveryverylongnick\ns\nP\nP\nP\n\n 0 \n\n 1 \n 0 \n", "averyveryv", "", 1, 0, 0},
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
  // Had this been read, the nickname would be ten x's instead of the default.
  dir.write("intsett.ini", std::string(100000, 'x'));
  EXPECT_EQ(IntSettLoad(dir.path().string()).Nick, "name");
  TempDir other;
  std::filesystem::create_directory(other.path() / "intsett.ini");
  EXPECT_EQ(IntSettLoad(other.path().string()).NoVegs, 1);
  // A folder of that name cannot be replaced by the file, and the save has to report this with a
  // text.
  EXPECT_NE(IntSettSave(other.path().string(), IntSettText{}), "");
}

TEST(InternetSettings, PeriodBoxOnLosingFocus) {
  // The leading number counts and the rest is dropped, so " 60000 x" gives 60000 and "abc" falls
  // to the floor of 5000. Fractions stay, as in 12345.5, and 1e99 is held to the largest 32-bit
  // integer.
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
  // A negative entry becomes 1, while 0 stays 0. The text may keep a fraction that the number
  // loses, as 2.5 gives 2 cells, and 99999 is held to 32767, the largest int16_t.
  const Case cases[] = {
      {"-3", "1", 1}, {"4", "4", 4}, {"0", "0", 0}, {"x", "0", 0}, {"2.5", "2.5", 2}, {"99999", "32767", 32767},
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a call that left it unwritten would show.
    int16_t cells = -99;
    EXPECT_EQ(NormMinCellsText(c.in, &cells), c.text) << c.in;
    EXPECT_EQ(cells, c.cells) << c.in;
  }
}

TEST(InternetSettings, HandEditedPeriodAndCellsGetTheBoxesFloorsWhenApplied) {
  // Values from a file reach ApplyIntSett without passing the Norm functions, so it has to apply
  // the limits itself: 3 becomes 5000 and -8 becomes 1.
  IntSettText t;
  t.CyclesText = "3";
  t.MinCellsText = "-8";
  ExchangeSettings s;
  ApplyIntSett(t, s);
  EXPECT_EQ(s.IntDlInterval, 5000);
  EXPECT_EQ(s.MinCells, 1);
}

}  // namespace

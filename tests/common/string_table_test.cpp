/*
 * Checks the numbered text table and the named texts filled from it. StringTable gives the raw
 * entries, FindText and TextOf look one up by number, and LoadLocalTexts copies chosen entries
 * into the fields of a LocalTextsRec through the slots of LocalTextSlots. An entry may exist
 * without wording, and a lookup treats it like a number that is absent. The last test works on the
 * record shared by the whole program, so it resets that record before it starts.
 */
#include "common/string_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Both ends are included, so a block of one number has first equal to last.
struct Range {
  int32_t first, last;
};

// The blocks the table's numbers fall into.
const std::vector<Range> kRanges = {
    {1000, 1000},   {1001, 1051},   {2001, 2303},   {3001, 3008},   {4001, 4002},   {5001, 5103},
    {6001, 6009},   {7001, 7006},   {8001, 8004},   {9001, 9001},   {9010, 9017},   {10001, 10110},
    {11001, 11015}, {12001, 12008}, {13000, 13016}, {14001, 14007}, {15000, 15017}, {16000, 16007},
    {20001, 20018}, {30000, 30005}, {31001, 31108},
};

TEST(StringTable, HoldsEveryNumberOnceSortedWithinItsBlocks) {
  const auto table = StringTable();
  // The blocks span far more than 240 numbers, so they have gaps, and a number inside a block need
  // not have an entry.
  ASSERT_EQ(table.size(), 240u);
  EXPECT_EQ(table.front().number, 1000);
  EXPECT_EQ(table.back().number, 31108);
  // Rising strictly: sorted, and no number twice.
  EXPECT_EQ(std::adjacent_find(table.begin(), table.end(),
                               [](const StringEntry& a, const StringEntry& b) { return a.number >= b.number; }),
            table.end());
  // The two loops check opposite directions: here no entry may lie outside the blocks, and below
  // no block may be without an entry. A new entry outside the blocks needs its block added to
  // kRanges, and the count above changed.
  for (const StringEntry& e : table) {
    const bool inBlock = std::any_of(kRanges.begin(), kRanges.end(),
                                     [&](const Range& r) { return e.number >= r.first && e.number <= r.last; });
    EXPECT_TRUE(inBlock) << e.number;
    EXPECT_LE(e.text.size(), 250u) << e.number;
  }
  for (const Range& r : kRanges) {
    const bool used = std::any_of(table.begin(), table.end(),
                                  [&](const StringEntry& e) { return e.number >= r.first && e.number <= r.last; });
    EXPECT_TRUE(used) << r.first << ".." << r.last;
  }
  // The windows and the named messages use 122 of them; the rest carry no wording.
  EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const StringEntry& e) { return !e.text.empty(); }), 122);
}

TEST(StringTable, SampleTextsAreExact) {
  // Spelling slips, quotes and trailing blanks belong to the texts and must stay.
  const std::vector<std::pair<int32_t, std::string>> samples = {
      {1000, "Tolvekmara II"},
      {2006, "Duplicate Species"},
      {2013, "Vegetable (autotroph)"},
      {3008, "Specify name only, without path/ extension"},
      {5101, "Make mutation fraquency oscillating between 16x and 1/16x"},
      {6003, "Cost of a 'store' operation"},
      {6005, "Energy exchanged on hit:"},
      {8004, "Click on 'Draw path' to start drawing the wall's segments. Click on 'Make wall' to create a wall "
             "following the path"},
      {9001, "Define colour..."},
      {9017, "child"},
      {12008, "Feel better now"},
      {14001, "Cycles/sec."},
      {14007, "Time running"},
      {15009, "Age (hundreds of cycles)"},
      {16000, "Tolvekmara: getting started"},
      {16001, "All the circels you see in these pictures are robots, that means they're program controlled "
              "machines. Every robot has senses and actuators to interact with the environment."},
      {16003, "Every robot needs energy, to perform actions and execute DNA. Here you can see an orange robot "
              "shooting at a green one, forcing it to emit white particles, carrying energy. The result is an "
              "energy transfer from green to orange bot. "},
      {16004, "A robot is duplicating. In this operation his DNA is copied in a newly formed 'robot body'. You "
              "can see a thick string tieing parent and child for a while "},
      {20005, "Cannot locate the variables file (sysvars2.21.txt)"},
      {20012, "(none)"},
      {20013, "Cannot find "},
      {20014, " is not a valid robot"},
      {30000, "Video output disabled. Click on the toggle video button to restore."},
      {31101, "Use internet organisms sharing"},
      {31108, "Tolvekmara will upload up to one organism every 100,000 cycles to the specified ftp server. Also, "
              "the first upload will be allowed at 100,000 cycles. "},
  };
  // Both lookups have to agree. The ASSERT comes before the dereference because reading an empty
  // optional is undefined.
  for (const auto& [number, text] : samples) {
    EXPECT_EQ(TextOf(number), text) << number;
    ASSERT_TRUE(FindText(number).has_value()) << number;
    EXPECT_EQ(*FindText(number), text) << number;
  }
}

TEST(StringTable, NumbersWithoutATextLookUpAsMissing) {
  // Outside the table, in a gap between blocks, or kept without wording.
  for (const int32_t number : {0, -1, 999, 1014, 2000, 2007, 20019, 31109, 16008, INT32_MIN, INT32_MAX, 1001,
                               2033, 10110, 12007, 13000}) {
    // FindText reports a missing text as an empty optional, while TextOf gives an empty string, so
    // only FindText lets a caller notice the miss. The numbers include the neighbours of the
    // table's ends, 999 and 31109, and both integer limits, where arithmetic on the number could
    // overflow.
    EXPECT_FALSE(FindText(number).has_value()) << number;
    EXPECT_EQ(TextOf(number), "") << number;
  }
}

TEST(LocalTexts, LoadFillsEveryNameFromItsNumber) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"LblCycles", "Cycles/sec."},
      {"LblObjects", "Total objects"},
      {"LblRobots", "Total robots"},
      {"LblVegs", "Total vegs"},
      {"LblBorn", "Born"},
      {"LblTotCycles", "Total cycles"},
      {"LblTimeRun", "Time running"},
      {"MsgQuit", "Are you sure you want to quit?"},
      {"MsgWarning", "Warning!"},
      {"MsgNoSysvars", "Cannot locate the variables file (sysvars2.21.txt)"},
      {"MsgNoSettings", "Cannot locate the settings file"},
      {"MsgChooseDna", "Choose a DNA file to load"},
      {"MsgPropsFor", "Properties for:"},
      {"MsgNone", "(none)"},
      {"MsgCannotFind", "Cannot find "},
      {"MsgNotValidRobot", " is not a valid robot"},
      {"MsgDnaNotSaved", "DNA not saved"},
      {"MsgSaveDna", "Save DNA"},
      {"MsgSaveSim", "Save simulation"},
      {"MsgLoadSim", "Load simulation"},
  };
  const auto slots = LocalTextSlots();
  // The loop below indexes expected by slot position, so a difference in size has to stop the test
  // here. The order of the slots counts as well as their content.
  ASSERT_EQ(slots.size(), expected.size());

  LocalTextsRec texts;
  texts.MsgQuit = "left over";  // a reload replaces what was there
  LoadLocalTexts(texts);
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(slots[i].name, expected[i].first);
    // Each slot pairs a name with a pointer to a member, and this reads the field through that
    // pointer.
    EXPECT_EQ(texts.*slots[i].field, expected[i].second) << slots[i].name;
  }
  // The loop reads through the same pointers that the loading used, so a slot tied to the wrong
  // field could pass there. Reading two fields directly by name catches that for these two.
  EXPECT_EQ(texts.LblTimeRun, "Time running");
  EXPECT_EQ(texts.MsgLoadSim, "Load simulation");
}

TEST(LocalTexts, ProgramTextsAreEmptyUntilLoaded) {
  // The record outlives a single test, so an earlier load in the same process would otherwise
  // still be in it and the next check would fail.
  LocalTexts() = LocalTextsRec{};
  EXPECT_EQ(LocalTexts().MsgWarning, "");
  LoadLocalTexts();
  EXPECT_EQ(LocalTexts().MsgWarning, "Warning!");
  EXPECT_EQ(LocalTexts().LblBorn, "Born");
}

}  // namespace

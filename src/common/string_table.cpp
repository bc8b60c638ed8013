/*
 * Looks up the program's fixed texts by number and copies twenty of them into a record of named
 * strings. Both tables are compile-time constants, and the build itself checks the order, the end
 * numbers and the text lengths of the larger one. Lookups go through FindText, which searches by
 * halves and treats an empty text like an absent number. LoadLocalTexts walks the second table,
 * which pairs a number with a field, and fills the record it is given or the shared one behind
 * LocalTexts. That shared record gets its texts only from such a load, so the load has to come
 * before the first read.
 */
#include "common/string_table.h"

#include <algorithm>
#include <array>

namespace {

// Every number the program reserves. Those with an empty text belong to windows
// that show literal texts instead (menus, toolbar tooltips, the mutation-rates
// dialog and others); they look up as missing, so a control tagged with one
// keeps its own text.
constexpr std::array<StringEntry, 240> kStringTable{{
    {1000, "Tolvekmara II"},
    {1001, ""}, {1002, ""}, {1003, ""}, {1004, ""}, {1005, ""}, {1006, ""}, {1007, ""},
    {1008, ""}, {1009, ""}, {1010, ""}, {1011, ""}, {1012, ""}, {1013, ""}, {1020, ""},
    {1021, ""}, {1022, ""}, {1030, ""}, {1031, ""}, {1032, ""}, {1033, ""}, {1034, ""},
    {1035, ""}, {1036, ""}, {1040, ""}, {1041, ""}, {1042, ""}, {1050, ""}, {1051, ""},
    {2001, ""},
    {2002, "Loaded species"},
    {2003, "Add species"},
    {2004, "Delete species"},
    {2005, "Delete all"},
    {2006, "Duplicate Species"},
    {2010, "Species starting properties"},
    {2011, "Individuals"},
    {2012, "Starting energy"},
    {2013, "Vegetable (autotroph)"},
    {2014, "Starting position"},
    {2015, "Colour"},
    {2016, "Mutation rates"},
    {2020, "General properties"},
    {2021, "Field size"},
    {2022, ""}, {2023, ""}, {2024, ""}, {2025, ""}, {2026, ""}, {2027, ""}, {2028, ""},
    {2029, ""}, {2030, ""}, {2031, ""}, {2032, ""}, {2033, ""}, {2034, ""}, {2040, ""},
    {2041, ""},
    {2100, "Comments on the species"},
    {2120, "Change"},
    {2121, "Skin"},
    {2122, "Blocked"},
    {2200, "Population control"},
    {2201, "Max energy in the field"},
    {2202, ""}, {2203, ""},
    {2204, "Kill distant vegs"},
    {2300, "Field width"},
    {2301, "Field height"},
    {2302, "Toroidal"},
    {2303, "Disable ties"},
    {3001, ""},
    {3002, "Save whole simulation every"},
    {3003, "minutes"},
    {3004, "File name"},
    {3005, ""},
    {3006, "Save best robot every"},
    {3007,
     "You can set a periodical saving of the whole simulation or of the best robots. "
     "Files are saved with increasing index number"},
    {3008, "Specify name only, without path/ extension"},
    {4001, ""}, {4002, ""}, {5001, ""}, {5002, ""},
    {5003, "low"},
    {5004, "high"},
    {5005,
     "Here you can set a multiplier of the global mutation rates. Useful to increase "
     "genetic variability (rate high) or to reduce it via selection (rate low)"},
    {5100, ""},
    {5101, "Make mutation fraquency oscillating between 16x and 1/16x"},
    {5102, "Cycles at 16x"},
    {5103, "Cycles at 1/16x"},
    {6001, ""},
    {6002, "Cost of an execution condition"},
    {6003, "Cost of a 'store' operation"},
    {6004, "Cost of a chemical emission"},
    {6005, "Energy exchanged on hit:"},
    {6006, "Proportional"},
    {6007, "Fixed"},
    {6008, ""},
    {6009,
     "Here you can set values for some basic variables of the whole simulation. Every "
     "change will take effect over the whole costs/benefits rates"},
    {7001, ""}, {7002, ""}, {7003, ""}, {7004, ""}, {7005, ""}, {7006, ""},
    {8001, "Walls"},
    {8002, "Draw path for wall"},
    {8003, "Make wall"},
    {8004,
     "Click on 'Draw path' to start drawing the wall's segments. Click on 'Make wall' to "
     "create a wall following the path"},
    {9001, "Define colour..."},
    {9010, "Family ties"},
    {9011, "Offspring"},
    {9012, "Calculate"},
    {9013, "generations"},
    {9014, "Mark offspring"},
    {9015, "Show all family tree"},
    {9016, "parent"},
    {9017, "child"},
    {10001, ""}, {10002, ""}, {10003, ""}, {10004, ""}, {10005, ""}, {10006, ""}, {10007, ""},
    {10008, ""}, {10009, ""}, {10010, ""}, {10011, ""}, {10012, ""}, {10013, ""}, {10100, ""},
    {10110, ""}, {11001, ""}, {11002, ""}, {11003, ""}, {11004, ""}, {11005, ""}, {11006, ""},
    {11007, ""}, {11008, ""}, {11009, ""}, {11010, ""}, {11011, ""}, {11012, ""}, {11013, ""},
    {11014, ""}, {11015, ""},
    {12001, "Some details you could not live without!"},
    {12002, "Gene machines!"},
    {12003, ""}, {12004, ""}, {12005, ""},
    {12006, "If you'd like to report bugs, or just comment this program: you know my email!"},
    {12007, ""},
    {12008, "Feel better now"},
    {13000, ""}, {13001, ""}, {13002, ""}, {13003, ""}, {13004, ""}, {13005, ""}, {13006, ""},
    {13007, ""}, {13008, ""}, {13009, ""}, {13010, ""}, {13011, ""}, {13012, ""}, {13013, ""},
    {13014, ""}, {13015, ""}, {13016, ""},
    {14001, "Cycles/sec."},
    {14002, "Total objects"},
    {14003, "Total robots"},
    {14004, "Total vegs"},
    {14005, "Born"},
    {14006, "Total cycles"},
    {14007, "Time running"},
    {15000, "Robot data"},
    {15001, "Founder name"},
    {15002, "Robot id"},
    {15003, "Parent id"},
    {15004, "Energy"},
    {15005, "Generation"},
    {15006, "New mutations"},
    {15007, "Overall mutations"},
    {15008, "Number of genes"},
    {15009, "Age (hundreds of cycles)"},
    {15010, "Number of offspring"},
    {15011, "Descendants"},
    {15012, "DNA length"},
    {15015, "Coming from"},
    {15016, "Mutations detail"},
    {15017, "Close details"},
    {16000, "Tolvekmara: getting started"},
    {16001,
     "All the circels you see in these pictures are robots, that means they're program "
     "controlled machines. Every robot has senses and actuators to interact with the "
     "environment."},
    {16002,
     "The controlling program is called DNA; it works on a memory fed with data coming "
     "from senses; some memory locations also are bound to actuators."},
    {16003,
     "Every robot needs energy, to perform actions and execute DNA. Here you can see an "
     "orange robot shooting at a green one, forcing it to emit white particles, carrying "
     "energy. The result is an energy transfer from green to orange bot. "},
    {16004,
     "A robot is duplicating. In this operation his DNA is copied in a newly formed "
     "'robot body'. You can see a thick string tieing parent and child for a while "},
    {16005,
     "Robots can connect to each other with thin, but everlasting ties. Here you can see "
     "a multicellular worm made up of four cells tied together in a precise shape."},
    {16006,
     "Robots can use ties also to send information or energy, and also move them to swim, "
     "as these worms do."},
    {16007,
     "This is a scheme for the robot sense of sight: it is a one-dimensional projection "
     "of a 30 degree field portion. Nine receptors return the distance of the nearest "
     "object in their sector."},
    {20001, "Are you sure you want to quit?"},
    {20002, ""}, {20003, ""},
    {20004, "Warning!"},
    {20005, "Cannot locate the variables file (sysvars2.21.txt)"},
    {20006, "Cannot locate the settings file"},
    {20007, ""}, {20008, ""}, {20009, ""},
    {20010, "Choose a DNA file to load"},
    {20011, "Properties for:"},
    {20012, "(none)"},
    {20013, "Cannot find "},
    {20014, " is not a valid robot"},
    {20015, "DNA not saved"},
    {20016, "Save DNA"},
    {20017, "Save simulation"},
    {20018, "Load simulation"},
    {30000, "Video output disabled. Click on the toggle video button to restore."},
    {30001, "Stop database recording"},
    {30002, "Enable database recording"},
    {30003, ""},
    {30004, "Browse"},
    {30005, "Exclude vegs from recording"},
    {31001, "Nickname"},
    {31002, "Ftp server"},
    {31100, "Parameters"},
    {31101, "Use internet organisms sharing"},
    {31102, "but never transfer vegetables"},
    {31103, "Download organisms with at least"},
    {31104, "cells"},
    {31105, "Download every"},
    {31106, "cycles"},
    {31107, "and every time something is uploaded"},
    {31108,
     "Tolvekmara will upload up to one organism every 100,000 cycles to the specified ftp "
     "server. Also, the first upload will be allowed at 100,000 cycles. "},
}};

// Compares each entry with the one before it, starting at 1 because entry 0 has none. The test is
// >=, so a repeated number fails as well as a descending one: 2006 followed by 2010 passes, 2006
// followed by 2006 or 2005 does not.
constexpr bool SortedAndUnique() {
  for (size_t i = 1; i < kStringTable.size(); ++i)
    if (kStringTable[i - 1].number >= kStringTable[i].number) return false;
  return true;
}
// FindText's binary search depends on this order. With a number out of place it could miss entries
// that are present, and with a number listed twice only the first would ever be found. A new row
// therefore goes in at its sorted position, not at the end of its group of windows.
static_assert(SortedAndUnique(), "the string table must be sorted by number, each number once");
// Pins both ends, which also guards the array's declared size: if it were larger than the list of
// rows, the filler entries behind the last row would make back() something other than 31108.
// Adding a row means raising the size, and a new first or last number has to be changed here too.
static_assert(kStringTable.front().number == 1000 && kStringTable.back().number == 31108);
// The limit applies to the whole text of a row. Literals split over several source lines are
// joined by the compiler and count as one, so a long message cannot get round 250 by being broken
// up.
static_assert(std::all_of(kStringTable.begin(), kStringTable.end(),
                          [](const StringEntry& e) { return e.text.size() <= 250; }));

// Ties each number to the record field that receives its text, by pointer to member, so one loop
// can fill the record without naming its fields. The size must equal the number of rows: a spare
// row would carry no usable field pointer, and LoadLocalTexts writes through every row. A new
// field in the record stays unfilled until it gets a row here.
constexpr std::array<LocalTextSlot, 20> kLocalTextSlots{{
    {"LblCycles", txt::LblCycles, &LocalTextsRec::LblCycles},
    {"LblObjects", txt::LblObjects, &LocalTextsRec::LblObjects},
    {"LblRobots", txt::LblRobots, &LocalTextsRec::LblRobots},
    {"LblVegs", txt::LblVegs, &LocalTextsRec::LblVegs},
    {"LblBorn", txt::LblBorn, &LocalTextsRec::LblBorn},
    {"LblTotCycles", txt::LblTotCycles, &LocalTextsRec::LblTotCycles},
    {"LblTimeRun", txt::LblTimeRun, &LocalTextsRec::LblTimeRun},
    {"MsgQuit", txt::MsgQuit, &LocalTextsRec::MsgQuit},
    {"MsgWarning", txt::MsgWarning, &LocalTextsRec::MsgWarning},
    {"MsgNoSysvars", txt::MsgNoSysvars, &LocalTextsRec::MsgNoSysvars},
    {"MsgNoSettings", txt::MsgNoSettings, &LocalTextsRec::MsgNoSettings},
    {"MsgChooseDna", txt::MsgChooseDna, &LocalTextsRec::MsgChooseDna},
    {"MsgPropsFor", txt::MsgPropsFor, &LocalTextsRec::MsgPropsFor},
    {"MsgNone", txt::MsgNone, &LocalTextsRec::MsgNone},
    {"MsgCannotFind", txt::MsgCannotFind, &LocalTextsRec::MsgCannotFind},
    {"MsgNotValidRobot", txt::MsgNotValidRobot, &LocalTextsRec::MsgNotValidRobot},
    {"MsgDnaNotSaved", txt::MsgDnaNotSaved, &LocalTextsRec::MsgDnaNotSaved},
    {"MsgSaveDna", txt::MsgSaveDna, &LocalTextsRec::MsgSaveDna},
    {"MsgSaveSim", txt::MsgSaveSim, &LocalTextsRec::MsgSaveSim},
    {"MsgLoadSim", txt::MsgLoadSim, &LocalTextsRec::MsgLoadSim},
}};

}  // namespace

// Gives the whole table, including the reserved rows with empty texts that FindText reports as
// missing. The span refers to constant static data, so it can be kept for as long as the program
// runs.
std::span<const StringEntry> StringTable() { return kStringTable; }

// The view returned points into the constant table and owns nothing, so it stays valid without
// copying. Callers that want a plain string, with nothing to tell a missing text from an empty
// one, use TextOf.
std::optional<std::string_view> FindText(int32_t number) {
  // Finds the first entry whose number is not below the one wanted, in about eight comparisons for
  // 240 entries. That need not be a match: 1014 is not in the table and lands on 1020.
  const auto it = std::lower_bound(kStringTable.begin(), kStringTable.end(), number,
                                   [](const StringEntry& e, int32_t n) { return e.number < n; });
  // The end test has to come first, since a number above 31108 leaves no entry to read. 1014 then
  // fails on the number, and 2001 is found but fails on its empty text; 2002 passes and gives
  // "Loaded species".
  if (it == kStringTable.end() || it->number != number || it->text.empty()) return std::nullopt;
  return it->text;
}

// Returns an owned copy, and an empty string both for an unknown number and for a reserved one.
std::string TextOf(int32_t number) { return std::string(FindText(number).value_or(std::string_view{})); }

// Exposes the pairing of name, number and field, so that other code can go through the record's
// texts by the same rows that LoadLocalTexts uses.
std::span<const LocalTextSlot> LocalTextSlots() { return kLocalTextSlots; }

// Hands out a reference to the one shared record, so a change made by any caller is seen by all
// the others.
LocalTextsRec& LocalTexts() {
  // Built at the first call rather than at program start, so it exists even when another file's
  // static initialiser asks for it. Building it looks up nothing in the string table.
  static LocalTextsRec texts;
  return texts;
}

// Overwrites every field that has a row, whatever it held before, so a second load undoes changes
// made to those fields in between. Fields without a row are left alone.
void LoadLocalTexts(LocalTextsRec& into) {
  for (const LocalTextSlot& slot : kLocalTextSlots) {
    const auto text = FindText(slot.number);
    // A missing text clears the field instead of keeping the old value, so no stale text survives
    // a reload. The copy makes the record own its strings, and editing one does not touch the
    // table.
    into.*slot.field = text ? std::string(*text) : std::string();
  }
}

// Fills the shared record; the overload with a parameter serves a caller that wants a separate
// copy and leaves the shared one unchanged.
void LoadLocalTexts() { LoadLocalTexts(LocalTexts()); }

// The table of named memory cells (sysvars), read from the names file, and the
// look-ups between names and numbers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct DnaState;

inline constexpr const char* kSysvarFileName = "sysvars2.21.txt";
inline constexpr int kMaxSysvars = 1000;  // table entries 1..1000

// Loads w.sysvars from the names file in the program folder. False, with what was
// wrong and where in error, when it is missing, unreadable or names nothing; the
// caller decides whether to ask the user for it (control/sysvar_choice.h).
bool ReadSysvarFile(DnaState& w, std::string* error = nullptr);

// Fills w.sysvars from entry 1 with the pairs of one names file (the entries after
// the last one read keep what they held). Lines that name no cell 0..1000 are
// skipped and reported in one message. False when the file cannot be read or
// holds no name at all.
bool LoadSysvarsFrom(DnaState& w, const std::string& path);

// The value of a word for the robot in slot: ".name" gives the cell of that name
// (a def of the robot with that name wins, the last match of each kind wins, 0
// when unknown); any other text its leading number, rounded half to even and
// saturated at 32 bits.
int32_t LookupVar(const DnaState& w, int slot, std::string_view text);

// "." and the name of cell number, the last such entry of the table; else the
// number's digits.
std::string SysvarText(const DnaState& w, int number);

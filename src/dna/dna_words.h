// The words of DNA text: commands, conditions (with their other spellings), flow
// and logic words, and the instruction each stands for.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/dna_unit.h"

// The instruction a keyword stands for, matched exactly (case included) against
// the whole word; nullopt for any other word.
std::optional<DnaUnit> KeywordUnit(std::string_view word);

// The word of a code; empty for a code without one (command 2, codes out of range).
std::string_view CommandWord(int code);
std::string_view CondWord(int code);  // the printed spelling
std::string_view FlowWord(int code);
std::string_view LogicWord(int code);

// The word with one leading blank (" store", " ^"); empty without a word.
std::string CommandText(int code);
std::string CondText(int code);

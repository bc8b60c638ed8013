// Reading a DNA text file into a robot record: the file format's reader.
//
// A DNA text holds, line by line: comments (from the first apostrophe), header
// lines ("'#" or "/#" and name:, generation:, mutations: or hash:), def lines
// (named constants), a shp line (the drawing shape) and DNA words separated by
// blanks. The hash line confirms the header values above it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct DnaState;
class DnaHasher;

// A DNA text far larger than any DNA the program holds is not one.
inline constexpr size_t kMaxDnaFileBytes = 8u << 20;

// Why a DNA text gave no robot. The reader asks nothing: its caller tells the user
// or offers another file (world/robot_from_file.h).
enum class DnaFault { None, NoSlot, Missing, Invalid };

// The header values of a DNA file; the robot takes them only when the file's hash
// confirms them.
struct DnaHeader {
  std::string name;
  int32_t generation = 0;
  int32_t mutations = 0;
};

// Reads the DNA text into the robot in slot: DnaFault::None, or Missing or Invalid
// (a damaged file or a DNA too large to keep) with the message in error. The
// file's header values are left in head; a hash that does not confirm them leaves
// a warning.
DnaFault ParseDnaFile(DnaState& w, const std::string& path, int slot, DnaHeader& head, std::string& error,
                      std::string& warning);

// One header line without surrounding blanks, into head; hashSoFar has taken every
// line above it. False when the line makes the file invalid; a hash that does not
// confirm the values above it leaves them unused and sets warning.
bool ReadDnaHeader(DnaState& w, int slot, std::string_view line, const DnaHasher& hashSoFar, DnaHeader& head,
                   std::string& warning);

// One def line; false when its value is outside the 16-bit range.
bool ParseDef(DnaState& w, int slot, std::string_view line);

// Appends the instruction for one word at the robot's pos; false when the word's
// number is outside -32768..32767 or the DNA would grow past its largest size.
bool ParseWord(DnaState& w, int slot, std::string_view word);

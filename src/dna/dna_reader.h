// Making a robot from a DNA text file: the file format's reader.
//
// A DNA text holds, line by line: comments (from the first apostrophe), header
// lines ("'#" or "/#" and name:, generation:, mutations: or hash:), def lines
// (named constants), a shp line (the drawing shape) and DNA words separated by
// blanks. The hash line confirms the header values above it.
#pragma once
#include <string>
#include <string_view>

struct World;
class DnaHasher;

// A DNA text far larger than any DNA the program holds is not one.
inline constexpr size_t kMaxDnaFileBytes = 8u << 20;

// Why a DNA text gave no robot. The reader asks nothing: its caller tells the user
// or offers another file (world/robot_from_file.h).
enum class DnaFault { None, NoSlot, Missing, Invalid };

struct DnaLoad {
  int slot = 0;  // the new robot; 0 when none was made
  DnaFault fault = DnaFault::None;
  std::string error;    // Missing, Invalid: the message for the user, naming the file
  std::string warning;  // a robot made all the same, but its header was not believed
};

// A new robot from the DNA text at path, or why none was made (nothing is then
// left in the table).
DnaLoad ReadRobotFile(World& w, const std::string& path);
// ReadRobotFile for the robots of a species: the file is read for the first robot
// only; the others copy what it gave, with draws and serial of their own. The same
// robots come out, in the same slots, with the same draws of the generator.
DnaLoad ReadSpeciesRobotFile(World& w, const std::string& path);

// The start values of a robot made from a file: random place, aim and colour.
void InitLoadedRobot(World& w, int slot, const std::string& path);

// Reads the DNA text into the robot in slot: DnaFault::None, or Missing or Invalid
// (a damaged file or a DNA too large to keep) with the message in error. A hash
// that does not confirm the header leaves a warning.
DnaFault ParseDnaFile(World& w, const std::string& path, int slot, std::string& error, std::string& warning);

// One header line without surrounding blanks; hashSoFar has taken every line
// above it. False when the line makes the file invalid; a hash that does not
// confirm the values above it leaves them unused and sets warning.
bool ReadDnaHeader(World& w, int slot, std::string_view line, const DnaHasher& hashSoFar, std::string& warning);

// One def line; false when its value is outside the 16-bit range.
bool ParseDef(World& w, int slot, std::string_view line);

// Appends the instruction for one word at the robot's pos; false when the word's
// number is outside -32768..32767 or the DNA would grow past its largest size.
bool ParseWord(World& w, int slot, std::string_view word);

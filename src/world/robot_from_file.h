// Robots from DNA files: a slot of the table, a random start in the field, and the
// file's DNA read into it (dna/dna_reader.h). The start of a simulation and the
// vegetables' regrowth both load robots through these.
#pragma once
#include <string>

#include "dna/dna_reader.h"

struct World;

struct DnaLoad {
  int slot = 0;  // the new robot; 0 when none was made
  DnaFault fault = DnaFault::None;
  std::string error;    // Missing, Invalid: the message for the user, naming the file
  std::string warning;  // a robot made all the same, but its header was not believed
  DnaHeader header;     // the file's header values
};

// A new robot from the DNA text at path, or why none was made (nothing is then
// left in the table). The reader asks nothing.
DnaLoad ReadRobotFile(World& w, const std::string& path);
// ReadRobotFile for the robots of a species: the file is read for the first robot
// only; the others copy what it gave, with draws and serial of their own. The same
// robots come out, in the same slots, with the same draws of the generator.
DnaLoad ReadSpeciesRobotFile(World& w, const std::string& path);

// The start values of a robot made from a file: random place, aim and colour.
void InitLoadedRobot(World& w, int slot, const std::string& path);

// As the user meets them: a missing file is asked for once (the chosen path
// replaces path), a bad one is reported. A new robot from the DNA text at path:
// its slot, or 0 when no slot is free or the file could not be read (nothing is
// then created).
int RobotFromFile(World& w, std::string& path);
// RobotFromFile for the robots of a species (ReadSpeciesRobotFile: the file is
// read once). A file chosen in place of a missing one is not kept for the next
// robot, which asks again.
int RobotFromSpeciesFile(World& w, std::string& path);

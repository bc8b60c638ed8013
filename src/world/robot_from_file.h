// Robots from DNA files as the user meets them: a missing file is asked for once
// (the chosen path replaces path), a bad one is reported. The start of a
// simulation and the vegetables' regrowth both load robots through these.
#pragma once
#include <string>

struct World;

// A new robot from the DNA text at path: its slot, or 0 when no slot is free or
// the file could not be read (nothing is then created).
int RobotFromFile(World& w, std::string& path);
// RobotFromFile for the robots of a species (ReadSpeciesRobotFile: the file is
// read once). A file chosen in place of a missing one is not kept for the next
// robot, which asks again.
int RobotFromSpeciesFile(World& w, std::string& path);

// A world made ready from a settings file, the way the benchmark and the tests
// start one: the field window's start values, the file read into the working copy
// and applied, the user's seed on, and optionally every species scaled.
#pragma once
#include <cstdint>
#include <string>

struct SettRec;
struct World;

// Scales the species so that about n robots start, at most as many as the robot
// table holds; the field and the start regions grow by the square root of the same
// factor, so the density stays the file's.
void ScaleSettingsToRobots(SettRec& s, int n);

// Reads the settings file into the world and applies it (robots 0: as the file
// says). False with the reason in error when the file cannot be read. The caller
// then starts the simulation (StartSimul).
bool PrepareWorld(World& w, const std::string& settingsPath, int robots, int32_t seed, std::string* error);

// The autosave's files: numbered simulation and organism files in the autosave
// folder. The minute counting and the choice of the robot to save belong to the
// run (control/autosave_timer.h).
#pragma once
#include <string>

struct World;

// The autosave file for base name and number, with extension (".sim", ".zmf"):
// the program folder, "/autosave/", name, number.
std::string AutoSavePath(const World& w, const std::string& name, int number, const char* extension);
// Writes the simulation autosave to path now; false after logging why not.
bool AutoSaveSimulation(World& w, const std::string& path);
// Writes the organism of the robot in slot to path now; false after logging why not.
bool AutoSaveOrganism(World& w, const std::string& path, int slot);

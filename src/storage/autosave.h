// The autosave: once a minute (the program's Timer2, a test's fake clock) the
// simulation and, separately, the organism of the best robot may be saved into
// numbered files of the autosave folder. The tick only counts and asks; the files
// are written by the pass driver after the pass, never with the world half updated.
#pragma once
#include <string>

struct World;

// One tick of the autosave timer.
void AutoSaveTick(World& w);
// The autosave file for base name and number, with extension (".sim", ".zmf"):
// the program folder, "/autosave/", name, number.
std::string AutoSavePath(const World& w, const std::string& name, int number, const char* extension);
// Writes the simulation autosave to path now; false after logging why not.
bool AutoSaveSimulation(World& w, const std::string& path);
// Writes the best robot's organism to path now; nothing (and false) when no
// animal is alive.
bool AutoSaveBestOrganism(World& w, const std::string& path);

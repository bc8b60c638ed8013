// Where a file named by another file may be written: inside one of the program's
// own data folders, so that a name from a settings or simulation file can never
// make a save or a recording replace or extend the user's robots, worlds or
// settings in the folders beside it.
#pragma once
#include <string>

struct World;

// Whether path names a file inside the data folder of the program folder named
// folder ("autosave", "database"), subfolders included, after every link that
// exists and every ".." is followed. The folder itself is not such a file.
bool InProgramDataFolder(const World& w, const std::string& folder, const std::string& path);

// Saving a robot's DNA as a DNA text file that the DNA reader loads back as a
// species, with the header lines and the closing hash line.
#pragma once
#include <string>

struct World;

// Writes the DNA of the robot in slot to path (creating or replacing it through a
// temporary file beside it), then offers to rename the robot after the file.
// False when the file could not be written; the target is then unchanged.
bool WriteDnaFile(World& w, int slot, const std::string& path);

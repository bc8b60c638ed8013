// The names file with the user's help: when the program folder has none that
// can be read, the user is told and asked for it.
#pragma once

struct World;

// ReadSysvarFile; when that fails, the "cannot locate" message and a file chooser.
// A chosen file moves the program folder to the chosen file's folder. False when
// no file was read (the table keeps what it held).
bool ReadSysvarFileAsking(World& w);

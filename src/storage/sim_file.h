// The simulation file ("*.sim"): every robot in use, each as its slot number and
// its robot record, an int16 0, then a block of the live settings with the run's
// counters (39 items that every file has and 13 that older files lack). The
// species list is not part of it.
#pragma once
#include <string>
#include <string_view>

struct World;

// The bytes of the file for the current world and CurSett.
std::string SimFileBytes(const World& w);
// Writes the file at path (a program path or a native one) through a temporary
// file beside it, so a failed save leaves the file that was there. False with the
// reason in error; no message is shown (the callers decide).
bool WriteSimFile(World& w, const std::string& path, std::string* error = nullptr);

// Replaces the world by the file's robots, in the slots they had, and overwrites
// the stored fields of CurSett; the run's shots go, the robot list and x-index are
// rebuilt. The caller then resumes the run with startloaded (control's LoadSimulation does
// both). The whole file is read and checked first: a file that cannot be read,
// holds anything out of bounds, ends inside an item or goes on after the settings
// changes nothing, is reported through the host and its reason left in error. Names of files that arrive in the settings are kept
// only when they stay in the program folder (autosave names lose any folder; a
// recording file outside the database folder is dropped and recording switched off).
bool ReadSimFile(World& w, const std::string& path, std::string* error = nullptr);
// The same from bytes already in memory; nothing is shown.
bool ReadSimData(World& w, std::string_view data, std::string* error = nullptr);

// The settings file with the user's help: a file that cannot be read gets
// "Cannot locate the settings file", and the user may choose another.
#pragma once
#include <string>

#include "settings/settings_file.h"

struct World;

// ReadSett; on a failure the message and a file chooser, and a chosen file is read
// in its place (it then replaces path; a second failure gets the message again).
bool ReadSettAsking(World& w, SettRec& into, std::string& path, const SettNameHandler& names = {},
                    std::string* error = nullptr);

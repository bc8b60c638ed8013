// The settings file ("*.set"): a settings record (the settings dialog's working
// copy DlgSett), its species list and the world's user scripts, one value per line.
#pragma once
#include <functional>
#include <string>

struct SettRec;
struct World;

// The three names that the reader hands to the dialog's name boxes; the boxes'
// change handlers store them (and may ask about an existing database).
enum class SettName { AutoSimName, AutoRobName, RecFile };
using SettNameHandler = std::function<void(SettRec&, SettName, const std::string&)>;

// Writes d (its species count set from the list) and w.ScriptTab to path (a program path or a native one).
// The caller first copies its controls into the working copy. The file is
// written beside the target and renamed over it, so a failed save leaves the
// old file whole. On failure shows "Unable to save settings: some error
// occurred" and returns false.
bool savesett(World& w, SettRec& d, const std::string& path);

// Reads the file at path into `into` and w.ScriptTab; it asks and shows nothing
// (control/settings_choice.h does). The values read before a failure stay in the
// working copy. Without a handler the three names are stored directly. error,
// when given, receives what was wrong and where. The caller rebuilds the species
// list and shows the record afterwards.
bool ReadSett(World& w, SettRec& into, const std::string& path, const SettNameHandler& names = {},
              std::string* error = nullptr);

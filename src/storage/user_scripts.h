// The user scripts: up to nine rules "if a newborn's mutation round gained, lost,
// or its DNA does or does not use a sysvar, then pause and highlight it, kill it or
// take a snapshot". The editor's logic lives here; the settings dialog shows it.
#pragma once
#include <string>
#include <vector>

struct World;

// Texts the choice lists show before anything is chosen.
inline constexpr const char* kConditionCaption = "Condition";
inline constexpr const char* kItemCaption = "Item";
inline constexpr const char* kActionCaption = "Action";

// The three choice lists of the scripts frame.
struct ScriptCombos {
  std::vector<std::string> Condition;
  std::vector<std::string> Item;  // "None", then a blank and each sysvar name
  std::vector<std::string> Action;
};

// The lists as they follow the current sysvar name table.
ScriptCombos ScriptCombosFill(const World& w);

// "Add Script" with the three lists' current texts; false (after the refusal's
// message) when the entry is incomplete or all nine slots are used.
bool ScriptAdd(World& w, const std::string& condition, const std::string& item, const std::string& action);
// "Delete Selected Script" with the selected line of the scripts list; the slots
// after it move up. False (after a message) when no script line is selected.
bool ScriptDelete(World& w, const std::string& selectedLine);
// The scripts list: one line per used slot, " 1:  If ... -- then ...".
std::vector<std::string> ScriptsToList(const World& w);
// The line of the slot at position pos.
std::string ScriptLine(const World& w, int pos);

// Tests every slot against the robot's mutation round (removed and added hold the
// cell names the round took out of and put into the DNA, each after a blank) and
// acts: pause with the robot highlighted, mark it dead, or ask for a snapshot
// (taken after the pass). Each action at most once per call. True when a script
// asks for a snapshot: the population is half updated here, so the caller queues
// it for the end of the pass.
bool RunScripts(World& w, int robot, const std::string& removed, const std::string& added);
// Whether the robot's DNA reads or names the sysvar of the slot.
bool DnaHasSysvar(const World& w, int robot, int slot);

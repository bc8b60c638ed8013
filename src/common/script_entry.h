// One user script: a condition about one sysvar and an action, kept as the
// texts of the dialog's choice lists.
#pragma once
#include <array>
#include <cstdint>
#include <string>

struct ScriptEntry {
  int16_t slot = 0;      // 0: free; otherwise the slot's number when it was added
  std::string condtext;  // "Robot gains", "Robot loses", "Robot DNA contains", ...
  std::string vartext;   // a blank and the sysvar's name
  std::string acttext;   // "Pause and highlight robot", "Kill robot", "Take Snapshot", "None"
};

inline constexpr int kScriptSlots = 9;  // ScriptTab(1..9); entry 0 unused
using ScriptTable = std::array<ScriptEntry, kScriptSlots + 1>;

/*
 * Keeps a small table of user rules, each a condition on a robot's DNA with an action, and applies
 * them to one robot. ScriptCombosFill offers the texts to choose from, ScriptAdd stores the chosen
 * ones in ScriptTab, and RunScripts tests them through SlotHolds. Entries sit at positions from 1,
 * and a slot number of 0 marks an empty one. ScriptDelete finds its entry by the position
 * ScriptLine wrote into the line.
 */
#include "storage/user_scripts.h"

#include "world/world_state.h"

namespace {

// These texts are both shown and stored: SlotHolds and RunScripts compare entries with them, so
// after a rewording, entries holding the old text would no longer match.
constexpr const char* kGains = "Robot gains";
constexpr const char* kLoses = "Robot loses";
constexpr const char* kContains = "Robot DNA contains";
constexpr const char* kNotContains = "Robot DNA doesn't contain";
constexpr const char* kPause = "Pause and highlight robot";
constexpr const char* kKill = "Kill robot";
constexpr const char* kSnapshot = "Take Snapshot";
constexpr const char* kNone = "None";

// The sysvar name of a slot: its item text without the leading blank.
std::string SlotName(const ScriptEntry& e) { return e.vartext.empty() ? std::string() : e.vartext.substr(1); }

bool SlotHolds(const World& w, int robot, int i, const std::string& removed, const std::string& added) {
  const ScriptEntry& e = w.ScriptTab[i];
  const std::string name = SlotName(e);
  // A slot without a name (never made by the editor, only by a damaged settings
  // file) would match everything; it never holds.
  if (name.empty()) return false;
  // Gains and losses are looked up in the texts the caller passes; the two conditions below search
  // the robot's whole DNA instead.
  if (e.condtext == kGains) return added.find(name) != std::string::npos;
  if (e.condtext == kLoses) return removed.find(name) != std::string::npos;
  if (e.condtext == kContains) return DnaHasSysvar(w, robot, i);
  if (e.condtext == kNotContains) return !DnaHasSysvar(w, robot, i);
  return false;
}

}  // namespace

ScriptCombos ScriptCombosFill(const World& w) {
  ScriptCombos c;
  c.Condition = {kNone, kGains, kLoses, kContains, kNotContains};
  c.Item.push_back(kNone);
  // The blank put in front here is the one SlotName cuts off again; the two must stay in step.
  for (size_t i = 1; i < w.sysvars.size() && !w.sysvars[i].name.empty(); ++i) c.Item.push_back(" " + w.sysvars[i].name);
  c.Action = {kNone, kPause, kKill, kSnapshot};
  return c;
}

std::string ScriptLine(const World& w, int pos) {
  if (pos < 1 || pos > kScriptSlots) return {};
  const ScriptEntry& e = w.ScriptTab[pos];
  return " " + std::to_string(pos) + ":  If " + e.condtext + " Sysvar -- " + e.vartext + " -- then " + e.acttext;
}

bool ScriptAdd(World& w, const std::string& condition, const std::string& item, const std::string& action) {
  if (item == kNone || action == kActionCaption || condition == kConditionCaption) {
    w.host.dialogs->ShowMessage("Invalid entry");
    return false;
  }
  for (int i = 1; i <= kScriptSlots; ++i) {
    ScriptEntry& e = w.ScriptTab[i];
    if (e.slot != 0) continue;
    e.condtext = condition;
    e.vartext = item;
    e.acttext = action;
    e.slot = static_cast<int16_t>(i);
    return true;
  }
  w.host.dialogs->ShowMessage("Maximum number of Scripts exceeded");
  return false;
}

bool ScriptDelete(World& w, const std::string& selectedLine) {
  if (selectedLine.empty() || selectedLine == "Scripts") {
    w.host.dialogs->ShowMessage("No Script selected");
    return false;
  }
  // The line's digit after the leading blank is the slot's position.
  const char d = selectedLine.size() >= 2 ? selectedLine[1] : '0';
  // A line without a position digit gives 0, which changes nothing and still returns true.
  const int n = (d >= '1' && d <= '9') ? d - '0' : 0;
  if (n < 1 || n > kScriptSlots) return true;
  w.ScriptTab[n] = ScriptEntry{};
  // Closes the gap: with entries 1 to 3 and 2 deleted, 3 moves to 2 and position 3 becomes empty.
  // A moved entry keeps its old slot number, which serves here only as a mark of use.
  for (int i = 1; i < kScriptSlots; ++i) {
    if (w.ScriptTab[i].slot != 0) continue;
    w.ScriptTab[i] = std::move(w.ScriptTab[i + 1]);
    // The move leaves the slot number behind, so without this reset the old position would still
    // count as taken.
    w.ScriptTab[i + 1] = ScriptEntry{};
  }
  return true;
}

std::vector<std::string> ScriptsToList(const World& w) {
  std::vector<std::string> lines;
  for (int i = 1; i <= kScriptSlots; ++i)
    if (w.ScriptTab[i].slot != 0) lines.push_back(ScriptLine(w, i));
  return lines;
}

bool DnaHasSysvar(const World& w, int robot, int slot) {
  if (robot < 1 || robot > kMaxRobs || slot < 1 || slot > kScriptSlots) return false;
  const std::string name = SlotName(w.ScriptTab[slot]);
  int address = 0;
  for (int i = 1; i <= 200; ++i) {
    if (w.sysvars[i].name == name) {
      address = w.sysvars[i].address;
      break;
    }
  }
  const Dna& dna = w.rob[robot].dna;
  for (size_t p = 1; p < dna.size(); ++p) {
    const DnaUnit u = dna[p];
    // Units behind the end unit are not searched.
    if (u == kEndUnit) return false;
    if ((u.kind == dk::number || u.kind == dk::memread) && u.value == address) return true;
  }
  return false;
}

bool RunScripts(World& w, int robot, const std::string& removed, const std::string& added) {
  if (robot < 1 || robot > kMaxRobs) return false;
  // Actions are gathered first and carried out after the loop, so several matching rules act once
  // and a robot can be both paused on and killed.
  bool kill = false, pause = false, snapshot = false;
  for (int i = 1; i <= kScriptSlots; ++i) {
    if (!SlotHolds(w, robot, i, removed, added)) continue;
    const std::string& act = w.ScriptTab[i].acttext;
    if (act == kPause) pause = true;
    else if (act == kKill) kill = true;
    else if (act == kSnapshot) snapshot = true;
  }
  RobotRec& r = w.rob[robot];
  if (pause) {
    r.highlighted = -1;
    w.Active = false;
    w.host.loop->StopSecTick();
  }
  // This only marks the robot dead; its record stays in the slot. The snapshot is left to the
  // caller through the return value.
  if (kill) r.dead = -1;
  return snapshot;
}

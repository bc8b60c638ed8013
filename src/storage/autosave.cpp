#include "storage/autosave.h"

#include "common/stored_paths.h"
#include "storage/organism_file.h"
#include "storage/program_folders.h"
#include "storage/sim_file.h"
#include "world/world_state.h"

namespace {

// The base names come from the settings, which may come from a file of anyone's
// making: a name that leads out of the autosave folder (to the user's saved worlds
// or robots, or out of the program folder) is refused.
bool PathAllowed(World& w, const std::string& path) {
  if (InProgramDataFolder(w, "autosave", path)) return true;
  w.host.windows->AddLog("Autosave refused: " + path + " is outside the autosave folder");
  return false;
}

void Failed(World& w, const std::string& path, const std::string& why) {
  // Logged, not shown in a box: an unattended run must go on saving next time.
  w.host.windows->AddLog("Autosave failed: " + path + (why.empty() ? "" : " (" + why + ")"));
}

}  // namespace

std::string AutoSavePath(const World& w, const std::string& name, int number, const char* extension) {
  return NativePath(w.MainDir, w.MainDir) + "/autosave/" + name + std::to_string(number) + extension;
}

bool AutoSaveSimulation(World& w, const std::string& path) {
  if (!PathAllowed(w, path)) return false;
  std::string err;
  if (WriteSimFile(w, path, &err)) return true;
  Failed(w, path, err);
  return false;
}

bool AutoSaveOrganism(World& w, const std::string& path, int slot) {
  if (!PathAllowed(w, path)) return false;
  std::string err;
  if (WriteOrganismFile(w, path, slot, &err)) return true;
  Failed(w, path, err);
  return false;
}

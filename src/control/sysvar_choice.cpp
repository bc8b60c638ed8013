/*
 * Loads the names file with ReadSysvarFile, or else warns the user and tries the one file they
 * choose; a cancelled chooser or a second failure ends in false.
 */
#include "control/sysvar_choice.h"

#include <string>

#include "common/stored_paths.h"
#include "common/string_table.h"
#include "dna/sysvar_table.h"
#include "world/world_state.h"

bool ReadSysvarFileAsking(World& w) {
  if (ReadSysvarFile(w)) return true;
  w.host.dialogs->ShowMessage(TextOf(txt::MsgNoSysvars), TextOf(txt::MsgWarning), MsgIcon::Warning);
  const std::string chosen = w.host.dialogs->ChooseOpenFile(kSysvarFileName, w.MainDir, "");
  if (chosen.empty()) return false;
  // Every data folder is now looked for beside the chosen file.
  w.MainDir = ExtractDir(chosen);
  // MainDir has already moved by now, and this function leaves it moved when the load fails.
  if (LoadSysvarsFrom(w, chosen)) return true;
  w.host.dialogs->ShowMessage(TextOf(txt::MsgNoSysvars), TextOf(txt::MsgWarning), MsgIcon::Warning);
  return false;
}

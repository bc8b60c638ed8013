/*
 * Reads a settings file and, when that fails, shows a message and gives the user one chance to
 * choose another.
 */
#include "control/settings_choice.h"

#include "common/host.h"
#include "common/stored_paths.h"
#include "common/string_table.h"
#include "world/world_state.h"

bool ReadSettAsking(World& w, SettRec& into, std::string& path, const SettNameHandler& names, std::string* error) {
  std::string err;
  if (!ReadSett(w, into, path, names, &err)) {
    const std::string cannotLocate = TextOf(txt::MsgNoSettings), title = TextOf(txt::MsgWarning);
    w.host.dialogs->ShowMessage(cannotLocate, title);
    const std::string other =
        w.host.dialogs->ChooseOpenFile("", NativePath(w.MainDir, w.MainDir) + "/settings", "Settings file(*.set)|*.set");
    // A cancelled chooser leaves path and the first error as they were.
    if (!other.empty()) {
      // Set before the second read, so the caller gets the chosen path even if that read fails.
      path = other;
      if (!ReadSett(w, into, path, names, &err)) w.host.dialogs->ShowMessage(cannotLocate, title);
    }
  }
  if (error) *error = err;
  return err.empty();
}

/*
 * Turns a robot's DNA into text in memory, then saves it in one step. The header and the body are
 * written in that order with one shared hash text, from which the closing hash line is computed.
 * Only after a successful save is the user asked about renaming the robot.
 */
#include "storage/dna_writer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/atomic_file.h"
#include "common/stored_paths.h"
#include "dna/dna_hash.h"
#include "dna/dna_listing.h"
#include "dna/dna_words.h"
#include "dna/sysvar_table.h"
#include "world/world_state.h"

namespace {

// The body of the file, one hashed line per instruction up to the first end.
void WriteDnaBody(const World& w, const Dna& dna, std::ostream& f, std::string& hash) {
  const int size = static_cast<int>(dna.size());
  // Unit 0 is never written; the listing begins at index 1.
  for (int i = 1; i < size; ++i) {
    const DnaUnit u = dna[i];
    if (u == kEndUnit) break;
    switch (u.kind) {
      case dk::number:
        // A number right before a store is spelled by SysvarText as a location. Elsewhere the
        // minus sign takes the place of the second blank: 5 gives two blanks and "5", -5 one blank
        // and "-5".
        if (i + 1 < size && dna[i + 1] == DnaUnit{dk::command, cmd::store})
          SaveDnaLine(f, "  " + SysvarText(w, u.value), hash);
        else
          SaveDnaLine(f, (u.value >= 0 ? "  " : " ") + std::to_string(u.value), hash);
        break;
      case dk::memread:
        SaveDnaLine(f, "  *" + SysvarText(w, u.value), hash);
        break;
      case dk::command:
        // The older commands are indented by two blanks, those from addstore on by one.
        if (!CommandWord(u.value).empty())
          SaveDnaLine(f, (u.value <= cmd::dist ? "  " : " ") + std::string(CommandWord(u.value)), hash);
        break;
      case dk::condition:
        if (!CondWord(u.value).empty()) SaveDnaLine(f, "  " + std::string(CondWord(u.value)), hash);
        break;
      case dk::flow:
        // An empty line goes before each cond, setting it apart from what precedes it.
        if (u.value == flw::cond) SaveDnaLine(f, "", hash);
        if (u.value == flw::cond || u.value == flw::start || u.value == flw::stop)
          SaveDnaLine(f, FlowWord(u.value), hash);
        break;
      case dk::logic:
        if (!LogicWord(u.value).empty()) SaveDnaLine(f, LogicWord(u.value), hash);
        break;
      default:
        break;
    }
  }
  // Written even when the DNA holds no end unit or is empty.
  SaveDnaLine(f, "end", hash);
}

}  // namespace

bool WriteDnaFile(World& w, int slot, const std::string& path) {
  if (slot < 1 || slot >= static_cast<int>(w.rob.size()) || path.empty()) return false;
  const RobotRec& r = w.rob[slot];

  std::ostringstream out;
  std::string hashText;
  WriteDnaHeader(w, slot, out, hashText);
  WriteDnaBody(w, r.dna, out, hashText);
  // Bypasses SaveDnaLine, since the hash must be complete before this line can be formed.
  out << "\r\n" << "'#hash: " << DnaHash(hashText, kDnaHashLength) << "\r\n";

  // The reason for a failure is not collected; the caller learns only false.
  if (!WriteFileAtomic(NativePath(w.MainDir, path), out.str(), nullptr)) return false;

  const std::string name = ExtractFileName(path);
  // Declining keeps the old name and still counts as success.
  if (w.host.dialogs->AskYesNo("Do you want to change robot's name to " + name + " ?", "Robot DNA saved"))
    w.rob[slot].specfile = name;
  return true;
}

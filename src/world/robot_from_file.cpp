#include "world/robot_from_file.h"

#include "common/host.h"
#include "common/stored_paths.h"
#include "common/string_table.h"
#include "dna/dna_reader.h"
#include "world/world_state.h"

namespace {

int LoadAsking(World& w, std::string& path, bool species) {
  // The generator as before the first try: a robot from a chosen file takes the
  // draws it would have taken from the file asked for.
  const Rng before = w.rng;
  DnaLoad got = species ? ReadSpeciesRobotFile(w, path) : ReadRobotFile(w, path);
  if (!got.warning.empty()) w.host->ShowMessage(got.warning, "", MsgIcon::Warning);
  if (got.fault == DnaFault::Missing) {
    const std::string chosen = w.host->ChooseOpenFile(got.error, ExtractDir(path), "DNA text (*.txt)");
    if (chosen.empty()) return 0;  // a cancel needs no message
    path = chosen;
    w.rng = before;
    got = ReadRobotFile(w, path);
    if (!got.warning.empty()) w.host->ShowMessage(got.warning, "", MsgIcon::Warning);
    // A chosen file that cannot be read fails like a damaged one.
    if (got.fault == DnaFault::Missing) got = {0, DnaFault::Invalid, path + TextOf(txt::MsgNotValidRobot), {}};
  }
  if (got.fault == DnaFault::Invalid) w.host->ShowMessage(got.error, "", MsgIcon::None);
  return got.slot;
}

}  // namespace

int RobotFromFile(World& w, std::string& path) { return LoadAsking(w, path, false); }

int RobotFromSpeciesFile(World& w, std::string& path) { return LoadAsking(w, path, true); }

#include "world/robot_from_file.h"

#include <cmath>

#include "common/host.h"
#include "common/numeric.h"
#include "common/robot_table.h"
#include "common/stored_paths.h"
#include "common/string_table.h"
#include "dna/dna_bookkeeping.h"
#include "world/league_tag.h"
#include "world/world_state.h"

namespace {

// More than the species of a settings file, so every species keeps its place.
constexpr size_t kMaxCachedDna = 64;

int LoadAsking(World& w, std::string& path, bool species) {
  // The generator as before the first try: a robot from a chosen file takes the
  // draws it would have taken from the file asked for.
  const Rng before = w.rng;
  DnaLoad got = species ? ReadSpeciesRobotFile(w, path) : ReadRobotFile(w, path);
  if (!got.warning.empty()) w.host.dialogs->ShowMessage(got.warning, "", MsgIcon::Warning);
  if (got.fault == DnaFault::Missing) {
    const std::string chosen = w.host.dialogs->ChooseOpenFile(got.error, ExtractDir(path), "DNA text (*.txt)");
    if (chosen.empty()) return 0;  // a cancel needs no message
    path = chosen;
    w.rng = before;
    got = ReadRobotFile(w, path);
    if (!got.warning.empty()) w.host.dialogs->ShowMessage(got.warning, "", MsgIcon::Warning);
    // A chosen file that cannot be read fails like a damaged one.
    if (got.fault == DnaFault::Missing) got = {0, DnaFault::Invalid, path + TextOf(txt::MsgNotValidRobot), {}, {}};
  }
  if (got.fault == DnaFault::Invalid) w.host.dialogs->ShowMessage(got.error, "", MsgIcon::None);
  return got.slot;
}

}  // namespace

DnaLoad ReadRobotFile(World& w, const std::string& path) {
  DnaLoad out;
  const int slot = FreeRobSlot(w);
  if (slot == 0) {
    out.fault = DnaFault::NoSlot;
    return out;
  }
  InitLoadedRobot(w, slot, path);
  out.fault = ParseDnaFile(w, path, slot, out.header, out.error, out.warning);
  if (out.fault != DnaFault::None) {
    // Back to a free slot: nothing of the failed load stays in the table.
    ClearRobot(w.rob[slot]);
    return out;
  }
  InitVarList(w, slot);
  AddReadVars(w, slot);
  MakeGeneTable(w, slot);
  CountDnaCommandsAndTag(w, slot);
  CountDnaConds(w, slot);
  RobotRec& r = w.rob[slot];
  r.dnasize = static_cast<int16_t>(DnaLength(r.dna));
  out.slot = slot;
  return out;
}

DnaLoad ReadSpeciesRobotFile(World& w, const std::string& path) {
  for (const World::ParsedDna& p : w.DnaCache) {
    if (p.path != path) continue;
    const int slot = FreeRobSlot(w);
    if (slot == 0) return {0, DnaFault::NoSlot, {}, {}, {}};
    InitLoadedRobot(w, slot, path);
    RobotRec& r = w.rob[slot];
    // What the file does not decide: the draws of InitLoadedRobot and the serial.
    const int32_t x = r.x, y = r.y, colour = r.robcol, serial = r.serial;
    const float aim = r.aim, aimx = r.aimx, aimy = r.aimy;
    w.Index.PutRecord(slot, p.rec);
    w.Index.Move(slot, x, y);
    r.robcol = colour;
    r.serial = serial;
    w.Index.SetAim(slot, aim);
    r.aimx = aimx;
    r.aimy = aimy;
    return {slot, DnaFault::None, {}, {}, p.head};
  }
  DnaLoad got = ReadRobotFile(w, path);
  if (got.slot != 0 && w.DnaCache.size() < kMaxCachedDna) w.DnaCache.push_back({path, w.rob[got.slot], got.header});
  return got;
}

void InitLoadedRobot(World& w, int slot, const std::string& path) {
  if (slot < 1 || slot >= static_cast<int>(w.rob.size())) return;
  RobotRec& r = w.rob[slot];
  const int32_t x = Random(w.rng, 50, w.CurSett.FieldW);
  const int32_t y = Random(w.rng, 50, w.CurSett.FieldH);
  w.Index.Move(slot, x, y);
  r.startx = 50;
  r.starty = 50;
  w.Index.SetAim(slot, static_cast<float>(Random(w.rng, 0, 628) / 100.0));
  r.aimx = static_cast<float>(std::cos(static_cast<double>(r.aim)));
  r.aimy = static_cast<float>(std::sin(static_cast<double>(r.aim)));
  const int32_t c1 = Random(w.rng, 50, 255);
  const int32_t c2 = Random(w.rng, 50, 255);
  const int32_t c3 = Random(w.rng, 50, 255);
  r.robcol = c1 * 65536 + c2 * 256 + c3;
  r.inuse = num::kTrue;
  r.vx = 0;
  r.isveg = num::kFalse;
  r.nrg = 20000;
  r.defcount = 1;
  r.pos = 1;
  r.sp = 1;
  r.specfile = ExtractFileName(path);
}

int RobotFromFile(World& w, std::string& path) { return LoadAsking(w, path, false); }

int RobotFromSpeciesFile(World& w, std::string& path) { return LoadAsking(w, path, true); }

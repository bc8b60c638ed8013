#include "storage/sim_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "common/atomic_file.h"
#include "common/numeric.h"
#include "common/stored_paths.h"
#include "storage/binary_io.h"
#include "storage/program_folders.h"
#include "storage/robot_record.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

constexpr size_t kMaxSimFileBytes = size_t{1} << 30;
constexpr const char* kLoadTitle = "Load simulation";

// The settings block, item by item, for the writer and the reader alike, so the
// two can never disagree on the order.
template <class Io, class Sett>
void SettingsBlock(Io& io, Sett& s) {
  io.Text(s.AutoRobName);
  io.I16(s.AutoRobEvery);
  io.Text(s.AutoSimName);
  io.I16(s.AutoSimEvery);
  io.I16(s.SpareBool);
  io.F32(s.CostChem, "CostChem");
  io.F32(s.CostCond, "CostCond");
  io.F32(s.CostStore, "CostStore");
  io.I16(s.RecOn);
  io.I16(s.RecSkipVegs);
  io.Text(s.RecFile);
  io.I16(s.SpareInt);
  io.I16(s.NoTies);
  io.I16(s.ExchangeIsProp);
  io.I16(s.ExchangeFixed);
  io.F32(s.ExchangeShare, "ExchangeShare");
  io.I32(s.FieldH);
  io.I16(s.FieldStep);
  io.I32(s.FieldW);
  io.I16(s.CullFarVegs);
  io.I32(s.VegFeed);
  io.I16(s.VegPopCap);
  io.I16(s.VegMin);
  io.F32(s.MutFactor, "MutFactor");
  io.I32(s.SwingHighCycles);
  io.I32(s.SwingLowCycles);
  io.I16(s.MutSwing);
  io.F32(s.Brownian, "Brownian");
  io.F32(s.Friction, "Friction");
  io.F32(s.Gravity, "Gravity");
  io.F32(s.MoveFactor, "MoveFactor");
  io.F32(s.SwimFactor, "SwimFactor");
  io.I16(s.CullMethod);
  io.Text(s.OptText);
  io.I16(s.SpeciesCount);
  io.I16(s.Toroidal);
  io.I32(s.BirthsTotal);
  io.I32(s.CycleCount);
  io.I32(s.SecondsRun);
  // Older files end here.
  io.BeginOptional();
  io.I16(s.PondActive, "PondActive");
  io.I16(s.KineticCost, "KineticCost");
  io.I16(s.LightLevel, "LightLevel");
  io.I16(s.CorpsesOn, "CorpsesOn");
  io.F32(s.DecayAmount, "DecayAmount");
  io.F32(s.LightGradient, "LightGradient");
  io.I16(s.DayCycleOn, "DayCycleOn");
  io.I16(s.DayLength, "DayLength");
  io.I16(s.DecayEvery, "DecayEvery");
  io.I16(s.DecayKind, "DecayKind");
  io.F32(s.CostMove, "CostMove");
  io.I16(s.F1Rules, "F1Rules");
  io.I16(s.RestartOnDeath, "RestartOnDeath");
}

struct SettWriter {
  BinWriter& f;
  void Text(const std::string& v) { f.Text(v); }
  void I16(int16_t v, const char* = nullptr) { f.I16(v); }
  void I32(int32_t v) { f.I32(v); }
  void F32(float v, const char*) { f.F32(v); }
  void BeginOptional() {}
};

// Items after BeginOptional are read only while they are wholly there; the first
// one missing ends the block and it and the rest keep their values. The file may
// end after any of them, never inside one.
struct SettReader {
  BinReader& f;
  bool optional = false;
  bool stopped = false;
  bool Fits(size_t n, const char* name) {
    if (!optional || stopped) return !stopped;
    if (!f.Optional(n, name)) stopped = true;
    return !stopped;
  }
  void Text(std::string& v) { v = f.Text(); }
  void I16(int16_t& v, const char* name = "") {
    if (Fits(2, name)) v = f.I16();
  }
  void I32(int32_t& v) {
    if (Fits(4, "")) v = f.I32();
  }
  void F32(float& v, const char* name) {
    if (!Fits(4, name)) return;
    v = f.F32();
    if (f.Ok() && !std::isfinite(v)) f.Fail(std::string(name) + " is not a finite number");
  }
  void BeginOptional() { optional = true; }
};

void CheckSettings(BinReader& f, const SettRec& s) {
  if (!f.Ok()) return;
  if (s.SpeciesCount < 0 || s.SpeciesCount > kSpeciesSlots)
    f.Fail("there cannot be " + std::to_string(s.SpeciesCount) + " species");
  else if (s.FieldW < 1 || s.FieldW > kMaxFieldSide || s.FieldH < 1 || s.FieldH > kMaxFieldSide)
    f.Fail("a field of " + std::to_string(s.FieldW) + " by " + std::to_string(s.FieldH));
}

// An autosave name is a bare file name in the autosave folder.
std::string SafeAutoName(const World& w, const std::string& name, const char* ext) {
  std::string n = StripControlChars(ExtractFileName(name));
  if (n.empty()) return n;
  if (!IsUnderMainDir(w.MainDir, w.MainDir + "/autosave/" + n + "1" + ext)) return {};
  return n;
}

// File names that came with the file may not lead the program to write outside
// its autosave and database folders.
void TameNames(const World& w, SettRec& s) {
  s.AutoSimName = SafeAutoName(w, s.AutoSimName, ".sim");
  s.AutoRobName = SafeAutoName(w, s.AutoRobName, ".zmf");
  s.RecFile = StripControlChars(s.RecFile);
  if (!s.RecFile.empty() && !InProgramDataFolder(w, "database", s.RecFile)) {
    s.RecFile.clear();
    s.RecOn = 0;
  }
}

using Staged = std::vector<std::pair<int16_t, std::unique_ptr<RobotRec>>>;

// Every tie joins two robots of the file whose ends name each other.
void CheckTies(BinReader& f, const Staged& robots) {
  std::array<int16_t, kRobSlots> at;
  at.fill(-1);
  for (size_t i = 0; i < robots.size(); ++i) at[robots[i].first] = static_cast<int16_t>(i);
  auto where = [](int s, int k) {
    return "robot in slot " + std::to_string(s) + ": tie end " + std::to_string(k);
  };
  // First the partners, then the ends they hold, so the message names the real fault.
  for (const auto& [s, r] : robots) {
    for (int k = 1; k <= kMaxTies && TieInUse(*r, k); ++k) {
      const int p = r->ties[k].partner;
      if (p == s) {
        f.Fail(where(s, k) + " ties the robot to itself");
        return;
      }
      if (at[p] < 0) {
        f.Fail(where(s, k) + " goes to slot " + std::to_string(p) + ", which holds no robot");
        return;
      }
    }
  }
  for (const auto& [s, r] : robots) {
    for (int k = 1; k <= kMaxTies && TieInUse(*r, k); ++k) {
      const TieEnd& e = r->ties[k];
      const RobotRec& p = *robots[at[e.partner]].second;
      if (!TieInUse(p, e.twin) || p.ties[e.twin].partner != s || p.ties[e.twin].twin != k) {
        f.Fail(where(s, k) + " and the end it names in slot " + std::to_string(e.partner) + " do not match");
        return;
      }
    }
  }
}

void Commit(World& w, Staged& robots, SettRec& sett) {
  int16_t top = 0;
  for (const auto& [s, r] : robots) top = std::max(top, s);
  w.RobList.deleteall();
  // Nothing of the old world may stay in a slot: up to the higher of the two tops
  // every slot is cleared, above it only a slot that still claims to be in use.
  const int clearTo = std::max<int>(std::min<int>(w.TopSlot, kMaxRobs), top);
  for (int s = 1; s <= kMaxRobs; ++s)
    if (s <= clearTo || w.rob[s].inuse != 0) ClearRobot(w.rob[s]);
  // The old run's shots, queued births and deaths name robots that are gone.
  w.Shots.clear();
  w.Shots.shrink_to_fit();
  w.TopShot = 0;
  w.Cycle.ReproList.clear();
  w.Cycle.KillList.clear();
  w.HeldRob = 0;
  w.FocusRob = 0;

  int32_t serial = 0;
  for (auto& [s, r] : robots) {
    w.Index.PutRecord(s, std::move(*r));
    RebuildLoadedRobot(w, s, ++serial);
    w.RobList.addrobot(s, w.rob[s].x);
  }
  w.TopSlot = top;
  w.FreeHint = 1;
  w.LastSerial = serial;
  w.CurSett = std::move(sett);
  MarkTableEnds(w, static_cast<int32_t>(std::min<int64_t>(2LL * w.CurSett.FieldW, INT32_MAX)));
  w.Index.Clear();
  w.Index.Rebuild(w.RobList);
}

}  // namespace

std::string SimFileBytes(const World& w) {
  BinWriter f;
  const int top = std::min<int>(w.TopSlot, kMaxRobs);
  for (int s = 1; s <= top; ++s) {
    if (w.rob[s].inuse == 0) continue;
    f.I16(static_cast<int16_t>(s));
    WriteRobotRec(f, w, s);
  }
  f.I16(0);
  SettWriter io{f};
  SettingsBlock(io, w.CurSett);
  return f.Take();
}

bool WriteSimFile(World& w, const std::string& path, std::string* error) {
  return WriteFileAtomic(NativePath(w.MainDir, path), SimFileBytes(w), error);
}

bool ReadSimData(World& w, std::string_view data, std::string* error) {
  BinReader f(data);
  Staged robots;
  std::vector<bool> seen(kRobSlots, false);
  for (;;) {
    f.SetContext(robots.empty() ? "first robot" : "robot after slot " + std::to_string(robots.back().first));
    const int16_t s = f.I16();
    if (!f.Ok() || s <= 0) break;
    if (s > kMaxRobs) {
      f.Fail("a robot in slot " + std::to_string(s));
      break;
    }
    if (seen[s]) {
      f.Fail("slot " + std::to_string(s) + " is stored twice");
      break;
    }
    seen[s] = true;
    f.SetContext("robot in slot " + std::to_string(s));
    auto r = std::make_unique<RobotRec>();
    int16_t stored = 0;  // the record repeats the slot; the one before it counts
    if (!ReadRobotRec(f, *r, stored)) break;
    robots.emplace_back(s, std::move(r));
  }

  SettRec sett = w.CurSett;
  if (f.Ok()) {
    f.SetContext("settings");
    SettReader io{f};
    SettingsBlock(io, sett);
    f.ExpectEnd("the settings");
    CheckSettings(f, sett);
  }
  if (f.Ok()) {
    f.SetContext("");
    CheckTies(f, robots);
  }
  if (!f.Ok()) {
    if (error) *error = f.Error();
    return false;
  }
  TameNames(w, sett);
  Commit(w, robots, sett);
  return true;
}

bool ReadSimFile(World& w, const std::string& path, std::string* error) {
  std::string data, why;
  const std::string file = NativePath(w.MainDir, path);
  bool ok = ReadFileBytes(file, data, kMaxSimFileBytes, &why);
  if (ok) {
    ok = ReadSimData(w, data, &why);
    if (!ok) why = file + ": " + why;
  }
  if (!ok) {
    w.host.dialogs->ShowMessage("The simulation was not loaded.\n" + why, kLoadTitle, MsgIcon::Warning);
    if (error) *error = why;
  }
  return ok;
}


#include "storage/robot_record.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "common/cp1252.h"
#include "common/numeric.h"
#include "common/world.h"
#include "dna/dna_bookkeeping.h"
#include "storage/binary_io.h"
#include "world/motion.h"
#include "world/ties.h"

namespace {

constexpr int kLastDnaKind = dk::logic;
// The reader and the editing operations let an array reach two past the longest DNA.
constexpr int32_t kMaxDnaElements = kMaxDnaLength + 2;

bool ValidPartner(int p) { return p >= 1 && p <= kMaxRobs; }

float Real(BinReader& f, const char* name) {
  const float v = f.F32();
  if (f.Ok() && !std::isfinite(v)) f.Fail(std::string(name) + " is not a finite number");
  return v;
}

int32_t Coord(BinReader& f, const char* name) {
  const int32_t v = f.I32();
  if (f.Ok() && std::llabs(static_cast<long long>(v)) > kMaxStoredCoord)
    f.Fail(std::string(name) + " " + std::to_string(v) + " lies far outside any field");
  return v;
}

void ReadTies(BinReader& f, RobotRec& r) {
  for (int k = 0; k < kTieSlots; ++k) {
    const TieEndDisk d = ReadTieEndDisk(f);
    if (!f.Ok()) return;
    if (!std::isfinite(d.ang) || !std::isfinite(d.bend)) {
      f.Fail("tie end " + std::to_string(k) + " holds an angle that is not a finite number");
      return;
    }
    TieEndFromDisk(d, r.ties[k]);
  }
  // The ends in use are the first of 1..4; whatever lies after them is no tie.
  int k = 1;
  for (; k <= kMaxTies && ValidPartner(r.ties[k].partner); ++k) {
    const int twin = r.ties[k].twin;
    if (twin < 1 || twin > kMaxTies) {
      f.Fail("tie end " + std::to_string(k) + " names end " + std::to_string(twin) + " of its partner");
      return;
    }
  }
  for (; k <= kMaxTies; ++k) r.ties[k] = TieEnd{};
}

void ReadDna(BinReader& f, Dna& dna) {
  const int16_t dims = f.I16();
  const int32_t count = f.I32();
  const int32_t lower = f.I32();
  if (!f.Ok()) return;
  if (dims != 1 || lower != 0) {
    f.Fail("the DNA is not a list from index 0 (" + std::to_string(dims) + " dimensions, lower bound " +
           std::to_string(lower) + ")");
    return;
  }
  if (count < 0 || count > kMaxDnaElements) {
    f.Fail("a DNA of " + std::to_string(count) + " instructions");
    return;
  }
  if (!f.Has(static_cast<size_t>(count) * 3)) {
    f.Fail("the DNA of " + std::to_string(count) + " instructions runs past the end of the file");
    return;
  }
  dna.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    DnaUnit& u = dna[static_cast<size_t>(i)];
    u.kind = f.U8();
    u.value = f.I16();
    if (u.kind > kLastDnaKind) {
      f.Fail("DNA instruction " + std::to_string(i) + " is of unknown kind " + std::to_string(u.kind));
      return;
    }
  }
}

// Items 32..38; reading stops at the first one that is not wholly there.
void ReadTail(BinReader& f, RobotRec& r) {
  if (!f.Has(4)) return;
  r.body = Real(f, "body");
  if (!f.Has(4)) return;
  r.buoyancy = Real(f, "buoyancy");
  if (!f.Has(2)) return;
  r.corpse = f.I16();
  float* const stores[] = {&r.pwaste, &r.waste, &r.poison, &r.venom};
  const char* const names[] = {"pwaste", "waste", "poison", "venom"};
  for (int i = 0; i < 4; ++i) {
    if (!f.Has(4)) return;
    *stores[i] = Real(f, names[i]);
  }
}

}  // namespace

bool HasHardenedTie(const RobotRec& r) {
  for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k)
    if (r.ties[k].angfixed != 0) return true;
  return false;
}

TieEndDisk TieEndToDisk(const TieEnd& e) {
  TieEndDisk d;
  d.port = e.port;
  d.partner = e.partner;
  d.twin = e.twin;
  d.ang = e.ang;
  d.bend = e.bend;
  d.angfixed = e.angfixed;
  d.restlen = e.restlen;
  d.shrink = e.shrink;
  d.reserved1 = e.reserved1;
  d.countdown = e.countdown;
  d.reserved2 = e.reserved2;
  d.passive = e.passive;
  d.nrgflash = e.nrgflash;
  d.memflash = e.memflash;
  return d;
}

void TieEndFromDisk(const TieEndDisk& d, TieEnd& e) {
  e.port = d.port;
  e.partner = d.partner;
  e.twin = d.twin;
  e.ang = d.ang;
  e.bend = d.bend;
  e.angfixed = d.angfixed;
  e.restlen = d.restlen;
  e.shrink = d.shrink;
  e.reserved1 = d.reserved1;
  e.countdown = d.countdown;
  e.reserved2 = d.reserved2;
  e.passive = d.passive;
  e.nrgflash = d.nrgflash;
  e.memflash = d.memflash;
}

void WriteTieEndDisk(BinWriter& f, const TieEndDisk& d) {
  f.I16(d.port);
  f.I16(d.partner);
  f.U8(d.twin);
  f.F32(d.ang);
  f.F32(d.bend);
  f.I16(d.angfixed);
  f.I32(d.restlen);
  f.I32(d.shrink);
  f.I16(d.reserved1);
  f.I16(d.countdown);
  f.I16(d.reserved2);
  f.I16(d.passive);
  f.I16(d.nrgflash);
  f.I16(d.memflash);
}

TieEndDisk ReadTieEndDisk(BinReader& f) {
  TieEndDisk d;
  d.port = f.I16();
  d.partner = f.I16();
  d.twin = f.U8();
  d.ang = f.F32();
  d.bend = f.F32();
  d.angfixed = f.I16();
  d.restlen = f.I32();
  d.shrink = f.I32();
  d.reserved1 = f.I16();
  d.countdown = f.I16();
  d.reserved2 = f.I16();
  d.passive = f.I16();
  d.nrgflash = f.I16();
  d.memflash = f.I16();
  return d;
}

void WriteRobotRec(BinWriter& f, const World& w, int slot) { WriteRobotRec(f, w.rob[slot], static_cast<int16_t>(slot)); }

void WriteRobotRec(BinWriter& f, const RobotRec& r, int16_t slot) {
  f.I16(slot);
  f.I16(r.isveg);
  f.I16(r.wall);
  f.I16(r.fixed);
  f.I32(r.x);
  f.I32(r.y);
  f.F32(r.vx);
  f.F32(r.vy);
  f.F32(r.aim);
  f.F32(r.tieangcorr);
  f.F32(r.spareang);
  for (const TieEnd& e : r.ties) WriteTieEndDisk(f, TieEndToDisk(e));
  f.F32(r.nrg);
  for (int i = 1; i <= kMaxDefs; ++i) {
    f.Text(Utf8ToCp1252(r.defs[i].name));
    f.I16(r.defs[i].value);
  }
  f.I16(r.defcount);
  for (int16_t m : r.mem) f.I16(m);
  f.I16(1);
  f.I32(static_cast<int32_t>(r.dna.size()));
  f.I32(0);
  for (const DnaUnit& u : r.dna) {
    f.U8(u.kind);
    f.I16(u.value);
  }
  for (int32_t m : r.mutrates) f.I32(m);
  f.I16(r.sons);
  f.I16(r.mutcount);
  f.I16(r.newmuts);
  f.I32(r.parentserial);
  f.I32(r.age);
  f.I32(r.borncycle);
  f.I16(r.genecount);
  f.I16(r.generation);
  f.Text(Utf8ToCp1252(r.sender));
  f.Text(Utf8ToCp1252(r.specfile));
  f.I16(r.dnasize);
  for (int16_t s : r.Skin) f.I16(s);
  f.I32(r.robcol);
  f.F32(r.body);
  f.F32(r.buoyancy);
  f.I16(r.corpse);
  f.F32(r.pwaste);
  f.F32(r.waste);
  f.F32(r.poison);
  f.F32(r.venom);
}

bool ReadRobotRec(BinReader& f, RobotRec& r, int16_t& storedSlot) {
  storedSlot = f.I16();
  r.isveg = f.I16();
  r.wall = f.I16();
  r.fixed = f.I16();
  r.x = Coord(f, "x");
  r.y = Coord(f, "y");
  r.vx = Real(f, "vx");
  r.vy = Real(f, "vy");
  r.aim = Real(f, "aim");
  r.tieangcorr = Real(f, "tieangcorr");
  r.spareang = Real(f, "spareang");
  ReadTies(f, r);
  r.nrg = Real(f, "nrg");
  if (!f.Ok()) return false;

  for (int i = 1; i <= kMaxDefs; ++i) {
    // Names go into DNA listings and text files: no line breaks or other controls.
    r.defs[i].name = StripControlChars(Cp1252ToUtf8(f.Text()));
    r.defs[i].value = f.I16();
  }
  r.defcount = f.I16();
  if (f.Ok() && (r.defcount < 0 || r.defcount > kMaxDefs))
    f.Fail("a robot cannot have " + std::to_string(r.defcount) + " defs");
  for (int16_t& m : r.mem) m = f.I16();
  if (!f.Ok()) return false;

  ReadDna(f, r.dna);
  if (!f.Ok()) return false;

  for (int32_t& m : r.mutrates) m = f.I32();
  r.sons = f.I16();
  r.mutcount = f.I16();
  r.newmuts = f.I16();
  r.parentserial = f.I32();
  r.age = f.I32();
  r.borncycle = f.I32();
  r.genecount = f.I16();
  r.generation = f.I16();
  // Both come from other users' files and are shown and written out again.
  r.sender = StripControlChars(Cp1252ToUtf8(f.Text()));
  r.specfile = StripControlChars(Cp1252ToUtf8(f.Text()));
  r.dnasize = f.I16();
  for (int16_t& s : r.Skin) s = f.I16();
  r.robcol = f.I32();
  if (!f.Ok()) return false;

  ReadTail(f, r);
  if (!f.Ok()) return false;
  if (r.body < 1) r.body = 1000;
  r.radius = r.body / 800;
  r.inuse = num::kTrue;
  return true;
}

int32_t NextFreeSerial(const World& w) {
  int32_t top = w.LastSerial;
  const int last = std::min<int>(w.TopSlot, kMaxRobs);
  for (int s = 1; s <= last; ++s)
    if (w.rob[s].inuse != 0 && w.rob[s].serial > top) top = w.rob[s].serial;
  return top < INT32_MAX ? top + 1 : top;
}

void RebuildLoadedRobot(World& w, int slot, int32_t serial) {
  RobotRec& r = w.rob[slot];
  r.inuse = num::kTrue;
  r.dead = 0;
  r.serial = serial;
  InitVarList(w, slot);
  AddReadVars(w, slot);
  MakeGeneTable(w, slot);
  CountDnaCommands(w, slot);
  CountDnaConds(w, slot);
  r.dnasize = static_cast<int16_t>(std::min(DnaLength(r.dna), 32767));
  // Not stored: what a new robot of this body would have. A saved world was
  // evolving, so its robots go on mutating.
  r.mass = RobotMass(r.body, r.shell);
  r.MutEnabled = num::kTrue;
  r.console = nullptr;
  r.highlighted = 0;
  r.multibot = num::Flag(HasHardenedTie(r));
}

bool ReadOneRobot(World& w, BinReader& f, int slot, int16_t& storedSlot) {
  if (slot < 1 || slot > kMaxRobs) {
    f.Fail("no robot slot " + std::to_string(slot));
    return false;
  }
  auto staged = std::make_unique<RobotRec>();
  if (!ReadRobotRec(f, *staged, storedSlot)) return false;
  const int32_t serial = NextFreeSerial(w);
  w.rob[slot] = std::move(*staged);
  RebuildLoadedRobot(w, slot, serial);
  if (serial > w.LastSerial) w.LastSerial = serial;
  return true;
}

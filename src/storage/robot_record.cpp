#include "storage/robot_record.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "common/cp1252.h"
#include "common/numeric.h"
#include "common/robot_table.h"
#include "dna/dna_bookkeeping.h"
#include "storage/binary_io.h"
#include "world/league_tag.h"
#include "world/motion.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

constexpr int kLastDnaKind = dk::logic;
// The reader and the editing operations let an array reach two past the longest DNA.
constexpr int32_t kMaxDnaElements = kMaxDnaLength + 2;

// A text as the record stores it. Texts inside the program are UTF-8, but a name
// read from a text file written in the code page (a DNA header, a species file in
// a settings file) arrives as its own bytes: those are stored as they are, so its
// letters are not lost.
std::string DiskText(const std::string& v) { return IsUtf8(v) ? Utf8ToCp1252(v) : v; }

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
  for (; k <= kMaxTies && IsRobotSlot(r.ties[k].partner); ++k) {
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

namespace {

void Item(BinWriter& f, int16_t v) { f.I16(v); }
void Item(BinWriter& f, int32_t v) { f.I32(v); }
void Item(BinWriter& f, uint8_t v) { f.U8(v); }
void Item(BinWriter& f, float v) { f.F32(v); }
void Item(BinReader& f, int16_t& v) { v = f.I16(); }
void Item(BinReader& f, int32_t& v) { v = f.I32(); }
void Item(BinReader& f, uint8_t& v) { v = f.U8(); }
void Item(BinReader& f, float& v) { v = f.F32(); }

// The 35 bytes of a tie end, for the writer (BinWriter) and the reader (BinReader)
// alike: each item goes through the one call of the same name in both.
template <class Io, class D>
void TieEndFields(Io& f, D& d) {
  Item(f, d.port);
  Item(f, d.partner);
  Item(f, d.twin);
  Item(f, d.ang);
  Item(f, d.bend);
  Item(f, d.angfixed);
  Item(f, d.restlen);
  Item(f, d.shrink);
  Item(f, d.reserved1);
  Item(f, d.countdown);
  Item(f, d.reserved2);
  Item(f, d.passive);
  Item(f, d.nrgflash);
  Item(f, d.memflash);
}

}  // namespace

void WriteTieEndDisk(BinWriter& f, const TieEndDisk& d) { TieEndFields(f, d); }

TieEndDisk ReadTieEndDisk(BinReader& f) {
  TieEndDisk d;
  TieEndFields(f, d);
  return d;
}

void WriteRobotRec(BinWriter& f, const World& w, int slot) { WriteRobotRec(f, w.rob[slot], static_cast<int16_t>(slot)); }

namespace {

// The record's items after the slot, in their order, for the writer and the reader
// alike, so the two can never disagree. Io is RecordOut or RecordIn; the reader
// stops at the first section that failed, and at the end of an older file's record.
template <class Io, class R>
void RobotFields(Io& io, R& r) {
  io.I16(r.isveg);
  io.I16(r.wall);
  io.I16(r.fixed);
  io.Coord(r.x, "x");
  io.Coord(r.y, "y");
  io.Real(r.vx, "vx");
  io.Real(r.vy, "vy");
  io.Real(r.aim, "aim");
  io.Real(r.tieangcorr, "tieangcorr");
  io.Real(r.spareang, "spareang");
  io.Ties(r);
  io.Real(r.nrg, "nrg");
  if (!io.Ok()) return;

  for (int i = 1; i <= kMaxDefs; ++i) {
    io.Name(r.defs[i].name);
    io.I16(r.defs[i].value);
  }
  io.Count(r.defcount, kMaxDefs, "defs");
  for (int c = 0; c < kMemCells; ++c) io.I16(r.mem[c]);
  if (!io.Ok()) return;

  io.Dna(r.dna);
  if (!io.Ok()) return;

  for (auto& m : r.mutrates) io.I32(m);
  io.I16(r.sons);
  io.I16(r.mutcount);
  io.I16(r.newmuts);
  io.I32(r.parentserial);
  io.I32(r.age);
  io.I32(r.borncycle);
  io.I16(r.genecount);
  io.I16(r.generation);
  io.Name(r.sender);
  io.Name(r.specfile);
  io.I16(r.dnasize);
  for (auto& s : r.Skin) io.I16(s);
  io.I32(r.robcol);
  if (!io.Ok()) return;

  // The tail came later: an older file's record stops before any of its items,
  // and may stop after any of them, never inside one.
  if (!io.More(4, "body")) return;
  io.Real(r.body, "body");
  if (!io.More(4, "buoyancy")) return;
  io.Real(r.buoyancy, "buoyancy");
  if (!io.More(2, "corpse")) return;
  io.I16(r.corpse);
  if (!io.More(4, "pwaste")) return;
  io.Real(r.pwaste, "pwaste");
  if (!io.More(4, "waste")) return;
  io.Real(r.waste, "waste");
  if (!io.More(4, "poison")) return;
  io.Real(r.poison, "poison");
  if (!io.More(4, "venom")) return;
  io.Real(r.venom, "venom");
}

struct RecordOut {
  BinWriter& f;
  void I16(int16_t v) { f.I16(v); }
  void I32(int32_t v) { f.I32(v); }
  void Coord(int32_t v, const char*) { f.I32(v); }
  void Real(float v, const char*) { f.F32(v); }
  void Ties(const RobotRec& r) {
    for (const TieEnd& e : r.ties) WriteTieEndDisk(f, TieEndToDisk(e));
  }
  void Name(const std::string& v) { f.Text(DiskText(v)); }
  void Count(int16_t v, int, const char*) { f.I16(v); }
  void Dna(const ::Dna& dna) {
    f.I16(1);
    f.I32(static_cast<int32_t>(dna.size()));
    f.I32(0);
    for (const DnaUnit& u : dna) {
      f.U8(u.kind);
      f.I16(u.value);
    }
  }
  bool Ok() const { return true; }
  bool More(size_t, const char*) const { return true; }
};

struct RecordIn {
  BinReader& f;
  void I16(int16_t& v) { v = f.I16(); }
  void I32(int32_t& v) { v = f.I32(); }
  void Coord(int32_t& v, const char* name) { v = ::Coord(f, name); }
  void Real(float& v, const char* name) { v = ::Real(f, name); }
  // The place of a record not in the table yet: the table's index takes it in with the record.
  void Coord(PlaceField<int32_t>& v, const char* name) { v.SetUnsynced(::Coord(f, name)); }
  void Real(PlaceField<float>& v, const char* name) { v.SetUnsynced(::Real(f, name)); }
  void Ties(RobotRec& r) { ReadTies(f, r); }
  // Names go into DNA listings and text files, and come from other users' files:
  // no line breaks or other controls.
  void Name(std::string& v) { v = StripControlChars(Cp1252ToUtf8(f.Text())); }
  void Count(int16_t& v, int most, const char* what) {
    v = f.I16();
    if (f.Ok() && (v < 0 || v > most)) f.Fail("a robot cannot have " + std::to_string(v) + " " + what);
  }
  void Dna(::Dna& dna) { ReadDna(f, dna); }
  bool Ok() const { return f.Ok(); }
  bool More(size_t bytes, const char* what) { return f.Optional(bytes, what); }
};

}  // namespace

void WriteRobotRec(BinWriter& f, const RobotRec& r, int16_t slot) {
  f.I16(slot);
  RecordOut out{f};
  RobotFields(out, r);
}

bool ReadRobotRec(BinReader& f, RobotRec& r, int16_t& storedSlot) {
  storedSlot = f.I16();
  RecordIn in{f};
  RobotFields(in, r);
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
  CountDnaCommandsAndTag(w, slot);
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
  w.Index.PutRecord(slot, std::move(*staged));
  RebuildLoadedRobot(w, slot, serial);
  if (serial > w.LastSerial) w.LastSerial = serial;
  return true;
}

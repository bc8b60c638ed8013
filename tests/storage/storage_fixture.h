// Shared pieces of the storage tests: the robots and settings that the fixture
// files under tests/data/storage hold (made by make_fixtures.py from the layout),
// and little-endian peeks into byte strings.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "world/world_state.h"

namespace storagetest {

// A path that cannot be opened gives an empty string and no error, so a missing fixture shows up
// only in later checks, such as the out_of_range that the peeks throw.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The casts to uint8_t keep a negative char from spreading its sign over the other byte: FD FF
// gives 0xFD | 0xFF00 = 0xFFFD, which is -3.
inline int16_t Peek16(const std::string& b, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(b.at(at)) | (static_cast<uint8_t>(b.at(at + 1)) << 8));
}
inline int32_t Peek32(const std::string& b, size_t at) {
  uint32_t u = 0;
  // Runs from the highest byte down, so the byte at `at` ends up lowest: 2C 01 00 00 becomes
  // 0x12C, 300.
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(b.at(at + i));
  return static_cast<int32_t>(u);
}
inline float PeekF(const std::string& b, size_t at) {
  const int32_t v = Peek32(b, at);
  float f;
  // Copies the bit pattern; a cast from v would convert the integer's value instead.
  std::memcpy(&f, &v, 4);
  return f;
}
// Overwrites bytes in place and never lengthens b. If only the second byte lies past the end, the
// first is already changed when at() throws.
inline void Poke16(std::string& b, size_t at, int16_t v) {
  b.at(at) = static_cast<char>(v & 0xFF);
  b.at(at + 1) = static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}
inline void Poke32(std::string& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
// Stores the float's bits, lowest byte first: -2.25f is 0xC0100000 and is written as 00 00 10 C0.
inline void PokeF(std::string& b, size_t at, float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  Poke32(b, at, v);
}

// cond *.nrg 100 > start 10 1 store stop end, and a spare element after the end.
inline Dna FixtureDna() {
  return {{0, 0}, {4, 1}, {1, 310}, {0, 100}, {3, 2}, {4, 2}, {0, 10}, {0, 1}, {2, 1}, {4, 3}, {4, 4}, {0, 0}};
}

// The robot of make_fixtures.py's record(), as a file holds it; its ties are left
// to the caller.
inline void FixtureRecord(RobotRec& r, int32_t x, int32_t y, const std::string& specfile, const std::string& sender,
                          float body, bool withDefs, int seed) {
  r.inuse = -1;
  r.x.SetUnsynced(x);
  r.y.SetUnsynced(y);
  r.vx = 1.5f + seed;
  r.vy = -2.25f;
  r.aim.SetUnsynced(3.0f);
  r.tieangcorr = 0.5f;
  r.spareang = 0.25f;
  r.nrg = 2500.0f + seed;
  if (withDefs) {
    r.defs[1] = {"food", 50};
    r.defs[2] = {"arm", 7};
    r.defcount = 2;
  }
  r.mem[1] = 100;
  r.mem[500] = -3;
  r.mem[1000] = 32000;
  r.dna = FixtureDna();
  for (int i = 0; i < 21; ++i) r.mutrates[i] = i * 10;
  r.sons = 3;
  r.mutcount = 4;
  r.newmuts = 1;
  r.parentserial = 77;
  r.age = 1234;
  r.borncycle = 555;
  r.genecount = 1;
  r.generation = 9;
  r.sender = sender;
  r.specfile = specfile;
  r.dnasize = 10;
  for (int i = 0; i < 14; ++i) r.Skin[i] = static_cast<int16_t>(i * 5);
  r.robcol = 0x00FF00;
  r.body = body;
  r.radius = body / 800;
  r.buoyancy = 0.5f;
  r.pwaste = 1.5f;
  r.waste = 2.5f;
  r.poison = 3.5f;
  r.venom = 4.5f;
}

// The same robot in slot n of world w, placed through the world's index.
inline void FixtureRobot(World& w, int n, int32_t x, int32_t y, const std::string& specfile, const std::string& sender,
                         float body, bool withDefs, int seed) {
  FixtureRecord(w.rob[n], x, y, specfile, sender, body, withDefs, seed);
  w.Index.Move(n, x, y);
}

// The two tied cells of two_cells.zmf in slots 2 (saved from) and 1.
inline void FixturePair(World& w) {
  FixtureRobot(w, 2, 100, 200, "Alga_Minimalis.txt", "Friend", 1600, true, 0);
  FixtureRobot(w, 1, 300, 200, "Beta.txt", "", 800, false, 1);
  TieEnd a;
  a.port = 7, a.partner = 1, a.twin = 1, a.ang = 0.75f, a.bend = 0.125f, a.angfixed = -1, a.restlen = 300,
  a.shrink = 12, a.reserved1 = 3, a.countdown = 20, a.reserved2 = 4, a.passive = 0, a.nrgflash = -1, a.memflash = 0;
  TieEnd b;
  b.port = 7, b.partner = 2, b.twin = 1, b.ang = -0.75f, b.bend = -0.125f, b.angfixed = 0, b.restlen = 300,
  b.shrink = 12, b.countdown = 20, b.passive = -1, b.memflash = -1;
  a.shareflash = -1;  // not stored: must not change the bytes
  w.rob[2].ties[1] = a;
  w.rob[1].ties[1] = b;
  if (w.TopSlot < 2) w.TopSlot = 2;
}

// The settings block of make_fixtures.py's settings().
inline void FixtureSettings(SettRec& s, bool full) {
  s.AutoRobName = "BestRob", s.AutoRobEvery = 5, s.AutoSimName = "AutoSavedSim", s.AutoSimEvery = 10;
  s.SpareBool = -1, s.CostChem = 0.5f, s.CostCond = 0.25f, s.CostStore = 0.125f, s.RecOn = 0, s.RecSkipVegs = -1;
  s.RecFile = "", s.SpareInt = 12, s.NoTies = 0, s.ExchangeIsProp = -1, s.ExchangeFixed = 15;
  s.ExchangeShare = 1.5f, s.FieldH = 12000, s.FieldStep = 18, s.FieldW = 16000, s.CullFarVegs = -1;
  s.VegFeed = 2100, s.VegPopCap = 220, s.VegMin = 23, s.MutFactor = 2.0f, s.SwingHighCycles = 2500;
  s.SwingLowCycles = 2600, s.MutSwing = -1, s.Brownian = 0.75f, s.Friction = 0.0625f, s.Gravity = 0.375f;
  s.MoveFactor = 1.25f, s.SwimFactor = 3.5f, s.CullMethod = 2, s.OptText = "opt", s.SpeciesCount = 3;
  s.Toroidal = -1, s.BirthsTotal = 3700, s.CycleCount = 3800, s.SecondsRun = 3900;
  // A short block ends here: the fields below keep what the caller had in s, which lets a test
  // tell stored values from untouched ones.
  if (!full) return;
  s.PondActive = -1, s.KineticCost = -1, s.LightLevel = 42, s.CorpsesOn = -1, s.DecayAmount = 4.5f;
  s.LightGradient = 0.875f, s.DayCycleOn = -1, s.DayLength = 470, s.DecayEvery = 48, s.DecayKind = 2;
  s.CostMove = 5.25f, s.F1Rules = -1, s.RestartOnDeath = -1;
}

}  // namespace storagetest

// One object of the world (animal, vegetable, corpse, wall) and the table sizes.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "common/cell_memory.h"
#include "common/dna_unit.h"
#include "common/tie_end.h"

inline constexpr int kMaxRobs = 5000;        // usable slots 1..5000
inline constexpr int kRobSlots = kMaxRobs + 1;
inline constexpr int kStackSize = 20;        // stack entries 1..20
inline constexpr int kMaxDefs = 50;          // defs 1..50
inline constexpr int kMaxGenes = 1000;       // genes(1..1000), 0-terminated
inline constexpr int kMaxVars = 1000;        // varlist(1..1000)
inline constexpr int kMutRateSlots = 21;     // mutrates(0..20), 0..14 used
inline constexpr int kMutRates = 15;
inline constexpr int kSkinSlots = 14;
inline constexpr int kRobotBox = 120;        // the side of the box a robot is drawn in, in field units

// The float bits of a body and shell, the mass they give and its speed cap; the
// starting values belong to body 0 and shell 0.
struct MassMemo {
  uint32_t body = 0, shell = 0;
  float mass = 1;     // RobotMass(body, shell)
  double maxvel = 60;  // 30 / (mass / 2)
};

// A robot's x, y or aim, read as a plain number anywhere. Nothing outside the
// record assigns one: the world keeps copies of every robot's place and of its
// aim's cosine and sine in its neighbour index, so a robot of the table moves and
// turns through that index, which writes the number with SetUnsynced and its
// copies with it. The only other writer is a file reader filling a record that is
// not in the table yet. (A test holds the sources to that.)
template <class T>
class PlaceField {
 public:
  constexpr PlaceField() = default;
  constexpr PlaceField(const PlaceField&) = default;
  constexpr operator T() const { return v_; }
  // The number alone, without the copies kept of it.
  constexpr void SetUnsynced(T v) { v_ = v; }

 private:
  friend struct RobotRec;  // a record copied or moved as a whole takes it along
  constexpr PlaceField& operator=(const PlaceField&) = default;
  T v_{};
};

struct alignas(64) RobotRec {
  int16_t inuse = 0;
  float radius = 0;
  int16_t shape = 0;
  int16_t isveg = 0;
  int16_t wall = 0;
  int16_t corpse = 0;
  int16_t fixed = 0;
  PlaceField<int32_t> x;
  PlaceField<int32_t> y;
  int32_t startx = 0;
  int32_t starty = 0;
  float vx = 0;
  float vy = 0;
  float ax = 0;
  float ay = 0;
  PlaceField<float> aim;
  float aimx = 0;
  float aimy = 0;
  float skinaim = 0;
  float tieangcorr = 0;
  float spareang = 0;
  int32_t backvel = 0;
  std::array<TieEnd, kTieSlots> ties{};
  int16_t xrank = 0;
  std::array<int16_t, 13> cmdcounts{};
  float nrg = 0;
  int32_t oldnrg = 0;
  float body = 0;
  float oldbody = 0;
  float multibody = 0;
  float mass = 0;
  float shell = 0;
  float slime = 0;
  float waste = 0;
  float pwaste = 0;
  float poison = 0;
  float venom = 0;
  int16_t paralyzed = 0;
  float paraleft = 0;
  float tiecount = 0;
  int16_t multibot = 0;
  int16_t poisoned = 0;
  float poisleft = 0;
  float buoyancy = 0;
  int16_t decaycount = 0;
  int32_t killcount = 0;
  int16_t dead = 0;
  int16_t poisonloc = 0;
  int16_t paraloc = 0;
  int16_t paraval = 0;
  int16_t virustimer = 0;
  int16_t eyetarget = 0;
  int32_t eyetargetserial = 0;
  int16_t useseyes = 0;
  int32_t serial = 0;
  int16_t MutEnabled = 0;
  int16_t condcount = 0;
  void* console = nullptr;  // owned by the window layer; the core only tests and passes it
  int32_t age = 0;
  int16_t genecount = 0;
  int16_t dnasize = 0;
  int32_t robcol = 0;
  // What the DNA turn reads and writes every cycle; the life pass reads the DNA's
  // start too, so its handle sits with the leading fields.
  Dna dna;
  int16_t pos = 0;
  std::array<int16_t, kStackSize + 1> stack{};
  int16_t sp = 0;
  // The mass and speed cap of the body and shell last moved with (world/motion.cpp):
  // they change far less often than they are needed, and the divisions behind them
  // lie on the path of every move. In the room before the cells; no field moves.
  MassMemo massmemo;
  alignas(64) CellMemory mem;
  std::array<int16_t, kMaxGenes + 2> genes{};  // genes(1..1000) and room for the 0 after a full table
  // Read at births, loads, saves and redraws, not by the passes of a cycle: kept
  // behind the hot part so that a pass over the robots touches only its first lines.
  std::array<DefEntry, kMaxDefs + 1> defs{};
  int16_t defcount = 0;
  int16_t varcount = 0;
  std::array<int16_t, kMaxVars + 1> varlist{};
  std::array<int32_t, kMutRateSlots> mutrates{};
  int16_t sons = 0;
  int16_t mutcount = 0;
  int16_t newmuts = 0;
  int32_t parentserial = 0;
  int32_t borncycle = 0;
  int16_t generation = 0;
  std::string sender;
  std::string specfile;
  std::string mutlog;
  std::array<int16_t, kSkinSlots> Skin{};
  std::array<int16_t, kSkinSlots> skinpts{};
  int16_t highlighted = 0;

  // Memory access that never leaves mem(0..1000): a read outside gives 0, a store outside does nothing.
  int16_t Mem(int cellno) const { return (cellno >= 0 && cellno < kMemCells) ? mem[cellno] : 0; }
  void SetMem(int cellno, int16_t v) {
    if (cellno >= 0 && cellno < kMemCells) mem[cellno] = v;
  }
};

// Back to a never-used slot, keeping the DNA array's capacity.
void ClearRobot(RobotRec& r);

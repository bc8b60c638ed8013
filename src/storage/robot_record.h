// One robot as simulation and organism files store it: a fixed run of binary items
// taken from its RobotRec, readable by every installation byte for byte.
//
//   head (425 bytes): stored slot, isveg, wall, fixed, x, y, vx, vy, aim, tieangcorr,
//                     spareang, 11 tie ends of 35 bytes, nrg
//   then: 50 defs (text name, int16 value), defcount, 1001 memory cells, the DNA
//         (int16 1, int32 count, int32 0, count x {uint8 kind, int16 value}),
//         21 mutation rates, sons, mutcount, newmuts, parentserial, age, borncycle,
//         genecount, generation, sender, specfile, dnasize, 14 skin values, robcol
//   tail: body, buoyancy, corpse, pwaste, waste, poison, venom (older files stop
//         before it)
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/numeric.h"
#include "common/tie_end.h"

struct World;
struct RobotRec;
class BinReader;
class BinWriter;

// A tie end as stored: every field of TieEnd but shareflash, packed.
struct TieEndDisk {
  int16_t port = 0;
  int16_t partner = 0;
  uint8_t twin = 0;
  float ang = 0;
  float bend = 0;
  int16_t angfixed = 0;
  int32_t restlen = 0;
  int32_t shrink = 0;
  int16_t reserved1 = 0;
  int16_t countdown = 0;
  int16_t reserved2 = 0;
  int16_t passive = 0;
  int16_t nrgflash = 0;
  int16_t memflash = 0;
};

inline constexpr size_t kTieEndDiskBytes = 35;
inline constexpr size_t kRobotHeadBytes = 425;  // everything before the defs
// Robots lie within this distance of the origin; further out, differences of two
// positions would not fit 32 bits.
inline constexpr int32_t kMaxStoredCoord = num::kMaxCoord;

TieEndDisk TieEndToDisk(const TieEnd& e);
// Every stored field; shareflash is left as it is.
void TieEndFromDisk(const TieEndDisk& d, TieEnd& e);
void WriteTieEndDisk(BinWriter& f, const TieEndDisk& d);
TieEndDisk ReadTieEndDisk(BinReader& f);

// Appends the record of robot slot, the slot number first.
void WriteRobotRec(BinWriter& f, const World& w, int slot);
void WriteRobotRec(BinWriter& f, const RobotRec& r, int16_t slot);

// Reads one record into r, which the caller gives fresh (ClearRobot), so that the
// fields a record does not store are those of a new robot. The record's first
// item goes to storedSlot. Every count, length and value that could not be
// handled is refused: false, with the reason left in the reader. The record may
// end before any tail item (an older file's), never inside one, which is refused;
// a body below 1 becomes 1000 and radius
// body / 800. Tie ends after the first one not in use (up to end 4) are cleared,
// so a stale end can never come back to life. Sets inuse.
bool ReadRobotRec(BinReader& f, RobotRec& r, int16_t& storedSlot);

// What a loaded robot needs besides its record: in use and not dead, the given
// serial number, the variable list, gene table and counts rebuilt, dnasize, and
// sound values for what the record does not carry (mass from the body, mutations
// on, no console, no highlight, multibot from its hardened ties).
void RebuildLoadedRobot(World& w, int slot, int32_t serial);

// Whether one of the robot's ends in use is hardened: such a robot is part of a
// multibot.
bool HasHardenedTie(const RobotRec& r);

// The serial number above every robot of the world and every number handed out.
int32_t NextFreeSerial(const World& w);

// Reads a record and, when it is sound, puts it into slot with a new serial number
// and rebuilds it; the slot is untouched otherwise. The caller adds the robot to
// the robot list. Ties are taken as stored: a caller that loads several robots
// checks them against each other.
bool ReadOneRobot(World& w, BinReader& f, int slot, int16_t& storedSlot);

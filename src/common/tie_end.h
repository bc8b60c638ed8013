// One end of a tie between two robots.
#pragma once
#include <cstdint>

struct TieEnd {
  int16_t port = 0;      // the tie's id; 0 for a birth tie
  int16_t partner = 0;   // slot at the other end; the list ends at the first partner <= 0
  uint8_t twin = 0;      // index of the matching end in the partner's list
  float ang = 0;         // kept angle relative to the aim, radians
  float bend = 0;        // temporary bend of this cycle
  int16_t angfixed = 0;  // hardened
  int32_t restlen = 0;
  int32_t shrink = 0;
  int16_t reserved1 = 0;
  int16_t countdown = 0;
  int16_t reserved2 = 0;
  int16_t passive = 0;
  int16_t nrgflash = 0;
  int16_t memflash = 0;
  int16_t shareflash = 0;
};

inline constexpr int kTieSlots = 11;  // ends 0..10; 1..4 used
inline constexpr int kMaxTies = 4;

// A particle in flight.
#pragma once
#include <cstdint>
#include <string>

#include "common/dna_unit.h"

struct ShotRec {
  int16_t inuse = 0;
  int32_t x = 0;
  int32_t y = 0;
  int16_t shooter = 0;
  int32_t oldx = 0;
  int32_t oldy = 0;
  int16_t vx = 0;
  int16_t vy = 0;
  int16_t speed = 0;
  float shotnrg = 0;
  float range = 0;
  float travelled = 0;
  int32_t ShotColor = 0;
  int16_t shottype = 0;
  int16_t shotval = 0;
  int16_t ttl = 0;
  // Start of the hit search: a robot-list node, held as its index (nodes belong to
  // slots and are never freed, so a removal cannot leave this dangling).
  int32_t stored = 0;
  int16_t fromveg = 0;
  std::string fromspecies;
  int16_t hitloc = 0;
  int16_t hitval = 0;
  Dna shotdna;
};

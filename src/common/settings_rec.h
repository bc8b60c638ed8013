// Every setting of a simulation, and the species a new simulation starts with.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "common/numeric.h"

inline constexpr int kSpeciesSlots = 51;  // Species(0..50)
// The inserted conditions' operand weights a run starts with.
inline constexpr std::array<int16_t, 3> kCondOperandStart = {34, 33, 33};

struct SpeciesRec {
  std::array<int16_t, 14> Skin{};
  std::string dnadir;   // stored form, "&#" for the program folder
  std::string dnafile;  // also the species' name; empty marks a free slot
  int16_t StartNrg = 0;
  int16_t IsVeg = 0;
  int16_t Blocked = 0;
  std::array<int32_t, 16> Rates{};
  int32_t SpecColor = 0;
  int16_t ColourPick = 0;
  int32_t RegTop = 0;
  int32_t RegLeft = 0;
  int32_t RegBottom = 0;
  int32_t RegRight = 0;
  int16_t Quantity = 0;
  std::string Comment;
  std::string LeagueComment;
  int16_t SpareInt = 0;
  int16_t MutEnabled = 0;
};

struct SettRec {
  int16_t TieDrawMode = 0;
  std::string OptText;
  int32_t CycleCount = 0;
  int32_t SecondsRun = 0;
  int32_t BirthsTotal = 0;
  int16_t SpeciesCount = 0;
  std::array<SpeciesRec, kSpeciesSlots> Species{};
  int16_t FieldStep = 0;
  int32_t FieldW = 0;
  int32_t FieldH = 0;
  int16_t VegPopCap = 0;
  int16_t VegMin = 0;
  int16_t CullFarVegs = 0;
  int16_t SpareBool = 0;
  int16_t NoTies = 0;
  int16_t CullMethod = 0;
  int16_t Toroidal = 0;
  int16_t WrapTopBottom = 0;
  int16_t WrapLeftRight = 0;
  std::string AutoSimName;
  int16_t AutoSimEvery = 0;
  std::string AutoRobName;
  int16_t AutoRobEvery = 0;
  float MutFactor = 0;
  int16_t MutSwing = 0;
  int32_t SwingHighCycles = 0;
  int32_t SwingLowCycles = 0;
  std::string RecFile;
  int16_t RecOn = 0;
  int16_t RecSkipVegs = 0;
  int16_t SpareInt = 0;
  int16_t F1Rules = 0;
  int16_t LeagueStart = 0;
  int16_t RestartOnDeath = 0;
  int16_t SeedOn = 0;
  int32_t SeedValue = 0;
  int32_t VegFeed = 0;
  int16_t NoMomentum = 0;
  int16_t KineticCost = 0;
  float CostMove = 0;
  int16_t PondActive = 0;
  int16_t LightLevel = 0;
  float LightGradient = 0;
  int16_t DayCycleOn = 0;
  int16_t DayLength = 0;
  int16_t CorpsesOn = 0;
  int16_t Buoyancy = 0;
  float DecayAmount = 0;
  int16_t DecayEvery = 0;
  int16_t DecayKind = 0;
  float CostCond = 0;
  float CostStore = 0;
  float CostChem = 0;
  float ExchangeShare = 0;
  int16_t ExchangeFixed = 0;
  int16_t ExchangeIsProp = 0;
  float Friction = 0;
  float Gravity = 0;
  float Brownian = 0;
  float SwimFactor = 0;
  float MoveFactor = 0;
  int16_t RegrowWait = 0;
  int16_t RegrowCount = 0;
  int32_t SpareLong = 0;
  // The weights out of 99 of the kinds of operand an inserted condition takes: a
  // named-cell read, a numbered-cell read, a plain number. The mutation-rates window
  // sets them while the run goes on; no file holds them, so reading one leaves them be.
  std::array<int16_t, 3> CondOperandWeights = kCondOperandStart;
};

// The number of species: slots from 0 up to the first empty dnafile.
int SpeciesListLength(const SettRec& s);

// The longest field side a world can be computed with: twice it (the end marker of
// the x-index) and the difference of two positions on it still fit 32 bits.
inline constexpr int32_t kMaxFieldSide = num::kMaxCoord;
// Field sides held to 1..kMaxFieldSide and every start region's edges to
// +-num::kMaxCoord (each on its own, so an inverted region stays inverted), so a
// region's width and its square can be computed, whatever a file said. Robots are
// placed on the field wherever their region lies.
void HoldSettingsInRange(SettRec& s);

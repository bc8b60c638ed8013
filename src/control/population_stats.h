// Per-species statistics of the living robots, sampled every 200 cycles and fed to
// the graph windows, one window per kind of statistic, one curve per species.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "common/displays.h"

struct World;

// Kinds of statistic, the graph window slots.
namespace graphkind {
constexpr int Population = 1;
constexpr int AvgMutations = 2;
constexpr int AvgAge = 3;
constexpr int AvgSons = 4;
constexpr int AvgEnergy = 5;
constexpr int AvgDnaLength = 6;
constexpr int AvgDnaConds = 7;
constexpr int AvgMutationsPerLen = 8;
constexpr int Last = 10;
}  // namespace graphkind

constexpr int kSpeciesNames = 30;  // name entries 1..30; the last is never filled

// One sample's tables: rows are species (0 for those that found no free name entry),
// columns the kinds 1..10.
struct SpeciesSample {
  std::vector<std::string> names = std::vector<std::string>(kSpeciesNames + 1);
  std::array<std::array<float, graphkind::Last + 1>, kSpeciesNames + 1> values{};
  void Clear();
};

// The menu title of graph kind 1..8, "" for any other kind.
const char* GraphTitle(int kind);

void SpeciesStats(World& w, SpeciesSample& s);
void UpdateGraphs(World& w);
void NewGraph(World& w, int n, const std::string& YLab);
void ResetGraphs(World& w);

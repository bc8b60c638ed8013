// Per-species statistics of the living robots, sampled every 200 cycles and fed to
// the graph windows, one window per kind of statistic, one curve per species.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// What the statistics need of a graph window; the windows layer supplies it.
class GraphTarget {
 public:
  virtual ~GraphTarget() = default;
  virtual void ResetGraph() = 0;
  virtual void SetYLabel(const std::string& a) = 0;
  virtual void SetValues(const std::string& n, float v) = 0;
  virtual void NewPoints() = 0;
  virtual void RedrawGraph() = 0;
  virtual bool GraphVisible() const = 0;
  virtual void ShowGraph() = 0;
};

// One sample's tables: rows are species (0 for those that found no free name entry),
// columns the kinds 1..10.
struct SpeciesSample {
  std::vector<std::string> names = std::vector<std::string>(kSpeciesNames + 1);
  std::array<std::array<float, graphkind::Last + 1>, kSpeciesNames + 1> values{};
  void Clear();
};

// The graph windows by kind, made on first use by MakeGraph, and the sample tables
// kept for their capacity.
struct GraphSet {
  std::array<std::unique_ptr<GraphTarget>, graphkind::Last + 1> win;
  std::function<std::unique_ptr<GraphTarget>(int kind)> MakeGraph;
  SpeciesSample sample;
};

// The world's graph set, made on first use.
GraphSet& Graphs(World& w);

// The menu title of graph kind 1..8, "" for any other kind.
const char* GraphTitle(int kind);

void SpeciesStats(World& w, SpeciesSample& s);
void UpdateGraphs(World& w);
void NewGraph(World& w, int n, const std::string& YLab);
void ResetGraphs(World& w);

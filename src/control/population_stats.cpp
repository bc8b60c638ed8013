// Per-species statistics of the living robots and their feeding to the graph windows.
#include "control/population_stats.h"

#include <algorithm>
#include <cstdint>

#include "common/world.h"
#include "dna/dna_bookkeeping.h"

void SpeciesSample::Clear() {
  std::fill(names.begin(), names.end(), std::string());
  for (auto& row : values) row.fill(0.0f);
}

GraphSet& Graphs(World& w) {
  if (!w.GraphWindows) w.GraphWindows = std::make_shared<GraphSet>();
  return *w.GraphWindows;
}

const char* GraphTitle(int kind) {
  static const char* const kTitles[] = {"",
                                        "Population",
                                        "Avg. mutations",
                                        "Avg. age",
                                        "Avg. sons",
                                        "Avg. energy",
                                        "Avg. DNA length",
                                        "Avg. DNA conditions",
                                        "Avg. mutations/Dna len"};
  if (kind < 1 || kind > graphkind::AvgMutationsPerLen) return "";
  return kTitles[kind];
}

void SpeciesStats(World& w, SpeciesSample& s) {
  const list& l = w.RobList;
  for (int32_t n = l.firstrob(); n != list::last && n >= 0 && n < list::last; n = l.nextnode(n)) {
    const int16_t c = l.robn(n);
    if (c < 1 || c > kMaxRobs) continue;
    const RobotRec& r = w.rob[c];
    if (r.wall) continue;
    const int k = NameSlot(r.specfile, s.names);
    auto& row = s.values[k];
    // A 16-bit sum that saturates rather than wraps.
    const int16_t muts = static_cast<int16_t>(
        std::clamp<int32_t>(int32_t{r.mutcount} + r.newmuts, INT16_MIN, INT16_MAX));
    row[1] += 1;
    row[2] += muts;
    row[3] += static_cast<float>(r.age);
    row[4] += r.sons;
    row[5] += r.nrg;
    row[6] += r.dnasize;
    row[7] += r.condcount;
    // A robot without DNA length adds nothing rather than an infinite quotient.
    if (r.dnasize > 0) row[8] += static_cast<float>(static_cast<double>(muts) / r.dnasize);
  }
  const int count = CountNames(s.names);
  for (int i = 1; i <= count; ++i) {
    auto& row = s.values[i];
    if (row[1] == 0) continue;
    for (int a = 2; a <= graphkind::AvgMutationsPerLen; ++a) row[a] /= row[1];
  }
}

void UpdateGraphs(World& w) {
  GraphSet& g = Graphs(w);
  SpeciesSample& s = g.sample;
  s.Clear();
  SpeciesStats(w, s);
  const int n = CountNames(s.names);
  for (int a = 1; a <= graphkind::Last; ++a) {
    if (!g.win[a]) continue;
    for (int i = 1; i <= n; ++i) g.win[a]->SetValues(s.names[i], s.values[i][a]);
  }
  for (int a = 1; a <= graphkind::Last; ++a) {
    if (!g.win[a]) continue;
    g.win[a]->NewPoints();
    if (g.win[a]->GraphVisible()) g.win[a]->RedrawGraph();
  }
}

void NewGraph(World& w, int n, const std::string& YLab) {
  if (n < 1 || n > graphkind::Last) return;
  GraphSet& g = Graphs(w);
  if (!g.win[n]) {
    if (!g.MakeGraph) return;
    g.win[n] = g.MakeGraph(n);
    if (!g.win[n]) return;
    g.win[n]->ResetGraph();
    g.win[n]->SetYLabel(YLab);
  }
  g.win[n]->SetYLabel(YLab);
  g.win[n]->ShowGraph();
}

void ResetGraphs(World& w) {
  GraphSet& g = Graphs(w);
  for (auto& win : g.win)
    if (win) win->ResetGraph();
}

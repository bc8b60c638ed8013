// Per-species statistics of the living robots and their feeding to the graph windows.
#include "control/population_stats.h"

#include <algorithm>
#include <cstdint>

#include "dna/dna_bookkeeping.h"
#include "world/world_state.h"

void SpeciesSample::Clear() {
  std::fill(names.begin(), names.end(), std::string());
  for (auto& row : values) row.fill(0.0f);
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
  // Kinds 9 and 10 are valid graph slots but have no entry in the table, so the bound is the last
  // titled kind, not Last.
  if (kind < 1 || kind > graphkind::AvgMutationsPerLen) return "";
  return kTitles[kind];
}

// Works in two passes: each robot's figures are summed into its species' row, then the sums are
// divided by the head count in column 1. Sums are added to what the rows already hold, so the
// sample must come in cleared.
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
  // Row 0 is left out, so robots without a name entry stay as raw sums there.
  for (int i = 1; i <= count; ++i) {
    auto& row = s.values[i];
    if (row[1] == 0) continue;
    // Column 8 becomes the mean of each robot's own quotient: 2 mutations in length 10 and 6 in
    // length 20 give (0.2 + 0.3) / 2 = 0.25, not 8 / 30.
    for (int a = 2; a <= graphkind::AvgMutationsPerLen; ++a) row[a] /= row[1];
  }
}

void UpdateGraphs(World& w) {
  SpeciesSample s;  // every 200 cycles: a fresh table costs nothing worth keeping one
  SpeciesStats(w, s);
  const int n = CountNames(s.names);
  // Every species' value is handed over before the second loop calls NewPoints, so one sample's
  // curves advance together. Columns 9 and 10 are never filled and send 0.
  for (int a = 1; a <= graphkind::Last; ++a) {
    GraphTarget* g = w.host.windows->GraphDisplay(a, false);
    if (!g) continue;
    for (int i = 1; i <= n; ++i) g->SetValues(s.names[i], s.values[i][a]);
  }
  for (int a = 1; a <= graphkind::Last; ++a) {
    GraphTarget* g = w.host.windows->GraphDisplay(a, false);
    if (!g) continue;
    g->NewPoints();
    // A hidden graph still gets its new points; only the drawing is skipped.
    if (g->GraphVisible()) g->RedrawGraph();
  }
}

void NewGraph(World& w, int n, const std::string& YLab) {
  if (n < 1 || n > graphkind::Last) return;
  GraphTarget* g = w.host.windows->GraphDisplay(n, false);
  if (!g) {
    // Only a display obtained by this second call is reset; one that was already there keeps its
    // points and is just relabelled and shown.
    g = w.host.windows->GraphDisplay(n, true);
    if (!g) return;
    g->ResetGraph();
    g->SetYLabel(YLab);
  }
  g->SetYLabel(YLab);
  g->ShowGraph();
}

void ResetGraphs(World& w) {
  for (int a = 0; a <= graphkind::Last; ++a)
    if (GraphTarget* g = w.host.windows->GraphDisplay(a, false)) g->ResetGraph();
}

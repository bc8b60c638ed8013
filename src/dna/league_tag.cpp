#include "dna/league_tag.h"

#include "dna/dna_bookkeeping.h"
#include "world/world_state.h"

void SetTagCount(World& w, int16_t count) { w.LeagueTagRef = count; }

void TagLeagueDna(World& w, int slot, int endPos) {
  if (!w.LeagueOn || slot < 16 || slot > 20 || endPos < 1 || endPos > 32000) return;
  RobotRec& r = w.rob[slot];
  if (r.cmdcounts[8] != w.LeagueTagRef || w.CurSett.CycleCount >= 3) return;
  // Every old instruction becomes the number 0; the gene compares a value with itself.
  r.dna.assign(static_cast<size_t>(endPos) + 7, DnaUnit{});
  static constexpr DnaUnit kGene[] = {{dk::flow, flw::cond},       {dk::memread, 505}, {dk::command, cmd::dup},
                                      {dk::condition, cnd::ne},    {dk::flow, flw::start},
                                      {dk::flow, flw::stop},       {dk::flow, flw::end}};
  for (int k = 0; k < 7; ++k) r.dna[static_cast<size_t>(endPos) + k] = kGene[k];
  ++r.cmdcounts[8];  // never tagged twice
  MakeGeneTable(w, slot);  // the old gene table pointed into the old program
}

#include "world/league_tag.h"

#include "common/mem_cells.h"
#include "dna/dna_bookkeeping.h"
#include "world/world_state.h"

namespace {

// Tags the robot in slot when its eye reads equal the reference within the first
// cycles of a league match; endPos is the position of its DNA's end word.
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
  r.mem[cell::myup + 8 - 1] = r.cmdcounts[8];  // count k shows in cell myup + k - 1
  MakeGeneTable(w, slot);  // the old gene table pointed into the old program
}

}  // namespace

void CountDnaCommandsAndTag(World& w, int slot) {
  const int end = CountDnaCommands(w, slot);
  if (slot == 11) w.LeagueTagRef = w.rob[slot].cmdcounts[8];
  TagLeagueDna(w, slot, end);
}

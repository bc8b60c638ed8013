/*
 * Writes zeros over four cell ranges, both end cells included, and then over trefbody, all in the
 * robot's own memory.
 */
#include "common/contact_senses.h"

#include "common/mem_cells.h"
#include "common/robot_rec.h"

namespace {
void Zero(CellMemory& m, CellRange c) {
  for (int k = c.first; k <= c.last; ++k) m[k] = 0;
}
}  // namespace

void ClearContactSenses(RobotRec& r) {
  auto& m = r.mem;
  Zero(m, kHitDirCells);
  Zero(m, kShotDirCells);
  Zero(m, kTiePartnerCells);
  Zero(m, kTieRefCells);
  m[cell::trefbody] = 0;
}

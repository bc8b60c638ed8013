#include "common/robot_rec.h"

#include <new>
#include <utility>

void ClearRobot(RobotRec& r) {
  Dna keep = std::move(r.dna);
  keep.clear();
  std::string log = std::move(r.mutlog);
  log.clear();
  // Made anew where it stands: assigning a blank record would build one on the
  // stack and copy its kilobytes over.
  r.~RobotRec();
  ::new (static_cast<void*>(&r)) RobotRec();
  r.dna = std::move(keep);
  r.mutlog = std::move(log);
}

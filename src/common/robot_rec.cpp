#include "common/robot_rec.h"

#include <utility>

void ClearRobot(RobotRec& r) {
  Dna keep = std::move(r.dna);
  keep.clear();
  std::string log = std::move(r.mutlog);
  log.clear();
  r = RobotRec{};
  r.dna = std::move(keep);
  r.mutlog = std::move(log);
}

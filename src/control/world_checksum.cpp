/*
 * Folds the state of the robots in use into one 64-bit number by xor and multiply, byte after
 * byte, so both the values and their order count.
 */
#include "control/world_checksum.h"

#include <cstring>

#include "common/robot_table.h"

namespace {
struct Fnv {
  uint64_t h = 1469598103934665603ULL;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};
}  // namespace

uint64_t WorldChecksum(const RobotTable& w) {
  Fnv f;
  for (int t = 1; t <= w.TopSlot && t < kRobSlots; ++t) {
    const RobotRec& r = w.rob[t];
    if (!r.inuse) continue;
    f.add(t);
    f.add(r.x);
    f.add(r.y);
    f.add(r.nrg);
    f.add(r.body);
    const auto cells = r.mem.ByNumber();
    f.bytes(cells.data(), sizeof(cells));
    for (const DnaUnit& u : r.dna) {
      // Kind and value go in separately, so padding bytes inside a DnaUnit cannot alter the
      // result.
      f.add(u.kind);
      f.add(u.value);
    }
  }
  return f.h;
}

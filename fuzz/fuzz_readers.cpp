// libFuzzer target over the readers of simulation files, organism files and
// single robot records. The first byte picks the reader, the rest is the file.
// Accepted files must leave a sound world; the sanitizers catch the rest.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "common/world.h"
#include "control/sim_start.h"
#include "storage/binary_io.h"
#include "storage/organism_file.h"
#include "storage/robot_record.h"
#include "storage/sim_file.h"
#include "world/robot_removal.h"
#include "world/ties.h"

namespace {

World& FuzzWorld() {
  static World* w = [] {
    auto* v = new World();
    std::error_code ec;
    v->MainDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    FieldWindowLoad(*v, 16000, 12000);
    v->CurSett.SeedOn = -1;
    v->nopoff = -1;
    return v;
  }();
  return *w;
}

// A tie that does not answer, or a robot out of the list, is a fault of the reader.
void CheckSound(const World& w) {
  int live = 0;
  for (int s = 1; s <= kMaxRobs; ++s) {
    const RobotRec& r = w.rob[s];
    if (!r.inuse) continue;
    ++live;
    if (s > w.TopSlot) std::abort();
    for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
      const TieEnd& e = r.ties[k];
      if (e.partner == s || !w.rob[e.partner].inuse || e.twin < 1 || e.twin > kMaxTies) std::abort();
      const TieEnd& f = w.rob[e.partner].ties[e.twin];
      if (f.partner != s || f.twin != k) std::abort();
    }
  }
  if (live != w.RobList.count()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  World& w = FuzzWorld();
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0:
      if (ReadSimData(w, file)) CheckSound(w);
      break;
    case 1: {
      OrgList got{};
      if (ReadOrganismData(w, file, (data[0] & 8) ? 1000.0f : -1.0f, 1000.0f, nullptr, &got)) {
        CheckSound(w);
        for (int i = 0; i < kOrgSlots && got[i] >= 1; ++i) RemoveRobot(w, got[i]);
      }
      break;
    }
    default: {
      BinReader f(file);
      auto r = std::make_unique<RobotRec>();
      int16_t slot = 0;
      if (ReadRobotRec(f, *r, slot) && (f.Pos() > file.size() || !(r->body >= 1))) std::abort();
      break;
    }
  }
  // Keep the world small, so every input starts from a similar one.
  if (w.RobList.count() > 200) {
    w.RobList.deleteall();
    for (int s = 1; s <= kMaxRobs; ++s) ClearRobot(w.rob[s]);
    w.TopSlot = 0;
    w.FreeHint = 1;
  }
  return 0;
}

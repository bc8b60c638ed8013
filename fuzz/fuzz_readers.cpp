// libFuzzer target over the readers of simulation files, organism files, single
// robot records, settings files, DNA files and the names file. The first byte
// picks the reader, the rest is the file. Accepted files must leave a sound world;
// the sanitizers catch the rest.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "control/sim_start.h"
#include "dna/sysvar_table.h"
#include "settings/settings_file.h"
#include "storage/binary_io.h"
#include "storage/organism_file.h"
#include "storage/robot_record.h"
#include "storage/sim_file.h"
#include "world/robot_from_file.h"
#include "world/robot_removal.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

// Says nothing: a message per input would drown the fuzzer's own output.
class QuietHost : public Host {
 public:
  void ShowMessage(const std::string&, const std::string&, MsgIcon) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  std::string ChooseOpenFile(const std::string&, const std::string&, const std::string&) override { return {}; }
  std::string ChooseSaveFile(const std::string&, const std::string&, const std::string&) override { return {}; }
};

QuietHost& Quiet() {
  static QuietHost h;
  return h;
}

World& FuzzWorld() {
  static World* w = [] {
    auto* v = new World();
    v->host = &Quiet();
    std::error_code ec;
    v->MainDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    FieldWindowLoad(*v, 16000, 12000);
    v->CurSett.SeedOn = -1;
    v->nopoff = -1;
    return v;
  }();
  return *w;
}

// A second world for the readers that change its tables (the names, the settings),
// so the binary readers' world keeps the shipped names.
World& TextWorld() {
  static World* w = [] {
    auto* v = new World();
    v->host = &Quiet();
    std::error_code ec;
    v->MainDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    return v;
  }();
  return *w;
}

// The input as a file of its own, rewritten for every input.
std::string InputFile(std::string_view bytes) {
  struct Scratch {
    std::string path;
    Scratch() {
      char name[] = "/tmp/tolvek-fuzz-XXXXXX";
      const int fd = ::mkstemp(name);
      if (fd >= 0) ::close(fd);
      path = name;
    }
    ~Scratch() { std::remove(path.c_str()); }
  };
  static const Scratch scratch;
  const std::string& path = scratch.path;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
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
  switch (data[0] % 6) {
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
    case 3: {
      // The settings and names readers take a file: the input is written to one.
      std::string path = InputFile(file);
      static SettRec into;
      into = SettRec{};
      ReadSett(TextWorld(), into, path);
      break;
    }
    case 4: {
      std::string path = InputFile(file);
      const int n = ReadRobotFile(w, path).slot;
      if (n != 0) {
        w.RobList.addrobot(static_cast<int16_t>(n), w.rob[n].x);  // as a start places it
        CheckSound(w);
        RemoveRobot(w, n);
      }
      break;
    }
    case 5:
      LoadSysvarsFrom(TextWorld(), InputFile(file));
      break;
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

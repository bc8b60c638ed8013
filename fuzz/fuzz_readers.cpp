// libFuzzer target over the readers of simulation files, organism files, single
// robot records, settings files, DNA files, the names file, league tables, the
// internet settings file, the exchange server's listings and the server address.
// The first byte picks the reader (its value modulo 10), the rest is the input.
// Accepted files must leave a sound world and sound values; the sanitizers catch
// the rest.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/stored_paths.h"
#include "control/sim_start.h"
#include "dna/sysvar_table.h"
#include "settings/settings_file.h"
#include "storage/binary_io.h"
#include "storage/ftp_transfer.h"
#include "storage/internet_settings.h"
#include "storage/league_file.h"
#include "storage/organism_file.h"
#include "storage/robot_record.h"
#include "storage/sim_file.h"
#include "storage/transfer_names.h"
#include "world/robot_from_file.h"
#include "world/robot_removal.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

// Says nothing: a message per input would drown the fuzzer's own output.
class QuietHost : public Dialogs {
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
    v->host = Host::Of(Quiet());
    std::error_code ec;
    v->MainDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    FieldWindowLoad(*v, 16000, 12000);
    v->CurSett.SeedOn = -1;
    v->NoDeathBurst = -1;
    return v;
  }();
  return *w;
}

// A second world for the readers that change its tables (the names, the settings),
// so the binary readers' world keeps the shipped names.
World& TextWorld() {
  static World* w = [] {
    auto* v = new World();
    v->host = Host::Of(Quiet());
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

// A folder of its own for the readers that take a program folder (league tables,
// the internet settings), in memory where there is such a file system: every
// input is written there and some are saved again.
const std::string& ScratchFolder() {
  struct Scratch {
    std::string path;
    Scratch() {
      path = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/tolvek-fuzz-XXXXXX" : "/tmp/tolvek-fuzz-XXXXXX";
      if (!::mkdtemp(path.data())) std::abort();
      std::filesystem::create_directory(path + "/Leagues");
      std::filesystem::create_directory(path + "/saved");
    }
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Scratch scratch;
  return scratch.path;
}

void WriteInto(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A world whose program folder is the scratch folder, for the league tables.
World& LeagueWorld() {
  static World* w = [] {
    auto* v = new World();
    v->host = Host::Of(Quiet());
    v->MainDir = ScratchFolder();
    return v;
  }();
  return *w;
}

// Every filled slot names a plain DNA file in the league's own folder.
void CheckLeague(World& w, int16_t result, const LeagueSlots& table) {
  if (result != 0 && result != -1 && result != -5) std::abort();
  std::string folder = StoredSeparators(LeagueFolderPath(w, "Fuzz"));
  MakeRelPath(w.MainDir, folder);
  for (const SpeciesRec& s : table) {
    if (s.dnafile.empty()) continue;
    if (!IsPlainFileName(s.dnafile) || s.dnadir != folder) std::abort();
  }
}

// What the file holds is what a save of it writes again, and the values applied
// keep the boxes' floors.
void CheckInternetSettings(const IntSettText& t) {
  const std::string saved = ScratchFolder() + "/saved";
  if (!IntSettSave(saved, t).empty()) std::abort();
  const IntSettText back = IntSettLoad(saved);
  if (back.Nick != t.Nick || back.Server != t.Server || back.CyclesText != t.CyclesText ||
      back.MinCellsText != t.MinCellsText || back.WhenUpload != t.WhenUpload || back.ActiveCheck != t.ActiveCheck ||
      back.NoVegs != t.NoVegs)
    std::abort();
  ExchangeSettings s;
  ApplyIntSett(t, s);
  if (s.IntDlInterval < 5000 || s.MinCells < 0) std::abort();
}

// Only names of ours with enough cells, each a line of the listing, at most the
// cap; the purge picks a quarter of them.
void CheckListing(std::string_view listing, int minCells) {
  const std::vector<std::string> names = ParseTransferList(listing, minCells);
  if (names.size() > kMaxTransferList) std::abort();
  for (const std::string& n : names) {
    if (!IsTransferName(n) || listing.find(n) == std::string_view::npos) std::abort();
    long cells = 0;
    for (size_t i = 10; i < n.size() && std::isdigit(static_cast<unsigned char>(n[i])) && cells < minCells; ++i)
      cells = cells * 10 + (n[i] - '0');
    if (cells < minCells) std::abort();
  }
  const std::vector<std::string> purge = OldestTransfers(names);
  if (static_cast<long>(purge.size()) != std::lrint(static_cast<double>(names.size()) / 4)) std::abort();
  for (const std::string& p : purge)
    if (std::find(names.begin(), names.end(), p) == names.end()) std::abort();
}

// Empty, or an FTP folder URL with nothing in it that could end or split a command.
void CheckServerAddress(std::string_view server) {
  const std::string url = FtpFolderUrl(std::string(server));
  if (url.empty()) return;
  std::string lower = url.substr(0, 7);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.rfind("ftp:/", 0) != 0 && lower.rfind("ftps:/", 0) != 0) std::abort();
  const std::string tail = std::string("/") + kFtpFolder + "/";
  if (url.size() < tail.size() || url.compare(url.size() - tail.size(), tail.size(), tail) != 0) std::abort();
  for (unsigned char c : url)
    if (c <= 32 || c == 127) std::abort();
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
  switch (data[0] % 10) {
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
    case 6: {
      World& lw = LeagueWorld();
      WriteInto(LeagueTablePath(lw, "Fuzz"), file);
      static LeagueSlots table;
      table = LeagueSlots{};
      CheckLeague(lw, ReadLeagueFile(lw, "Fuzz", table), table);
      break;
    }
    case 7:
      WriteInto(ScratchFolder() + "/intsett.ini", file);
      CheckInternetSettings(IntSettLoad(ScratchFolder()));
      break;
    case 8:
      CheckListing(file, data[0] / 10);
      break;
    case 9:
      CheckServerAddress(file);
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

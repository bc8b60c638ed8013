/*
 * Builds the worlds, robots and scratch folders that tests start from, and caps file growth for a
 * while. MakeWorld sets the field size, and PlaceRobot then fills a free slot in such a world,
 * keeping the robot's record, the index and RobList in step. The folder and the cap undo
 * themselves in their destructors.
 */
#include "support/test_support.h"

#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <fstream>
#include <random>

#include "common/robot_table.h"

namespace testsupport {

std::unique_ptr<World> MakeWorld() {
  auto w = std::make_unique<World>();
  w->MainDir = TOLVEK_BIN_DIR;
  w->CurSett.FieldW = 16000;
  w->CurSett.FieldH = 12000;
  w->EndSentinelX = 2 * w->CurSett.FieldW;
  return w;
}

int PlaceRobot(World& w, int32_t x, int32_t y, float body, float nrg, float aim) {
  const int n = FreeRobSlot(w);
  RobotRec& r = w.rob[n];
  r.inuse = -1;
  w.Index.Move(n, x, y);
  r.body = body;
  r.radius = body / 800;
  r.mass = body / 10000 + 1;
  r.nrg = nrg;
  w.Index.SetAim(n, aim);
  r.aimx = std::cos(aim);
  r.aimy = std::sin(aim);
  w.RobList.addrobot(static_cast<int16_t>(n), x);
  return n;
}

std::string BinDir() { return TOLVEK_BIN_DIR; }
std::string TestData(const std::string& name) { return std::string(TOLVEK_TEST_DATA) + "/" + name; }

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("tolvek-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

bool TempDir::HasTempFiles() const {
  for (const auto& e : std::filesystem::recursive_directory_iterator(path_))
    if (e.path().filename().string().find(".tmp") != std::string::npos) return true;
  return false;
}

FileSizeLimit::FileSizeLimit(unsigned long limit) {
  // Going past the limit raises SIGXFSZ, which by default ends the process; once it is ignored,
  // the write returns an error instead.
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit r{};
  getrlimit(RLIMIT_FSIZE, &r);
  oldSoft_ = r.rlim_cur;
  // Only the soft limit moves, so the destructor can raise it again without privileges.
  r.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit r{};
  getrlimit(RLIMIT_FSIZE, &r);
  r.rlim_cur = oldSoft_;
  setrlimit(RLIMIT_FSIZE, &r);
  std::signal(SIGXFSZ, oldHandler_);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  std::filesystem::create_directories((path_ / name).parent_path());
  std::ofstream f(path_ / name, std::ios::binary);
  f << content;
}

}  // namespace testsupport

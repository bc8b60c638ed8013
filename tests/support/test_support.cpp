#include "support/test_support.h"

#include <fstream>
#include <random>

namespace testsupport {

std::unique_ptr<World> MakeWorld() {
  auto w = std::make_unique<World>();
  w->MainDir = TOLVEK_BIN_DIR;
  w->CurSett.FieldW = 16000;
  w->CurSett.FieldH = 12000;
  w->EndSentinelX = 2 * w->CurSett.FieldW;
  return w;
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
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  std::filesystem::create_directories((path_ / name).parent_path());
  std::ofstream f(path_ / name, std::ios::binary);
  f << content;
}

}  // namespace testsupport

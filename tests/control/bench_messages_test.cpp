// The headless benchmark run in folders with pieces missing or damaged: it says on
// stderr what went wrong and exits non-zero where the world cannot start.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct BenchRun {
  int code = -1;
  std::string output;  // stdout and stderr
};

BenchRun RunBench(const std::string& exe, const std::string& args) {
  BenchRun r;
  const std::string cmd = "'" + exe + "' " + args + " 2>&1";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool Says(const BenchRun& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

}  // namespace

TEST(BenchMessages, SaysWhatWentWrongAndExitsNonZeroWhereTheWorldCannotStart) {
  const fs::path bin = testsupport::BinDir();
  if (!fs::exists(bin / "tolvek-bench")) GTEST_SKIP() << "the benchmark is not built";
  testsupport::TempDir dir;
  const fs::path exe = dir.path() / "tolvek-bench";
  fs::copy_file(bin / "tolvek-bench", exe);
  const std::string settings = "--settings '" + (bin / "settings/default.set").string() + "' --robots 30 --cycles 3";

  // No names file beside the program.
  BenchRun r = RunBench(exe.string(), settings);
  EXPECT_NE(r.code, 0) << r.output;
  EXPECT_TRUE(Says(r, "Cannot locate the variables file")) << r.output;
  EXPECT_TRUE(Says(r, "the names file")) << r.output;

  // The names file, but the robot files are missing.
  fs::copy_file(bin / "sysvars2.21.txt", dir.path() / "sysvars2.21.txt");
  r = RunBench(exe.string(), settings);
  EXPECT_NE(r.code, 0) << r.output;
  EXPECT_TRUE(Says(r, "Cannot find")) << r.output;
  EXPECT_TRUE(Says(r, "place no robot")) << r.output;

  // Robot files of binary garbage.
  for (const char* name : {"Alga.txt", "Grazer.txt", "Rover.txt"})
    dir.write(std::string("robots/") + name, std::string("\x01\x02\xff\x00garbage\x7f", 12));
  r = RunBench(exe.string(), settings);
  EXPECT_NE(r.code, 0) << r.output;
  EXPECT_TRUE(Says(r, "is not a valid robot")) << r.output;

  // The shipped folder runs, and the last line counts the restarts.
  r = RunBench((bin / "tolvek-bench").string(), "--robots 30 --cycles 3");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(Says(r, " restarts=0")) << r.output;
}

// Two headless worlds, each a benchmark process in its own program folder with its
// own intsett.ini, share one FTP server: a robot of the first leaves through its
// outgoing portal, and the second receives it at its incoming portal. The
// benchmark tells the exchange's log lines on stderr, failures included.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "settings/settings_file.h"
#include "storage/sim_file.h"
#include "support/ftp_server.h"
#include "support/test_support.h"
#include "world/world_state.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

std::string RunCommand(const std::string& cmd, int* status) {
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  *status = pclose(p);
  return out;
}

// A program folder of its own: the benchmark, the names file and the robots.
void MakeProgramFolder(const fs::path& dir) {
  fs::copy_file(BinDir() + "/tolvek-bench", dir / "tolvek-bench");
  fs::copy_file(BinDir() + "/sysvars2.21.txt", dir / "sysvars2.21.txt");
  fs::copy(BinDir() + "/robots", dir / "robots", fs::copy_options::recursive);
  fs::create_directories(dir / "settings");
  fs::create_directories(dir / "Transfers");
  // A robot that does nothing, so it stays where it starts.
  std::ofstream(dir / "robots" / "Idle.txt") << "cond\r\n *.nrg 0 >\r\nstart\r\nstop\r\nend\r\n";
}

void WriteIntSett(const fs::path& dir, const std::string& nick, const std::string& server) {
  std::ofstream(dir / "intsett.ini", std::ios::binary)
      << nick << "\r\n" << server << "\r\nPwdbox\r\nProxybox\r\nproxyn\r\n100000\r\n 0 \r\n0\r\n 1 \r\n 0 \r\n";
}

struct Species {
  const char* dna;
  bool veg;
  int quantity;
  int32_t left, top, side;  // the start square
};

// A 3000 x 3000 world of fixed robots of the given species.
void WriteSettings(const fs::path& file, const std::vector<Species>& list) {
  auto w = MakeWorld();
  std::string def = BinDir() + "/settings/default.set";
  SettRec s;
  ASSERT_TRUE(ReadSett(*w, s, def));
  s.FieldW = 3000;
  s.FieldH = 3000;
  s.VegMin = 0;
  s.RestartOnDeath = 0;
  s.SpeciesCount = static_cast<int16_t>(list.size());
  for (int i = 0; i < kSpeciesSlots; ++i) {
    SpeciesRec& sp = s.Species[i];
    if (i >= static_cast<int>(list.size())) {
      sp = SpeciesRec{};
      continue;
    }
    const Species& l = list[i];
    sp.dnafile = l.dna;
    sp.Quantity = static_cast<int16_t>(l.quantity);
    sp.StartNrg = 30000;
    sp.IsVeg = l.veg ? -1 : 0;
    sp.Blocked = -1;
    sp.RegLeft = l.left;
    sp.RegTop = l.top;
    sp.RegRight = l.left + l.side;
    sp.RegBottom = l.top + l.side;
  }
  ASSERT_TRUE(savesett(*w, s, file.string()));
}

TEST(ExchangeBetweenWorlds, ARobotLeavesOneWorldAndArrivesInTheOther) {
  if (!fs::exists(BinDir() + "/tolvek-bench")) GTEST_SKIP() << "the benchmark is not built";
  PyFtpServer server;
  ASSERT_TRUE(server.Running());
  TempDir alice, bob;
  MakeProgramFolder(alice.path());
  MakeProgramFolder(bob.path());
  WriteIntSett(alice.path(), "Alice", server.Address());
  WriteIntSett(bob.path(), "Bob", server.Address());
  // Alice: one robot in the outgoing square and one that stays at home, so that her
  // world keeps an animal and does not ask for an organism at once.
  WriteSettings(alice.path() / "settings" / "send.set",
                {{"Idle.txt", false, 1, 150, 150, 100}, {"Idle.txt", false, 1, 1400, 1400, 100}});
  // Bob: vegetables only, far from his incoming square.
  WriteSettings(bob.path() / "settings" / "receive.set", {{"Alga.txt", true, 3, 100, 100, 300}});

  // Uploads open 10000 cycles after the start; a tick every 100 cycles reopens them.
  int status = -1;
  std::string out = RunCommand((alice.path() / "tolvek-bench").string() + " --settings " +
                            (alice.path() / "settings" / "send.set").string() + " --threads 1 --cycles 10200 --tick 100 --save " +
                            alice.file("after.sim"),
                        &status);
  ASSERT_EQ(status, 0) << out;
  std::vector<std::string> sent;
  for (const auto& e : fs::directory_iterator(server.Folder())) sent.push_back(e.path().filename().string());
  ASSERT_EQ(sent.size(), 1u) << out;
  EXPECT_NE(out.find("Log: Organism saved on server\n"), std::string::npos) << out;
  EXPECT_EQ(sent[0].substr(8, 5), "cn1mf");
  EXPECT_TRUE(fs::exists(alice.path() / "Transfers" / sent[0]));
  auto a = MakeWorld();
  ASSERT_TRUE(ReadSimFile(*a, alice.file("after.sim")));
  ASSERT_EQ(a->RobList.count(), 1);  // it left the world
  for (int s = 1; s <= a->TopSlot; ++s) {
    if (a->rob[s].inuse) {
      EXPECT_GE(a->rob[s].x, 1400);
    }
  }

  // Bob's world has no animals, so its first tick fetches at once.
  out = RunCommand((bob.path() / "tolvek-bench").string() + " --settings " +
                (bob.path() / "settings" / "receive.set").string() + " --threads 1 --cycles 1 --tick 1 --save " +
                bob.file("after.sim"),
            &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Log: Organism loaded from server\n"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(bob.path() / "Transfers" / sent[0]));
  auto b = MakeWorld();
  ASSERT_TRUE(ReadSimFile(*b, bob.file("after.sim")));
  int arrived = 0;
  for (int s = 1; s <= b->TopSlot; ++s) {
    const RobotRec& r = b->rob[s];
    if (!r.inuse || r.specfile != "Idle.txt") continue;
    ++arrived;
    EXPECT_EQ(r.sender, "Alice");
    EXPECT_EQ(r.x, 3000 - 480 + 120);
    EXPECT_EQ(r.y, 3000 - 480 + 120);
  }
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(b->RobList.count(), 4);
}

TEST(ExchangeBetweenWorlds, AnUnattendedRunTellsItsFailures) {
  if (!fs::exists(BinDir() + "/tolvek-bench")) GTEST_SKIP() << "the benchmark is not built";
  TempDir home;
  MakeProgramFolder(home.path());
  WriteIntSett(home.path(), "Carol", "127.0.0.1:" + std::to_string(FreePort()));  // nobody there
  WriteSettings(home.path() / "settings" / "alone.set", {{"Alga.txt", true, 3, 100, 100, 300}});
  // No animals: every tick asks for an organism at once.
  int status = -1;
  const std::string out = RunCommand((home.path() / "tolvek-bench").string() + " --settings " +
                                         (home.path() / "settings" / "alone.set").string() +
                                         " --threads 1 --cycles 3 --tick 1",
                                     &status);
  ASSERT_EQ(status, 0) << out;
  size_t failed = 0;
  for (size_t at = 0; (at = out.find("Log: Download failed: cannot connect to the server", at)) != std::string::npos; ++at)
    ++failed;
  EXPECT_EQ(failed, 3u) << out;
  EXPECT_NE(out.find("Log: Server unreachable: turning off internet sharing\n"), std::string::npos) << out;
}

}  // namespace

// The organism exchange against a real FTP server: what the outgoing portal sends
// and removes, what a download places and where, the purge of old names, the
// failure count, files and listings from strangers that are refused, and an
// exchange asked for while another one waits. Against a server that fails at one
// step: the window is served all the while, each such exchange counts, three
// switch sharing off and the portal stops trying, the log says what went wrong,
// and the Transfers folder holds only what was sent or received.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>

#include "dna/sysvar_table.h"
#include "storage/organism_exchange.h"
#include "storage/organism_file.h"
#include "storage/storage_fixture.h"
#include "storage/transfer_names.h"
#include "support/ftp_server.h"
#include "support/hostile_ftp_server.h"
#include "support/test_support.h"
#include "world/organisms.h"
#include "world/ties.h"

using namespace testsupport;
using namespace storagetest;
namespace fs = std::filesystem;

namespace {

// A host that runs something once while a transfer waits, and notes how long the
// window went unserved.
class WaitingHost : public GapHost {
 public:
  std::function<void()> duringWait;
  void YieldToUserInterface() override {
    GapHost::YieldToUserInterface();
    if (duringWait) std::exchange(duringWait, nullptr)();
  }
};

std::vector<std::string> FolderNames(const fs::path& dir) {
  std::vector<std::string> names;
  if (!fs::is_directory(dir)) return names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void Copy(const std::string& from, const fs::path& to) { fs::copy_file(from, to, fs::copy_options::overwrite_existing); }

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", (t.tm_year % 100 + 100) % 100, (t.tm_mon + 1) % 100, t.tm_mday % 100);
  return buf;
}

struct Exchange : ::testing::Test {
  PyFtpServer server;
  WaitingHost host;
  TempDir home;  // the program folder
  std::unique_ptr<World> w = MakeWorld();
  ExchangeState ex;

  void SetUp() override {
    ASSERT_TRUE(server.Running()) << "pyftpdlib did not start";
    w->host = Host::Of(host);
    ASSERT_TRUE(ReadSysvarFile(*w));
    w->MainDir = home.path().string();
    w->CurSett.FieldW = 6000;
    w->CurSett.FieldH = 5000;
    w->OutPortX = 0;
    w->OutPortY = 0;
    w->InPortX = 6000 - 480;
    w->InPortY = 5000 - 480;
    ex.UlBlockedSince = 0;
    w->CurSett.CycleCount = 777;
    ExchangeSettings s;
    s.IntNick = "Tester";
    s.IntServer = server.Address();
    s.IntActive = true;
    s.IntDlInterval = 5000;
    ApplyExchangeSettings(*w, ex, s);
  }

  int Live(int slot, int32_t x, int32_t y, bool veg = false) {
    FixtureRobot(*w, slot, x, y, "Cell.txt", "", 1000, false, slot);
    w->rob[slot].serial = slot;
    w->rob[slot].isveg = veg ? -1 : 0;
    if (w->TopSlot < slot) w->TopSlot = static_cast<int16_t>(slot);
    w->RobList.addrobot(static_cast<int16_t>(slot), x);
    return slot;
  }
  void Tie(int a, int b) {
    w->rob[a].ties[1] = TieEnd{.port = 1, .partner = static_cast<int16_t>(b), .twin = 1};
    w->rob[b].ties[1] = TieEnd{.port = 1, .partner = static_cast<int16_t>(a), .twin = 1, .passive = -1};
  }
  // Offers the two-cell fixture organism on the server under name.
  void Offer(const std::string& name) { Copy(TestData("storage/two_cells.zmf"), server.Folder() / name); }
  // Short limits, for servers that keep silent.
  void QuickTimeouts() { ex.timeouts = FtpTimeouts{2, 1, 1, 1, 1, 1}; }
  long Count(const std::string& line) const { return std::count(host.logs.begin(), host.logs.end(), line); }
};

TEST_F(Exchange, PortalSendsTheWholeOrganismAndRemovesIt) {
  const int a = Live(1, 100, 100);
  const int b = Live(2, 700, 900);  // tied to a, outside the square
  Tie(a, b);
  const int top = Live(3, 200, 0);     // its box top is on the square's edge: not inside
  const int low = Live(4, 300, 479);   // just inside
  const int wide = Live(5, 400, 200);  // its box ends past the square
  ScanUploadPortal(*w, ex);

  const auto sent = FolderNames(server.Folder());
  ASSERT_EQ(sent.size(), 2u);
  // "dt" and six date digits fill the first eight characters, so the cell count starts at index 8.
  // This picks the pair's file from the two sent; the other holds the single robot in slot 4.
  const std::string pair = sent[0].find("cn2") == 8 ? sent[0] : sent[1];
  EXPECT_EQ(pair.substr(0, 13), "dt" + Today() + "cn2mf");
  EXPECT_TRUE(IsTransferName(pair));
  EXPECT_EQ(ReadBytes((server.Folder() / pair).string()), ReadBytes(TransfersDir(*w) + "/" + pair));
  EXPECT_FALSE(w->rob[a].inuse);
  // One member inside the square takes the whole organism along, even a cell standing outside.
  EXPECT_FALSE(w->rob[b].inuse);
  EXPECT_FALSE(w->rob[low].inuse);
  EXPECT_TRUE(w->rob[top].inuse);
  EXPECT_TRUE(w->rob[wide].inuse);
  // Closing uploads does not cut the running scan short: both organisms went out in this one scan.
  // The wait after a success is 10000, against 5000 after a refusal.
  EXPECT_EQ(ex.UlBlockedSince, 777);
  EXPECT_EQ(ex.UlWait, 10000);
  EXPECT_EQ(host.logs, (std::vector<std::string>{"Organism saved on server", "Organism saved on server"}));

  // What arrives elsewhere: both cells, stamped with the sender's nickname.
  auto other = MakeWorld();
  // Coordinates of -1 keep the stored places; only the contents matter here.
  OrgList got{};
  std::string err;
  ASSERT_TRUE(ReadOrganismFile(*other, (server.Folder() / pair).string(), -1, -1, &err, &got)) << err;
  EXPECT_EQ(other->RobList.count(), 2);
  EXPECT_EQ(other->rob[got[0]].sender, "Tester");
  EXPECT_EQ(other->rob[got[1]].sender, "Tester");
}

TEST_F(Exchange, VegetablesThatMayNotTravelJustLeave) {
  ex.set.NoVegTransfer = true;
  const int veg = Live(1, 100, 100, true);
  ScanUploadPortal(*w, ex);
  EXPECT_FALSE(w->rob[veg].inuse);
  EXPECT_TRUE(FolderNames(server.Folder()).empty());
  EXPECT_TRUE(host.logs.empty());
  EXPECT_EQ(ex.UlBlockedSince, 0);  // nothing was sent, so uploads stay open
}

TEST_F(Exchange, RefusedUploadKeepsTheRobotAndClosesUploadsForAWhile) {
  // This server accepts the connection but refuses to store files, which separates a refused
  // upload from an unreachable server.
  PyFtpServer readOnly(false);
  ASSERT_TRUE(readOnly.Running());
  ex.set.IntServer = readOnly.Address();
  const int a = Live(1, 100, 100);
  ScanUploadPortal(*w, ex);
  EXPECT_TRUE(FolderNames(readOnly.Folder()).empty());
  EXPECT_TRUE(w->rob[a].inuse);
  EXPECT_EQ(ex.UlBlockedSince, 777);
  EXPECT_EQ(ex.UlWait, 5000);
  EXPECT_EQ(host.logs, std::vector<std::string>{"Unable to upload organism"});
  EXPECT_EQ(ex.NetFailures, 0);  // the connection itself worked
}

TEST_F(Exchange, DownloadPlacesAStrangersOrganismAtThePoint) {
  const std::string name = "dt261221cn2mf100fr0rc5.zmf";
  Offer(name);
  // All four hold a valid organism, so only their names can keep them from being chosen.
  for (const char* bad : {"evil.zmf", "dt261221cn2mf.zmf.sh", "dt261221cn2mf100..zmf", "readme.txt"})
    Copy(TestData("storage/two_cells.zmf"), server.Folder() / bad);
  // The point lies 120 units inside the incoming portal's corner at (5520, 4520).
  ASSERT_TRUE(DownloadOrganism(*w, ex, 5640, 4640));
  ASSERT_EQ(w->RobList.count(), 2);
  int first = 0;
  for (int s = 1; s <= w->TopSlot; ++s)
    if (w->rob[s].inuse && w->rob[s].specfile == "Alga_Minimalis.txt") first = s;
  ASSERT_NE(first, 0);
  EXPECT_EQ(w->rob[first].x, 5640);
  EXPECT_EQ(w->rob[first].y, 4640);
  EXPECT_EQ(w->rob[first].sender, "Friend");  // the sender's stamp stays
  EXPECT_EQ(FolderNames(TransfersDir(*w)), std::vector<std::string>{name});
  EXPECT_EQ(ex.NetFailures, 0);

  // Too few cells for this user: nothing is fetched.
  ex.set.MinCells = 3;
  // The offered name says cn2, which is below the minimum of 3.
  EXPECT_FALSE(DownloadOrganism(*w, ex, 5640, 4640));
  EXPECT_EQ(w->RobList.count(), 2);
}

TEST_F(Exchange, MoreThan99NamesArePurgedOldestFirst) {
  // 37 and 120 share no factor, so the remainders give each value from 0 to 119 exactly once, in
  // mixed order. The dates run from 261000 to 261119, and the order of offering says nothing about
  // age.
  for (int i = 0; i < 120; ++i) Offer("dt26" + std::to_string(1000 + (i * 37) % 120) + "cn2rc" + std::to_string(i) + ".zmf");
  ASSERT_TRUE(DownloadOrganism(*w, ex, 5640, 4640));
  const auto left = FolderNames(server.Folder());
  // The purge goes down to 90 names rather than stopping at 99. The 30 oldest, 261000 to 261029,
  // are gone, so 261030 is the oldest left. The same call still places one organism of two cells.
  ASSERT_EQ(left.size(), 90u);
  for (const std::string& n : left) EXPECT_GE(TransferDate(n), 261030) << n;
  EXPECT_EQ(w->RobList.count(), 2);
}

TEST_F(Exchange, ThreeFailedConnectionsSwitchSharingOffOnce) {
  // The address carries a login so that the last check can prove the password never reaches the
  // log.
  ex.set.IntServer = "ftp://anna:s3cret@" + server.Address();
  server.Stop();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(DownloadOrganism(*w, ex, 5640, 4640));
  EXPECT_EQ(w->IntActive, 0);
  // With sharing already off, a further attempt must fail without logging the message a second
  // time.
  EXPECT_FALSE(DownloadOrganism(*w, ex, 5640, 4640));
  EXPECT_EQ(std::count(host.logs.begin(), host.logs.end(), "Server unreachable: turning off internet sharing"), 1);
  // An upload to a dead server counts too, and keeps the robot.
  ex.NetFailures = 0;
  // Sharing was switched off above, so it is turned on again for the upload to be tried.
  w->IntActive = -1;
  const int a = Live(1, 100, 100);
  EXPECT_FALSE(UploadOrganism(*w, ex, a));
  EXPECT_EQ(ex.NetFailures, 1);
  EXPECT_TRUE(w->rob[a].inuse);
  for (const std::string& line : host.logs) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(Exchange, DamagedOrOversizedDownloadsPlaceNothing) {
  // Explicit lengths keep the zero bytes, which would otherwise end the literals. The first two
  // bytes are the member count, low byte first: 0x33 is 51, one more than an organism may have.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"damaged", std::string("\x02\x00garbage", 9)},
      {"cut short", ReadBytes(TestData("storage/two_cells.zmf")).substr(0, 700)},
      {"too many members", std::string("\x33\x00", 2) + std::string(3000, '\0')},
      {"no members", std::string("\x00\x00", 2)},
      {"oversized", std::string(kMaxFtpDownloadBytes + 10, '\x01')},
  };
  for (const Case& c : cases) {
    for (const auto& e : fs::directory_iterator(server.Folder())) fs::remove(e.path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // download starts.
    std::ofstream(server.Folder() / "dt261221cn2mf1.zmf", std::ios::binary) << c.bytes;
    host.logs.clear();
    EXPECT_FALSE(DownloadOrganism(*w, ex, 5640, 4640)) << c.what;
    EXPECT_EQ(w->RobList.count(), 0) << c.what;
    ASSERT_FALSE(host.logs.empty()) << c.what;
    // The last log line must begin with this text; rfind from position 0 tests just the start.
    EXPECT_EQ(host.logs.back().rfind("Organism refused: ", 0), 0u) << c.what << ": " << host.logs.back();
    // Bad contents are not a connection failure, so they must not bring sharing closer to being
    // switched off.
    EXPECT_EQ(ex.NetFailures, 0) << c.what;
  }
}

TEST_F(Exchange, AnExchangeAskedForWhileAnotherWaitsIsSkipped) {
  Offer("dt261221cn2mf1.zmf");
  const int a = Live(1, 100, 100);
  // Starts as true, so the later check for false also proves that the inner download was really
  // attempted.
  bool inner = true;
  host.duringWait = [&] { inner = DownloadOrganism(*w, ex, 5640, 4640); };
  ASSERT_TRUE(UploadOrganism(*w, ex, a));
  EXPECT_FALSE(inner);
  // The one robot left is the uploaded one: UploadOrganism only sends, and removal is left to the
  // portal scan.
  EXPECT_EQ(w->RobList.count(), 1);  // nothing arrived in the middle of the upload
  EXPECT_FALSE(ex.busy);
  EXPECT_TRUE(DownloadOrganism(*w, ex, 5640, 4640));  // and the next one runs
}

TEST_F(Exchange, AQuitNeverAnsweredCountsAndTheWindowRunsMeanwhile) {
  HostileFtpServer hostile(FtpFaults::SilentAt("QUIT"));
  ex.set.IntServer = hostile.Address();
  QuickTimeouts();
  // The upload itself goes through: the robot leaves and its file stays, the silence counts.
  const int a = Live(1, 100, 100);
  host.Restart();
  ScanUploadPortal(*w, ex);
  host.Mark();
  EXPECT_FALSE(w->rob[a].inuse);
  ASSERT_EQ(hostile.Files().size(), 1u);
  EXPECT_EQ(FolderNames(TransfersDir(*w)), std::vector<std::string>{hostile.Files().begin()->first});
  EXPECT_EQ(ex.NetFailures, 1);
  EXPECT_EQ(host.logs, (std::vector<std::string>{"Organism saved on server", "Upload failed: no answer to QUIT within 1 s"}));
  // Two downloads more (of nothing: too few cells), each closed by a silence:
  // sharing goes off, said once.
  ex.set.MinCells = 50;
  EXPECT_FALSE(DownloadOrganism(*w, ex, 5640, 4640));
  EXPECT_EQ(ex.NetFailures, 2);
  EXPECT_NE(w->IntActive, 0);
  EXPECT_FALSE(DownloadOrganism(*w, ex, 5640, 4640));
  host.Mark();
  EXPECT_EQ(w->IntActive, 0);
  EXPECT_EQ(Count("Download failed: no answer to QUIT within 1 s"), 2);
  EXPECT_EQ(Count("Server unreachable: turning off internet sharing"), 1);
  EXPECT_LT(host.longest, kLongestWindowWait);
}

// A server that fails every upload the same way.
struct SilentUploadCase {
  const char* what;
  FtpFaults faults;
};
void PrintTo(const SilentUploadCase& c, std::ostream* os) { *os << c.what; }

struct ExchangeSilentUpload : Exchange, ::testing::WithParamInterface<SilentUploadCase> {};

TEST_P(ExchangeSilentUpload, ThreeFailedUploadsSwitchSharingOffAndThePortalStopsTrying) {
  HostileFtpServer hostile(GetParam().faults);
  ex.set.IntServer = hostile.Address();
  QuickTimeouts();
  ex.NetFailures = 1;  // a failed upload never clears what came before
  for (int i = 1; i <= 5; ++i) Live(i, 20 + 60 * i, 100 + 50 * i);
  host.Restart();
  ScanUploadPortal(*w, ex);
  host.Mark();
  EXPECT_EQ(hostile.Connections(), 2);
  EXPECT_EQ(ex.NetFailures, 3);
  EXPECT_EQ(w->IntActive, 0);
  EXPECT_EQ(Count("Server unreachable: turning off internet sharing"), 1);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(w->rob[i].inuse) << i;
  EXPECT_TRUE(FolderNames(TransfersDir(*w)).empty());
  EXPECT_EQ(ex.UlBlockedSince, 777);
  EXPECT_EQ(ex.UlWait, 5000);
  EXPECT_LT(host.longest, kLongestWindowWait);
}

INSTANTIATE_TEST_SUITE_P(EachSilence, ExchangeSilentUpload,
                         ::testing::Values(SilentUploadCase{"login", FtpFaults::SilentAt("USER")},
                                           SilentUploadCase{"STOR", FtpFaults::SilentAt("STOR")},
                                           SilentUploadCase{"STOR_data", FtpFaults::StallData("STOR")}),
                         [](const auto& step) { return std::string(step.param.what); });

TEST_F(Exchange, ADownloadCutOrStalledIsLoggedAndCounted) {
  const std::string name = "dt261221cn2mf100rc5.zmf";
  const std::string bytes = ReadBytes(TestData("storage/two_cells.zmf"));
  QuickTimeouts();
  struct Case {
    FtpFaults faults;
    const char* says;
  } cases[] = {
      {FtpFaults::CutDownload(), "the connection was cut during RETR"},
      {FtpFaults::StallData("RETR"), "the transfer of RETR stalled for 1 s"},
      {FtpFaults::SilentAt("RETR"), "no answer to RETR within 1 s"},
  };
  host.Restart();
  for (const Case& c : cases) {
    HostileFtpServer hostile(c.faults);
    hostile.Offer(name, bytes);
    ex.set.IntServer = hostile.Address();
    host.logs.clear();
    EXPECT_FALSE(DownloadOrganism(*w, ex, 5640, 4640)) << c.says;
    ASSERT_EQ(host.logs.size(), ex.NetFailures < 3 ? 1u : 2u) << c.says;
    EXPECT_EQ(host.logs[0].rfind("Download of " + name + " failed: " + c.says, 0), 0u) << host.logs[0];
  }
  host.Mark();
  EXPECT_EQ(ex.NetFailures, 3);
  EXPECT_EQ(w->IntActive, 0);
  EXPECT_EQ(host.logs.back(), "Server unreachable: turning off internet sharing");
  EXPECT_EQ(w->RobList.count(), 0);
  EXPECT_TRUE(FolderNames(TransfersDir(*w)).empty());
  EXPECT_LT(host.longest, kLongestWindowWait);
}

TEST_F(Exchange, FailuresOfAnotherKindAreToldForWhatTheyAre) {
  // A listing that does not end.
  {
    HostileFtpServer hostile(FtpFaults::LongListing(2 * kMaxFtpListingBytes));
    ex.set.IntServer = hostile.Address();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(DownloadOrganism(*w, ex, 5640, 4640));
  }
  EXPECT_EQ(w->IntActive, 0);
  EXPECT_EQ(Count("Download failed: the listing is longer than 1048576 bytes"), 3);
  EXPECT_EQ(Count("The listing is longer than 1048576 bytes: turning off internet sharing"), 1);
  EXPECT_EQ(Count("Server unreachable: turning off internet sharing"), 0);

  // A Transfers folder that cannot be written (a file stands in its place).
  host.logs.clear();
  ex.NetFailures = 0;
  w->IntActive = -1;
  ex.set.IntServer = server.Address();
  std::ofstream(TransfersDir(*w)) << "in the way";
  Offer("dt261221cn2mf100rc5.zmf");
  EXPECT_FALSE(DownloadOrganism(*w, ex, 5640, 4640));
  ASSERT_EQ(host.logs.size(), 1u);
  EXPECT_EQ(host.logs[0].rfind("Download of dt261221cn2mf100rc5.zmf failed: cannot keep the download: ", 0), 0u)
      << host.logs[0];
  const int a = Live(1, 100, 100);
  EXPECT_FALSE(UploadOrganism(*w, ex, a));
  EXPECT_FALSE(DownloadOrganism(*w, ex, 5640, 4640));
  EXPECT_TRUE(w->rob[a].inuse);
  EXPECT_EQ(w->IntActive, 0);
  EXPECT_EQ(std::count_if(host.logs.begin(), host.logs.end(),
                          [](const std::string& l) { return l.rfind("Upload failed: cannot write the organism file: ", 0) == 0; }),
            1);
  EXPECT_EQ(host.logs.back().rfind("Cannot keep the download: ", 0), 0u) << host.logs.back();
  EXPECT_NE(host.logs.back().find(": turning off internet sharing"), std::string::npos) << host.logs.back();
  EXPECT_EQ(Count("Server unreachable: turning off internet sharing"), 0);
  EXPECT_EQ(FolderNames(server.Folder()), std::vector<std::string>{"dt261221cn2mf100rc5.zmf"});
}

TEST_F(Exchange, AFailedUploadLeavesNothingInTransfers) {
  const int a = Live(1, 100, 100);
  // Refused by a read-only server.
  PyFtpServer readOnly(false);
  ASSERT_TRUE(readOnly.Running());
  ex.set.IntServer = readOnly.Address();
  EXPECT_FALSE(UploadOrganism(*w, ex, a));
  EXPECT_TRUE(FolderNames(TransfersDir(*w)).empty());
  // No server at all.
  ex.set.IntServer = server.Address();
  server.Stop();
  EXPECT_FALSE(UploadOrganism(*w, ex, a));
  EXPECT_TRUE(FolderNames(TransfersDir(*w)).empty());
  // The robot left while the connection was being made: nothing is sent.
  PyFtpServer other;
  ASSERT_TRUE(other.Running());
  ex.set.IntServer = other.Address();
  host.duringWait = [&] { RemoveOrganism(*w, a); };
  EXPECT_FALSE(UploadOrganism(*w, ex, a));
  EXPECT_TRUE(FolderNames(other.Folder()).empty());
  EXPECT_TRUE(FolderNames(TransfersDir(*w)).empty());
}

}  // namespace

// The FTP layer against a real server on 127.0.0.1: sending, listing, fetching and
// deleting in the exchange folder, what the server refuses, the address rules,
// and servers that are gone, never answer, or fail at one step (a time-out at any
// step, QUIT included, or a cut is a failure within the step's limit, and the
// window is served all the while).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "storage/ftp_transfer.h"
#include "storage/storage_fixture.h"
#include "support/ftp_server.h"
#include "support/hostile_ftp_server.h"
#include "support/test_support.h"

using namespace testsupport;

namespace {

// Exercises FtpConnection against a real FTP server, one that never answers, and one that fails at
// a chosen command. The FtpTransfer tests move files between a temporary folder and the server's
// exchange folder and compare bytes and log lines. The hostile tests run a table of steps: a
// function brings the connection up to the failing command with short time limits, and the test
// checks the kind of failure, its reason and how long the host had to wait for its turn. A
// connection that failed this way stays broken for later calls.
void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

struct FtpTransfer : ::testing::Test {
  PyFtpServer server;
  RecordingHost host;
  TempDir local;

  void SetUp() override { ASSERT_TRUE(server.Running()) << "pyftpdlib did not start"; }
};

TEST_F(FtpTransfer, SendListFetchDelete) {
  const std::string name = "dt261221cn3mf100rc7.zmf";
  // The length is given because the text holds a zero byte, where a plain C string would end.
  // Zero, line break and \xFF show that the transfer changes no bytes.
  local.write("out.zmf", std::string("\x03\x00 organism \r\n\xFF", 15));
  FtpConnection ftp(Host::Of(host), server.Address());
  ASSERT_TRUE(ftp.Open()) << ftp.Error();
  ASSERT_TRUE(ftp.FtpPutFile(local.file("out.zmf"), name)) << ftp.Error();
  EXPECT_EQ(storagetest::ReadBytes((server.Folder() / name).string()), std::string("\x03\x00 organism \r\n\xFF", 15));

  std::string listing;
  ASSERT_TRUE(ftp.FtpListDir(listing)) << ftp.Error();
  EXPECT_EQ(listing, name + "\r\n");  // names only, no dates or sizes

  ASSERT_TRUE(ftp.FtpGetFile(name, local.file("back.zmf"))) << ftp.Error();
  EXPECT_EQ(storagetest::ReadBytes(local.file("back.zmf")), std::string("\x03\x00 organism \r\n\xFF", 15));

  ASSERT_TRUE(ftp.FtpDeleteFile(name)) << ftp.Error();
  EXPECT_FALSE(std::filesystem::exists(server.Folder() / name));
  ftp.FtpClose();
  EXPECT_EQ(host.logs, (std::vector<std::string>{"Organism saved on server", "Organism loaded from server"}));
}

TEST_F(FtpTransfer, ListingsEmptyAndLongerThanAChunk) {
  FtpConnection ftp(Host::Of(host), "ftp://" + server.Address() + "/");
  ASSERT_TRUE(ftp.Open()) << ftp.Error();
  // Old content must be replaced, even by an empty listing.
  std::string listing = "stale";
  ASSERT_TRUE(ftp.FtpListDir(listing)) << ftp.Error();
  EXPECT_EQ(listing, "");

  std::string expected;
  for (int i = 0; i < 60; ++i) {
    // A line of the listing has 31 bytes for i below 10 and 32 from there on, break included: 10 *
    // 31 + 50 * 32 = 1910, above the 1024 asked for below. The last name carries 10 + 59 = 69,
    // which the test then looks for.
    const std::string n = "dt2612" + std::to_string(10 + i) + "cn1mf100fr0gr0rc" + std::to_string(i) + ".zmf";
    WriteFile(server.Folder() / n, "x");
  }
  ASSERT_TRUE(ftp.FtpListDir(listing)) << ftp.Error();
  EXPECT_GT(listing.size(), 1024u);
  int lines = 0;
  // Stepping over the break just found keeps the search from hitting it again forever.
  for (size_t at = 0; (at = listing.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 60);
  EXPECT_NE(listing.find("dt261269cn1mf100fr0gr0rc59.zmf\r\n"), std::string::npos);
}

TEST_F(FtpTransfer, RefusedCommandsAreFailures) {
  FtpConnection ftp(Host::Of(host), server.Address());
  ASSERT_TRUE(ftp.Open()) << ftp.Error();
  // Nothing of that name to fetch or delete; a folder in the way of a file to store.
  EXPECT_FALSE(ftp.FtpGetFile("dt261221cn1.zmf", local.file("got.zmf")));
  EXPECT_FALSE(std::filesystem::exists(local.file("got.zmf")));
  EXPECT_FALSE(ftp.FtpDeleteFile("dt261221cn1.zmf"));
  std::filesystem::create_directory(server.Folder() / "dt261221cn2.zmf");
  local.write("out.zmf", "data");
  EXPECT_FALSE(ftp.FtpPutFile(local.file("out.zmf"), "dt261221cn2.zmf"));
  // One line only: failed fetches and deletes are not logged, a failed upload is.
  EXPECT_EQ(host.logs, (std::vector<std::string>{"Unable to upload organism"}));
  // Names that would leave the folder never reach the server.
  for (const char* bad : {"../x.zmf", "a/b.zmf", ".hidden", "", "a b.zmf", "x\r\nDELE y"}) {
    // These names hold a slash, a leading dot, nothing, a blank or a line break, and a line break
    // would end the command and start another one, here DELE y.
    EXPECT_FALSE(ftp.FtpGetFile(bad, local.file("bad"))) << bad;
    EXPECT_FALSE(ftp.FtpDeleteFile(bad)) << bad;
  }
}

TEST_F(FtpTransfer, DownloadAboveTheCapIsRefused) {
  // One byte over the cap is refused, while the second file with exactly the cap passes.
  WriteFile(server.Folder() / "dt261221cn1.zmf", std::string(kMaxFtpDownloadBytes + 1, 'z'));
  WriteFile(server.Folder() / "dt261221cn2.zmf", std::string(kMaxFtpDownloadBytes, 'z'));
  local.write("dt261221cn1.zmf", "old");
  FtpConnection ftp(Host::Of(host), server.Address());
  ASSERT_TRUE(ftp.Open()) << ftp.Error();
  EXPECT_FALSE(ftp.FtpGetFile("dt261221cn1.zmf", local.file("dt261221cn1.zmf")));
  EXPECT_TRUE(ftp.TooLarge());
  EXPECT_EQ(storagetest::ReadBytes(local.file("dt261221cn1.zmf")), "old");  // the old file stays whole
  EXPECT_TRUE(ftp.FtpGetFile("dt261221cn2.zmf", local.file("dt261221cn2.zmf"))) << ftp.Error();
  // The flag belongs to the latest download and is not kept from the refused one.
  EXPECT_FALSE(ftp.TooLarge());
}

TEST_F(FtpTransfer, MissingFolderOrServer) {
  // The server still answers here, but Open also enters the exchange folder, so it fails.
  std::filesystem::remove(server.Folder());
  FtpConnection ftp(Host::Of(host), server.Address());
  EXPECT_FALSE(ftp.Open());
  server.Stop();
  FtpConnection gone(Host::Of(host), server.Address());
  EXPECT_FALSE(gone.Open());
  std::string listing;
  EXPECT_FALSE(gone.FtpListDir(listing));
}

TEST(FtpAddress, OnlyFtpAddressesAreUsed) {
  struct Case {
    const char* server;
    const char* url;
  } cases[] = {
      {"127.0.0.1:2121", "ftp://127.0.0.1:2121/Tolvekftp/"},
      {"  ftp.example.org  ", "ftp://ftp.example.org/Tolvekftp/"},
      {"FTP://host/share/", "FTP://host/share/Tolvekftp/"},
      {"ftps://host", "ftps://host/Tolvekftp/"},
      {"http://host/", ""},
      {"file:///etc/passwd", ""},
      {"gopher://host", ""},
      {"ftp://", ""},
      {"ftp:///", ""},
      {"ftp:///x", ""},
      {"//", ""},
      {"ftp://:21/", ""},
      {"ftp://user@/", ""},
      {"ftp://[]/", ""},
      {"ftp://user@host:21/", "ftp://user@host:21/Tolvekftp/"},
      {"ftp://[::1]:2121", "ftp://[::1]:2121/Tolvekftp/"},
      {"ftp://host/a b", ""},
      {"ftp://host\r\nQUIT", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FtpFolderUrl(c.server), c.url) << c.server;
  RecordingHost host;
  FtpConnection ftp(Host::Of(host), "http://127.0.0.1:1/");
  EXPECT_FALSE(ftp.Open());
}

TEST(FtpSilentServer, FailsWithinTheTimeOutWhileTheWindowRuns) {
  SilentServer silent;
  RecordingHost host;
  FtpTimeouts t;
  t.connect = 2;
  FtpConnection ftp(Host::Of(host), silent.Address(), t);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ftp.Open());
  const auto waited = std::chrono::steady_clock::now() - start;
  // The limit is 2 * 2 + 5 = 9 seconds, which leaves room over the set time-out of 2.
  EXPECT_LT(waited, std::chrono::seconds(2 * t.connect + 5));
  EXPECT_GT(host.yields, 100);  // the user interface was served all along
}

// One step of a connection to a server that fails it.
struct HostileStep {
  const char* what;
  FtpFaults faults;
  // The steps up to the failing one; false when the failing one failed.
  std::function<bool(FtpConnection&, const std::string& local)> run;
  FtpFailure failure;
  const char* says;  // in the reason given
};

// Makes gtest print the step by name and not as raw bytes when a test fails.
void PrintTo(const HostileStep& s, std::ostream* os) { *os << s.what; }

const char* const kOffered = "dt261221cn1mf100rc1.zmf";

bool OpenList(FtpConnection& f) {
  std::string listing;
  return f.Open() && f.FtpListDir(listing);
}

// The expected texts carry the limits set in the test below: 2 s for login and CD, 1 s for the
// others. They name steps in the connection's own words, so CWD, NLST and DELE appear as CD, LIST
// and DELETE.
const HostileStep kHostileSteps[] = {
    {"login", FtpFaults::SilentAt("USER"), [](FtpConnection& f, auto&) { return f.Open(); }, FtpFailure::TimedOut,
     "no answer to the login within 2 s"},
    {"CD", FtpFaults::SilentAt("CWD"), [](FtpConnection& f, auto&) { return f.Open(); }, FtpFailure::TimedOut,
     "no answer to CD within 2 s"},
    {"LIST", FtpFaults::SilentAt("NLST"), [](FtpConnection& f, auto&) { return OpenList(f); }, FtpFailure::TimedOut,
     "no answer to LIST within 1 s"},
    {"LIST data", FtpFaults::StallData("NLST"), [](FtpConnection& f, auto&) { return OpenList(f); }, FtpFailure::TimedOut,
     "the transfer of LIST stalled"},
    {"STOR", FtpFaults::SilentAt("STOR"),
     [](FtpConnection& f, auto& local) { return f.Open() && f.FtpPutFile(local, "dt261221cn1mf1rc2.zmf"); },
     FtpFailure::TimedOut, "no answer to STOR within 1 s"},
    {"STOR data", FtpFaults::StallData("STOR"),
     [](FtpConnection& f, auto& local) { return f.Open() && f.FtpPutFile(local, "dt261221cn1mf1rc2.zmf"); },
     FtpFailure::TimedOut, "the transfer of STOR stalled"},
    {"RETR", FtpFaults::SilentAt("RETR"), [](FtpConnection& f, auto& local) { return f.Open() && f.FtpGetFile(kOffered, local); },
     FtpFailure::TimedOut, "no answer to RETR within 1 s"},
    {"RETR data", FtpFaults::StallData("RETR"),
     [](FtpConnection& f, auto& local) { return f.Open() && f.FtpGetFile(kOffered, local); }, FtpFailure::TimedOut,
     "the transfer of RETR stalled"},
    {"RETR cut", FtpFaults::CutDownload(),
     [](FtpConnection& f, auto& local) { return f.Open() && f.FtpGetFile(kOffered, local); }, FtpFailure::Cut,
     "RETR"},
    {"DELETE", FtpFaults::SilentAt("DELE"), [](FtpConnection& f, auto&) { return f.Open() && f.FtpDeleteFile(kOffered); },
     FtpFailure::TimedOut, "no answer to DELETE within 1 s"},
    {"QUIT", FtpFaults::SilentAt("QUIT"), [](FtpConnection& f, auto&) { return OpenList(f) && f.FtpClose(); },
     FtpFailure::TimedOut, "no answer to QUIT within 1 s"},
};

struct FtpHostile : ::testing::TestWithParam<HostileStep> {};

TEST_P(FtpHostile, FailsWithinTheStepsLimitWhileTheWindowRuns) {
  const HostileStep& step = GetParam();
  HostileFtpServer server(step.faults);
  // 200000 bytes, so a stalled or cut download can break off inside the file.
  server.Offer(kOffered, std::string(200000, 'z'));
  TempDir local;
  local.write("out.zmf", std::string(3000, 'o'));
  GapHost host;
  const FtpTimeouts t{2, 1, 1, 1, 1, 1};
  FtpConnection ftp(Host::Of(host), server.Address(), t);
  host.Restart();
  // Download steps get a path where no file exists yet, so the check further down can show that
  // none was left behind; the others get the file to upload.
  const bool local_is_download = std::string(step.what).rfind("RETR", 0) == 0;
  EXPECT_FALSE(step.run(ftp, local_is_download ? local.file("got.zmf") : local.file("out.zmf")));
  host.Mark();
  EXPECT_EQ(ftp.Failure(), step.failure) << ftp.Error();
  EXPECT_NE(ftp.Error().find(step.says), std::string::npos) << ftp.Error() << " / " << testing::PrintToString(server.Commands());
  // The window was never kept waiting, however long the server kept silent.
  EXPECT_LT(host.longest, kLongestWindowWait);
  // A connection that failed so is given up: what follows fails at once and says why it broke.
  EXPECT_TRUE(ftp.Broken());
  std::string listing;
  // The listing is only a probe here: it must fail with the old reason, even if another command
  // broke the connection.
  EXPECT_FALSE(ftp.FtpListDir(listing));
  EXPECT_NE(ftp.Error().find(step.says), std::string::npos) << ftp.Error();
  if (local_is_download) {
    EXPECT_FALSE(std::filesystem::exists(local.file("got.zmf")));
  }
  host.Restart();
  // For the QUIT step the first FtpClose returned false; this second one returns true, since the
  // connection is already given up.
  EXPECT_TRUE(ftp.FtpClose());  // nothing more is said to a connection given up
  host.Mark();
  EXPECT_LT(host.longest, kLongestWindowWait);
}

INSTANTIATE_TEST_SUITE_P(EachStep, FtpHostile, ::testing::ValuesIn(kHostileSteps),
                         [](const auto& step) {
                           std::string n = step.param.what;
                           // Test names in gtest may not hold blanks, so LIST data becomes
                           // LIST_data.
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST(FtpHostileListing, AListingThatDoesNotEndIsRefusedForItsSize) {
  // Twice the cap, which the message below gives as 1048576, so the listing passes it well before
  // its end.
  HostileFtpServer server(FtpFaults::LongListing(2 * kMaxFtpListingBytes));
  GapHost host;
  FtpConnection ftp(Host::Of(host), server.Address());
  ASSERT_TRUE(ftp.Open()) << ftp.Error();
  std::string listing;
  EXPECT_FALSE(ftp.FtpListDir(listing));
  EXPECT_EQ(ftp.Failure(), FtpFailure::TooLarge);
  EXPECT_EQ(ftp.Error(), "the listing is longer than 1048576 bytes");
  // The part received before the refusal is not handed out.
  EXPECT_TRUE(listing.empty());
}

}  // namespace

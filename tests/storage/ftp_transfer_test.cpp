// The FTP layer against a real server on 127.0.0.1: sending, listing, fetching and
// deleting in the exchange folder, what the server refuses, the address rules,
// and servers that are gone or never answer.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "storage/ftp_transfer.h"
#include "storage/storage_fixture.h"
#include "support/ftp_server.h"
#include "support/test_support.h"

using namespace testsupport;

namespace {

// Puts a file straight into a folder without going through the client. The stream closes on
// return, so the file is complete before the server is asked for it.
void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

struct FtpTransfer : ::testing::Test {
  PyFtpServer server;
  RecordingHost host;
  TempDir local;

  // A fatal failure in SetUp keeps the test body from running, so no test talks to a server that
  // did not start.
  void SetUp() override { ASSERT_TRUE(server.Running()) << "pyftpdlib did not start"; }
};

TEST_F(FtpTransfer, SendListFetchDelete) {
  const std::string name = "dt261221cn3mf100rc7.zmf";
  // The length of 15 has to be given because the second byte is zero and would otherwise end the
  // string. The zero, the CR LF and the 0xFF all have to arrive unchanged in both directions.
  local.write("out.zmf", std::string("\x03\x00 organism \r\n\xFF", 15));
  FtpConnection ftp(host, server.Address());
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
  // Only the upload and the download are logged; the listing and the deletion add nothing.
  EXPECT_EQ(host.logs, (std::vector<std::string>{"Organism saved on server", "Organism loaded from server"}));
}

TEST_F(FtpTransfer, ListingsEmptyAndLongerThanAChunk) {
  FtpConnection ftp(host, "ftp://" + server.Address() + "/");
  ASSERT_TRUE(ftp.Open()) << ftp.Error();
  // The old text must be replaced, not added to, and an empty folder is a success with an empty
  // listing.
  std::string listing = "stale";
  ASSERT_TRUE(ftp.FtpListDir(listing)) << ftp.Error();
  EXPECT_EQ(listing, "");

  std::string expected;
  // Names of 29 or 30 characters plus CR LF make 10 * 31 + 50 * 32 = 1910 bytes, well past 1024,
  // so a listing cut after its first chunk would be noticed.
  for (int i = 0; i < 60; ++i) {
    const std::string n = "dt2612" + std::to_string(10 + i) + "cn1mf100fr0gr0rc" + std::to_string(i) + ".zmf";
    WriteFile(server.Folder() / n, "x");
  }
  ASSERT_TRUE(ftp.FtpListDir(listing)) << ftp.Error();
  EXPECT_GT(listing.size(), 1024u);
  int lines = 0;
  // Each name ends in CR LF, so counting the pairs counts the names; the step of 2 moves past the
  // pair just found.
  for (size_t at = 0; (at = listing.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 60);
  EXPECT_NE(listing.find("dt261269cn1mf100fr0gr0rc59.zmf\r\n"), std::string::npos);
}

TEST_F(FtpTransfer, RefusedCommandsAreFailures) {
  FtpConnection ftp(host, server.Address());
  ASSERT_TRUE(ftp.Open()) << ftp.Error();
  // Nothing of that name to fetch or delete; a folder in the way of a file to store.
  EXPECT_FALSE(ftp.FtpGetFile("dt261221cn1.zmf", local.file("got.zmf")));
  // A failed download must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(local.file("got.zmf")));
  EXPECT_FALSE(ftp.FtpDeleteFile("dt261221cn1.zmf"));
  std::filesystem::create_directory(server.Folder() / "dt261221cn2.zmf");
  local.write("out.zmf", "data");
  EXPECT_FALSE(ftp.FtpPutFile(local.file("out.zmf"), "dt261221cn2.zmf"));
  // The exact list also shows that the failed download and deletion above log nothing.
  EXPECT_EQ(host.logs, (std::vector<std::string>{"Unable to upload organism"}));
  // Names that would leave the folder never reach the server.
  for (const char* bad : {"../x.zmf", "a/b.zmf", ".hidden", "", "a b.zmf", "x\r\nDELE y"}) {
    // CR LF ends an FTP command, so the last name would otherwise send DELE as a command of its
    // own.
    EXPECT_FALSE(ftp.FtpGetFile(bad, local.file("bad"))) << bad;
    EXPECT_FALSE(ftp.FtpDeleteFile(bad)) << bad;
  }
}

TEST_F(FtpTransfer, DownloadAboveTheCapIsRefused) {
  // The limit itself is still allowed: one byte more is refused, exactly kMaxFtpDownloadBytes
  // passes.
  WriteFile(server.Folder() / "dt261221cn1.zmf", std::string(kMaxFtpDownloadBytes + 1, 'z'));
  WriteFile(server.Folder() / "dt261221cn2.zmf", std::string(kMaxFtpDownloadBytes, 'z'));
  local.write("dt261221cn1.zmf", "old");
  FtpConnection ftp(host, server.Address());
  ASSERT_TRUE(ftp.Open()) << ftp.Error();
  EXPECT_FALSE(ftp.FtpGetFile("dt261221cn1.zmf", local.file("dt261221cn1.zmf")));
  // TooLarge tells this refusal from other failures, and the next successful download on the same
  // connection clears it again.
  EXPECT_TRUE(ftp.TooLarge());
  EXPECT_EQ(storagetest::ReadBytes(local.file("dt261221cn1.zmf")), "old");  // the old file stays whole
  EXPECT_TRUE(ftp.FtpGetFile("dt261221cn2.zmf", local.file("dt261221cn2.zmf"))) << ftp.Error();
  EXPECT_FALSE(ftp.TooLarge());
}

TEST_F(FtpTransfer, MissingFolderOrServer) {
  // The server still runs here, so Open must check the folder and not just the connection. Only
  // after Stop is the server itself gone.
  std::filesystem::remove(server.Folder());
  FtpConnection ftp(host, server.Address());
  EXPECT_FALSE(ftp.Open());
  server.Stop();
  FtpConnection gone(host, server.Address());
  EXPECT_FALSE(gone.Open());
  std::string listing;
  // A connection that never opened must answer with a failure.
  EXPECT_FALSE(gone.FtpListDir(listing));
}

TEST(FtpAddress, OnlyFtpAddressesAreUsed) {
  // An empty url means the address is refused. Blanks around an address are trimmed but one inside
  // refuses it, the scheme may be in capitals, and a slash at the end is not doubled before the
  // folder name.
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
      {"ftp://host/a b", ""},
      {"ftp://host\r\nQUIT", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FtpFolderUrl(c.server), c.url) << c.server;
  RecordingHost host;
  FtpConnection ftp(host, "http://127.0.0.1:1/");
  EXPECT_FALSE(ftp.Open());
}

TEST(FtpSilentServer, FailsWithinTheTimeOutWhileTheWindowRuns) {
  SilentServer silent;
  RecordingHost host;
  FtpTimeouts t;
  t.connect = 2;
  FtpConnection ftp(host, silent.Address(), t);
  // The steady clock does not jump when the system time is set. With connect at 2 seconds the
  // limit below is 2 * 2 + 5 = 9 seconds.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ftp.Open());
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::seconds(2 * t.connect + 5));
  EXPECT_GT(host.yields, 100);  // the user interface was served all along
}

}  // namespace

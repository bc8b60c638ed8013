// The FTP side of the organism exchange: one connection to the server's exchange
// folder "Tolvekftp", anonymous unless the server address names a user, on libcurl
// limited to the FTP protocols (the address comes from a settings file).
//
// Every command runs on a worker thread that touches nothing but its own buffers;
// the calling thread waits for it while yielding to the user interface, so the
// window keeps answering and the world is only ever touched by its own thread.
// A command that the server refuses, a time-out or a lost connection is a failure.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

class Host;

// Seconds to wait for the server in each kind of command.
struct FtpTimeouts {
  int connect = 10;
  int list = 10;
  int get = 10;
  int put = 20;
  int del = 40;
};

inline constexpr const char* kFtpFolder = "Tolvekftp";
// Listings and downloads larger than these are refused as they arrive.
inline constexpr size_t kMaxFtpListingBytes = 1 << 20;
inline constexpr size_t kMaxFtpDownloadBytes = 4 << 20;

// The folder URL for a server setting ("host", "host:port" or "ftp://host[:port][/path]"),
// ending with "/"; empty when the setting is no FTP address (another scheme, blanks
// or control characters inside, nothing at all).
std::string FtpFolderUrl(const std::string& server);

class FtpConnection {
 public:
  // host receives the log lines and the yields while waiting.
  FtpConnection(Host& host, std::string server, FtpTimeouts timeouts = {});
  ~FtpConnection();  // closes the connection when still open
  FtpConnection(const FtpConnection&) = delete;
  FtpConnection& operator=(const FtpConnection&) = delete;

  // Connects and enters the exchange folder.
  bool Open();
  // The names in the folder, one per line ended by CR LF, as the server lists them.
  bool FtpListDir(std::string& listing);
  // Stores the local file under name in the folder. Logs "Organism saved on server"
  // or "Unable to upload organism".
  bool FtpPutFile(const std::string& localPath, const std::string& name);
  // Fetches name (at most kMaxFtpDownloadBytes) into localPath, which is replaced
  // only by a complete download. Logs "Organism loaded from server".
  bool FtpGetFile(const std::string& name, const std::string& localPath);
  bool FtpDeleteFile(const std::string& name);
  void FtpClose();

  // Why the last command failed (no address and no credentials in it).
  const std::string& Error() const { return error_; }
  // Whether the last download was refused for its size.
  bool TooLarge() const { return tooLarge_; }

 private:
  struct Impl;
  bool Run(int timeoutSeconds);  // performs the handle's request on the worker thread

  Host& host_;
  std::string folderUrl_;
  FtpTimeouts timeouts_;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  bool tooLarge_ = false;
};

// The FTP side of the organism exchange: one connection to the server's exchange
// folder "Tolvekftp", anonymous unless the server address names a user, on libcurl
// limited to the FTP protocols (the address comes from a settings file).
//
// Every network step, the closing QUIT included, runs on a worker thread that
// touches nothing but its own buffers, within its time limit; the calling thread
// waits for it while yielding to the user interface, so the window keeps answering
// and the world is only ever touched by its own thread. A command that the server
// refuses, a time-out or a lost connection is a failure, and Failure() says which.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "common/host.h"

// Seconds to wait for the server in each kind of command: for each of its answers,
// and for data to flow on a data connection.
struct FtpTimeouts {
  int connect = 10;  // the connection, the greeting, the login and entering the folder
  int list = 10;
  int get = 10;
  int put = 20;
  int del = 40;
  int close = 10;  // the answer to QUIT
};

inline constexpr const char* kFtpFolder = "Tolvekftp";
// Listings and downloads larger than these are refused as they arrive.
inline constexpr size_t kMaxFtpListingBytes = 1 << 20;
inline constexpr size_t kMaxFtpDownloadBytes = 4 << 20;

// How the last command failed.
enum class FtpFailure {
  None,
  NoAddress,    // the server setting is no FTP address
  Unreachable,  // no connection to the server could be made
  TimedOut,     // an answer, or data on a data connection, did not come within the limit
  Cut,          // the connection broke in the middle of a command or a transfer
  Refused,      // the server answered the command with a refusal
  TooLarge,     // more data than a listing or a download may hold
  Local,        // a local file could not be read or written
};

// Whether the failure is the connection's own (no connection, no answer in time, a
// cut), after which the connection is given up.
inline bool IsConnectionFailure(FtpFailure f) {
  return f == FtpFailure::Unreachable || f == FtpFailure::TimedOut || f == FtpFailure::Cut;
}

// The folder URL for a server setting ("host", "host:port" or "ftp://host[:port][/path]"),
// ending with "/"; empty when the setting is no FTP address (another scheme, blanks
// or control characters inside, nothing at all).
std::string FtpFolderUrl(const std::string& server);

class FtpConnection {
 public:
  // The host's event loop yields while the connection waits; its log gets the lines.
  FtpConnection(const Host& host, std::string server, FtpTimeouts timeouts = {});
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
  // Says QUIT and ends the connection; false when the server did not answer QUIT
  // within its limit. A connection given up after a failure is just dropped.
  bool FtpClose();

  // Why the last command failed, as a phrase such as "no answer to LIST within 10 s"
  // (no address and no credentials in it).
  const std::string& Error() const { return error_; }
  FtpFailure Failure() const { return failure_; }
  // Whether the last download was refused for its size.
  bool TooLarge() const { return failure_ == FtpFailure::TooLarge; }
  // Whether the connection was given up after a failure of its own: every further
  // command fails at once and keeps the failure that broke it.
  bool Broken() const { return broken_; }

 private:
  struct Impl;
  bool Usable();                 // connected and not given up; else sets the failure
  bool Run(int timeoutSeconds);  // performs the handle's request on the worker thread
  void Fail(FtpFailure f, std::string why);
  void Drop();                   // ends the connection without a word to the server

  Host host_;
  std::string folderUrl_;
  FtpTimeouts timeouts_;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  FtpFailure failure_ = FtpFailure::None;
  bool broken_ = false;
};

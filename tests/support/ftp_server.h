// FTP servers for the exchange tests, on 127.0.0.1 at a free port: a real one
// (Debian's pyftpdlib, anonymous and writable, serving a scratch root that holds
// the exchange folder), and a silent one that takes connections and never answers
// (hostile_ftp_server.h has one that fails at a chosen step). And a host that
// notes how long the window went unserved while a transfer waited.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

extern char** environ;

namespace testsupport {

// A port that nobody listened on a moment ago.
inline int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// Whether something at port sends an FTP greeting within the time given.
inline bool Greets(int port, std::chrono::milliseconds within) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < until) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      timeval tv{1, 0};
      setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      char buf[4] = {};
      const bool ok = recv(s, buf, 3, 0) == 3 && std::string(buf, 3) == "220";
      close(s);
      if (ok) return true;
    } else {
      close(s);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class PyFtpServer {
 public:
  // A read-only server refuses every upload and deletion.
  explicit PyFtpServer(bool writable = true) : writable_(writable) {
    std::filesystem::create_directories(root.path() / "Tolvekftp");
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) Start();
  }
  ~PyFtpServer() { Stop(); }
  PyFtpServer(const PyFtpServer&) = delete;
  PyFtpServer& operator=(const PyFtpServer&) = delete;

  bool Running() const { return pid_ > 0; }
  // The server address as a user would type it.
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  int Port() const { return port_; }
  std::filesystem::path Folder() const { return root.path() / "Tolvekftp"; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  TempDir root;

 private:
  void Start() {
    port_ = FreePort();
    const std::string port = std::to_string(port_), dir = root.path().string();
    std::vector<std::string> args = {"/usr/bin/python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", port, "-d", dir};
    if (writable_) args.push_back("-w");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return;
    pid_ = pid;
    if (!Greets(port_, std::chrono::seconds(15))) Stop();
  }

  bool writable_ = true;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Takes connections and never says a word.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 8);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { close(fd_); }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// How long a test lets the window go unserved while a transfer waits, with limits
// of 1 s: well below the limit, well above a busy machine's scheduling.
inline constexpr std::chrono::milliseconds kLongestWindowWait{600};

// A host that notes the longest time between two of its yields (and the marks
// set around the operation watched): how long the window went without answering.
class GapHost : public RecordingHost {
 public:
  using Clock = std::chrono::steady_clock;
  void YieldToUserInterface() override {
    RecordingHost::YieldToUserInterface();
    Mark();
  }
  void Mark() {
    const auto now = Clock::now();
    if (last_) longest = std::max(longest, now - *last_);
    last_ = now;
  }
  // Starts watching afresh.
  void Restart() {
    longest = {};
    last_.reset();
    Mark();
  }
  Clock::duration longest{};

 private:
  std::optional<Clock::time_point> last_;
};

}  // namespace testsupport

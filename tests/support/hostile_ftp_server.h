// An FTP server for the exchange tests that misbehaves on purpose, on 127.0.0.1 at a
// free port, served by a thread of the test: it speaks enough of the protocol for
// the client (greeting, login, CD, passive data connections, names-only listings,
// STOR, RETR with SIZE, DELE, QUIT) and then, as told, never answers one command,
// lets the data connection of a transfer stall, cuts a download halfway or sends a listing that
// does not end. It keeps no files on disk: what it serves and what it was sent are
// in memory, one control connection at a time.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// What the server does wrong.
struct FtpFaults {
  std::string silentAt;     // a command word ("USER", "CWD", "NLST", "STOR", "RETR", "DELE", "QUIT") never answered
  std::string stallAt;      // a transfer ("NLST", "RETR", "STOR") opens its data connection, then nothing moves, nor any answer
  bool cutDownload = false; // RETR sends half of the file, then both connections close
  size_t listingBytes = 0;  // NLST sends at least this many bytes of names (0: the files only)

  static FtpFaults SilentAt(std::string word) {
    FtpFaults f;
    f.silentAt = std::move(word);
    return f;
  }
  static FtpFaults StallData(std::string word) {
    FtpFaults f;
    f.stallAt = std::move(word);
    return f;
  }
  static FtpFaults CutDownload() {
    FtpFaults f;
    f.cutDownload = true;
    return f;
  }
  static FtpFaults LongListing(size_t bytes) {
    FtpFaults f;
    f.listingBytes = bytes;
    return f;
  }
};

class HostileFtpServer {
 public:
  using Faults = FtpFaults;

  explicit HostileFtpServer(Faults f = Faults()) : faults_(std::move(f)) {
    listen_ = Listener(&port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~HostileFtpServer() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  HostileFtpServer(const HostileFtpServer&) = delete;
  HostileFtpServer& operator=(const HostileFtpServer&) = delete;

  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  // A file the server offers in its exchange folder.
  void Offer(const std::string& name, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(m_);
    files_[name] = bytes;
  }
  std::map<std::string, std::string> Files() const {
    std::lock_guard<std::mutex> lock(m_);
    return files_;
  }
  // Control connections taken so far.
  int Connections() const { return connections_.load(); }
  // The command words received, in order, over every connection.
  std::vector<std::string> Commands() const {
    std::lock_guard<std::mutex> lock(m_);
    return commands_;
  }

 private:
  static int Listener(int* port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(s, 8);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return s;
  }

  // Waits for fd to become readable for at most ms, watching the stop flag.
  bool Readable(int fd, int ms) {
    for (int waited = 0; waited < ms && !stop_; waited += 20) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  static void Send(int fd, const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
      const ssize_t n = send(fd, text.data() + at, text.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return;
      at += static_cast<size_t>(n);
    }
  }

  // Says nothing more until the client goes away (or the server stops).
  void Silence(int control) {
    char buf[512];
    while (!stop_) {
      if (!Readable(control, 100)) continue;
      if (recv(control, buf, sizeof buf, 0) <= 0) return;
    }
  }

  void Serve() {
    while (!stop_) {
      if (!Readable(listen_, 100)) continue;
      const int control = accept(listen_, nullptr, nullptr);
      if (control < 0) continue;
      ++connections_;
      Session(control);
      close(control);
    }
  }

  // One control connection, to its end.
  void Session(int control) {
    int passive = -1, data = -1;
    auto closeData = [&] {
      if (data >= 0) close(data);
      if (passive >= 0) close(passive);
      data = passive = -1;
    };
    // The data connection the client made after EPSV or PASV.
    auto acceptData = [&] {
      if (passive >= 0 && Readable(passive, 5000)) data = accept(passive, nullptr, nullptr);
      return data >= 0;
    };
    Send(control, "220 hostile server\r\n");
    std::string pending;
    while (!stop_) {
      const size_t eol = pending.find("\r\n");
      if (eol == std::string::npos) {
        if (!Readable(control, 100)) continue;
        char buf[512];
        const ssize_t n = recv(control, buf, sizeof buf, 0);
        if (n <= 0) break;
        pending.append(buf, static_cast<size_t>(n));
        continue;
      }
      const std::string line = pending.substr(0, eol);
      pending.erase(0, eol + 2);
      std::string word = line.substr(0, line.find(' '));
      for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      const std::string arg = line.size() > word.size() ? line.substr(word.size() + 1) : "";
      {
        std::lock_guard<std::mutex> lock(m_);
        commands_.push_back(word);
      }
      if (word == faults_.silentAt) {
        Silence(control);
        break;
      }
      const bool transfer = word == "NLST" || word == "LIST" || word == "RETR" || word == "STOR";
      if (transfer && word != "STOR" && word != "NLST" && word != "LIST" && !Files().count(arg)) {
        Send(control, "550 No such file\r\n");
        closeData();
        continue;
      }
      if (transfer) {
        if (!acceptData()) {
          Send(control, "425 No data connection\r\n");
          closeData();
          continue;
        }
        Send(control, "150 Here it comes\r\n");
        if (word == faults_.stallAt) {
          Silence(control);
          break;
        }
      }
      if (word == "USER") {
        Send(control, "331 Any password will do\r\n");
      } else if (word == "PASS") {
        Send(control, "230 Welcome\r\n");
      } else if (word == "PWD") {
        Send(control, "257 \"/\"\r\n");
      } else if (word == "CWD" || word == "TYPE" || word == "NOOP") {
        Send(control, "250 OK\r\n");
      } else if (word == "EPSV" || word == "PASV") {
        closeData();
        int port = 0;
        passive = Listener(&port);
        if (word == "EPSV")
          Send(control, "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)\r\n");
        else
          Send(control, "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
                            std::to_string(port % 256) + ")\r\n");
      } else if (word == "SIZE") {
        const auto files = Files();
        const auto it = files.find(arg);
        Send(control, it == files.end() ? "550 No such file\r\n" : "213 " + std::to_string(it->second.size()) + "\r\n");
      } else if (word == "NLST" || word == "LIST") {
        std::string names;
        for (const auto& [name, bytes] : Files()) names += name + "\r\n";
        for (int i = 0; names.size() < faults_.listingBytes; ++i)
          names += "dt261221cn1mf100rc" + std::to_string(i) + ".zmf\r\n";
        Send(data, names);
        closeData();
        Send(control, "226 Done\r\n");
      } else if (word == "RETR") {
        const std::string bytes = Files()[arg];
        if (faults_.cutDownload) {
          Send(data, bytes.substr(0, bytes.size() / 2));
          closeData();
          break;  // the server is gone
        }
        Send(data, bytes);
        closeData();
        Send(control, "226 Done\r\n");
      } else if (word == "STOR") {
        std::string bytes;
        char buf[4096];
        while (Readable(data, 5000)) {
          const ssize_t n = recv(data, buf, sizeof buf, 0);
          if (n <= 0) break;
          bytes.append(buf, static_cast<size_t>(n));
        }
        closeData();
        Offer(arg, bytes);
        Send(control, "226 Stored\r\n");
      } else if (word == "DELE") {
        std::lock_guard<std::mutex> lock(m_);
        Send(control, files_.erase(arg) ? "250 Deleted\r\n" : "550 No such file\r\n");
      } else if (word == "QUIT") {
        Send(control, "221 Bye\r\n");
        break;
      } else {
        Send(control, "502 Not here\r\n");
      }
    }
    closeData();
  }

  const Faults faults_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex m_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> commands_;
  std::thread thread_;
};

}  // namespace testsupport

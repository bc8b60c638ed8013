#include "storage/ftp_transfer.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "common/host.h"
#include "common/atomic_file.h"
#include "storage/binary_io.h"

namespace {

// libcurl's global setup must come before the first handle and is not meant to be repeated per
// connection, so the flag lets the first constructor do it and later ones pass.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Runs work on a thread of its own while this one keeps yielding to the user
// interface; returns when the work is done.
void RunOffThread(EventLoop& loop, const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done.store(true, std::memory_order_release);
  });
  while (!done.load(std::memory_order_acquire)) {
    loop.YieldToUserInterface();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
}

// A name goes into a URL and a local path: plain letters, digits, "." "_" "-" only,
// never starting with a dot.
bool SafeName(const std::string& name) {
  // Refusing an empty name also keeps name[0] valid. Without slashes, blanks or line breaks, a
  // name cannot leave the folder, alter the URL or add a second command to the DELE line.
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// Appends what arrives, up to a cap; more than the cap ends the transfer.
struct Sink {
  std::string data;
  size_t cap = 0;
  bool overflow = false;
};

size_t SinkWrite(char* p, size_t size, size_t n, void* user) {
  auto* s = static_cast<Sink*>(user);
  const size_t bytes = size * n;
  // The test comes before the append, so data never grows past cap. Taking fewer bytes than
  // offered makes libcurl fail the transfer, and overflow tells the caller that size was the
  // cause.
  if (s->data.size() + bytes > s->cap) {
    s->overflow = true;
    return 0;  // aborts the transfer
  }
  s->data.append(p, bytes);
  return bytes;
}

struct Source {
  std::string data;
  size_t at = 0;
};

// Hands out the next piece of data and moves at forward. Once everything is sent the minimum is 0,
// which libcurl takes as the end of the upload.
size_t SourceRead(char* p, size_t size, size_t n, void* user) {
  auto* s = static_cast<Source*>(user);
  const size_t bytes = std::min(size * n, s->data.size() - s->at);
  std::copy_n(s->data.data() + s->at, bytes, p);
  s->at += bytes;
  return bytes;
}

// The command words of the protocol as a user knows the steps.
std::string StepName(const std::string& command) {
  if (command == "USER" || command == "PASS" || command == "ACCT") return "the login";
  if (command == "CWD") return "CD";
  if (command == "NLST" || command == "LIST") return "LIST";
  if (command == "DELE") return "DELETE";
  if (command == "EPSV" || command == "PASV" || command == "EPRT" || command == "PORT") return "the data connection";
  return command;
}

bool IsTransferCommand(const std::string& command) {
  return command == "NLST" || command == "LIST" || command == "RETR" || command == "STOR";
}

}  // namespace

namespace {

// Whether the part of an address after "scheme://" names a host: "ftp:///x" or
// "ftp://user@:21/" would leave the choice of server to the library.
bool NamesAHost(const std::string& rest) {
  std::string authority = rest.substr(0, rest.find('/'));
  const auto at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    return close != std::string::npos && close > 1;
  }
  return !authority.empty() && authority.front() != ':';
}

}  // namespace

std::string FtpFolderUrl(const std::string& server) {
  const auto first = server.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = server.find_last_not_of(" \t");
  std::string s = server.substr(first, last - first + 1);
  for (unsigned char c : s)
    if (c <= 32 || c == 127) return {};
  const auto scheme = s.find("://");
  if (scheme == std::string::npos) {
    s = "ftp://" + s;
  } else {
    std::string lower = s.substr(0, scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != "ftp" && lower != "ftps") return {};
  }
  if (!NamesAHost(s.substr(s.find("://") + 3))) return {};
  while (s.back() == '/') s.pop_back();
  return s + "/" + kFtpFolder + "/";
}

namespace {

// What the server was told last and whether it answered: written by the worker
// thread during a request, read after it.
struct Conversation {
  std::string lastCommand;
  bool answered = false;
  bool greeted = false;
};

// Follows the conversation on the control connection: the word of each command
// sent (never its argument, which may be a password) and the answers.
int FollowConversation(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto* t = static_cast<Conversation*>(user);
  if (type == CURLINFO_HEADER_OUT) {
    size_t n = 0;
    while (n < size && n < 8 && data[n] >= 'A' && data[n] <= 'Z') ++n;
    t->lastCommand.assign(data, n);
    t->answered = false;
  } else if (type == CURLINFO_HEADER_IN) {
    t->answered = true;
    t->greeted = true;
  }
  return 0;
}

// Back to a plain request on the same connection.
void ResetRequest(CURL* c) {
  curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 0L);
  curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, nullptr);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, nullptr);
  curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(0));
}

}  // namespace

struct FtpConnection::Impl {
  CURL* curl = nullptr;
  Conversation talk;
};

FtpConnection::FtpConnection(const Host& host, std::string server, FtpTimeouts timeouts)
    : host_(host), folderUrl_(FtpFolderUrl(server)), timeouts_(timeouts), impl_(std::make_unique<Impl>()) {
  GlobalInit();
}

FtpConnection::~FtpConnection() { FtpClose(); }

void FtpConnection::Fail(FtpFailure f, std::string why) {
  failure_ = f;
  error_ = std::move(why);
}

void FtpConnection::Drop() {
  CURL* c = std::exchange(impl_->curl, nullptr);
  if (!c) return;
  // Said nothing more on the control connection, the cleanup would send a QUIT of
  // its own and wait for the answer: the socket is shut first, so it ends at once.
  RunOffThread(*host_.loop, [c] {
    curl_socket_t s = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &s) == CURLE_OK && s != CURL_SOCKET_BAD) shutdown(s, SHUT_RDWR);
    curl_easy_cleanup(c);
  });
}

bool FtpConnection::Usable() {
  if (broken_) return false;  // keeps the failure that broke it
  if (!impl_->curl) {
    Fail(FtpFailure::Cut, "not connected");
    return false;
  }
  return true;
}

bool FtpConnection::Run(int timeoutSeconds) {
  CURL* c = impl_->curl;
  const long limit = std::max(1, timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "ftp,ftps");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, FollowConversation);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, &impl_->talk);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::max(1, timeouts_.connect)));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, limit);
  curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, limit * 1000);
  // A data connection that stalls is a time-out as well; the hard limit catches a
  // server that trickles.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limit);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(std::max(1, timeouts_.connect)) + 3 * limit);

  impl_->talk.lastCommand.clear();
  impl_->talk.answered = false;
  CURLcode code = CURLE_OK;
  RunOffThread(*host_.loop, [&] { code = curl_easy_perform(c); });
  if (code == CURLE_OK) {
    Fail(FtpFailure::None, {});
    return true;
  }

  const std::string step = StepName(impl_->talk.lastCommand);
  const std::string seconds = std::to_string(limit) + " s";
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
      if (!impl_->talk.greeted)
        Fail(FtpFailure::TimedOut, "no answer from the server within " + std::to_string(timeouts_.connect) + " s");
      else if (!impl_->talk.answered && !step.empty())
        Fail(FtpFailure::TimedOut, "no answer to " + step + " within " + seconds);
      else if (IsTransferCommand(impl_->talk.lastCommand))
        Fail(FtpFailure::TimedOut, "the transfer of " + step + " stalled for " + seconds);
      else
        Fail(FtpFailure::TimedOut, "no answer within " + seconds + (step.empty() ? "" : " after " + step));
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_CANT_GET_HOST:
      if (impl_->talk.greeted)
        Fail(FtpFailure::Cut, "no data connection for " + step);
      else
        Fail(FtpFailure::Unreachable, std::string("cannot connect to the server (") + curl_easy_strerror(code) + ")");
      break;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_COULDNT_USE_REST:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS: {
      long reply = 0;
      curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
      Fail(FtpFailure::Refused, "the server refused " + (step.empty() ? std::string("the request") : step) +
                                    (reply > 0 ? " (" + std::to_string(reply) + ")" : std::string()));
      break;
    }
    case CURLE_FILESIZE_EXCEEDED:
      Fail(FtpFailure::TooLarge, "the file is larger than " + std::to_string(kMaxFtpDownloadBytes) + " bytes");
      break;
    case CURLE_WRITE_ERROR:  // the sink's cap; the caller names it
      Fail(FtpFailure::TooLarge, curl_easy_strerror(code));
      break;
    case CURLE_READ_ERROR:
      Fail(FtpFailure::Local, curl_easy_strerror(code));
      break;
    default:  // cut, reset, or a server that does not speak the protocol
      Fail(FtpFailure::Cut, step.empty() ? std::string("the server closed the connection (") + curl_easy_strerror(code) + ")"
                                         : "the connection was cut during " + step + " (" + curl_easy_strerror(code) + ")");
      break;
  }
  if (IsConnectionFailure(failure_)) {
    broken_ = true;
    Drop();
  }
  return false;
}

bool FtpConnection::Open() {
  FtpClose();
  broken_ = false;
  impl_->talk.greeted = false;
  Fail(FtpFailure::None, {});
  if (folderUrl_.empty()) {
    Fail(FtpFailure::NoAddress, "the server setting is no FTP address");
    return false;
  }
  impl_->curl = curl_easy_init();
  if (!impl_->curl) {
    Fail(FtpFailure::Local, "no FTP client");
    return false;
  }
  // Entering the folder: a request without a body changes into it or fails.
  curl_easy_setopt(impl_->curl, CURLOPT_URL, folderUrl_.c_str());
  curl_easy_setopt(impl_->curl, CURLOPT_NOBODY, 1L);
  const bool ok = Run(timeouts_.connect);
  if (!ok) {
    broken_ = true;  // a connection that never entered the folder is no connection
    Drop();
  }
  return ok;
}

bool FtpConnection::FtpListDir(std::string& listing) {
  listing.clear();
  if (!Usable()) return false;
  CURL* c = impl_->curl;
  ResetRequest(c);
  Sink sink;
  sink.cap = kMaxFtpListingBytes;
  curl_easy_setopt(c, CURLOPT_URL, folderUrl_.c_str());
  curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);  // names only: the rules read plain names
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, SinkWrite);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const bool ok = Run(timeouts_.list);
  if (sink.overflow) Fail(FtpFailure::TooLarge, "the listing is longer than " + std::to_string(kMaxFtpListingBytes) + " bytes");
  if (!ok) return false;
  // One name per line ended by CR LF, whatever line ends the transfer mode gave.
  listing.reserve(sink.data.size() + sink.data.size() / 16);
  for (size_t i = 0; i < sink.data.size(); ++i) {
    if (sink.data[i] == '\n' && (i == 0 || sink.data[i - 1] != '\r')) listing.push_back('\r');
    listing.push_back(sink.data[i]);
  }
  return true;
}

bool FtpConnection::FtpPutFile(const std::string& localPath, const std::string& name) {
  Source src;
  bool ok = Usable();
  if (ok && !SafeName(name)) {
    Fail(FtpFailure::Local, "not a transfer name");
    ok = false;
  }
  std::string err;
  if (ok && !ReadFileBytes(localPath, src.data, kMaxFtpDownloadBytes, &err)) {
    Fail(FtpFailure::Local, err);
    ok = false;
  }
  if (ok) {
    CURL* c = impl_->curl;
    ResetRequest(c);
    const std::string url = folderUrl_ + name;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, SourceRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &src);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(src.data.size()));
    ok = Run(timeouts_.put);
  }
  host_.windows->AddLog(ok ? "Organism saved on server" : "Unable to upload organism");
  return ok;
}

bool FtpConnection::FtpGetFile(const std::string& name, const std::string& localPath) {
  if (!Usable()) return false;
  if (!SafeName(name)) {
    Fail(FtpFailure::Local, "not a transfer name");
    return false;
  }
  CURL* c = impl_->curl;
  ResetRequest(c);
  Sink sink;
  sink.cap = kMaxFtpDownloadBytes;
  const std::string url = folderUrl_ + name;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxFtpDownloadBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, SinkWrite);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  bool ok = Run(timeouts_.get);
  if (!ok && (sink.overflow || failure_ == FtpFailure::TooLarge))
    Fail(FtpFailure::TooLarge, "the file is larger than " + std::to_string(kMaxFtpDownloadBytes) + " bytes");
  std::string err;
  if (ok && !WriteFileAtomic(localPath, sink.data, &err)) {
    Fail(FtpFailure::Local, "cannot keep the download: " + err);
    ok = false;
  }
  if (ok) host_.windows->AddLog("Organism loaded from server");
  return ok;
}

bool FtpConnection::FtpDeleteFile(const std::string& name) {
  if (!Usable()) return false;
  if (!SafeName(name)) {
    Fail(FtpFailure::Local, "not a transfer name");
    return false;
  }
  CURL* c = impl_->curl;
  ResetRequest(c);
  const std::string command = "DELE " + name;
  curl_slist* cmds = curl_slist_append(nullptr, command.c_str());
  curl_easy_setopt(c, CURLOPT_URL, folderUrl_.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, cmds);
  const bool ok = Run(timeouts_.del);
  if (impl_->curl) curl_easy_setopt(impl_->curl, CURLOPT_POSTQUOTE, nullptr);
  curl_slist_free_all(cmds);
  return ok;
}

bool FtpConnection::FtpClose() {
  if (!impl_->curl) return true;
  // QUIT as a command of its own, so that its answer is waited for within the
  // limit and a silence is known; the cleanup then has nothing left to say.
  CURL* c = impl_->curl;
  ResetRequest(c);
  curl_slist* quit = curl_slist_append(nullptr, "QUIT");
  curl_easy_setopt(c, CURLOPT_URL, folderUrl_.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(c, CURLOPT_QUOTE, quit);
  bool ok = Run(timeouts_.close);
  if (impl_->curl) curl_easy_setopt(impl_->curl, CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(quit);
  // A server that hangs up on QUIT without a word has ended the connection all the same.
  if (!ok && failure_ == FtpFailure::Cut) {
    Fail(FtpFailure::None, {});
    ok = true;
  }
  Drop();
  return ok;
}

/*
 * Carries out the exchange folder's FTP commands over one libcurl handle that lives from Open to
 * FtpClose. Listing, storing, fetching and deleting need that open handle: each clears the options
 * left by the request before it, sets its own, and passes control to Run, which performs the
 * request on a worker thread while the caller yields. Incoming bytes gather in a capped Sink and
 * outgoing ones come from a Source, both owned by the waiting method. Failures come back as false
 * with the reason in error_.
 */
#include "storage/ftp_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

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
  if (s.size() <= s.find("://") + 3) return {};
  while (s.back() == '/') s.pop_back();
  return s + "/" + kFtpFolder + "/";
}

struct FtpConnection::Impl {
  CURL* curl = nullptr;
};

FtpConnection::FtpConnection(Host& host, std::string server, FtpTimeouts timeouts)
    : host_(host), folderUrl_(FtpFolderUrl(server)), timeouts_(timeouts), impl_(std::make_unique<Impl>()) {
  GlobalInit();
}

FtpConnection::~FtpConnection() { FtpClose(); }

// Performs the request already set up on the handle and returns only when it has ended, so callers
// may hand libcurl pointers to their local buffers. The handle must exist. error_ changes only on
// failure, so its text means something only after a false return.
bool FtpConnection::Run(int timeoutSeconds) {
  CURL* c = impl_->curl;
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "ftp,ftps");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeouts_.connect));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(timeoutSeconds));
  // A data connection that stalls is a time-out as well; the hard limit catches a
  // server that trickles.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeoutSeconds));
  // With the default times a put may take 10 + 3 * 20 = 70 seconds in all, a delete 10 + 3 * 40 =
  // 130.
  curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(timeouts_.connect + 3 * timeoutSeconds));

  // The worker stores code before it sets done with release order, and the loop reads done with
  // acquire order. The join is still needed, because a thread object destroyed while joinable ends
  // the program.
  std::atomic<bool> done{false};
  CURLcode code = CURLE_OK;
  std::thread worker([&] {
    code = curl_easy_perform(c);
    done.store(true, std::memory_order_release);
  });
  while (!done.load(std::memory_order_acquire)) {
    host_.YieldToUserInterface();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  if (code != CURLE_OK) error_ = curl_easy_strerror(code);
  return code == CURLE_OK;
}

// Starts from a closed connection, so calling it again reconnects. If the folder cannot be entered
// the handle is freed, and later commands then report "not connected".
bool FtpConnection::Open() {
  FtpClose();
  error_.clear();
  if (folderUrl_.empty()) {
    error_ = "the server setting is no FTP address";
    return false;
  }
  impl_->curl = curl_easy_init();
  if (!impl_->curl) {
    error_ = "no FTP client";
    return false;
  }
  // Entering the folder: a request without a body changes into it or fails.
  curl_easy_setopt(impl_->curl, CURLOPT_URL, folderUrl_.c_str());
  curl_easy_setopt(impl_->curl, CURLOPT_NOBODY, 1L);
  const bool ok = Run(timeouts_.connect);
  if (!ok) FtpClose();
  return ok;
}

namespace {

// Back to a plain request on the same connection.
void ResetRequest(CURL* c) {
  curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 0L);
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, nullptr);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, nullptr);
  curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(0));
}

}  // namespace

bool FtpConnection::FtpListDir(std::string& listing) {
  listing.clear();
  if (!impl_->curl) {
    error_ = "not connected";
    return false;
  }
  CURL* c = impl_->curl;
  ResetRequest(c);
  Sink sink;
  sink.cap = kMaxFtpListingBytes;
  curl_easy_setopt(c, CURLOPT_URL, folderUrl_.c_str());
  curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);  // names only: the rules read plain names
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, SinkWrite);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const bool ok = Run(timeouts_.list);
  // Run has already stored libcurl's general write error; this replaces it with the real reason.
  if (sink.overflow) error_ = "the listing is too long";
  if (!ok) return false;
  // One name per line ended by CR LF, whatever line ends the transfer mode gave.
  listing.reserve(sink.data.size() + sink.data.size() / 16);
  // Adds a CR only where a LF lacks one: "a\nb\r\n" becomes "a\r\nb\r\n".
  for (size_t i = 0; i < sink.data.size(); ++i) {
    if (sink.data[i] == '\n' && (i == 0 || sink.data[i - 1] != '\r')) listing.push_back('\r');
    listing.push_back(sink.data[i]);
  }
  return true;
}

// Failures before the transfer do not return early but fall through with ok false, so each call
// logs exactly one of the two lines.
bool FtpConnection::FtpPutFile(const std::string& localPath, const std::string& name) {
  Source src;
  bool ok = impl_->curl && SafeName(name);
  if (!ok) error_ = impl_->curl ? "not a transfer name" : "not connected";
  if (ok && !ReadFileBytes(localPath, src.data, kMaxFtpDownloadBytes, &error_)) ok = false;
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
  host_.AddLog(ok ? "Organism saved on server" : "Unable to upload organism");
  return ok;
}

bool FtpConnection::FtpGetFile(const std::string& name, const std::string& localPath) {
  if (!impl_->curl || !SafeName(name)) {
    error_ = impl_->curl ? "not a transfer name" : "not connected";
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
  // Cleared only once a download really starts; a call refused above leaves the previous answer in
  // place.
  tooLarge_ = false;
  bool ok = Run(timeouts_.get);
  // There are two ways to be too large: the Sink overflowed while receiving, or libcurl refused a
  // size the server announced, which is recognised by its error text.
  if (!ok && (sink.overflow || error_.find("Maximum file size") != std::string::npos)) {
    tooLarge_ = true;
    error_ = "the file is larger than " + std::to_string(kMaxFtpDownloadBytes) + " bytes";
  }
  // The local file is touched only here, with the whole download in memory, so a broken transfer
  // leaves an existing file as it was.
  if (ok && !WriteFileAtomic(localPath, sink.data, &error_)) ok = false;
  if (ok) host_.AddLog("Organism loaded from server");
  return ok;
}

// libcurl has no delete request, so DELE is sent as a command following a request without a body
// on the folder.
bool FtpConnection::FtpDeleteFile(const std::string& name) {
  if (!impl_->curl || !SafeName(name)) {
    error_ = impl_->curl ? "not a transfer name" : "not connected";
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
  // The handle refers to the list without copying it, so it must let go before the list is freed.
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
  curl_slist_free_all(cmds);
  return ok;
}

// Does nothing when already closed, so Open, a failed Open and the destructor can all call it.
void FtpConnection::FtpClose() {
  if (!impl_->curl) return;
  // The cleanup sends QUIT; a server that no longer answers must not hold it up.
  curl_easy_setopt(impl_->curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 2L);
  curl_easy_cleanup(impl_->curl);
  impl_->curl = nullptr;
}

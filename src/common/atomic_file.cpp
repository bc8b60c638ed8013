#include "common/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

namespace {

std::string ErrnoText(int e) { return std::strerror(e); }

std::string FolderOf(const std::string& target) {
  const auto p = target.find_last_of('/');
  if (p == std::string::npos) return ".";
  if (p == 0) return "/";
  return target.substr(0, p);
}

std::string NameOf(const std::string& target) {
  const auto p = target.find_last_of('/');
  return p == std::string::npos ? target : target.substr(p + 1);
}

// What every temporary file of the target's saves begins with; the name is cut, so
// a long file name still leaves room for the suffix.
std::string TempPrefix(const std::string& target) { return "." + NameOf(target).substr(0, 160) + ".tmp-"; }

// A name no other save (of this or another process) is using: the prefix, then the
// process, a counter and the clock ("-PID-COUNTER-NUMBER"). Creation is exclusive
// anyway; this only makes a clash rare.
std::string TempName(const std::string& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  static const unsigned long long salt = std::random_device{}();
  const auto now = static_cast<unsigned long long>(
                       std::chrono::steady_clock::now().time_since_epoch().count()) ^ (salt << 20);
  const std::string folder = FolderOf(target);
  std::string name = folder == "/" ? "/" : folder + "/";
  name += TempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
          std::to_string((now ^ (attempt * 2654435761u)) % 1000000007u);
  return name;
}

// The process number of a temporary file's name after the prefix, when the rest is
// exactly "PID-COUNTER-NUMBER" in digits; 0 otherwise.
pid_t TempOwner(std::string_view rest) {
  long long pid = 0;
  int field = 0;
  size_t digits = 0;
  for (char c : rest) {
    if (c == '-') {
      if (digits == 0 || ++field > 2) return 0;
      digits = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++digits > 12) return 0;
    if (field == 0) pid = pid * 10 + (c - '0');
  }
  if (field != 2 || digits == 0 || pid <= 0 || pid > static_cast<long long>(INT32_MAX)) return 0;
  return static_cast<pid_t>(pid);
}

// Removes what saves of the target killed part way left behind: regular files of
// ours of that target's pattern whose process is gone. A link, a folder, another
// user's file or a file of a process that still runs is left alone.
void RemoveStaleTemps(const std::string& target) {
  const std::string prefix = TempPrefix(target);
  DIR* d = ::opendir(FolderOf(target).c_str());
  if (!d) return;
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name(e->d_name);
    if (name.substr(0, prefix.size()) != prefix) continue;
    const pid_t owner = TempOwner(name.substr(prefix.size()));
    if (owner == 0) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still there (or not ours to ask)
    struct stat st {};
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    // Should the name be swapped meanwhile, unlinking takes the name only, never
    // what a link points to.
    (void)::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(d);
}

void SyncFolder(const std::string& folder) {
  const int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  // Some file systems cannot flush a folder; the rename itself has been done.
  (void)::fsync(d);
  ::close(d);
}

}  // namespace

bool SaveTargetAllowed(const std::string& target, std::string* why) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    if (why) *why = "cannot be examined (" + ErrnoText(errno) + ")";
    return false;
  }
  if (S_ISREG(st.st_mode)) {
    // The save renames a new file over the old one, which the folder alone allows:
    // a file the user made read-only (or that is not ours to write) would be
    // replaced all the same, so it is refused as writing it in place would be.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0) {
      if (why) *why = "is write-protected: not replaced";
      return false;
    }
    return true;
  }
  if (why) {
    if (S_ISLNK(st.st_mode)) *why = "is a link, not a regular file: not replaced";
    else if (S_ISDIR(st.st_mode)) *why = "is a folder: not replaced";
    else *why = "is not a regular file (a device, fifo or socket): not replaced";
  }
  return false;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool AtomicFileWriter::Fail(const std::string& why, std::string* error) {
  if (error) *error = (target_.empty() ? std::string("(no file name)") : target_) + ": " + why;
  Discard();
  failed_ = true;
  return false;
}

bool AtomicFileWriter::Open(const std::string& target, std::string* error) {
  Discard();
  target_ = target;
  failed_ = false;
  errno_ = 0;
  failure_.clear();
  if (target.empty() || target.back() == '/') return Fail("no file name", error);
  std::string why;
  if (!SaveTargetAllowed(target, &why)) return Fail(why, error);
  errno_ = 0;

  // A new file keeps the permissions of the one it replaces.
  mode_t mode = 0;
  struct stat old {};
  const bool hadOld = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (hadOld) mode = old.st_mode & 07777;
  RemoveStaleTemps(target);

  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TempName(target, attempt);
    // A brand-new file gets 0666 less the umask, as any other new file would.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = name;
      if (hadOld) (void)::fchmod(fd_, mode);
      return true;
    }
    if (errno != EEXIST) {
      errno_ = errno;
      return Fail("cannot be created (" + ErrnoText(errno) + ")", error);
    }
  }
  return Fail("cannot be created (no free temporary name)", error);
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (failed_ || fd_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      errno_ = errno;
      failure_ = "cannot be written (" + ErrnoText(errno) + ")";
      failed_ = true;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool AtomicFileWriter::Commit(std::string* error) {
  if (fd_ < 0) return Fail(failure_.empty() ? "was not opened" : failure_, error);
  if (failed_) return Fail(failure_, error);
  if (::fsync(fd_) != 0) {
    errno_ = errno;
    return Fail("cannot be flushed to disk (" + ErrnoText(errno) + ")", error);
  }
  // Looked at again: what is at the target may have changed while we wrote.
  std::string why;
  if (!SaveTargetAllowed(target_, &why)) return Fail(why, error);
  // Last before the rename, the temporary name must still hold the very file open
  // here (kept open, so its inode cannot be handed to another file): swapped for a
  // link or another file behind our back (the flush is the long wait that gives a
  // chance to), it is not renamed over the target.
  struct stat mine {}, there {};
  if (::fstat(fd_, &mine) != 0 || ::lstat(temp_.c_str(), &there) != 0 || !S_ISREG(there.st_mode) ||
      mine.st_ino != there.st_ino || mine.st_dev != there.st_dev) {
    temp_.clear();  // not ours any more: left alone
    return Fail("was changed by another program while being saved", error);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    errno_ = errno;
    return Fail("cannot be replaced (" + ErrnoText(errno) + ")", error);
  }
  temp_.clear();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    errno_ = errno;
    return Fail("cannot be written (" + ErrnoText(errno) + ")", error);
  }
  SyncFolder(FolderOf(target_));
  return true;
}

bool WriteFileAtomic(const std::string& target, std::string_view bytes, std::string* error, int* errnum) {
  AtomicFileWriter f;
  const bool ok = f.Open(target, error) && (f.Write(bytes), f.Commit(error));
  if (errnum) *errnum = f.ErrorNumber();
  return ok;
}

std::FILE* OpenRegularForAppend(const std::string& path, std::string* why, int* errnum) {
  auto fail = [&](const std::string& text, int e) -> std::FILE* {
    if (why) *why = text;
    if (errnum) *errnum = e;
    return nullptr;
  };
  // Non-blocking, so a fifo planted at the name cannot hold the program up.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    if (e == ELOOP) return fail("is a link, not a regular file", 0);
    if (e == ENXIO) return fail("is not a regular file (a device, fifo or socket)", 0);
    return fail(ErrnoText(e), e);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("is not a regular file (a device, fifo or socket)", 0);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "ab");
  if (!f) {
    const int e = errno;
    ::close(fd);
    return fail(ErrnoText(e), e);
  }
  if (errnum) *errnum = 0;
  return f;
}

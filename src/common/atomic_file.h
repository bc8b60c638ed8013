// Saving a file so that it is always either the old one or the new one.
//
// The bytes go to a temporary file created new beside the target (exclusively,
// never through a link, never over an existing file), are flushed to disk, and
// the temporary file, when its name still holds the very file written, is then
// renamed over the target and the folder flushed. A target that exists and is not
// a regular file (a link, a folder, a fifo, a device) is refused and left alone.
// Each save first removes the temporary files of that target which saves of
// processes that are gone (killed part way) left behind.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// The whole file at once. False with "target: reason" in error (when given).
// errnum (when given) gets the system's error number, 0 when the target was refused.
bool WriteFileAtomic(const std::string& target, std::string_view bytes, std::string* error,
                     int* errnum = nullptr);

// The same in pieces, for writers that produce the file as they go: Open, any
// number of Write calls, then Commit. Destroyed without a Commit (or after a
// failure), it removes its temporary file and the target stays as it was.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const std::string& target, std::string* error);
  bool Write(std::string_view bytes);
  bool Commit(std::string* error);
  // The system's error number of the failure, 0 when there was none or the
  // target was refused.
  int ErrorNumber() const { return errno_; }

 private:
  bool Fail(const std::string& why, std::string* error);
  void Discard();

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool failed_ = false;
  int errno_ = 0;
  std::string failure_;
};

// Opens an existing regular file for adding at its end, never through a link and
// never a fifo or device (which could block or swallow the rows). Null with the
// reason in why and the system's error number in errnum (0 when refused).
std::FILE* OpenRegularForAppend(const std::string& path, std::string* why, int* errnum);

// Whether the target may be replaced: it does not exist, or it is a regular file
// (not a link). False with the reason in why.
bool SaveTargetAllowed(const std::string& target, std::string* why);

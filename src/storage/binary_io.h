// Little-endian binary files read and written field by field, and whole-file
// reading and replacing.
//
// The reader never reads past its data: a read that does not fit sets the failure
// flag, which then stays set, and every later read gives 0 (or an empty text).
// The first failure is kept with the offset where it happened, so a loader can
// read a whole block and test once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class BinReader {
 public:
  explicit BinReader(std::string_view data) : data_(data) {}

  uint8_t U8();
  int16_t I16();
  int32_t I32();
  float F32();
  // A 16-bit character count and that many single-byte characters. A negative
  // count or one that runs past the data fails.
  std::string Text();

  bool Ok() const { return ok_; }
  size_t Pos() const { return pos_; }
  size_t Size() const { return data_.size(); }
  size_t Remaining() const { return ok_ ? data_.size() - pos_ : 0; }
  // Whether n more bytes are there (always false after a failure).
  bool Has(size_t n) const { return Remaining() >= n; }
  bool AtEnd() const { return Remaining() == 0; }
  // For an item that older files lack: true when its n bytes are there, false when
  // the data ends before it. Data that ends inside it is damage: the reader fails
  // ("the file ends inside its <what>").
  bool Optional(size_t n, const char* what);
  // Fails unless the data ends here ("N bytes after the end of <what>").
  void ExpectEnd(const char* what);

  // What is being read, named in the failure text ("robot in slot 7").
  void SetContext(std::string context) { context_ = std::move(context); }
  // Marks the reader failed at the current offset; the first failure is kept.
  void Fail(const std::string& what);
  // "context: what (byte N)", empty while nothing failed.
  std::string Error() const;

 private:
  const char* Take(size_t n);

  std::string_view data_;
  size_t pos_ = 0;
  bool ok_ = true;
  std::string context_;
  std::string error_;
  size_t errorPos_ = 0;
};

class BinWriter {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void I16(int16_t v);
  void I32(int32_t v);
  void F32(float v);
  // The count and the characters; a text longer than a 16-bit count can hold is
  // cut at 32767 characters, so the file stays readable.
  void Text(const std::string& s);

  const std::string& Data() const { return out_; }
  std::string Take() { return std::move(out_); }
  size_t Size() const { return out_.size(); }

 private:
  std::string out_;
};

// Reads the whole file at a native path. False with the reason in err when it is
// missing, unreadable or larger than maxBytes.
bool ReadFileBytes(const std::string& path, std::string& out, size_t maxBytes, std::string* err);

// The text without control characters (bytes 0..31 and 127).
std::string StripControlChars(const std::string& s);

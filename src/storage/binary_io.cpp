/*
 * Turns bytes into values and back, and loads the files that hold them. Each value reader takes
 * its bytes through Take, the one place that checks the bounds and moves the position forward,
 * then assembles them lowest byte first. BinWriter appends in the same order, so fields must be
 * read in the sequence they were written. The reader holds only a view, so the string filled by
 * ReadFileBytes must outlive it.
 */
#include "storage/binary_io.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

const char* BinReader::Take(size_t n) {
  if (!ok_) return nullptr;
  // Subtracting cannot wrap because pos_ never passes the size, whereas pos_ + n could overflow
  // for a huge n.
  if (data_.size() - pos_ < n) {
    Fail("the file ends too soon");
    return nullptr;
  }
  const char* p = data_.data() + pos_;
  pos_ += n;
  return p;
}

uint8_t BinReader::U8() {
  const char* p = Take(1);
  return p ? static_cast<uint8_t>(p[0]) : 0;
}

int16_t BinReader::I16() {
  const char* p = Take(2);
  if (!p) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  // Bytes FE FF combine to 0xFFFE, which becomes -2.
  return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
}

int32_t BinReader::I32() {
  const char* p = Take(4);
  if (!p) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  // Each byte is widened before its shift: a top byte of 0x80 or more would not fit a signed int
  // when shifted by 24.
  const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                     (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return static_cast<int32_t>(u);
}

float BinReader::F32() {
  const int32_t bits = I32();
  return ok_ ? std::bit_cast<float>(bits) : 0.0f;
}

std::string BinReader::Text() {
  const int16_t n = I16();
  if (!ok_) return {};
  if (n < 0) {
    // Steps back over the count, so a bad length at offset 10 is reported at byte 10, not 12.
    pos_ -= 2;
    Fail("a text length of " + std::to_string(n) + " characters");
    return {};
  }
  const char* p = Take(static_cast<size_t>(n));
  return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

bool BinReader::Optional(size_t n, const char* what) {
  // With n = 4, no bytes left gives a plain false and the reader stays good; 3 left is a failure.
  if (Has(n)) return true;
  if (Remaining() > 0) Fail("the file ends inside its " + std::string(what));
  return false;
}

void BinReader::ExpectEnd(const char* what) {
  const size_t extra = Remaining();
  if (extra == 0) return;
  Fail(std::to_string(extra) + (extra == 1 ? " byte" : " bytes") + " after the end of " + what);
}

void BinReader::Fail(const std::string& what) {
  if (!ok_) return;
  ok_ = false;
  // The context is copied in now, so a later SetContext does not alter the kept message.
  error_ = context_.empty() ? what : context_ + ": " + what;
  errorPos_ = pos_;
}

std::string BinReader::Error() const {
  if (ok_) return {};
  return error_ + " (byte " + std::to_string(errorPos_) + ")";
}

void BinWriter::I16(int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  out_.push_back(static_cast<char>(u & 0xFF));
  out_.push_back(static_cast<char>(u >> 8));
}

void BinWriter::I32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void BinWriter::F32(float v) { I32(std::bit_cast<int32_t>(v)); }

void BinWriter::Text(const std::string& s) {
  // 32767 is the largest int16_t; a higher count would read back as negative and fail in
  // BinReader::Text.
  const size_t n = std::min<size_t>(s.size(), 32767);
  I16(static_cast<int16_t>(n));
  out_.append(s.data(), n);
}

bool ReadFileBytes(const std::string& path, std::string& out, size_t maxBytes, std::string* err) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) {
    if (err) *err = path + ": " + why;
    return false;
  };
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return fail("no such file");
  const auto size = fs::file_size(path, ec);
  if (ec) return fail("cannot be read");
  if (size > maxBytes) return fail("far too large");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be opened");
  // Failures above leave out untouched; a short read below leaves it resized.
  out.resize(static_cast<size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) return fail("cannot be read");
  return true;
}

std::string StripControlChars(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    // Where char is signed, bytes from 128 up would compare as negative and be dropped as control
    // characters.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b != 127) r.push_back(c);
  }
  return r;
}

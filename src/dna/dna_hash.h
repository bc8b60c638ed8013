// The hash that a DNA text file carries on its last line, so the reader can tell
// whether the header values above it were left as the writer wrote them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The constants of the file format; changing any of them makes every saved DNA
// file's hash wrong. kHashP is the modulus of the running sums (the largest prime
// below 2^16, so the sums stay small and mix well), kHashQ and kHashB map a sum to
// the printable characters '!' .. '~' (never a blank or a line end).
inline constexpr int64_t kHashP = 65521;
inline constexpr int64_t kHashQ = 94;
inline constexpr int64_t kHashB = 33;
static_assert(kHashP > kHashQ && kHashB > ' ' && kHashB + kHashQ - 1 <= 126);

inline constexpr int kDnaHashLength = 20;  // the length the DNA files use

// The hash computed piece by piece, so a reader can hash line after line
// without keeping the text.
class DnaHasher {
 public:
  explicit DnaHasher(int length = kDnaHashLength);
  void Add(std::string_view text);
  std::string Result() const;

 private:
  std::vector<int64_t> a_;
  int64_t pos_ = 0;  // characters taken so far
};

// The hash of text, length characters long (empty for a length below 1).
std::string DnaHash(std::string_view text, int length);

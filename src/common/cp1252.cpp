#include "common/cp1252.h"

#include <array>
#include <cstdint>

namespace {

// Code points of bytes 0x80..0x9F; 0 where the code page assigns nothing.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] != 0 && kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The character of the UTF-8 sequence at s[i], or kBad for a malformed one (a stray
// continuation or invalid lead byte, a cut-short, overlong or surrogate sequence, or
// one past U+10FFFF); i moves past what was taken.
constexpr char32_t kBad = 0xFFFFFFFF;
char32_t NextUtf8(std::string_view s, size_t& i) {
  const auto b = static_cast<uint8_t>(s[i]);
  int extra = 0;
  char32_t c = 0;
  char32_t min = 0;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1, c = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, c = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, c = b & 0x07, min = 0x10000;
  } else {
    ++i;
    return kBad;
  }
  size_t j = i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= s.size() || (static_cast<uint8_t>(s[j]) & 0xC0) != 0x80) {
      i = j;
      return kBad;
    }
    c = (c << 6) | (static_cast<uint8_t>(s[j]) & 0x3F);
  }
  // An overlong or cut-short sequence is one bad character; what it took is passed.
  i = j;
  return c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) ? c : kBad;
}

}  // namespace

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();)
    if (NextUtf8(s, i) == kBad) return false;
  return true;
}

std::string Utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const char32_t c = NextUtf8(s, i);
    out.push_back(c == kBad ? '?' : ToByte(c));  // a surrogate has no byte either
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto b = static_cast<uint8_t>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else if (b < 0xA0) {
      const char32_t c = kHigh[b - 0x80];
      if (c == 0) out.push_back('?');
      else AppendUtf8(out, c);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

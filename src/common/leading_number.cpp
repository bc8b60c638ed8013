/*
 * Scans the text by hand to find where the number ends, then gives the unsigned part to from_chars
 * and puts the sign back. Counts kept during the scan decide between infinity and zero when the
 * value does not fit.
 */
#include "common/leading_number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double LeadingNumber(std::string_view s, bool* found) {
  if (found) *found = false;
  const size_t n = s.size();
  size_t i = 0;
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // from_chars accepts no leading plus, so its range starts after the sign.
  const size_t mantissa = i;
  // Significant digits before the point and zeros right after it, to tell an
  // overflow from an underflow when the value does not fit a double.
  long significantInt = 0;
  bool seenNonZero = false;
  while (i < n && IsDigit(s[i])) {
    if (s[i] != '0') seenNonZero = true;
    if (seenNonZero) ++significantInt;
    ++i;
  }
  bool digits = i > mantissa;
  long fracZeros = 0;
  if (i < n && s[i] == '.') {
    size_t j = i + 1;
    bool counting = !seenNonZero;
    while (j < n && IsDigit(s[j])) {
      if (counting && s[j] == '0') ++fracZeros;
      else counting = false;
      ++j;
    }
    if (j > i + 1) digits = true;
    if (digits) i = j;
  }
  if (!digits) return 0.0;
  long exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    // An e without digits after it is left unread: "3em" gives 3.
    size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) {
      expNegative = s[j] == '-';
      ++j;
    }
    if (j < n && IsDigit(s[j])) {
      while (j < n && IsDigit(s[j])) {
        // Stops growing at seven digits, so a very long exponent cannot overflow.
        if (exponent < 1000000) exponent = exponent * 10 + (s[j] - '0');
        ++j;
      }
      if (expNegative) exponent = -exponent;
      i = j;
    }
  }
  if (found) *found = true;

  // from_chars reads the same grammar whatever the process locale says.
  double value = 0.0;
  const auto [end, ec] = std::from_chars(s.data() + mantissa, s.data() + i, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // "12e400" gives 2 + 400 = 402, so infinity; "0.001e-400" gives -400 - 2 = -402, so zero.
    const long magnitude = significantInt > 0 ? significantInt + exponent : exponent - fracZeros;
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

/*
 * Reads a size-limited file whole into a string and cuts such text into lines and trimmed pieces,
 * which are views into the caller's text and valid only while it stays unchanged.
 */
#include "dna/text_lines.h"

#include <filesystem>
#include <fstream>

TextReadResult ReadTextFile(const std::string& nativePath, size_t maxBytes, std::string& text) {
  namespace fs = std::filesystem;
  text.clear();
  std::error_code ec;
  const fs::file_status st = fs::status(nativePath, ec);
  if (ec || !fs::exists(st)) return TextReadResult::Missing;
  if (!fs::is_regular_file(st)) return TextReadResult::Unreadable;
  const auto size = fs::file_size(nativePath, ec);
  if (ec) return TextReadResult::Unreadable;
  // Checked before the resize below, so an oversized file costs no memory.
  if (size > maxBytes) return TextReadResult::TooLarge;
  std::ifstream f(nativePath, std::ios::binary);
  if (!f) return TextReadResult::Unreadable;
  text.resize(static_cast<size_t>(size));
  // A read that ends short fails here, and text is emptied so that no half-filled buffer reaches
  // the caller.
  if (size > 0 && !f.read(text.data(), static_cast<std::streamsize>(size))) {
    text.clear();
    return TextReadResult::Unreadable;
  }
  // A file that grew while being read is read up to the size it had.
  return TextReadResult::Ok;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    const size_t stop = lf == std::string_view::npos ? text.size() : lf;
    size_t len = stop - start;
    // A '\r' is dropped only before a '\n': "a\r\nb\r" gives "a" and "b\r". A final '\n' adds no
    // empty line.
    if (lf != std::string_view::npos && len > 0 && text[stop - 1] == '\r') --len;
    lines.push_back(text.substr(start, len));
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return lines;
}

std::string_view TrimBlanks(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

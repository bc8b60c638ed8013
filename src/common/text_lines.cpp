/*
 * Loads a file in one piece and cuts text into views that point into the caller's buffer, so that
 * buffer must outlive the lines and stay unchanged.
 */
#include "common/text_lines.h"

#include <filesystem>
#include <fstream>

TextReadResult ReadTextFile(const std::string& nativePath, size_t maxBytes, std::string& text) {
  namespace fs = std::filesystem;
  text.clear();
  std::error_code ec;
  const fs::file_status st = fs::status(nativePath, ec);
  // A status query that fails counts as Missing too, not as Unreadable.
  if (ec || !fs::exists(st)) return TextReadResult::Missing;
  if (!fs::is_regular_file(st)) return TextReadResult::Unreadable;
  const auto size = fs::file_size(nativePath, ec);
  if (ec) return TextReadResult::Unreadable;
  // Checked before the resize, so an oversized file never costs its memory.
  if (size > maxBytes) return TextReadResult::TooLarge;
  // Binary keeps the bytes read equal to the size measured above.
  std::ifstream f(nativePath, std::ios::binary);
  if (!f) return TextReadResult::Unreadable;
  text.resize(static_cast<size_t>(size));
  // A short read fails as a whole: the caller gets an empty text, never part of one.
  if (size > 0 && !f.read(text.data(), static_cast<std::streamsize>(size))) {
    text.clear();
    return TextReadResult::Unreadable;
  }
  // A file that grew while being read is read up to the size it had.
  return TextReadResult::Ok;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  // A UTF-8 byte order mark before the first line is the editor's, not the text's.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t stop = text.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, stop - start));
    // CR LF is stepped over as one end, so "a\r\n\nb" gives "a", "", "b"; a lone CR as last
    // character compares unequal and steps 1.
    start = stop + (text.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string_view TrimBlanks(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

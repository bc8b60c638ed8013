// Reading a text file of the program whole, with a size limit, and cutting it
// into lines (CR LF or LF; the line end is not part of the line).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class TextReadResult { Ok, Missing, Unreadable, TooLarge };

// The whole file into text, refusing files larger than maxBytes.
TextReadResult ReadTextFile(const std::string& nativePath, size_t maxBytes, std::string& text);

// The lines of a text, as editors end them: CR LF, LF or CR, mixed or not, with a
// UTF-8 byte order mark before the first line skipped. A final line without a line
// end counts, an empty tail does not.
std::vector<std::string_view> SplitLines(std::string_view text);

// Without leading and trailing blanks (only the blank; a tab is kept).
std::string_view TrimBlanks(std::string_view s);

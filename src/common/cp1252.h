// Texts in binary files are single-byte Windows-1252; inside the program they are
// UTF-8. Both directions never fail: what cannot be carried becomes "?".
#pragma once
#include <string>
#include <string_view>

// UTF-8 to Windows-1252. A character the code page does not have, and a byte that
// does not start or continue a valid UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);
// Whether the text is well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool IsUtf8(std::string_view text);
// Windows-1252 to UTF-8. The five bytes the code page leaves unassigned become "?".
std::string Cp1252ToUtf8(std::string_view cp1252);

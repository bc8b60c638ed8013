// Numbers as DNA text and the names file write them: the numeric part at the
// start of a text, the rest ignored.
#pragma once
#include <string_view>

// Blanks and tabs skipped, then an optional sign, digits, an optional decimal
// fraction and an optional exponent ("e" and digits). 0 when the text starts with
// no number (then *found is false). A value too large for a double is +-infinity,
// so callers range-check before converting.
double LeadingNumber(std::string_view text, bool* found = nullptr);

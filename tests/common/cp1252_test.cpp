// The Windows-1252 code page of the files against the UTF-8 of the program.
#include <gtest/gtest.h>

#include "common/cp1252.h"

TEST(Cp1252, ConvertsBothWays) {
  struct Case {
    const char* utf8;
    const char* disk;
  } cases[] = {
      {"plain ASCII 09", "plain ASCII 09"},
      {"Jos\xC3\xA9 M\xC3\xBCller \xC3\xBF", "Jos\xE9 M\xFCller \xFF"},  // Latin-1 letters
      {"\xE2\x82\xAC\xE2\x80\x9C\xC5\x93\xC5\xB8\xE2\x84\xA2", "\x80\x93\x9C\x9F\x99"},  // the 0x80..0x9F block
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.disk) << c.utf8;
    EXPECT_EQ(Cp1252ToUtf8(c.disk), c.utf8) << c.utf8;
  }
}

TEST(Cp1252, WhatTheCodePageCannotCarryBecomesAQuestionMark) {
  struct Case {
    const char* utf8;
    const char* disk;
  } cases[] = {
      {"\xE4\xB8\xAD", "?"},              // a letter outside the code page
      {"a\xF0\x9F\x98\x80" "b", "a?b"},   // four bytes, one character
      {"\xC2\x81", "?"},                  // a C1 control: not in the code page
      {"x\xE9y", "x?y"},                  // a Windows-1252 byte that is not UTF-8
      {"\xC0\xAF", "?"},                  // overlong
      {"ab\xE2\x82", "ab?"},              // cut short at the end
      {"\xE2(", "?("},                    // cut short before ASCII, which is kept
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.disk) << c.disk;
  // The five unassigned bytes read as "?".
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "?????");
}

#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace qel {
namespace {

TEST(Cp1252Test, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Cp1252Test, MapsTheHighBlockAndLatin1) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x80", "\xE2\x82\xAC"},  // euro sign
      {"\x84", "\xE2\x80\x9E"},  // low double quote
      {"\x9F", "\xC5\xB8"},      // Y with diaeresis
      {"\x81", "\xC2\x81"},      // undefined: same code point
      {"\x9D", "\xC2\x9D"},           {"\xA0", "\xC2\xA0"},
      {"Z\xE4hler", "Z\xC3\xA4hler"}, {"\xFF", "\xC3\xBF"},
  };
  for (const auto& [cp1252, utf8] : cases) {
    EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8);
    EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
  }
}

TEST(Cp1252Test, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("a\xE6\x97\xA5z"), "a?z");  // CJK character
  EXPECT_EQ(Utf8ToCp1252("\xC2\x85"), "?");          // U+0085; byte 0x85 is the ellipsis
  EXPECT_EQ(Utf8ToCp1252("a\xFF"
                         "b"),
            "a?b");
  EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");  // cut-off sequence
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!");
}

TEST(Cp1252Test, ValidUtf8IsStrict) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain", true},
      {"Z\xC3\xA4hler \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"\xC0\xAF", false},          // overlong '/'
      {"\xE0\x80\xAF", false},      // overlong, three bytes
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xC3", false},
      {"Z\xE4hler", false},
      {"\x80", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << text;
}

TEST(Cp1252Test, DecodeFileTextPicksTheEncoding) {
  EXPECT_EQ(DecodeFileText("Z\xE4hler"), "Z\xC3\xA4hler");
  EXPECT_EQ(DecodeFileText("Z\xC3\xA4hler"), "Z\xC3\xA4hler");
  EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF[a]"), "[a]");
  EXPECT_EQ(DecodeFileText("\xEF\xBB\xBFZ\xC3\xA4hler"), "Z\xC3\xA4hler");
  EXPECT_EQ(DecodeFileText(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// Whatever the text, writing it and reading it back gives it again: CP1252 where it fits and
// reads back as CP1252, UTF-8 otherwise (ASCII is both).
TEST(Cp1252Test, EncodedFileTextReadsBackTheSame) {
  const std::pair<std::string, bool> cases[] = {
      {"plain", true},
      {"Z\xC3\xA4hler", false},            // fits CP1252
      {"\xE6\x97\xA5\xE6\x9C\xAC", true},  // only UTF-8 holds it
      {"\xC3\x83\xC2\xA4", true},          // "Ã¤": its CP1252 bytes read as UTF-8
      {"\xEF\xBB\xBF"
       "bom",
       true},                                      // a text that starts with a byte order mark
      {"\xC3\xAF\xC2\xBB\xC2\xBF\xC2\xBF", true},  // "ï»¿¿": its CP1252 bytes start like one
  };
  for (const auto& [text, utf8] : cases) {
    const std::string bytes = EncodeFileText(text);
    EXPECT_EQ(DecodeFileText(bytes), text) << text;
    EXPECT_EQ(bytes.find(text) != std::string::npos, utf8) << text;  // written as UTF-8
  }
}

}  // namespace
}  // namespace qel

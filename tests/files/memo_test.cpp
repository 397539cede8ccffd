// The background text editor's rules: alignment by column, position names, and the memo's text
// turned into lines that the qel-File can hold, round trip through a saved file included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/saver.h"
#include "files/umemo.h"
#include "session.h"

namespace qel::test {
namespace {

TEST(Memo, AlignmentByColumn) {
  const TMemoAlign expected[] = {TMemoAlign::Left, TMemoAlign::Center, TMemoAlign::Right,
                                 TMemoAlign::Left, TMemoAlign::Center, TMemoAlign::Right,
                                 TMemoAlign::Left, TMemoAlign::Center, TMemoAlign::Right};
  for (int pos = 0; pos < 9; ++pos) EXPECT_EQ(MemoAlignment(pos), expected[pos]) << pos;
  EXPECT_EQ(MemoAlignment(9), TMemoAlign::Left);
  EXPECT_EQ(MemoAlignment(-1), TMemoAlign::Left);
}

TEST(Memo, GermanNamesOnlyForAnotherLanguageFileStartingWithD) {
  EXPECT_FALSE(MemoIsGerman("", "qel"));
  EXPECT_FALSE(MemoIsGerman("/opt/qel/qel.LGF", "qel"));
  EXPECT_FALSE(MemoIsGerman("/opt/qel/english.lgf", "qel"));
  EXPECT_TRUE(MemoIsGerman("/opt/qel/deutsch.lgf", "qel"));
  EXPECT_TRUE(MemoIsGerman("Deutsch.LGF", "qel"));
  EXPECT_EQ(MemoPositionNames(true)[4], "zentriert");
  EXPECT_EQ(MemoPositionNames(false)[8], "Lower-Right");
  EXPECT_EQ(MemoCloseCaption(true), "Abbrechen");
}

TEST(Memo, TextBecomesLines) {
  struct TCase {
    std::string Text;
    std::vector<std::string> Lines;
    bool Replaced;
  } cases[] = {
      {"", {}, false},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, false},
      {"a\n\nb\n", {"a", "", "b"}, false},
      {"\n", {""}, false},
      {"x|y\tz", {"x\xC2\xA6y\tz"}, true},
      {"\xC3\xA4\xE2\x82\xAC\xE4\xB8\xAD", {"\xC3\xA4\xE2\x82\xAC?"}, true},
  };
  for (const TCase& c : cases) {
    bool replaced = false;
    EXPECT_EQ(MemoLines(c.Text, replaced), c.Lines) << c.Text;
    EXPECT_EQ(replaced, c.Replaced) << c.Text;
  }
  EXPECT_EQ(MemoText({"a", "", "b"}), "a\n\nb");
}

// What the editor hands the circuit survives a save and a load unchanged: a load reads 2047
// characters of a value, so a longer text is cut where it is stored, not where it is read.
TEST(Memo, LinesSurviveTheFile) {
  TSession s;
  std::string text =
      "first\tline\r\n" + std::string(100000, 'w') + "\n|a|b|\n\xE2\x82\xAC \xF0\x9F\x98\x80";
  bool replaced = false;
  const std::vector<std::string> lines = MemoLines(text, replaced);
  EXPECT_TRUE(replaced);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], std::string(2047 - 11 - 1, 'w'));  // after "first\tline|", before its "|"
  replaced = false;
  const std::string fits = text.substr(0, 12) + std::string(1000, 'w') + text.substr(100012);
  const std::vector<std::string> all = MemoLines(fits, replaced);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3], "\xE2\x82\xAC ?");
  s.Gate(dkNor, 10, 10);
  s.Circuit().BackgroundText = all;
  s.Circuit().BackgroundTextPos = 8;
  const std::string file = s.Dir.File("bkg.qel");
  ASSERT_TRUE(SaveToFile(s.Circuit(), file, false));
  TSession t;
  ASSERT_TRUE(t.Open(file));
  EXPECT_EQ(t.Circuit().BackgroundText, all);
  EXPECT_EQ(t.Circuit().BackgroundTextPos, 8);
  EXPECT_EQ(t.Circuit().Count(), 1);
}

}  // namespace
}  // namespace qel::test

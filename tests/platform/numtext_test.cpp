/*
 * Checks two number-text routines against tables of cases. StrToIntDef accepts decimal with an
 * optional sign, hex after "$", "0x" or "0X", and surrounding blanks, and returns its default for
 * malformed or out-of-range text. HexText writes upper-case hex.
 */
#include "platform/numtext.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(NumText, ParsesDecimalAndBothHexForms) {
  const struct {
    const char* Text;
    std::int32_t Expected;
  } cases[] = {
      {"12", 12},
      {"-5", -5},
      {"+7", 7},
      {"$1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$FFFFFFFF", -1},
      {"$0000000001", 1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {" 42 ", 42},
      {"0x", -999},
      {"", -999},
      {"12a", -999},
      {"$", -999},
      {"$123456789", -999},
      {"2147483648", -999},
      {"--1", -999},
      {"0x-1", -999},
  };
  // The default -999 marks a rejected text. "$123456789" exceeds 32 bits, while "$FFFFFFFF" fits
  // and reads as -1.
  for (const auto& c : cases) EXPECT_EQ(StrToIntDef(c.Text, -999), c.Expected) << c.Text;
}

TEST(NumText, HexTextIsUpperCaseWithoutLeadingZeros) {
  EXPECT_EQ(HexText(0), "0");
  EXPECT_EQ(HexText(0x1f), "1F");
  EXPECT_EQ(HexText(0xFFFFFFFFu), "FFFFFFFF");
  // The digit count is only a minimum: 0x12345 needs five digits, so a width of 4 still yields all
  // five.
  EXPECT_EQ(HexText(10, 4), "000A");
  EXPECT_EQ(HexText(0x12345, 4), "12345");
  // Widths padded with zeros, short and long ones alike.
  const struct {
    std::uint32_t Value;
    int Digits;
    const char* Text;
  } cases[] = {{0, 4, "0000"},
               {0xABCDEF01u, 8, "ABCDEF01"},
               {0xABCDEF01u, 3, "ABCDEF01"},
               {1, 12, "000000000001"},
               {0x1F, 20, "0000000000000000001F"},
               {7, 0, "7"},
               {0, 16, "0000000000000000"},
               {0xFFFFFFFFu, 17, "000000000FFFFFFFF"}};
  for (const auto& c : cases) EXPECT_EQ(HexText(c.Value, c.Digits), c.Text) << c.Digits;
}

}  // namespace
}  // namespace qel

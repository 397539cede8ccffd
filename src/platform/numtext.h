#pragma once
// Numbers as the user types and reads them: upper-case hexadecimal without leading zeros, and
// integer parsing in decimal, "$" hexadecimal or "0x" hexadecimal.

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

// "1F", "0" for zero.
std::string HexText(std::uint32_t value);
// At least `digits` digits, zero-padded.
std::string HexText(std::uint32_t value, int digits);
// Decimal with an optional sign, "$" + hex, or "0x"/"0X" + hex (more than two characters);
// `fallback` for anything else, for an empty text and for decimals outside 32 bits. Hex takes
// up to eight digits and wraps into the signed range ("$FFFFFFFF" is -1).
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);
// The same, telling whether the text was a number.
bool TryStrToInt(std::string_view text, std::int32_t& value);

}  // namespace qel

/*
 * Formats 32-bit words as upper-case hexadecimal and parses integer text in decimal, "$" hex or
 * "0x" hex into a 32-bit signed value. TryStrToInt does the parsing; StrToIntDef only adds the
 * fallback, and ParseHex handles both hex prefixes.
 */
#include "platform/numtext.h"

#include <cstdio>

namespace qel {

std::string HexText(std::uint32_t value) { return HexText(value, 1); }

std::string HexText(std::uint32_t value, int digits) {
  // The usual widths without printf: status texts and tables format words after every settle.
  if (digits >= 1 && digits <= 16) {
    char buf[16];
    int n = 0;
    do {
      // Digits come out least significant first, so the text is built reversed. For 0x1F with 4
      // digits, buf holds "F100" and the result is "001F".
      buf[n++] = "0123456789ABCDEF"[value & 15u];
      value >>= 4;
    } while (value || n < digits);
    std::string text(static_cast<std::size_t>(n), '0');
    for (int i = 0; i < n; ++i) text[static_cast<std::size_t>(i)] = buf[n - 1 - i];
    return text;
  }
  char buf[24];
  std::snprintf(buf, sizeof buf, "%0*X", digits, static_cast<unsigned>(value));
  return buf;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// For more than eight characters, leading zeros are dropped first, so "000000001F" reads as 1F.
// The result wraps into the signed range: "FFFFFFFF" gives -1.
bool ParseHex(std::string_view s, std::int32_t& out) {
  if (s.empty() || s.size() > 8) {
    // Leading zeros do not count against the eight digits.
    while (s.size() > 8 && s.front() == '0') s.remove_prefix(1);
    if (s.empty() || s.size() > 8) return false;
  }
  std::uint32_t v = 0;
  for (char c : s) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  out = static_cast<std::int32_t>(v);
  return true;
}
}  // namespace

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
  std::int32_t v;
  return TryStrToInt(text, v) ? v : fallback;
}

bool TryStrToInt(std::string_view text, std::int32_t& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return false;
  if (text.front() == '$') return ParseHex(text.substr(1), value);
  // The size check sends a bare "0x" on to the decimal path, where the 'x' fails it. A sign is
  // taken only before decimals, so "-$1" fails.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ParseHex(text.substr(2), value);
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::int64_t acc = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    acc = acc * 10 + (c - '0');
    // 2147483648 is allowed here so that "-2147483648" fits. Unsigned, it is rejected below.
    if (acc > 2147483648LL) return false;
  }
  if (negative) acc = -acc;
  if (acc > 2147483647LL) return false;
  value = static_cast<std::int32_t>(acc);
  return true;
}

}  // namespace qel

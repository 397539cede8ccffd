#include "platform/cp1252.h"

#include <algorithm>
#include <cstdint>

namespace qel {
namespace {

// Code points of the bytes 0x80..0x9F; the rest of the upper half equals Latin-1.
constexpr char32_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {  // everything in the table is below U+10000
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[pos]. Returns its length, 0 when it is malformed.
size_t DecodeOne(std::string_view text, size_t pos, char32_t& cp) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  size_t length;
  char32_t min;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, cp = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

char ToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  // A linear search of 32 entries; only reached for the rare characters outside Latin-1.
  for (size_t i = 0; i < 32; ++i) {
    if (kHighBlock[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The text is valid UTF-8 and `accept` holds for each of its characters outside ASCII.
template <class TAccept>
bool AllNonAscii(std::string_view text, const TAccept& accept) {
  size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    char32_t cp;
    const size_t length = DecodeOne(text, pos, cp);
    if (length == 0 || !accept(cp)) return false;
    pos += length;
  }
  return true;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 8);
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else if (b < 0xA0) {
      AppendUtf8(out, kHighBlock[b - 0x80]);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out(text);
  Utf8ToCp1252InPlace(out);
  return out;
}

void Utf8ToCp1252InPlace(std::string& text) {
  if (IsAscii(text)) return;
  // Every sequence, and every stray byte, becomes one byte, so the output never overtakes
  // the input.
  size_t out = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp;
    const size_t length = DecodeOne(text, pos, cp);
    if (length == 0) {
      text[out++] = '?';
      ++pos;
    } else {
      text[out++] = ToCp1252(cp);
      pos += length;
    }
  }
  text.resize(out);
}

bool FitsCp1252(std::string_view text) {
  return AllNonAscii(text, [](char32_t cp) { return ToCp1252(cp) != '?'; });
}

std::string EncodeFileText(std::string text) {
  if (IsAscii(text) || !IsValidUtf8(text)) {
    Utf8ToCp1252InPlace(text);
    return text;
  }
  if (FitsCp1252(text)) {
    std::string cp1252(text);
    Utf8ToCp1252InPlace(cp1252);
    // CP1252 bytes that happen to form UTF-8 ("Ã¤" gives C3 A4) would read back as UTF-8, and
    // ones that begin like a byte order mark ("ï»¿" gives EF BB BF) would lose it.
    if (!IsValidUtf8(cp1252) && !cp1252.starts_with("\xEF\xBB\xBF")) return cp1252;
  }
  // A text that starts with a byte order mark keeps it: the reader drops the first one.
  if (text.starts_with("\xEF\xBB\xBF")) text.insert(0, "\xEF\xBB\xBF");
  return text;
}

bool IsValidUtf8(std::string_view text) {
  return AllNonAscii(text, [](char32_t) { return true; });
}

std::string DecodeFileText(std::string_view bytes) {
  std::string text(bytes);
  DecodeFileTextInPlace(text);
  return text;
}

void DecodeFileTextInPlace(std::string& bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (std::string_view(bytes).starts_with(kBom)) bytes.erase(0, kBom.size());
  if (!IsValidUtf8(bytes)) bytes = Cp1252ToUtf8(bytes);
}

}  // namespace qel

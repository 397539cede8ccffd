// Text conversion at the file boundary. Inside the program every string is UTF-8; the files we
// read and write are Windows code page 1252, except files someone saved as UTF-8, which we
// recognise and take as they are.
#pragma once

#include <string>
#include <string_view>

namespace qel {

// Every byte maps to one code point. The five bytes CP1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 code points of the same value, so any byte string survives a round
// trip through Utf8ToCp1252.
std::string Cp1252ToUtf8(std::string_view text);

// Code points CP1252 cannot hold, and bytes that are not valid UTF-8, become '?'.
std::string Utf8ToCp1252(std::string_view text);
// The same in place, so a big file being saved is not held twice.
void Utf8ToCp1252InPlace(std::string& text);

// Every character of the UTF-8 text has a CP1252 byte (false for malformed UTF-8).
bool FitsCp1252(std::string_view text);
// The bytes a file of this UTF-8 text is written as: CP1252 when every character fits and the
// bytes cannot be mistaken for UTF-8 on reading, else the UTF-8 text itself (which
// DecodeFileText takes as it is), so nothing becomes '?' and the text reads back the same.
std::string EncodeFileText(std::string text);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The text of a file as UTF-8. A leading UTF-8 byte order mark is dropped; text that is valid
// UTF-8 is kept (pure ASCII reads the same either way), anything else is taken as CP1252.
std::string DecodeFileText(std::string_view bytes);
// The same in place: text that is UTF-8 already keeps its buffer, so a big file is not held
// twice while it is decoded.
void DecodeFileTextInPlace(std::string& bytes);

}  // namespace qel

#include "platform/inilines.h"

#include <stdexcept>
#include <utility>

#include "platform/nameindex.h"

namespace qel {
namespace {

// Dropped written text is reclaimed once it is this much and half the buffer.
constexpr size_t kMinGarbage = 64 * 1024;

}  // namespace

void TIniLines::Load(std::string text, uint32_t lines) {
  Clear();
  fText = std::move(text);
  fLines.reserve(lines);
  fLoaded = lines;
}

uint32_t TIniLines::AddLoaded(size_t begin, size_t size) {
  TLine line;
  line.Begin = static_cast<uint32_t>(begin);
  line.Size = static_cast<uint32_t>(size);
  fLines.push_back(line);
  return static_cast<uint32_t>(fLines.size() - 1);
}

uint32_t TIniLines::AddWrittenKey(std::string_view key, std::string_view value) {
  TLine line = Store({key, "=", value});
  line.IsKey = 1;
  return Append(line, key.size());
}

uint32_t TIniLines::AddWrittenLine(std::initializer_list<std::string_view> parts) {
  return Append(Store(parts), 0);
}

uint32_t TIniLines::Append(TLine line, size_t keyLength) {
  if (fLines.size() >= kNone - 1) throw std::length_error("INI image too large");
  fLines.push_back(line);
  fWritten.push_back(TWritten{kNone, static_cast<uint32_t>(keyLength)});
  return static_cast<uint32_t>(fLines.size() - 1);
}

void TIniLines::Rewrite(uint32_t line, std::string_view value) {
  std::string_view key = KeyOf(line);
  std::string copy;
  if (fLines[line].Written) {
    copy = key;  // Store may move the buffer it lies in
    key = copy;
    fGarbage += fLines[line].Size;
  }
  const TLine stored = Store({key, "=", value});
  TLine& record = fLines[line];
  record.Begin = stored.Begin;
  record.Size = stored.Size;
  record.Written = 1;
}

TIniLines::TLine TIniLines::Store(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  if (size > kMaxLine) throw std::length_error("INI line too long");
  if (fGarbage >= kMinGarbage && fGarbage * 2 >= fWrittenText.size() && fGarbage >= fLines.size()) {
    Compact();
  }
  if (fWrittenText.size() + size >= kMaxText) Compact();
  if (fWrittenText.size() + size >= kMaxText) throw std::length_error("INI image too large");
  TLine line;
  line.Begin = static_cast<uint32_t>(fWrittenText.size());
  line.Size = static_cast<uint32_t>(size);
  line.Written = 1;
  for (std::string_view part : parts) fWrittenText += part;
  return line;
}

void TIniLines::Discard(uint32_t line) {
  TLine& record = fLines[line];
  if (record.Dead) return;
  record.Dead = 1;
  if (record.Written) fGarbage += record.Size;
}

// Copies the text of the live written lines to a fresh buffer. Runs only once the dropped
// text is at least half the buffer and as many bytes as there are lines, so its cost, one
// pass over the lines, is paid for by the writes that dropped that text.
void TIniLines::Compact() {
  std::string text;
  text.reserve(fWrittenText.size() - fGarbage);
  for (TLine& line : fLines) {
    if (!line.Written) continue;
    if (line.Dead) {
      line.Begin = 0;
      line.Size = 0;
      continue;
    }
    const auto begin = static_cast<uint32_t>(text.size());
    text.append(fWrittenText, line.Begin, line.Size);
    line.Begin = begin;
  }
  fWrittenText = std::move(text);
  fGarbage = 0;
}

void TIniLines::Clear() {
  std::string().swap(fText);
  std::string().swap(fWrittenText);
  fGarbage = 0;
  std::vector<TLine>().swap(fLines);
  std::vector<TWritten>().swap(fWritten);
  fLoaded = 0;
}

void TIniLines::SetKey(uint32_t line, bool shadowed) {
  fLines[line].IsKey = 1;
  fLines[line].Shadowed = shadowed ? 1 : 0;
}

std::string_view TIniLines::TextOf(uint32_t line) const {
  const TLine& record = fLines[line];
  return std::string_view(record.Written ? fWrittenText : fText).substr(record.Begin, record.Size);
}

// A loaded key's name cannot hold a '=', so a loaded line, rewritten or not, is cut at its
// first one; a written line where its key ends.
std::string_view TIniLines::KeyOf(uint32_t line) const {
  const std::string_view text = TextOf(line);
  if (line >= fLoaded) return text.substr(0, fWritten[line - fLoaded].KeyLength);
  return TrimBlanks(text.substr(0, text.find('=')));
}

std::string_view TIniLines::ValueOf(uint32_t line) const {
  const std::string_view text = TextOf(line);
  if (line >= fLoaded) return text.substr(fWritten[line - fLoaded].KeyLength + 1);
  return TrimBlanks(text.substr(text.find('=') + 1));
}

}  // namespace qel

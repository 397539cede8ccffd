/*
 * Keeps an edit buffer for the description and the release. Start copies both fields from the
 * circuit and disables OK, each edit enables OK, and Store writes the buffer back after making it
 * fit for a file. The UTF-8 helpers count characters by skipping continuation bytes (10xxxxxx).
 */
#include "files/headeredit.h"

#include "core/devicelst.h"
#include "platform/cp1252.h"

namespace qel {

std::string FileSafeText(const std::string& text, bool& replaced) {
  // A round trip through the code page: characters it lacks come back changed, so comparing the
  // result with the input shows whether any were lost.
  std::string safe = Cp1252ToUtf8(Utf8ToCp1252(text));
  if (safe != text) replaced = true;
  return safe;
}

std::size_t CharCount(std::string_view text) {
  std::size_t chars = 0;
  // Every byte that is not of the form 10xxxxxx starts a character: the two bytes C3 A9 count 1,
  // and "ab" counts 2.
  for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return chars;
}

bool CutToChars(std::string& text, std::size_t chars) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == chars) {
      text.resize(i);
      return true;
    }
  return false;
}

void THeaderEdit::Start(const TDeviceLst& k) {
  Description = k.Description;
  Release = k.Release;
  ReleaseDown = !k.Release.empty();
  OkEnabled = false;
}

void THeaderEdit::EditDescription(std::string text) {
  Description = std::move(text);
  OkEnabled = true;
}

void THeaderEdit::ToggleRelease(const std::string& login) {
  ReleaseDown = !ReleaseDown;
  Release = ReleaseDown ? login : std::string();
  OkEnabled = true;
}

bool THeaderEdit::Store(TDeviceLst& k, bool wasModified, bool& changed) const {
  std::string description = Description;
  // Breaks are replaced before the cut, so each one counts as a single character.
  for (char& c : description)
    if (c == '\r' || c == '\n') c = ' ';
  description = FileSafeText(description, changed);
  if (CutToChars(description, MaxFieldChars)) changed = true;
  const std::string release = FileSafeText(Release, changed);
  // Compared after cleaning, so a description whose cleaned form equals the stored one does not
  // mark the circuit modified.
  const bool modified = wasModified || description != k.Description || release != k.Release;
  k.Description = description;
  k.Release = release;
  return modified;
}

}  // namespace qel

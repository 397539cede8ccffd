#pragma once
// THeaderEdit: the two header fields the file info window edits (description and release)
// and the rule that decides whether storing them marks the circuit modified; with the rules
// that keep an edited text fit for a qel-File (its code page, and the length a load reads).

#include <cstddef>
#include <string>
#include <string_view>

namespace qel {

class TDeviceLst;

// The description and the release as the window edits them.
class THeaderEdit {
 public:
  // Takes the circuit's fields; the "Release" button is down when it has a release.
  void Start(const TDeviceLst& k);
  void EditDescription(std::string text);
  // Each press toggles the button: down gives the login name, up the empty text.
  void ToggleRelease(const std::string& login);
  // Stores both fields in the circuit; true when it is to be marked modified (it was, or a
  // field differs). Line breaks in the description become blanks, characters a qel-File
  // cannot hold become "?", and a description longer than a file value holds is cut
  // (`changed` tells whether any of that happened).
  bool Store(TDeviceLst& k, bool wasModified, bool& changed) const;

  std::string Description;
  std::string Release;
  bool ReleaseDown = false;
  bool OkEnabled = false;
};

// Text for a field of a qel-File: characters its code page cannot hold become "?". `replaced`
// is set when any did (and left alone otherwise).
std::string FileSafeText(const std::string& text, bool& replaced);

// A value of a qel-File is read back with at most this many characters: longer header texts
// are cut to it when they are stored, so what is saved is what the next load reads.
constexpr std::size_t MaxFieldChars = 2047;
// Characters (not bytes) of UTF-8 text.
std::size_t CharCount(std::string_view text);
// Cuts `text` after `chars` characters; true when it was longer.
bool CutToChars(std::string& text, std::size_t chars);

}  // namespace qel

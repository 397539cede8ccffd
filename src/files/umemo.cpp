/*
 * Helpers for the memo dialog: text alignment from a position on a 3×3 grid, the dialog's language
 * and captions, and the conversion of edited text into lines that fit a file field.
 */
#include "files/umemo.h"

#include "files/headeredit.h"
#include "platform/paths.h"

namespace qel {

// The column decides: 0, 3, 6 left; 1, 4, 7 centered; 2, 5, 8 right; anything outside 0..8 is
// left.
TMemoAlign MemoAlignment(int pos) {
  if (pos < 0 || pos > 8) return TMemoAlign::Left;
  return pos % 3 == 0 ? TMemoAlign::Left : pos % 3 == 1 ? TMemoAlign::Center : TMemoAlign::Right;
}

bool MemoIsGerman(const std::string& languageFile, const std::string& product) {
  const std::string name = ExtractFileName(languageFile);
  if (name.empty() || name == product + ".LGF") return false;
  return name[0] == 'd' || name[0] == 'D';
}

std::vector<std::string> MemoPositionNames(bool german) {
  if (german)
    return {"oben-links",   "oben-mitte",  "oben-rechts", "mitte-links", "zentriert",
            "mitte-rechts", "unten-links", "unten-mitte", "unten-rechts"};
  return {"Upper-Left", "Upper-Centered", "Upper-Right",    "Mid-Left",   "Mid-Centered",
          "Mid-Right",  "Lower-Left",     "Lower-Centered", "Lower-Right"};
}

std::string MemoCloseCaption(bool german) { return german ? "Abbrechen" : "Close"; }

std::vector<std::string> MemoLines(const std::string& text, bool& changed) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // a line has begun since the last line break
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // CR LF counts as one break, and a final break adds no empty line because open is false then.
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(FileSafeText(line, changed));
      line.clear();
      open = false;
      continue;
    }
    open = true;
    // "|" ends a line in the file, so it is replaced and the text marked changed.
    if (c == '|') {
      line += "\xC2\xA6";
      changed = true;
    } else {
      line += c;
    }
  }
  if (open) lines.push_back(FileSafeText(line, changed));
  // The file holds every line followed by "|"; a load reads MaxFieldChars characters of it.
  std::size_t left = MaxFieldChars;
  // With 5 characters left, an 8-character line (cost 9) is cut to 4, which with its "|" uses the
  // rest. With none left, it and every later line are dropped.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t chars = CharCount(lines[i]) + 1;
    if (chars <= left) {
      left -= chars;
      continue;
    }
    changed = true;
    CutToChars(lines[i], left > 0 ? left - 1 : 0);
    lines.resize(left > 0 ? i + 1 : i);
    break;
  }
  return lines;
}

std::string MemoText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

}  // namespace qel

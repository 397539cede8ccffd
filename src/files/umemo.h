#pragma once
// The background text editor's rules, GUI-free: the names of the nine positions, how the memo
// aligns its text for a position, and how the memo's text becomes the circuit's lines (and
// back). The lines are stored in the qel-File joined by "|", so a line must not hold one.

#include <string>
#include <vector>

namespace qel {

enum class TMemoAlign { Left, Center, Right };

// Column of position `pos`: left for 0, 3, 6 and for anything outside 0 to 8, centred for 1,
// 4, 7, right for 2, 5, 8.
TMemoAlign MemoAlignment(int pos);

// True when the editor speaks German: the language file in use is not the product's own
// ("qel.LGF") and its name begins with "d" or "D".
bool MemoIsGerman(const std::string& languageFile, const std::string& product);
// The nine position names, in position order.
std::vector<std::string> MemoPositionNames(bool german);
// The caption of the button that closes without marking the circuit modified.
std::string MemoCloseCaption(bool german);

// The memo's text as lines: CR LF, CR and LF end a line (a final line break adds no empty
// line); "|" becomes the broken bar "¦", characters a qel-File cannot hold become "?", and
// the lines are cut where they, each with its "|", would no longer fit a file value
// (`changed` is set when any of that happened).
std::vector<std::string> MemoLines(const std::string& text, bool& changed);
// The lines as the memo shows them, one per line.
std::string MemoText(const std::vector<std::string>& lines);

}  // namespace qel

#pragma once

#include <string>
#include <vector>

namespace qel {

// A numbered table of user-visible texts. Code fetches its texts by number so that a
// language file can replace each one separately, even where two numbers share a text.
// Numbers outside the table read as the empty text rather than failing, so a short or
// damaged language table can never crash a caller.
class TMsgs {
 public:
  // Text i, or the empty text when i is outside the table.
  const std::string& Get(int i) const;
  // Replaces text i when it exists, otherwise appends the text as the new last entry;
  // appending in number order is how the default tables are built.
  void Set(int i, std::string text);
  int Count() const;

 private:
  std::vector<std::string> Texts;
};

// The main window's table with its built-in English texts (188 entries, numbered from 0).
TMsgs MainWindowMessages();

}  // namespace qel

#include "files/recentfiles.h"

#include <utility>

#include "core/msgs.h"

namespace qel {

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool PromoteRecentFile(std::vector<std::string>& list, const std::string& fileName) {
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!SameTextIgnoringCase(list[k], fileName)) continue;
    if (k > 0) list[k] = std::move(list[0]);
    // Entry 1 gets the name as it was given now, so it opens the file just used.
    list[0] = fileName;
    return true;
  }
  return false;
}

void AddToRecentFiles(std::vector<std::string>& list, const std::string& fileName) {
  if (fileName.empty() || PromoteRecentFile(list, fileName)) return;
  list.insert(list.begin(), fileName);
  if (list.size() > static_cast<std::size_t>(RecentFileCount)) list.resize(RecentFileCount);
}

std::string RecentFileCaption(const TMsgs& msgs, int index, const std::string& fileName) {
  // The prefixes "&1 " .. "&4 " are texts 33, 30, 31 and 32 of the message table.
  static constexpr int Prefix[RecentFileCount] = {33, 30, 31, 32};
  if (index < 0 || index >= RecentFileCount) return fileName;
  return msgs.Get(Prefix[index]) + fileName;
}

}  // namespace qel

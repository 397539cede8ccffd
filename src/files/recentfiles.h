#pragma once
// The recent-file list of the File menu: four entries, newest first. Loading or saving a file
// that is already listed swaps it with the first entry (the entries between keep their
// places); a new file pushes the others down and the fourth drops out.

#include <string>
#include <vector>

namespace qel {

class TMsgs;

constexpr int RecentFileCount = 4;

// When `fileName` is listed (compared without case), it becomes entry 1 and the old entry 1
// takes its place; true. False when it is not listed.
bool PromoteRecentFile(std::vector<std::string>& list, const std::string& fileName);
// Promotes `fileName`, or puts it first and drops what falls off the end.
void AddToRecentFiles(std::vector<std::string>& list, const std::string& fileName);

// The menu caption of entry `index` (0..3): "&1 " .. "&4 " and the file name.
std::string RecentFileCaption(const TMsgs& msgs, int index, const std::string& fileName);

// Equal without regard to ASCII letter case.
bool SameTextIgnoringCase(const std::string& a, const std::string& b);

}  // namespace qel

// Whole-file reading and crash-safe writing. Every file qel saves goes through WriteFileAtomic,
// so a failed or interrupted save never leaves a half-written file in place of a good one.
#pragma once

#include <string>
#include <string_view>

namespace qel {

// Reads the file's bytes. False (with a reason in *error when given) for a missing or
// unreadable file and for anything that is not a regular file, e.g. a folder.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error);

// Replaces the file's content: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the target, so readers see the old or the new file,
// never a mix. An existing target keeps its permission bits (and, where allowed, its owner);
// a symbolic link is followed and its target replaced. On failure the temporary file is
// removed, the old file is untouched and the reason is in *error when given.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace qel

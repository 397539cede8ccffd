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
// a symbolic link is followed and its target replaced. A target that exists and is no regular
// file (a folder, device, pipe) is refused untouched. On failure the temporary file is
// removed, the old file is untouched and the system's reason ("No space left on device") is
// in *error when given. Temporary files that killed saves left in the folder are removed.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error);

// Removes the temporary files of WriteFileAtomic in `folder` whose writing process no longer
// exists; returns how many.
int RemoveStaleTemporaries(const std::string& folder);

// What a file of this st_mode is when it is not a regular file ("is a folder, not a file",
// "is a named pipe (FIFO), not a file", "is a device, not a file"); "" for a regular file.
std::string FileKindText(unsigned mode);
// The same for the file at `path` (links followed); "" when it is regular or does not exist.
std::string NonRegularKind(const std::string& path);

// A regular file (or a link to one) exists at `path`.
bool IsRegularFile(const std::string& path);
// `folder` + `name` when that file exists, else a file of `folder` whose name matches `name`
// without regard to case (circuits from Windows name files in any case), else "".
std::string FindFileIgnoringCase(const std::string& folder, const std::string& name);
// The full, normalised path of `path` with links resolved where the file exists ("" for "").
std::string CanonicalPath(const std::string& path);
// Modification time in seconds since the epoch, 0 when unknown.
long long FileTime(const std::string& path);
// The file exists and nobody may write it (the counterpart of a read-only attribute).
bool IsReadOnlyFile(const std::string& path);

}  // namespace qel

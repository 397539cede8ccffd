#pragma once
// Where a fuzzer keeps its scratch folder: QEL_FUZZ_TMP when set, else in memory when it can
// (/dev/shm). The writer flushes every file it saves to the disk, which would otherwise cost
// more than everything else an input does.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace qel::fuzz {

inline std::filesystem::path ScratchBase() {
  if (const char* dir = std::getenv("QEL_FUZZ_TMP"); dir && *dir) return dir;
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

}  // namespace qel::fuzz

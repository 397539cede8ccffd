#pragma once
// A scratch folder per test, removed afterwards, with helpers to write and read files there.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qel::test {

class TTempDir {
 public:
  TTempDir() {
    static std::atomic<int> counter{0};
    Path = (std::filesystem::temp_directory_path() /
            ("qel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
  }
  ~TTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string File(const std::string& name) const { return Path + "/" + name; }
  // Writes `text` with its "\n" line ends turned into CR LF, as circuit files are written.
  std::string Write(const std::string& name, const std::string& text, bool crlf = true) const {
    std::string bytes;
    for (char c : text) {
      if (c == '\n' && crlf) bytes += '\r';
      bytes += c;
    }
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }
  std::string Read(const std::string& name) const { return ReadPath(File(name)); }
  static std::string ReadPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::string Path;
};

}  // namespace qel::test

#include "platform/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qel {
namespace {

void SetError(std::string* error, const std::string& what, int code) {
  if (error != nullptr) *error = what + ": " + std::strerror(code);
}

// Closes on scope exit unless released; keeps the error paths short.
class TFd {
 public:
  explicit TFd(int fd) : fFd(fd) {}
  ~TFd() {
    if (fFd >= 0) ::close(fFd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return fFd; }
  // Closes now and reports close's result; a failed close can mean lost written data.
  int Close() {
    const int result = ::close(fFd);
    fFd = -1;
    return result;
  }

 private:
  int fFd;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The file a save should replace: the target of a symbolic link rather than the link itself,
// so saving through a link does not turn it into a plain file.
std::string ResolveTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;  // dangling link: replace the link itself
  std::string result(resolved);
  std::free(resolved);
  return result;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error) {
  bytes.clear();
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    SetError(error, "cannot open " + path, errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) {
    SetError(error, "cannot read " + path, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    SetError(error, "cannot read " + path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  // The size is only a hint: the file may change while we read, so read until the end.
  std::string result;
  result.resize(static_cast<size_t>(st.st_size) + 1);
  size_t used = 0;
  for (;;) {
    if (used == result.size()) result.resize(result.size() * 2);
    const ssize_t got = ::read(fd.Get(), result.data() + used, result.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      SetError(error, "cannot read " + path, errno);
      return false;
    }
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  result.resize(used);
  bytes = std::move(result);
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
  static std::atomic<unsigned> counter{0};
  const std::string target = ResolveTarget(path);

  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    SetError(error, "cannot write " + target, EISDIR);
    return false;
  }

  const std::string temp = target + ".tmp" + std::to_string(::getpid()) + "." +
                           std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
  // A new file gets the usual mode less the umask; an existing one keeps its own mode, which is
  // set before any data is written so the content is never readable more widely than before.
  TFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666));
  if (fd.Get() < 0) {
    SetError(error, "cannot create " + temp, errno);
    return false;
  }
  const auto fail = [&](int code) {
    SetError(error, "cannot write " + temp, code);
    if (fd.Get() >= 0) fd.Close();
    ::unlink(temp.c_str());
    return false;
  };
  if (exists) {
    // Keeping the owner only works for a privileged user; otherwise the file becomes ours,
    // which is what any editor that saves by renaming does.
    if (::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
    }
    if (::fchmod(fd.Get(), old.st_mode & 07777) != 0) return fail(errno);
  }
  if (!WriteAll(fd.Get(), bytes)) return fail(errno);
  if (::fsync(fd.Get()) != 0) return fail(errno);
  if (fd.Close() != 0) return fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    SetError(error, "cannot replace " + target, code);
    return false;
  }
  // Make the rename itself durable; the data is safe already, so failure here is not an error.
  TFd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
  return true;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string FindFileIgnoringCase(const std::string& folder, const std::string& name) {
  if (name.empty()) return "";
  std::string dir = folder.empty() ? std::string("./") : folder;
  if (dir.back() != '/') dir += '/';
  if (IsRegularFile(dir + name)) return dir + name;
  auto lower = [](std::string t) {
    for (char& c : t)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
  };
  const std::string wanted = lower(name);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (lower(candidate) == wanted && IsRegularFile(dir + candidate)) return dir + candidate;
  }
  return "";
}

std::string CanonicalPath(const std::string& path) {
  if (path.empty()) return "";
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  if (ec) return std::filesystem::absolute(path).lexically_normal().string();
  return p.string();
}

long long FileTime(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<long long>(st.st_mtime);
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & 0222) == 0;
}

}  // namespace qel

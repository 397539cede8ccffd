#include "platform/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

void SetReason(std::string* error, const std::string& reason) {
  if (error != nullptr) *error = reason;
}

// Temporary files of a save are named after their target, ".<name>.qelsave-<pid>-<n>": hidden,
// and with the process that writes them, so a later save can tell the leftovers of a killed
// one (whose process is gone) from a save that is running.
constexpr std::string_view TempMark = ".qelsave-";

std::string TempName(const std::string& target, unsigned n) {
  const size_t slash = target.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, nameStart) + "." + target.substr(nameStart) + std::string(TempMark) +
         std::to_string(::getpid()) + "-" + std::to_string(n);
}

// The process id in a name of our temporary files, 0 when the name is not one of them.
pid_t TempOwner(std::string_view name) {
  if (!name.starts_with('.')) return 0;
  const size_t mark = name.rfind(TempMark);
  if (mark == std::string_view::npos || mark < 2) return 0;
  std::string_view rest = name.substr(mark + TempMark.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  long long pid = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i == dash) continue;
    if (rest[i] < '0' || rest[i] > '9') return 0;
    if (i < dash) {
      pid = pid * 10 + (rest[i] - '0');
      if (pid > INT_MAX) return 0;
    }
  }
  return static_cast<pid_t>(pid);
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
  // Not blocking: opening a named pipe would otherwise wait for a writer for ever. Only a
  // regular file is read, and for one the flag changes nothing.
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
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
    if (error != nullptr) *error = "cannot read " + path + ": " + FileKindText(st.st_mode);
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
  if (exists && !S_ISREG(old.st_mode)) {
    // A device, a pipe or a folder would be replaced by a plain file (or block the save).
    SetReason(error, FileKindText(old.st_mode));
    return false;
  }
  RemoveStaleTemporaries(FolderOf(target));

  const std::string temp = TempName(target, counter.fetch_add(1, std::memory_order_relaxed));
  // A new file gets the usual mode less the umask; an existing one keeps its own mode, which is
  // set before any data is written so the content is never readable more widely than before.
  TFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666));
  if (fd.Get() < 0) {
    SetReason(error, std::strerror(errno));
    return false;
  }
  const auto fail = [&](int code) {
    SetReason(error, std::strerror(code));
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
    SetReason(error, std::strerror(code));
    return false;
  }
  // Make the rename itself durable; the data is safe already, so failure here is not an error.
  TFd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
  return true;
}

std::string FileKindText(unsigned mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe (FIFO), not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

std::string NonRegularKind(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return "";
  return FileKindText(st.st_mode);
}

int RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TempOwner(entry->d_name);
    if (owner <= 0 || owner == ::getpid()) continue;
    // The writer is alive (or is someone else's, which we may not ask about): not stale.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    const std::string path = prefix + entry->d_name;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
      ++removed;
  }
  ::closedir(dir);
  return removed;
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

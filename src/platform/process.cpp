#include "platform/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qel {

namespace {

// The file PATH names for `program`, found before forking so that the child only has to
// call async-signal-safe functions. "" when there is none.
std::string ResolveProgram(const std::string& program, int& error) {
  error = ENOENT;
  if (program.find('/') != std::string::npos) {
    if (::access(program.c_str(), X_OK) == 0) return program;
    error = errno;
    return "";
  }
  const char* path = std::getenv("PATH");
  const std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
      error = EACCES;
    }
    start = end + 1;
  }
  return "";
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

int StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return EINVAL;
  int error = 0;
  const std::string program = ResolveProgram(argv[0], error);
  if (program.empty()) return error;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The grandchild reports a failed exec through this pipe; a successful exec closes it
  // (close-on-exec), so the parent reads end-of-file.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t child = ::fork();
  if (child < 0) {
    const int e = errno;
    ::close(report[0]);
    ::close(report[1]);
    return e;
  }
  if (child == 0) {
    // The intermediate child: a new session, then the program in a grandchild, so that the
    // program is adopted by init and nobody has to reap it.
    ::close(report[0]);
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild < 0) {
      const int e = errno;
      (void)!::write(report[1], &e, sizeof e);
      ::_exit(1);
    }
    if (grandchild == 0) {
      const int devNull = ::open("/dev/null", O_RDONLY);
      if (devNull >= 0) {
        ::dup2(devNull, STDIN_FILENO);
        if (devNull != STDIN_FILENO) ::close(devNull);
      }
      ::execv(program.c_str(), args.data());
      const int e = errno;
      (void)!::write(report[1], &e, sizeof e);
      ::_exit(127);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int childError = 0;
  ssize_t n;
  while ((n = ::read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  return n == static_cast<ssize_t>(sizeof childError) ? childError : 0;
}

std::vector<std::string> EditorArguments(const std::string& editor, const std::string& file) {
  const std::string name = Lower(editor);
  if (name == "notepad.exe" || name == "notepad") return {"xdg-open", file};
  return {editor, file};
}

std::string CommandLineText(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& a : argv) {
    if (!text.empty()) text += ' ';
    text += a.find(' ') == std::string::npos ? a : "\"" + a + "\"";
  }
  return text;
}

}  // namespace qel

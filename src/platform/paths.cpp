/*
 * Finds the Linux folders qel uses: its own folder from /proc/self/exe, a writable folder and the
 * documents folder from environment variables and the XDG conventions, and the login name. It also
 * splits path strings on both '/' and '\'. The folders it returns end in '/', except the documents
 * folder.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qel {

namespace fs = std::filesystem;

namespace {
std::string WithSlash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}
}  // namespace

std::string ProgramFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the current directory stands in.
  if (ec) return WithSlash(fs::current_path(ec).string());
  return WithSlash(exe.parent_path().string());
}

std::string WritableFolder() {
  // QEL_HOME is used even when creating it fails; the error is ignored.
  if (const char* home = std::getenv("QEL_HOME"); home && *home) {
    std::error_code ec;
    fs::create_directories(home, ec);
    return WithSlash(home);
  }
  std::string program = ProgramFolder();
  // The program folder is used only when the process may write to it. Otherwise XDG_CONFIG_HOME,
  // then $HOME/.config, then /tmp, each with "qel/" appended.
  if (::access(program.c_str(), W_OK) == 0) return program;
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::string(h) + "/.config";
  } else {
    base = "/tmp";
  }
  std::string folder = WithSlash(base) + "qel/";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

namespace {
// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted path that may start with $HOME.
std::string UserDirsDocuments(const std::string& configHome, const std::string& home) {
  std::ifstream in(configHome + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // Only a leading "$HOME" is replaced; "$HOME/Docs" becomes home + "/Docs".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return "";
}
}  // namespace

// Order of choice: XDG_DOCUMENTS_DIR if it names an existing directory, then user-dirs.dirs, then
// ~/Documents, then home itself. That last choice is empty when HOME is unset.
std::string DocumentsFolder() {
  const char* h = std::getenv("HOME");
  const std::string home = h ? h : "";
  std::error_code ec;
  if (const char* env = std::getenv("XDG_DOCUMENTS_DIR"); env && *env && fs::is_directory(env, ec))
    return env;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string configHome = xdg && *xdg ? std::string(xdg) : home + "/.config";
  if (!home.empty()) {
    const std::string listed = UserDirsDocuments(configHome, home);
    if (!listed.empty() && fs::is_directory(listed, ec)) return listed;
    if (fs::is_directory(home + "/Documents", ec)) return home + "/Documents";
  }
  return home;
}

std::string LoginName() {
  // The password entry of the effective user comes before USER, and an empty name is returned when
  // neither is there.
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return pw->pw_name;
  if (const char* user = std::getenv("USER")) return user;
  return "";
}

std::string ExtractFileName(const std::string& path) {
  auto pos = path.find_last_of("/\\");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ExtractFilePath(const std::string& path) {
  auto pos = path.find_last_of("/\\");
  return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string ExtractFileStem(const std::string& path) {
  std::string name = ExtractFileName(path);
  auto dot = name.find_last_of('.');
  // A dot at position 0 keeps the whole name, so ".qelrc" stays ".qelrc". Only the last dot
  // counts: "a.b.ini" gives "a.b".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace qel

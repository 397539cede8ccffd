/*
 * Checks a path before it is loaded. stat sorts out folders and anything else that is not a
 * regular file; then the whole file is read and scanned for NUL bytes and for a line that opens a
 * section. Each refusal starts with a line break, message 94 and the path.
 */
#include "files/filecheck.h"

#include <sys/stat.h>

#include "core/appcontext.h"
#include "platform/fileio.h"

namespace qel {

namespace {

// Some line, after leading blanks, starts with '['.
bool HasSectionLine(const std::string& bytes) {
  // lineStart stays true over leading blanks and tabs, so "  [x]" counts as a section line but
  // "a[x]" does not.
  bool lineStart = true;
  for (char c : bytes) {
    if (c == '\n' || c == '\r') {
      lineStart = true;
    } else if (lineStart && (c == ' ' || c == '\t')) {
      continue;
    } else if (lineStart && c == '[') {
      return true;
    } else {
      lineStart = false;
    }
  }
  return false;
}

}  // namespace

std::string CircuitFileProblem(const TAppContext& ctx, const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return "";
  const std::string prefix = "\r\n" + ctx.Msgs.Get(94) + path;
  if (S_ISDIR(st.st_mode)) return prefix + " is a folder, not a circuit file.";
  if (!S_ISREG(st.st_mode)) return prefix + " is not a circuit file.";
  std::string bytes, error;
  // A read error is passed on as its own text, without the prefix.
  if (!ReadWholeFile(path, bytes, &error)) return "\r\n" + error;
  if (bytes.empty()) return "";
  if (bytes.find('\0') != std::string::npos || !HasSectionLine(bytes))
    return prefix + " is not a circuit file.";
  return "";
}

}  // namespace qel

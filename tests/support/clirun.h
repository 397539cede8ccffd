#pragma once
// Runs qel-cli as a script does: arguments, standard input, and what comes back.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tempdir.h"

namespace qel::test {

struct TCliRun {
  std::string Out;
  std::string Err;
  int Code = -1;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs `cli` with `args` (already quoted where needed) and `input` on standard input, in a
// scratch QEL_HOME.
inline TCliRun RunCli(const std::string& cli, const std::string& args,
                      const std::string& input = "") {
  static TTempDir scratch;
  const std::string in = scratch.Write("stdin", input, false);
  const std::string out = scratch.File("stdout");
  const std::string err = scratch.File("stderr");
  const std::string cmd = "QEL_HOME=" + ShellQuote(scratch.Path) + " " + ShellQuote(cli) + " " +
                          args + " <" + ShellQuote(in) + " >" + ShellQuote(out) + " 2>" +
                          ShellQuote(err);
  const int status = std::system(cmd.c_str());
  TCliRun r;
  r.Out = TTempDir::ReadPath(out);
  r.Err = TTempDir::ReadPath(err);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace qel::test

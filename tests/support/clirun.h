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
// scratch QEL_HOME; `env` holds further variable assignments for its environment, and `cwd`,
// when given, is the folder it runs in.
inline TCliRun RunCli(const std::string& cli, const std::string& args,
                      const std::string& input = "", const std::string& env = "",
                      const std::string& cwd = "") {
  static TTempDir scratch;
  const std::string in = scratch.Write("stdin", input, false);
  const std::string out = scratch.File("stdout");
  const std::string err = scratch.File("stderr");
  const std::string cmd = (cwd.empty() ? std::string() : "cd " + ShellQuote(cwd) + " && ") +
                          "QEL_HOME=" + ShellQuote(scratch.Path) + " " + env + " " +
                          ShellQuote(cli) + " " + args + " <" + ShellQuote(in) + " >" +
                          ShellQuote(out) + " 2>" + ShellQuote(err);
  const int status = std::system(cmd.c_str());
  TCliRun r;
  r.Out = TTempDir::ReadPath(out);
  r.Err = TTempDir::ReadPath(err);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace qel::test

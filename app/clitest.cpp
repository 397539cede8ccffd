// qel-cli test FILE VECTORS: runs a file of test vectors (core/testvectors.h) on a circuit and
// prints "ok N rows", or each failing row and a summary. Exit codes: 0 every row passed,
// 1 a row failed, 2 the circuit or the vectors file could not be used (or a usage error,
// which a script must not take for a failing row).

#include <cstdio>
#include <string>

#include "clicommands.h"
#include "clisession.h"
#include "core/testvectors.h"

namespace qel::cli {

int TestCommand(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: qel-cli test FILE VECTORS\n", stderr);
    return ExitFile;
  }
  TCliSession s;
  if (!s.Load(argv[2])) return ExitFile;
  TTestVectors vectors;
  if (!vectors.Open(argv[3], s.Circuit())) {
    std::fprintf(stderr, "%s\n", vectors.Error.c_str());
    return ExitFile;
  }
  const bool read = vectors.Run(s.Circuit(), [&](const TTestVectors::TFailure& f) {
    const std::string text = vectors.FailureText(f) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
  });
  if (!read) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", vectors.Error.c_str());
    return ExitFile;
  }
  if (vectors.RowsFailed == 0) {
    std::printf("ok %lld rows\n", static_cast<long long>(vectors.RowsRun));
    return ExitOk;
  }
  std::printf("failed %lld of %lld rows\n", static_cast<long long>(vectors.RowsFailed),
              static_cast<long long>(vectors.RowsRun));
  return 1;
}

}  // namespace qel::cli

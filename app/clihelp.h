#pragma once
// qel-cli's usage texts: one entry per subcommand, printed by "qel-cli --help" (all of them),
// "qel-cli COMMAND --help" (one) and after a usage error (the synopses, on standard error).

#include <cstdio>
#include <string_view>

namespace qel {

// Prints the synopsis of every subcommand to `out`.
void PrintSynopses(std::FILE* out);
// Prints the whole help, or the help of `command`; false when there is no such command.
bool PrintHelp(std::FILE* out, std::string_view command = {});

}  // namespace qel

#pragma once
// qel-cli subcommands that live in files of their own; argv is the whole command line.

namespace qel::cli {

// qel-cli test FILE VECTORS: 0 all rows passed, 1 a row failed (or usage), 2 a bad file.
int TestCommand(int argc, char** argv);
// qel-cli trace FILE [--all-levels] [--passes] [-o OUT.vcd] WORD...
int TraceCommand(int argc, char** argv);

}  // namespace qel::cli

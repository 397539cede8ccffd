#pragma once
// `qel-cli info FILE`: what the file info window shows, as text.

namespace qel {

// Prints the tree of FILE (two blanks a level, sorted as the window sorts it) and then the
// summary lines. Returns the exit code: 0, 1 for a usage error, 2 when FILE cannot be read.
int InfoCommand(int argc, char** argv);

}  // namespace qel

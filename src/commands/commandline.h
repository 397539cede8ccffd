#pragma once
// The command line of the desktop program: argument 1 names a circuit file, with or without
// its ".qel"; "/log" among arguments 1 to 3 switches the event log on.

#include <string>
#include <vector>

namespace qel {

class TFileCommands;

// True when `arg` is a switch such as "/log" rather than a file: it starts with '/', holds no
// other '/' and names nothing that exists (absolute paths start with '/' as well).
bool IsCommandLineSwitch(const std::string& arg);

// The file argument 1 names: itself when it is a file, else with ".qel" added when it has no
// extension and that file exists, else itself when it exists as something else (a folder,
// which the load refuses with a reason); "" when there is none.
std::string CommandLineFile(const std::string& arg, const std::string& extension);

// Applies the arguments after the program name: the log switch, then the start-up file, read
// at once. A file that is not there is reported in status field 0 as NAME + " not found.".
void ApplyCommandLine(TFileCommands& files, const std::vector<std::string>& args);

}  // namespace qel

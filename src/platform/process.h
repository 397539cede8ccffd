#pragma once
// Starting external programs (the text editor for a file, a second instance of qel). The
// program runs detached: it outlives us, is never waited for and leaves no zombie behind. The
// arguments go to the program as they are — no shell sees them, so a file name with blanks,
// quotes or ";" in it is just a file name.

#include <string>
#include <vector>

namespace qel {

// Starts argv[0] (searched in PATH when it holds no '/') with the arguments argv[1..].
// Returns 0 when the program started, else the errno of the failure (ENOENT when it was not
// found, EACCES when it may not be run, EINVAL for an empty argument vector).
int StartDetached(const std::vector<std::string>& argv);

// The argument vector that opens `file` in `editor`. The editor name "notepad.exe" (any case,
// with or without ".exe", as circuits and settings from Windows give it) means the desktop's
// default text editor, which xdg-open starts.
std::vector<std::string> EditorArguments(const std::string& editor, const std::string& file);

// The command as a person reads it in a message: the arguments joined by blanks, each one
// that holds a blank in double quotes.
std::string CommandLineText(const std::vector<std::string>& argv);

}  // namespace qel

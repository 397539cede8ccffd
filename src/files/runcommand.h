#pragma once
// Starting another program for the user (the text editor, a new qel window) and telling them,
// in the program's own words, why it could not be started.

#include <string>
#include <vector>

namespace qel {

class TAppContext;

// The reason shown for a start that failed with `error` (an errno value of the process start):
// out of memory or resources, file not found, path not found, an invalid executable, or the
// system's own text for anything else. `program` is the name that was to be started.
std::string StartFailureReason(const std::string& program, int error);

// Starts `argv` detached. On failure an error box says "Command '...' could not be executed."
// and why; false then.
bool RunCommand(TAppContext& ctx, const std::vector<std::string>& argv);

}  // namespace qel

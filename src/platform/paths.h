#pragma once
// Where qel finds and keeps its files, and who runs it.
//
// Files read "beside the executable" (samples, language files, help) come from the program
// folder. Files written there (settings, clipboard, undo, event log) go to the program folder
// when it is writable, else to $XDG_CONFIG_HOME/qel (~/.config/qel). QEL_HOME, when set, is
// used for them instead (tests point it at a scratch folder).

#include <string>

namespace qel {

// Folder of the running executable, with a trailing '/'.
std::string ProgramFolder();
// Folder for the files qel writes beside itself, with a trailing '/'; created when missing.
std::string WritableFolder();
// The user's documents folder (XDG_DOCUMENTS_DIR of the XDG user folders, else ~/Documents
// when it exists, else the home folder), without a trailing '/'; "" when there is no home.
std::string DocumentsFolder();
// The user's login name from the system user database ("" when unknown).
std::string LoginName();
// The part after the last '/' or '\\' (circuits written on Windows hold backslash paths).
std::string ExtractFileName(const std::string& path);
// Everything up to and including the last '/' or '\\'.
std::string ExtractFilePath(const std::string& path);
// The name without folder and without its last extension.
std::string ExtractFileStem(const std::string& path);

}  // namespace qel

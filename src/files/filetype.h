#pragma once
// Making qel-Files known to the desktop: a freedesktop MIME type for "*.qel" and a desktop
// entry that opens such a file in qel (the file as first argument). Both go to the user's data
// folder, once: when the MIME type is there already, nothing is touched, so a user's own
// changes survive every start.

#include <string>

namespace qel {

class TAppContext;

// $XDG_DATA_HOME, else ~/.local/share, with a trailing '/'; "" when neither is known.
std::string UserDataFolder();

// The text of the MIME package file and of the desktop entry for `executable`.
std::string MimePackageText(const TAppContext& ctx);
std::string DesktopEntryText(const TAppContext& ctx, const std::string& executable);
// `path` as one word of a desktop entry's Exec line.
std::string DesktopExecWord(const std::string& path);

// Writes mime/packages/qel.xml and applications/qel.desktop under UserDataFolder() unless the
// MIME file exists, then lets update-mime-database and update-desktop-database (when
// installed and `runUpdaters`) refresh the desktop's caches. Failures are ignored: the program
// works without the registration. True when the files were written now.
bool RegisterFileType(const TAppContext& ctx, const std::string& executable,
                      bool runUpdaters = true);

}  // namespace qel

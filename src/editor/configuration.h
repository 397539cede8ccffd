#pragma once
// TConfiguration: what qel keeps between runs in "qel.ini" — window geometry, the view, the
// three folders, the boxes of the options dialog, the recent files and the last files used,
// the port switch, the print factor and the editor. The window gathers its state into one
// and applies one it read; qel-cli reads the same file for the folders and backups.
//
// Every window reads the file once at its start and writes it when it closes, so the file is
// shared without locking. A write therefore opens the file afresh and sets only its own keys:
// two windows writing one after the other keep each other's keys instead of writing back a
// stale picture of the file. A part of the keys is written always; the rest (geometry, view,
// folders, editor) only when "Store Configuration:" is ticked or the write is a full one.

#include <string>
#include <vector>

namespace qel {

struct TLangConsts;
struct TSettings;

// Where the configuration and the files around it are.
struct TConfigPlaces {
  std::string ProgramFolder;    // the executable's folder, with a trailing '/'
  std::string ConfigFile;       // "qel.ini" in the folder qel writes beside itself
  std::string DocumentsFolder;  // the user's documents folder
  std::string SamplesFolder;    // the program folder + "Samples"
  std::string MarkerFile;       // the program folder + "qel.d": a fresh installation
};
// The places of the running program: the program folder from the executable, the writable
// folder for "qel.ini" (QEL_HOME, else the program folder when writable, else the XDG
// configuration folder), the XDG documents folder.
TConfigPlaces DefaultConfigPlaces(const TLangConsts& consts);

struct TConfiguration {
  // Section "cfg".
  int Width = 705;  // client size of the main window
  int Height = 465;
  bool Max = false;
  bool UseNewWindows = false;       // "newwin"
  bool StoreConfiguration = false;  // "stocfg", written "StoCfg"
  bool CreateBackupFiles = true;    // "crbuf"
  bool PinMarks = true;             // "Pin"
  bool SnapGrid = true;             // "snpgrd", written "SnpGrd"
  bool ColoredConnections = false;  // "ucc"
  bool ToolBar = true;              // "TB"
  bool ToolBarCaptions = true;      // "TBC"
  bool StatusBar = true;            // "SB"
  // "BkgCl": 0 gray, 1 white, 2 black; any other value means no scheme is checked, and then
  // the key is never written, so the value stays in the file.
  int BackgroundScheme = 0;
  bool ClampColoring = false;  // "ClCl"
  std::string ProjectPath;
  std::string LibraryPath;
  std::string ProjectLibraryPath;
  bool PortIO = false;  // "IOD"
  int PortSwitch = 0;   // "WIO": negative keeps the port library from being loaded
  double PrintFactor = 1.0;
  std::string Editor = "notepad.exe";
  // Section "files".
  std::vector<std::string> RecentFiles;  // newest first, at most four
  std::string LastElementFile;           // "lmf", written "LMF"
  std::string LastFolder;                // "lff"
};

// The editor used when none is configured: the desktop's default text editor.
inline constexpr const char* DefaultEditor = "notepad.exe";
// The client size of a new window: 689 x 449 plus the scroll bars' arrow sizes.
constexpr int CreationClientWidth = 689;
constexpr int CreationClientHeight = 449;
// The print factor is kept within (0.01, 10]; anything else reads as 1.
constexpr double MinPrintFactor = 0.01;
constexpr double MaxPrintFactor = 10.0;

// The values a missing file gives: the folders from `places`, everything else as declared.
TConfiguration DefaultConfiguration(const TConfigPlaces& places);

// Reads `file` over `cfg`: a missing key, or a value that does not convert, keeps the value
// `cfg` holds. A missing, empty, binary or unreadable file changes nothing.
void ReadConfiguration(const std::string& file, const TLangConsts& consts, TConfiguration& cfg);

// Writes the always-written keys, and the rest when `full` or "Store Configuration:" is ticked.
// The file is opened afresh and only these keys are set. False when the file could not be
// written; nothing else is reported.
bool WriteConfiguration(const std::string& file, const TLangConsts& consts,
                        const TConfiguration& cfg, bool full);

// The geometry rule: a client size that does not fit a screen of `screenWidth` x
// `screenHeight` (window frame included) becomes the creation size.
void FitClientSize(TConfiguration& cfg, int screenWidth, int screenHeight, int frameWidth,
                   int frameHeight, int creationWidth, int creationHeight);

// Empty folders take their defaults: project and library folder the documents folder, the
// project library folder the Samples folder.
void DefaultEmptyFolders(TConfiguration& cfg, const TConfigPlaces& places);

// The settings the core reads (folders, backups, last file and folder) from `cfg`, and back.
void ApplyToSettings(const TConfiguration& cfg, TSettings& settings);
void TakeFromSettings(const TSettings& settings, TConfiguration& cfg);

}  // namespace qel

/*
 * Works out where the configuration file and the folders around it are, builds default
 * configurations, and moves a TConfiguration to and from an INI file and to and from the core's
 * TSettings. Reading lays the file's keys over whatever cfg already holds, so values set before
 * the read act as defaults for missing keys. Writing opens the file afresh, sets its keys and
 * returns the result of UpdateFile. FitClientSize and DefaultEmptyFolders adjust values after a
 * read.
 */
#include "editor/configuration.h"

#include <exception>

#include "core/langconsts.h"
#include "core/settings.h"
#include "files/recentfiles.h"
#include "platform/inifile.h"
#include "platform/paths.h"

namespace qel {

namespace {

// The fixed word after the version in "AppVer" (read by nobody; it says who built the file).
constexpr const char* AppVersion = "2.1.3.1 qel-linux";

}  // namespace

// The string joins add no separator, so every folder must already end with one. ConfigFile goes in
// the writable folder, while SamplesFolder and MarkerFile go under the program folder.
TConfigPlaces DefaultConfigPlaces(const TLangConsts& consts) {
  TConfigPlaces p;
  p.ProgramFolder = ProgramFolder();
  p.ConfigFile = WritableFolder() + consts.Product + ".ini";
  p.DocumentsFolder = DocumentsFolder();
  p.SamplesFolder = p.ProgramFolder + consts.SamplesFolder;
  p.MarkerFile = p.ProgramFolder + consts.Product + ".d";
  return p;
}

// TConfiguration declares its three paths empty, so DefaultEmptyFolders is what fills them here.
TConfiguration DefaultConfiguration(const TConfigPlaces& places) {
  TConfiguration cfg;
  DefaultEmptyFolders(cfg, places);
  return cfg;
}

// Only empty paths are replaced, so calling this again after a read keeps any folder the file
// supplied.
void DefaultEmptyFolders(TConfiguration& cfg, const TConfigPlaces& places) {
  if (cfg.ProjectPath.empty()) cfg.ProjectPath = places.DocumentsFolder;
  if (cfg.LibraryPath.empty()) cfg.LibraryPath = places.DocumentsFolder;
  if (cfg.ProjectLibraryPath.empty()) cfg.ProjectLibraryPath = places.SamplesFolder;
}

void ReadConfiguration(const std::string& file, const TLangConsts& consts, TConfiguration& cfg) {
  // Reading never fails as far as the caller can tell: a file that cannot be read is a file
  // without keys. The image is dropped unchanged (nothing is written back by reading).
  try {
    const TIniFile ini(file);
    const std::string& c = consts.ConfigSection;
    // Each read passes cfg's current value as its default, so a missing key leaves that field
    // unchanged.
    cfg.Width = ini.ReadInteger(c, "Width", cfg.Width);
    cfg.Height = ini.ReadInteger(c, "Height", cfg.Height);
    cfg.Max = ini.ReadBool(c, "Max", cfg.Max);
    cfg.UseNewWindows = ini.ReadBool(c, "newwin", cfg.UseNewWindows);
    cfg.StoreConfiguration = ini.ReadBool(c, "stocfg", cfg.StoreConfiguration);
    cfg.CreateBackupFiles = ini.ReadBool(c, "crbuf", cfg.CreateBackupFiles);
    cfg.PinMarks = ini.ReadBool(c, "Pin", cfg.PinMarks);
    cfg.SnapGrid = ini.ReadBool(c, "snpgrd", cfg.SnapGrid);
    cfg.ColoredConnections = ini.ReadBool(c, "ucc", cfg.ColoredConnections);
    // From here to BkgCl and ClCl the defaults are fixed values, not cfg's fields, so a missing
    // key resets these to true, true, true, 0 and false.
    cfg.ToolBar = ini.ReadBool(c, "TB", true);
    cfg.ToolBarCaptions = ini.ReadBool(c, "TBC", true);
    cfg.StatusBar = ini.ReadBool(c, "SB", true);
    cfg.BackgroundScheme = ini.ReadInteger(c, "BkgCl", 0);
    cfg.ClampColoring = ini.ReadBool(c, "ClCl", false);
    cfg.ProjectPath = ini.ReadString(c, "Projectpath", cfg.ProjectPath);
    cfg.LibraryPath = ini.ReadString(c, "Librarypath", cfg.LibraryPath);
    cfg.ProjectLibraryPath = ini.ReadString(c, "Projectlibrarypath", cfg.ProjectLibraryPath);
    cfg.PortIO = ini.ReadBool(c, "IOD", cfg.PortIO);
    cfg.PortSwitch = ini.ReadInteger(c, "WIO", cfg.PortSwitch);
    const double factor = ini.ReadFloat(c, "PrFac", cfg.PrintFactor);
    // Worked values: 0.01 reads as 1.0 because the lower bound is exclusive, 10.0 is kept, 12
    // becomes 1.0 and 0.5 is kept.
    cfg.PrintFactor = factor <= MinPrintFactor || factor > MaxPrintFactor ? 1.0 : factor;
    cfg.Editor = ini.ReadString(c, "Editor", DefaultEditor);
    // An Editor key that is present but empty also falls back to DefaultEditor.
    if (cfg.Editor.empty()) cfg.Editor = DefaultEditor;

    const std::string& f = consts.ConfigFilesSection;
    // f0 is entry 1: adding f3 first and f0 last leaves them in that order.
    for (int i = RecentFileCount - 1; i >= 0; --i) {
      // Empty names are skipped, so a gap in the numbering adds no blank entry.
      const std::string name = ini.ReadString(f, "f" + std::to_string(i), "");
      if (!name.empty()) AddToRecentFiles(cfg.RecentFiles, name);
    }
    cfg.LastElementFile = ini.ReadString(f, "lmf", cfg.LastElementFile);
    cfg.LastFolder = ini.ReadString(f, "lff", cfg.LastFolder);
  } catch (const std::exception&) {
    // An image too large to hold: the values read so far stand.
  }
}

bool WriteConfiguration(const std::string& file, const TLangConsts& consts,
                        const TConfiguration& cfg, bool full) {
  // Any std::exception raised while opening or setting keys is reported only as a false result.
  try {
    TIniFile ini(file);
    const std::string& c = consts.ConfigSection;
    const std::string& f = consts.ConfigFilesSection;
    // The version keys are written on every save, whatever `full` is.
    ini.WriteString(c, "AppVer", AppVersion);
    ini.WriteString(c, "FrmVer", consts.FormatVersion);
    // At most RecentFileCount entries are written, and empty ones are skipped. Keys of skipped
    // slots are not touched here.
    for (std::size_t i = 0; i < cfg.RecentFiles.size() && i < RecentFileCount; ++i)
      if (!cfg.RecentFiles[i].empty())
        ini.WriteString(f, "f" + std::to_string(i), cfg.RecentFiles[i]);
    ini.WriteString(f, "LMF", cfg.LastElementFile);
    ini.WriteString(f, "lff", cfg.LastFolder);
    ini.WriteBool(c, "IOD", cfg.PortIO);
    ini.WriteInteger(c, "WIO", cfg.PortSwitch);
    // StoCfg is written outside the gated block, so unticking the box is saved even though the
    // keys below are then skipped.
    ini.WriteBool(c, "StoCfg", cfg.StoreConfiguration);
    if (full || cfg.StoreConfiguration) {
      ini.WriteString(c, "Projectpath", cfg.ProjectPath);
      ini.WriteString(c, "Librarypath", cfg.LibraryPath);
      ini.WriteString(c, "Projectlibrarypath", cfg.ProjectLibraryPath);
      ini.WriteBool(c, "newwin", cfg.UseNewWindows);
      ini.WriteBool(c, "crbuf", cfg.CreateBackupFiles);
      ini.WriteBool(c, "Max", cfg.Max);
      ini.WriteInteger(c, "Width", cfg.Width);
      ini.WriteInteger(c, "Height", cfg.Height);
      ini.WriteBool(c, "Pin", cfg.PinMarks);
      ini.WriteBool(c, "SnpGrd", cfg.SnapGrid);
      ini.WriteBool(c, "ucc", cfg.ColoredConnections);
      ini.WriteBool(c, "TB", cfg.ToolBar);
      ini.WriteBool(c, "TBC", cfg.ToolBarCaptions);
      ini.WriteBool(c, "SB", cfg.StatusBar);
      // A scheme outside 0..2 is not written, so BkgCl keeps whatever the file holds.
      if (cfg.BackgroundScheme >= 0 && cfg.BackgroundScheme <= 2)
        ini.WriteInteger(c, "BkgCl", cfg.BackgroundScheme);
      ini.WriteBool(c, "ClCl", cfg.ClampColoring);
      ini.WriteFloat(c, "PrFac", cfg.PrintFactor);
      ini.WriteString(c, "Editor", "\"" + cfg.Editor + "\"");
    }
    // The result of UpdateFile is the function's result.
    return ini.UpdateFile();
  } catch (const std::exception&) {
    return false;
  }
}

// Example: with a 1024x768 screen, a 16x39 frame and a saved size of 1020x700, 1020+16 > 1024, so
// the size becomes the creation size. Zero or negative sizes are replaced the same way.
void FitClientSize(TConfiguration& cfg, int screenWidth, int screenHeight, int frameWidth,
                   int frameHeight, int creationWidth, int creationHeight) {
  if (cfg.Width + frameWidth > screenWidth || cfg.Height + frameHeight > screenHeight ||
      cfg.Width <= 0 || cfg.Height <= 0) {
    cfg.Width = creationWidth;
    cfg.Height = creationHeight;
  }
}

// Copies the same seven fields that TakeFromSettings copies back, so a round trip through both
// leaves them unchanged. Every other field on either side is left alone.
void ApplyToSettings(const TConfiguration& cfg, TSettings& settings) {
  settings.ProjectPath = cfg.ProjectPath;
  settings.LibraryPath = cfg.LibraryPath;
  settings.ProjectLibraryPath = cfg.ProjectLibraryPath;
  settings.CreateBackupFiles = cfg.CreateBackupFiles;
  settings.LastFolder = cfg.LastFolder;
  settings.LastElementFile = cfg.LastElementFile;
  settings.PrintFactor = cfg.PrintFactor;
}

void TakeFromSettings(const TSettings& settings, TConfiguration& cfg) {
  cfg.ProjectPath = settings.ProjectPath;
  cfg.LibraryPath = settings.LibraryPath;
  cfg.ProjectLibraryPath = settings.ProjectLibraryPath;
  cfg.CreateBackupFiles = settings.CreateBackupFiles;
  cfg.LastFolder = settings.LastFolder;
  cfg.LastElementFile = settings.LastElementFile;
  cfg.PrintFactor = settings.PrintFactor;
}

}  // namespace qel

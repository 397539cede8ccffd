#pragma once
// TSettings: the program-wide settings the core reads — the folders macro files are looked up
// in, backups, the last folders and files used. Read from and written to the configuration
// file by the window.

#include <string>

namespace qel {

struct TSettings {
  std::string ProjectPath;
  std::string LibraryPath;
  std::string ProjectLibraryPath;
  // Saving keeps the previous file as FILE.bak.
  bool CreateBackupFiles = false;
  // Folder of the last file loaded or saved.
  std::string LastFolder;
  // The file last placed as an element ("Load last").
  std::string LastElementFile;
  // Scale of the printed circuit ("PrFac" of the configuration), within (0.01, 10].
  double PrintFactor = 1.0;
};

}  // namespace qel

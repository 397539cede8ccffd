#pragma once
// TEventLog: the optional event log ("/log" on the command line). An INI file beside the
// program, one section per circuit ("log - " + its path), one key per entry, keys numbered
// with a running counter in upper-case hexadecimal (at least four digits).
//
// Entries are kept in memory and written out at the end of every settle and when the log is
// closed, not one file rewrite per entry: a logged settle of thousands of passes would
// otherwise rewrite the whole file thousands of times.

#include <memory>
#include <string>

namespace qel {

class TIniFile;

class TEventLog {
 public:
  TEventLog();
  ~TEventLog();

  // The log file; opened on the first entry.
  void SetFileName(std::string fileName);
  const std::string& FileName() const { return fFileName; }
  // The section entries go to: "log - " + the shown circuit's full path.
  void SetCircuitPath(const std::string& path) { fSection = "log - " + path; }

  // A free-text entry.
  void Text(const std::string& text);
  // A level change entry: key counter_DIR_element.clamp, value "old > new  *".
  void LevelChange(bool isInput, const std::string& element, const std::string& clamp, int oldLevel,
                   int newLevel, const std::string& arrow, const std::string& mark);
  // Writes pending entries to the file; false with the error when that fails.
  bool Flush(std::string* error = nullptr);
  int Counter() const { return fCounter; }

 private:
  std::string NextKey();
  TIniFile& File();

  std::string fFileName;
  std::string fSection = "log - ";
  int fCounter = 0;
  std::unique_ptr<TIniFile> fFile;
};

}  // namespace qel

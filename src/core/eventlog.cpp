/*
 * Writes event log entries into a lazily opened INI file: Text and LevelChange each take the next
 * counter key from NextKey and write into the current section, doing nothing while no file name is
 * set, and Flush writes them out, as the destructor and a file change do first.
 */
#include "core/eventlog.h"

#include <cstdio>

#include "platform/inifile.h"

namespace qel {

TEventLog::TEventLog() = default;
TEventLog::~TEventLog() { Flush(); }

void TEventLog::SetFileName(std::string fileName) {
  if (fileName == fFileName) return;
  Flush();
  // Dropping the flushed file makes File() open the new name on the next entry.
  fFile.reset();
  fFileName = std::move(fileName);
}

TIniFile& TEventLog::File() {
  if (!fFile) fFile = std::make_unique<TIniFile>(fFileName);
  return *fFile;
}

std::string TEventLog::NextKey() {
  char buf[16];
  // Counter 10 gives "000A"; 70000 gives "11170".
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(fCounter));
  ++fCounter;
  return buf;
}

void TEventLog::Text(const std::string& text) {
  if (fFileName.empty()) return;
  File().WriteString(fSection, NextKey(), text);
}

void TEventLog::LevelChange(bool isInput, const std::string& element, const std::string& clamp,
                            int oldLevel, int newLevel, const std::string& arrow,
                            const std::string& mark) {
  if (fFileName.empty()) return;
  std::string key = NextKey() + "_" + (isInput ? "IN" : "OUT") + "_" + element + "." + clamp;
  File().WriteString(fSection, key,
                     std::to_string(oldLevel) + arrow + std::to_string(newLevel) + mark);
}

bool TEventLog::Flush(std::string* error) {
  // No file opened means nothing pending: success.
  if (!fFile) return true;
  if (fFile->UpdateFile()) return true;
  if (error) *error = fFile->LastError();
  return false;
}

}  // namespace qel

// TIniFile: the INI files qel keeps its circuits, clipboard, undo, log, settings and language
// texts in. The file is read once on construction; reads and writes work on an in-memory image
// that UpdateFile (or the destructor) writes back in one piece with CR LF line ends, in CP1252
// unless some text has no CP1252 character, then all in UTF-8 (which the reader recognises).
// Comments, blank lines and text before the first section are kept as they are.
//
// The image is small: the lines are TIniLines (the file text plus 8 bytes a line); a header
// line and the lines up to the next header are a group, groups of one name a section. Sections
// are found through a hash index of their case-folded names that stores no strings; keys by a
// scan of their section (circuit sections hold a dozen keys), until a section holds more than
// 32 keys and gets an index of its own. An 8 MB circuit file of 100,000 sections
// takes about 21 MB.
//
// Costs: loading is linear in the file; a lookup hashes the section name and scans or hashes
// the key; a new key is linked to the end of its section; a save is linear in the image. A
// file of 2 GiB or more, or with a line of 256 MiB or more, is not read, as if unreadable, so
// it is never overwritten either; writing past those limits throws std::length_error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/inilines.h"
#include "platform/nameindex.h"

namespace qel {

// Read: the file's content is the image. Empty: the image starts empty and the file is not
// read (a save that writes everything anew need not read, nor block on, what is there).
enum class TIniOpen { Read, Empty };

class TIniFile {
 public:
  explicit TIniFile(std::string fileName, TIniOpen open = TIniOpen::Read);
  ~TIniFile();  // writes pending changes back, best effort
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fFileName; }

  // The value without one pair of enclosing quotes ('...' or "...") and cut to 2047 characters;
  // the default when the section or the key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // Decimal with optional sign, hexadecimal after '$' or "0x"; hexadecimal up to FFFFFFFF wraps
  // to a negative number. The default when missing, malformed or out of range.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // '.' or ',' as the decimal separator; the default when missing or not a finite number.
  double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;

  // Replace the key's value where it stands, else add the key after the last entry of its
  // section, else add the section at the end of the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteFloat(std::string_view section, std::string_view key, double value);

  // Keys in file order, spelled as in the file, each once.
  std::vector<std::string> ReadSection(std::string_view section) const;
  std::vector<std::string> ReadSections() const;
  // Key/value pairs in file order, the values as ReadString returns them.
  void ReadSectionValues(std::string_view section,
                         std::vector<std::pair<std::string, std::string>>& values) const;

  void EraseSection(std::string_view section);
  // Removes the key, including any later duplicates of it in the section.
  void DeleteKey(std::string_view section, std::string_view key);
  // True when the section's header is in the image, even if it holds no keys.
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  void Clear();
  // Writes the image back when it changed. False on failure, with LastError() set to
  // "nach <file> kann nicht geschrieben werden: <the system's reason>".
  bool UpdateFile();
  const std::string& LastError() const { return fLastError; }
  bool Dirty() const { return fDirty; }

 private:
  static constexpr uint32_t kNone = TIniLines::kNone;
  // One "[name]" header and the lines up to the next header.
  struct TGroup {
    uint32_t Header;  // line number
    // Loaded lines after the header end at End; every key among them lies before KeyEnd, and
    // lines written later are put at KeyEnd, so only trailing blank and comment lines follow.
    uint32_t KeyEnd;
    uint32_t End;
    uint32_t FirstWritten = kNone;
    uint32_t LastWritten = kNone;
    uint32_t Section;
    uint32_t NextGroup = kNone;  // of the same section
  };
  // A section by name: all groups of that name, read as one. The name is its first header's.
  struct TSection {
    uint32_t FirstGroup;
    uint32_t LastGroup;
    uint32_t KeyIndex = kNone;  // into fKeyIndexes, for sections with many keys
    bool Dead = false;
  };

  void Parse(std::string text);
  void ParseLine(size_t begin, size_t size, bool& groupHasKey);
  uint32_t AddGroup(std::string_view name, uint32_t headerLine);
  std::string_view SectionName(const TSection& section) const;
  uint32_t FindSection(std::string_view section) const;
  // The first live key of that name, or kNone; *scanned counts the keys a scan compared.
  uint32_t FindKey(const TSection& section, std::string_view key, uint32_t* scanned) const;
  uint32_t FindEntry(std::string_view section, std::string_view key) const;
  void AddKey(uint32_t section, uint32_t line, uint32_t scanned);
  void IndexKeys(TSection& section);
  // Visitors return false to stop; so do these then.
  template <class TVisit>
  bool ForEachLine(const TGroup& group, const TVisit& visit) const;  // after the header
  template <class TVisit>
  bool ForEachKey(const TSection& section, const TVisit& visit) const;  // live, first of a name
  template <class TVisit>
  void ForEachSavedLine(const TVisit& visit) const;
  std::string Render() const;

  std::string fFileName;
  std::string fLastError;
  bool fDirty = false;
  // The file exists but could not be read; writing would destroy what we could not see.
  bool fLoadFailed = false;
  TIniLines fLines;
  uint32_t fPreambleEnd = 0;        // loaded lines before the first section
  std::vector<TGroup> fGroups;      // in file order
  std::vector<TSection> fSections;  // in order of first appearance
  TNameIndex fSectionIndex;         // live sections by name
  std::vector<TNameIndex> fKeyIndexes;
};

}  // namespace qel

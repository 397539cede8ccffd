// TIniFile: the INI files qel keeps its circuits, clipboard, undo, log, settings and language
// texts in. The file is read once on construction; reads and writes work on an in-memory image
// that UpdateFile (or the destructor) writes back in one piece, CP1252 with CR LF line ends.
//
// Sections and keys are indexed by their case-folded names, so a lookup costs a hash probe and a
// write appends to its section's own line list: a 150,000-key circuit file loads, reads and saves
// in linear time. Comments, blank lines and text before the first section are kept as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qel {

class TIniFile {
 public:
  explicit TIniFile(std::string fileName);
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
  // "nach <file> kann nicht geschrieben werden".
  bool UpdateFile();
  const std::string& LastError() const { return fLastError; }
  bool Dirty() const { return fDirty; }

 private:
  // A line inside a section: a key with its value, or any other line kept verbatim in Value.
  struct TEntry {
    std::string Key;  // trimmed, as spelled in the file; empty for other lines
    std::string Value;
    bool IsKey = false;
    bool Shadowed = false;  // a later duplicate of a key; never read
    bool Dead = false;      // deleted; skipped when writing
  };
  struct TRef {
    uint32_t Group;
    uint32_t Entry;
  };
  // One "[name]" header and the lines up to the next header.
  struct TGroup {
    std::string Header;
    uint32_t Section;
    // Every key line lies before this index; new keys are inserted here, so only the trailing
    // blank and comment lines move.
    size_t KeyEnd = 0;
    std::vector<TEntry> Entries;
    bool Dead = false;
  };
  // A section by name: all groups of that name, read as one.
  struct TSection {
    std::string Name;
    std::vector<uint32_t> Groups;
    std::unordered_map<std::string, TRef> Keys;  // folded key -> first occurrence
    bool Dead = false;
  };

  void Parse(std::string_view text);
  void ParseLine(std::string_view line);
  uint32_t AddGroup(std::string_view name, std::string header);
  const TSection* FindSection(std::string_view section) const;
  const TEntry* FindEntry(std::string_view section, std::string_view key) const;
  std::string Render() const;

  std::string fFileName;
  std::string fLastError;
  bool fDirty = false;
  // The file exists but could not be read; writing would destroy what we could not see.
  bool fLoadFailed = false;
  std::vector<std::string> fPreamble;                       // lines before the first section
  std::vector<TGroup> fGroups;                              // in file order
  std::vector<TSection> fSections;                          // in order of first appearance
  std::unordered_map<std::string, uint32_t> fSectionIndex;  // folded name -> live section
};

}  // namespace qel

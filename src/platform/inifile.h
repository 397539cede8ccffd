// TIniFile: the INI files qel keeps its circuits, clipboard, undo, log, settings and language
// texts in. The file is read once on construction; reads and writes work on an in-memory image
// that UpdateFile (or the destructor) writes back in one piece, CP1252 with CR LF line ends.
// Comments, blank lines and text before the first section are kept as they are.
//
// Memory: a circuit file is mostly short lines (about ten bytes a key), so the image is kept
// as the decoded file text in one buffer, and each line as an 8-byte record of where it lies
// there; a key's name and value are cut from its line when asked for. Text written after load
// goes to a second buffer that the rewritten or added line then points into; old text left
// there by rewrites is dropped once it outweighs the rest. Sections are found by a hash index
// of their case-folded names that stores no strings; keys are found by a scan of their section
// (circuit sections hold a dozen keys) until a section holds more than a few dozen keys, when
// it gets an index of its own. An 8 MB file of 100,000 sections takes about 20 MB.
//
// Costs: loading is linear in the file; a lookup hashes the section name and scans or hashes
// the key; a write appends to its section's line chain; a save is linear in the image. Limits:
// a file of 2 GiB or more, or with a line of 256 MiB or more, is not read (as if unreadable,
// so it is never overwritten); writing a longer value throws std::length_error.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nameindex.h"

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
  static constexpr uint32_t kNone = TNameIndex::kNone;
  // Where a line's text lies: in fText as loaded, or in fArena once written after load.
  struct TLine {
    uint32_t Begin = 0;
    uint32_t Size : 28 = 0;
    uint32_t IsKey : 1 = 0;
    uint32_t Shadowed : 1 = 0;  // a later duplicate of a key; never read
    uint32_t Dead : 1 = 0;      // deleted; skipped when writing
    uint32_t InArena : 1 = 0;
  };
  // Lines written after load (ids from fLoaded on) are chained to their group; their key's
  // length is kept because a written key may hold a '='.
  struct TAdded {
    uint32_t Next = kNone;
    uint32_t KeyLength = 0;
  };
  // One "[name]" header and the lines up to the next header.
  struct TGroup {
    uint32_t Header;  // line id
    // Loaded lines after the header end at End; every key among them lies before KeyEnd, and
    // lines added later are written at KeyEnd, so only trailing blank and comment lines follow.
    uint32_t KeyEnd;
    uint32_t End;
    uint32_t FirstAdded = kNone;
    uint32_t LastAdded = kNone;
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

  void Parse();
  void ParseLine(std::string_view line, uint32_t begin, bool& groupHasKey);
  uint32_t AddGroup(std::string_view name, uint32_t headerLine);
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

  std::string_view TextOf(uint32_t line) const;
  std::string_view KeyOf(uint32_t line) const;
  std::string_view ValueOf(uint32_t line) const;
  std::string_view SectionName(const TSection& section) const;
  // Appends the text of a line written after load to fArena; no part may lie in fArena.
  TLine Store(std::initializer_list<std::string_view> parts);
  uint32_t AddLine(TLine line, uint32_t keyLength);
  void Discard(uint32_t line);
  void CompactArena();
  std::string Render() const;

  std::string fFileName;
  std::string fLastError;
  bool fDirty = false;
  // The file exists but could not be read; writing would destroy what we could not see.
  bool fLoadFailed = false;
  std::string fText;   // the file as loaded, UTF-8
  std::string fArena;  // text of lines written after load
  size_t fArenaGarbage = 0;
  std::vector<TLine> fLines;   // loaded lines in file order, then lines written after load
  std::vector<TAdded> fAdded;  // for the lines from fLoaded on
  uint32_t fLoaded = 0;
  uint32_t fPreambleEnd = 0;        // loaded lines before the first section
  std::vector<TGroup> fGroups;      // in file order
  std::vector<TSection> fSections;  // in order of first appearance
  TNameIndex fSectionIndex;         // live sections by name
  std::vector<TNameIndex> fKeyIndexes;
};

}  // namespace qel

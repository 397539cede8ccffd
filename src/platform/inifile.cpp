/*
 * Keeps an INI file as its lines. The loaded text stays in one buffer, each "[name]" header opens
 * a group, and groups whose names match form one section, chained in file order through NextGroup.
 * Parse reads every line once, recording where each group's keys end and flagging repeated keys so
 * that lookups find only the first one. Lookups scan a section's keys until the section grows past
 * 32, then use a hashed key index. Writes either change a line's value or append a written key,
 * and erases only mark lines dead; Render emits the preamble and every live group in order, and
 * UpdateFile saves the result atomically.
 */
#include "platform/inifile.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/cp1252.h"
#include "platform/fileio.h"
#include "platform/numtext.h"

namespace qel {
namespace {

// Read values are cut to this many characters, counted by UTF-8 lead bytes rather than bytes.
constexpr size_t kMaxValueChars = 2047;
// A section's keys are scanned up to this many; beyond, a section gets a key index.
constexpr uint32_t kScannedKeys = 32;

// Calls visit(begin, size) for each line of the text, without its end: CR LF, LF or a lone
// CR (old Mac editors end lines so).
template <class TVisit>
void ForEachTextLine(std::string_view text, const TVisit& visit) {
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    visit(pos, end - pos);
    // Two bytes are skipped only for a CR directly followed by LF, and the bounds check keeps a CR
    // at the very end inside the text. So "a\r\nb" gives "a" and "b", "a\n\n" gives "a" and "", a
    // final break adds no empty line, and empty text gives no lines.
    pos = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
  }
}

// The name inside a "[name]" line.
std::string_view HeaderName(std::string_view line) {
  const std::string_view trimmed = TrimBlanks(line);
  // Callers only pass lines whose trimmed text starts with '['. The last ']' ends the name and
  // anything after it is ignored: "[ Foo ] ;x" gives "Foo", "[a]b]" gives "a]b", and a header
  // without ']' takes everything after '['.
  const size_t close = trimmed.rfind(']');
  return TrimBlanks(close == std::string_view::npos ? trimmed.substr(1)
                                                    : trimmed.substr(1, close - 1));
}

// A line break inside a written name or value would turn the rest into lines of their own
// (a value could smuggle in a whole section), so breaks become blanks.
std::string Cleaned(std::string_view text) {
  std::string result(TrimBlanks(text));
  for (char& c : result) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // Trimmed again because a break at either end has just become a blank, so "a\n" is written as
  // "a".
  return std::string(TrimBlanks(result));
}

std::string Unquoted(std::string_view value) {
  // Quotes are stripped only when the same quote opens and closes a value of at least two bytes:
  // "'x'" gives x, while "'x\"" and a lone quote are kept as they are.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (value.size() > kMaxValueChars) {
    // Count characters, not bytes: cut before the lead byte of character 2048.
    size_t chars = 0;
    for (size_t i = 0; i < value.size(); ++i) {
      // Continuation bytes (10xxxxxx) are not counted, so no multi-byte character is split and
      // exactly 2047 characters remain.
      if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80 && chars++ == kMaxValueChars) {
        value = value.substr(0, i);
        break;
      }
    }
  }
  return std::string(value);
}

bool ParseFloat(std::string text, double& result) {
  // Files written under a German locale use a decimal comma.
  if (text.find('.') == std::string::npos) {
    const size_t comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';
  }
  std::string_view digits(text);
  // std::from_chars takes a leading '-' but not '+', so one '+' is dropped here; "+-1" is refused
  // rather than read as negative.
  if (digits.starts_with('+')) {
    digits.remove_prefix(1);
    if (digits.starts_with('-')) return false;
  }
  double value;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be consumed and the value must be finite, so "1.5x", "inf" and "nan" all
  // leave the default.
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
    return false;
  }
  result = value;
  return true;
}

}  // namespace

TIniFile::TIniFile(std::string fileName, TIniOpen open) : fFileName(std::move(fileName)) {
  // With TIniOpen::Empty nothing is read, so the object starts with no lines and fLoadFailed
  // unset.
  if (open == TIniOpen::Empty) return;
  std::string bytes;
  if (ReadWholeFile(fFileName, bytes, nullptr)) {
    DecodeFileTextInPlace(bytes);
    Parse(std::move(bytes));
  } else {
    struct stat st;
    // A missing file counts as a new, empty one. A file that exists but could not be read sets
    // fLoadFailed, and so does one Parse finds too large; UpdateFile then never overwrites it.
    fLoadFailed = ::stat(fFileName.c_str(), &st) == 0;
  }
}

TIniFile::~TIniFile() {
  // Unsaved changes are written when the object is destroyed; a failure here is dropped, since
  // fLastError can no longer be read.
  if (!fDirty) return;
  try {
    UpdateFile();
  } catch (...) {  // nowhere to report it from a destructor
  }
}

void TIniFile::Parse(std::string text) {
  // Count first, so each table is allocated once at its final size.
  uint32_t lines = 0;
  size_t headers = 0;
  size_t longest = 0;
  ForEachTextLine(text, [&](size_t begin, size_t size) {
    const std::string_view line = std::string_view(text).substr(begin, size);
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] == '[') ++headers;
    longest = std::max(longest, size);
    ++lines;
  });
  // Text or a line beyond the limits of TIniLines counts as a failed load: the object stays empty
  // and the file is protected from being overwritten.
  if (text.size() >= TIniLines::kMaxText || longest > TIniLines::kMaxLine) {
    fLoadFailed = true;
    return;
  }
  fLines.Load(std::move(text), lines);
  fGroups.reserve(headers);
  fSections.reserve(headers);
  fSectionIndex.Reserve(headers);
  // groupHasKey tells ParseLine whether the current group has seen a key yet; it is reset at each
  // header.
  bool groupHasKey = false;
  ForEachTextLine(fLines.LoadedText(),
                  [&](size_t begin, size_t size) { ParseLine(begin, size, groupHasKey); });
  // The last open range is closed at the line count: with no header every line is preamble,
  // otherwise the last group runs to the end.
  if (fGroups.empty()) {
    fPreambleEnd = lines;
  } else {
    fGroups.back().End = lines;
  }
}

void TIniFile::ParseLine(size_t begin, size_t size, bool& groupHasKey) {
  // Loaded lines get ids in file order, so a group's loaded lines are the contiguous range from
  // Header+1 to End.
  const uint32_t id = fLines.AddLoaded(begin, size);
  const std::string_view line = fLines.TextOf(id);
  const std::string_view trimmed = TrimBlanks(line);
  // A header ends the range before it, whether that is the preamble or the previous group, at its
  // own line.
  if (trimmed.starts_with('[')) {
    if (fGroups.empty()) {
      fPreambleEnd = id;
    } else {
      fGroups.back().End = id;
    }
    AddGroup(HeaderName(line), id);
    groupHasKey = false;
    return;
  }
  if (fGroups.empty()) return;
  TGroup& group = fGroups.back();
  // A line starting with ';' is a comment even when it holds '='. A line with no '=', or with an
  // empty key as in "=x", is not a key either.
  const size_t equals = trimmed.starts_with(';') ? std::string_view::npos : trimmed.find('=');
  const std::string_view key =
      equals == std::string_view::npos ? std::string_view() : TrimBlanks(trimmed.substr(0, equals));
  if (key.empty()) {
    // Before the first key, comment and text lines join the key range but blank lines do not;
    // after a key, only another key moves KeyEnd. Example: "[s]", "a=1", "", ";end" leaves KeyEnd
    // just past "a=1", so keys WriteString appends land before the blank and the comment.
    if (!groupHasKey && !trimmed.empty()) group.KeyEnd = id + 1;
    return;
  }
  uint32_t scanned = 0;
  // FindKey covers every earlier group with this name, so a key repeated under a later "[s]"
  // header is also a duplicate. scanned receives the number of live keys visited, which decides
  // when an index is built.
  const bool duplicate = FindKey(fSections[group.Section], key, &scanned) != kNone;
  group.KeyEnd = id + 1;
  groupHasKey = true;
  // KeyEnd is moved and SetKey called before AddKey, so if IndexKeys runs now it already sees this
  // line.
  fLines.SetKey(id, duplicate);
  if (!duplicate) AddKey(group.Section, id, scanned);
}

uint32_t TIniFile::AddGroup(std::string_view name, uint32_t headerLine) {
  const auto groupIndex = static_cast<uint32_t>(fGroups.size());
  const uint32_t hash = FoldedHash(name);
  // A repeated header joins the existing section: its group is chained after the section's last
  // group, and the section keeps the name text of its first header.
  uint32_t sectionIndex =
      fSectionIndex.Find(name, hash, [this](uint32_t s) { return SectionName(fSections[s]); });
  TGroup group;
  group.Header = headerLine;
  // Both ends start just past the header, which is an empty group; Parse widens them as lines
  // follow.
  group.KeyEnd = group.End = headerLine + 1;
  if (sectionIndex == kNone) {
    sectionIndex = static_cast<uint32_t>(fSections.size());
    fSections.push_back(TSection{groupIndex, groupIndex});
    fSectionIndex.Insert(sectionIndex, hash);
  } else {
    TSection& section = fSections[sectionIndex];
    fGroups[section.LastGroup].NextGroup = groupIndex;
    section.LastGroup = groupIndex;
  }
  group.Section = sectionIndex;
  fGroups.push_back(group);
  return groupIndex;
}

template <class TVisit>
bool TIniFile::ForEachLine(const TGroup& group, const TVisit& visit) const {
  // Lines come in saved order: loaded lines up to KeyEnd, then keys written since loading, then
  // the group's trailing loaded lines. A visit returning false stops the walk, and false is
  // returned.
  for (uint32_t line = group.Header + 1; line < group.KeyEnd; ++line) {
    if (!visit(line)) return false;
  }
  for (uint32_t line = group.FirstWritten; line != kNone; line = fLines.NextWritten(line)) {
    if (!visit(line)) return false;
  }
  for (uint32_t line = group.KeyEnd; line < group.End; ++line) {
    if (!visit(line)) return false;
  }
  return true;
}

template <class TVisit>
bool TIniFile::ForEachKey(const TSection& section, const TVisit& visit) const {
  for (uint32_t g = section.FirstGroup; g != kNone; g = fGroups[g].NextGroup) {
    const bool more = ForEachLine(fGroups[g], [&](uint32_t line) {
      const TIniLines::TLine& record = fLines[line];
      // Non-key lines, dead (erased) lines and shadowed duplicates are passed over and count as
      // "go on".
      return !record.IsKey || record.Dead || record.Shadowed || visit(line);
    });
    if (!more) return false;
  }
  return true;
}

template <class TVisit>
void TIniFile::ForEachSavedLine(const TVisit& visit) const {
  for (uint32_t line = 0; line < fPreambleEnd; ++line) visit(line);
  for (const TGroup& group : fGroups) {
    // Erased sections keep their groups in fGroups, so they are skipped here. A group added by
    // WriteString comes last in fGroups and is therefore written at the end of the file.
    if (fSections[group.Section].Dead) continue;
    visit(group.Header);
    ForEachLine(group, [&](uint32_t line) {
      if (!fLines[line].Dead) visit(line);
      return true;
    });
  }
}

std::string_view TIniFile::SectionName(const TSection& section) const {
  // The name is not stored but re-read from the first header's text, and the section index
  // compares against this.
  return HeaderName(fLines.TextOf(fGroups[section.FirstGroup].Header));
}

uint32_t TIniFile::FindSection(std::string_view section) const {
  const std::string_view name = TrimBlanks(section);
  return fSectionIndex.Find(name, FoldedHash(name),
                            [this](uint32_t s) { return SectionName(fSections[s]); });
}

uint32_t TIniFile::FindKey(const TSection& section, std::string_view key, uint32_t* scanned) const {
  // An indexed section looks the key up by hash and leaves *scanned untouched. This does no harm,
  // because AddKey inserts into an existing index whatever the count.
  if (section.KeyIndex != kNone) {
    return fKeyIndexes[section.KeyIndex].Find(key, FoldedHash(key),
                                              [this](uint32_t line) { return fLines.KeyOf(line); });
  }
  uint32_t found = kNone;
  uint32_t count = 0;
  ForEachKey(section, [&](uint32_t line) {
    ++count;
    // The scan stops at the first live match in file order, so among duplicates the earliest key
    // wins.
    if (!FoldedEqual(fLines.KeyOf(line), key)) return true;
    found = line;
    return false;
  });
  if (scanned != nullptr) *scanned = count;
  return found;
}

uint32_t TIniFile::FindEntry(std::string_view section, std::string_view key) const {
  const uint32_t found = FindSection(section);
  return found == kNone ? kNone : FindKey(fSections[found], TrimBlanks(key), nullptr);
}

void TIniFile::AddKey(uint32_t section, uint32_t line, uint32_t scanned) {
  TSection& target = fSections[section];
  if (target.KeyIndex != kNone) {
    fKeyIndexes[target.KeyIndex].Insert(line, FoldedHash(fLines.KeyOf(line)));
  } else if (scanned >= kScannedKeys) {
    IndexKeys(target);
  }
}

void TIniFile::IndexKeys(TSection& section) {
  section.KeyIndex = static_cast<uint32_t>(fKeyIndexes.size());
  TNameIndex& index = fKeyIndexes.emplace_back();
  ForEachKey(section, [&](uint32_t line) {
    index.Insert(line, FoldedHash(fLines.KeyOf(line)));
    return true;
  });
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  const uint32_t line = FindEntry(section, key);
  // A missing key returns defaultValue exactly as given, neither unquoted nor cut.
  return line == kNone ? std::string(defaultValue) : Unquoted(fLines.ValueOf(line));
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  const uint32_t line = FindEntry(section, key);
  int result = defaultValue;
  // Text that TryStrToInt refuses yields defaultValue, not a partial number.
  if (line != kNone && TryStrToInt(Unquoted(fLines.ValueOf(line)), result)) return result;
  return defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // Any nonzero integer reads as true; "yes" or "true" are not integers and give defaultValue.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key,
                           double defaultValue) const {
  const uint32_t line = FindEntry(section, key);
  double result = defaultValue;
  if (line != kNone && ParseFloat(Unquoted(fLines.ValueOf(line)), result)) return result;
  return defaultValue;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string keyName = Cleaned(key);
  if (keyName.empty()) return;  // "=value" would not read back as a key
  // The value is cleaned the same way, so the comparison below uses exactly what would be saved.
  const std::string text = Cleaned(value);

  const std::string sectionName = Cleaned(section);
  uint32_t sectionIndex = FindSection(sectionName);
  if (sectionIndex == kNone) {
    // A new section gets a written "[name]" line and a new group, which is rendered after all
    // loaded text.
    const uint32_t header = fLines.AddWrittenLine({"[", sectionName, "]"});
    sectionIndex = fGroups[AddGroup(sectionName, header)].Section;
  }

  uint32_t scanned = 0;
  const uint32_t existing = FindKey(fSections[sectionIndex], keyName, &scanned);
  if (existing != kNone) {
    // An unchanged value leaves fDirty alone, so writing identical settings again causes no save.
    if (fLines.ValueOf(existing) == text) return;
    fLines.Rewrite(existing, text);
    fDirty = true;
    return;
  }
  const uint32_t line = fLines.AddWrittenKey(keyName, text);
  // New keys go to the section's last group: after its loaded keys and any earlier written ones,
  // but before its trailing blank or comment lines.
  TGroup& group = fGroups[fSections[sectionIndex].LastGroup];
  if (group.LastWritten == kNone) {
    group.FirstWritten = line;
  } else {
    fLines.SetNextWritten(group.LastWritten, line);
  }
  group.LastWritten = line;
  AddKey(sectionIndex, line, scanned);
  fDirty = true;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  char buffer[64];
  // to_chars with no format gives the shortest text that reads back as the same double, e.g. 0.1
  // as "0.1" and 1e300 as "1e+300"; 64 bytes hold any such text.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteString(section, key, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const uint32_t found = FindSection(section);
  if (found == kNone) return keys;
  // Keys are listed in file order across all groups of the section, with written keys after the
  // loaded keys of the last group and duplicates left out.
  ForEachKey(fSections[found], [&](uint32_t line) {
    keys.emplace_back(fLines.KeyOf(line));
    return true;
  });
  return keys;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const TSection& section : fSections) {
    // Erased sections stay in fSections marked Dead, so they are filtered out here.
    if (!section.Dead) names.emplace_back(SectionName(section));
  }
  return names;
}

void TIniFile::ReadSectionValues(std::string_view section,
                                 std::vector<std::pair<std::string, std::string>>& values) const {
  values.clear();
  const uint32_t found = FindSection(section);
  if (found == kNone) return;
  ForEachKey(fSections[found], [&](uint32_t line) {
    values.emplace_back(fLines.KeyOf(line), Unquoted(fLines.ValueOf(line)));
    return true;
  });
}

void TIniFile::EraseSection(std::string_view section) {
  const std::string_view name = TrimBlanks(section);
  const uint32_t hash = FoldedHash(name);
  const uint32_t found =
      fSectionIndex.Find(name, hash, [this](uint32_t s) { return SectionName(fSections[s]); });
  if (found == kNone) return;
  // Removing the name from the section index means a later WriteString with this name starts a new
  // section instead of reviving the dead one.
  fSectionIndex.Erase(found, hash);
  TSection& target = fSections[found];
  // Every group of the section loses its header and all its lines, loaded and written.
  for (uint32_t g = target.FirstGroup; g != kNone; g = fGroups[g].NextGroup) {
    fLines.Discard(fGroups[g].Header);
    ForEachLine(fGroups[g], [this](uint32_t line) {
      fLines.Discard(line);
      return true;
    });
  }
  target.Dead = true;
  // The key index is emptied rather than removed, so the KeyIndex numbers of other sections stay
  // valid.
  if (target.KeyIndex != kNone) fKeyIndexes[target.KeyIndex].Clear();
  fDirty = true;
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  const uint32_t found = FindSection(section);
  if (found == kNone) return;
  TSection& target = fSections[found];
  const std::string_view name = TrimBlanks(key);
  const uint32_t first = FindKey(target, name, nullptr);
  if (first == kNone) return;
  // Only the first line needs erasing from the index, because shadowed duplicates were never
  // inserted.
  if (target.KeyIndex != kNone) fKeyIndexes[target.KeyIndex].Erase(first, FoldedHash(name));
  // Later duplicates go too, or they would surface as the key's value.
  for (uint32_t g = target.FirstGroup; g != kNone; g = fGroups[g].NextGroup) {
    ForEachLine(fGroups[g], [&](uint32_t line) {
      const TIniLines::TLine& record = fLines[line];
      // Shadowed lines are not excluded here, so duplicates in any group of the section are
      // discarded together with the first.
      if (record.IsKey && !record.Dead && FoldedEqual(fLines.KeyOf(line), name))
        fLines.Discard(line);
      return true;
    });
  }
  fDirty = true;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != kNone;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindEntry(section, key) != kNone;
}

void TIniFile::Clear() {
  fLines.Clear();
  fPreambleEnd = 0;
  // Swapping with empty vectors frees their memory, which clear() would keep.
  std::vector<TGroup>().swap(fGroups);
  std::vector<TSection>().swap(fSections);
  fSectionIndex.Clear();
  std::vector<TNameIndex>().swap(fKeyIndexes);
  // fLoadFailed is reset and fDirty set, so the next UpdateFile replaces even a file that could
  // not be read with the empty content.
  fLoadFailed = false;
  fDirty = true;
}

std::string TIniFile::Render() const {
  // Measured first, so the text is allocated once, at its size; it becomes CP1252 in place.
  size_t size = 0;
  ForEachSavedLine([&](uint32_t line) {
    // A key line is measured as key, '=' and value, plus 2 bytes per line for CR LF. For example,
    // "[s]" counts 5 and "a=1" counts 5.
    size += fLines[line].IsKey ? fLines.KeyOf(line).size() + 1 + fLines.ValueOf(line).size()
                               : fLines[line].Size;
    size += 2;
  });
  std::string text;
  text.reserve(size);
  ForEachSavedLine([&](uint32_t line) {
    if (fLines[line].IsKey) {
      text += fLines.KeyOf(line);
      text += '=';
      text += fLines.ValueOf(line);
    } else {
      text += fLines.TextOf(line);
    }
    // Every line, the last included, ends in CR LF, whatever line ends the loaded file used.
    text += "\r\n";
  });
  return text;
}

bool TIniFile::UpdateFile() {
  if (!fDirty) return true;
  bool written = false;
  // This text covers the failed-load case; when WriteFileAtomic fails it replaces it with the
  // system's reason.
  std::string reason = "the file could not be read, so it is not overwritten";
  if (!fLoadFailed) written = WriteFileAtomic(fFileName, EncodeFileText(Render()), &reason);
  // On failure fDirty stays set, so a later call or the destructor tries again; fLastError
  // combines the file name and the reason.
  if (!written) {
    fLastError = "nach " + fFileName + " kann nicht geschrieben werden: " + reason;
    return false;
  }
  fDirty = false;
  fLastError.clear();
  return true;
}

}  // namespace qel

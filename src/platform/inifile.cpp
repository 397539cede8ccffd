#include "platform/inifile.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>

#include "platform/cp1252.h"
#include "platform/fileio.h"
#include "platform/numtext.h"

namespace qel {
namespace {

constexpr size_t kMaxValueChars = 2047;

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The lookup form of a section or key name: trimmed, ASCII letters in lower case.
std::string Fold(std::string_view name) {
  name = Trim(name);
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// A line break inside a written name or value would turn the rest into lines of their own
// (a value could smuggle in a whole section), so breaks become blanks.
std::string Cleaned(std::string_view text) {
  std::string result(Trim(text));
  for (char& c : result) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return std::string(Trim(result));
}

std::string Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (value.size() > kMaxValueChars) {
    // Count characters, not bytes: cut before the lead byte of character 2048.
    size_t chars = 0;
    for (size_t i = 0; i < value.size(); ++i) {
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
  if (digits.starts_with('+')) {
    digits.remove_prefix(1);
    if (digits.starts_with('-')) return false;
  }
  double value;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
    return false;
  }
  result = value;
  return true;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fFileName(std::move(fileName)) {
  std::string bytes;
  if (ReadWholeFile(fFileName, bytes, nullptr)) {
    Parse(DecodeFileText(bytes));
  } else {
    struct stat st;
    fLoadFailed = ::stat(fFileName.c_str(), &st) == 0;
  }
}

TIniFile::~TIniFile() {
  if (!fDirty) return;
  try {
    UpdateFile();
  } catch (...) {  // nowhere to report it from a destructor
  }
}

void TIniFile::Parse(std::string_view text) {
  bool groupHasKey = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);

    const std::string_view trimmed = Trim(line);
    if (trimmed.starts_with('[')) {
      const size_t close = trimmed.rfind(']');
      const std::string_view name =
          close == std::string_view::npos ? trimmed.substr(1) : trimmed.substr(1, close - 1);
      AddGroup(Trim(name), std::string(line));
      groupHasKey = false;
      continue;
    }
    if (fGroups.empty()) {
      fPreamble.emplace_back(line);
      continue;
    }
    TGroup& group = fGroups.back();
    const size_t equals = trimmed.starts_with(';') ? std::string_view::npos : trimmed.find('=');
    const std::string_view key =
        equals == std::string_view::npos ? std::string_view() : Trim(trimmed.substr(0, equals));
    TEntry entry;
    if (key.empty()) {
      entry.Value = line;
      group.Entries.push_back(std::move(entry));
      if (!groupHasKey && !trimmed.empty()) group.KeyEnd = group.Entries.size();
      continue;
    }
    entry.Key = key;
    entry.Value = Trim(trimmed.substr(equals + 1));
    entry.IsKey = true;
    const TRef ref{static_cast<uint32_t>(fGroups.size() - 1),
                   static_cast<uint32_t>(group.Entries.size())};
    entry.Shadowed = !fSections[group.Section].Keys.emplace(Fold(key), ref).second;
    group.Entries.push_back(std::move(entry));
    group.KeyEnd = group.Entries.size();
    groupHasKey = true;
  }
}

uint32_t TIniFile::AddGroup(std::string_view name, std::string header) {
  auto [it, added] = fSectionIndex.emplace(Fold(name), static_cast<uint32_t>(fSections.size()));
  if (added) {
    fSections.emplace_back();
    fSections.back().Name = name;
  }
  const auto groupIndex = static_cast<uint32_t>(fGroups.size());
  fGroups.emplace_back();
  fGroups.back().Header = std::move(header);
  fGroups.back().Section = it->second;
  fSections[it->second].Groups.push_back(groupIndex);
  return groupIndex;
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view section) const {
  const auto it = fSectionIndex.find(Fold(section));
  return it == fSectionIndex.end() ? nullptr : &fSections[it->second];
}

const TIniFile::TEntry* TIniFile::FindEntry(std::string_view section, std::string_view key) const {
  const TSection* found = FindSection(section);
  if (found == nullptr) return nullptr;
  const auto it = found->Keys.find(Fold(key));
  if (it == found->Keys.end()) return nullptr;
  return &fGroups[it->second.Group].Entries[it->second.Entry];
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  const TEntry* entry = FindEntry(section, key);
  return entry == nullptr ? std::string(defaultValue) : Unquoted(entry->Value);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  const TEntry* entry = FindEntry(section, key);
  int result = defaultValue;
  if (entry != nullptr && TryStrToInt(Unquoted(entry->Value), result)) return result;
  return defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key,
                           double defaultValue) const {
  const TEntry* entry = FindEntry(section, key);
  double result = defaultValue;
  if (entry != nullptr && ParseFloat(Unquoted(entry->Value), result)) return result;
  return defaultValue;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string keyName = Cleaned(key);
  if (keyName.empty()) return;  // "=value" would not read back as a key
  std::string text = Cleaned(value);

  const std::string sectionName = Cleaned(section);
  auto found = fSectionIndex.find(Fold(sectionName));
  const uint32_t sectionIndex =
      found != fSectionIndex.end()
          ? found->second
          : fGroups[AddGroup(sectionName, "[" + sectionName + "]")].Section;
  TSection& target = fSections[sectionIndex];

  const std::string foldedKey = Fold(keyName);
  const auto existing = target.Keys.find(foldedKey);
  if (existing != target.Keys.end()) {
    TEntry& entry = fGroups[existing->second.Group].Entries[existing->second.Entry];
    if (entry.Value != text) {
      entry.Value = std::move(text);
      fDirty = true;
    }
    return;
  }
  const uint32_t groupIndex = target.Groups.back();
  TGroup& group = fGroups[groupIndex];
  TEntry entry;
  entry.Key = keyName;
  entry.Value = std::move(text);
  entry.IsKey = true;
  // Only blank and comment lines follow KeyEnd, and no key refers to those, so no index moves.
  group.Entries.insert(group.Entries.begin() + static_cast<std::ptrdiff_t>(group.KeyEnd),
                       std::move(entry));
  target.Keys.emplace(foldedKey, TRef{groupIndex, static_cast<uint32_t>(group.KeyEnd)});
  ++group.KeyEnd;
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
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteString(section, key, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const TSection* found = FindSection(section);
  if (found == nullptr) return keys;
  for (uint32_t groupIndex : found->Groups) {
    for (const TEntry& entry : fGroups[groupIndex].Entries) {
      if (entry.IsKey && !entry.Dead && !entry.Shadowed) keys.push_back(entry.Key);
    }
  }
  return keys;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const TSection& section : fSections) {
    if (!section.Dead) names.push_back(section.Name);
  }
  return names;
}

void TIniFile::ReadSectionValues(std::string_view section,
                                 std::vector<std::pair<std::string, std::string>>& values) const {
  values.clear();
  const TSection* found = FindSection(section);
  if (found == nullptr) return;
  for (uint32_t groupIndex : found->Groups) {
    for (const TEntry& entry : fGroups[groupIndex].Entries) {
      if (entry.IsKey && !entry.Dead && !entry.Shadowed) {
        values.emplace_back(entry.Key, Unquoted(entry.Value));
      }
    }
  }
}

void TIniFile::EraseSection(std::string_view section) {
  const auto found = fSectionIndex.find(Fold(section));
  if (found == fSectionIndex.end()) return;
  TSection& target = fSections[found->second];
  for (uint32_t groupIndex : target.Groups) {
    fGroups[groupIndex].Dead = true;
    std::vector<TEntry>().swap(fGroups[groupIndex].Entries);
  }
  target.Dead = true;
  target.Keys = {};
  fSectionIndex.erase(found);
  fDirty = true;
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  const auto found = fSectionIndex.find(Fold(section));
  if (found == fSectionIndex.end()) return;
  TSection& target = fSections[found->second];
  const std::string foldedKey = Fold(key);
  const auto existing = target.Keys.find(foldedKey);
  if (existing == target.Keys.end()) return;
  // Later duplicates go too, or they would surface as the key's value.
  for (uint32_t groupIndex : target.Groups) {
    for (TEntry& entry : fGroups[groupIndex].Entries) {
      if (entry.IsKey && !entry.Dead && Fold(entry.Key) == foldedKey) entry.Dead = true;
    }
  }
  target.Keys.erase(existing);
  fDirty = true;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindEntry(section, key) != nullptr;
}

void TIniFile::Clear() {
  fPreamble.clear();
  fGroups.clear();
  fSections.clear();
  fSectionIndex.clear();
  fLoadFailed = false;
  fDirty = true;
}

std::string TIniFile::Render() const {
  std::string text;
  const auto addLine = [&text](std::string_view line) {
    text += line;
    text += "\r\n";
  };
  for (const std::string& line : fPreamble) addLine(line);
  for (const TGroup& group : fGroups) {
    if (group.Dead) continue;
    addLine(group.Header);
    for (const TEntry& entry : group.Entries) {
      if (entry.Dead) continue;
      if (entry.IsKey) {
        text += entry.Key;
        text += '=';
      }
      addLine(entry.Value);
    }
  }
  return text;
}

bool TIniFile::UpdateFile() {
  if (!fDirty) return true;
  if (fLoadFailed || !WriteFileAtomic(fFileName, Utf8ToCp1252(Render()), nullptr)) {
    fLastError = "nach " + fFileName + " kann nicht geschrieben werden";
    return false;
  }
  fDirty = false;
  fLastError.clear();
  return true;
}

}  // namespace qel

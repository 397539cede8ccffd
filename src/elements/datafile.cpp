#include "elements/datafile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/langconsts.h"
#include "core/msgs.h"
#include "core/settings.h"
#include "core/version.h"
#include "platform/cp1252.h"
#include "platform/fileio.h"
#include "platform/numtext.h"
#include "platform/paths.h"

namespace qel {

const char* const DataFormatVersion = "2.0";

namespace {
constexpr int MsgDataFileSuffix = 155;
constexpr int MsgVersionPrefix = 156;
constexpr int MsgDataPrefix = 157;
constexpr const char* LineEnd = "\r\n";
}  // namespace

std::string DataFileText(const TWordList& words, const TLangConsts& consts, const TMsgs& msgs) {
  std::string text;
  text.reserve(64 + words.size() * 6);
  text += Utf8ToCp1252(consts.Product + msgs.Get(MsgDataFileSuffix)) + LineEnd;
  text += Utf8ToCp1252(msgs.Get(MsgVersionPrefix) + AppVersion) + LineEnd;
  text += Utf8ToCp1252(msgs.Get(MsgDataPrefix) + DataFormatVersion) + LineEnd;
  text += LineEnd;
  for (std::uint32_t w : words) text += HexText(w) + LineEnd;
  return text;
}

std::vector<std::uint32_t> ParseDataFile(std::string_view text) {
  std::vector<std::uint32_t> words;
  // An editor may put a byte order mark in front of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    // Lines end in CR LF, LF or a lone CR.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos)
      text = std::string_view();
    else
      text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    // A word is the digits alone: a line with a blank or tab anywhere is skipped, after the
    // word ("7 ") as before it (" 7").
    if (line.empty() || line.find_first_of(" \t") != std::string_view::npos) continue;
    // "$" in front makes the line a hexadecimal number to the number reader, and nothing
    // else: a line with a sign or a prefix of its own is not a word.
    std::int32_t value;
    if (TryStrToInt("$" + std::string(line), value))
      words.push_back(static_cast<std::uint32_t>(value));
  }
  return words;
}

std::string LocateDataFile(const std::string& name, const std::vector<std::string>& folders,
                           bool& searched) {
  searched = false;
  if (name.empty()) return "";
  std::error_code ec;
  // A name with a folder part is taken as it is, a relative one from the circuit's folder (the
  // first of `folders`), never from the current folder. Whatever is there is taken, so that
  // a folder, pipe or device is reported as what it is.
  if (name.find_first_of("/\\") != std::string::npos) {
    std::string path;
    if (name.front() == '/') {
      path = name;
    } else if (!folders.empty() && !folders.front().empty()) {
      path = folders.front() + name;
      std::replace(path.begin() + static_cast<std::ptrdiff_t>(folders.front().size()), path.end(),
                   '\\', '/');
    }
    if (!path.empty() && std::filesystem::exists(path, ec)) return path;
  }
  const std::string fileName = ExtractFileName(name);
  if (fileName.empty()) return "";
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string found = FindFileIgnoringCase(folder, fileName);
    if (!found.empty()) {
      searched = true;
      return found;
    }
  }
  return "";
}

std::vector<std::string> DataFileFolders(const std::string& circuitFile, const TSettings& settings,
                                         const std::string& programFolder) {
  return {ExtractFilePath(circuitFile), settings.ProjectPath, settings.LibraryPath,
          settings.ProjectLibraryPath, programFolder};
}

int ReadDataFileText(const std::string& path, std::string& text) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno ? errno : ENOENT;
  // A pipe would block and a device might never end.
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
  std::string bytes;
  if (!ReadWholeFile(path, bytes, nullptr)) return errno ? errno : EIO;
  text = DecodeFileText(bytes);
  return 0;
}

}  // namespace qel

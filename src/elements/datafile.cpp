#include "elements/datafile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/langconsts.h"
#include "core/msgs.h"
#include "core/settings.h"
#include "files/saver.h"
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
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // "$" in front makes the line a hexadecimal number to the number reader, and nothing
    // else: a line with a sign, a blank or a prefix of its own is not a word.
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
  // A folder named with its path is taken as given, so that opening it fails with its own
  // error; other things that are no regular file (a pipe, a device) could block or never end,
  // and are looked for by their file name like a missing file.
  if (name.find_first_of("/\\") != std::string::npos &&
      (IsRegularFile(name) || std::filesystem::is_directory(name, ec)))
    return name;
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
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return errno ? errno : ENOENT;
  std::string bytes;
  char buf[4096];
  std::size_t n;
  errno = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const int failure = std::ferror(f) ? (errno ? errno : EIO) : 0;
  std::fclose(f);
  if (failure) return failure;
  text = DecodeFileText(bytes);
  return 0;
}

}  // namespace qel

// libFuzzer target for the text layers under the circuit reader: the data file of the shift
// register and the RAM, the INI files, and the conversion of file text to and from UTF-8.
//
// Every input is parsed as a data file, whose words must survive a write and a read; decoded
// as file text, which must read back the same after it is encoded for writing; and read as an
// INI file, whose sections and keys are read, rewritten, erased and written back, after which
// what was written must read back as written. A broken property traps, so libFuzzer keeps the
// input; crashes, leaks and undefined behaviour come from the sanitizers.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/langconsts.h"
#include "core/msgs.h"
#include "elements/datafile.h"
#include "platform/cp1252.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "scratchbase.h"

namespace {

using namespace qel;

void Require(bool property) {
  if (!property) __builtin_trap();
}

struct TScratch {
  TScratch() {
    Path = qel::fuzz::ScratchBase() / ("qel-textfuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Path);
  }
  ~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::filesystem::path Path;
};

void DataFile(std::string_view bytes) {
  static const TLangConsts consts;
  static const TMsgs msgs;
  const std::vector<std::uint32_t> words = ParseDataFile(DecodeFileText(bytes));
  const TWordList list(words.begin(), words.end());
  Require(ParseDataFile(DecodeFileText(DataFileText(list, consts, msgs))) == words);
}

void FileText(std::string_view bytes) {
  const std::string text = DecodeFileText(bytes);
  Require(IsValidUtf8(text));
  Require(DecodeFileText(EncodeFileText(text)) == text);
}

void Ini(const TScratch& scratch, std::string_view bytes) {
  const std::string file = (scratch.Path / "f.ini").string();
  Require(WriteFileAtomic(file, bytes, nullptr));
  std::vector<std::pair<std::string, std::string>> values;
  {
    TIniFile ini(file);
    const std::vector<std::string> sections = ini.ReadSections();
    for (const std::string& section : sections) {
      Require(ini.SectionExists(section));
      for (const std::string& key : ini.ReadSection(section)) {
        Require(ini.ValueExists(section, key));
        (void)ini.ReadInteger(section, key, 0);
        (void)ini.ReadFloat(section, key, 0.0);
      }
      ini.ReadSectionValues(section, values);
    }
    // Writes the reader must give back: a rewritten key, a new key in an existing section,
    // a new section; then one section goes and one key of another.
    if (!sections.empty()) {
      const std::string& first = sections.front();
      const std::vector<std::string> keys = ini.ReadSection(first);
      if (!keys.empty()) ini.WriteString(first, keys.front(), "rewritten");
      if (keys.size() > 1) ini.DeleteKey(first, keys.back());
      ini.WriteInteger(first, "fuzzkey", -17);
      if (sections.size() > 1) ini.EraseSection(sections.back());
    }
    ini.WriteString("fuzz section", "k", "value \xE6\x97\xA5");
    if (!ini.UpdateFile()) return;  // a name the file system refuses, say
  }
  TIniFile back(file);
  Require(back.ReadString("fuzz section", "k", "") == "value \xE6\x97\xA5");
  const std::vector<std::string> sections = back.ReadSections();
  if (sections.size() > 1 && sections.front() != "fuzz section")
    Require(back.ReadInteger(sections.front(), "fuzzkey", 0) == -17);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TScratch scratch;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DataFile(bytes);
  FileText(bytes);
  Ini(scratch, bytes);
  return 0;
}

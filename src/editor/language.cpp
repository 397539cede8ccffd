/*
 * Picks the language of a run and copies its texts into the windows. Choose and Named settle on a
 * name and a file from the arguments and from LanguageFiles' scan of the folder. Load later opens
 * that file as an INI file and feeds the unit's three sections to ApplyCaptions, ApplyMessages and
 * ApplyConstants; each of these keeps the built-in text wherever the file gives none. Load's first
 * call is the only one that reports a missing file and clears the language, so the order of the
 * windows' calls decides where that message appears.
 */
#include "editor/language.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/appcontext.h"
#include "core/langconsts.h"
#include "core/msgs.h"
#include "platform/fileio.h"
#include "platform/host.h"
#include "platform/inifile.h"

namespace qel {

namespace {

namespace fs = std::filesystem;

// A language file holds a few hundred short lines; anything far bigger is not one, and
// reading it would only cost memory.
constexpr long long MaxLanguageFileSize = 4 << 20;

// Lowers byte by byte through unsigned char, so bytes above 127 never reach tolower as negative
// values; every case-free comparison here goes through it.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

// "deutsch.x.lgf" names the language "Deutsch".
std::string NameOfFile(const std::string& fileName) {
  // Cuts at the first dot, so "deutsch.x.lgf" and "deutsch.lgf" both give "Deutsch". A file name
  // that begins with a dot gives the empty text, which LanguageFiles skips.
  std::string name = fileName.substr(0, fileName.find('.'));
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// A name that stays inside the program folder.
bool IsPlainName(std::string_view name) {
  // Rejects ".", "..", and any name holding either kind of slash, so the name cannot lead out of
  // the folder.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

// The number of a constant key ("Msg12": 12); -1 when it is not one the table can hold.
int ConstantNumber(std::string_view key, int count) {
  // The first three characters are skipped but not checked: "Msg12" and "Abc12" both give 12.
  if (key.size() <= 3) return -1;
  const std::string_view digits = key.substr(3);
  int n = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The digits must fill the rest of the key: "Msg12x" gives -1. "Msg-3" parses as -3 and then
  // fails the range test.
  if (ec != std::errc() || end != digits.data() + digits.size()) return -1;
  // With count 50, "Msg49" gives 49 and "Msg50" gives -1.
  return n >= 0 && n < count ? n : -1;
}

bool Readable(const std::string& path) {
  struct stat st;
  // An empty path, a missing or non-regular file, or one over 4 << 20 bytes (4 MiB) counts as
  // unreadable, and Load treats that as not found.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         st.st_size <= MaxLanguageFileSize;
}

void ApplyCaptions(const TIniFile& ini, const std::string& section, TLanguageTarget& window) {
  auto value = [&](const std::string& key) { return ini.ReadString(section, key, ""); };
  const std::string name = window.WindowName();
  // The window caption has a try of its own, so a failure there still lets the components get
  // their texts.
  try {
    // An empty window name reads nothing, and an empty value keeps the current caption.
    if (std::string caption = name.empty() ? "" : value(name); !caption.empty())
      window.SetWindowCaption(caption);
  } catch (...) {
  }
  for (const std::string& component : window.ComponentNames()) {
    // One component that refuses its text keeps its own; the others still get theirs.
    try {
      if (std::string caption = value(component); !caption.empty())
        window.SetCaption(component, CaptionText(caption));
      // The hint shares the caption's try, so a caption that throws also costs that component its
      // hint.
      if (std::string hint = value(component + "Hint"); !hint.empty())
        window.SetHint(component, hint);
    } catch (...) {
    }
  }
}

void ApplyMessages(const TIniFile& ini, const std::string& section, TMsgs& msgs) {
  // Without the section no key is read. With it, only the numbers 0 to Count() - 1 are looked up,
  // so extra keys in the file are ignored.
  if (!ini.SectionExists(section)) return;
  for (int i = 0; i < msgs.Count(); ++i)
    if (std::string text = ini.ReadString(section, "Msg" + std::to_string(i), ""); !text.empty())
      msgs.Set(i, std::move(text));
}

void ApplyConstants(const TIniFile& ini, const std::string& section,
                    std::vector<std::string>& consts) {
  // Numbers above the program's constants name nothing: they neither grow the table nor count.
  const int count = static_cast<int>(DefaultLanguageConstants().size());
  std::vector<std::pair<std::string, std::string>> values;
  ini.ReadSectionValues(section, values);
  for (const auto& [key, text] : values) {
    const int n = ConstantNumber(key, count);
    if (n < 0) continue;
    const auto index = static_cast<std::size_t>(n);
    // The table grows to a usable number even when that key's text is empty: a table of 10 entries
    // and a key numbered 20 give 21 entries, the new ones empty unless their own key has text.
    if (consts.size() <= index) consts.resize(index + 1);
    if (!text.empty()) consts[index] = text;
  }
}

}  // namespace

std::string CaptionText(std::string_view value) {
  std::string text(value);
  // "In\Out" becomes two lines.
  std::replace(text.begin(), text.end(), '\\', '\n');
  return text;
}

std::vector<TLanguageFile> LanguageFiles(const std::string& folder) {
  std::vector<TLanguageFile> files;
  std::error_code ec;
  // An error while opening or stepping through the folder ends the scan quietly, so a missing
  // folder yields no files. An empty folder text means the working folder.
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string fileName = it->path().filename().string();
    const auto dot = fileName.rfind('.');
    // The extension after the last dot decides, in any case; the name itself is taken up to the
    // first dot.
    if (dot == std::string::npos || !EqualsIgnoringCase(fileName.substr(dot + 1), "lgf")) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;  // a folder named X.LGF is no language
    const std::string name = NameOfFile(fileName);
    if (name.empty()) continue;
    files.push_back({name, it->path().string()});
  }
  // Sorting by lowered name and then by path puts names that differ only in case side by side,
  // smallest path first, and unique keeps that one: of "Deutsch.lgf" and "deutsch.LGF" only the
  // first remains.
  std::sort(files.begin(), files.end(), [](const TLanguageFile& a, const TLanguageFile& b) {
    const std::string la = Lower(a.Name), lb = Lower(b.Name);
    return la != lb ? la < lb : a.Path < b.Path;
  });
  files.erase(std::unique(files.begin(), files.end(),
                          [](const TLanguageFile& a, const TLanguageFile& b) {
                            return EqualsIgnoringCase(a.Name, b.Name);
                          }),
              files.end());
  return files;
}

TLanguage TLanguage::Named(const std::string& name, const std::string& folder) {
  TLanguage language;
  language.fFolder = folder;
  // An empty name means the built-in texts.
  if (name.empty()) return language;
  // The asked name is kept even when no file matches, so Load later finds fFile empty and reports
  // the language missing.
  language.fName = name;
  if (!IsPlainName(name)) return language;  // reported as not found by the first Load
  for (const TLanguageFile& file : LanguageFiles(folder))
    if (EqualsIgnoringCase(file.Path.substr(file.Path.find_last_of('/') + 1), name + ".lgf")) {
      language.fName = file.Name;
      language.fFile = file.Path;
      break;
    }
  return language;
}

TLanguage TLanguage::Choose(const std::vector<std::string>& args, const std::string& folder,
                            const TAsk& ask) {
  bool noLanguage = false;
  std::string named;
  bool hasNamed = false;
  for (const std::string& arg : args) {
    if (arg == "//") break;
    if (arg.size() < 2) continue;
    // The first character, whatever it is, is dropped: "-NL" and "/nl" both keep the built-in
    // texts.
    const std::string_view rest = std::string_view(arg).substr(1);
    if (rest.find('/') != std::string_view::npos) continue;  // a path, not a switch
    if (EqualsIgnoringCase(rest, "nl")) noLanguage = true;
    // Only the first "LF" switch counts. An "NL" anywhere before "//" wins over it, whichever
    // comes first.
    if (!hasNamed && rest.size() > 2 && EqualsIgnoringCase(rest.substr(0, 2), "lf")) {
      named = std::string(rest.substr(2));
      hasNamed = true;
    }
  }
  TLanguage language;
  language.fFolder = folder;
  if (noLanguage) return language;
  // A language asked for by name is taken even when its file is missing: the first Load
  // then says so, instead of silently using another language.
  if (hasNamed) return Named(named, folder);
  const std::vector<TLanguageFile> files = LanguageFiles(folder);
  if (files.empty()) return language;
  // A single file is taken without asking.
  if (files.size() == 1) {
    language.fName = files.front().Name;
    language.fFile = files.front().Path;
    return language;
  }
  std::vector<std::string> names;
  for (const TLanguageFile& f : files) names.push_back(f.Name);
  // Without an ask function, or with an empty answer, the built-in texts stay.
  const std::string chosen = ask ? ask(names) : std::string();
  for (const TLanguageFile& f : files)
    if (!chosen.empty() && f.Name == chosen) {
      language.fName = f.Name;
      language.fFile = f.Path;
    }
  return language;
}

bool TLanguage::GermanPositions() const {
  // True for any language name whose first letter is d or D.
  return !fName.empty() && (fName[0] == 'd' || fName[0] == 'D') &&
         !EqualsIgnoringCase(fName, "qel");
}

void TLanguage::Load(TLanguageTarget* window, std::string_view unit,
                     std::vector<std::string>* consts, TMsgs* msgs, THost* host) {
  // The first-call mark is set before any return. A call with no language therefore still counts
  // as the first, and a file that becomes unreadable after the first call is never reported.
  const bool first = !fFirstCallDone;
  fFirstCallDone = true;
  if (fName.empty()) return;
  if (!Readable(fFile)) {
    // On later calls a missing file is skipped silently and the language is kept, so those windows
    // keep their built-in texts.
    if (first) {
      if (host)
        host->MessageBox(TMsgDlgType::Information,
                         "\r\nLanguagefile " + fFolder + fName + ".LGF not found.", mbOK);
      fName.clear();
      fFile.clear();
    }
    return;
  }
  // The file is opened afresh on every call, once per window unit.
  const TIniFile ini(fFile);
  const std::string u(unit);
  if (window) ApplyCaptions(ini, u + "Caps", *window);
  if (msgs) ApplyMessages(ini, u + "Msgs", *msgs);
  if (consts) ApplyConstants(ini, u + "Const", *consts);
}

void LoadMainWindowTexts(TLanguage& language, TAppContext& ctx) {
  std::vector<std::string> consts;
  // Called without a window: the captions come later, once the components exist.
  language.Load(nullptr, "UQEL", &consts, &ctx.Msgs, &ctx.Host);
  // consts starts empty, so it ends as long as the largest usable constant number in the file,
  // with the gaps empty.
  ctx.Consts.Apply(consts);
}

}  // namespace qel

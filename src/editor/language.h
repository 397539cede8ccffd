#pragma once
// Language files: which language a run uses, and how a window takes its texts from the file.
//
// A language is a name; its file is NAME.LGF in the program folder, an INI file with three
// sections per window unit U: U + "Caps" (the window caption under the window's name, each
// component's caption under its name and its hint under name + "Hint"), U + "Msgs" (the
// window's message table, "Msg" + number) and U + "Const" (the program's language constants,
// a three-character prefix and a number). A window only names its unit and hands over what it
// has: a target for its captions, its message table, and (the main window) a constant table.
//
// Language files are outside data: what cannot be used is left out and the built-in text
// stays. Tables never grow beyond the numbers the program has, whatever numbers a file holds.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class TAppContext;
class THost;
class TMsgs;

// What a language file can change on a window. The desktop windows implement it over their
// widgets; a component that cannot take a text may throw, which skips just that component.
class TLanguageTarget {
 public:
  virtual ~TLanguageTarget() = default;
  // The window's own component name ("FormQEL" for the main window).
  virtual std::string WindowName() const = 0;
  virtual void SetWindowCaption(const std::string& text) = 0;
  // The named components whose texts can be replaced, in the order they are to be given
  // their texts (where two names reach one text, the later one wins).
  virtual std::vector<std::string> ComponentNames() const = 0;
  virtual void SetCaption(const std::string& name, const std::string& text) = 0;
  virtual void SetHint(const std::string& name, const std::string& text) = 0;
};

// A language file of the program folder and the language name it gives.
struct TLanguageFile {
  std::string Name;  // up to the file name's first '.', first letter upper-cased
  std::string Path;
};

// The language files of `folder` (regular files whose extension is "lgf" in any case), sorted
// by name without regard to case, one per name.
std::vector<TLanguageFile> LanguageFiles(const std::string& folder);

class TLanguage {
 public:
  // Shows the names (sorted) for the user to choose one; returns the chosen name, or the
  // empty text to keep the built-in texts.
  using TAsk = std::function<std::string(const std::vector<std::string>& names)>;

  TLanguage() = default;

  // The language of a run, from the program's arguments (after its name) and the language
  // files of `folder`. A switch is an argument whose first character is ignored, compared
  // without regard to case; "//" ends the scan. "NL" keeps the built-in texts; "LF" + NAME
  // names the language; otherwise one language file is taken as it is and two or more are
  // offered through `ask`. An argument holding a further '/' (an absolute path) is no switch.
  static TLanguage Choose(const std::vector<std::string>& args, const std::string& folder,
                          const TAsk& ask);
  // The language NAME of `folder`, found without regard to case (qel-cli's --language).
  static TLanguage Named(const std::string& name, const std::string& folder);

  // Empty: the built-in texts.
  const std::string& Name() const { return fName; }
  // The file in use, empty when there is none.
  const std::string& FileName() const { return fFile; }
  // The background text editor names its positions in German.
  bool GermanPositions() const;

  // Applies the unit's texts: the captions and hints of `window` (when given), the message
  // table `msgs` (when given) and the constant table `consts` (when given; extended with
  // empty entries up to the largest usable number found, at most the program's constant
  // count). The first call reports a missing or unreadable file through `host` and forgets
  // the language, so the built-in texts stay for the rest of the run.
  void Load(TLanguageTarget* window, std::string_view unit, std::vector<std::string>* consts,
            TMsgs* msgs, THost* host);

 private:
  std::string fName;
  std::string fFile;
  std::string fFolder;
  bool fFirstCallDone = false;
};

// The main window's start: its message table and the program constants from section "UQEL";
// the constants are copied into the program constants they replace (product word, file
// extensions, section names, kind names, ...). The captions come later, from LoadLanguage
// with the window once its components exist.
void LoadMainWindowTexts(TLanguage& language, TAppContext& ctx);

// A file text of a "Caps" value: every backslash stands for a line break.
std::string CaptionText(std::string_view value);

}  // namespace qel

#pragma once
// The main window's command vocabulary without a screen: every action with its name, caption,
// hint, shortcut and state (enabled, checked, visible), the menus that show the actions, and
// the rules that decide which commands are enabled and which context menu entries are offered.
// The window binds each command to a toolkit action and follows OnChange; tests drive the same
// table directly.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class TCustomDevice;
class TGUIDeviceLst;
class TMsgs;

enum TCommandFlag : unsigned {
  cfDisabled = 1,   // disabled at creation
  cfChecked = 2,    // checked at creation
  cfHidden = 4,     // invisible at creation
  cfCheckable = 8,  // carries a check mark
};

struct TCommandDef {
  std::string_view Name;
  std::string_view Caption;
  std::string_view Shortcut;  // "Ctrl+N", "F2", "Alt+Insert", "Shift+F10", ... or empty
  std::string_view Hint;      // empty: the caption without its ampersand
  unsigned Flags;
};

// Every command of the window, in the order of its action list.
const std::vector<TCommandDef>& CommandDefs();

struct TCommand {
  std::string Name;
  std::string Caption;
  std::string Hint;
  std::string Shortcut;
  bool Enabled = true;
  bool Checked = false;
  bool Visible = true;
  bool Checkable = false;
  // False for commands whose window or operation this program does not have yet: they stay
  // disabled whatever the rules say.
  bool Available = true;
  std::function<void()> OnExecute;
};

class TCommands {
 public:
  TCommands();

  // Index of the command named `name`, -1 when there is none.
  int IndexOf(std::string_view name) const;
  int Count() const { return static_cast<int>(fCommands.size()); }
  const TCommand& At(int i) const { return fCommands[static_cast<std::size_t>(i)]; }
  // The command named `name`; an unknown name is a programming error and reads as a dummy
  // that is disabled and does nothing.
  const TCommand& Get(std::string_view name) const;

  void SetEnabled(std::string_view name, bool enabled);
  void SetChecked(std::string_view name, bool checked);
  void SetVisible(std::string_view name, bool visible);
  void SetCaption(std::string_view name, std::string caption);
  void SetHint(std::string_view name, std::string hint);
  void SetHandler(std::string_view name, std::function<void()> handler);
  // A command that is not available (its window or operation does not exist yet) is
  // disabled now and whenever a rule would enable it; making it available enables it.
  void SetAvailable(std::string_view name, bool available);
  bool Enabled(std::string_view name) const { return Get(name).Enabled; }
  bool Checked(std::string_view name) const { return Get(name).Checked; }

  // Runs the command when it is enabled and has a handler; returns whether it ran.
  bool Execute(std::string_view name);

  // Called with the index of a command whose state changed.
  std::function<void(int)> OnChange;

 private:
  TCommand* Find(std::string_view name);
  std::vector<TCommand> fCommands;
};

// One entry of a menu: a command, a separator ("-"), or an entry that is not a command (its
// component name and caption, for example "ClockEvents1" / "Clock-Events...").
struct TMenuEntry {
  std::string_view Name;     // command or component name; "-" for a separator
  std::string_view Caption;  // empty: the command's caption
  bool Hidden = false;
  bool IsCommand = true;
};

struct TMenuDef {
  std::string_view Name;
  std::string_view Caption;
  std::vector<TMenuEntry> Entries;
};

// The main menu, top-level menus in order.
const std::vector<TMenuDef>& MainMenu();
// The context menus: "popInsert", "popChangeKind", "popMakro", "popClock", "popInClamps",
// "popOutClamps".
const TMenuDef& ContextMenu(std::string_view name);

// The element kinds the insert menu's element entries create, in menu order, with their
// captions.
struct TInsertEntry {
  std::string_view Caption;
  int Kind;
};
const std::vector<TInsertEntry>& InsertEntries();

// Which conditional entries the insert menu offers, opened on `popup` (null: the empty canvas
// or the menu command) with `current` the current element.
struct TInsertMenuOffer {
  bool ChangeDigits = false;
  bool ChangeMemory = false;
  bool ToggleLabels = false;
  bool ToggleSingleClamps = false;
  bool BackgroundText = false;
  bool SendToBackground = false;
  bool SingleClampEntries = false;
  bool PortElements = false;
};
TInsertMenuOffer InsertMenuOffers(const TCustomDevice* popup, const TCustomDevice* current,
                                  bool portIO);

// The rules applied when a top-level menu opens, and after the selection or the clamps change.
void UpdateFileMenu(TCommands& commands, const TGUIDeviceLst& shown);
void UpdateElementMenu(TCommands& commands, const TGUIDeviceLst& shown);
void UpdateSelectionCommands(TCommands& commands, const TGUIDeviceLst& shown);
void UpdateModifiedCommands(TCommands& commands, const TGUIDeviceLst& shown);

// "Help": the page to open on the `uses`-th use (1 for the first) in this program run.
std::string HelpPage(int uses, const std::string& circuitFile, bool hasCurrent, const TMsgs& msgs);

}  // namespace qel

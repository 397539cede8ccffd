/*
 * Keeps a screen-free table of the window's commands, built from a static definition list.
 * Commands are looked up by name, and each setter calls OnChange with the command's index only
 * when a value actually changes. The main menu and context menus are static lists that name
 * commands or non-command components. The update rules read the shown circuit and switch commands
 * on or off. Because the list order fixes the indices, CommandDefs' order is also the order
 * OnChange reports.
 */
#include "editor/commands.h"

#include <algorithm>
#include <cctype>

#include "core/clamppanel.h"
#include "core/makro.h"
#include "core/msgs.h"
#include "core/single.h"
#include "editor/guidevicelst.h"

namespace qel {

namespace {
// Short aliases keep the flag column of the definition table narrow.
constexpr unsigned D = cfDisabled;
constexpr unsigned C = cfCheckable;
constexpr unsigned H = cfHidden;

// Drops every ampersand, so "&New" becomes "New".
std::string WithoutAmpersand(std::string_view caption) {
  std::string s;
  for (char c : caption)
    if (c != '&') s += c;
  return s;
}
}  // namespace

const std::vector<TCommandDef>& CommandDefs() {
  // Built once on the first call. The gray and black background entries carry explicit hints
  // because their captions use ditto marks.
  static const std::vector<TCommandDef> defs = {
      // File
      {"ActionNew", "&New", "Ctrl+N", "", 0},
      {"ActionOpen", "&Open", "Ctrl+O", "", 0},
      {"ActionSave", "Save", "Ctrl+S", "", D},
      {"ActionSaveAnyway", "Save", "F2", "", 0},
      {"ActionSaveAs", "Save as", "", "", 0},
      {"ActionReLoad", "Reload", "F5", "", D},
      {"ActionShowFileSource", "Show qel-File", "", "", D},
      {"ActionOpenElementFrom", "Open curr. Element", "", "", D},
      {"ActionShowFileInfo", "Fileinfo", "F9", "", D},
      {"ActionShowTruthTable", "Statustable", "F3", "", 0},
      {"ActionShowTruthTableOfCurrent", "Statustable of curr.", "Ctrl+F3", "", 0},
      {"ActionPrint", "Print", "Ctrl+P", "", D},
      {"ActionShowOptions", "Options...", "", "", 0},
      {"ActionSaveINI", "Store Configuration", "", "", 0},
      {"ActionNewAppWin", "New Window", "", "", 0},
      {"ActionCloseAll", "Close all", "", "", 0},
      {"ActionExitAll", "Exit all", "", "", 0},
      {"ActionMiniAll", "Minimize all", "", "", H},
      {"ActionRestAll", "Restore all", "", "", H},
      {"ActionExit", "Exit", "Alt+F4", "", 0},
      // Edit
      {"ActionUndo", "Undo", "Ctrl+Z", "", D},
      {"ActionCut", "Cut", "Ctrl+X", "", D},
      {"ActionCopy", "Copy", "Ctrl+C", "", D},
      {"ActionPaste", "Paste", "Ctrl+V", "", D},
      {"ActionMarkAll", "Select all", "", "", 0},
      {"ActionFind", "Find...", "Ctrl+F", "", 0},
      {"ActionEditMainLabelText", "Backgroundtext...", "", "", 0},
      // View
      {"ActionToggleSnapGrid", "Snap grid", "", "", C | cfChecked},
      {"ActionTogglePfostenVisible", "Toggle Singleclamps", "F7", "", 0},
      {"ActionToggleToolBar", "Toolbar", "", "", C | cfChecked},
      {"ActionToggleToolBarCaptions", "Toolbarcaptions", "", "", C | cfChecked},
      {"ActionToggleStatusBar", "Statusbar", "", "", C | cfChecked},
      {"ActionToggleUseColoredConns", "Use colored Conn.", "", "", C},
      {"ActionToggleWideMakroLabels", "Wide Clamplabels", "F8", "", C | D},
      {"ActionToggleClampColors", "Clampcoloring", "", "", C},
      {"ActionBKGWhite", "Bkg. white", "", "Bkg. white", C},
      {"ActionBKGgray", "  \"  gray", "", "Bkg. gray", C},
      {"ActionBKGblack", "  \"  black", "", "Bkg. black", C},
      {"ActionUp", "", "", "", 0},
      {"ActionDown", "", "", "", 0},
      {"ActionLeft", "", "", "", 0},
      {"ActionRight", "", "", "", 0},
      // Element
      {"ActionToggleClock", "Clock", "", "Clock (F4)", C | D},
      {"ActionToggleClockByKey", "", "F4", "", 0},
      {"ActionStopClock", "", "", "", 0},
      {"ActionCreateINClamp", "Ins. x", "", "", 0},
      {"ActionDeleteINClamp", "Del. x", "", "", 0},
      {"ActionCreateOUTClamp", "Ins. y", "", "", 0},
      {"ActionDeleteOUTClamp", "Del. y", "", "", 0},
      {"ActionCreateDevice", "Ins.", "Insert", "", 0},
      {"ActionLoadMakro", "Load", "Alt+Insert", "", 0},
      {"ActionLoadLastMakro", "Load last", "Ctrl+Insert", "", 0},
      {"ActionDeleteDevice", "Del.", "Ctrl+Delete", "", 0},
      {"ActionCurrSendToBack", "Send to Background", "", "", 0},
      {"ActionShowContextMenu", "Contextmenu", "Shift+F10", "", 0},
      {"ActionSetINPUT", "Set Input", "Return", "", 0},
      {"ActionSetIdleINPUT", "Set idle Input", "Ctrl+Return", "", 0},
      {"ActionToggleINPUT", "Toggle Input", "Space", "", 0},
      {"ActionSetIdle", "Set on idleinput", "", "", 0},
      {"ActionReset", "Reset", "", "", 0},
      {"ActionToggleSingleClampDirection", "Toggle curr. Clampdirection", "", "", C},
      {"ActionToggleSingleClampVisibility", "Toggle curr. Clampview", "", "", C},
      {"ActionShowMakroSource", "Show qel-File", "", "", 0},
      {"ActionShowProps", "Info", "", "", H},
      // Help
      {"ActionShowMainHlp", "Help", "F1", "", 0},
      {"ActionShowAbout", "About...", "Shift+F1", "", 0},
  };
  return defs;
}

// Each definition becomes one command in list order. The flags set the initial state, Available
// stays true, and no handler is bound yet.
TCommands::TCommands() {
  for (const TCommandDef& d : CommandDefs()) {
    TCommand c;
    c.Name = d.Name;
    c.Caption = d.Caption;
    // An empty hint falls back to the caption without ampersands: "&Open" gets the hint "Open".
    c.Hint = d.Hint.empty() ? WithoutAmpersand(d.Caption) : std::string(d.Hint);
    c.Shortcut = d.Shortcut;
    c.Enabled = !(d.Flags & cfDisabled);
    c.Checked = (d.Flags & cfChecked) != 0;
    c.Visible = !(d.Flags & cfHidden);
    c.Checkable = (d.Flags & cfCheckable) != 0;
    fCommands.push_back(std::move(c));
  }
}

// A linear search that returns the first match, or -1.
int TCommands::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < fCommands.size(); ++i)
    if (fCommands[i].Name == name) return static_cast<int>(i);
  return -1;
}

// The pointer points into fCommands, which grows only in the constructor, so it stays valid for
// the table's lifetime.
TCommand* TCommands::Find(std::string_view name) {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &fCommands[static_cast<std::size_t>(i)];
}

const TCommand& TCommands::Get(std::string_view name) const {
  // Built once and shared by every unknown name: disabled, unchecked, with no handler, so Enabled
  // and Checked read false for it.
  static const TCommand dummy = [] {
    TCommand c;
    c.Enabled = false;
    return c;
  }();
  const int i = IndexOf(name);
  return i < 0 ? dummy : fCommands[static_cast<std::size_t>(i)];
}

namespace {
template <typename F>
void Change(TCommands& cmds, TCommand* c, const std::function<void(int)>& onChange, F&& f) {
  if (!c) return;
  if (f(*c) && onChange) onChange(cmds.IndexOf(c->Name));
}
}  // namespace

void TCommands::SetEnabled(std::string_view name, bool enabled) {
  Change(*this, Find(name), OnChange, [&](TCommand& c) {
    // Enabling is masked by Available: asking to enable an unavailable command leaves it disabled,
    // and may even disable it.
    const bool e = enabled && c.Available;
    if (c.Enabled == e) return false;
    c.Enabled = e;
    return true;
  });
}

void TCommands::SetChecked(std::string_view name, bool checked) {
  Change(*this, Find(name), OnChange, [&](TCommand& c) {
    if (c.Checked == checked) return false;
    c.Checked = checked;
    return true;
  });
}

void TCommands::SetVisible(std::string_view name, bool visible) {
  Change(*this, Find(name), OnChange, [&](TCommand& c) {
    if (c.Visible == visible) return false;
    c.Visible = visible;
    return true;
  });
}

void TCommands::SetCaption(std::string_view name, std::string caption) {
  Change(*this, Find(name), OnChange, [&](TCommand& c) {
    if (c.Caption == caption) return false;
    c.Caption = std::move(caption);
    return true;
  });
}

void TCommands::SetHint(std::string_view name, std::string hint) {
  Change(*this, Find(name), OnChange, [&](TCommand& c) {
    if (c.Hint == hint) return false;
    c.Hint = std::move(hint);
    return true;
  });
}

void TCommands::SetHandler(std::string_view name, std::function<void()> handler) {
  if (TCommand* c = Find(name)) c->OnExecute = std::move(handler);
}

void TCommands::SetAvailable(std::string_view name, bool available) {
  TCommand* c = Find(name);
  // Available is updated before SetEnabled so that its mask sees the new value. Making a command
  // available enables it at once, whatever the rules last decided.
  if (!c || c->Available == available) return;
  c->Available = available;
  SetEnabled(name, available);
}

bool TCommands::Execute(std::string_view name) {
  TCommand* c = Find(name);
  // Returns false, without running anything, for an unknown name, a disabled command, or one
  // without a handler.
  if (!c || !c->Enabled || !c->OnExecute) return false;
  // A copy: the handler may replace itself or the table's storage.
  auto handler = c->OnExecute;
  handler();
  return true;
}

const std::vector<TMenuDef>& MainMenu() {
  // The helpers build a command entry (optional caption override and hidden flag) or a non-command
  // component entry. The static list is initialised only on the first call, so later calls return
  // the same vector.
  auto a = [](std::string_view name, std::string_view caption = {}, bool hidden = false) {
    return TMenuEntry{name, caption, hidden, true};
  };
  auto e = [](std::string_view name, std::string_view caption) {
    return TMenuEntry{name, caption, false, false};
  };
  const TMenuEntry sep{"-", {}, false, false};
  static const std::vector<TMenuDef> menus = {
      {"File1",
       "&File",
       {a("ActionNew"),
        a("ActionOpen", "&Open..."),
        a("ActionSave"),
        a("ActionSaveAs", "Save as..."),
        a("ActionReLoad"),
        sep,
        a("ActionOpenElementFrom", {}, true),
        a("ActionShowFileSource"),
        a("ActionShowFileInfo", "Fileinfo..."),
        a("ActionShowTruthTable"),
        a("ActionNewAppWin", {}, true),
        a("ActionPrint"),
        sep,
        a("ActionShowOptions"),
        a("ActionSaveINI"),
        sep,
        e("LastFile0", ""),
        e("LastFile1", ""),
        e("LastFile2", ""),
        e("LastFile3", ""),
        sep,
        a("ActionExitAll"),
        a("ActionExit")}},
      {"Edit1",
       "&Edit",
       {a("ActionUndo"), sep, a("ActionCut"), a("ActionCopy"), a("ActionPaste"), a("ActionMarkAll"),
        sep, a("ActionFind"), sep, a("ActionEditMainLabelText")}},
      {"View1",
       "&View",
       {a("ActionToggleSnapGrid"), a("ActionTogglePfostenVisible"), sep, a("ActionToggleToolBar"),
        a("ActionToggleToolBarCaptions"), a("ActionToggleStatusBar"), sep,
        a("ActionToggleUseColoredConns"), a("ActionToggleWideMakroLabels"), sep,
        a("ActionToggleClampColors"), a("ActionBKGWhite"), a("ActionBKGgray"),
        a("ActionBKGblack")}},
      {"Element1",
       "E&lement",
       {a("ActionToggleClock", "Clock      F4"), e("ClockEvents1", "Clock-Events..."), sep,
        a("ActionCreateINClamp", "Ins. ext. Input (x)"),
        a("ActionDeleteINClamp", "Del. ext. Input"), sep, a("ActionCreateDevice", "Ins. Element"),
        e("InsType1", "Ins. Type..."), a("ActionLoadMakro", "Load Element..."),
        a("ActionLoadLastMakro"), a("ActionDeleteDevice", "Del. Element"), sep,
        a("ActionCreateOUTClamp", "Ins. ext. Output (y)"),
        a("ActionDeleteOUTClamp", "Del. ext. Output"), sep, a("ActionSetINPUT"),
        a("ActionSetIdleINPUT"), a("ActionToggleINPUT"),
        e("Predefinedinputs1", "Predefined Input")}},
      {"Windows1",
       "&Windows",
       {a("ActionNewAppWin"), a("ActionMiniAll", {}, true), a("ActionRestAll", {}, true),
        a("ActionCloseAll"), sep}},
      {"N10", "&?", {a("ActionShowMainHlp"), sep, a("ActionShowAbout")}},
  };
  return menus;
}

const std::vector<TInsertEntry>& InsertEntries() {
  // Each kind number matches the suffix of an "Ins" entry in popInsert, for example "RAM 256x8" is
  // 9 and "Ins9"; 5 appears in neither.
  static const std::vector<TInsertEntry> entries = {
      {"nor", 0},         {"nand", 1},
      {"or", 2},          {"and", 3},
      {"xor", 4},         {"Source", 6},
      {"Meter", 7},       {"7Segments", 8},
      {"RAM 256x8", 9},   {"Shift Register", 10},
      {"Random", 11},     {"Clamp", 12},
      {"Par. Input", 13}, {"Par. Output", 14},
  };
  return entries;
}

const TMenuDef& ContextMenu(std::string_view name) {
  // The same helper scheme as MainMenu, without hidden entries.
  auto a = [](std::string_view n, std::string_view caption = {}) {
    return TMenuEntry{n, caption, false, true};
  };
  auto e = [](std::string_view n, std::string_view caption) {
    return TMenuEntry{n, caption, false, false};
  };
  const TMenuEntry sep{"-", {}, false, false};
  static const std::vector<TMenuDef> menus = {
      {"popInsert",
       "Insert:",
       {e("popInsertCaption", "Insert:"),
        sep,
        e("Ins0", "nor"),
        e("Ins1", "nand"),
        e("Ins2", "or"),
        e("Ins3", "and"),
        e("Ins4", "xor"),
        sep,
        e("Ins6", "Source"),
        e("Ins7", "Meter"),
        e("Ins8", "7Segments"),
        e("Ins9", "RAM 256x8"),
        e("Ins10", "Shift Register"),
        e("Ins11", "Random"),
        e("Ins12", "Clamp"),
        e("Ins13", "Par. Input"),
        e("Ins14", "Par. Output"),
        sep,
        a("ActionLoadMakro"),
        a("ActionLoadLastMakro"),
        a("ActionDeleteDevice"),
        sep,
        e("ChangeDigits1", "Change digits (height)"),
        e("ChangeMemory1", "Change memory (width)"),
        e("ToggleLabels1", "Toggle Labels"),
        sep,
        a("ActionCurrSendToBack"),
        a("ActionShowProps"),
        a("ActionEditMainLabelText"),
        sep,
        a("ActionTogglePfostenVisible"),
        a("ActionToggleSingleClampVisibility"),
        a("ActionToggleSingleClampDirection")}},
      {"popChangeKind",
       "Change to:",
       {e("popChangeCaption", "Change to:"), sep, e("Kind0", "nor"), e("Kind1", "nand"),
        e("Kind2", "or"), e("Kind3", "and"), e("Kind4", "xor"), sep,
        e("Truthtable1", "Statustable"), sep, a("ActionDeleteDevice"), a("ActionCurrSendToBack"),
        a("ActionShowProps")}},
      {"popMakro",
       "",
       {e("popMakroCaption", ""), sep, e("popMakroOpen", "Open"), a("ActionShowMakroSource"),
        e("Truthtable2", "Statustable"), a("ActionToggleWideMakroLabels"), sep,
        a("ActionDeleteDevice"), a("ActionLoadLastMakro", "Load another"),
        a("ActionCurrSendToBack"), a("ActionShowProps")}},
      {"popClock",
       "",
       {e("Clock0", "Single"), sep, e("Clock1", "Fastest"), e("Clock2", "Faster"),
        e("Clock3", "Fast"), e("Clock4", "Default (250 msec)"), e("Clock5", "Slow"),
        e("Clock6", "Slower"), e("Clock7", "Slowest"), sep, a("ActionSetINPUT"),
        a("ActionSetIdleINPUT")}},
      {"popInClamps",
       "Ext. In-Clamps:",
       {e("popInCaption", "Ext. In-Clamps:"), sep, a("ActionToggleClock"), a("ActionSetIdleINPUT"),
        a("ActionSetINPUT"), a("ActionToggleINPUT"), e("Predefinedinputs2", "Predefined Input"),
        sep, a("ActionCreateINClamp"), a("ActionDeleteINClamp")}},
      {"popOutClamps",
       "Ext. Out-Clamps:",
       {e("popOutCaption", "Ext. Out-Clamps:"), sep, a("ActionCreateOUTClamp"),
        a("ActionDeleteOUTClamp")}},
  };
  for (const TMenuDef& m : menus)
    if (m.Name == name) return m;
  // An unknown name yields the first menu, popInsert.
  return menus.front();
}

TInsertMenuOffer InsertMenuOffers(const TCustomDevice* popup, const TCustomDevice* current,
                                  bool portIO) {
  TInsertMenuOffer o;
  // 255 marks "no popup"; popupMakro is then false, so every kind-based offer stays off.
  const std::uint8_t kind = popup ? popup->Kind : 255;
  const bool popupMakro = popup && popup->IsMakro();
  o.ChangeDigits = popupMakro && (kind == dkSource || kind == dkMeter || kind == dkShiftRegister ||
                                  kind == dkRandom);
  o.ChangeMemory = popupMakro && (kind == dkShiftRegister || kind == dkRam);
  o.ToggleLabels = popupMakro && (kind == dkParInput || kind == dkParOutput);
  // AsMakro is called through const_cast on both devices.
  const bool popupSingle = popupMakro && const_cast<TCustomDevice*>(popup)->AsMakro()->IsSingle();
  const bool currentSingle =
      current && current->IsMakro() && const_cast<TCustomDevice*>(current)->AsMakro()->IsSingle();
  // Example: a popup on an ordinary gate offers neither the single-clamp toggle nor the background
  // text. Send to background needs both a popup and a current element.
  o.ToggleSingleClamps = !popup || popupSingle;
  o.BackgroundText = !popup;
  o.SendToBackground = current && popup;
  o.SingleClampEntries = currentSingle && popupSingle;
  o.PortElements = portIO;
  return o;
}

namespace {
bool HasElementsOrClamps(const TGUIDeviceLst& k) {
  // True when the circuit has any element, input clamp or output clamp.
  return k.Count() > 0 || k.InputPanel->ClampCount() > 0 || k.OutputPanel->ClampCount() > 0;
}
}  // namespace

void UpdateFileMenu(TCommands& commands, const TGUIDeviceLst& shown) {
  commands.SetEnabled("ActionShowFileInfo", HasElementsOrClamps(shown));
}

void UpdateElementMenu(TCommands& commands, const TGUIDeviceLst& shown) {
  // Setting inputs, the clock and deleting an x all need at least one input clamp.
  const bool inputs = shown.InputPanel->ClampCount() > 0;
  for (const char* name : {"ActionSetINPUT", "ActionSetIdleINPUT", "ActionToggleINPUT"})
    commands.SetEnabled(name, inputs);
  commands.SetEnabled("ActionDeleteDevice", shown.Count() > 0 && shown.AnythingSelected());
  commands.SetEnabled("ActionDeleteINClamp", inputs);
  commands.SetEnabled("ActionDeleteOUTClamp", shown.OutputPanel->ClampCount() > 0);
  commands.SetEnabled("ActionToggleClock", inputs);
}

void UpdateSelectionCommands(TCommands& commands, const TGUIDeviceLst& shown) {
  TCustomDevice* e = shown.Current;
  TMAKRO* m = e && e->IsMakro() ? e->AsMakro() : nullptr;
  // Plain and single makros qualify; special elements do not.
  const bool plainOrSingle = m && !m->IsGeber();
  commands.SetEnabled("ActionOpenElementFrom", plainOrSingle);
  commands.SetEnabled("ActionToggleWideMakroLabels", plainOrSingle);
  // The wide-labels check mark keeps its old state when the current element is not a makro.
  if (m) commands.SetChecked("ActionToggleWideMakroLabels", m->WideLabels);
  const bool any = shown.Count() > 0 && shown.AnythingSelected();
  commands.SetEnabled("ActionDeleteDevice", any);
  commands.SetEnabled("ActionCut", any);
  commands.SetEnabled("ActionCopy", any);
  const bool single = m && m->IsSingle();
  commands.SetEnabled("ActionToggleSingleClampDirection", single);
  commands.SetEnabled("ActionToggleSingleClampVisibility", single);
  const auto* s = single ? static_cast<const TSingle*>(m) : nullptr;
  // Both check marks are cleared when the current element is not a single-clamp element.
  commands.SetChecked("ActionToggleSingleClampDirection", s && s->Flipped);
  commands.SetChecked("ActionToggleSingleClampVisibility", s && s->AlwaysFull);
}

void UpdateModifiedCommands(TCommands& commands, const TGUIDeviceLst& shown) {
  const bool notEmpty = HasElementsOrClamps(shown);
  // This reads Save's enabled state before Save is updated at the end, so Save as and Print follow
  // Save's previous state.
  const bool saveAs = commands.Enabled("ActionSave") || notEmpty;
  commands.SetEnabled("ActionSaveAs", saveAs);
  commands.SetEnabled("ActionPrint", saveAs);
  commands.SetEnabled("ActionShowTruthTable",
                      shown.InputPanel->ClampCount() > 0 && shown.OutputPanel->ClampCount() > 0);
  // Save is only ever switched on here: once enabled, it stays enabled whatever Modified says.
  commands.SetEnabled("ActionSave", commands.Enabled("ActionSave") || shown.Modified);
}

std::string HelpPage(int uses, const std::string& circuitFile, bool hasCurrent, const TMsgs& msgs) {
  // The first use (or a count below 1) and the second use each have their own page.
  if (uses <= 1) return msgs.Get(43);
  if (uses == 2) return msgs.Get(44);
  // From the third use on, the circuit file's folder is lowercased and searched for the text of
  // message 45. Example: "C:\Work\Demo\a.qel" gives the folder "c:\work\demo". A path without a
  // slash gives an empty folder.
  std::string folder = circuitFile;
  const auto slash = folder.find_last_of("/\\");
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  std::transform(folder.begin(), folder.end(), folder.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (folder.find(msgs.Get(45)) != std::string::npos) return msgs.Get(46);
  return hasCurrent ? msgs.Get(47) : msgs.Get(48);
}

}  // namespace qel

// The command vocabulary: captions, shortcuts and initial states, availability, the insert
// menu's offering rules, the enabled-state rules and the help page choice.

#include "editor/commands.h"

#include <gtest/gtest.h>

#include "core/clamppanel.h"
#include "core/msgs.h"
#include "core/single.h"
#include "elements/elementtable.h"
#include "elements/geber.h"
#include "session.h"

namespace qel::test {
namespace {

// Each row is compared field by field, and every expectation streams the command name, so a
// failing row can be identified in the output. ActionSave and ActionSaveAnyway share a caption but
// differ in shortcut and initial enabled state; ActionMiniAll and ActionShowProps are the only
// rows that start hidden.
TEST(Commands, InitialStatesCaptionsAndShortcuts) {
  TCommands c;
  struct {
    const char* Name;
    const char* Caption;
    const char* Shortcut;
    bool Enabled, Checked, Visible;
  } cases[] = {
      {"ActionNew", "&New", "Ctrl+N", true, false, true},
      {"ActionSave", "Save", "Ctrl+S", false, false, true},
      {"ActionSaveAnyway", "Save", "F2", true, false, true},
      {"ActionToggleSnapGrid", "Snap grid", "", true, true, true},
      {"ActionToggleUseColoredConns", "Use colored Conn.", "", true, false, true},
      {"ActionToggleWideMakroLabels", "Wide Clamplabels", "F8", false, false, true},
      {"ActionBKGgray", "  \"  gray", "", true, false, true},
      {"ActionToggleClock", "Clock", "", false, false, true},
      {"ActionMiniAll", "Minimize all", "", true, false, false},
      {"ActionShowProps", "Info", "", true, false, false},
      {"ActionCreateDevice", "Ins.", "Insert", true, false, true},
      {"ActionShowAbout", "About...", "Shift+F1", true, false, true},
  };
  for (const auto& k : cases) {
    const TCommand& cmd = c.Get(k.Name);
    EXPECT_EQ(cmd.Caption, k.Caption) << k.Name;
    EXPECT_EQ(cmd.Shortcut, k.Shortcut) << k.Name;
    EXPECT_EQ(cmd.Enabled, k.Enabled) << k.Name;
    EXPECT_EQ(cmd.Checked, k.Checked) << k.Name;
    EXPECT_EQ(cmd.Visible, k.Visible) << k.Name;
  }
  // Hints are separate from captions: ActionToggleClock has an empty Shortcut in the table, yet
  // its hint names a key in parentheses.
  EXPECT_EQ(c.Get("ActionBKGblack").Hint, "Bkg. black");
  EXPECT_EQ(c.Get("ActionToggleClock").Hint, "Clock (F4)");
  // An unknown name has index -1, but Get still hands back a command, and that command reports
  // disabled.
  EXPECT_EQ(c.IndexOf("ActionNoSuchThing"), -1);
  EXPECT_FALSE(c.Get("ActionNoSuchThing").Enabled);
}

// Execute returns whether the handler ran, and it runs only when the command is both available and
// enabled.
TEST(Commands, ExecuteRunsOnlyEnabledCommandsAndUnavailableOnesStayDisabled) {
  TCommands c;
  int runs = 0;
  std::vector<int> changed;
  c.OnChange = [&](int i) { changed.push_back(i); };
  c.SetHandler("ActionPrint", [&] { ++runs; });
  EXPECT_FALSE(c.Execute("ActionPrint"));  // disabled at creation
  c.SetEnabled("ActionPrint", true);
  EXPECT_TRUE(c.Execute("ActionPrint"));
  EXPECT_EQ(runs, 1);
  // The single entry comes from SetEnabled turning the command on; running it through Execute
  // sends no change notification.
  EXPECT_EQ(changed, std::vector<int>{c.IndexOf("ActionPrint")});
  // Availability overrides the enabled flag: while unavailable, SetEnabled(true) shows no effect
  // and Execute refuses. Making it available again reveals the kept enabled request instead of
  // losing it.
  c.SetAvailable("ActionPrint", false);
  c.SetEnabled("ActionPrint", true);
  EXPECT_FALSE(c.Enabled("ActionPrint"));
  EXPECT_FALSE(c.Execute("ActionPrint"));
  c.SetAvailable("ActionPrint", true);
  EXPECT_TRUE(c.Enabled("ActionPrint"));
  EXPECT_FALSE(c.Execute("ActionNoSuchThing"));
}

TEST(Commands, InsertMenuOffersByPopupComponent) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* gate = s.Gate(dkNor, 9, 9);
  auto add = [&](std::uint8_t kind) {
    TGeber* e = CreateSpecialElement(kind, k.Board, k, k.NextId());
    k.Add(e);
    return e;
  };
  TGeber* source = add(dkSource);
  TGeber* ram = add(dkRam);
  TGeber* shift = add(dkShiftRegister);
  TGeber* port = add(dkParOutput);
  auto* single = new TSingle(k.Board, s.Ctx, k.NextId(), &k);
  k.Add(single);

  // The empty canvas.
  TInsertMenuOffer o = InsertMenuOffers(nullptr, gate, false);
  EXPECT_TRUE(o.BackgroundText && o.ToggleSingleClamps);
  EXPECT_FALSE(o.ChangeDigits || o.ToggleLabels || o.SendToBackground || o.PortElements);

  // A source offers digits, the background move and port elements, but not memory or the
  // canvas-only entries.
  o = InsertMenuOffers(source, source, true);
  EXPECT_TRUE(o.ChangeDigits && o.SendToBackground && o.PortElements);
  EXPECT_FALSE(o.ChangeMemory || o.BackgroundText || o.ToggleSingleClamps);
  // Of the two memory elements, only the shift register also offers digits, and it cannot be sent
  // to the background.
  EXPECT_TRUE(InsertMenuOffers(ram, nullptr, false).ChangeMemory);
  EXPECT_FALSE(InsertMenuOffers(ram, nullptr, false).ChangeDigits);
  EXPECT_TRUE(InsertMenuOffers(shift, nullptr, false).ChangeMemory);
  EXPECT_TRUE(InsertMenuOffers(shift, nullptr, false).ChangeDigits);
  EXPECT_FALSE(InsertMenuOffers(shift, nullptr, false).SendToBackground);
  EXPECT_TRUE(InsertMenuOffers(port, nullptr, false).ToggleLabels);

  // Single clamps: the clamp entries need the current element to be one too.
  o = InsertMenuOffers(single, single, false);
  EXPECT_TRUE(o.SingleClampEntries && o.ToggleSingleClamps);
  // With a gate as the current element the clamp entries are withheld, even though the popup
  // component is a single clamp.
  EXPECT_FALSE(InsertMenuOffers(single, gate, false).SingleClampEntries);
}

TEST(Commands, ElementMenuAndSelectionRules) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  TCommands c;
  // With no clamps and no elements, the input clamp commands, the clock, and deletion all start
  // disabled.
  UpdateElementMenu(c, k);
  EXPECT_FALSE(c.Enabled("ActionSetINPUT"));
  EXPECT_FALSE(c.Enabled("ActionDeleteINClamp"));
  EXPECT_FALSE(c.Enabled("ActionToggleClock"));
  EXPECT_FALSE(c.Enabled("ActionDeleteDevice"));
  // One input clamp and a gate enable the input clamp entries and the clock. Output clamp deletion
  // stays off because the output panel is still empty.
  k.InputPanel->AddClamp(true);
  TNOR* g = s.Gate(dkNor, 9, 9);
  UpdateElementMenu(c, k);
  EXPECT_TRUE(c.Enabled("ActionSetINPUT") && c.Enabled("ActionToggleINPUT"));
  EXPECT_TRUE(c.Enabled("ActionToggleClock"));
  EXPECT_FALSE(c.Enabled("ActionDeleteOUTClamp"));
  EXPECT_FALSE(c.Enabled("ActionDeleteDevice"));  // nothing selected
  // Deletion follows k.Current, not the number of elements.
  k.Current = g;
  UpdateElementMenu(c, k);
  EXPECT_TRUE(c.Enabled("ActionDeleteDevice"));
  UpdateSelectionCommands(c, k);
  EXPECT_TRUE(c.Enabled("ActionCut") && c.Enabled("ActionCopy"));
  EXPECT_FALSE(c.Enabled("ActionToggleSingleClampDirection"));
  EXPECT_FALSE(c.Enabled("ActionToggleWideMakroLabels"));
  // A current single clamp: its entries are enabled and checked after its flags.
  auto* single = new TSingle(k.Board, s.Ctx, k.NextId(), &k);
  k.Add(single);
  // The direction entry's check mark mirrors Flipped; visibility stays unchecked because only the
  // direction flag was set.
  single->Flipped = true;
  k.Current = single;
  UpdateSelectionCommands(c, k);
  EXPECT_TRUE(c.Enabled("ActionToggleSingleClampDirection"));
  EXPECT_TRUE(c.Checked("ActionToggleSingleClampDirection"));
  EXPECT_FALSE(c.Checked("ActionToggleSingleClampVisibility"));
  // Making a gate current again clears the mark, so the check state is recomputed on each update
  // rather than kept.
  k.Current = g;
  UpdateSelectionCommands(c, k);
  EXPECT_FALSE(c.Checked("ActionToggleSingleClampDirection"));
  // "Save as" follows the circuit not being empty; "Save" the modified mark.
  k.Modified = true;
  UpdateModifiedCommands(c, k);
  EXPECT_TRUE(c.Enabled("ActionSaveAs") && c.Enabled("ActionPrint") && c.Enabled("ActionSave"));
  EXPECT_FALSE(c.Enabled("ActionShowTruthTable"));  // no output clamps
}

// HelpPage takes the use count, the open file, a current-element flag and the messages. In the
// cases shown, a count of 1 gives the index, a set flag gives the overview, a count of 3 with a
// file in a Samples folder gives the tutorial, and every other case falls to the menu page.
TEST(Commands, HelpPageByUseCountFolderAndCurrentElement) {
  const TMsgs msgs = MainWindowMessages();
  EXPECT_EQ(HelpPage(1, "", false, msgs), "Index.html");
  EXPECT_EQ(HelpPage(2, "", true, msgs), "Overview.html");
  EXPECT_EQ(HelpPage(3, "/home/u/Samples/adder4.qel", false, msgs), "Tutorial.html");
  EXPECT_EQ(HelpPage(4, "/home/u/work/adder4.qel", true, msgs), "Overview.html");
  EXPECT_EQ(HelpPage(5, "/home/u/work/adder4.qel", false, msgs), "Menu-Functions.html");
  // Only the folder counts, not the file name.
  EXPECT_EQ(HelpPage(3, "/home/u/work/sample.qel", false, msgs), "Menu-Functions.html");
}

}  // namespace
}  // namespace qel::test

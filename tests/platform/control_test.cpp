#include "platform/control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

TMouseEvent Press() {
  TMouseEvent e;
  e.Action = TMouseAction::Down;
  return e;
}

// Name, hint and handler share a part made on first write: each must read back alone, and
// clearing one must neither lose the others nor leave a stale value.
TEST(Control, NameHintAndHandlerReadEmptyUntilSetAndRoundTripWhenCleared) {
  TControl c(nullptr, TControlKind::Label);
  EXPECT_EQ(c.Name(), "");
  EXPECT_EQ(c.Hint(), "");
  EXPECT_FALSE(c.OnMouse());
  EXPECT_FALSE(c.HandleMouse(Press()));
  c.SetHint("");  // clearing what was never set stays empty
  EXPECT_EQ(c.Hint(), "");

  c.SetHint("Digits");
  EXPECT_EQ(c.Hint(), "Digits");
  EXPECT_EQ(c.Name(), "");
  c.SetName("WidthControl");
  c.SetHint("");
  EXPECT_EQ(c.Hint(), "");
  EXPECT_EQ(c.Name(), "WidthControl");
  c.SetHint("again");
  EXPECT_EQ(c.Hint(), "again");

  int calls = 0;
  c.SetOnMouse([&](TControl& self, const TMouseEvent&) {
    ++calls;
    return self.Name() == "WidthControl";
  });
  EXPECT_TRUE(c.HandleMouse(Press()));
  EXPECT_EQ(calls, 1);
  c.SetOnMouse(nullptr);
  EXPECT_FALSE(c.HandleMouse(Press()));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(c.Name(), "WidthControl");
  EXPECT_EQ(c.Hint(), "again");
}

TEST(Control, FontColourAndBoldKeepTheirDefaultsUntilSetAndFollowEveryWrite) {
  TControl plain(nullptr, TControlKind::Label);
  EXPECT_EQ(plain.FontColor(), clWindowText);
  EXPECT_FALSE(plain.FontBold());
  EXPECT_EQ(plain.FontSize, 8);
  plain.SetFontColor(clWindowText);
  plain.SetFontBold(false);
  EXPECT_EQ(plain.FontColor(), clWindowText);
  EXPECT_FALSE(plain.FontBold());

  TControl c(nullptr, TControlKind::Label);
  c.SetFontColor(clWhite);
  EXPECT_EQ(c.FontColor(), clWhite);
  EXPECT_FALSE(c.FontBold());
  c.SetFontBold(true);
  c.SetFontColor(clWindowText);  // back to the default: must not stick at white
  EXPECT_EQ(c.FontColor(), clWindowText);
  EXPECT_TRUE(c.FontBold());
  c.SetHint("x");
  c.SetFontBold(false);
  EXPECT_FALSE(c.FontBold());
  EXPECT_EQ(c.Hint(), "x");
}

// A handler copied from one control to another keeps working on the second (the window's
// panels share the board's handler this way).
TEST(Control, CopiedHandlerSeesTheControlItRunsOn) {
  TControl a(nullptr), b(nullptr);
  b.SetName("b");
  std::vector<std::string> seen;
  a.SetOnMouse([&](TControl& self, const TMouseEvent&) {
    seen.push_back(self.Name());
    return true;
  });
  b.SetOnMouse(a.OnMouse());
  EXPECT_TRUE(a.HandleMouse(Press()));
  EXPECT_TRUE(b.HandleMouse(Press()));
  EXPECT_EQ(seen, (std::vector<std::string>{"", "b"}));
}

// Leaves hold no child list; every child operation must work on them and on a control whose
// last child went.
TEST(Control, ChildOperationsWorkOnLeavesAndOnEmptiedParents) {
  TControl root(nullptr, TControlKind::Panel);
  TControl stranger(nullptr);
  EXPECT_EQ(root.ChildCount(), 0);
  EXPECT_TRUE(root.Children().empty());
  EXPECT_EQ(root.IndexOfChild(&stranger), -1);
  root.MoveChild(&stranger, 0);
  root.BringToFront({&stranger});
  root.ReleaseChildrenIf([](TControl*) { return true; });
  root.FreeChild(&stranger);
  root.FreeChildren();
  EXPECT_EQ(root.ChildCount(), 0);

  root.ReserveChildren(3);
  EXPECT_EQ(root.ChildCount(), 0);
  auto* a = new TControl(&root);
  auto* b = new TControl(&root);
  auto* c = new TControl(&root);
  auto* d = new TControl(&root);  // one more than reserved
  EXPECT_EQ(root.Children(), (std::vector<TControl*>{a, b, c, d}));
  root.MoveChild(d, 0);
  root.BringToFront({a});
  EXPECT_EQ(root.Children(), (std::vector<TControl*>{d, b, c, a}));
  root.FreeChild(b);
  EXPECT_EQ(root.IndexOfChild(c), 1);
  root.ReleaseChildrenIf([&](TControl* x) { return x == c; });
  delete c;
  EXPECT_EQ(root.Children(), (std::vector<TControl*>{d, a}));
  EXPECT_EQ(a->ChildCount(), 0);
  root.FreeChildren();
  EXPECT_EQ(root.ChildCount(), 0);
  auto* again = new TControl(&root);
  EXPECT_EQ(root.Child(0), again);
}

}  // namespace
}  // namespace qel

#include "platform/mouseevents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/control.h"

namespace qel {
namespace {

// root 200x100 with a panel at (10,10) 50x50 holding a label at (5,5) 10x10, and a second
// panel at (30,30) 50x50 lying above the first.
struct TTree {
  TControl Root{nullptr, TControlKind::Panel};
  TControl* Lower = new TControl(&Root, TControlKind::Panel);
  TControl* Label = new TControl(Lower, TControlKind::Label);
  TControl* Upper = new TControl(&Root, TControlKind::Panel);
  std::vector<std::string> Log;
  TTree() {
    for (TControl* c : {&Root, Lower, Label, Upper}) c->Visible = true;
    Root.SetBounds(0, 0, 200, 100);
    Lower->SetBounds(10, 10, 50, 50);
    Label->SetBounds(5, 5, 10, 10);
    Upper->SetBounds(30, 30, 50, 50);
    Lower->SetName("lower");
    Upper->SetName("upper");
    for (TControl* c : {Lower, Upper})
      c->SetOnMouse([this](TControl& self, const TMouseEvent& e) {
        Log.push_back(self.Name() + " " + std::to_string(static_cast<int>(e.Action)) + " " +
                      std::to_string(e.X) + "," + std::to_string(e.Y));
        return true;
      });
  }
  TControl* Send(TMouseAction a, int x, int y) {
    TMouseEvent e;
    e.Action = a;
    e.X = x;
    e.Y = y;
    return DispatchMouse(&Root, e);
  }
};

TEST(MouseEvents, TopmostControlGetsThePointInItsOwnCoordinates) {
  TTree t;
  int lx = 0, ly = 0;
  EXPECT_EQ(t.Label, ControlAt(&t.Root, 16, 17, lx, ly));
  EXPECT_EQ(1, lx);
  EXPECT_EQ(2, ly);
  EXPECT_EQ(t.Upper, ControlAt(&t.Root, 40, 40, lx, ly));  // overlap: the later child is on top
  EXPECT_EQ(&t.Root, ControlAt(&t.Root, 150, 90, lx, ly));
  EXPECT_EQ(nullptr, ControlAt(&t.Root, 200, 10, lx, ly));
  t.Upper->Visible = false;
  EXPECT_EQ(t.Lower, ControlAt(&t.Root, 40, 40, lx, ly));
  ReleaseMouseCapture();
}

TEST(MouseEvents, UnhandledEventsBubbleToTheParentWithThePointMoved) {
  TTree t;
  EXPECT_EQ(t.Lower, t.Send(TMouseAction::Down, 16, 17));  // the label does not handle it
  ASSERT_EQ(1u, t.Log.size());
  EXPECT_EQ("lower 0 6,7", t.Log[0]);
  t.Send(TMouseAction::Up, 16, 17);
}

TEST(MouseEvents, MovesAndReleaseGoToThePressedControlUntilItIsFreed) {
  TTree t;
  t.Send(TMouseAction::Down, 12, 12);
  t.Send(TMouseAction::Move, 150, 90);  // outside the panel: still delivered there
  EXPECT_EQ("lower 1 140,80", t.Log.back());
  t.Send(TMouseAction::Up, 150, 90);
  EXPECT_EQ(nullptr, MouseCapture());
  EXPECT_EQ(nullptr, t.Send(TMouseAction::Move, 150, 90));  // the root handles nothing

  t.Send(TMouseAction::Down, 12, 12);
  t.Root.FreeChild(t.Lower);  // a handler deleted the element under the mouse
  EXPECT_EQ(nullptr, MouseCapture());
  EXPECT_EQ(nullptr, t.Send(TMouseAction::Up, 12, 12));
}

}  // namespace
}  // namespace qel

// What the renderer draws, recorded: segment end marks, clamp colours by level, element colours
// by selection, and that painting is limited to what the clip rectangle meets.

#include "editor/render.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/clamp.h"
#include "core/single.h"
#include "elements/elementtable.h"
#include "elements/geber.h"
#include "platform/recordingpainter.h"
#include "session.h"

namespace qel::test {
namespace {

std::vector<std::string> Segment(const TSegment& s, bool pinMarks) {
  TRecordingPainter p;
  PaintSegment(p, s, pinMarks);
  return p.Calls;
}

TEST(Render, SegmentHasABarOutsideEachEndAndShorterPinMarks) {
  const TSegment s{100, 40, 200, 60, clBlack};
  // Marks are vertical lines of 5 (y - 2 .. y + 2) and 3 pixels; the end pixel is left out.
  EXPECT_EQ(
      Segment(s, true),
      (std::vector<std::string>{"Pen 000000 1", "Line 101,38,101,43", "Line 102,39,102,42",
                                "Line 100,40,200,60", "Line 199,59,199,62", "Line 200,58,200,63"}));
  EXPECT_EQ(Segment(s, false),
            (std::vector<std::string>{"Pen 000000 1", "Line 101,38,101,43", "Line 100,40,200,60",
                                      "Line 200,58,200,63"}));
}

TEST(Render, SegmentEndsFollowTheMarkerCompactAndFlippedEnds) {
  TSegment fromEdge{LeftEdgeMarker, 20, 50, 20, clGray};
  EXPECT_EQ(Segment(fromEdge, true)[1], "Line 0,18,0,23");
  EXPECT_EQ(Segment(fromEdge, true)[2], "Line 1,19,1,22");
  EXPECT_EQ(Segment(fromEdge, true)[3], "Line 0,20,50,20");

  TSegment compact{10, 10, 60, 30, clRed, true, true};
  EXPECT_EQ(Segment(compact, true),
            (std::vector<std::string>{"Pen 0000FF 1", "Line 10,10,60,30", "Pixel 60,30 0000FF"}));

  TSegment flipped{10, 10, 60, 30, clBlack, false, false, true, true};
  const auto calls = Segment(flipped, true);
  EXPECT_EQ(calls[1], "Line 10,8,10,13");  // driver mark at x1 itself
  EXPECT_EQ(calls[2], "Line 9,9,9,12");    // pin mark one further out, on the left
  EXPECT_EQ(calls[4], "Line 62,29,62,32");
  EXPECT_EQ(calls[5], "Line 61,28,61,33");
}

TEST(Render, ClampColoursFollowLevelSchemeAndDropTarget) {
  TSession s;
  TNOR* g = s.Gate(dkNor, 9, 9);
  TRenderOptions o;
  g->In0->Value = LOW;
  g->Out->Value = HIGH;
  struct {
    const TClamp* Clamp;
    bool Blue;
    const TClamp* Target;
    TColor Face, Text;
    bool Bold;
  } cases[] = {
      {g->In0, false, nullptr, clWhite, clWindowText, false},
      {g->Out, false, nullptr, clYellow, clWindowText, true},
      {g->Out, true, nullptr, clBlue, clWhite, true},
      {g->In0, true, nullptr, clWhite, clWindowText, false},
      {g->In0, false, g->In0, clAqua, clBlack, false},
      {g->Out, true, g->Out, clAqua, clBlack, false},
  };
  for (const auto& c : cases) {
    o.BlueHighClamps = c.Blue;
    o.DropTarget = c.Target;
    const TClampLook look = ClampLook(*c.Clamp, o);
    EXPECT_EQ(look.Face, c.Face);
    EXPECT_EQ(look.Text, c.Text);
    EXPECT_EQ(look.Bold, c.Bold);
  }
}

TEST(Render, PlainElementColoursFollowTheClass) {
  // Without the window's rule (DeviceColor, tested with the canvas) elements show by class.
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* a = s.Gate(dkNor, 9, 9);
  auto* source = CreateSpecialElement(dkSource, k.Board, k, k.NextId());
  k.Add(source);
  auto* single = new TSingle(k.Board, s.Ctx, k.NextId(), &k);
  k.Add(single);
  EXPECT_EQ(PlainDeviceColor(nullptr), 0xF3F3F3u);
  EXPECT_EQ(PlainDeviceColor(a), 0xF3F3F3u);
  EXPECT_EQ(PlainDeviceColor(source), 0xE9F3E9u);  // red 233, green 243, blue 233
  EXPECT_EQ(PlainDeviceColor(single), 0xF3F3F3u);
  k.Current = a;  // the selection is not looked at
  EXPECT_EQ(PlainDeviceColor(a), 0xF3F3F3u);
}

int CountPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
  return static_cast<int>(std::count_if(
      calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

TEST(Render, PaintDrawsGatesWithSymbolNumberAndKindAndSkipsWhatIsOutsideTheClip) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  s.Window.Area.SetBounds(0, 0, 2000, 2000);
  k.Board->SetBounds(0, 0, 2000, 2000);
  k.Board->Visible = true;
  s.Gate(dkXor, 9, 9);
  s.Gate(dkNand, 1009, 1009);
  TCircuitRenderer r;
  TRecordingPainter p;
  r.Paint(p, s.Window.Area, {0, 0, 500, 500});
  // The first gate: its frame, number, kind name and three clamps; the second is not visited.
  EXPECT_EQ(CountPrefix(p.Calls, "Rect 9,9,57,57"), 1);
  EXPECT_EQ(CountPrefix(p.Calls, "Text 28,10 0"), 1);
  EXPECT_EQ(CountPrefix(p.Calls, "Text 28,43 xor"), 1);
  EXPECT_EQ(CountPrefix(p.Calls, "Rect 1009"), 0);
  EXPECT_EQ(CountPrefix(p.Calls, "Text 1028"), 0);
  // The clamps by their level: a nand with low inputs drives HIGH, in yellow.
  p.Calls.clear();
  r.Paint(p, s.Window.Area, {1000, 1000, 1100, 1100});
  EXPECT_EQ(CountPrefix(p.Calls, "Brush 00FFFF"), 1);
  EXPECT_EQ(CountPrefix(p.Calls, "Text 1028,1043 nand"), 1);
}

TEST(Render, LinesOfTheLineCacheAreDrawnOnTheLinePaintBox) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  s.Window.Area.SetBounds(0, 0, 800, 600);
  k.Board->SetBounds(32, 0, 700, 600);
  k.Board->Visible = true;
  k.LinePaintBox->SetBounds(0, 0, 700, 600);
  TLineCache lines{{LeftEdgeMarker, 24, 8, 10, clGray}};
  TCircuitRenderer r;
  r.Circuit = &k;
  r.LineBox = k.LinePaintBox;
  r.Lines = &lines;
  r.Options.PinMarks = false;
  TRecordingPainter p;
  r.Paint(p, s.Window.Area, {0, 0, 800, 600});
  // Board coordinates become area coordinates: the board starts at x 32.
  EXPECT_EQ(CountPrefix(p.Calls, "Line 32,24,40,10"), 1);
  EXPECT_EQ(CountPrefix(p.Calls, "Line 32,22,32,27"), 1);
}

TEST(Render, BackgroundTextStandsAtItsPosition) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  TControl box(nullptr, TControlKind::PaintBox);
  box.SetBounds(0, 0, 600, 400);
  k.BackgroundText = {"ab", "cdef"};
  struct {
    int Pos;
    std::vector<std::string> Texts;
  } cases[] = {
      // Text 6 pixels a character: "ab" is 12 wide, "cdef" 24.
      {0, {"Text 4,4 ab", "Text 4,17 cdef"}},
      {4, {"Text 294,187 ab", "Text 288,200 cdef"}},
      {8, {"Text 584,370 ab", "Text 572,383 cdef"}},
      {9, {"Text 4,4 ab", "Text 4,17 cdef"}},  // outside 0..8: upper left
  };
  for (const auto& c : cases) {
    k.BackgroundTextPos = c.Pos;
    TRecordingPainter p;
    PaintBackgroundText(p, k, &box);
    std::vector<std::string> texts;
    for (const std::string& call : p.Calls)
      if (call.rfind("Text", 0) == 0) texts.push_back(call);
    EXPECT_EQ(texts, c.Texts) << c.Pos;
  }
}

TEST(Render, TheStartHintShowsOnTheEmptyCanvasUntilAnElementIsDrawn) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  TControl box(nullptr, TControlKind::PaintBox);
  box.SetBounds(0, 0, 600, 400);
  k.StartHint = "hint";
  k.StartHintActive = true;
  auto texts = [&] {
    TRecordingPainter p;
    PaintBackgroundText(p, k, &box);
    std::vector<std::string> out;
    for (const std::string& call : p.Calls)
      if (call.rfind("Text", 0) == 0) out.push_back(call);
    return out;
  };
  auto hint = [](int o) {
    const std::string at = "Text " + std::to_string(o + 365) + ",";
    return std::vector<std::string>{at + "4 ^",  at + "14 ^",
                                    at + "24 ^", at + "34 ^",
                                    at + "44 ^", "Text " + std::to_string(o + 4) + ",54 hint"};
  };
  // With the input panel shown the hint starts at the board's edge; with it hidden, right of
  // where the splitter would be, so that it keeps its place on the screen.
  k.LeftSplitter->Visible = true;
  EXPECT_EQ(texts(), hint(0));
  k.LeftSplitter->Visible = false;
  k.LeftSplitter->SetBounds(30, 0, 2, 400);
  EXPECT_EQ(texts(), hint(32));
  // A background text takes its place.
  k.BackgroundText = {"ab"};
  EXPECT_EQ(texts(), std::vector<std::string>{"Text 4,4 ab"});
  k.BackgroundText.clear();
  // Once an element is drawn the hint is gone for good.
  s.Gate(dkNor, 9, 9);
  k.DrawConnections();
  EXPECT_FALSE(k.StartHintActive);
  EXPECT_TRUE(texts().empty());
  k.Clear();
  k.DrawConnections();
  EXPECT_TRUE(texts().empty());
}

}  // namespace
}  // namespace qel::test

// The printed page, recorded: the fit (scale 1 and centred, or scaled into the frame), the
// levels on paper (connection colours, bold clamp names), the furniture (title, file line,
// background text) and the paper's scale.

#include "printing/page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "editor/canvas_support.h"
#include "platform/recordingpainter.h"

namespace qel::test {
namespace {

// Paints the circuit onto a recording painter with the preview device and returns every drawing
// call as text, so tests can search for exact calls.
std::vector<std::string> Preview(const TGUIDeviceLst& k) {
  TRecordingPainter p;
  PaintPage(p, k, TPageDevice::Preview());
  return p.Calls;
}

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

int CountPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
  return static_cast<int>(std::count_if(
      calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

TEST(Page, SmallCircuitIsCentredAtScaleOne) {
  TSession s;
  s.Gate(dkNor, 100, 200);
  const TPageFit fit = FitPage(s.Circuit());
  EXPECT_EQ(fit.F, 1);
  // (1386 - 48) / 2 - 100 + 30 and (948 - 48) / 2 - 200 + 61.
  EXPECT_EQ(fit.OffX, 599);
  EXPECT_EQ(fit.OffY, 311);
  const auto calls = Preview(s.Circuit());
  EXPECT_TRUE(Has(calls, "Fill 0,0,1446,1008"));  // the white picture
  // The gate at 100,200 lands at 699,511 after the offsets, and its 48-unit square ends at
  // 747,559.
  EXPECT_TRUE(Has(calls, "Rect 699,511,747,559"));
  EXPECT_TRUE(Has(calls, "Pen 000000 2"));  // the element outline
  EXPECT_TRUE(Has(calls, "Text 718,512 0"));
  EXPECT_TRUE(Has(calls, "Text 718,545 nor"));
}

// The second gate's right edge is at 2 * 1386, twice the frame width, so the fit factor halves
// everything and the 48-unit gates draw 24 wide.
TEST(Page, CircuitTwiceAsWideAsTheFrameIsPrintedAtHalfSize) {
  TSession s;
  s.Gate(dkAnd, 0, 0);
  s.Gate(dkAnd, 2 * 1386 - 48, 0);
  const TPageFit fit = FitPage(s.Circuit());
  EXPECT_DOUBLE_EQ(fit.F, 0.5);
  const auto calls = Preview(s.Circuit());
  // From the frame's left edge, centred between top and bottom: (948 - 24) / 2 + 30 = 492.
  EXPECT_TRUE(Has(calls, "Rect 30,492,54,516"));
  // The second gate starts at (2772 - 48) * 0.5 + 30 = 1392 and ends 24 later, at the frame's
  // right edge of 1416.
  EXPECT_TRUE(Has(calls, "Rect 1392,492,1416,516"));
}

TEST(Page, HugeCircuitLandsInsideTheFrame) {
  TSession s;
  for (int i = 0; i < 10000; ++i) s.Gate(dkNor, (i % 100) * 80, (i / 100) * 60);
  const auto calls = Preview(s.Circuit());
  int rects = 0;
  for (const std::string& c : calls) {
    int l, t, r, b;
    if (std::sscanf(c.c_str(), "Rect %d,%d,%d,%d", &l, &t, &r, &b) != 4) continue;
    ++rects;
    // Every rectangle must stay within the frame: 30 to 30 + 1386 across, and 30 to 30 + 948 down.
    EXPECT_GE(l, 30) << c;
    EXPECT_GE(t, 30) << c;
    EXPECT_LE(r, 1416) << c;
    EXPECT_LE(b, 978) << c;
  }
  EXPECT_GT(rects, 10000);
}

// The pen of every long line, in drawing order.
std::vector<std::string> PensOfLongLines(const std::vector<std::string>& calls) {
  // Remembers the latest Pen call and, for each line spanning more than 100 units across, records
  // the pen in force. Shorter lines and vertical ones are left out.
  std::vector<std::string> pens;
  std::string pen;
  for (const std::string& c : calls) {
    if (c.rfind("Pen ", 0) == 0) pen = c;
    int x1, y1, x2, y2;
    if (std::sscanf(c.c_str(), "Line %d,%d,%d,%d", &x1, &y1, &x2, &y2) == 4 &&
        std::abs(x2 - x1) > 100 && pen != "Pen C0C0C0 1")  // not the frame's title line
      pens.push_back(pen);
  }
  return pens;
}

TEST(Page, ConnectionsAreBlackFromHighDriversAndGreyFromLowOnes) {
  TSession s;
  TNOR* high = s.Gate(dkNand, 100, 100);  // inputs LOW: drives HIGH
  TNOR* a = s.Gate(dkOr, 400, 100);
  TNOR* low = s.Gate(dkAnd, 100, 300);  // inputs LOW: drives LOW
  TNOR* b = s.Gate(dkOr, 400, 300);
  a->In0->Source = high->Out;
  b->In0->Source = low->Out;
  s.Ctx.StructureChanged();
  Recalculate(s.Circuit());
  ASSERT_EQ(high->Out->Value, HIGH);
  ASSERT_EQ(low->Out->Value, LOW);
  // There are two long lines, one per connection: the one from the HIGH driver is black and the
  // one from the LOW driver is grey.
  EXPECT_EQ(PensOfLongLines(Preview(s.Circuit())),
            (std::vector<std::string>{"Pen 000000 1", "Pen 808080 1"}));
}

TEST(Page, ClampNamesAreBoldExactlyWhenHigh) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  TClamp* x0 = k.InputPanel->AddClamp(true);
  TClamp* x1 = k.InputPanel->AddClamp(true);
  TClamp* y0 = k.OutputPanel->AddClamp(true);
  TClamp* y1 = k.OutputPanel->AddClamp(true);
  TNOR* g = s.Gate(dkNor, 100, 100);
  g->In0->Source = x0;
  g->In1->Source = x1;
  y0->Source = x0;
  y1->Source = g->Out;
  s.Ctx.StructureChanged();
  // Writing 1 to the input panel sets x0 HIGH and leaves x1 LOW, so y0 follows x0 HIGH while the
  // NOR output goes LOW.
  k.InputPanel->WriteValue(1);
  Recalculate(k);
  std::vector<std::string> expected;
  // Expectations come from each clamp's own caption and level, so they hold whatever captions the
  // gate's clamps get; the text filter below must admit all of them.
  for (const TClamp* c : {x0, x1, y0, y1, g->In0, g->In1, g->Out})
    expected.push_back(c->Caption + (c->Value == HIGH ? " bold" : ""));
  ASSERT_EQ(y0->Value, HIGH);
  ASSERT_EQ(g->Out->Value, LOW);
  std::vector<std::string> seen;
  bool bold = false;
  for (const std::string& c : Preview(k)) {
    // A Font call sets the boldness for every Text call after it, until the next Font call.
    if (c.rfind("Font ", 0) == 0) bold = c.find(" bold") != std::string::npos;
    // The text begins after the first space past the coordinates, found by searching from index 5.
    const auto space = c.find(' ', 5);
    if (c.rfind("Text ", 0) == 0 && space != std::string::npos) {
      const std::string text = c.substr(space + 1);
      if (text == "x0" || text == "x1" || text == "y0" || text == "y1" || text == "y")
        seen.push_back(text + (bold ? " bold" : ""));
    }
  }
  std::sort(expected.begin(), expected.end());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, expected);
}

TEST(Page, TitleIsTheDescriptionOrTheFileName) {
  struct {
    const char* Description;
    const char* File;
    const char* Title;
  } cases[] = {
      {"Adder of two bits", "/somewhere/adder.qel", "Adder of two bits"},
      {"", "/somewhere/adder.qel", "adder"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    TSession s;
    s.Gate(dkNor, 0, 0);
    s.Circuit().Description = c.Description;
    s.Circuit().WindowFileName = c.File;
    EXPECT_EQ(PageTitle(s.Circuit()), c.Title);
    // The title is centred in the top band: with width = CharWidth times its length, it starts at
    // (1416 - width) / 2 + 30, at height 33.
    const int width = TRecordingPainter::CharWidth * static_cast<int>(std::string(c.Title).size());
    const std::string call =
        "Text " + std::to_string((1416 - width) / 2 + 30) + ",33 " + std::string(c.Title);
    if (*c.Title) {
      EXPECT_TRUE(Has(Preview(s.Circuit()), call)) << call;
    }
  }
}

TEST(Page, FileLineOnlyForAnExistingFile) {
  TSession s;
  s.Gate(dkNor, 0, 0);
  // With no file name, and with a name whose file does not exist, no file line is drawn at 36,961.
  EXPECT_EQ(CountPrefix(Preview(s.Circuit()), "Text 36,961 "), 0);
  s.Circuit().WindowFileName = s.Dir.File("gone.qel");
  EXPECT_EQ(PageFileLine(s.Circuit()), "");
  EXPECT_EQ(CountPrefix(Preview(s.Circuit()), "Text 36,961 "), 0);
  const std::string file = s.Dir.Write("here.qel", "[general]\n");
  s.Circuit().WindowFileName = file;
  // The date and time fields are matched only as groups of two digits, so the test holds whenever
  // the file was written.
  const std::regex line("File :  " + file + "   \\d\\d\\.\\d\\d\\.\\d\\d  \\d\\d:\\d\\d");
  EXPECT_TRUE(std::regex_match(PageFileLine(s.Circuit()), line)) << PageFileLine(s.Circuit());
  EXPECT_EQ(CountPrefix(Preview(s.Circuit()), "Text 36,961 File :  " + file), 1);
}

// Positions 0, 4 and 8 sit at the corners and the centre of the frame. The two lines are 13 units
// apart, and the centre and right columns subtract the text widths 12 and 24 of "ab" and "cdef".
TEST(Page, BackgroundTextInItsRowAndColumn) {
  struct {
    int Pos;
    int X1, Y1, X2, Y2;  // where "ab" and "cdef" stand
  } cases[] = {
      {0, 36, 56, 36, 69},                                        // top left
      {4, 30 + (1386 - 12) / 2, 491, 30 + (1386 - 24) / 2, 504},  // middle centre
      {8, 30 + 1380 - 12, 932, 30 + 1380 - 24, 945},              // bottom right
  };
  for (const auto& c : cases) {
    TSession s;
    s.Gate(dkNor, 0, 0);
    s.Circuit().BackgroundText = {"ab", "cdef"};
    s.Circuit().BackgroundTextPos = c.Pos;
    const auto calls = Preview(s.Circuit());
    EXPECT_TRUE(Has(calls, "Text " + std::to_string(c.X1) + "," + std::to_string(c.Y1) + " ab"))
        << c.Pos;
    EXPECT_TRUE(Has(calls, "Text " + std::to_string(c.X2) + "," + std::to_string(c.Y2) + " cdef"))
        << c.Pos;
  }
}

TEST(Page, PaperIsScaledByItsResolutionAndThePrintFactor) {
  TSession s;
  s.Gate(dkNor, 0, 0);
  TRecordingPainter p;
  // Units convert at 600 / 127 pixels each, rounded: 30 gives 142, 1416 gives 6690 and 978 gives
  // 4620.
  PaintPage(p, s.Circuit(), TPageDevice::Paper(600));
  // The frame in black from 30 to 1416 units at 600 / 127 pixels per unit; 5 point text;
  // thick outlines of 4 pixels; no white fill (paper is white).
  EXPECT_TRUE(Has(p.Calls, "Rect 142,142,6690,4620"));
  EXPECT_EQ(p.Calls[0], "Pen 000000 1");
  EXPECT_TRUE(Has(p.Calls, "Font Arial 31"));
  EXPECT_TRUE(Has(p.Calls, "Pen 000000 4"));
  EXPECT_EQ(CountPrefix(p.Calls, "Fill 0,0"), 0);
  // A print factor of 2 doubles the page width, within one pixel of rounding.
  EXPECT_NEAR(TPageDevice::Paper(600, 2).Width(), 2 * TPageDevice::Paper(600).Width(), 1);
  // The factors 0.005, 0.01, 12, -1 and 0 fall back to the default width, while 10 is kept as
  // given.
  for (double bad : {0.005, 0.01, 12.0, -1.0, 0.0})
    EXPECT_EQ(TPageDevice::Paper(600, bad).Width(), TPageDevice::Paper(600).Width()) << bad;
  EXPECT_EQ(SanePrintFactor(10), 10);
}

TEST(Page, EmptyCircuitHasNothingToPrint) {
  TSession s;
  EXPECT_TRUE(NothingToPrint(s.Circuit()));
  s.Circuit().OutputPanel->AddClamp(true);
  EXPECT_FALSE(NothingToPrint(s.Circuit()));
}

TEST(Page, CompactSingleClampIsANumberOverALineWithoutEndMarks) {
  TCanvasSession s;
  TGUIDeviceLst& k = s.Circuit();
  TNOR* g = s.Gate(dkNor, 0, 0);
  TSingle* single = s.Single(200, 20);
  single->Compact = true;
  single->LayOutClampPanels();
  single->InClamp()->Source = g->Out;
  s.Ctx.StructureChanged();
  Recalculate(k);
  const TPageFit fit = FitPage(k);
  // Page positions are the element's position plus the fit offsets, with no scaling applied.
  const int x = 200 + static_cast<int>(fit.OffX), y = 20 + static_cast<int>(fit.OffY);
  const auto calls = Preview(k);
  EXPECT_TRUE(Has(calls, "Line " + std::to_string(x) + "," + std::to_string(y + 8) + "," +
                             std::to_string(x + single->Width + 2) + "," + std::to_string(y + 8)));
  // The level "1" is centred over the line as one 6-unit-wide character, 4 units above the
  // element's top.
  EXPECT_TRUE(Has(calls, "Text " + std::to_string(x + (single->Width - 6) / 2) + "," +
                             std::to_string(y - 4) + " 1"));
  // The line into the compact clamp ends in a dot, not in marks.
  EXPECT_EQ(CountPrefix(calls, "Pixel "), 1);
}

}  // namespace
}  // namespace qel::test

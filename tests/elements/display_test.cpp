// Meters and seven-segment displays: what they show for the levels on their inputs after a
// settle, the decoder table and figure, and the decoder switch with its clamps.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/engine.h"
#include "elements/anzeige.h"
#include "elements/sevensegments.h"
#include "platform/recordingpainter.h"
#include "platform/stdctrls.h"
#include "session.h"

namespace qel::test {
namespace {

class DisplayTest : public ::testing::Test {
 protected:
  TGUIDeviceLst& K() { return S.Circuit(); }
  template <class T>
  T* Place(T* e) {
    e->Visible = true;
    K().Add(e);
    return e;
  }
  TAnzeige* Meter(int digits) {
    return Place(new TAnzeige(K().Board, S.Ctx, K().NextId(), &K(), digits));
  }
  TSevenSegments* Display(bool decoder) {
    return Place(new TSevenSegments(K().Board, S.Ctx, K().NextId(), &K(), decoder));
  }
  // Wires a new external input of the window to each input of `e`.
  std::vector<TClamp*> Wire(TMAKRO* e) {
    std::vector<TClamp*> xs;
    for (int i = 0; i < e->InputPanel().ClampCount(); ++i) {
      xs.push_back(K().InputPanel->AddClamp(true));
      e->InputPanel().Clamp(i)->Source = xs.back();
    }
    return xs;
  }
  // Puts bit i of `levels` on xs[i] and settles the window's circuit, as the user does.
  void Drive(const std::vector<TClamp*>& xs, std::uint32_t levels) {
    for (std::size_t i = 0; i < xs.size(); ++i) SetValue(xs[i], (levels >> i) & 1u);
    Recalculate(K());
  }

  TSession S;
};

// ---- meter ---------------------------------------------------------------------------------

struct TMeterCase {
  int Digits;
  std::uint32_t Levels;
  const char* ReadOut1;
  const char* ReadOut2;  // null: the second read-out and the bar are hidden
  int BarPosition, BarMax;
};

class MeterShows : public DisplayTest, public ::testing::WithParamInterface<TMeterCase> {};

TEST_P(MeterShows, ItsInputValueAfterASettle) {
  const TMeterCase& c = GetParam();
  TAnzeige* m = Meter(c.Digits);
  ASSERT_NE(m->ReadOut1, nullptr);
  ASSERT_NE(m->ReadOut2, nullptr);
  ASSERT_NE(m->LevelBar, nullptr);
  Drive(Wire(m), c.Levels);
  EXPECT_EQ(m->ReadOut1->Caption, c.ReadOut1);
  EXPECT_FALSE(m->Lamp->Visible);
  EXPECT_EQ(m->ReadOut2->Visible, c.ReadOut2 != nullptr);
  EXPECT_EQ(m->LevelBar->Visible, c.ReadOut2 != nullptr);
  if (c.ReadOut2) {
    EXPECT_EQ(m->ReadOut2->Caption, c.ReadOut2);
    EXPECT_EQ(m->LevelBar->Position, c.BarPosition);
    EXPECT_EQ(m->LevelBar->Max, c.BarMax);
  }
}

INSTANTIATE_TEST_SUITE_P(Display, MeterShows,
                         ::testing::Values(
                             // x0..x3 = 1, 0, 1, 1
                             TMeterCase{4, 0b1101, "Dh", "13d", 13, 16},
                             TMeterCase{3, 0b101, "5", nullptr, 0, 0},
                             TMeterCase{2, 0b11, "3", nullptr, 0, 0},
                             TMeterCase{16, 0xFFFF, "FFFFh", "65535d", 65535, 65536},
                             TMeterCase{8, 0xA0, "A0h", "160d", 160, 256},
                             // the bits are shown, never a sign; the bar's range stops at
                             // the largest int and a value beyond it leaves the bar alone
                             TMeterCase{32, 0xFFFFFFFF, "FFFFFFFFh", "4294967295d", 0, INT_MAX}));

TEST_F(DisplayTest, NewMeterStartsAtZeroWithOrWithoutSuffix) {
  TAnzeige* wide = Meter(4);
  TAnzeige* narrow = Meter(3);
  ASSERT_NE(wide->ReadOut1, nullptr);
  ASSERT_NE(narrow->ReadOut1, nullptr);
  EXPECT_EQ(wide->ReadOut1->Caption, "0h");
  EXPECT_EQ(wide->ReadOut2->Caption, "0d");
  EXPECT_EQ(narrow->ReadOut1->Caption, "0");
  EXPECT_FALSE(narrow->ReadOut2->Visible);
  EXPECT_EQ(wide->LevelBar->Max, 16);
  // The bar stands at the element's right, below the read-outs, 7 pixels above the bottom.
  EXPECT_EQ(wide->LevelBar->Left, 38);
  EXPECT_EQ(wide->LevelBar->Top, 53);
  EXPECT_EQ(wide->LevelBar->Top + wide->LevelBar->Height, wide->Height - 7);
}

TEST_F(DisplayTest, SingleInputMeterIsALampThatFollowsItsInput) {
  TAnzeige* m = Meter(1);
  EXPECT_TRUE(m->Lamp->Visible);
  EXPECT_EQ(m->LampImage, TAnzeige::LampOffImage);
  const std::vector<TClamp*> xs = Wire(m);
  Drive(xs, 1);
  EXPECT_EQ(m->LampImage, 38);
  EXPECT_TRUE(m->Lamp->Visible);
  ASSERT_NE(m->ReadOut1, nullptr);
  EXPECT_EQ(m->ReadOut1->Caption, "1");
  Drive(xs, 0);
  EXPECT_EQ(m->LampImage, 37);
  EXPECT_EQ(m->ReadOut1->Caption, "0");
}

TEST_F(DisplayTest, MeterGrowingPastThreeDigitsShowsSuffixesAndTheBar) {
  TAnzeige* m = Meter(3);
  Drive(Wire(m), 0b101);
  ASSERT_NE(m->WidthControl, nullptr);
  m->WidthControl->ClickDown();  // one clamp more, unconnected
  ASSERT_EQ(m->Digits, 4);
  EXPECT_EQ(m->ReadOut1->Caption, "5h");
  EXPECT_EQ(m->ReadOut2->Caption, "5d");
  EXPECT_TRUE(m->LevelBar->Visible);
  EXPECT_EQ(m->LevelBar->Max, 16);
  EXPECT_EQ(m->LevelBar->Position, 5);
  EXPECT_EQ(m->LevelBar->Top + m->LevelBar->Height, m->Height - 7);
  // Down to one input: the lamp takes over and the first read-out makes room for it.
  while (m->Digits > 1) m->WidthControl->ClickUp();
  EXPECT_TRUE(m->Lamp->Visible);
  EXPECT_EQ(m->LampImage, TAnzeige::LampOnImage);
  EXPECT_EQ(m->ReadOut1->Width, 10);
}

// ---- seven segments ------------------------------------------------------------------------

// The segments the decoder lights for 0..F, as letters.
const char* const kDigitSegments[16] = {
    "abcdef",  "bc",     "abdeg",  "abcdg", "bcfg", "acdfg", "acdefg", "abcf",
    "abcdefg", "abcdfg", "abcefg", "cdefg", "adef", "bcdeg", "adefg",  "aefg",
};

std::uint8_t Mask(const char* letters) {
  std::uint8_t m = 0;
  for (const char* p = letters; *p; ++p) m |= static_cast<std::uint8_t>(1u << (*p - 'a'));
  return m;
}

TEST_F(DisplayTest, DecoderLightsTheSegmentsOfEveryHexDigit) {
  TSevenSegments* d = Display(true);
  const std::vector<TClamp*> xs = Wire(d);
  ASSERT_EQ(xs.size(), 4u);
  for (std::uint32_t v = 0; v < 16; ++v) {
    Drive(xs, v);
    EXPECT_EQ(d->LitSegments(), Mask(kDigitSegments[v])) << "value " << v;
  }
}

struct TDirectCase {
  std::uint32_t Levels;  // bit i on x_i
  const char* Lit;
};

class DirectDisplay : public DisplayTest, public ::testing::WithParamInterface<TDirectCase> {};

TEST_P(DirectDisplay, EachInputDrivesItsSegment) {
  TSevenSegments* d = Display(false);
  const std::vector<TClamp*> xs = Wire(d);
  ASSERT_EQ(xs.size(), 7u);
  Drive(xs, GetParam().Levels);
  EXPECT_EQ(d->LitSegments(), Mask(GetParam().Lit));
}

INSTANTIATE_TEST_SUITE_P(Display, DirectDisplay,
                         ::testing::Values(TDirectCase{0b1000000, "g"}, TDirectCase{0b0000001, "a"},
                                           TDirectCase{0b0010100, "ce"},
                                           TDirectCase{0b1111111, "abcdefg"},
                                           // 7 on the raw inputs is not decoded
                                           TDirectCase{0b0000111, "abc"}));

std::string PenText(TColor c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Pen %06X 1", c);
  return buf;
}

// The pens the figure is drawn with, one per segment a..g, in drawing order.
std::vector<std::string> SegmentPens(const TRecordingPainter& p) {
  std::vector<std::string> pens;
  for (const std::string& call : p.Calls)
    if (call.rfind("Pen ", 0) == 0) pens.push_back(call);
  return pens;
}

TEST_F(DisplayTest, DecodedSevenLightsABCAndFOverTheBackground) {
  TSevenSegments* d = Display(true);
  Drive(Wire(d), 0b0111);  // x0..x3 = 1, 1, 1, 0
  d->Color = 0xC0FFEE;     // unlit segments vanish into whatever the background is
  TRecordingPainter p;
  d->PaintSegments(p);
  const std::string lit = PenText(clBlack);
  const std::string off = PenText(d->Color);
  EXPECT_EQ(SegmentPens(p), (std::vector<std::string>{lit, lit, lit, off, off, lit, off}));
  for (const std::string& call : p.Calls) EXPECT_NE(call.rfind("Text", 0), 0u) << call;
}

TEST_F(DisplayTest, SegmentFigureLiesOnTheGrid) {
  TSevenSegments* d = Display(false);
  TRecordingPainter p;
  d->PaintSegments(p);
  auto has = [&](const std::string& call) {
    return std::find(p.Calls.begin(), p.Calls.end(), call) != p.Calls.end();
  };
  // a: horizontal in cell (0,0), y = 30 from x = 27 to 44, with pointed ends (the grid starts
  // right of the 24-pixel input panel, so e and f are not hidden under it).
  EXPECT_TRUE(has("Line 28,30,44,30"));
  EXPECT_TRUE(has("Line 29,29,43,29"));
  EXPECT_TRUE(has("Line 29,31,43,31"));
  // b: vertical in cell (1,0), x = 44 from y = 30 to 47.
  EXPECT_TRUE(has("Line 44,31,44,47"));
  EXPECT_TRUE(has("Line 43,32,43,46"));
  EXPECT_TRUE(has("Line 45,32,45,46"));
  // d: horizontal in cell (0,2); c: vertical in cell (1,1); f: vertical in cell (0,0), its
  // left line clear of the panel.
  EXPECT_TRUE(has("Line 28,64,44,64"));
  EXPECT_TRUE(has("Line 44,48,44,64"));
  EXPECT_TRUE(has("Line 26,32,26,46"));
  // Undecoded, all segments unlit are white and the numbers 0..6 are written in white, size 5.
  EXPECT_TRUE(has("Font Arial 5"));
  int numbers = 0;
  for (const std::string& call : p.Calls)
    if (call.rfind("Text", 0) == 0) ++numbers;
  EXPECT_EQ(numbers, 7);
  EXPECT_EQ(SegmentPens(p), std::vector<std::string>(7, PenText(clWhite)));
}

TEST_F(DisplayTest, DecoderSwitchKeepsLowDriversAndDropsTheUpperClamps) {
  TSevenSegments* d = Display(false);
  const std::vector<TClamp*> xs = Wire(d);
  K().Modified = false;
  ASSERT_NE(d->DecoderButton, nullptr);
  EXPECT_EQ(d->DecoderButton->Caption, "d");
  EXPECT_EQ(d->DecoderButton->FontSize, 7);
  EXPECT_EQ(d->DecoderButton->Hint(), "Decoder on/off");

  d->DecoderButton->Click();  // down: decoder on
  EXPECT_TRUE(d->DecoderButton->Down);
  EXPECT_TRUE(d->Decoder);
  EXPECT_EQ(d->Digits, 4);
  ASSERT_EQ(d->InputPanel().ClampCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d->InputPanel().Clamp(i)->Source, xs[i]) << i;
  EXPECT_EQ(d->Height, 15 + 4 * 16 + 1);
  EXPECT_TRUE(K().Modified);
  EXPECT_EQ(K().Check(), "");
  Drive(xs, 0b0001001);  // x0 and the former x3: decoded 9
  EXPECT_EQ(d->LitSegments(), Mask("abcdfg"));

  K().Modified = false;
  d->DecoderButton->Click();  // up: decoder off, three new unconnected inputs
  EXPECT_FALSE(d->Decoder);
  EXPECT_EQ(d->Digits, 7);
  ASSERT_EQ(d->InputPanel().ClampCount(), 7);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d->InputPanel().Clamp(i)->Source, xs[i]) << i;
  for (int i = 4; i < 7; ++i) {
    EXPECT_EQ(d->InputPanel().Clamp(i)->Source, nullptr) << i;
    EXPECT_EQ(d->InputPanel().Clamp(i)->Caption, "x" + std::to_string(i));
  }
  EXPECT_EQ(d->Height, 15 + 7 * 16 + 1);
  EXPECT_TRUE(K().Modified);
  EXPECT_EQ(K().Check(), "");
  Drive(xs, 0b1111111);  // x4..x6 now read nothing
  EXPECT_EQ(d->LitSegments(), Mask("abcd"));
}

TEST_F(DisplayTest, DisplayBuiltWithTheDecoderHasFourInputsAndItsButtonDown) {
  TSevenSegments* d = Display(true);
  EXPECT_TRUE(d->DecoderButton->Down);
  EXPECT_EQ(d->Digits, 4);
  EXPECT_EQ(d->InputPanel().ClampCount(), 4);
  ASSERT_NE(d->SegmentBox, nullptr);
  // The drawing surface lies under everything else, so the clamps keep the mouse.
  EXPECT_EQ(d->IndexOfChild(d->SegmentBox), 0);
}

}  // namespace
}  // namespace qel::test

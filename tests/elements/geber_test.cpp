// The source and the common parts of the special elements: the controls of each kind, value
// entry through the hex and decimal entries and the slider, output clamp clicks, and changing
// the clamp count with the width control and the digits dialog.

#include "elements/geber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/engine.h"
#include "elements/elementtable.h"
#include "elements/schieber.h"
#include "platform/inifile.h"
#include "platform/stdctrls.h"
#include "session.h"
#include "tempdir.h"
#include "world.h"

namespace qel::test {
namespace {

// Each test gets its own world with a shown circuit, and a temporary folder for the ini file that
// Make builds elements from.
class GeberTest : public ::testing::Test {
 protected:
  // A special element of `kind` with `digits` on the shown circuit, built as a file would.
  TGeber* Make(std::uint8_t kind, int digits = 4, int value = 0) {
    TGUIDeviceLst& k = *W.Circuit;
    TGeber* e;
    {
      // The ini lives only inside this block. CreateSpecialElement reads Dig and Val from section
      // dev0 the way the loader does.
      TIniFile ini(Dir.File("keys.ini"));
      ini.WriteInteger("dev0", "Dig", digits);
      ini.WriteInteger("dev0", "Val", value);
      e = CreateSpecialElement(kind, k.Board, k, k.NextId(), &ini, "dev0");
    }
    // Marked visible like an element placed on the shown circuit, then added so it takes part in
    // recalculation.
    e->Visible = true;
    k.Add(e);
    return e;
  }
  // Y gives output clamp i of an element and X gives input clamp i; both take clamps by position,
  // not by caption.
  static TClamp* Y(TGeber* e, int i) { return e->OutputPanel().Clamp(i); }
  static TClamp* X(TGeber* e, int i) { return e->InputPanel().Clamp(i); }
  // A gate whose first input reads `driver`.
  TNOR* Reader(TClamp* driver) {
    // An Or gate with its first input reading the driver, so the test can see whether a new level
    // reached a reader through In0->Value.
    TNOR* g = W.Gate(dkOr);
    g->In0->Source = driver;
    return g;
  }
  // Sends one character at a time through TypeChar, so the key filter runs on each character as if
  // it were typed.
  static void Type(TEdit* e, const std::string& text) {
    for (char c : text) e->TypeChar(c);
  }

  TTempDir Dir;
  TWorld W;
};

// Every kind is built with 11 digits, and the table says which optional controls exist; a control
// that is absent is a null pointer.
TEST_F(GeberTest, EachKindHasItsControls) {
  struct {
    std::uint8_t Kind;
    bool Entries, ValueSlider, Width, ReadOuts, Bar;
  } cases[] = {
      {dkSource, true, true, true, false, false},
      {dkMeter, false, false, true, true, true},
      {dkSevenSegments, false, false, false, false, false},
      {dkRam, false, false, false, false, false},
      {dkShiftRegister, false, false, true, false, false},
      {dkRandom, false, false, true, true, false},
      {dkParInput, false, false, false, false, false},
      {dkParOutput, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    TGeber* e = Make(c.Kind, 11);
    SCOPED_TRACE(e->CaptionText());
    EXPECT_EQ(e->HexEntry != nullptr, c.Entries);
    EXPECT_EQ(e->DecEntry != nullptr, c.Entries);
    if (c.Kind != dkShiftRegister && c.Kind != dkRam) {  // theirs is a view scroll bar
      EXPECT_EQ(e->Slider != nullptr, c.ValueSlider);
    }
    EXPECT_EQ(e->WidthControl != nullptr, c.Width);
    EXPECT_EQ(e->ReadOut1 != nullptr, c.ReadOuts);
    EXPECT_EQ(e->ReadOut2 != nullptr, c.ReadOuts);
    EXPECT_EQ(e->LevelBar != nullptr, c.Bar);
    if (e->WidthControl) {
      EXPECT_EQ(e->WidthControl->Hint(), "Digits");
      EXPECT_TRUE(e->WidthControl->Visible);
    }
  }
}

// With 2 digits the hex entry alone is shown, and with 3 the decimal entry appears as well. An
// element built directly inside a macro element hides its entries, slider and width control, yet
// its value 3 still reaches its hex text and outputs.
TEST_F(GeberTest, SourceControlsShowOnlyOnTheShownCircuit) {
  TGeber* shown = Make(dkSource, 2);
  EXPECT_TRUE(shown->HexEntry->Visible);
  EXPECT_FALSE(shown->DecEntry->Visible);  // two digits fit the hex entry alone
  EXPECT_TRUE(shown->Slider->Visible);
  EXPECT_TRUE(Make(dkSource, 3)->DecEntry->Visible);
  TMAKRO* m = W.Makro(0, 0);
  TGeber inner(m->Inner->Board, W.Ctx, 1, m->Inner.get(), 4, 3);
  EXPECT_FALSE(inner.HexEntry->Visible);
  EXPECT_FALSE(inner.Slider->Visible);
  EXPECT_FALSE(inner.WidthControl->Visible);
  EXPECT_EQ(inner.HexEntry->Text(), "3");
  EXPECT_EQ(inner.OutputPanel().ReadValue(), 3);
}

// Typing 1F gives 31, which the entries keep whole, while the four outputs hold only 31 & 15 = 15.
// The slider position is Max minus the value, 15 - 15 = 0.
TEST_F(GeberTest, HexValueWiderThanTheOutputsKeepsItsLowBits) {
  TGeber* e = Make(dkSource, 4);
  TNOR* g = Reader(Y(e, 3));
  Type(e->HexEntry, "1F");
  EXPECT_EQ(e->HexEntry->Text(), "1F");
  EXPECT_EQ(e->DecEntry->Text(), "31");
  EXPECT_EQ(e->OutputPanel().ReadValue(), 15);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Y(e, i)->Value, HIGH) << i;
  EXPECT_EQ(g->In0->Value, HIGH);     // the circuit settled
  EXPECT_EQ(e->Slider->Position, 0);  // the thumb stops at the top
}

// The start value 0xA is binary 1010, so y1 is HIGH before the Backspace.
TEST_F(GeberTest, ClearingTheHexEntryDrivesZero) {
  TGeber* e = Make(dkSource, 4, 0xA);
  TNOR* g = Reader(Y(e, 1));
  Recalculate(*W.Circuit);
  ASSERT_EQ(g->In0->Value, HIGH);
  e->HexEntry->TypeChar('\b');
  // Empty means 0, and the decimal entry's answer writes that back.
  EXPECT_EQ(e->HexEntry->Text(), "0");
  EXPECT_EQ(e->DecEntry->Text(), "0");
  EXPECT_EQ(e->OutputPanel().ReadValue(), 0);
  EXPECT_EQ(g->In0->Value, LOW);
  EXPECT_EQ(e->Slider->Position, 15);
}

// Each row builds a fresh source with the start value, sends one character or key to the hex or
// decimal entry, and then checks both texts and the outputs. For example, typing 'C' after "1"
// gives 1C = 28, and the outputs show 28 & 15 = 12. A '+' or '-' steps the value by one, and the
// arrow keys do the same.
TEST_F(GeberTest, KeyFilterOfTheEntries) {
  enum TAction { Char, Key };
  struct {
    bool Hex;
    int Start;
    TAction Action;
    int What;
    const char* HexText;
    const char* DecText;
    int Outputs;
  } cases[] = {
      {true, 0, Char, 'a', "A", "10", 10},   // upper-cased, leading zero dropped
      {true, 0, Char, '7', "7", "7", 7},     //
      {true, 1, Char, 'C', "1C", "28", 12},  // wider than the four outputs
      {true, 0, Char, 'g', "0", "0", 0},     // not a hex digit
      {true, 0, Char, ' ', "0", "0", 0},     //
      {true, 0, Char, '+', "1", "1", 1},     // steps instead of reaching the entry
      {true, 15, Char, '+', "F", "15", 15},  // already at the maximum
      {true, 3, Char, '-', "2", "2", 2},     //
      {true, 0, Char, '-', "0", "0", 0},     // already 0
      {true, 0, Char, '\b', "0", "0", 0},    // Backspace on "0" leaves it
      {true, 0, Key, vkBack, "0", "0", 0},   //
      {true, 5, Key, vkUp, "6", "6", 6},     //
      {true, 5, Key, vkDown, "4", "4", 4},   //
      {false, 0, Char, '9', "9", "9", 9},    //
      {false, 0, Char, 'a', "0", "0", 0},    // the decimal entry takes no letters
      {false, 0, Char, 'A', "0", "0", 0},    //
      {false, 2, Char, '+', "3", "3", 3},    //
      {false, 2, Char, '-', "1", "1", 1},    //
      {false, 0, Char, '\b', "0", "0", 0},   //
      {false, 0, Key, vkDown, "0", "0", 0},  //
      {false, 14, Key, vkUp, "F", "15", 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Hex ? "hex " : "dec ") + std::to_string(c.Start) + " " +
                 std::to_string(c.What));
    TGeber* e = Make(dkSource, 4, c.Start);
    TEdit* entry = c.Hex ? e->HexEntry : e->DecEntry;
    if (c.Action == Char)
      entry->TypeChar(static_cast<char>(c.What));
    else
      entry->PressKey(c.What);
    EXPECT_EQ(e->HexEntry->Text(), c.HexText);
    EXPECT_EQ(e->DecEntry->Text(), c.DecText);
    EXPECT_EQ(e->OutputPanel().ReadValue(), c.Outputs);
  }
}

// The position is Max minus the value, so 15 - 5 = 10 and 255 - 200 = 55. In this table
// LargeChange is (Max + 1) / 16 with a floor of 1, so 65536 / 16 = 4096. Scrolling to 0 drives the
// largest value and scrolling to Max drives 0.
TEST_F(GeberTest, SliderRangeAndPosition) {
  struct {
    int Digits, Value, Max, Position, LargeChange;
  } cases[] = {
      {1, 1, 1, 0, 1},
      {4, 5, 15, 10, 1},
      {8, 200, 255, 55, 16},
      {16, 1, 65535, 65534, 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Digits);
    TGeber* e = Make(dkSource, c.Digits, c.Value);
    EXPECT_EQ(e->Slider->Min, 0);
    EXPECT_EQ(e->Slider->Max, c.Max);
    EXPECT_EQ(e->Slider->Position, c.Position);
    EXPECT_EQ(e->Slider->LargeChange, c.LargeChange);
    e->Slider->Scroll(0);  // the top is the largest value
    EXPECT_EQ(e->OutputPanel().ReadValue(), c.Max);
    EXPECT_EQ(e->DecEntry->Text(), std::to_string(c.Max));
    e->Slider->Scroll(c.Max);
    EXPECT_EQ(e->HexEntry->Text(), "0");
    EXPECT_EQ(e->OutputPanel().ReadValue(), 0);
  }
}

// A click toggles one bit. y2 sets 4, so the slider sits at 15 - 4 = 11, and a second click on y2
// clears the bit again.
TEST_F(GeberTest, ClickingAnOutputClampOfASourceSetsItsBit) {
  TGeber* e = Make(dkSource, 4);
  TNOR* g = Reader(Y(e, 2));
  e->OutputClampClicked(Y(e, 2));
  EXPECT_EQ(e->OutputPanel().ReadValue(), 4);
  EXPECT_EQ(e->HexEntry->Text(), "4");
  EXPECT_EQ(e->DecEntry->Text(), "4");
  EXPECT_EQ(e->Slider->Position, 11);
  EXPECT_EQ(g->In0->Value, HIGH);
  e->OutputClampClicked(Y(e, 2));
  EXPECT_EQ(e->HexEntry->Text(), "0");
  EXPECT_EQ(g->In0->Value, LOW);
}

// A click on output 0 of the random element drives 1, shows it as 1h and recalculates the reader.
// A click on output 3 of the parallel input leaves that clamp LOW.
TEST_F(GeberTest, ClickingOutputsOfOtherKinds) {
  TGeber* random = Make(dkRandom, 4);
  TNOR* g = Reader(Y(random, 0));
  random->OutputClampClicked(Y(random, 0));
  EXPECT_EQ(random->OutputPanel().ReadValue(), 1);
  EXPECT_EQ(random->ReadOut1->Caption, "1h");
  EXPECT_EQ(g->In0->Value, HIGH);  // recalculated
  TGeber* port = Make(dkParInput);
  port->OutputClampClicked(Y(port, 3));
  EXPECT_EQ(Y(port, 3)->Value, LOW);
}

// The desktop program forwards clicks and focus on the element's own controls.
TEST_F(GeberTest, ActivatingAControlMakesTheElementCurrent) {
  // Previous keeps the element that was current before the last change.
  TGUIDeviceLst& k = *W.Circuit;
  TGeber* source = Make(dkSource, 4);
  TGeber* meter = Make(dkMeter, 4);
  EXPECT_TRUE(source->ControlActivated());
  EXPECT_EQ(k.Current, source);
  EXPECT_TRUE(meter->ControlActivated());
  EXPECT_EQ(k.Current, meter);
  EXPECT_EQ(k.Previous, source);
  source->Resizing = true;  // a clamp step makes it current itself, before it sets the flag
  EXPECT_FALSE(source->ControlActivated());
  EXPECT_EQ(k.Current, meter);
  source->Resizing = false;
  // A source that becomes current gives the focus to its hex entry, unless the decimal entry
  // has it.
  EXPECT_EQ(source->FocusOnSelect(nullptr), source->HexEntry);
  EXPECT_EQ(source->FocusOnSelect(source->HexEntry), source->HexEntry);
  EXPECT_EQ(source->FocusOnSelect(source->DecEntry), nullptr);
  EXPECT_EQ(meter->FocusOnSelect(nullptr), nullptr);
  // A clamp step makes the element current.
  ASSERT_TRUE(source->AddValueClamp());
  EXPECT_EQ(k.Current, source);
}

// The host's event hook runs while the slider applies its value, so it can catch Busy being set.
// Busy is cleared afterwards, unless it was already set when the apply began.
TEST_F(GeberTest, ApplyValueKeepsBusyForItsDurationOnly) {
  TGeber* e = Make(dkSource, 4);
  Reader(Y(e, 0));
  bool busySeen = false;
  W.Host.OnProcessEvents = [&] { busySeen = busySeen || e->Busy; };
  e->Slider->Scroll(14);
  EXPECT_TRUE(busySeen);
  EXPECT_FALSE(e->Busy);
  e->Busy = true;  // a dialog of the element is open: it stays marked
  e->Slider->Scroll(13);
  EXPECT_TRUE(e->Busy);
}

// While the context is loading, or while the element is resizing, neither the entries nor the
// slider change the outputs, so the value stays at 2.
TEST_F(GeberTest, EntriesApplyNothingWhileGuarded) {
  TGeber* e = Make(dkSource, 4, 2);
  W.Ctx.Loading = true;
  e->HexEntry->SetText("7");
  EXPECT_EQ(e->OutputPanel().ReadValue(), 2);
  W.Ctx.Loading = false;
  e->Resizing = true;
  e->DecEntry->SetText("9");
  e->Slider->Scroll(0);
  EXPECT_EQ(e->OutputPanel().ReadValue(), 2);
}

// Val 171 is AB in hex, and the slider sits at 255 - 171 = 84 on an 8-digit source.
TEST(GeberFile, LoadedSourceShowsItsValueEverywhere) {
  TSession s;
  ASSERT_TRUE(s.Open(s.Dir.Write("src.qel", "[dev0]\nType=6\nid=0\nDig=8\nVal=171\n")));
  auto* e = static_cast<TGeber*>(s.Circuit().Item(0));
  EXPECT_EQ(e->HexEntry->Text(), "AB");
  EXPECT_EQ(e->DecEntry->Text(), "171");
  EXPECT_EQ(e->Slider->Position, 255 - 171);
  EXPECT_EQ(e->OutputPanel().ReadValue(), 171);
  EXPECT_TRUE(e->HexEntry->Visible);
}

// ClickUp lowers Digits and ClickDown raises it. Each step changes Height by 16 and is refused at
// the limits, with Modified left false. For example, a shift register at 11 stepped down goes to
// 12 digits: it then has 12 inputs and 12 - 3 = 9 outputs, and is 16 pixels taller.
TEST_F(GeberTest, WidthControlStepsWithinTheLimits) {
  struct {
    std::uint8_t Kind;
    int Digits;
    bool Up;
    int After;
  } cases[] = {
      {dkSource, 1, true, 1},          {dkSource, 16, false, 16},
      {dkSource, 4, false, 5},         {dkSource, 4, true, 3},
      {dkMeter, 1, true, 1},           {dkMeter, 16, false, 16},
      {dkMeter, 4, true, 3},           {dkRandom, 16, false, 16},
      {dkRandom, 2, false, 3},         {dkShiftRegister, 35, false, 35},
      {dkShiftRegister, 4, true, 4},   {dkShiftRegister, 11, false, 12},
      {dkShiftRegister, 11, true, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Kind) + " " + std::to_string(c.Digits) +
                 (c.Up ? " up" : " down"));
    TGeber* e = Make(c.Kind, c.Digits);
    W.Circuit->Modified = false;
    const int height = e->Height;
    if (c.Up)
      e->WidthControl->ClickUp();
    else
      e->WidthControl->ClickDown();
    EXPECT_EQ(e->Digits, c.After);
    const bool changed = c.After != c.Digits;
    EXPECT_EQ(W.Circuit->Modified, changed);
    EXPECT_EQ(e->Height, height + 16 * (c.After - c.Digits));
    EXPECT_FALSE(e->Resizing);
    // A shift register has three control inputs that give no value output, so its outputs are
    // Digits - 3. Meter outputs and source or random inputs are left unchecked.
    const int values = c.Kind == dkShiftRegister ? c.After - 3 : c.After;
    if (c.Kind != dkMeter) {
      EXPECT_EQ(e->OutputPanel().ClampCount(), values);
    }
    if (c.Kind != dkSource && c.Kind != dkRandom) {
      EXPECT_EQ(e->InputPanel().ClampCount(), c.After);
    }
    if (changed) {
      EXPECT_EQ(W.Circuit->Current, e);
    }
  }
}

// At 3 digits the value 7 becomes 7 & 3 = 3 when stepped to 2 digits, so the slider is at 3 - 3 =
// 0. Stepping back to 3 gives a Max of 7 and a position of 7 - 3 = 4, and the new y2 starts LOW.
TEST_F(GeberTest, SourceStepKeepsEntriesSliderAndReadersInStep) {
  TGeber* e = Make(dkSource, 3, 7);
  ASSERT_TRUE(e->DecEntry->Visible);
  TNOR* g = Reader(Y(e, 2));
  e->WidthControl->ClickUp();
  // y2 is gone: its reader is disconnected, and the value is what the two clamps hold.
  EXPECT_EQ(g->In0->Source, nullptr);
  EXPECT_EQ(g->In0->Value, LOW);
  EXPECT_EQ(e->HexEntry->Text(), "3");
  EXPECT_EQ(e->Slider->Max, 3);
  EXPECT_EQ(e->Slider->Position, 0);
  EXPECT_FALSE(e->DecEntry->Visible);
  e->WidthControl->ClickDown();
  EXPECT_TRUE(e->DecEntry->Visible);
  EXPECT_EQ(e->Slider->Max, 7);
  EXPECT_EQ(e->Slider->Position, 4);
  EXPECT_EQ(Y(e, 2)->Caption, "y2");
  EXPECT_EQ(Y(e, 2)->Value, LOW);
}

TEST_F(GeberTest, MeterReadOutsFollowTheDigits) {
  TGeber* e = Make(dkMeter, 4);
  EXPECT_TRUE(e->ReadOut2->Visible);
  EXPECT_TRUE(e->LevelBar->Visible);
  e->WidthControl->ClickUp();
  EXPECT_FALSE(e->ReadOut2->Visible);
  EXPECT_FALSE(e->LevelBar->Visible);
}

// A shift register that counts its clock edges instead of shifting.
class TCountingRegister : public TSchieber {
 public:
  // Counts clock edges instead of shifting, so the test can prove that moving the clock wire fires
  // no edge.
  TCountingRegister(TDeviceLst& k, TAppContext& ctx, int digits)
      : TSchieber(k.Board, ctx, k.NextId(), &k, digits, false, "", 0, 1) {}
  void ClockEdge(TClamp*) noexcept override { ++Clocks; }
  int Clocks = 0;
};

// With 6 digits, x0 to x2 are data, x3 is c/d, x4 is r/w and x5 is clk, giving 3 outputs. A step
// inserts or removes a data input below the control inputs, and the control inputs keep their
// sources as they move.
TEST_F(GeberTest, ShiftRegisterControlInputsKeepTheirDrivers) {
  auto* r = new TCountingRegister(*W.Circuit, W.Ctx, 6);
  r->Visible = true;
  W.Circuit->Add(r);
  TNOR* high = W.Gate(dkNor);  // unconnected inputs: its output is HIGH
  TNOR* data = W.Gate(dkNor);
  TNOR* control = W.Gate(dkNor);
  X(r, 0)->Source = data->Out;
  X(r, 3)->Source = control->Out;  // c/d
  X(r, 5)->Source = high->Out;     // clk
  TNOR* reader = Reader(Y(r, 2));
  Recalculate(*W.Circuit);
  ASSERT_EQ(X(r, 5)->Value, HIGH);
  r->Clocks = 0;

  // Going to 7 digits shifts c/d, r/w and clk up by one, and leaves a new unconnected x3.
  r->WidthControl->ClickDown();
  ASSERT_EQ(r->InputPanel().ClampCount(), 7);
  EXPECT_EQ(r->Digits, 7);
  EXPECT_EQ(X(r, 0)->Source, data->Out);
  EXPECT_EQ(X(r, 3)->Source, nullptr);  // the new data input
  EXPECT_EQ(X(r, 3)->Caption, "x3");
  EXPECT_EQ(X(r, 4)->Source, control->Out);
  EXPECT_EQ(X(r, 4)->Caption, "c/d");
  EXPECT_EQ(X(r, 5)->Caption, "r/w");
  EXPECT_EQ(X(r, 6)->Source, high->Out);
  EXPECT_EQ(X(r, 6)->Caption, "clk");
  EXPECT_EQ(r->OutputPanel().ClampCount(), 4);
  EXPECT_EQ(r->Clocks, 0);  // the clock wire moved; it did not rise

  // Two steps up leave 5 inputs and 2 outputs, and Check returns an empty text when the circuit
  // stays consistent.
  r->WidthControl->ClickUp();
  r->WidthControl->ClickUp();
  ASSERT_EQ(r->InputPanel().ClampCount(), 5);
  EXPECT_EQ(X(r, 0)->Source, data->Out);
  EXPECT_EQ(X(r, 2)->Source, control->Out);
  EXPECT_EQ(X(r, 2)->Caption, "c/d");
  EXPECT_EQ(X(r, 4)->Source, high->Out);
  EXPECT_EQ(r->OutputPanel().ClampCount(), 2);
  EXPECT_EQ(reader->In0->Source, nullptr);  // y2 went with the second step
  EXPECT_EQ(r->Clocks, 0);
  EXPECT_EQ(W.Circuit->Check(), "");
}

// The dialog offers the current digits as its default and shows the kind's range in its prompt. An
// answer outside the range, one that is not a number, a cancel given as nullopt, or the same value
// each leave Digits and Modified unchanged, and the call returns false. For a source the slider
// Max then follows 2^digits - 1, so 7 digits give 127.
TEST_F(GeberTest, DigitsDialog) {
  struct {
    std::uint8_t Kind;
    int Digits;
    std::optional<std::string> Answer;
    int After;
    const char* Prompt;
  } cases[] = {
      {dkShiftRegister, 11, "2", 11, "Digits (Clamps) 4...35:"},
      {dkShiftRegister, 11, "35", 35, "Digits (Clamps) 4...35:"},
      {dkSource, 4, "7", 7, "Digits (Clamps) 1...16:"},
      {dkSource, 4, "1", 1, "Digits (Clamps) 1...16:"},
      {dkSource, 4, "0", 4, "Digits (Clamps) 1...16:"},
      {dkSource, 4, "17", 4, "Digits (Clamps) 1...16:"},
      {dkSource, 4, "4", 4, "Digits (Clamps) 1...16:"},
      {dkSource, 4, "x", 4, "Digits (Clamps) 1...16:"},
      {dkSource, 4, std::nullopt, 4, "Digits (Clamps) 1...16:"},
      {dkRandom, 4, "16", 16, "Digits (Clamps) 1...16:"},
      {dkMeter, 4, "2", 2, "Digits (Clamps) 1...16:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Kind) + " " + c.Answer.value_or("cancel"));
    TGeber* e = Make(c.Kind, c.Digits, 5);
    W.Circuit->Modified = false;
    W.Host.InputAnswers.push_back(c.Answer);
    EXPECT_EQ(e->ChangeDigitsDialog(), c.After != c.Digits);
    ASSERT_FALSE(W.Host.Queries.empty());
    EXPECT_EQ(W.Host.Queries.back().Caption, "Digits");
    EXPECT_EQ(W.Host.Queries.back().Prompt, c.Prompt);
    EXPECT_EQ(W.Host.Queries.back().Default, std::to_string(c.Digits));
    EXPECT_EQ(e->Digits, c.After);
    EXPECT_EQ(W.Circuit->Modified, c.After != c.Digits);
    if (c.Kind == dkSource) {
      EXPECT_EQ(e->OutputPanel().ClampCount(), c.After);
      EXPECT_EQ(e->Slider->Max, (1 << c.After) - 1);
    }
  }
  // A RAM's digits cannot be changed through the dialog.
  EXPECT_FALSE(Make(dkRam)->ChangeDigitsDialog());
}

}  // namespace
}  // namespace qel::test

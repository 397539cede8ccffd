// The clocked elements that take their outputs from outside the circuit: the random generator
// (the program's seeded generator) and the parallel-port elements (a fake port library that
// records every register access).

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "elements/pio.h"
#include "elements/random.h"
#include "platform/numtext.h"
#include "platform/portlib.h"
#include "world.h"

namespace qel::test {
namespace {

// Counts clock edges and passes them on.
class TCountingRandom : public TRandom {
 public:
  using TRandom::TRandom;
  // Counting before delegating lets the edge test check that a rising edge reaches ClockEdge
  // exactly once and that the falling edge leaves the count unchanged.
  void ClockEdge(TClamp* clamp) noexcept override {
    ++Edges;
    TRandom::ClockEdge(clamp);
  }
  // Number of ClockEdge calls since construction; only the tests read it.
  int Edges = 0;
};

// A shown circuit whose external inputs drive an element's inputs.
class TClocked : public ::testing::Test {
 protected:
  // Constructs T on the circuit's board with the next free id and the extra arguments, then marks
  // it visible before adding it, as on a shown circuit.
  template <typename T, typename... Args>
  T* Place(Args... args) {
    TGUIDeviceLst& k = *W.Circuit;
    auto* e = new T(k.Board, W.Ctx, k.NextId(), &k, args...);
    e->Visible = true;
    k.Add(e);
    return e;
  }
  // External input clamps wired to the element's inputs, one each.
  std::vector<TClamp*> Drive(TGeber* e) {
    // One new external input per input clamp, in clamp order, so xs[i] drives input i and
    // xs.back() drives the last input, which the tests treat as the clock; the closing Recalculate
    // settles the wiring before the first Set.
    std::vector<TClamp*> xs;
    for (int i = 0; i < e->InputPanel().ClampCount(); ++i) {
      xs.push_back(W.X());
      TWorld::Wire(e->InputPanel().Clamp(i), xs.back());
    }
    Recalculate(*W.Circuit);
    return xs;
  }
  void Set(TClamp* x, TLevel level) {
    // Each level change is followed by a full settle, so any clock edge it causes has been handled
    // before the next assertion.
    SetValue(x, level);
    Recalculate(*W.Circuit);
  }
  // A full clock cycle on the element's last input.
  void Pulse(const std::vector<TClamp*>& xs) {
    // HIGH then LOW, each settled on its own, so the rising and the falling edge arrive in
    // separate settles.
    Set(xs.back(), HIGH);
    Set(xs.back(), LOW);
  }

  // World shared by every test of the fixture: circuit, context (generator, loading flag,
  // messages) and the X()/Y() factories for external inputs and readers.
  TWorld W;
};

using RandomTest = TClocked;

TEST_F(RandomTest, RisingEdgeDrawsOneWordFallingEdgeNothing) {
  // Four outputs, so every draw lies in 0..15, the same range as the distribution at 220.
  auto* r = Place<TCountingRandom>(4);
  // Reads output 3, the top bit of the word; the check after the loop expects (expected >> 3) & 1
  // there.
  TClamp* seen = W.Y();  // a reader outside: the settle must carry the new word on
  TWorld::Wire(seen, r->OutputPanel().Clamp(3));
  const std::vector<TClamp*> xs = Drive(r);
  ASSERT_TRUE(r->ReadOut1 && r->ReadOut2);
  EXPECT_EQ(
      (std::vector<int>{r->ReadOut1->Left, r->ReadOut1->Top, r->ReadOut2->Left, r->ReadOut2->Top}),
      (std::vector<int>{2, 33, 2, 49}));
  EXPECT_TRUE(r->ReadOut1->FontBold());
  EXPECT_EQ(r->ReadOut1->Caption + r->ReadOut2->Caption, "");  // empty until the first value
  // The shared generator and a twin are seeded alike, so the element's draws match the twin's only
  // if it takes one value per rising edge from the context's generator over 0..15.
  W.Ctx.Random.seed(1);
  std::mt19937 twin(1);
  std::uniform_int_distribution<std::uint32_t> draw(0, 15);
  std::uint32_t expected = 0;
  std::uint32_t ored = 0;
  for (int edges = 1; edges <= 4; ++edges) {
    // Predicts the word the next rising edge must put on the outputs and show in both readouts,
    // hex with "h" and decimal with "d".
    expected = draw(twin);
    // Collects the drawn bits, so the final check can require that at least one word was nonzero
    // and the outputs really moved.
    ored |= expected;
    Set(xs.back(), HIGH);
    EXPECT_EQ(r->Edges, edges);
    EXPECT_EQ(static_cast<std::uint32_t>(r->OutputPanel().ReadValue()), expected) << edges;
    EXPECT_EQ(r->ReadOut1->Caption, HexText(expected) + "h");
    EXPECT_EQ(r->ReadOut2->Caption, std::to_string(expected) + "d");
    // Snapshot of the generator after the rise; comparing it after the fall shows that the falling
    // edge draws nothing.
    const std::mt19937 afterRise = W.Ctx.Random;
    Set(xs.back(), LOW);
    EXPECT_EQ(r->Edges, edges);
    EXPECT_EQ(W.Ctx.Random, afterRise);
    EXPECT_EQ(static_cast<std::uint32_t>(r->OutputPanel().ReadValue()), expected) << edges;
  }
  ASSERT_NE(ored, 0u);  // the outputs did change
  EXPECT_EQ(seen->Value, (expected >> 3) & 1u);
  // Four outputs: the decimal readout is shown, matching the Digits > 3 rule of the range test.
  EXPECT_TRUE(r->ReadOut2->Visible);
}

struct TRangeCase {
  // Output count; Max is the largest word it can hold, 2^Digits - 1 (3 digits: 7).
  int Digits;
  std::uint32_t Max;
};

class RandomRange : public TClocked, public ::testing::WithParamInterface<TRangeCase> {};

TEST_P(RandomRange, DrawsStayWithinTheOutputsAndReachTheirTop) {
  const TRangeCase c = GetParam();
  // 400 pulses are enough for the top half of each range to appear; the assertions below need no
  // exact sequence, only seed 7.
  auto* r = Place<TRandom>(c.Digits);
  const std::vector<TClamp*> xs = Drive(r);
  W.Ctx.Random.seed(7);
  std::set<std::uint32_t> values;
  std::uint32_t largest = 0;
  ASSERT_NE(r->ReadOut2, nullptr);
  for (int i = 0; i < 400; ++i) {
    Pulse(xs);
    const auto v = static_cast<std::uint32_t>(r->OutputPanel().ReadValue());
    ASSERT_LE(v, c.Max);
    ASSERT_EQ(r->ReadOut2->Caption, std::to_string(v) + "d");
    values.insert(v);
    largest = std::max(largest, v);
  }
  // With one output, both 0 and 1 must occur.
  if (c.Digits == 1) {
    EXPECT_EQ(values, (std::set<std::uint32_t>{0, 1}));
  }
  // Uniform over the whole range: the top half is reached.
  EXPECT_GT(largest, c.Max / 2);
  // The decimal readout exists for every width but is shown only above three outputs: hidden for 1
  // and 3, shown for 16.
  EXPECT_EQ(r->ReadOut2->Visible, c.Digits > 3);
}

// Widths 1, 3 and 16, with maxima 1, 7 and 65535.
INSTANTIATE_TEST_SUITE_P(Digits, RandomRange,
                         ::testing::Values(TRangeCase{1, 1}, TRangeCase{3, 7},
                                           TRangeCase{16, 65535}));

TEST_F(RandomTest, NoDrawWhileLoadingOrClearing) {
  auto* r = Place<TRandom>(8);
  W.Ctx.Random.seed(3);
  const std::mt19937 before = W.Ctx.Random;
  // First pass sets loading alone, second sets clearing alone, so each flag must block the draw on
  // its own.
  for (bool loading : {true, false}) {
    W.Ctx.Loading = loading;
    W.Circuit->fJustClearing = !loading;
    // ClockEdge is called directly with input clamp 0, without a settle, so only the two flags can
    // prevent the draw.
    r->ClockEdge(r->InputPanel().Clamp(0));
    EXPECT_EQ(W.Ctx.Random, before) << loading;
    // No draw also means the outputs keep their initial 0.
    EXPECT_EQ(r->OutputPanel().ReadValue(), 0) << loading;
  }
  W.Ctx.Loading = false;
  W.Circuit->fJustClearing = false;
  // With both flags off the same direct call does advance the generator, so the equality above is
  // not because ClockEdge never draws.
  r->ClockEdge(r->InputPanel().Clamp(0));
  EXPECT_NE(W.Ctx.Random, before);
}

// The fake port library, loaded as the program loads a real one; its FakePort* functions
// set registers and read the record.
class PioTest : public TClocked {
 protected:
  void SetUp() override {
    // The test opens the fake library itself to reach its FakePort* control functions; Bind at 308
    // must reach the same loaded library, since the record read back here comes from the accesses
    // made through Port.
    fHandle = ::dlopen(QEL_FAKEPORT, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(fHandle, nullptr) << ::dlerror();
    Reset = Fn<void (*)(int)>("FakePortReset");
    SetRegister = Fn<void (*)(unsigned short, unsigned char)>("FakePortSetRegister");
    WriteCount = Fn<int (*)()>("FakePortWriteCount");
    WriteAt = Fn<int (*)(int)>("FakePortWriteAt");
    ReadCount = Fn<int (*)()>("FakePortReadCount");
    ReadAt = Fn<int (*)(int)>("FakePortReadAt");
    // Clears the record and, with 1, reports the driver as installed, so the Bind below gives
    // Available (Reset(0) gives Unavailable).
    Reset(1);
    ASSERT_EQ(Port.Bind(QEL_FAKEPORT), TPortBindResult::Available) << Port.Error;
  }
  void TearDown() override {
    Port.Unbind();
    // The handle is null when SetUp stopped at its first assertion.
    if (fHandle) ::dlclose(fHandle);
  }
  template <typename F>
  F Fn(const char* name) {
    // A missing symbol yields nullptr and a non-fatal failure naming it.
    auto f = reinterpret_cast<F>(::dlsym(fHandle, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  std::vector<int> Writes() {
    // Each recorded write is one int, port * 256 + value; 0x378 with 0x5C gives 0x3785C.
    std::vector<int> w;
    for (int i = 0; i < WriteCount(); ++i) w.push_back(WriteAt(i));
    return w;
  }
  std::vector<int> Reads() {
    // Reads record only the port address.
    std::vector<int> r;
    for (int i = 0; i < ReadCount(); ++i) r.push_back(ReadAt(i));
    return r;
  }

  // Bound in SetUp and handed to each element through SetPort.
  TPortLibrary Port;
  void (*Reset)(int) = nullptr;
  void (*SetRegister)(unsigned short, unsigned char) = nullptr;
  int (*WriteCount)() = nullptr;
  int (*WriteAt)(int) = nullptr;
  int (*ReadCount)() = nullptr;
  int (*ReadAt)(int) = nullptr;

 private:
  // This fixture's own dlopen handle, closed in TearDown after Port is unbound.
  void* fHandle = nullptr;
};

TEST_F(PioTest, OutputWritesDataThenControlAtTheRisingEdge) {
  // false: pins show pin names, not register names.
  auto* e = Place<TPIOout>(false);
  e->SetPort(&Port);
  // Thirteen inputs: twelve data bits, then the clock, input 12.
  const std::vector<TClamp*> xs = Drive(e);
  // The low eight bits go to the data register 0x378 and bits 8..11 to the control register 0x37A:
  // 0xA5C gives data 0x5C and control 0x0A.
  const struct {
    std::uint32_t Word, Data, Control;
  } cases[] = {
      {0xA5C, 0x5C, 0x0A}, {0x000, 0x00, 0x00}, {0xFFF, 0xFF, 0x0F},
      {0x100, 0x00, 0x01}, {0x0FF, 0xFF, 0x00}, {0x801, 0x01, 0x08},
  };
  for (const auto& c : cases) {
    // Clears the record left by the previous case, so the empty check below sees only this case.
    Reset(1);
    for (int bit = 0; bit < 12; ++bit) Set(xs[bit], (c.Word >> bit) & 1u);
    EXPECT_TRUE(Writes().empty()) << std::hex << c.Word;  // data changes alone do nothing
    Set(xs.back(), HIGH);
    // Exactly two writes, data first and then control, on the rising edge only.
    EXPECT_EQ(Writes(), (std::vector<int>{int(0x378 * 256 + c.Data), int(0x37A * 256 + c.Control)}))
        << std::hex << c.Word;
    Set(xs.back(), LOW);
    // The falling edge adds no third write.
    EXPECT_EQ(WriteCount(), 2) << std::hex << c.Word;
  }
}

TEST_F(PioTest, InputReadsTheThreeRegistersOntoItsOutputs) {
  auto* e = Place<TPIOin>(false);
  e->SetPort(&Port);
  // Output 16 is the seventeenth bit, status bit 7.
  TClamp* s7 = W.Y();
  TWorld::Wire(s7, e->OutputPanel().Clamp(16));
  // The input element's only input, its clock, is input 0, so xs.back() is the clock here as well.
  const std::vector<TClamp*> xs = Drive(e);
  const struct {
    unsigned char Data, Control, Status;
    std::int32_t Word;
  } cases[] = {
      {0x12, 0xFF, 0x87, 0x10F12},  // control above bit 3 and status below bit 3 are dropped
      {0x00, 0x00, 0x08, 0x01000},  // status 3 is bit 12, as it is on the register
      {0xFF, 0x0F, 0xF8, 0x1FFFF},  // all 17 bits
      {0x00, 0xF0, 0x07, 0x00000},  // nothing of the port word
      {0x81, 0x05, 0x50, 0x0A581},
  };
  for (const auto& c : cases) {
    Reset(1);
    SetRegister(0x378, c.Data);
    SetRegister(0x37A, c.Control);
    SetRegister(0x379, c.Status);
    Set(xs.back(), HIGH);
    EXPECT_EQ(e->OutputPanel().ReadValue(), c.Word) << std::hex << c.Word;
    EXPECT_EQ(s7->Value, (c.Word >> 16) & 1) << std::hex << c.Word;
    // One read per register, in the order data, control, status.
    EXPECT_EQ(Reads(), (std::vector<int>{0x378, 0x37A, 0x379}));
    Set(xs.back(), LOW);
    EXPECT_EQ(ReadCount(), 3);
  }
}

TEST_F(PioTest, WithoutPortAccessClockEdgesDoNothingAndTheElementsShowRed) {
  // Unbinding first so the next Bind really loads again and sees the driver state set by Reset(0).
  Port.Unbind();
  Reset(0);  // the library loads, but its driver is not installed
  ASSERT_EQ(Port.Bind(QEL_FAKEPORT), TPortBindResult::Unavailable);
  auto* out = Place<TPIOout>(false);
  auto* in = Place<TPIOin>(false);
  out->SetPort(&Port);
  in->SetPort(&Port);
  // A nonzero data register, so an unwanted read would show up on the input element's outputs.
  SetRegister(0x378, 0xFF);
  const std::vector<TClamp*> outClock = Drive(out);
  const std::vector<TClamp*> inClock = Drive(in);
  // A data bit is raised before the pulse, so an unwanted write would carry a nonzero value.
  Set(outClock[0], HIGH);
  Pulse(outClock);
  Pulse(inClock);
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(Reads().empty());
  EXPECT_EQ(in->OutputPanel().ReadValue(), 0);
  // Without port access both elements show a red caption bar and a red border.
  for (TPIO* e : {static_cast<TPIO*>(out), static_cast<TPIO*>(in)}) {
    EXPECT_EQ(e->Inner->Board->Color, clRed);
    EXPECT_EQ(e->BorderColor, clRed);
  }
}

TEST_F(PioTest, NoPortAccessWhileLoadingOrClearing) {
  auto* out = Place<TPIOout>(false);
  out->SetPort(&Port);
  for (bool loading : {true, false}) {
    W.Ctx.Loading = loading;
    W.Circuit->fJustClearing = !loading;
    // Direct call with the output element's clock, input 12, under each flag alone.
    out->ClockEdge(out->InputPanel().Clamp(12));
    EXPECT_TRUE(Writes().empty()) << loading;
  }
  W.Ctx.Loading = false;
  W.Circuit->fJustClearing = false;
  out->ClockEdge(out->InputPanel().Clamp(12));
  // With both flags off the same call makes the usual two writes, data and control.
  EXPECT_EQ(WriteCount(), 2);
}

TEST_F(PioTest, CaptionBarShowsThePortAndItsState) {
  auto* out = Place<TPIOout>(false);
  auto* in = Place<TPIOin>(false);
  // A plain source element's border serves as the normal colour once a port is available.
  const TColor normalBorder = Place<TGeber>(4, 0)->BorderColor;
  const struct {
    TPIO* Element;
    int BarLeft;
    const char* Text;
    int Height;
  } cases[] = {{out, 28, " LPT1:", 15 + 13 * 16 + 1}, {in, 5, " LPT1:", 15 + 273}};
  for (const auto& c : cases) {
    const TCustomDevice* bar = c.Element->Inner->Board;
    // Built with the program's binding, which nothing has bound here.
    EXPECT_EQ(bar->Color, clRed);
    EXPECT_EQ(c.Element->BorderColor, clRed);
    // Binding an available port turns the bar grey and the border back to normal.
    c.Element->SetPort(&Port);
    EXPECT_EQ(bar->Color, clGray);
    EXPECT_EQ(c.Element->BorderColor, normalBorder);
    EXPECT_TRUE(bar->Visible);
    EXPECT_EQ(bar->Caption, c.Text);
    EXPECT_EQ(bar->FontColor(), clWhite);
    EXPECT_EQ((std::vector<int>{bar->Left, bar->Top, bar->Width, bar->Height}),
              (std::vector<int>{c.BarLeft, 49, 31, 14}));
    EXPECT_EQ(c.Element->Width, 64);
    EXPECT_EQ(c.Element->Height, c.Height);
  }
  // The caption text comes from message 184.
  EXPECT_EQ(W.Ctx.Msgs.Get(184), " LPT1:");
}

TEST(PioLabels, PinAndRegisterNamesFollowTheBitLayout) {
  TWorld w;
  TGUIDeviceLst& k = *w.Circuit;
  auto* out = new TPIOout(k.Board, w.Ctx, k.NextId(), &k, true);
  k.Add(out);
  auto* in = new TPIOin(k.Board, w.Ctx, k.NextId(), &k, false);
  k.Add(in);
  const struct {
    // Element bit to connector pin and register name: d0..d7 on bits 0..7, c0..c3 on bits 8..11,
    // s3..s7 on bits 12..16.
    int Bit;
    const char *Pin, *Register;
  } bits[] = {{0, "p2", "d0"},   {7, "p9", "d7"},   {8, "p1", "c0"},   {9, "p14", "c1"},
              {10, "p16", "c2"}, {11, "p17", "c3"}, {12, "p15", "s3"}, {13, "p13", "s4"},
              {14, "p12", "s5"}, {15, "p10", "s6"}, {16, "p11", "s7"}};
  EXPECT_TRUE(out->RegisterLabels);
  EXPECT_FALSE(in->RegisterLabels);
  // The two elements are switched in opposite directions in each pass, so each pass checks both
  // namings at once.
  for (bool registers : {true, false}) {
    out->LabelPins(registers);
    in->LabelPins(!registers);
    EXPECT_EQ(out->RegisterLabels, registers);
    EXPECT_EQ(in->RegisterLabels, !registers);
    for (const auto& b : bits) {
      // The output element has only the twelve data inputs.
      if (b.Bit < 12) {
        EXPECT_EQ(out->InputPanel().Clamp(b.Bit)->Caption, registers ? b.Register : b.Pin);
      }
      EXPECT_EQ(in->OutputPanel().Clamp(b.Bit)->Caption, registers ? b.Pin : b.Register);
    }
    // The clock keeps its caption under either naming.
    EXPECT_EQ(out->InputPanel().Clamp(12)->Caption, "clk");
    EXPECT_EQ(in->InputPanel().Clamp(0)->Caption, "clk");
  }
}

TEST(PioLabels, ToggleFollowsTheFirstSelectedElement) {
  TWorld w;
  TGUIDeviceLst& k = *w.Circuit;
  auto place = [&](TPIO* e) {
    k.Add(e);
    return e;
  };
  TPIO* first = place(new TPIOin(k.Board, w.Ctx, k.NextId(), &k, true));
  TPIO* second = place(new TPIOout(k.Board, w.Ctx, k.NextId(), &k, false));
  TPIO* untouched = place(new TPIOout(k.Board, w.Ctx, k.NextId(), &k, false));
  // The first shows register names, the current one pin names: both end with pin names.
  first->Selected = true;
  ASSERT_TRUE(TogglePortLabels(k, second));
  EXPECT_FALSE(first->RegisterLabels);
  EXPECT_FALSE(second->RegisterLabels);
  EXPECT_EQ(first->OutputPanel().Clamp(0)->Caption, "p2");
  EXPECT_TRUE(k.Modified);
  // The first shows pin names, the second register names: both end with register names.
  second->LabelPins(true);
  second->Selected = true;
  ASSERT_TRUE(TogglePortLabels(k, nullptr));
  EXPECT_TRUE(first->RegisterLabels);
  EXPECT_TRUE(second->RegisterLabels);
  EXPECT_EQ(second->InputPanel().Clamp(0)->Caption, "d0");
  EXPECT_FALSE(untouched->RegisterLabels);
  // No parallel-port element selected: nothing toggles and nothing is modified.
  first->Selected = second->Selected = false;
  k.Modified = false;
  EXPECT_FALSE(TogglePortLabels(k, nullptr));
  EXPECT_FALSE(k.Modified);
}

TEST(PortLibrary, BindingFailsSafelyAndTheProgramBindingReachesNewElements) {
  TPortLibrary lib;
  // An unbound library reads 0 and ignores writes.
  EXPECT_FALSE(lib.Available());
  EXPECT_EQ(lib.In(0x378), 0);
  lib.Out(0x378, 1);  // unbound: ignored, no crash
  EXPECT_EQ(lib.Bind("/nonexistent/libnoport.so"), TPortBindResult::LoadFailed);
  EXPECT_FALSE(lib.Error.empty());
  // An empty path fails to load as well.
  EXPECT_EQ(lib.Bind(""), TPortBindResult::LoadFailed);
  // A library that loads but has none of the three functions.
  EXPECT_EQ(lib.Bind("libc.so.6"), TPortBindResult::Unavailable);
  EXPECT_FALSE(lib.Available());

  TWorld w;
  TGUIDeviceLst& k = *w.Circuit;
  // Binds the program-wide library, which elements built afterwards take as their port.
  ASSERT_EQ(BindPortLibrary(QEL_FAKEPORT), TPortBindResult::Available);
  auto* in = new TPIOin(k.Board, w.Ctx, k.NextId(), &k, false);
  k.Add(in);
  EXPECT_EQ(in->Port, &DefaultPortLibrary());
  EXPECT_EQ(in->Inner->Board->Color, clGray);
  DefaultPortLibrary().Unbind();
  // After unbinding, ShowPortState reads the state again and turns the bar red.
  in->ShowPortState();
  EXPECT_EQ(in->Inner->Board->Color, clRed);
}

TEST(PortLibrary, StartUpBindingFollowsThePortSwitch) {
  // Switch 0 means try; -1 means off and is never tried; a load failure sets the switch to -1
  // whatever it was (0 or 3), while a library that loads without port access keeps 0.
  const struct {
    const char* Path;
    int Switch;
    bool Available;
    int SwitchAfter;
  } cases[] = {
      {QEL_FAKEPORT, 0, true, 0},
      {QEL_FAKEPORT, -1, false, -1},  // switched off: not even tried
      {"/nonexistent/libnoport.so", 0, false, -1},
      {"/nonexistent/libnoport.so", 3, false, -1},
      {"libc.so.6", 0, false, 0},  // loads, but offers no port access: tried again next time
  };
  for (const auto& c : cases) {
    // Each case starts unbound, so one case's binding cannot leak into the next.
    DefaultPortLibrary().Unbind();
    int portSwitch = c.Switch;
    EXPECT_EQ(BindPortLibraryAtStart(c.Path, portSwitch), c.Available) << c.Path << c.Switch;
    EXPECT_EQ(DefaultPortLibrary().Available(), c.Available) << c.Path << c.Switch;
    EXPECT_EQ(portSwitch, c.SwitchAfter) << c.Path << c.Switch;
  }
  // Leaves the default library unbound for other tests.
  DefaultPortLibrary().Unbind();
}

// Our own library on a machine without the device (or with something that is no parallel
// port): it loads and has the three functions, and reports its driver as not installed.
TEST(PortLibrary, OwnLibraryWithoutAPortReportsNoDriver) {
  ::setenv("QEL_PARPORT", "/dev/null", 1);  // opens, but is no parallel port
  TPortLibrary lib;
  // The library loads and has its functions, but the device it opens is no parallel port, so the
  // result is Unavailable with this message.
  EXPECT_EQ(lib.Bind(QEL_OWNPORT), TPortBindResult::Unavailable);
  EXPECT_EQ(lib.Error, "the port driver is not installed");
  // Reads through an unavailable library return 0.
  EXPECT_EQ(lib.In(PortDataRegister), 0);
  ::unsetenv("QEL_PARPORT");
}

}  // namespace
}  // namespace qel::test

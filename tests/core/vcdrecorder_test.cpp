// The waveform recorder: what a recording of a small circuit holds, and how it ends when
// elements go, the circuit is cleared or the file cannot be written.

#include "core/vcdrecorder.h"

#include <gtest/gtest.h>

#include <string>

#include "tempdir.h"
#include "world.h"

namespace qel::test {
namespace {

// x0 drives an inverter g (id 0) whose output is y0.
struct TInverterWorld : TWorld {
  TInverterWorld() : Recorder(Ctx) {
    x = X();
    g = Gate(dkNor);
    Inverter(g, x);
    y = Y();
    Wire(y, g->Out);
    Circuit->FileName = "/some/where/inv.qel";
    Recalculate(*Circuit);
  }
  void Apply(int word) {
    Circuit->InputPanel->WriteValue(word);
    Recalculate(*Circuit);
  }
  // What follows the definitions.
  std::string Body() const {
    const std::string text = Dir.Read("w.vcd");
    const std::size_t at = text.find("$enddefinitions $end\n");
    return at == std::string::npos ? text : text.substr(at + 21);
  }
  TClamp* x;
  TClamp* y;
  TNOR* g;
  TTempDir Dir;
  TVcdRecorder Recorder;
};

TEST(VcdRecorder, RecordsEveryShownSettleAsOneStepAndOnlyChanges) {
  TInverterWorld w;
  ASSERT_TRUE(w.Recorder.Start(*w.Circuit, w.Dir.File("w.vcd"), {true, false}));
  w.Ctx.SettleObserver = &w.Recorder;
  w.Apply(1);
  w.Apply(1);                 // nothing changes: no time stamp
  Settle(*w.Circuit, false);  // a silent settle (status table) is no step
  w.Apply(0);
  ASSERT_TRUE(w.Recorder.Stop());
  const std::string text = w.Dir.Read("w.vcd");
  EXPECT_NE(text.find("$timescale 1 ns $end\n$scope module inv $end\n"
                      "$var wire 1 ! x0 $end\n$var wire 1 \" y0 $end\n$var wire 1 # 0_nor $end\n"
                      "$upscope $end\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(w.Body(),
            "#0\n$dumpvars\n0!\n1\"\n1#\n$end\n"
            "#1\n1!\n0\"\n0#\n"
            "#3\n0!\n1\"\n1#\n"
            "#4\n");
}

TEST(VcdRecorder, NamesAreSplitNowhereAndKeptApart) {
  TInverterWorld w;
  w.x->Caption = "in put.1";
  w.y->Caption = "in put.1";
  ASSERT_TRUE(w.Recorder.Start(*w.Circuit, w.Dir.File("w.vcd"), {}));
  ASSERT_TRUE(w.Recorder.Stop());
  const std::string text = w.Dir.Read("w.vcd");
  EXPECT_NE(text.find("$var wire 1 ! in_put_1 $end\n$var wire 1 \" in_put_1_2 $end\n"),
            std::string::npos)
      << text;
}

TEST(VcdRecorder, AFreedElementReadsXAndAClearedCircuitEndsTheRecording) {
  TInverterWorld w;
  bool stopped = false;
  w.Recorder.OnStopped = [&] { stopped = true; };
  ASSERT_TRUE(w.Recorder.Start(*w.Circuit, w.Dir.File("w.vcd"), {true, false}));
  w.Ctx.SettleObserver = &w.Recorder;
  w.Circuit->Delete(w.g);
  w.Apply(1);
  EXPECT_TRUE(w.Recorder.Recording());
  w.Circuit->Clear();
  w.Apply(0);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(w.Recorder.Recording());
  // Deleting settles: y0 lost its driver and fell LOW, the gate is gone. The settle after
  // the clear ends the recording, with the end of the step before.
  EXPECT_EQ(w.Body(), "#0\n$dumpvars\n0!\n1\"\n1#\n$end\n#1\n0\"\nx#\n#2\n1!\n#3\n");
}

TEST(VcdRecorder, AFileThatCannotBeWrittenLeavesTheCircuitAlone) {
  TInverterWorld w;
  std::string told;
  w.Recorder.OnFailed = [&](const std::string& e) { told = e; };
  EXPECT_FALSE(w.Recorder.Start(*w.Circuit, "/dev/full", {}));
  EXPECT_EQ(w.Recorder.Error, "cannot write /dev/full: No space left on device");
  EXPECT_EQ(told, w.Recorder.Error);
  EXPECT_FALSE(w.Recorder.Recording());
  EXPECT_FALSE(w.Recorder.Start(*w.Circuit, w.Dir.File("no/such/folder.vcd"), {}));
  EXPECT_NE(w.Recorder.Error.find("No such file or directory"), std::string::npos);
  w.Apply(1);
  EXPECT_EQ(w.y->Value, LOW);
  EXPECT_EQ(w.Ctx.SettleObserver, nullptr);
}

TEST(VcdRecorder, PassesAreStepsOfTheirOwn) {
  TInverterWorld w;
  ASSERT_TRUE(w.Recorder.Start(*w.Circuit, w.Dir.File("w.vcd"), {false, true}));
  w.Ctx.SettleObserver = &w.Recorder;
  w.Apply(1);  // x0 is seen after pass 1, the gate's new output on y0 after pass 2
  ASSERT_TRUE(w.Recorder.Stop());
  EXPECT_EQ(w.Body(), "#0\n$dumpvars\n0!\n1\"\n$end\n#1\n1!\n#2\n0\"\n#3\n");
}

}  // namespace
}  // namespace qel::test

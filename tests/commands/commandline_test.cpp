// The desktop program's command line: the start-up file with or without ".qel", the log
// switch, and a file that is not there.

#include "commands/commandline.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/filecommands.h"
#include "session.h"

namespace qel::test {
namespace {

TEST(CommandLine, ArgumentOneNamesTheFileWithOrWithoutItsExtension) {
  // Arg is tried as given and then with ".qel" added. Another extension is not replaced, so
  // "adder.txt" is reported as not found.
  const struct {
    const char* Arg;  // relative to the scratch folder
    bool Loaded;
    const char* Status;
  } cases[] = {
      {"adder", true, ""},
      {"adder.qel", true, ""},
      {"adder.txt", false, "adder.txt not found."},
      {"nothing", false, "nothing not found."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arg);
    TSession s;
    // Each case starts in a fresh session, so a load from one case cannot carry over into the
    // next.
    s.Dir.Write("adder.qel", "[general]\nelements=1\n[dev0]\ntype=3\nid=0\n[in]\nx0=\n");
    ApplyCommandLine(*s.Window.Files, {s.Dir.File(c.Arg)});
    EXPECT_EQ(s.Circuit().Count(), c.Loaded ? 1 : 0);
    // After a successful load the status panel holds " ". A failed load shows the message there
    // rather than in a dialog box.
    EXPECT_EQ(s.Host.Status[0], c.Loaded ? " " : c.Status);
    EXPECT_FALSE(s.Ctx.LogEnabled);
    EXPECT_TRUE(s.Host.Messages.empty());
    if (c.Loaded) {
      EXPECT_EQ(s.Circuit().WindowFileName, s.Dir.File("adder.qel"));
      // The caption is "qel-" followed by the full path of the loaded file.
      EXPECT_EQ(s.Window.Files->Caption, "qel-" + s.Dir.File("adder.qel"));
      EXPECT_FALSE(s.Circuit().ReadOnly);
    }
  }
}

TEST(CommandLine, TheLogSwitchAmongTheFirstThreeArguments) {
  // The switch is matched without regard to case, but only among the first three arguments: at
  // index 3 it is ignored. "log" without a slash is not a switch.
  const struct {
    std::vector<std::string> Args;
    bool Log;
  } cases[] = {
      {{"/log"}, true},          {{"/LOG"}, true},
      {{"", "x", "/Log"}, true}, {{"", "x", "y", "/log"}, false},
      {{"log"}, false},          {{""}, false},
  };
  for (const auto& c : cases) {
    TSession s;
    ApplyCommandLine(*s.Window.Files, c.Args);
    EXPECT_EQ(s.Ctx.LogEnabled, c.Log) << c.Args.size();
    EXPECT_EQ(s.Circuit().Count(), 0);
    // Neither a switch nor an empty argument (a new window) is taken for a file.
    if (c.Args[0].empty() || c.Args[0][0] == '/') {
      EXPECT_EQ(s.Host.Status[0], "");
    }
  }
}

TEST(CommandLine, AbsolutePathsAreFilesNotSwitches) {
  TSession s;
  // Absolute paths also start with '/', so "/log" must be told apart from real paths such as
  // "/tmp" and the scratch folder.
  EXPECT_TRUE(IsCommandLineSwitch("/log"));
  EXPECT_FALSE(IsCommandLineSwitch(s.Dir.Path));
  EXPECT_FALSE(IsCommandLineSwitch("/tmp"));
  const std::string file =
      s.Dir.Write("half.qel", "[general]\nelements=1\n[dev0]\ntype=1\nid=0\n[in]\nx0=\n");
  // The path with its four-character ".qel" cut off still loads the file.
  ApplyCommandLine(*s.Window.Files, {file.substr(0, file.size() - 4)});
  EXPECT_EQ(s.Circuit().Count(), 1);
}

TEST(CommandLine, AFolderOfTheSameNameDoesNotHideTheFile) {
  TSession s;
  s.Dir.Write("adder.qel", "[general]\nelements=1\n[dev0]\ntype=3\nid=0\n[in]\nx0=\n");
  std::filesystem::create_directory(s.Dir.File("adder"));
  // A folder named "adder" exists, yet the name still resolves to adder.qel.
  EXPECT_EQ(CommandLineFile(s.Dir.File("adder"), "qel"), s.Dir.File("adder.qel"));
  ApplyCommandLine(*s.Window.Files, {s.Dir.File("adder")});
  EXPECT_EQ(s.Circuit().Count(), 1);
  EXPECT_TRUE(s.Host.Messages.empty());
}

TEST(CommandLine, AStartUpFileThatIsNoCircuitSaysWhy) {
  TSession s;
  // A folder given as the start-up file gives exactly one message box, loads nothing and leaves
  // the plain caption.
  ApplyCommandLine(*s.Window.Files, {s.Dir.Path});
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Text,
            "\r\nFile " + s.Dir.Path + " is a folder, not a circuit file.");
  EXPECT_EQ(s.Circuit().Count(), 0);
  EXPECT_EQ(s.Window.Files->Caption, "qel");
}

}  // namespace
}  // namespace qel::test

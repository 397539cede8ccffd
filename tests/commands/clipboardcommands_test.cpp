// Cut, Copy, Paste and Undo through the clipboard and undo files, between windows and between
// processes that use the files at the same time.

#include "commands/clipboardcommands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "commands/filecommands.h"
#include "core/clamp.h"
#include "files/loader.h"
#include "platform/fileio.h"
#include "session.h"

namespace qel::test {
namespace {

// Two gates, the first driving the second, both selected, plus one that stays unselected.
struct TPair {
  TNOR* Driver;
  TNOR* Reader;
  TNOR* Other;
};
TPair BuildPair(TSession& s) {
  TPair p{s.Gate(dkAnd, 120, 64), s.Gate(dkOr, 200, 80), s.Gate(dkXor, 8, 8)};
  p.Reader->In0->Source = p.Driver->Out;
  p.Reader->In1->Source = p.Other->Out;
  p.Driver->SetSelected(true);
  p.Reader->SetSelected(true);
  s.Circuit().Current = p.Reader;
  return p;
}

TEST(ClipboardCommands, CutInOneWindowPastesInAnother) {
  TSession first;
  TSession second;  // both use the program folder of the last one made
  TPair p = BuildPair(first);
  EXPECT_TRUE(CutCopyEnabled(first.Circuit()));
  CutCommand(first.Window);
  EXPECT_EQ(first.Host.Status[0], " ");
  EXPECT_TRUE(first.Window.UndoEnabled);
  EXPECT_TRUE(first.Window.PasteEnabled);
  // The deletion waits for the worker.
  EXPECT_EQ(first.Circuit().Count(), 3);
  first.Host.RunPostedJobs();
  ASSERT_EQ(first.Circuit().Count(), 1);
  EXPECT_EQ(first.Circuit().Item(0), p.Other);
  EXPECT_TRUE(first.Circuit().Modified);

  second.Window.Area.SetBounds(0, 0, 448, 348);
  second.Window.Files->UpdateCaption();
  PasteCommand(second.Window);
  TGUIDeviceLst& k = second.Circuit();
  ASSERT_EQ(k.Count(), 2);
  TNOR* driver = k.Item(0)->AsGate();
  TNOR* reader = k.Item(1)->AsGate();
  EXPECT_EQ(driver->Kind, dkAnd);
  EXPECT_EQ(reader->In0->Source, driver->Out);
  EXPECT_EQ(reader->In1->Source, nullptr);  // its driver was not cut
  EXPECT_EQ(driver->Left, 0 + 200);
  EXPECT_EQ(reader->Left, 80 + 200);
  EXPECT_TRUE(k.Modified);
  EXPECT_EQ(second.Window.Files->Caption, "qel *");
  // The first window still offers to undo its cut.
  EXPECT_TRUE(first.Window.UndoEnabled);
}

TEST(ClipboardCommands, UndoAfterADeleteRestoresTheElementsAtTheirPlaces) {
  TSession s;
  TPair p = BuildPair(s);
  const int driverId = p.Driver->Id;
  s.Circuit().Worker.Submit(pjDelete);  // "Del."
  s.Host.RunPostedJobs();
  ASSERT_EQ(s.Circuit().Count(), 1);
  ASSERT_TRUE(s.Window.UndoEnabled);
  UndoCommand(s.Window);
  TGUIDeviceLst& k = s.Circuit();
  ASSERT_EQ(k.Count(), 3);
  TNOR* driver = k.Item(1)->AsGate();
  TNOR* reader = k.Item(2)->AsGate();
  EXPECT_EQ(driver->Left, 120);
  EXPECT_EQ(driver->Top, 64);
  EXPECT_EQ(reader->Left, 200);
  EXPECT_EQ(reader->Top, 80);
  EXPECT_EQ(reader->In0->Source, driver->Out);
  EXPECT_EQ(reader->In1->Source, nullptr);
  EXPECT_NE(driver->Id, driverId);
  EXPECT_TRUE(driver->Selected && reader->Selected);
  EXPECT_FALSE(s.Window.UndoEnabled);
  EXPECT_EQ(k.Check(), "");
}

TEST(ClipboardCommands, CopyTakesTheCurrentElementWhenNothingElseIsSelected) {
  TSession s;
  TNOR* g = s.Gate(dkNand, 40, 40);
  s.Circuit().Current = g;
  EXPECT_FALSE(s.Window.PasteEnabled);
  CopyCommand(s.Window);
  EXPECT_TRUE(s.Window.PasteEnabled);
  EXPECT_FALSE(s.Window.UndoEnabled);
  PasteCommand(s.Window);
  ASSERT_EQ(s.Circuit().Count(), 2);
  EXPECT_EQ(s.Circuit().Item(1)->Kind, dkNand);
}

TEST(ClipboardCommands, NothingSelectedWritesNothing) {
  TSession s;
  s.Gate(dkNor, 0, 0);
  EXPECT_FALSE(CutCopyEnabled(s.Circuit()));
  CutCommand(s.Window);
  CopyCommand(s.Window);
  EXPECT_FALSE(IsRegularFile(ClipboardFileName(s.Circuit())));
  EXPECT_FALSE(IsRegularFile(UndoFileName(s.Circuit())));
  EXPECT_FALSE(s.Window.PasteEnabled || s.Window.UndoEnabled);
  s.Host.RunPostedJobs();
  EXPECT_EQ(s.Circuit().Count(), 1);
}

TEST(ClipboardCommands, PasteWithoutAClipboardFileSaysSoAndChangesNothing) {
  TSession s;
  PasteCommand(s.Window);
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_NE(s.Host.Messages[0].Text.find("not found."), std::string::npos);
  EXPECT_EQ(s.Circuit().Count(), 0);
  EXPECT_EQ(s.Host.Status[0], " ");
}

TEST(ClipboardCommands, ActivationEnablesPasteExactlyWhenTheClipboardFileExists) {
  TSession s;
  s.Window.Files->ApplicationActivated();
  EXPECT_FALSE(s.Window.PasteEnabled);
  s.Dir.Write("qel.qcl", "[general]\n");
  s.Window.Files->ApplicationActivated();
  EXPECT_TRUE(s.Window.PasteEnabled);
}

// Runs in a child process: copies its own circuit and pastes the clipboard, `rounds` times,
// and checks every read sees one whole clipboard file (one of `texts`) and pastes a whole
// selection. The exit code is the number of bad reads.
int CopyAndPasteInChild(const std::string& home, int gates, const std::vector<std::string>& texts,
                        int rounds) {
  TSession s;
  for (int i = 0; i < gates; ++i) s.Gate(dkAnd, 16 * i, 0)->SetSelected(true);
  TSession paste;
  ::setenv("QEL_HOME", home.c_str(), 1);  // each session pointed it at its own folder
  int bad = 0;
  for (int r = 0; r < rounds; ++r) {
    CopyCommand(s.Window);
    std::string bytes;
    if (!ReadWholeFile(ClipboardFileName(s.Circuit()), bytes, nullptr) ||
        (bytes != texts[0] && bytes != texts[1]))
      ++bad;
    const int before = paste.Circuit().Count();
    PasteCommand(paste.Window);
    const int added = paste.Circuit().Count() - before;
    if (added != 3 && added != 7) ++bad;
    if (!paste.Host.Messages.empty()) ++bad;
    if (paste.Circuit().Count() > 400) paste.Circuit().Clear();
  }
  return std::min(bad, 100);
}

TEST(ClipboardCommands, TwoProcessesCopyingAndPastingNeverReadATornFile) {
  TTempDir home;
  // The two clipboard files the processes write, in full.
  std::vector<std::string> texts;
  for (int gates : {3, 7}) {
    TSession s;
    ::setenv("QEL_HOME", home.Path.c_str(), 1);
    for (int i = 0; i < gates; ++i) s.Gate(dkAnd, 16 * i, 0)->SetSelected(true);
    CopyCommand(s.Window);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(ClipboardFileName(s.Circuit()), bytes, nullptr));
    texts.push_back(bytes);
  }
  ASSERT_NE(texts[0], texts[1]);
  std::vector<pid_t> children;
  for (int gates : {3, 7}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::_exit(CopyAndPasteInChild(home.Path, gates, texts, 150));
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bad reads in process " << pid;
  }
}

}  // namespace
}  // namespace qel::test

// What the File menu hands to other programs and what it learns from the disk: new instances,
// the text editor and why a program could not be started, the desktop's file-type
// registration, and files changed outside while the window was in the background.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "commands/clipboardcommands.h"
#include "commands/filecommands.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/makro.h"
#include "editor/makrocommands.h"
#include "files/changedfiles.h"
#include "files/filetype.h"
#include "files/runcommand.h"
#include "files/saver.h"
#include "platform/fileio.h"
#include "session.h"

namespace qel::test {
namespace {

// A program that writes its arguments, one per line, to PROGRAM.out.
std::string Recorder(const TTempDir& dir) {
  // The script writes to a .tmp file and then renames it with mv, so the .out file appears
  // complete and Recorded never reads half a file.
  const std::string path =
      dir.Write("recorder",
                "#!/bin/sh\n"
                "printf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n",
                false);
  ::chmod(path.c_str(), 0755);
  return path;
}

// The arguments the recorder was started with ("" when it did not run within a few seconds).
std::string Recorded(const std::string& recorder, int waitMs = 5000) {
  const std::string out = recorder + ".out";
  // Polls every 10 ms for up to waitMs. Tests that expect no run pass a short wait (200) so they
  // do not block for five seconds.
  for (int waited = 0; waited < waitMs && !IsRegularFile(out); waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return IsRegularFile(out) ? TTempDir::ReadPath(out) : std::string();
}

// x0 -> and <- x1, y0: a file a macro element can be made from.
std::string WriteAndFile(const TTempDir& dir, const std::string& name) {
  // The file holds one element wired to both inputs x0 and x1 and to output y0, so
  // AddElementFromFile can turn it into a macro element.
  return dir.Write(name,
                   "[general]\nelements=1\n[dev0]\ntype=3\nid=0\nx0=-1\nx1=-2\n"
                   "[in]\nx0=\nx1=\n[out]\ny0=0\n");
}

void Touch(const std::string& file, int secondsAhead) {
  // Moves both access and modification time secondsAhead seconds past the file's current time, so
  // a change is seen without waiting on the clock. An ASSERT failure here only returns from Touch.
  const auto later = static_cast<time_t>(FileTime(file) + secondsAhead);
  utimbuf times{later, later};
  ASSERT_EQ(::utime(file.c_str(), &times), 0);
}

TEST(RunCommand, SaysWhyAProgramCouldNotBeStarted) {
  TSession s;
  const std::string garbage = s.Dir.Write("garbage", "this is no program\n", false);
  ::chmod(garbage.c_str(), 0755);
  const std::string locked = s.Dir.Write("locked", "#!/bin/sh\n", false);
  ::chmod(locked.c_str(), 0644);
  const struct {
    std::string Program;
    std::string Reason;
  } cases[] = {
      {"qel-no-such-program",
       "The specified file was not found (check the defined "
       "Editor-Appl. in qel.ini)."},
      {"/no-such-folder-of-qel/program", "The specified path was not found."},
      {garbage, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."},
      {locked, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Program);
    s.Host.Messages.clear();
    EXPECT_FALSE(RunCommand(s.Ctx, {c.Program, "a file.qel"}));
    ASSERT_EQ(s.Host.Messages.size(), 1u);
    EXPECT_EQ(s.Host.Messages[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(s.Host.Messages[0].Text,
              "Command '" + c.Program + " \"a file.qel\"' could not be executed.\n\r" + c.Reason);
  }
  // ENOMEM and EAGAIN give the same reason.
  EXPECT_EQ(StartFailureReason("x", ENOMEM), "The system is out of memory or resources.");
  EXPECT_EQ(StartFailureReason("x", EAGAIN), "The system is out of memory or resources.");
}

TEST(RunCommand, ShowFileStartsTheEditorWithTheFile) {
  TSession s;
  s.Window.Files->Editor = "qel-missing-editor";
  s.Circuit().WindowFileName = s.Dir.File("my circuit.qel");
  // A missing editor gives the Editor-Appl. hint. The recorder then receives the circuit path as a
  // single argument, space included.
  s.Window.Files->ShowFile();
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_NE(s.Host.Messages[0].Text.find("check the defined Editor-Appl."), std::string::npos);
  const std::string recorder = Recorder(s.Dir);
  s.Window.Files->Editor = recorder;
  s.Window.Files->ShowFile();
  EXPECT_EQ(Recorded(recorder), s.Dir.File("my circuit.qel") + "\n");
}

TEST(OpenInNewWindow, StartsQelWithTheFileUnlessAnotherWindowShowsIt) {
  TSession s;
  TFileCommands& f = *s.Window.Files;
  const std::string recorder = Recorder(s.Dir);
  f.Executable = recorder;
  std::vector<std::string> asked;
  bool shownElsewhere = true;
  // The hook is asked first, with the canonical path. When it returns true, no process is started,
  // so the short Recorded wait must come back empty.
  f.ShowWindowWithFile = [&](const std::string& file) {
    asked.push_back(file);
    return shownElsewhere;
  };
  const std::string file = WriteAndFile(s.Dir, "a.qel");
  // Missing files are reported and start nothing.
  f.OpenInNewWindow(s.Dir.File("gone.qel"));
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Text, "\r\nFile " + s.Dir.File("gone.qel") + " not found.");
  // Another instance shows it: that one comes to the front.
  f.OpenInNewWindow(file);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], CanonicalPath(file));
  EXPECT_EQ(Recorded(recorder, 200), "");
  shownElsewhere = false;
  f.OpenInNewWindow(file);
  EXPECT_EQ(Recorded(recorder), CanonicalPath(file) + "\n");
  // Removing the old output makes the next Recorded wait for the new run instead of reading the
  // previous one.
  std::filesystem::remove(recorder + ".out");
  f.NewWindow();
  // NewWindow passes one empty argument, which printf writes as a bare newline.
  EXPECT_EQ(Recorded(recorder), "\n");  // one empty argument: an empty window
}

TEST(OpenInNewWindow, WithNewWindowsOnlyAnEmptyWindowLoadsInPlace) {
  TSession s;
  TFileCommands& f = *s.Window.Files;
  const std::string recorder = Recorder(s.Dir);
  f.Executable = recorder;
  f.UseNewWindows = true;
  const std::string file = WriteAndFile(s.Dir, "b.qel");
  s.Host.FileAnswers.push_back(file);
  // With UseNewWindows set, the first Open still loads in place through a posted job because the
  // window is empty. Later Open and New start a new process and leave this circuit alone.
  f.Open();
  s.Host.RunPostedJobs();
  EXPECT_EQ(s.Circuit().Count(), 1);  // the window was empty
  s.Host.FileAnswers.push_back(file);
  f.Open();
  EXPECT_EQ(Recorded(recorder), CanonicalPath(file) + "\n");
  std::filesystem::remove(recorder + ".out");
  f.New();
  EXPECT_EQ(Recorded(recorder), "\n");
  EXPECT_TRUE(s.Host.Messages.empty());
  EXPECT_EQ(s.Circuit().Count(), 1);
}

TEST(OpenInNewWindow, AMacroWhoseFileDisappearedReportsTheMissingFile) {
  TSession s;
  TFileCommands& f = *s.Window.Files;
  const std::string recorder = Recorder(s.Dir);
  f.Executable = recorder;
  const std::string file = WriteAndFile(s.Dir, "inner.qel");
  ASSERT_GE(AddElementFromFile(s.Circuit(), file), 0);
  // The macro's file is opened in a new instance under its canonical path. Once the file is
  // removed, the same call reports it as not found instead.
  f.OpenCurrentElement();
  EXPECT_EQ(Recorded(recorder), CanonicalPath(file) + "\n");
  std::filesystem::remove(file);
  f.OpenCurrentElement();
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Text, "\r\nFile " + CanonicalPath(file) + " not found.");
}

TEST(OpenInNewWindow, AMacroWhoseFileWasNeverThereIsReportedToo) {
  TSession s;
  const std::string file = WriteAndFile(s.Dir, "gone.qel");
  ASSERT_GE(AddElementFromFile(s.Circuit(), file), 0);
  std::filesystem::remove(file);
  // Reloaded from a file that names it, the element stays empty.
  const std::string saved = s.Dir.File("outer.qel");
  ASSERT_TRUE(SaveToFile(s.Circuit(), saved, false));
  s.Host.Messages.clear();
  ASSERT_TRUE(s.Open(saved));
  s.Host.Messages.clear();
  s.Circuit().Current = s.Circuit().Item(0);
  const auto* m = static_cast<TMAKRO*>(s.Circuit().Current);
  ASSERT_TRUE(m->Inner->FileName.empty());
  s.Window.Files->OpenCurrentElement();
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Text, "\r\nFile " + m->FileName + " not found.");
  EXPECT_NE(m->FileName.find("gone.qel"), std::string::npos);
}

TEST(ChangedFiles, MacroAndCircuitFilesChangedOutsideAreOfferedOnce) {
  TSession maker;
  const std::string inner = WriteAndFile(maker.Dir, "inner.qel");
  ASSERT_GE(AddElementFromFile(maker.Circuit(), inner), 0);
  const std::string outer = maker.Dir.File("outer.qel");
  ASSERT_TRUE(SaveToFile(maker.Circuit(), outer, false));

  TSession s;
  ASSERT_TRUE(s.Open(outer));
  s.Window.Files->UpdateCaption();
  TFileCommands& f = *s.Window.Files;
  // No file has changed yet, so activation asks nothing.
  f.ApplicationActivated();
  EXPECT_TRUE(s.Host.Messages.empty());
  Touch(inner, 100);
  // Touching the macro's file makes the circuit report that file as changed.
  EXPECT_EQ(ChangedFileName(s.Circuit()), CanonicalPath(inner));
  // While a dialog of the window is open, nothing is asked.
  s.Window.DialogOpen = true;
  f.ApplicationActivated();
  EXPECT_TRUE(s.Host.Messages.empty());
  s.Window.DialogOpen = false;
  // The No answer is queued before activation, so the confirmation box takes it. DialogOpen is
  // false again once the box closes.
  s.Host.BoxAnswers.push_back(TModalResult::No);
  f.ApplicationActivated();
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Text, "\r\nFile " + CanonicalPath(inner) + " changed. Reload all?");
  EXPECT_EQ(s.Host.Messages[0].Type, TMsgDlgType::Confirmation);
  EXPECT_FALSE(s.Window.DialogOpen);
  // Closing the box activates the program again: the same change is not asked twice.
  f.ApplicationActivated();
  EXPECT_EQ(s.Host.Messages.size(), 1u);
  // Yes reloads the circuit.
  Touch(outer, 200);
  s.Host.BoxAnswers.push_back(TModalResult::Yes);
  f.ApplicationActivated();
  ASSERT_EQ(s.Host.Messages.size(), 2u);
  // The circuit's own file is named by the path it was opened with, not its canonical form.
  EXPECT_EQ(s.Host.Messages[1].Text, "\r\nFile " + outer + " changed. Reload all?");
  // Yes queues a reload. After it runs, no change is pending and the circuit again has its one
  // element.
  EXPECT_EQ(s.Circuit().Worker.PendingJob, pjLoad);
  s.Host.RunPostedJobs();
  EXPECT_EQ(ChangedFileName(s.Circuit()), "");
  EXPECT_EQ(s.Circuit().Count(), 1);
}

TEST(ChangedFiles, WithoutAFileNameTheChangeIsOnlyReported) {
  TSession s;
  const std::string inner = WriteAndFile(s.Dir, "inner.qel");
  ASSERT_GE(AddElementFromFile(s.Circuit(), inner), 0);
  // This circuit was never saved, so there is no file to reload: activation only warns, with an OK
  // button alone.
  Touch(inner, 100);
  s.Window.Files->ApplicationActivated();
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Text, "\r\nFile " + CanonicalPath(inner) + " changed.");
  EXPECT_EQ(s.Host.Messages[0].Type, TMsgDlgType::Warning);
  EXPECT_EQ(s.Host.Messages[0].Buttons, unsigned{mbOK});
}

TEST(ChangedFiles, AfterAPasteTheMacroFilesAreStillWatched) {
  TSession s;
  const std::string inner = WriteAndFile(s.Dir, "inner.qel");
  ASSERT_GE(AddElementFromFile(s.Circuit(), inner), 0);
  CopyCommand(s.Window);
  PasteCommand(s.Window);
  // After a paste the circuit's file is the clipboard file. Its time is not compared, but the
  // macro's own file is still watched.
  ASSERT_EQ(s.Circuit().FileName, ClipboardFileName(s.Circuit()));
  // The circuit's own time is the clipboard's now; it is not compared.
  Touch(ClipboardFileName(s.Circuit()), 100);
  EXPECT_EQ(ChangedFileName(s.Circuit()), "");
  Touch(inner, 100);
  EXPECT_EQ(ChangedFileName(s.Circuit()), CanonicalPath(inner));
}

TEST(RegisterFileType, WritesTheMimeTypeAndDesktopEntryOnce) {
  TSession s;
  ::setenv("XDG_DATA_HOME", s.Dir.Path.c_str(), 1);
  EXPECT_EQ(UserDataFolder(), s.Dir.Path + "/");
  EXPECT_TRUE(RegisterFileType(s.Ctx, "/opt/my qel/qel", false));
  const std::string mime = s.Dir.Read("mime/packages/qel.xml");
  EXPECT_NE(mime.find("<mime-type type=\"application/x-qel\">"), std::string::npos);
  EXPECT_NE(mime.find("<glob pattern=\"*.qel\"/>"), std::string::npos);
  EXPECT_NE(mime.find("<comment>qel-Circuit-Definition-File</comment>"), std::string::npos);
  const std::string desktop = s.Dir.Read("applications/qel.desktop");
  // The program path is quoted in Exec because it contains a space.
  EXPECT_NE(desktop.find("\nExec=\"/opt/my qel/qel\" %f\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nMimeType=application/x-qel;\n"), std::string::npos);
  // Registered once: a second start leaves what is there alone.
  s.Dir.Write("applications/qel.desktop", "mine");
  // An existing registration makes the call return false and leaves the desktop file's content as
  // it was.
  EXPECT_FALSE(RegisterFileType(s.Ctx, "/elsewhere/qel", false));
  EXPECT_EQ(s.Dir.Read("applications/qel.desktop"), "mine");
  ::unsetenv("XDG_DATA_HOME");
}

TEST(RegisterFileType, ExecWordsAreQuotedForTheDesktop) {
  EXPECT_EQ(DesktopExecWord("/usr/bin/qel"), "\"/usr/bin/qel\"");
  // "$" and a double quote get two backslashes in front, and "%" is doubled. For example, q$l%x
  // becomes q\\$l%%x inside the surrounding quotes.
  EXPECT_EQ(DesktopExecWord("/a b/q$l%x"), "\"/a b/q\\\\$l%%x\"");
  EXPECT_EQ(DesktopExecWord("/a\"b"), "\"/a\\\\\"b\"");
}

}  // namespace
}  // namespace qel::test

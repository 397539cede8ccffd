// The File menu: open, save, save as, reload, the question before unsaved work is dropped, the
// caption, the recent files, the close query and what happens with files that are no circuit.

#include "commands/filecommands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/single.h"
#include "files/recentfiles.h"
#include "files/saver.h"
#include "session.h"

namespace qel::test {
namespace {

// A window whose file commands are driven as the menu drives them; jobs run when asked.
class TFileSession : public TSession {
 public:
  TFileCommands& Files() { return *Window.Files; }
  // Builds x0, x1 -> and -> y0 and saves it as `name` in the scratch folder.
  std::string SaveAndCircuit(const std::string& name) {
    TGUIDeviceLst& k = Circuit();
    Window.Inputs->AddClamp(true);
    Window.Inputs->AddClamp(true);
    Window.Inputs->AddClamp(false);
    TNOR* g = Gate(dkAnd, 97, 41);
    g->In0->Source = k.InputPanel->Clamp(0);
    g->In1->Source = k.InputPanel->Clamp(1);
    k.OutputPanel->Clamp(0)->Source = g->Out;
    const std::string file = Dir.File(name);
    // EXPECT rather than ASSERT, so the path comes back even when the save fails and the caller's
    // own checks report what went wrong.
    EXPECT_TRUE(SaveToFile(k, file, false));
    return file;
  }
  // The answer must be queued before Open shows its dialog. Open only posts the load, so the
  // posted jobs are run here to leave the circuit loaded on return.
  void OpenByDialog(const std::string& file) {
    Host.FileAnswers.push_back(file);
    Files().Open();
    Host.RunPostedJobs();
  }
  // An edit as the canvas makes it: the circuit is marked modified and the caption follows.
  void Edit() {
    // The gate at left 300 is what the reload test finds again as Item(1)->Left. Nothing else
    // updates the caption, so UpdateCaption is called by hand after SetModified.
    Gate(dkOr, 300, 200);
    Circuit().SetModified();
    Files().UpdateCaption();
  }
};

TEST(FileCommands, OpenEditSaveReloadGivesTheSameFile) {
  std::string file;
  std::string saved;
  {
    // A separate session writes the file, so `s` opens it into an empty window and starts
    // unmodified.
    TFileSession maker;
    file = maker.SaveAndCircuit("and.qel");
    TFileSession s;
    s.OpenByDialog(file);
    TGUIDeviceLst& k = s.Circuit();
    ASSERT_EQ(k.Count(), 1);
    // The caption is "qel-" plus the full path, with " *" added while modified. Save stays
    // disabled until an edit.
    EXPECT_EQ(s.Files().Caption, "qel-" + file);
    EXPECT_TRUE(s.Files().ReloadEnabled);
    EXPECT_FALSE(s.Files().SaveEnabled());
    s.Edit();
    EXPECT_EQ(s.Files().Caption, "qel-" + file + " *");
    EXPECT_TRUE(s.Files().SaveEnabled());
    s.Files().Save();
    EXPECT_TRUE(s.Host.Messages.empty());
    EXPECT_EQ(s.Files().Caption, "qel-" + file);
    EXPECT_FALSE(k.Modified);
    // A successful save leaves a single space in status field 0. An empty circuit leaves "nothing
    // to save" there instead.
    EXPECT_EQ(s.Host.Status[0], " ");
    saved = TTempDir::ReadPath(file);
    // The file uses "\r\n" line ends. The opened gate plus the edit's gate give elements=2.
    EXPECT_NE(saved.find("elements=2\r\n"), std::string::npos);

    s.Files().Reload();
    // Reload does not load at once. It leaves pjLoad pending on the worker until the posted jobs
    // run.
    ASSERT_EQ(s.Circuit().Worker.PendingJob, pjLoad);
    s.Host.RunPostedJobs();
    ASSERT_EQ(k.Count(), 2);
    EXPECT_EQ(k.Item(1)->Left, 300);
    // Saved again unchanged, the file is byte for byte what the first save wrote.
    const std::string again = s.Dir.File("again.qel");
    ASSERT_TRUE(SaveToFile(k, again, false));
    EXPECT_EQ(TTempDir::ReadPath(again), saved);
  }
}

TEST(FileCommands, SaveAsOntoAnExistingFileWritesOnlyOnYes) {
  const struct {
    TModalResult Answer;
    bool Written;
  } cases[] = {{TModalResult::No, false}, {TModalResult::Cancel, false}, {TModalResult::Yes, true}};
  for (const auto& c : cases) {
    TFileSession s;
    s.Edit();
    const std::string target = s.Dir.Write("old.qel", "[general]\ndescription=old\n");
    s.Host.FileAnswers.push_back(target);
    s.Host.BoxAnswers.push_back(c.Answer);
    EXPECT_EQ(s.Files().SaveAs(), c.Written);
    ASSERT_EQ(s.Host.Messages.size(), 1u);
    EXPECT_EQ(s.Host.Messages[0].Text, "Overwrite existing " + target + " ?");
    EXPECT_EQ(s.Host.Messages[0].Type, TMsgDlgType::Confirmation);
    const std::string text = s.Dir.Read("old.qel");
    EXPECT_EQ(text.find("description=old") != std::string::npos, !c.Written);
    EXPECT_EQ(s.Circuit().Modified, !c.Written);
    EXPECT_EQ(s.Files().Caption, c.Written ? "qel-" + target : "qel *");
  }
}

TEST(FileCommands, SaveAsProposesANameAndAddsTheExtension) {
  TFileSession s;
  s.Edit();
  // A name without extension gets ".qel" added. The file on disk and WindowFileName both carry it.
  s.Host.FileAnswers.push_back(s.Dir.File("plain"));
  EXPECT_TRUE(s.Files().SaveAs());
  ASSERT_EQ(s.Host.FileDialogs.size(), 1u);
  EXPECT_EQ(s.Host.FileDialogs[0].FileName, "newqel.qel");
  EXPECT_EQ(s.Host.FileDialogs[0].Title, "Save qelDefinitionFile as");
  EXPECT_EQ(s.Host.FileDialogs[0].Filter, "qelDefinitionFiles *.qel|*.qel");
  EXPECT_TRUE(std::filesystem::exists(s.Dir.File("plain.qel")));
  EXPECT_EQ(s.Circuit().WindowFileName, s.Dir.File("plain.qel"));
}

TEST(FileCommands, AnEmptyCircuitIsNotSaved) {
  TFileSession s;
  // With no elements neither Save nor SaveAs writes or opens a dialog. Both only set the status
  // text.
  s.Files().Save();
  EXPECT_EQ(s.Host.Status[0], "nothing to save");
  s.Files().SaveAs();
  EXPECT_EQ(s.Host.Status[0], "nothing to save");
  EXPECT_TRUE(s.Host.FileDialogs.empty());
}

TEST(FileCommands, AskSaveModifiedGoesOnOnlyWhenNothingIsLost) {
  const struct {
    const char* Name;
    bool Modified;
    TModalResult Answer;
    bool GiveFile;  // the save dialog gets a file (else it is cancelled)
    bool Result;
    bool Saved;
  } cases[] = {
      {"unmodified", false, TModalResult::None, false, true, false},
      {"no", true, TModalResult::No, false, true, false},
      {"cancel", true, TModalResult::Cancel, false, false, false},
      {"yes, dialog cancelled", true, TModalResult::Yes, false, false, false},
      {"yes, saved", true, TModalResult::Yes, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFileSession s;
    if (c.Modified) s.Edit();
    s.Host.BoxAnswers.push_back(c.Answer);
    if (c.GiveFile) s.Host.FileAnswers.push_back(s.Dir.File("kept.qel"));
    EXPECT_EQ(s.Files().AskSaveModified(), c.Result);
    EXPECT_EQ(s.Host.Messages.size(), c.Modified ? 1u : 0u);
    if (c.Modified) {
      EXPECT_EQ(s.Host.Messages[0].Text, "\r\n    Save modified File?");
    }
    EXPECT_EQ(std::filesystem::exists(s.Dir.File("kept.qel")), c.Saved);
    // However the question ended, no dialog is left marked open.
    EXPECT_FALSE(s.Window.DialogOpen);
  }
}

TEST(FileCommands, OpenOnAModifiedCircuitAsksAndCancelKeepsIt) {
  TFileSession s;
  s.Edit();
  // Cancel stops Open before the file dialog, so no load is queued and the edit stays.
  s.Host.BoxAnswers.push_back(TModalResult::Cancel);
  s.Files().Open();
  EXPECT_TRUE(s.Host.FileDialogs.empty());
  EXPECT_EQ(s.Circuit().Worker.PendingJob, pjNone);
  EXPECT_EQ(s.Circuit().Count(), 1);
  EXPECT_TRUE(s.Circuit().Modified);
}

TEST(FileCommands, OpenShowsTheReadOnlyBoxAndLoadsAsAJob) {
  TFileSession maker;
  const std::string file = maker.SaveAndCircuit("a.qel");
  TFileSession s;
  // LastFolder names a folder that does not exist in the maker's scratch folder, so the dialog
  // starts in ProjectPath instead.
  s.Ctx.Settings.LastFolder = maker.Dir.File("gone/");
  s.Ctx.Settings.ProjectPath = maker.Dir.Path;
  s.Host.FileAnswers.push_back(file);
  s.Files().Open();
  ASSERT_EQ(s.Host.FileDialogs.size(), 1u);
  EXPECT_TRUE(s.Host.FileDialogs[0].ShowReadOnly);
  // The last folder is gone: the dialog starts in the project folder.
  EXPECT_EQ(s.Host.FileDialogs[0].InitialDir, maker.Dir.Path);
  EXPECT_EQ(s.Host.FileDialogs[0].Title, "Open qelDefinitionFile");
  // Unlike the save filter, the open filter also offers all files, which the non-circuit test
  // relies on.
  EXPECT_EQ(s.Host.FileDialogs[0].Filter, "qelDefinitionFiles *.qel|*.qel|All Files *.*|*.*");
  EXPECT_EQ(s.Circuit().Count(), 0);  // not yet: the worker loads
  // PendingLoad holds the chosen name and TopLevel until the worker runs the job.
  EXPECT_EQ(s.Files().PendingLoad().FileName, file);
  EXPECT_TRUE(s.Files().PendingLoad().TopLevel);
  s.Host.RunPostedJobs();
  EXPECT_EQ(s.Circuit().Count(), 1);
  // After the load, undo is off and the file heads the recent list.
  EXPECT_FALSE(s.Window.UndoEnabled);
  ASSERT_FALSE(s.Window.RecentFiles.empty());
  EXPECT_EQ(s.Window.RecentFiles[0], file);
}

TEST(FileCommands, AReadOnlyFileKeepsROInTheCaptionAndItsChangesAreStillOffered) {
  TFileSession maker;
  const std::string file = maker.SaveAndCircuit("locked.qel");
  // Mode 0444 makes the file read-only, which the open turns into ReadOnly and the " r/o" suffix.
  // The last line of the test gives write permission back.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  TFileSession s;
  s.OpenByDialog(file);
  EXPECT_TRUE(s.Circuit().ReadOnly);
  EXPECT_EQ(s.Files().Caption, "qel-" + file + " r/o");
  s.Edit();
  // While read-only, the caption keeps " r/o" and does not show the " *" an edit would add.
  EXPECT_EQ(s.Files().Caption, "qel-" + file + " r/o");
  // Saving under its own name asks for another file; No writes nothing.
  s.Host.BoxAnswers.push_back(TModalResult::No);
  s.Files().Save();
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Text, "\r\nFile has been opened readonly. Save into another File?");
  EXPECT_EQ(s.Files().Caption, "qel-" + file + " r/o");
  // The edit is not dropped without a question.
  s.Host.BoxAnswers.push_back(TModalResult::Cancel);
  // Read-only does not hide the edit: the usual question is still asked, and Cancel refuses to
  // drop it.
  EXPECT_FALSE(s.Files().AskSaveModified());
  EXPECT_EQ(s.Host.Messages.back().Text, "\r\n    Save modified File?");
  ::chmod(file.c_str(), 0644);
}

TEST(FileCommands, CaptionStates) {
  TFileSession s;
  TFileCommands& f = s.Files();
  // Walks the caption through four states: "qel" when new; "qel *" when edited; "qel-/x/y.qel *"
  // once named, which also enables Reload and Show file; "qel-/x/y.qel" when saved. Save As stays
  // enabled after the save.
  f.UpdateCaption();
  EXPECT_EQ(f.Caption, "qel");
  EXPECT_FALSE(f.ReloadEnabled);
  EXPECT_FALSE(f.ShowFileEnabled);
  s.Edit();
  EXPECT_EQ(f.Caption, "qel *");
  s.Circuit().WindowFileName = "/x/y.qel";
  f.UpdateCaption();
  EXPECT_EQ(f.Caption, "qel-/x/y.qel *");
  EXPECT_TRUE(f.ReloadEnabled);
  EXPECT_TRUE(f.ShowFileEnabled);
  s.Circuit().Modified = false;
  f.UpdateCaption();
  EXPECT_EQ(f.Caption, "qel-/x/y.qel");
  EXPECT_FALSE(f.SaveEnabled());
  EXPECT_TRUE(f.SaveAsEnabled());
}

TEST(FileCommands, RecentFilesSwapWithTheFirstAndDropTheFifth) {
  std::vector<std::string> list;
  // Each new name goes in front, so adding d, c, b, a gives a, b, c, d.
  for (const char* f : {"d", "c", "b", "a"}) AddToRecentFiles(list, f);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", "d"}));
  // "C" matches entry "c" regardless of case, so it swaps with the first: a, b, c, d becomes C, b,
  // a, d. A new name "e" is then put in front and d, the fifth, drops out.
  AddToRecentFiles(list, "C");  // entry 3, named in another case
  EXPECT_EQ(list, (std::vector<std::string>{"C", "b", "a", "d"}));
  AddToRecentFiles(list, "e");
  EXPECT_EQ(list, (std::vector<std::string>{"e", "C", "b", "a"}));

  TFileSession s;
  s.Window.RecentFiles = {"/f/one.qel", "/f/two.qel"};
  // "/F/TWO.qel" matches the second entry regardless of case. That entry is disabled because it is
  // the file already shown. Of the four menu slots, only the two filled ones are visible.
  s.Circuit().WindowFileName = "/F/TWO.qel";
  const TFileMenuState menu = s.Files().FileMenuOpened();
  EXPECT_EQ(menu.Captions[0], "&1 /f/one.qel");
  EXPECT_EQ(menu.Captions[1], "&2 /f/two.qel");
  EXPECT_TRUE(menu.Visible[0] && menu.Visible[1]);
  EXPECT_FALSE(menu.Visible[2] || menu.Visible[3]);
  EXPECT_TRUE(menu.Enabled[0]);
  EXPECT_FALSE(menu.Enabled[1]);
}

TEST(FileCommands, RecentEntryLoadsItsFile) {
  TFileSession maker;
  const std::string file = maker.SaveAndCircuit("r.qel");
  TFileSession s;
  s.Window.RecentFiles = {"/nowhere.qel", file};
  // Entry 1 is loaded as a posted job, not read-only. The same swap rule then moves it to the
  // front and puts "/nowhere.qel" second.
  s.Files().OpenRecent(1);
  s.Host.RunPostedJobs();
  EXPECT_EQ(s.Circuit().Count(), 1);
  EXPECT_FALSE(s.Files().PendingLoad().ReadOnly);
  EXPECT_EQ(s.Window.RecentFiles[0], file);
  EXPECT_EQ(s.Window.RecentFiles[1], "/nowhere.qel");
}

TEST(FileCommands, NewAsksThenClears) {
  TFileSession s;
  s.Edit();
  s.Host.BoxAnswers.push_back(TModalResult::Cancel);
  // Cancel keeps the edited element. After No, the posted clear leaves an empty, unmodified
  // circuit with the plain caption.
  s.Files().New();
  s.Host.RunPostedJobs();
  EXPECT_EQ(s.Circuit().Count(), 1);
  s.Host.BoxAnswers.push_back(TModalResult::No);
  s.Files().New();
  s.Host.RunPostedJobs();
  EXPECT_EQ(s.Circuit().Count(), 0);
  EXPECT_EQ(s.Files().Caption, "qel");
  EXPECT_FALSE(s.Circuit().Modified);
}

TEST(FileCommands, ClosingAModifiedCircuitAsksAndCancelKeepsItOpen) {
  const struct {
    TModalResult Answer;
    TCloseAnswer Close;
  } cases[] = {{TModalResult::Cancel, TCloseAnswer::Keep},
               {TModalResult::No, TCloseAnswer::Close},
               {TModalResult::Yes, TCloseAnswer::Close}};
  for (const auto& c : cases) {
    TFileSession s;
    s.Edit();
    s.Host.BoxAnswers.push_back(c.Answer);
    // A file answer is queued in every case, but only Yes takes it, so closing.qel exists only
    // then. BeforeClose runs and Ctx.Closing is set only when the answer is Close.
    s.Host.FileAnswers.push_back(s.Dir.File("closing.qel"));
    bool configWritten = false;
    s.Files().BeforeClose = [&] { configWritten = true; };
    EXPECT_EQ(s.Files().CloseQuery(), c.Close);
    ASSERT_GE(s.Host.Messages.size(), 1u);
    EXPECT_EQ(s.Host.Messages[0].Text, "\r\n    Save modified File?");
    const bool closes = c.Close == TCloseAnswer::Close;
    EXPECT_EQ(s.Ctx.Closing, closes);
    EXPECT_EQ(configWritten, closes);
    EXPECT_EQ(std::filesystem::exists(s.Dir.File("closing.qel")), c.Answer == TModalResult::Yes);
    if (!closes) {
      EXPECT_EQ(s.Circuit().Count(), 1);
      EXPECT_TRUE(s.Circuit().Modified);
    }
  }
}

TEST(FileCommands, ClosingWhileASettleRunsStopsItFirst) {
  TFileSession s;
  // A nor gate driving both its inputs through a single clamp never settles.
  TGUIDeviceLst& k = s.Circuit();
  // The gate's output feeds the single element, which drives both gate inputs. That makes an
  // inverting loop whose settle only stops when told to.
  TNOR* g = s.Gate(dkNor, 0, 0);
  auto* single = new TSingle(k.Board, s.Ctx, k.NextId(), &k);
  k.Add(single);
  single->InClamp()->Source = g->Out;
  g->In0->Source = single->OutClamp();
  g->In1->Source = single->OutClamp();
  s.Window.Inputs->AddClamp(true);
  s.Host.BoxAnswers.push_back(TModalResult::No);  // drop the circuit
  std::vector<TCloseAnswer> answers;
  int requests = 0;
  // The hook fires while the settle lets events in. The first CloseQuery asks its question, and
  // the second call comes from inside that question.
  s.Host.OnProcessEvents = [&] {
    // The second request comes while the first one is still asking.
    if (requests < 2 && s.Ctx.fRunning) {
      ++requests;
      answers.push_back(s.Files().CloseQuery());
    }
  };
  const int passes = Recalculate(k);
  s.Host.OnProcessEvents = nullptr;
  ASSERT_EQ(answers.size(), 2u);
  // The nested call finishes first, so its Keep is stored first. The outer call answers Wait
  // because a settle still runs.
  EXPECT_EQ(answers[0], TCloseAnswer::Keep);  // the nested one
  EXPECT_EQ(answers[1], TCloseAnswer::Wait);
  // The close request stops the settle far below 1000 passes. Once it has stopped, a new
  // CloseQuery closes at once.
  EXPECT_LT(passes, 1000);
  EXPECT_EQ(s.Files().CloseQuery(), TCloseAnswer::Close);
}

TEST(FileCommands, ClosingStopsTheClock) {
  TFileSession s;
  s.Window.Inputs->AddClamp(true);
  // Item 2 starts a continuous run of the clock. CloseQuery must stop it before answering Close.
  s.Window.Clock->ChooseItem(2);
  s.Host.BoxAnswers.push_back(TModalResult::No);
  ASSERT_TRUE(s.Window.ClockActive());
  EXPECT_EQ(s.Files().CloseQuery(), TCloseAnswer::Close);
  EXPECT_FALSE(s.Window.ClockActive());
}

// Files that are no circuit: the window says why and keeps what it shows.
TEST(FileCommands, OpeningAFileThatIsNoCircuitSaysWhyAndKeepsTheWindowUsable) {
  TFileSession maker;
  const std::string good = maker.SaveAndCircuit("good.qel");
  TFileSession s;
  s.OpenByDialog(good);
  static const char header[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
  // The size minus one leaves out the NUL that ends the literal, and the (pointer, length)
  // constructor keeps the embedded NULs.
  const std::string png = s.Dir.Write("picture.png", std::string(header, sizeof header - 1), false);
  const std::string folder = s.Dir.File("folder.qel");
  // A folder named like a circuit file gets its own reason in the message.
  std::filesystem::create_directory(folder);
  const std::string text = s.Dir.Write("notes.qel", "just some words\nand more\n");
  for (const auto& [file, reason] : {std::pair{png, " is not a circuit file."},
                                     std::pair{folder, " is a folder, not a circuit file."},
                                     std::pair{text, " is not a circuit file."}}) {
    SCOPED_TRACE(file);
    s.Host.Messages.clear();
    s.OpenByDialog(file);
    ASSERT_EQ(s.Host.Messages.size(), 1u);
    EXPECT_EQ(s.Host.Messages[0].Text, "\r\nFile " + file + reason);
    // After each refused file, the window still shows good.qel with its element, name and caption.
    EXPECT_EQ(s.Circuit().Count(), 1);
    EXPECT_EQ(s.Circuit().WindowFileName, good);
    EXPECT_EQ(s.Files().Caption, "qel-" + good);
  }
  // An empty file is a new, empty circuit.
  const std::string empty = s.Dir.Write("empty.qel", "");
  s.Host.Messages.clear();
  // An empty file gives no message. It opens as an empty circuit under its own name.
  s.OpenByDialog(empty);
  EXPECT_TRUE(s.Host.Messages.empty());
  EXPECT_EQ(s.Circuit().Count(), 0);
  EXPECT_EQ(s.Files().Caption, "qel-" + empty);
  // And the window goes on working.
  s.OpenByDialog(good);
  EXPECT_EQ(s.Circuit().Count(), 1);
}

TEST(FileCommands, AFailedSaveSaysWhyAndKeepsTheOldFile) {
  TFileSession s;
  s.Edit();
  const std::string blocker = s.Dir.Write("blocker", "not a folder");
  // The blocker is a regular file, so nothing can be created beneath it and the save fails. The
  // error names the path, the status is reset to " ", and the edit stays marked.
  s.Host.FileAnswers.push_back(blocker + "/x.qel");
  EXPECT_FALSE(s.Files().SaveAs());
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Type, TMsgDlgType::Error);
  EXPECT_NE(s.Host.Messages[0].Text.find(blocker + "/x.qel"), std::string::npos);
  EXPECT_EQ(s.Host.Status[0], " ");
  EXPECT_TRUE(s.Circuit().Modified);
  EXPECT_EQ(s.Files().Caption, "qel *");
}

TEST(FileCommands, AFullDiskDuringSaveKeepsTheOldFile) {
  TFileSession s;
  const std::string file = s.SaveAndCircuit("full.qel");
  const std::string before = TTempDir::ReadPath(file);
  s.OpenByDialog(file);
  // Forty more gates make the file well over the 64-byte limit set below.
  for (int i = 0; i < 40; ++i) s.Gate(dkXor, 8 * i, 8 * i);
  s.Circuit().SetModified();
  // The process may write no file beyond a few bytes: as on a full disk, the write fails.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Exceeding RLIMIT_FSIZE sends SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = old;
  tiny.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  s.Files().Save();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Type, TMsgDlgType::Error);
  EXPECT_EQ(TTempDir::ReadPath(file), before);
  EXPECT_TRUE(s.Circuit().Modified);
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(s.Dir.Path))
    files += e.is_regular_file();
  // The only regular file left is full.qel itself, still holding what the first save wrote.
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace qel::test

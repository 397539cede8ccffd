// Macro elements from files: lookup, self-containment at any depth, the reset pulse, sizes,
// and the commands that add them.

#include "files/makroload.h"

#include <gtest/gtest.h>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/makro.h"
#include "core/nor.h"
#include "editor/makrocommands.h"
#include "session.h"

namespace qel::test {
namespace {

// Builds the text of one element section in the form the loader reads: type=5 makes it a macro
// element and file= names its definition file. The id is used both in the section name and in the
// id key, so MakroFile("b.qel") gives "[dev0]\ntype=5\nid=0\nfile=b.qel\n".
std::string MakroFile(const std::string& name, int id = 0) {
  return "[dev" + std::to_string(id) + "]\ntype=5\nid=" + std::to_string(id) + "\nfile=" + name +
         "\n";
}

TEST(Makro, AFileThatContainsItselfAtAnyDepthIsRefused) {
  TSession s;
  s.Dir.Write("a.qel", MakroFile("b.qel") + "[dev1]\nid=1\n");
  // b.qel leads back to a.qel through "sub/.." and upper-case letters, so the refusal only happens
  // if paths are compared after resolving dots and ignoring letter case.
  s.Dir.Write("b.qel", MakroFile("./sub/../A.QEL"));
  // The folder has to exist for "./sub/../A.QEL" to name a real path.
  std::filesystem::create_directories(s.Dir.File("sub"));
  ASSERT_TRUE(s.Open(s.Dir.File("a.qel")));
  ASSERT_FALSE(s.Host.Messages.empty());
  // The message names the outer file as a.qel, not by the spelling used inside b.qel.
  EXPECT_EQ(s.Host.Messages.back().Text, "\r\nElement cannot contain itself: a.qel");
  // The load stopped at the element that could not be made; the circuit stays usable.
  EXPECT_EQ(s.Circuit().Count(), 0);
  // After the refusal the loading flag and the stack of open files are both cleared, so a later
  // load starts from nothing.
  EXPECT_FALSE(s.Ctx.Loading);
  EXPECT_TRUE(s.Ctx.FilesBeingLoaded.empty());
  EXPECT_EQ(Recalculate(s.Circuit()), 2);
}

TEST(Makro, TheShownFileItselfIsRefused) {
  TSession s;
  const std::string self = s.Dir.Write("self.qel", "[in]\nx0=\n");
  ASSERT_TRUE(s.Open(self));
  // A name that differs from the shown file only in letter case still counts as the shown file.
  // The call returns -1 and adds nothing.
  EXPECT_EQ(AddElementFromFile(s.Circuit(), s.Dir.File("SELF.qel")), -1);
  EXPECT_EQ(s.Host.Messages.back().Text, "\r\nElement cannot contain itself: SELF.qel");
  EXPECT_EQ(s.Circuit().Count(), 0);
}

TEST(Makro, LoadElementRefusesAFileThatWouldContainTheShownCircuit) {
  TSession s;
  const std::string top = s.Dir.Write("top.qel", "[in]\nx0=\n");
  s.Dir.Write("user.qel", MakroFile("top.qel"));
  ASSERT_TRUE(s.Open(top));
  // FileAnswers holds the path that the faked file dialog returns. user.qel holds top.qel, so
  // adding it would put the shown circuit inside itself.
  s.Host.FileAnswers.push_back(s.Dir.File("user.qel"));
  LoadElementCommand(s.Circuit());
  EXPECT_EQ(s.Circuit().Count(), 0);
  EXPECT_EQ(s.Host.Messages.back().Text, "\r\nElement cannot contain itself: top.qel");
  // The dialog's title and its filter pairs of description and pattern.
  EXPECT_EQ(s.Host.FileDialogs[0].Title, "Load as Element");
  EXPECT_EQ(s.Host.FileDialogs[0].Filter, "qelDefinitionFiles *.qel|*.qel|All Files *.*|*.*");
}

TEST(Makro, DeepNestingEndsWithAMessage) {
  TSession s;
  // A chain of 1000 files goes past the nesting limit. The message names n200.qel, the file at
  // which the 200-level limit is crossed.
  const int depth = 1000;
  for (int i = 0; i < depth; ++i)
    s.Dir.Write("n" + std::to_string(i) + ".qel",
                MakroFile("n" + std::to_string(i + 1) + ".qel") + "[in]\nx0=\n");
  // The last file holds no macro, so without the limit the chain would end normally.
  s.Dir.Write("n" + std::to_string(depth) + ".qel", "[in]\nx0=\n");
  ASSERT_TRUE(s.Open(s.Dir.File("n0.qel")));
  ASSERT_FALSE(s.Host.Messages.empty());
  EXPECT_EQ(s.Host.Messages.back().Text,
            "\r\nElement nesting deeper than 200 levels: " + s.Dir.File("n200.qel"));
  // The stack of files being loaded is emptied even though the load stopped partway down.
  EXPECT_TRUE(s.Ctx.FilesBeingLoaded.empty());
  // What was read is not the whole file: it must not be saved over it unasked.
  EXPECT_TRUE(s.Circuit().ReadOnly);
  EXPECT_EQ(Recalculate(s.Circuit()), 2);
}

TEST(Makro, NestedResetInputSeesOnePulse) {
  TSession s;
  // Inside: q = nor(Reset, nq), nq = nor(x2, q) — a latch the pulse resets (q LOW).
  s.Dir.Write("latch.qel", R"([dev0]
id=0
x0=1
x1=-3
[dev1]
id=1
x0=-2
x1=0
[in]
x0=
x1=
x1Label=Reset
x2=
[out]
y0=1
y1=0
y2=-1
y3=-1
y4=-1
)");
  // Gives the circuit a folder, so the bare name "latch.qel" is looked up next to top.qel.
  s.Circuit().WindowFileName = s.Dir.File("top.qel");
  ASSERT_GE(AddElementFromFile(s.Circuit(), "latch.qel"), 0);
  TMAKRO* m = s.Circuit().Item(0)->AsMakro();
  ASSERT_NE(m, nullptr);
  // The Reset input reads LOW once the element has been added, so the pulse is over. The inner
  // gates then show it arrived once: gate 1 (q) is LOW and gate 0 (nq) is HIGH.
  EXPECT_EQ(m->InputPanel().Clamp(1)->Value, LOW);
  EXPECT_EQ(m->Inner->Item(1)->AsGate()->Out->Value, LOW);
  EXPECT_EQ(m->Inner->Item(0)->AsGate()->Out->Value, HIGH);
  // 96 agrees with the empty element's 16 further down: 16 per row for the five outputs, plus 16.
  EXPECT_EQ(m->Height, 5 * 16 + 16);  // 3 inputs, 5 outputs
  EXPECT_EQ(m->BorderColor, 0xD6C2C2u);
  // The caption is the element's id followed by the file name without its extension.
  EXPECT_EQ(m->CaptionText(), "0 latch");
  // The new element becomes the current one, and the circuit is marked modified.
  EXPECT_EQ(s.Circuit().Current, m);
  EXPECT_TRUE(s.Circuit().Modified);
}

TEST(Makro, LookupOrderAndLetterCase) {
  TSession s;
  std::filesystem::create_directories(s.Dir.File("project"));
  std::filesystem::create_directories(s.Dir.File("lib"));
  std::filesystem::create_directories(s.Dir.File("shown"));
  s.Dir.Write("project/Part.qel", "[in]\nx0=\n");
  s.Dir.Write("lib/part.qel", "[in]\nx0=\nx1=\n");
  s.Ctx.Settings.ProjectPath = "";  // an empty folder is skipped, not the root folder
  s.Ctx.Settings.LibraryPath = s.Dir.File("lib");
  s.Circuit().WindowFileName = s.Dir.File("shown/top.qel");
  // With no project folder set, only the last part of a backslash path is kept. It is matched
  // regardless of case in the library folder, which yields lib/part.qel.
  EXPECT_EQ(FindMakroFile(s.Circuit(), "C:\\designs\\PART.QEL"), s.Dir.File("lib/part.qel"));
  s.Ctx.Settings.ProjectPath = s.Dir.File("project");
  // The project folder is searched before the library, so Part.qel is found there for PART.QEL.
  EXPECT_EQ(FindMakroFile(s.Circuit(), "PART.QEL"), s.Dir.File("project/Part.qel"));
  s.Dir.Write("shown/part.qel", "[in]\nx0=\n");
  // A file beside the shown circuit wins over both the project folder and the library.
  EXPECT_EQ(FindMakroFile(s.Circuit(), "D:\\x\\part.qel"), s.Dir.File("shown/part.qel"));
  // A name found nowhere gives an empty string.
  EXPECT_EQ(FindMakroFile(s.Circuit(), "none.qel"), "");
}

TEST(Makro, UnreadableFilesGiveAnEmptyRedElement) {
  TSession s;
  // A folder named like a qel-file cannot be read as one.
  std::filesystem::create_directories(s.Dir.File("folder.qel"));
  s.Circuit().WindowFileName = s.Dir.File("top.qel");
  for (const char* name : {"missing.qel", "folder.qel"}) {
    const int before = s.Circuit().Count();
    ASSERT_GE(AddElementFromFile(s.Circuit(), s.Dir.File(name)), 0) << name;
    TMAKRO* m = s.Circuit().Item(before)->AsMakro();
    // A missing file and an unreadable one both give a red element with no clamps, 16 high, and
    // one message each.
    EXPECT_EQ(m->BorderColor, clRed);
    EXPECT_EQ(m->Height, 16);
    EXPECT_EQ(m->InputPanel().ClampCount(), 0);
  }
  EXPECT_EQ(s.Host.Messages.size(), 2u);
}

TEST(Makro, LoadLastAddsAnotherFromTheCurrentMacro) {
  TSession s;
  s.Dir.Write("inv.qel", "[dev0]\nx0=-1\nx1=-1\n[in]\nx0=\n[out]\ny0=0\n");
  s.Circuit().WindowFileName = s.Dir.File("top.qel");
  ASSERT_EQ(AddElementFromFile(s.Circuit(), "inv.qel"), 0);
  // With the macro just added as the current element, this adds a second copy from the same file
  // with the next id.
  LoadLastCommand(s.Circuit());
  ASSERT_EQ(s.Circuit().Count(), 2);
  EXPECT_EQ(s.Circuit().Item(1)->Id, 1);
  EXPECT_EQ(s.Circuit().Item(1)->AsMakro()->Inner->FileName, s.Dir.File("inv.qel"));
  // A remembered file that has gone opens the dialog instead.
  s.Circuit().Current = nullptr;
  s.Ctx.Settings.LastElementFile = s.Dir.File("gone.qel");
  LoadLastCommand(s.Circuit());
  EXPECT_EQ(s.Host.FileDialogs.size(), 1u);
  EXPECT_EQ(s.Circuit().Count(), 2);
}

TEST(Makro, EmptyFileNameStopsTheLoad) {
  TSession s;
  // dev1 is a macro with no file key. The load stops there with a status message, and only dev0,
  // read before it, remains.
  ASSERT_TRUE(s.Open(s.Dir.Write("e.qel", "[dev0]\nid=0\n[dev1]\ntype=5\nid=1\n[dev2]\nid=2\n")));
  EXPECT_EQ(s.Host.Status[0], "Failure while creating Element.");
  EXPECT_EQ(s.Circuit().Count(), 1);
}

}  // namespace
}  // namespace qel::test

// Writing qel-Files: the key order, the round trip, the macro file table, backups, the
// read-only guard, the login name, and the clipboard variant with its shifted ids.

#include "files/saver.h"

#include <gtest/gtest.h>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/makro.h"
#include "core/nor.h"
#include "files/loader.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "session.h"

namespace qel::test {
namespace {

TEST(Saver, WritesTheGeneralSectionInOrderAndReloadsToTheSameFile) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  // true adds an input clamp and false an output clamp, which gives iclamps=2 and oclamps=1 below.
  s.Window.Inputs->AddClamp(true);
  s.Window.Inputs->AddClamp(true);
  s.Window.Inputs->AddClamp(false);
  TNOR* g = s.Gate(dkAnd, 97, 41);
  // The gate's inputs name input clamps 0 and 1, which are written as x0=-1 and x1=-2.
  g->In0->Source = k.InputPanel->Clamp(0);
  g->In1->Source = k.InputPanel->Clamp(1);
  k.OutputPanel->Clamp(0)->Source = g->Out;
  k.InputPanel->Clamp(1)->Caption = "b";
  k.Description = "and";
  // Background lines are joined with '|' and end with one, so {"x","","y"} is stored as "x||y|".
  k.BackgroundText = {"x", "", "y"};
  k.Modified = false;
  const std::string first = s.Dir.File("and.qel");
  ASSERT_TRUE(SaveToFile(k, first, false));
  const std::string text = s.Dir.Read("and.qel");
  // rfind from position 0 returning 0 checks that the file starts with the general keys in exactly
  // this order.
  EXPECT_EQ(text.rfind(
                "[general]\r\ntitle=\r\ndescription=and\r\nbkgtext=x||y|\r\nbkgtextpos=0\r\n"
                "release=\r\nreleased_by=\r\nintroduced_by=\r\nedited_by=\r\nreleased_at=\r\n"
                "edited_at=\r\nintroduced_at=\r\nelements=1\r\niclamps=2\r\noclamps=1\r\nclk=0\r\n",
                0),
            0u)
      << text;
  EXPECT_NE(
      text.find("[dev0]\r\ntype=3\r\nid=0\r\nleft=97\r\ntop=41\r\nx0=-1\r\nx1=-2\r\nzord=1\r\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("[in]\r\nx0=\r\nx1=\r\nx1Label=b\r\n[out]\r\ny0=0\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("appver=2.1.3.1 qel\r\nfrmver=2.0\r\n"), std::string::npos);
  // A successful save clears Modified and makes the file the window's own.
  EXPECT_FALSE(k.Modified);
  EXPECT_EQ(k.WindowFileName, first);

  // Reading the file and saving it under another name must give the same bytes.
  TSession again;
  ASSERT_TRUE(again.Open(first));
  again.Circuit().Modified = false;
  const std::string second = again.Dir.File("and2.qel");
  ASSERT_TRUE(SaveToFile(again.Circuit(), second, false));
  EXPECT_EQ(TTempDir::ReadPath(second), text);
}

TEST(Saver, OutputWiredToAnInputAndTheLoginName) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  s.Window.Inputs->AddClamp(true);
  s.Window.Inputs->AddClamp(true);
  s.Window.Inputs->AddClamp(false);
  k.OutputPanel->Clamp(0)->Source = k.InputPanel->Clamp(1);
  k.Modified = true;
  const std::string file = s.Dir.File("wire.qel");
  ASSERT_TRUE(SaveToFile(k, file, false));
  TIniFile ini(file);
  // An output fed straight from input clamp 1 is written as -2, the same form a gate input uses.
  EXPECT_EQ(ini.ReadString("out", "y0", "?"), "-2");
  // An empty introducer is filled with the login name in the file only, and edited_by stays empty.
  EXPECT_EQ(ini.ReadString("general", "introduced_by", "?"), LoginName());
  EXPECT_EQ(ini.ReadString("general", "edited_by", "?"), "");
  EXPECT_EQ(k.IntroducedBy, "");  // the header in memory stays
  k.Modified = true;
  ASSERT_TRUE(SaveToFile(k, file, false));
  EXPECT_EQ(TIniFile(file).ReadString("general", "introduced_by", "?"), LoginName());
  // Once an introducer is set, the login name goes into edited_by instead.
  k.IntroducedBy = "designer";
  k.Modified = true;
  ASSERT_TRUE(SaveToFile(k, file, false));
  TIniFile third(file);
  EXPECT_EQ(third.ReadString("general", "introduced_by", "?"), "designer");
  EXPECT_EQ(third.ReadString("general", "edited_by", "?"), LoginName());
}

TEST(Saver, BackupsKeepThePreviousVersion) {
  TSession s;
  s.Ctx.Settings.CreateBackupFiles = true;
  TGUIDeviceLst& k = s.Circuit();
  const std::string file = s.Dir.File("adder.qel");
  k.Description = "first";
  ASSERT_TRUE(SaveToFile(k, file, false));
  k.Description = "second";
  ASSERT_TRUE(SaveToFile(k, file, false));
  k.Description = "third";
  ASSERT_TRUE(SaveToFile(k, file, false));
  // After three saves the backup holds the second version and the file holds the third.
  EXPECT_EQ(TIniFile(file + ".bak").ReadString("general", "description", ""), "second");
  EXPECT_EQ(TIniFile(file).ReadString("general", "description", ""), "third");
}

TEST(Saver, ReadOnlyCircuitAsksAndWritesNothing) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  k.ReadOnly = true;
  k.WindowFileName = s.Dir.File("Locked.qel");
  s.Host.BoxAnswers.push_back(TModalResult::No);
  // The target differs from the window's file only in letter case, yet the read-only question is
  // still asked. Answering No returns true and writes no file.
  EXPECT_TRUE(SaveToFile(k, s.Dir.File("LOCKED.qel"), false));
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Text, "\r\nFile has been opened readonly. Save into another File?");
  EXPECT_FALSE(std::filesystem::exists(s.Dir.File("LOCKED.qel")));
}

// A load that stopped early holds part of its file: Save asks for another file, as for a
// read-only file, and the file keeps all it had. Saving under another name is allowed.
TEST(Saver, AStoppedLoadIsNotSavedOverItsFile) {
  // Every case starts with one gate, so the stop happens after something has been read.
  const std::string gate = "[dev0]\ntype=3\nid=0\nx0=-1\nx1=-1\n";
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"empty macro name", gate + "[dev1]\ntype=5\nfile=\nid=1\n[in]\nx0=\n"},
      {"contains itself", gate + "[dev1]\ntype=5\nfile=v.qel\nid=1\n[in]\nx0=\n"},
      {"two levels round", gate + "[dev1]\ntype=5\nfile=w.qel\nid=1\n[in]\nx0=\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSession s;
    // w.qel points back to v.qel, which gives the two-level loop in the third case.
    s.Dir.Write("w.qel", "[dev0]\ntype=5\nfile=v.qel\nid=0\n");
    const std::string file = s.Dir.Write("v.qel", c.Text);
    const std::string before = s.Dir.Read("v.qel");
    // Each case must end as Stopped, not as a failed load.
    ASSERT_EQ(LoadCircuit(s.Circuit(), MakeLoadInfo(file, false, false, true, false)),
              TLoadResult::Stopped);
    EXPECT_EQ(s.Circuit().Count(), 1);  // the gate read before the stop stays
    EXPECT_TRUE(s.Circuit().ReadOnly);
    s.Circuit().Modified = true;
    s.Host.Messages.clear();
    s.Host.BoxAnswers.push_back(TModalResult::No);
    EXPECT_TRUE(SaveToFile(s.Circuit(), file, false));
    ASSERT_EQ(s.Host.Messages.size(), 1u);
    EXPECT_EQ(s.Host.Messages[0].Text,
              "\r\nFile has been opened readonly. Save into another File?");
    EXPECT_EQ(s.Dir.Read("v.qel"), before);
    // Saving under another name succeeds and clears ReadOnly.
    EXPECT_TRUE(SaveToFile(s.Circuit(), s.Dir.File("part.qel"), false));
    EXPECT_FALSE(s.Circuit().ReadOnly);
  }
}

TEST(Saver, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  // A regular file stands where the folder should be, so writing through it fails with "Not a
  // directory".
  const std::string blocker = s.Dir.Write("blocker", "not a folder");
  const std::string file = blocker + "/x.qel";
  k.Modified = true;
  EXPECT_FALSE(SaveToFile(k, file, false));
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_EQ(s.Host.Messages[0].Text,
            "\r\nnach " + file + " kann nicht geschrieben werden: Not a directory");
  // After the failure the circuit stays modified and the blocking file is left as it was.
  EXPECT_TRUE(k.Modified);
  EXPECT_EQ(s.Dir.Read("blocker"), "not a folder");
}

TEST(Saver, OneFilesEntryPerMacroFileComparedWithCase) {
  TSession s;
  s.Dir.Write("buf.qel", "[in]\nx0=\n[out]\ny0=-1\n");
  s.Dir.Write("BUF.qel", "[in]\nx0=\n[out]\ny0=-1\n");
  TGUIDeviceLst& k = s.Circuit();
  k.WindowFileName = s.Dir.File("top.qel");
  for (const char* name : {"buf.qel", "buf.qel", "BUF.qel"}) {
    // Three macros are added: two from buf.qel and one from BUF.qel.
    auto* m = new TMAKRO(k.Board, s.Ctx, k.NextId(), s.Dir.File(name), &k);
    k.Add(m);
  }
  const std::string file = s.Dir.File("top.qel");
  ASSERT_TRUE(SaveToFile(k, file, false));
  TIniFile ini(file);
  // File names are compared with case, so the table has two entries. Each element's file key holds
  // an index into it: 0, 0, 1.
  EXPECT_EQ(ini.ReadString("files", "f0", ""), s.Dir.File("buf.qel"));
  EXPECT_EQ(ini.ReadString("files", "f1", ""), s.Dir.File("BUF.qel"));
  EXPECT_FALSE(ini.ValueExists("files", "f2"));
  EXPECT_EQ(ini.ReadString("dev0", "file", ""), "0");
  EXPECT_EQ(ini.ReadString("dev1", "file", ""), "0");
  EXPECT_EQ(ini.ReadString("dev2", "file", ""), "1");
  // The files section stands just before the first element that needs it.
  EXPECT_EQ(ini.ReadSections()[1], "files");
}

TEST(Saver, ClipboardShiftsIdsAndKeepsOnlyInnerConnections) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  s.Window.Inputs->AddClamp(true);
  // The gates lie at left 100+10i and top 200-10i, so gate four is at 140,160 and gate seven at
  // 170,130.
  for (int i = 0; i < 8; ++i) s.Gate(dkNor, 100 + 10 * i, 200 - 10 * i);
  TNOR* four = s.ById(4)->AsGate();
  TNOR* seven = s.ById(7)->AsGate();
  seven->In0->Source = four->Out;
  seven->In1->Source = s.ById(2)->AsGate()->Out;  // outside the selection
  four->In0->Source = k.InputPanel->Clamp(0);     // external: not written
  four->SetSelected(true);
  seven->SetSelected(true);
  ASSERT_TRUE(SaveToFile(k, "", false));
  EXPECT_TRUE(s.Window.PasteEnabled);
  TIniFile clip(ClipboardFileName(k));
  // Each id is written minus 16777215: 4 becomes -16777211 and 7 becomes -16777208.
  EXPECT_EQ(clip.ReadSections(),
            (std::vector<std::string>{"general", "dev-16777211", "dev-16777208"}));
  // The clipboard's general section holds only the two version keys.
  EXPECT_EQ(clip.ReadSection("general"), (std::vector<std::string>{"appver", "frmver"}));
  // Only the link from four to seven is kept. The input from gate 2 outside the selection and the
  // external clamp are both dropped.
  EXPECT_EQ(clip.ReadString("dev-16777208", "x0", ""), "-16777211");
  EXPECT_FALSE(clip.ValueExists("dev-16777208", "x1"));
  EXPECT_FALSE(clip.ValueExists("dev-16777211", "x0"));
  EXPECT_EQ(clip.ReadString("dev-16777211", "id_", ""), "-16777211");
  // The origin is the smallest left (140) and the smallest top (130), which puts four at 0,30 and
  // seven at 0-based top 0.
  EXPECT_EQ(clip.ReadInteger("dev-16777211", "left", -1), 0);  // relative to the origin
  EXPECT_EQ(clip.ReadInteger("dev-16777208", "top", -1), 0);
  EXPECT_EQ(clip.ReadInteger("dev-16777211", "top", -1), 30);
  // The undo file keeps absolute positions.
  ASSERT_TRUE(SaveToFile(k, "", true));
  EXPECT_TRUE(s.Window.UndoEnabled);
  // In the undo file gate four keeps its absolute left of 140.
  EXPECT_EQ(TIniFile(UndoFileName(k)).ReadInteger("dev-16777211", "left", -1), 140);
}

TEST(Saver, NothingToCopyLeavesTheClipboardAlone) {
  TSession s;
  s.Gate(dkNor, 1, 1);
  // With nothing selected, no clipboard file is written and Paste stays disabled.
  EXPECT_TRUE(SaveToFile(s.Circuit(), "", false));
  EXPECT_FALSE(std::filesystem::exists(ClipboardFileName(s.Circuit())));
  EXPECT_FALSE(s.Window.PasteEnabled);
}

}  // namespace
}  // namespace qel::test

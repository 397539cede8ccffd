/*
 * Checks the main window's message table and the language constant table against their default
 * texts, and the rules by which each can be changed. TMsgs answers every number outside its range
 * with an empty text. Set replaces an entry inside the range and appends in every other case.
 * TLangConsts takes a table by index: empty entries keep the current value, and file-name parts
 * that would leave the folder are refused. DeviceKindName reads gate names from the messages and
 * the other kinds' names from the constants, so both tables must agree on their numbering.
 */
#include "core/msgs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/langconsts.h"

using namespace qel;

namespace {

// One expected entry: the message number and its exact default text, blanks and quotes included.
struct TMsgCase {
  int Number;
  const char* Text;
};

class MainWindowMsgTest : public testing::TestWithParam<TMsgCase> {};

// Each case builds a fresh table, so a Set made by another test cannot change what is compared
// here.
TEST_P(MainWindowMsgTest, DefaultText) {
  const TMsgs msgs = MainWindowMessages();
  EXPECT_EQ(msgs.Get(GetParam().Number), GetParam().Text) << "message " << GetParam().Number;
}

// Entries whose blanks, quotes or position are easy to get wrong; a slip anywhere before
// one of them shifts every later number.
INSTANTIATE_TEST_SUITE_P(
    Defaults, MainWindowMsgTest,
    testing::Values(TMsgCase{0, "PortIn"}, TMsgCase{3, " not found."},
                    TMsgCase{9,
                             "Set this Applications Start-Folder to "
                             "\"Samples\"?"},
                    TMsgCase{20, "    Save modified File?"}, TMsgCase{22, " \""},
                    TMsgCase{23, "Command "}, TMsgCase{24, "Command "}, TMsgCase{25, "Command "},
                    TMsgCase{26, "Command "}, TMsgCase{39, ""}, TMsgCase{41, " > "},
                    TMsgCase{42, "  *"}, TMsgCase{86, "  -  "}, TMsgCase{88, ""},
                    TMsgCase{108, "!!!fJustClearing or fRunning!!!"},
                    TMsgCase{115, ":::: Timeout ::::"},
                    TMsgCase{117, "Timeout/circular Connection"}, TMsgCase{135, " \""},
                    TMsgCase{166, " ("}, TMsgCase{186, "notepad.exe \""}, TMsgCase{187, " \""}));

// A count of 188 means the valid numbers are 0 to 187. Negative, one-past-the-end and very large
// numbers all read as an empty text rather than failing.
TEST(MsgsTest, MainWindowTableHasExactlyItsTexts) {
  const TMsgs msgs = MainWindowMessages();
  EXPECT_EQ(msgs.Count(), 188);
  EXPECT_EQ(msgs.Get(-1), "");
  EXPECT_EQ(msgs.Get(188), "");
  EXPECT_EQ(msgs.Get(1 << 30), "");
}

// Only an index in [0, Count) replaces; any other index appends at Count. Worked: Set(5) on an
// empty table becomes entry 0, Set(-1) becomes entry 1, and Set(2) with Count 2 becomes entry 2.
TEST(MsgsTest, SetReplacesInsideAndAppendsOutside) {
  TMsgs msgs;
  EXPECT_EQ(msgs.Count(), 0);
  EXPECT_EQ(msgs.Get(0), "");
  msgs.Set(5, "a");  // beyond the end: becomes entry 0, not entry 5
  msgs.Set(-1, "b");
  msgs.Set(2, "c");  // == Count(): appends
  ASSERT_EQ(msgs.Count(), 3);
  EXPECT_EQ(msgs.Get(0), "a");
  EXPECT_EQ(msgs.Get(1), "b");
  EXPECT_EQ(msgs.Get(2), "c");

  msgs.Set(1, "B");
  // An empty text is stored as an entry, not a removal, so Count stays 3.
  msgs.Set(0, "");
  EXPECT_EQ(msgs.Count(), 3);
  EXPECT_EQ(msgs.Get(0), "");
  EXPECT_EQ(msgs.Get(1), "B");
  EXPECT_EQ(msgs.Get(2), "c");
}

// The default table has 48 entries, and the listed indices hold no text.
TEST(LangConstsTest, DefaultTable) {
  const std::vector<std::string> table = DefaultLanguageConstants();
  ASSERT_EQ(table.size(), 48u);
  for (int unused : {0, 2, 5, 10, 14, 22}) EXPECT_EQ(table[unused], "") << unused;
  EXPECT_EQ(table[1], "/log");
  EXPECT_EQ(table[4], "qel");
  EXPECT_EQ(table[13], ":");
  EXPECT_EQ(table[23], "Samples");
  EXPECT_EQ(table[33], "files");
  EXPECT_EQ(table[42], "RAM 256x8");
  EXPECT_EQ(table[47], "par. Outp.");

  // A default-constructed TLangConsts holds the same defaults by field, e.g. entry 1 "/log" as
  // LogSwitch.
  const TLangConsts consts;
  EXPECT_EQ(consts.LogSwitch, "/log");
  EXPECT_EQ(consts.FormatVersion, "2.0");
  EXPECT_EQ(consts.ResetClampName, "reset");
  EXPECT_EQ(consts.NewFileName, "newqel");
  EXPECT_EQ(consts.DevicePrefix, "dev");
  EXPECT_EQ(consts.ConfigSection, "cfg");
  EXPECT_EQ(consts.CaptionSeparator, "-");
  EXPECT_EQ(consts.UndoExtension, "qrd");
  EXPECT_EQ(consts.LabelSuffix, "Label");
  EXPECT_EQ(consts.KindDisplay, "Display");
}

// Entries 4, 12 and 47 map to Product, InfoSeparator1 and KindParOutput. The 45 empty entries
// leave their fields at the defaults, such as InfoSeparator2 ":".
TEST(LangConstsTest, ApplyReplacesOnlyNonEmptyEntries) {
  TLangConsts consts;
  std::vector<std::string> table(48);
  table[4] = "abc";
  table[12] = "=";
  table[47] = "Par-Aus";
  consts.Apply(table);
  EXPECT_EQ(consts.Product, "abc");
  EXPECT_EQ(consts.InfoSeparator1, "=");
  EXPECT_EQ(consts.KindParOutput, "Par-Aus");
  EXPECT_EQ(consts.InfoSeparator2, ":");
  EXPECT_EQ(consts.FileExtension, "qel");
  EXPECT_EQ(consts.KindParInput, "par. Inp.");

  // A short table keeps everything it does not reach, including earlier replacements.
  consts.Apply({"", "-protokoll"});
  // Entry 1 maps to LogSwitch; the empty entry 0 changes nothing.
  EXPECT_EQ(consts.LogSwitch, "-protokoll");
  EXPECT_EQ(consts.Product, "abc");
  EXPECT_EQ(consts.KindParOutput, "Par-Aus");
}

// Each file-name field keeps its default when its text holds "..", a slash, a backslash or a line
// break. InputSection takes "in/put" unchanged, so only the fields used in file names are checked.
TEST(LangConstsTest, ApplyRejectsFileNamePartsThatLeaveTheFolder) {
  TLangConsts consts;
  std::vector<std::string> table(48);
  table[4] = "../evil";
  table[23] = "..";
  table[25] = "a\\b";
  table[35] = "x\ny";
  table[28] = "in/put";  // section names never reach the file system
  consts.Apply(table);
  EXPECT_EQ(consts.Product, "qel");
  EXPECT_EQ(consts.SamplesFolder, "Samples");
  EXPECT_EQ(consts.FileExtension, "qel");
  EXPECT_EQ(consts.ClipboardExtension, "qcl");
  EXPECT_EQ(consts.InputSection, "in/put");
}

// Kinds 0 to 4 come from the messages (kind 0 reads message 89), while kinds 8 and 14 come from
// constants 41 and 47. Kind 12 gives "Clamp", and kinds 5, 15 and -1 give an empty name.
TEST(DeviceKindNameTest, GatesFromMessagesSpecialsFromConstants) {
  TMsgs msgs = MainWindowMessages();
  TLangConsts consts;
  EXPECT_EQ(DeviceKindName(0, msgs, consts), "nor");
  EXPECT_EQ(DeviceKindName(4, msgs, consts), "xor");
  EXPECT_EQ(DeviceKindName(5, msgs, consts), "");
  EXPECT_EQ(DeviceKindName(8, msgs, consts), "7S.");
  EXPECT_EQ(DeviceKindName(12, msgs, consts), "Clamp");
  EXPECT_EQ(DeviceKindName(15, msgs, consts), "");
  EXPECT_EQ(DeviceKindName(-1, msgs, consts), "");

  // The names follow the tables, not fixed words.
  msgs.Set(89, "nicht-oder");
  // Only entry 41 is set, so kind 14 still reads the default of entry 47.
  std::vector<std::string> table(48);
  table[41] = "7-Seg.";
  consts.Apply(table);
  EXPECT_EQ(DeviceKindName(0, msgs, consts), "nicht-oder");
  EXPECT_EQ(DeviceKindName(8, msgs, consts), "7-Seg.");
  EXPECT_EQ(DeviceKindName(14, msgs, consts), "par. Outp.");
}

}  // namespace

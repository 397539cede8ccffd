// Choosing the language of a run and taking a window's texts from its language file.

#include "editor/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/appcontext.h"
#include "core/langconsts.h"
#include "core/msgs.h"
#include "files/windowcaption.h"
#include "platform/scriptedhost.h"
#include "tempdir.h"

namespace qel {
namespace {

using test::TTempDir;

// Records what a language file gives a window; "Broken" refuses every text.
class TFakeWindow : public TLanguageTarget {
 public:
  // The name returned here is the key whose value in the caption section becomes the window
  // caption, so "FormQEL=qel auf Deutsch" in kDeutsch ends up in Caption.
  std::string WindowName() const override { return "FormQEL"; }
  void SetWindowCaption(const std::string& text) override { Caption = text; }
  // "Broken" comes first, so the loader meets a refusing component before the others; the tests
  // check that the later names still get their texts.
  std::vector<std::string> ComponentNames() const override {
    return {"Broken", "New1", "ActionNew", "Label1"};
  }
  // Throwing here stands for a component that cannot take a text; Load is expected to skip it and
  // go on rather than stop or record it.
  void SetCaption(const std::string& name, const std::string& text) override {
    if (name == "Broken") throw std::runtime_error("no text here");
    Captions[name] = text;
  }
  void SetHint(const std::string& name, const std::string& text) override {
    if (name == "Broken") throw std::runtime_error("no hint here");
    Hints[name] = text;
  }
  // Records each text Load hands over; a name missing from Captions or Hints means Load never
  // called the setter for it.
  std::string Caption;
  std::map<std::string, std::string> Captions, Hints;
};

// One file with all three sections: a "Hint" suffix on a name gives its hint, an empty value
// leaves the built-in text, a backslash becomes a line break, and quotes keep blanks at the edges.
const char* const kDeutsch =
    "[UQELCaps]\n"
    "FormQEL=qel auf Deutsch\n"
    "Broken=gibt es nicht\n"
    "New1=&Neu\n"
    "New1Hint=Neue Schaltung\n"
    "ActionNew=\n"
    "Label1=Zeile eins\\Zeile zwei\n"
    "[UQELMsgs]\n"
    "Msg3=\" nicht gefunden.\"\n"
    "Msg174=Schaltung hat kein statisches Verhalten.\n"
    "Msg175=\n"
    "[UQELConst]\n"
    "Msg23=Beispiele\n"
    "Msg38=Quelle\n";

// One folder layout and command line, with the answer the choice callback gives and what Choose is
// expected to do with it.
struct TFolderCase {
  const char* Title;
  std::vector<std::string> Files;  // language files of the program folder
  std::vector<std::string> Args;
  const char* Answer;  // what the choice window returns, when it is asked
  bool Asked;
  // An empty name means no language file is used and the built-in English texts stay.
  const char* Language;  // the chosen name
};

class LanguageChoiceTest : public ::testing::TestWithParam<TFolderCase> {};

TEST_P(LanguageChoiceTest, ChoosesFromArgumentsAndFolder) {
  const TFolderCase& c = GetParam();
  TTempDir dir;
  // Every language file gets the same content; only the file names matter to Choose, and
  // readme.txt must never be offered.
  for (const std::string& f : c.Files) dir.Write(f, kDeutsch);
  dir.Write("readme.txt", "not a language");
  std::vector<std::string> offered;
  bool asked = false;
  // The callback is only called when the folder leaves a real choice; it records that it was asked
  // and what it was offered.
  const TLanguage language =
      TLanguage::Choose(c.Args, dir.Path + "/", [&](const std::vector<std::string>& names) {
        asked = true;
        offered = names;
        return std::string(c.Answer);
      });
  EXPECT_EQ(asked, c.Asked);
  EXPECT_EQ(language.Name(), c.Language);
  if (c.Asked) {
    // Names are offered without their extension and in this order, although English.LGF is written
    // first.
    EXPECT_EQ(offered, (std::vector<std::string>{"Deutsch", "English"}));
  }
}

// Switches are "/LF<name>" and "/NL" with any leading character and any case; "/NL" beats a named
// language, "//" stops the scan, an absolute path is no switch, and an empty answer chooses
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Folders, LanguageChoiceTest,
    ::testing::Values(
        TFolderCase{"NoFile", {}, {}, "", false, ""},
        TFolderCase{"OneFile", {"Deutsch.LGF"}, {}, "", false, "Deutsch"},
        TFolderCase{"ExtensionInAnyCase", {"deutsch.lgf"}, {"adder"}, "", false, "Deutsch"},
        TFolderCase{"TwoFilesEscape", {"English.LGF", "Deutsch.LGF"}, {}, "", true, ""},
        TFolderCase{
            "TwoFilesChosen", {"English.LGF", "Deutsch.LGF"}, {}, "English", true, "English"},
        TFolderCase{
            "NamedAmongTwo", {"English.LGF", "Deutsch.LGF"}, {"/LFDeutsch"}, "", false, "Deutsch"},
        TFolderCase{"NamedAnyLeadingCharAndCase",
                    {"English.LGF", "Deutsch.LGF"},
                    {"x.qel", "-lfdeutsch"},
                    "",
                    false,
                    "Deutsch"},
        TFolderCase{"NoLanguage", {"English.LGF", "Deutsch.LGF"}, {"/NL"}, "", false, ""},
        TFolderCase{
            "NoLanguageWinsOverNamed", {"Deutsch.LGF"}, {"/LFDeutsch", "-nl"}, "", false, ""},
        TFolderCase{"DoubleSlashEndsTheScan", {"Deutsch.LGF"}, {"//", "/NL"}, "", false, "Deutsch"},
        TFolderCase{"AbsolutePathIsNoSwitch",
                    {"Deutsch.LGF"},
                    {"/home/NL", "/LF/tmp/x"},
                    "",
                    false,
                    "Deutsch"},
        TFolderCase{
            "MissingNamedFileIsKept", {"Deutsch.LGF"}, {"/LFKlingon"}, "", false, "Klingon"}),
    [](const auto& info) { return std::string(info.param.Title); });

// Only regular files count as language files, so a directory with the right name yields an empty
// list and no question.
TEST(LanguageTest, FolderNamedLikeALanguageIsNoLanguage) {
  TTempDir dir;
  std::filesystem::create_directories(dir.File("Deutsch.LGF"));
  EXPECT_TRUE(LanguageFiles(dir.Path + "/").empty());
  bool asked = false;
  EXPECT_EQ(TLanguage::Choose({}, dir.Path + "/",
                              [&](const auto&) {
                                asked = true;
                                return std::string();
                              })
                .Name(),
            "");
  EXPECT_FALSE(asked);
}

// Choose gets no callback here, which is enough because the folder holds a single file and nothing
// is asked.
TEST(LanguageTest, AppliesCaptionsHintsMessagesAndConstants) {
  TTempDir dir;
  dir.Write("Deutsch.LGF", kDeutsch);
  TScriptedHost host;
  TAppContext ctx(host);
  TLanguage language = TLanguage::Choose({}, dir.Path + "/", nullptr);
  LoadMainWindowTexts(language, ctx);
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_EQ(ctx.Msgs.Get(3), " nicht gefunden.");  // quotes keep the leading blank
  EXPECT_EQ(ctx.Msgs.Get(174), "Schaltung hat kein statisches Verhalten.");
  EXPECT_EQ(ctx.Msgs.Get(175), "Statustable ");  // an empty value changes nothing
  // The message table keeps its 188 entries; the file only replaces texts, it adds none.
  EXPECT_EQ(ctx.Msgs.Count(), 188);
  EXPECT_EQ(ctx.Consts.SamplesFolder, "Beispiele");
  EXPECT_EQ(ctx.Consts.KindSource, "Quelle");
  EXPECT_EQ(ctx.Consts.Product, "qel");
  EXPECT_TRUE(language.GermanPositions());

  // A later window of the run gets its captions; the one that refuses is skipped.
  TFakeWindow window;
  // With the "UQEL" prefix Load reads the caption section; null tables mean no messages or
  // constants are touched this time.
  language.Load(&window, "UQEL", nullptr, nullptr, &host);
  EXPECT_EQ(window.Caption, "qel auf Deutsch");
  EXPECT_EQ(window.Captions["New1"], "&Neu");
  EXPECT_EQ(window.Hints["New1"], "Neue Schaltung");
  // The empty "ActionNew=" value calls no setter at all, so the component keeps whatever caption
  // it had.
  EXPECT_EQ(window.Captions.count("ActionNew"), 0u);
  EXPECT_EQ(window.Captions["Label1"], "Zeile eins\nZeile zwei");
  EXPECT_EQ(window.Captions.count("Broken"), 0u);
}

// Constant 4 of the file replaces the product word, which then heads the window caption in place
// of "qel".
TEST(LanguageTest, ProductWordFromConstantsNamesCaptionAndFiles) {
  TTempDir dir;
  dir.Write("Deutsch.LGF", "[UQELConst]\nMsg4=abc\n");
  TScriptedHost host;
  TAppContext ctx(host);
  TLanguage language = TLanguage::Choose({}, dir.Path + "/", nullptr);
  LoadMainWindowTexts(language, ctx);
  EXPECT_EQ(ctx.Consts.Product, "abc");
  EXPECT_EQ(WindowCaption(ctx, "", false, false), "abc");
  // With a file name the caption becomes product, dash, path; the last flag true adds " *" at the
  // end.
  EXPECT_EQ(WindowCaption(ctx, "/x/adder.qel", false, true), "abc-/x/adder.qel *");
}

// A named file that is missing gives exactly one message, and the run goes on with no language and
// the English texts.
TEST(LanguageTest, MissingFileIsReportedOnceAndKeepsEnglish) {
  TTempDir dir;
  TScriptedHost host;
  TAppContext ctx(host);
  TLanguage language = TLanguage::Choose({"/LFKlingon"}, dir.Path + "/", nullptr);
  LoadMainWindowTexts(language, ctx);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0].Text, "\r\nLanguagefile " + dir.Path + "/Klingon.LGF not found.");
  EXPECT_EQ(language.Name(), "");
  EXPECT_EQ(ctx.Msgs.Get(174), MainWindowMessages().Get(174));
  TFakeWindow window;
  language.Load(&window, "UOptions", nullptr, nullptr, &host);
  // The later Load for another window adds no second message, since the language name is now
  // empty.
  EXPECT_EQ(host.Messages.size(), 1u);
  EXPECT_TRUE(window.Captions.empty());
}

// A name holding a path separator yields no file name, so a named language is only looked up
// directly in the given folder; the lookup ignores case and returns the file's real spelling.
TEST(LanguageTest, NamedLanguageNeverLeavesTheFolder) {
  TTempDir dir;
  std::filesystem::create_directories(dir.File("sub"));
  dir.Write("sub/Deutsch.LGF", kDeutsch);
  const TLanguage language = TLanguage::Named("sub/Deutsch", dir.Path + "/");
  EXPECT_EQ(language.FileName(), "");
  EXPECT_EQ(TLanguage::Named("deutsch", dir.Path + "/sub/").FileName(),
            dir.Path + "/sub/Deutsch.LGF");
}

// Bytes of one broken file; the text "<folder>" makes the test create a directory by that name
// instead.
struct TBadFile {
  const char* Title;
  std::string Bytes;
};

class BadLanguageFileTest : public ::testing::TestWithParam<TBadFile> {};

// Whatever the file holds, the program starts with every text it cannot take from it, and the
// constant table never grows beyond the program's constants.
TEST_P(BadLanguageFileTest, KeepsBuiltInTexts) {
  TTempDir dir;
  const std::string& bytes = GetParam().Bytes;
  if (bytes == "<folder>")
    std::filesystem::create_directories(dir.File("Deutsch.LGF"));
  else
    dir.Write("Deutsch.LGF", bytes, false);
  TScriptedHost host;
  TAppContext ctx(host);
  TLanguage language = TLanguage::Named("Deutsch", dir.Path + "/");
  std::vector<std::string> consts;
  // A null window makes Load read only the constants and messages of the file.
  language.Load(nullptr, "UQEL", &consts, &ctx.Msgs, &host);
  EXPECT_LE(consts.size(), DefaultLanguageConstants().size());
  EXPECT_EQ(ctx.Msgs.Count(), 188);
  const TMsgs english = MainWindowMessages();
  // Message 5 is left out because several cases set Msg5 to something; every other message must
  // still be English.
  for (int i = 0; i < 188; ++i) EXPECT_TRUE(i == 5 || ctx.Msgs.Get(i) == english.Get(i)) << i;
  ctx.Consts.Apply(consts);
  EXPECT_EQ(ctx.Consts.Product, "qel");
  TFakeWindow window;
  // A second Load, now with a window, must also get through the broken file and still skip the
  // refusing component.
  language.Load(&window, "UQEL", nullptr, nullptr, &host);
  EXPECT_EQ(window.Captions.count("Broken"), 0u);
}

// Patterned bytes make the file unreadable as text; the Msg5 line after them checks that a section
// can still follow.
std::string Binary() {
  std::string s;
  for (int i = 0; i < 4096; ++i) s += static_cast<char>((i * 37) & 0xFF);
  return s + "\n[UQELMsgs]\nMsg5=\x01\x02\x00\xFF";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLanguageFileTest,
    ::testing::Values(
        TBadFile{"Binary", Binary()}, TBadFile{"Empty", ""},
        TBadFile{"Truncated", "[UQELMsgs]\r\nMsg5=x\r\n[UQELCo"},
        TBadFile{"RepeatedSection",
                 "[UQELMsgs]\nMsg5=a\n[UQELConst]\nMsg99=x\n[UQELMsgs]\nMsg5=b\n"},
        TBadFile{"LongKey", "[UQELMsgs]\n" + std::string(100000, '7') + "=x\n[UQELConst]\nMsg" +
                                std::string(100000, '1') + "=y\n"},
        TBadFile{"HugeConstNumber", "[UQELConst]\nMsg2147483647=x\nMsg4294967296=y\n"},
        TBadFile{"NegativeConstNumber", "[UQELConst]\nMsg-1=x\nMsg-2147483648=y\nMsgabc=z\n"},
        TBadFile{"Folder", "<folder>"}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST(LanguageTest, ConstantTableGrowsToTheLargestUsableNumber) {
  TTempDir dir;
  // Con25 counts as constant 25 because only the first three characters are checked, Msg2147483647
  // and Msg-3 are left out, and Msg11 is empty.
  dir.Write("Deutsch.LGF", "[UQELConst]\nCon25=lgx\nMsg2147483647=x\nMsg-3=y\nMsg11=\n");
  TLanguage language = TLanguage::Named("Deutsch", dir.Path + "/");
  std::vector<std::string> consts;
  language.Load(nullptr, "UQEL", &consts, nullptr, nullptr);
  // The table grows to 26 entries, one past the largest usable number 25.
  ASSERT_EQ(consts.size(), 26u);  // any three-character prefix names a constant
  EXPECT_EQ(consts[25], "lgx");
  EXPECT_EQ(consts[11], "");
}

}  // namespace
}  // namespace qel

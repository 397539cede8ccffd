// The file info model: the tree and its connection entries, the counters and the summary,
// the rules of "Open", "Set current" and "Ok", on circuits built in code and on files.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "core/makro.h"
#include "files/headeredit.h"
#include "files/ufileinfo.h"
#include "platform/fileio.h"
#include "tempdir.h"
#include "world.h"

namespace qel::test {
namespace {

// The texts of the children of entry `node`, in the order the tree shows them.
std::vector<std::string> ChildTexts(const TFileInfo& info, int node) {
  // Children holds indexes into the flat Nodes vector, so each child's text is looked up there, in
  // the order the tree keeps them.
  std::vector<std::string> texts;
  for (int c : info.Nodes[static_cast<std::size_t>(node)].Children)
    texts.push_back(info.Nodes[static_cast<std::size_t>(c)].Text);
  return texts;
}

// Returns the index of the first child whose whole text equals `text`, or -1 when none does, so
// entry texts in the tests must match character for character, blanks included.
int ChildNamed(const TFileInfo& info, int node, const std::string& text) {
  for (int c : info.Nodes[static_cast<std::size_t>(node)].Children)
    if (info.Nodes[static_cast<std::size_t>(c)].Text == text) return c;
  return -1;
}

// A macro element whose nested circuit was read from `file`.
TMAKRO* MakroFrom(TWorld& w, const std::string& file, int ins, int outs) {
  // ins and outs are the clamp counts of the macro's input and output panels; both FileName fields
  // are set so the element and its nested circuit name the same file the test wrote.
  TMAKRO* m = w.Makro(ins, outs);
  m->FileName = file;
  m->Inner->FileName = file;
  return m;
}

// Three nor at the top plus the macro make four elements, the two nand inside are the nested ones
// one level down, and the per-kind counts in Summary[5] add gates from both depths.
TEST(FileInfo, CountsGatesAtEveryDepth) {
  TTempDir dir;
  TWorld w;
  for (int i = 0; i < 3; ++i) w.Gate(dkNor);
  // The three gates took ids 0 to 2, so the macro is element 3, and its entry shows the file's
  // base name "two" without the extension.
  TMAKRO* m = MakroFrom(w, dir.Write("two.qel", "[general]\n"), 0, 0);
  w.Gate(dkNand, m->Inner.get());
  w.Gate(dkNand, m->Inner.get());
  TFileInfo info;
  info.Build(*w.Circuit, "", w.Ctx, "alice");
  // Index 3 of the six lines is the blank one that SummaryText shows as \r\n\r\n.
  ASSERT_EQ(info.Summary.size(), 6u);
  EXPECT_EQ(info.Summary[4], "Elements:  4/3  \tnested:  2\tnested levels:  1");
  EXPECT_EQ(info.Summary[5],
            "ext. in(x)-Clamps:  0  \text. out(y)-Clamps:  0  \tnor: 3   nand: 2   ");
  // The macro element's entry carries its nested circuit, with the file and its date.
  const int elements = ChildNamed(info, 0, "Elements");
  // The tree entry uses a two-digit year, while the summary's Date line uses a four-digit one.
  const std::string date = FormatFileTime("DD.MM.YY  hh:mm", FileTime(m->FileName));
  const int entry = ChildNamed(info, elements, "3  two  (" + m->FileName + "  " + date + ")");
  // Stops the test if the entry text differs, before the -1 from ChildNamed is used as an index.
  ASSERT_GE(entry, 0);
  // Ids start again at 0 inside the nested circuit.
  EXPECT_EQ(ChildTexts(info, ChildNamed(info, entry, "Elements")),
            (std::vector<std::string>{"0  nand", "1  nand"}));
  // OpenName gives back the path written between the parentheses of the entry text.
  EXPECT_TRUE(info.CanOpen(entry));
  EXPECT_EQ(info.OpenName(entry), m->FileName);
}

TEST(FileInfo, CircuitWithoutFile) {
  TWorld w;
  w.Gate(dkXor);
  w.Circuit->IntroducedBy = "ann";
  w.Circuit->EditedBy = "bob";
  w.Circuit->Release = "r1";
  TFileInfo info;
  // The last argument appears as "User" in the summary; with no file name the Filename and Date
  // fields stay empty.
  info.Build(*w.Circuit, "", w.Ctx, "carl");
  EXPECT_EQ(info.Nodes[0].Text, "Project");
  EXPECT_EQ(ChildTexts(info, 0), (std::vector<std::string>{"Clamping", "Elements"}));
  EXPECT_EQ(info.SummaryText(),
            "Filename:  \r\nDate:     \t\tRelease:  r1\r\n"
            "Author:  ann  \tEditor:  bob    \tUser:  carl\r\n\r\n"
            "Elements:  1  \tnested:  0\tnested levels:  0\r\n"
            "ext. in(x)-Clamps:  0  \text. out(y)-Clamps:  0  \txor: 1   ");
  EXPECT_FALSE(info.CanOpen(0));
}

// The root text shows the base name without ".qel", blank kept, then the path and the file time.
TEST(FileInfo, RootOfAnExistingFile) {
  TTempDir dir;
  const std::string file = dir.Write("my circuit.qel", "[general]\n");
  TWorld w;
  TFileInfo info;
  info.Build(*w.Circuit, file, w.Ctx, "");
  const long long t = FileTime(file);
  EXPECT_EQ(info.Nodes[0].Text,
            "Project  my circuit  (" + file + "  " + FormatFileTime("DD.MM.YY  hh:mm", t) + ")");
  // The 24 characters are "Date:  " (7) and the 17 of "DD.MM.YYYY  hh:mm", so the rest of the line
  // is left out of the comparison.
  EXPECT_EQ(info.Summary[1].substr(0, 24), "Date:  " + FormatFileTime("DD.MM.YYYY  hh:mm", t));
  EXPECT_FALSE(info.CanOpen(0));  // the root is never opened from here
}

TEST(FileInfo, DateFormat) {
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, so 2 is March; tm_isdst = -1 lets mktime decide
  // daylight saving, so the local time reads back as 09:05.
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_isdst = -1;
  const long long t = std::mktime(&tm);
  EXPECT_EQ(FormatFileTime("DD.MM.YYYY  hh:mm", t), "07.03.2026  09:05");
  EXPECT_EQ(FormatFileTime("DD.MM.YY  hh:mm", t), "07.03.26  09:05");
  // A time of 0 formats as empty text.
  EXPECT_EQ(FormatFileTime("DD.MM.YY  hh:mm", 0), "");
}

// After the file is deleted Build leaves the macro out of Elements and out of the depth and kind
// counts, but keeps the entry "1.x0-0.y" for input clamp 0 of element 1 wired to element 0's
// output.
TEST(FileInfo, MakroWhoseFileIsGoneKeepsItsConnections) {
  TTempDir dir;
  TWorld w;
  TNOR* g = w.Gate(dkNor);
  TMAKRO* m = MakroFrom(w, dir.Write("gone.qel", "[general]\n"), 1, 1);
  w.Gate(dkAnd, m->Inner.get());
  // Wire(target, source): the first clamp's Source becomes the second clamp.
  TWorld::Wire(m->InputPanel().Clamp(0), g->Out);
  TWorld::Wire(g->In0, m->OutputPanel().Clamp(0));
  std::remove(m->FileName.c_str());
  TFileInfo info;
  info.Build(*w.Circuit, "", w.Ctx, "");
  EXPECT_EQ(ChildTexts(info, ChildNamed(info, 0, "Elements")),
            (std::vector<std::string>{"0  nor"}));
  const std::vector<std::string> clamping = ChildTexts(info, ChildNamed(info, 0, "Clamping"));
  EXPECT_NE(std::find(clamping.begin(), clamping.end(), "1.x0-0.y"), clamping.end());
  EXPECT_EQ(info.MaxDepth, 0);
  EXPECT_EQ(info.Summary[5], "ext. in(x)-Clamps:  0  \text. out(y)-Clamps:  0  \tnor: 1   ");
}

TEST(FileInfo, EntriesSortAsText) {
  TWorld w;
  // The single clamp added next gets id 11.
  for (int i = 0; i < 11; ++i) w.Gate(dkNor);  // ids 0 to 10
  w.Single();
  TFileInfo info;
  info.Build(*w.Circuit, "", w.Ctx, "");
  const int elements = ChildNamed(info, 0, "Elements");
  // Element 10 comes before element 2.
  EXPECT_EQ(ChildTexts(info, elements),
            (std::vector<std::string>{"0  nor", "1  nor", "10  nor", "2  nor", "3  nor", "4  nor",
                                      "5  nor", "6  nor", "7  nor", "8  nor", "9  nor", "Clamps"}));
  // The single clamp is listed in the "Clamps" group, not with the gates, and that group sorts
  // last because uppercase letters follow digits in ASCII.
  EXPECT_EQ(ChildTexts(info, ChildNamed(info, elements, "Clamps")),
            (std::vector<std::string>{"11  [Clamp]"}));
  EXPECT_TRUE(info.Nodes[0].Expanded);
  // The 52 characters compared next are exactly five lines: 8 for "Project\n" and 11 for each of
  // the four lines below it.
  EXPECT_TRUE(info.Nodes[static_cast<std::size_t>(elements)].Expanded);
  // The tree as qel-cli prints it: two blanks a level, sorted.
  EXPECT_EQ(info.PlainText().substr(0, 52),
            "Project\n  Clamping\n  Elements\n    0  nor\n    1  nor\n");
}

// Every kind of connection entry, once with captions on every clamp and once with none.
TEST(FileInfo, ConnectionEntries) {
  TTempDir dir;
  // Each pass builds a fresh world; SCOPED_TRACE tells which pass a failure came from.
  for (const bool captions : {true, false}) {
    SCOPED_TRACE(captions);
    TWorld w;
    TClamp* a = w.X();
    TClamp* b = w.X();
    TNOR* g1 = w.Gate(dkNor);                                             // 0
    TNOR* g2 = w.Gate(dkNand);                                            // 1
    TMAKRO* m = MakroFrom(w, dir.Write("m.qel", "[general]\n"), 3, 2);    // 2
    TSingle* s = w.Single();                                              // 3
    TMAKRO* m2 = MakroFrom(w, dir.Write("m2.qel", "[general]\n"), 0, 1);  // 4
    std::vector<TClamp*> ys;
    for (int i = 0; i < 4; ++i) ys.push_back(w.Y());
    TWorld::Wire(g1->In0, a);
    TWorld::Wire(g1->In1, g2->Out);
    TWorld::Wire(g2->In0, m->OutputPanel().Clamp(0));
    TWorld::Wire(g2->In1, m->OutputPanel().Clamp(1));
    TWorld::Wire(m->InputPanel().Clamp(0), g1->Out);
    TWorld::Wire(m->InputPanel().Clamp(1), m2->OutputPanel().Clamp(0));
    TWorld::Wire(m->InputPanel().Clamp(2), b);
    TWorld::Wire(s->InClamp(), g2->Out);
    TWorld::Wire(ys[0], g1->Out);
    TWorld::Wire(ys[1], s->OutClamp());
    TWorld::Wire(ys[2], m->OutputPanel().Clamp(0));
    TWorld::Wire(ys[3], a);
    std::vector<std::pair<TClamp*, std::string>> names = {{a, "a"},
                                                          {b, "b"},
                                                          {m->InputPanel().Clamp(0), "i0"},
                                                          {m->InputPanel().Clamp(1), "i1"},
                                                          {m->InputPanel().Clamp(2), "i2"},
                                                          {m->OutputPanel().Clamp(0), "o0"},
                                                          {m->OutputPanel().Clamp(1), "o1"},
                                                          {m2->OutputPanel().Clamp(0), "p0"},
                                                          {s->OutClamp(), "so"},
                                                          {ys[0], "r0"},
                                                          {ys[1], "r1"},
                                                          {ys[2], "r2"},
                                                          {ys[3], "r3"}};
    // In the second pass every caption is cleared, so the entries fall back to the clamps' own
    // names.
    for (auto& [c, name] : names) c->Caption = captions ? name : "";
    TFileInfo info;
    info.Build(*w.Circuit, "", w.Ctx, "");
    const std::vector<std::string> got = ChildTexts(info, ChildNamed(info, 0, "Clamping"));
    const std::set<std::string> expected =
        captions ? std::set<std::string>{"0.x1-1.y", ":0.x0-a",   ":1.x0-o0", ":1.x1-o1",
                                         "2.x0-0.y", "2.i1-4.p0", ":2.i2-b",  "3.x0-1.y",
                                         ":r0-0.y",  ":r1-3.so",  ":r2-2.y0", ":r3-ya"}
                 : std::set<std::string>{"0.x1-1.y", ":0.x0--9999.x0", ":1.x0-x0", ":1.x1-x1",
                                         "2.x0-0.y", "2.x1-x0",        ":2.x2-x1", "3.x0-1.y",
                                         ":y0-0.y",  ":y1-3.",         ":y2-2.y0", ":y3--9999.y0"};
    // Compared as sets so that the order is checked apart, by is_sorted below.
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), expected);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    // Entries driven by a gate show that gate's picture.
    const TInfoNode& fromGate = info.Nodes[static_cast<std::size_t>(
        ChildNamed(info, ChildNamed(info, 0, "Clamping"), "0.x1-1.y"))];
    // Entry "0.x1-1.y" belongs to nor gate 0 but is driven by gate 1, and Kind follows the driver:
    // dkNand.
    EXPECT_EQ(fromGate.Icon, TInfoIcon::Gate);
    EXPECT_EQ(fromGate.Kind, dkNand);
  }
}

TEST(FileInfo, SetCurrentOnlyForElementsOfTheWindowCircuit) {
  TTempDir dir;
  TWorld w;
  w.Gate(dkNor);
  TMAKRO* m = MakroFrom(w, dir.Write("m.qel", "[general]\n"), 0, 0);
  // Ids in the window circuit: nor 0, macro 1, single clamp 2; the or gate gets 0 in the nested
  // circuit.
  w.Gate(dkOr, m->Inner.get());
  w.Single();
  TFileInfo info;
  info.Build(*w.Circuit, "", w.Ctx, "");
  const int elements = ChildNamed(info, 0, "Elements");
  int id = -1;
  // On success CanSetCurrent writes the element's id into `id`.
  EXPECT_TRUE(info.CanSetCurrent(ChildNamed(info, elements, "0  nor"), id));
  EXPECT_EQ(id, 0);
  // The macro entry's text carries the file path and date, so it is taken by position, right after
  // "0  nor".
  const int makro = info.Nodes[static_cast<std::size_t>(elements)].Children[1];
  EXPECT_TRUE(info.CanSetCurrent(makro, id));
  EXPECT_EQ(id, 1);
  // Not the root, a group, a nested element or a single clamp (one level deeper).
  EXPECT_FALSE(info.CanSetCurrent(0, id));
  EXPECT_FALSE(info.CanSetCurrent(elements, id));
  const int inner = ChildNamed(info, makro, "Elements");
  EXPECT_FALSE(info.CanSetCurrent(ChildNamed(info, inner, "0  or"), id));
  // The single clamp sits in the "Clamps" group, one level below the window's elements, and is
  // refused.
  EXPECT_FALSE(
      info.CanSetCurrent(ChildNamed(info, ChildNamed(info, elements, "Clamps"), "2  [Clamp]"), id));
}

TEST(FileInfo, OpenTakesTheFileOutOfTheText) {
  // Each row gives an entry text, whether Open is enabled for it, and the file taken from between
  // "(" and the two blanks before the date; the RAM row yields a name yet stays disabled, and
  // texts without a "(…)" part give nothing.
  struct TCase {
    const char* Text;
    bool Enabled;
    const char* Name;
  } cases[] = {
      {"3  adder  (/c/adder.qel  01.02.26  10:11)", true, "/c/adder.qel"},
      {"3  [RAM 256x8]  (/c/ram.txt  01.02.26  10:11)", false, "/c/ram.txt"},
      {"3  x  (  01.02.26  10:11)", true, ""},  // nothing left after the date
      {"3  nor", false, ""},
      {"a)b(c", false, ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TFileInfo::OpenEnabledFor(c.Text), c.Enabled) << c.Text;
    EXPECT_EQ(TFileInfo::ExtractOpenName(c.Text), c.Name) << c.Text;
  }
}

// Start takes the circuit's fields; ToggleRelease flips between the given name and empty, and
// OkEnabled turns on after any change, even one undone.
TEST(HeaderEdit, ReleaseAndOkRule) {
  TWorld w;
  TDeviceLst& k = *w.Circuit;
  bool replaced = false;
  // Pressed twice: empty again, Ok enabled; storing marks modified only with a release before.
  for (const std::string before : {"", "bob"}) {
    k.Release = before;
    THeaderEdit e;
    e.Start(k);
    EXPECT_EQ(e.ReleaseDown, !before.empty());
    EXPECT_FALSE(e.OkEnabled);
    e.ToggleRelease("me");
    EXPECT_EQ(e.Release, before.empty() ? "me" : "");
    e.ToggleRelease("me");
    EXPECT_EQ(e.Release, before.empty() ? "" : "me");
    EXPECT_TRUE(e.OkEnabled);
    if (!before.empty()) e.ToggleRelease("me");  // up: empty
    EXPECT_EQ(e.Store(k, false, replaced), !before.empty());
    EXPECT_EQ(k.Release, "");
  }
  THeaderEdit e;
  e.Start(k);
  // The second argument is the incoming modified state; true is returned even with nothing edited.
  EXPECT_TRUE(e.Store(k, true, replaced));  // already modified stays modified
  e.EditDescription("new");
  EXPECT_TRUE(e.OkEnabled);
  EXPECT_TRUE(e.Store(k, false, replaced));
  EXPECT_EQ(k.Description, "new");
  // "new" needed no change to fit the file, so replaced stays false.
  EXPECT_FALSE(replaced);
}

TEST(HeaderEdit, DescriptionIsMadeFitForTheFile) {
  TWorld w;
  THeaderEdit e;
  e.Start(*w.Circuit);
  // \r\n turns into two blanks; the first two non-ASCII characters exist in CP1252 and stay, the
  // last two do not and each becomes one "?"; replaced reports that the text was altered.
  e.EditDescription("a|b\r\nc\td \xC3\xA4 \xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80");
  bool replaced = false;
  e.Store(*w.Circuit, false, replaced);
  EXPECT_TRUE(replaced);
  // "|" and tabs are kept (only the background text splits at "|"); ä and € are CP1252.
  EXPECT_EQ(w.Circuit->Description, "a|b  c\td \xC3\xA4 \xE2\x82\xAC ? ?");
  // A load reads 2047 characters of a value: a longer description is cut when it is stored.
  std::string longText;
  // 50000 two-byte characters make 100000 bytes; the cut counts characters, so the stored text
  // holds MaxFieldChars whole characters of two bytes each, none split.
  for (int i = 0; i < 50000; ++i) longText += "\xC3\xA4";
  e.EditDescription(longText);
  replaced = false;
  e.Store(*w.Circuit, false, replaced);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(w.Circuit->Description.size(), 2u * MaxFieldChars);
  EXPECT_EQ(CharCount(w.Circuit->Description), MaxFieldChars);
}

// A file nested a thousand levels deep: the walk keeps its own stack.
TEST(FileInfo, DeepNesting) {
  TTempDir dir;
  const std::string file = dir.Write("deep.qel", "[general]\n");
  TWorld w;
  TDeviceLst* k = w.Circuit.get();
  constexpr int Levels = 1000;
  for (int i = 0; i < Levels; ++i) {
    // Each pass adds a macro to the current circuit, puts one xor into its nested circuit and
    // descends there.
    auto* m = new TMAKRO(k->Board, w.Ctx, k->NextId(), file, k);
    m->Inner->FileName = file;
    k->Add(m);
    // The xor is added to the empty nested circuit first and takes id 0, which is why the deepest
    // line reads "0  xor"; the next macro then gets 1.
    w.Gate(dkXor, m->Inner.get());
    k = m->Inner.get();
  }
  TFileInfo info;
  info.Build(*w.Circuit, "", w.Ctx, "");
  EXPECT_EQ(info.MaxDepth, Levels);
  EXPECT_EQ(info.NestedGates, Levels);
  // One root, the top Clamping and Elements groups, then per level the macro entry, its Clamping
  // and Elements groups and its xor: 1 + 2 + 4 × 1000 = 4003.
  EXPECT_EQ(info.Nodes.size(), 1u + 2u + Levels * 4u);
  // The deepest gate: two levels for each macro element's entry and its "Elements".
  EXPECT_EQ(info.Nodes.back().Level, 2 * Levels + 2);
  const std::string text = info.PlainText();
  // Root is level 0, top Elements 1, macro k at 2k and its Elements at 2k+1, so the deepest xor is
  // at 2002, and with two blanks a level its line is indented 4 × 1000 + 4 = 4004 blanks.
  EXPECT_NE(text.find("\n" + std::string(4 * Levels + 4, ' ') + "0  xor\n"), std::string::npos);
}

}  // namespace
}  // namespace qel::test

// Merge loads: pasting the clipboard file and reading the undo file back into the window's
// circuit.

#include <gtest/gtest.h>

#include "core/clamp.h"
#include "core/nor.h"
#include "files/loader.h"
#include "files/saver.h"
#include "session.h"

namespace qel::test {
namespace {

// Both helpers load with an empty file name. They differ only in the last flag, which makes Undo
// read the undo file and Paste read the clipboard file.
bool Paste(TSession& s) {
  return LoadFromFile(s.Circuit(), MakeLoadInfo("", false, false, false, false));
}
bool Undo(TSession& s) {
  return LoadFromFile(s.Circuit(), MakeLoadInfo("", false, false, false, true));
}

TEST(Merge, PasteConnectsTheNewElementsAmongThemselves) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  // Sets the area size that decides the offset of 200, 150 for pasted elements.
  s.Window.Area.SetBounds(0, 0, 448, 348);  // pasted elements land 200, 150 further
  // Elements 0..3 exist; 2 drives 3 and both are copied.
  for (int i = 0; i < 4; ++i) s.Gate(dkNor, 10 * i, 20 * i);
  // An old element carries the number the pasted driver gets as its list position.
  k.Item(0)->Id = 4;
  // The driver has id 2 and the reader id 3. Because item 0 now carries id 4, the pasted driver
  // must be rewired by its saved id and not by its list position.
  TNOR* driver = s.ById(2)->AsGate();
  TNOR* reader = s.ById(3)->AsGate();
  reader->In1->Source = driver->Out;
  driver->SetSelected(true);
  reader->SetSelected(true);
  // An empty file name writes the selected elements to the clipboard file.
  ASSERT_TRUE(SaveToFile(k, "", false));
  int lastId = 4;
  // Pasting the same clipboard a second time must again give fresh ids and must wire only the new
  // pair together.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Paste(s));
    ASSERT_EQ(k.Count(), 6 + 2 * round);
    TNOR* newDriver = k.Item(4 + 2 * round)->AsGate();
    TNOR* newReader = k.Item(5 + 2 * round)->AsGate();
    EXPECT_EQ(newReader->In1->Source, newDriver->Out);
    EXPECT_EQ(newReader->In0->Source, nullptr);
    EXPECT_EQ(newDriver->Id, lastId + 1);
    EXPECT_EQ(newReader->Id, lastId + 2);
    lastId = newReader->Id;
    EXPECT_EQ(newDriver->CaptionText(), std::to_string(newDriver->Id));
    // The driver was at 20,40 and the reader at 30,60. They are stored relative to the top-left
    // corner, so at 0,0 and 10,20, then moved by 200,150: 200,150 and 210,170.
    EXPECT_EQ(newDriver->Left, 0 + 200);
    EXPECT_EQ(newDriver->Top, 0 + 150);
    EXPECT_EQ(newReader->Left, 10 + 200);
    EXPECT_TRUE(newDriver->Selected && newReader->Selected);
    // The selection moves from the originals to the pasted elements.
    EXPECT_FALSE(driver->Selected);
    EXPECT_EQ(k.Current, newReader);
    EXPECT_TRUE(k.Modified);
    EXPECT_EQ(k.Check(), "");
  }
}

TEST(Merge, UndoRestoresElementsAtTheirOldPlacesWithNewIds) {
  TSession s;
  TGUIDeviceLst& k = s.Circuit();
  s.Gate(dkNor, 5, 5);
  TNOR* a = s.Gate(dkAnd, 120, 64);
  TNOR* b = s.Gate(dkOr, 200, 80);
  b->In0->Source = a->Out;
  a->SetSelected(true);
  b->SetSelected(true);
  // The last argument true writes the undo file, which keeps absolute positions.
  ASSERT_TRUE(SaveToFile(k, "", true));
  k.DeleteElement(b);
  k.DeleteElement(a);
  ASSERT_EQ(k.Count(), 1);
  ASSERT_TRUE(Undo(s));
  ASSERT_EQ(k.Count(), 3);
  TNOR* a2 = k.Item(1)->AsGate();
  TNOR* b2 = k.Item(2)->AsGate();
  EXPECT_EQ(a2->Kind, dkAnd);
  EXPECT_EQ(a2->Left, 120);
  EXPECT_EQ(a2->Top, 64);
  EXPECT_EQ(b2->Left, 200);
  EXPECT_EQ(b2->In0->Source, a2->Out);
  EXPECT_EQ(a2->Id, 3);  // numbers are not reused while LastId is kept
  EXPECT_EQ(b2->Id, 4);
  // Undo is disabled once the undo file has been read back.
  EXPECT_FALSE(s.Window.UndoEnabled);
}

TEST(Merge, CompanionPastTheDriversOutputsLeavesTheInputUnconnected) {
  TSession s;
  s.Dir.Write("one.qel", "[in]\nx0=\n[out]\ny0=-1\n");
  // The clipboard holds a macro with one output and a gate whose two inputs name two of the
  // macro's outputs.
  s.Dir.Write("qel.qcl", R"([general]
appver=2.1.3.1 qel
[dev-16777215]
file=one.qel
type=5
id=-16777215
id_=-16777215
[dev-16777214]
type=0
id=-16777214
id_=-16777214
x0=-16777215
x0y=-16777214
x1=-16777215
x1y=-16777215
)");
  // Gives the circuit a folder, so one.qel is found next to top.qel.
  s.Circuit().WindowFileName = s.Dir.File("top.qel");
  ASSERT_TRUE(Paste(s));
  ASSERT_EQ(s.Circuit().Count(), 2);
  TNOR* g = s.Circuit().Item(1)->AsGate();
  ASSERT_NE(g, nullptr);
  // An input that names an output the macro does not have stays unconnected; the paste does not
  // fail.
  EXPECT_EQ(g->In0->Source, nullptr);  // output 1 of a one-output macro
  EXPECT_NE(g->In1->Source, nullptr);  // output 0
}

TEST(Merge, PasteWithoutAClipboardFileReportsIt) {
  TSession s;
  // With no clipboard file, Paste returns false and reports it once.
  EXPECT_FALSE(Paste(s));
  ASSERT_EQ(s.Host.Messages.size(), 1u);
  EXPECT_NE(s.Host.Messages[0].Text.find("qel.qcl not found."), std::string::npos);
}

}  // namespace
}  // namespace qel::test

/*
 * Implements the RAM on top of the shift register's display. Words is kept at Cells entries, one
 * per address, and ResetWords and TakeWords refill it at that size. A clock edge takes the address
 * from bits 8-15 of the input word, then reads or writes that one cell and scrolls the grid so the
 * cell stays in view. The two info lines show the addressed word in hexadecimal and the data
 * file's name.
 */
#include "elements/ram.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {
constexpr int MsgModifiedFull = 160;
constexpr int MsgModifiedShort = 161;
constexpr const char* Indent = "         ";
constexpr TColor MarkerGreen = 0x008000;
}  // namespace

TRAM::TRAM(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::string dataFile,
           int style, int depth)
    : TSchieber(owner, ctx, id, circuit, dkRam, 18, std::move(dataFile), style, depth) {
  BuildClamps(18, 8);
  TClampPanel& in = InputPanel();
  // Inputs 0-7 keep the data names x0..x7 given by BuildClamps, and inputs 8-15 become the address
  // clamps.
  for (int i = 0; i < 8; ++i) in.Clamp(8 + i)->Caption = "a" + std::to_string(i);
  in.Clamp(16)->Caption = "r/w";
  in.Clamp(17)->Caption = "clk";
  Words.assign(Cells, 0);  // before the data file is read into them
  FinishConstruction(false);
}

void TRAM::ResetWords() { Words.assign(Cells, 0); }

void TRAM::TakeWords(const std::vector<std::uint32_t>& words) {
  Words.assign(Cells, 0);
  // Words beyond Cells are dropped and missing ones stay 0, so the store always holds exactly
  // Cells words.
  const std::size_t n = std::min<std::size_t>(words.size(), Cells);
  std::copy(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n), Words.begin());
}

int TRAM::MarkerIndex(TColor& color) const {
  // The marker sits on the last addressed cell: green in read mode, aqua in write mode.
  color = ReadMode() ? MarkerGreen : clAqua;
  return ReadPointer;
}

int TRAM::BoardHeight() const { return std::max(0, Height - 160); }

void TRAM::ClockEdge(TClamp* clamp) {
  (void)clamp;
  if (Ctx.Loading || (Ctx.Shown && Ctx.Shown->fJustClearing)) return;
  const auto v = static_cast<std::uint32_t>(InputPanel().ReadValue());
  // Example: data 0x5C, address 0x2A and r/w = 1 form v = 0x12A5C, so address 42 is read onto the
  // outputs. With r/w = 0 the value is 0x2A5C and cell 42 becomes 0x5C.
  const int address = static_cast<int>((v >> 8) & 0xFF);
  ReadPointer = address;
  // Keeps every address 0..255 a valid index even if the store was shortened.
  if (Words.size() < Cells) Words.resize(Cells, 0);
  std::uint32_t& cell = Words[static_cast<std::size_t>(address)];
  if (ReadMode()) {
    OutputPanel().WriteValue(static_cast<std::int32_t>(cell));
  } else {
    cell = v & 0xFF;
    MarkDataModified();
  }
  // The grid shows cells FirstVisible through FirstVisible + Depth - 1; only an address outside
  // that window moves the view.
  if (address < FirstVisible || address > FirstVisible + Depth - 1) {
    SetViewRange();
    SetViewPosition(address);
  } else {
    DrawGrid();
  }
  RefreshAddressView();
}

// A change on a control input only scrolls to the last addressed cell; no cell is read or written.
void TRAM::ControlInputChanged(TClamp* clamp) {
  (void)clamp;
  if (Ctx.Loading || (Ctx.Shown && Ctx.Shown->fJustClearing)) return;
  SetViewRange();
  SetViewPosition(ReadPointer);
  RefreshAddressView();
}

void TRAM::RefreshAddressView() {
  if (!Window() || !StatusLine) return;
  std::string text;
  if (Inspecting && InspectColumn < Cells) {
    text = InspectText();
  } else {
    const std::size_t address = static_cast<std::size_t>(ReadPointer);
    const std::uint32_t word = address < Words.size() ? Words[address] : 0;
    text = std::string(Indent) + "@" + HexText(static_cast<std::uint32_t>(ReadPointer)) +
           "h=" + HexText(word) + "h";
  }
  SetInfoLine(StatusLine, text, 7);
}

void TRAM::RefreshFileLabel() {
  if (!Window() || !FileLine) return;
  const int length = static_cast<int>(DataFileName.size());
  // Example: with Depth 8, a 20-character name gives 20 / 3 = 6 < 8 and is shown in full. A
  // 30-character name gives 10, so only the file name part is shown.
  const bool fullName = length / 3 < Depth;
  std::string text = std::string(Indent) + "<" + std::to_string(Depth) + ">  " +
                     (fullName ? DataFileName : ExtractFileName(DataFileName));
  if (DataModified) text += Ctx.Msgs.Get(fullName ? MsgModifiedFull : MsgModifiedShort);
  SetInfoLine(FileLine, text, 9);
}

}  // namespace qel

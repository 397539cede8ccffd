/*
 * Implements the shift register, together with the grid, buttons, view and settings that the RAM
 * reuses. In write mode each clock edge puts the input word into the store Words, at the front or
 * the back as the third-last input selects. It then outputs the word that entered Depth edges
 * earlier. In read mode the edges step ReadPointer through the store instead. SetViewRange keeps a
 * scroll range over word indices, and DrawGrid derives the first shown word from it.
 * FinishConstruction must follow the subclass's BuildClamps, because layout, rows and view depend
 * on the clamps.
 */
#include "elements/schieber.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "core/showndevicelst.h"
#include "platform/inifile.h"
#include "platform/numtext.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {
constexpr int MsgMemoryHint = 127;
constexpr int MsgLoadHint = 128;
constexpr int MsgLoadCaption = 129;
constexpr int MsgClearHint = 130;
constexpr int MsgStyleHint = 131;
constexpr int MsgStoreHint = 132;
constexpr int MsgStoreCaption = 133;
constexpr int MsgAddMemHint = 134;
constexpr int MsgWidthCaption = 163;
constexpr int MsgWidthPromptRam = 164;
constexpr int MsgWidthPrompt = 165;
}  // namespace

// An out-of-range depth falls back to 1 and an out-of-range style to 0.
TSchieber::TSchieber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit,
                     std::uint8_t kind, int digits, std::string dataFile, int style, int depth)
    : TGeber(owner, ctx, id, circuit, kind, digits),
      Depth(depth >= 1 && depth <= MaxDepth ? depth : 1),
      Style(style >= 0 && style < StyleCount ? style : 0),
      DataFileName(std::move(dataFile)) {
  Width = 64;
}

TSchieber::TSchieber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits,
                     bool additionalMemory, std::string dataFile, int style, int depth)
    : TSchieber(owner, ctx, id, circuit, dkShiftRegister, digits, std::move(dataFile), style,
                depth) {
  // Fewer than four inputs would leave no room for the control inputs.
  Digits = std::max(Digits, MinDigits);
  // The last three inputs are control inputs, so there are three outputs fewer than inputs; for
  // example, 11 Digits give 8 data inputs and 8 outputs.
  BuildClamps(Digits, Digits - 3);
  NameShiftRegisterClamps();
  FinishConstruction(additionalMemory);
}

void TSchieber::FinishConstruction(bool additionalMemory) {
  // Kept so the setting can still be written when no check box exists, as on a circuit that is not
  // shown.
  fAddMemSetting = additionalMemory;
  if (Window()) {
    DepthControl = new TUpDown(this);
    DepthControl->SetHint(Ctx.Msgs.Get(MsgMemoryHint));
    // Both arrows go through ChangeDepth, which ignores a depth outside 1..MaxDepth.
    DepthControl->OnUp = [this] { ChangeDepth(Depth + 1, true); };
    DepthControl->OnDown = [this] { ChangeDepth(Depth - 1, true); };
    // The grid is drawn on the nested board, which LayOutSchieber places right of the input panel.
    WordGrid = new TControl(Inner->Board, TControlKind::PaintBox);
    auto button = [this](const std::string& caption, int hint) {
      auto* b = new TButton(this);
      b->Caption = caption;
      b->SetHint(Ctx.Msgs.Get(hint));
      return b;
    };
    StoreButton = button(Ctx.Msgs.Get(MsgStoreCaption), MsgStoreHint);
    StoreButton->OnClick = [this] { StoreClick(); };
    LoadButton = button(Ctx.Msgs.Get(MsgLoadCaption), MsgLoadHint);
    LoadButton->OnClick = [this] { LoadClick(); };
    ClearButton = button("C", MsgClearHint);
    ClearButton->OnClick = [this] { ClearClick(); };
    ClearButton->OnRightClick = [this] { ClearRightClick(); };
    StyleButton = button("\xC2\xB0", MsgStyleHint);  // the degree sign
    StyleButton->OnClick = [this] { StyleClick(true); };
    StyleButton->OnRightClick = [this] { StyleClick(false); };
    StatusLine = new TControl(this, TControlKind::Label);
    FileLine = new TControl(this, TControlKind::Label);
    Separator = new TControl(this, TControlKind::Shape);
    Separator->Color = clGray;
    // The view scroll bar is the element's slider; made here when the base has none.
    if (!Slider) Slider = new TScrollBar(this, false);
    Slider->SetParams(0, 0, 0);
    Slider->OnScroll = [this] {
      fViewPosition = Slider->Position;
      DrawGrid();
      RefreshAddressView();
    };
    std::vector<TControl*> shown = {DepthControl, WordGrid,   StoreButton, LoadButton, ClearButton,
                                    StyleButton,  StatusLine, FileLine,    Separator,  Slider};
    if (!IsRam()) {
      AdditionalMemory = new TCheckBox(this);
      AdditionalMemory->SetHint(Ctx.Msgs.Get(MsgAddMemHint));
      // Words read from a data file may be more than the depth: the box keeps them.
      AdditionalMemory->Checked = additionalMemory || !DataFileName.empty();
      AdditionalMemory->OnClick = [this] { AdditionalMemoryClick(); };
      shown.push_back(AdditionalMemory);
    }
    for (TControl* c : shown) c->Visible = true;
  }
  LayOutSchieber();
  RenewCaption();
  ApplyStyleLook();
  SetViewRange();
  // After a successful data-file read, construction returns here without the two refreshes below.
  if (!DataFileName.empty() && ReadDataFile(DataFileName)) return;
  RefreshAddressView();
  RefreshFileLabel();
}

// One grid row per output bit, so the grid height follows the clamp count.
int TSchieber::GridRows() const { return OutputPanel().ClampCount(); }

int TSchieber::BoardHeight() const { return std::max(0, Height - 64); }

void TSchieber::LayOutSchieber() {
  // Depth columns of CellSize pixels between the two 24-pixel clamp panels.
  Width = Depth * CellSize + 48;
  LayOutGeber();
  if (!Window()) return;
  const int gridWidth = Depth * CellSize;
  const int gridHeight = GridRows() * CellSize;
  Inner->Board->SetBounds(24, 16, gridWidth, BoardHeight());
  Inner->Board->Visible = true;
  WordGrid->SetBounds(0, 0, gridWidth, gridHeight);
  DepthControl->SetBounds(1, 1, 22, 13);
  CaptionLabel->SetBounds(24, 0, std::max(0, Width - 26), 15);
  Slider->SetBounds(24, 16 + gridHeight, gridWidth, 16);
  StatusLine->SetBounds(0, 32 + gridHeight, std::max(0, Width - 26), 13);
  FileLine->SetBounds(0, 45 + gridHeight, std::max(0, Width - 26), 16);
  // The buttons sit in the corner below the output clamps, anchored to the right and bottom.
  const int top = Height - 48 - (IsRam() ? 96 : 0);
  const int left = Width - 24;
  Separator->SetBounds(left - 2, top, 1, 48);
  StoreButton->SetBounds(left, top, 12, 12);
  LoadButton->SetBounds(left + 12, top, 12, 12);
  ClearButton->SetBounds(left, top + 12, 12, 12);
  StyleButton->SetBounds(left + 12, top + 12, 12, 12);
  if (AdditionalMemory) AdditionalMemory->SetBounds(left + 5, top + 28, 13, 13);
}

TShownDeviceLst* TSchieber::Window() const { return AsShown(Circuit); }

void TSchieber::SetModified() {
  if (Circuit) Circuit->SetModified();
}

void TSchieber::RecalculateShown() {
  if (Ctx.Shown) Recalculate(*Ctx.Shown);
}

void TSchieber::StopClock() {
  if (TShownDeviceLst* w = Window()) w->Hooks.StopClock();
}

// Busy is raised by ChangeDepth so that the steps inside it draw nothing until it draws once at
// the end.
bool TSchieber::DrawingSuspended() const {
  return Ctx.Loading || Busy || (Ctx.Shown && Ctx.Shown->fJustClearing);
}

bool TSchieber::AdditionalMemoryOn() const { return AdditionalMemory && AdditionalMemory->Checked; }

// r/w is always the second-last input and c/d the third-last, whatever the clamp count; with too
// few inputs the tests report false.
bool TSchieber::ReadMode() const {
  const TClampPanel& in = InputPanel();
  return in.ClampCount() >= 2 && in.Clamp(in.ClampCount() - 2)->Value != LOW;
}

bool TSchieber::EnterAtFront() const {
  const TClampPanel& in = InputPanel();
  return in.ClampCount() >= 3 && in.Clamp(in.ClampCount() - 3)->Value != LOW;
}

// Only the first change refreshes the file line; later ones return at once.
void TSchieber::MarkDataModified() {
  if (DataModified) return;
  DataModified = true;
  RefreshFileLabel();
}

// ---- the clocked operations ----

void TSchieber::ClockEdge(TClamp* clamp) {
  (void)clamp;
  if (Ctx.Loading || (Ctx.Shown && Ctx.Shown->fJustClearing)) return;
  const bool front = EnterAtFront();
  if (!ReadMode()) {
    const auto word = static_cast<std::uint32_t>(InputPanel().ReadValue());
    if (front)
      Words.push_front(word);
    else
      Words.push_back(word);
    const int count = static_cast<int>(Words.size());
    // Example with Depth 3 and entry at the back: after the fourth word the store is w1..w4,
    // delayed is 4 - 3 - 1 = 0, w1 goes out and pop_front leaves w2..w4. At the front the store is
    // w4..w1 and delayed is 3, again w1. With additional memory nothing is removed, so the fifth
    // back entry gives index 1, w2.
    if (count > Depth) {
      // The word that entered Depth clocks ago, counted from the end words enter at.
      const int delayed = front ? Depth : count - Depth - 1;
      OutputPanel().WriteValue(static_cast<std::int32_t>(Words[static_cast<std::size_t>(delayed)]));
      if (!AdditionalMemoryOn()) {
        if (front)
          Words.pop_back();
        else
          Words.pop_front();
      }
    }
    MarkDataModified();
    SetViewRange();
    // The view jumps to the end where words enter.
    SetViewPosition(front ? fViewMin : fViewMax);
  } else {
    const int count = static_cast<int>(Words.size());
    // Each read edge outputs the word at ReadPointer and advances it, wrapping to 0 after the last
    // word. A pointer already out of range, or an empty store, outputs nothing and restarts at 0.
    if (ReadPointer >= 0 && ReadPointer < count) {
      OutputPanel().WriteValue(
          static_cast<std::int32_t>(Words[static_cast<std::size_t>(ReadPointer)]));
      ++ReadPointer;
    }
    if (ReadPointer >= count || ReadPointer < 0) ReadPointer = 0;
    SetViewPosition(ReadPointer);
  }
  RefreshAddressView();
}

// Read mode shows the read pointer, front entry shows index 0 and back entry the last word; an
// empty store only repaints.
void TSchieber::ViewForMode() {
  SetViewRange();
  if (ReadMode())
    SetViewPosition(ReadPointer);
  else if (EnterAtFront())
    SetViewPosition(0);
  else if (!Words.empty())
    SetViewPosition(static_cast<int>(Words.size()) - 1);
  else
    DrawGrid();
}

void TSchieber::ControlInputChanged(TClamp* clamp) {
  (void)clamp;
  if (Ctx.Loading || (Ctx.Shown && Ctx.Shown->fJustClearing)) return;
  ViewForMode();
  RefreshAddressView();
}

void TSchieber::ThirdLastInputChanged(TClamp* clamp) {
  (void)clamp;
  if (Ctx.Loading || (Ctx.Shown && Ctx.Shown->fJustClearing)) return;
  // A change on c/d empties the store and restarts reading at 0, and this counts as a data change.
  ReadPointer = 0;
  Words.clear();
  ViewForMode();
  RefreshAddressView();
  MarkDataModified();
}

void TSchieber::ClampCountChanged() {
  // Called by the base after each clamp step; the grid height and the button corner follow the new
  // count.
  LayOutSchieber();
  DrawGrid();
  RefreshAddressView();
}

// ---- depth, style and view ----

void TSchieber::ChangeDepth(int depth, bool fromControl) {
  if (depth < 1 || depth > MaxDepth) return;
  // Busy is raised only for a change from the control and then restored to its old value, so an
  // outer busy phase stays in force.
  const bool wasBusy = Busy;
  TShownDeviceLst* window = Window();
  if (fromControl) {
    Busy = true;
    MakeCurrent();
  }
  Depth = depth;
  // Without a shown circuit, or while hidden, only Depth changes. During file loading the layout
  // follows, but nothing is marked modified or redrawn.
  if (window && Visible) {
    LayOutSchieber();
    if (!Ctx.Loading) {
      SetModified();
      window->DrawConnections();
      RefreshAddressView();
      RefreshFileLabel();
    }
  }
  if (fromControl) {
    ApplyValue(this, OutputPanel().ReadValue());
    SetViewRange();
    // The view starts at the end of the range: the high end for front entry, the low end for back
    // entry.
    fViewPosition = EnterAtFront() ? fViewMax : fViewMin;
    if (Slider) Slider->Position = fViewPosition;
    Busy = wasBusy;
    DrawGrid();
  }
}

void TSchieber::ChangeMemoryWidth() {
  std::string value = std::to_string(Depth);
  const std::string prompt =
      Ctx.Msgs.Get(IsRam() ? MsgWidthPromptRam : MsgWidthPrompt) + std::to_string(MaxDepth) + ":";
  if (!Ctx.Host.InputQuery(Ctx.Msgs.Get(MsgWidthCaption), prompt, value)) return;
  std::int32_t depth;
  // A cancelled dialog, a non-number, or an out-of-range or unchanged depth leaves the element as
  // it is.
  if (!TryStrToInt(value, depth) || depth < 1 || depth > MaxDepth || depth == Depth) return;
  ChangeDepth(depth, true);
  DrawGrid();
}

TColor TSchieber::BoardColor() const { return Style == 2 || Style == 3 ? clBlack : clWhite; }

void TSchieber::SetStyle(int style) {
  if (style < 0 || style >= StyleCount) return;
  const bool changed = style != Style;
  Style = style;
  ApplyStyleLook();
  if (changed && !Ctx.Loading) {
    SetModified();
    DrawGrid();
  }
}

void TSchieber::ApplyStyleLook() {
  if (!WordGrid) return;
  WordGrid->Color = BoardColor();
  if (Style == 6) WordGrid->SetFontColor(clBlack);
}

void TSchieber::SetViewRange() {
  const int count = static_cast<int>(Words.size());
  // The position is the index of the last visible word. Example: Depth 4 and 10 words give the
  // range 3..9, so the first shown word runs from 0 to 6. With 3 words the range is 0..2.
  if (count > Depth) {
    fViewMin = Depth - 1;
    fViewMax = count - 1;
  } else {
    fViewMin = 0;
    fViewMax = std::max(0, count - 1);
  }
  fViewPosition = std::clamp(fViewPosition, fViewMin, fViewMax);
  if (Slider) {
    Slider->SetParams(fViewPosition, fViewMin, fViewMax);
    // The page step is half the range plus one, set only while it stays within 32767.
    const int step = (fViewMax - fViewMin + 1) / 2 + 1;
    if (step <= 32767) Slider->LargeChange = step;
  }
}

void TSchieber::SetViewPosition(int position) {
  fViewPosition = std::clamp(position, fViewMin, fViewMax);
  if (Slider) Slider->Position = fViewPosition;
  DrawGrid();
}

void TSchieber::DrawGrid() {
  if (DrawingSuspended()) return;
  const int first = std::max(0, fViewPosition - Depth + 1);
  // Moving the window to other words ends an inspection of a cell.
  if (first != FirstVisible) Inspecting = false;
  FirstVisible = first;
  if (WordGrid) Ctx.Host.Invalidate(WordGrid);
}

// ---- stored settings ----

void TSchieber::WriteKeysBefore(TIniFile& ini, const std::string& section) const {
  ini.WriteString(section, "dfile", DataFileName);
  ini.WriteInteger(section, "style", Style);
  // A RAM writes no addmem key. Other kinds write the check box state or, without a box, the
  // setting given at construction.
  if (!IsRam())
    ini.WriteBool(section, "addmem", AdditionalMemory ? AdditionalMemory->Checked : fAddMemSetting);
}

void TSchieber::WriteKeysAfter(TIniFile& ini, const std::string& section) const {
  ini.WriteInteger(section, "dig", Digits);
  ini.WriteInteger(section, "mem", static_cast<std::int16_t>(Depth));
  ini.WriteBool(section, "wcl", WideLabels);
}

}  // namespace qel

#include "statustable/statustable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/windowhooks.h"
#include "editor/guidevicelst.h"
#include "files/makroload.h"
#include "platform/numtext.h"
#include "platform/paths.h"

namespace qel {

void TStatusTable::Resize(int cols, int rows) {
  fCols = std::max(cols, 0);
  fRows.assign(static_cast<std::size_t>(std::max(rows, 0)),
               std::vector<TStatusCell>(static_cast<std::size_t>(fCols)));
  fColWidths.assign(static_cast<std::size_t>(fCols), DefaultColWidth);
}

TRowRange TStatusTable::CopyRowsFor(int selTop, int selBottom) const {
  if (selBottom > selTop) return {std::max(selTop, 1), std::min(selBottom, RowCount() - 1)};
  return {1, RowCount() - 1};
}

std::string TStatusTable::CopyText(int firstRow, int lastRow, const std::string& eol) const {
  std::string text;
  if (RowCount() == 0) return text;
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, RowCount() - 1);
  // Sized first: a table of 65,536 rows would otherwise be copied over and over as it grows.
  auto rowSize = [&](int row) {
    std::size_t size = eol.size() + static_cast<std::size_t>(std::max(fCols - 1, 0));
    for (int col = 0; col < fCols; ++col) size += Cell(col, row).Text.size();
    return size;
  };
  std::size_t size = rowSize(0);
  for (int row = firstRow; row <= lastRow; ++row) size += rowSize(row);
  text.resize(size);
  char* out = text.data();
  auto put = [&out](const std::string& s) {
    if (!s.empty()) std::memcpy(out, s.data(), s.size());
    out += s.size();
  };
  auto appendRow = [&](int row) {
    for (int col = 0; col < fCols; ++col) {
      if (col > 0) *out++ = '\t';
      put(Cell(col, row).Text);
    }
    put(eol);
  };
  appendRow(0);
  for (int row = firstRow; row <= lastRow; ++row) appendRow(row);
  return text;
}

namespace {

constexpr int AskAboveInputs = 10;
constexpr int MaxInputs = 16;
// Not in the message table: the question has always been asked in these words.
constexpr const char* ConfirmQuestion = "Is that what you want?";

// The window counts as showing a dialog while a box of the generator is open, so activating
// the program does not start a changed-file check behind it.
TModalResult Box(TAppContext& ctx, TWindowHooks& hooks, TMsgDlgType type, const std::string& text,
                 unsigned buttons) {
  struct TDialogGuard {
    TWindowHooks& Hooks;
    ~TDialogGuard() { Hooks.SetDialogOpen(false); }
  };
  hooks.SetDialogOpen(true);
  TDialogGuard guard{hooks};
  return ctx.Host.MessageBox(type, text, buttons);
}

struct TBusyCursor {
  THost& Host;
  explicit TBusyCursor(THost& host) : Host(host) { Host.SetBusyCursor(true); }
  ~TBusyCursor() { Host.SetBusyCursor(false); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

const char* Bit(TLevel level) { return level == HIGH ? "1" : "0"; }

// HexText(value, 4), then "h" while the number still fits the usual four digits. Written by
// hand: a status table makes two of these per row, for up to 65,536 rows.
std::string HexCellText(std::uint32_t value, bool suffixAlways) {
  char buf[9];
  int n = 0;
  do {
    buf[n++] = "0123456789ABCDEF"[value & 15u];
    value >>= 4;
  } while (value || n < 4);
  std::string text;
  text.reserve(static_cast<std::size_t>(n) + 1);
  while (n > 0) text += buf[--n];
  if (suffixAlways || text.size() <= 4) text += 'h';
  return text;
}

// At least four digits; the "h" only while the number still fits the usual four.
std::string OutputValueText(std::uint32_t value) { return HexCellText(value, false); }

// Refusals before anything is changed; true when the table may be made.
bool MayTabulate(TDeviceLst& k, TWindowHooks& hooks, bool askLargeTables) {
  TAppContext& ctx = k.Ctx;
  const TMsgs& msgs = ctx.Msgs;
  const int n = k.InputPanel->ClampCount();
  const int m = k.OutputPanel->ClampCount();
  if (m == 0) {
    Box(ctx, hooks, TMsgDlgType::Information, "\r\n" + msgs.Get(n > 0 ? 170 : 169), mbOK);
    return false;
  }
  if (n == 0) {
    Box(ctx, hooks, TMsgDlgType::Information, "\r\n" + msgs.Get(171), mbOK);
    return false;
  }
  if (n > MaxInputs) {
    Box(ctx, hooks, TMsgDlgType::Warning,
        "\r\n" + msgs.Get(172) + std::to_string(1 << MaxInputs) + msgs.Get(62), mbOK);
    return false;
  }
  if (n > AskAboveInputs && askLargeTables) {
    const std::string text =
        "\r\n" + msgs.Get(173) + std::to_string(1 << n) + msgs.Get(62) + "\r\n" + ConfirmQuestion;
    if (Box(ctx, hooks, TMsgDlgType::Warning, text, mbYesNoCancel) != TModalResult::Yes)
      return false;
  }
  return true;
}

void FillHeader(const TDeviceLst& k, TStatusTable& table) {
  const int n = k.InputPanel->ClampCount();
  const int m = k.OutputPanel->ClampCount();
  table.Cell(0, 0).Value = 1;
  for (int col = 1; col <= n; ++col)
    table.Cell(col, 0).Text = k.InputPanel->Clamp(n - col)->Caption;
  table.Cell(n + 1, 0).Value = 1;
  for (int col = n + 2; col <= n + m + 1; ++col)
    table.Cell(col, 0).Text = k.OutputPanel->Clamp(n + m + 1 - col)->Caption;
}

void FillRow(const TDeviceLst& k, int combination, TStatusTable& table) {
  const int n = k.InputPanel->ClampCount();
  const int m = k.OutputPanel->ClampCount();
  std::vector<TStatusCell>& row = table.Row(combination + 1);
  row[0] = {HexCellText(static_cast<std::uint32_t>(combination), true), combination};
  for (int col = 1; col <= n; ++col)
    row[static_cast<std::size_t>(col)].Text = Bit(GetValue(k.InputPanel->Clamp(n - col)));
  const std::int32_t out = k.OutputPanel->ReadValue();
  row[static_cast<std::size_t>(n + 1)] = {OutputValueText(static_cast<std::uint32_t>(out)), out};
  for (int col = n + 2; col <= n + m + 1; ++col)
    row[static_cast<std::size_t>(col)].Text = Bit(GetValue(k.OutputPanel->Clamp(n + m + 1 - col)));
}

}  // namespace

TTableOutcome MakeCircuitTable(TDeviceLst& k, TDeviceLst& shown, TWindowHooks& hooks,
                               TStatusTable& table, bool askLargeTables) {
  TAppContext& ctx = k.Ctx;
  hooks.StopClock();
  // Called from events let in by a running settle, every settle below would be refused and
  // the table would show outputs that never followed their inputs.
  if (ctx.fRunning) return TTableOutcome::Refused;
  if (!MayTabulate(k, hooks, askLargeTables)) return TTableOutcome::Refused;

  const int n = k.InputPanel->ClampCount();
  const int m = k.OutputPanel->ClampCount();
  const int combinations = 1 << n;
  TClampPanel& inputs = *k.InputPanel;
  TClampPanel& outputs = *k.OutputPanel;
  bool isStatic = true;
  bool abandoned = false;
  {
    TBusyCursor busy(ctx.Host);
    table.Resize(n + m + 2, combinations + 1);
    FillHeader(k, table);
    const std::int32_t saved = inputs.ReadValue();
    // A settle lets events run; when one frees something (an element, a clamp) the levels
    // read afterwards are no longer those of the circuit tabulated, so the run is abandoned.
    const std::uint64_t freeMark = ctx.FreeCount;
    auto settle = [&] { return Settle(k, false) > 0 && ctx.FreeCount == freeMark; };
    for (int c = 0; c < combinations && !abandoned; ++c) {
      inputs.WriteValue(c);
      if (settle())
        FillRow(k, c, table);
      else
        abandoned = true;
    }
    // The same combinations backwards: a circuit without memory answers each the same way.
    for (int c = combinations - 1; c >= 0 && isStatic && !abandoned; --c) {
      inputs.WriteValue(c);
      if (!settle())
        abandoned = true;
      else if (outputs.ReadValue() != table.Cell(n + 1, c + 1).Value)
        isStatic = false;
    }
    inputs.WriteValue(saved);
    Settle(shown, false);
  }
  if (abandoned) return TTableOutcome::Refused;
  if (!isStatic) {
    Box(ctx, hooks, TMsgDlgType::Information,
        "\r\n" + ctx.Msgs.Get(174) + "\r\n" + ctx.Msgs.Get(168), mbOK);
    return TTableOutcome::NotStatic;
  }
  table.Caption = " " + ctx.Msgs.Get(175) + ExtractFileName(k.FileName);
  table.IsElement = &k != &shown;
  return TTableOutcome::Shown;
}

TTableOutcome MakeMakroFileTable(TGUIDeviceLst& shown, const std::string& fileName,
                                 TStatusTable& table, bool askLargeTables) {
  if (fileName.empty()) return TTableOutcome::Nothing;
  shown.Hooks.StopClock();
  // Nothing is wired to the temporary element and it never enters the element list, so no
  // clamp of the circuit refers to its clamps and freeing it unhooks nothing.
  std::unique_ptr<TMAKRO> temp(CreateMakro(shown.Board, shown, -1, fileName));
  if (!temp) return TTableOutcome::Nothing;
  temp->Visible = false;
  // The loader names the circuit only when it read the file. One it could not read has been
  // reported already; tabulating the empty circuit would add a box claiming it has no clamps.
  if (temp->Inner->FileName.empty()) return TTableOutcome::Refused;
  return MakeCircuitTable(*temp->Inner, shown, shown.Hooks, table, askLargeTables);
}

TTableOutcome MakeGateTable(std::uint8_t kind, TAppContext& ctx, TWindowHooks& hooks,
                            TStatusTable& table) {
  if (kind > dkXor) return TTableOutcome::Nothing;
  hooks.StopClock();
  {
    TBusyCursor busy(ctx.Host);
    table.Resize(5, 5);
    table.SetColWidth(3, 1);  // the empty column shows as a single separating line
    table.Cell(0, 0).Value = 1;
    table.Cell(1, 0).Text = ctx.Msgs.Get(176);
    table.Cell(2, 0).Text = ctx.Msgs.Get(177);
    table.Cell(3, 0).Value = 1;
    table.Cell(4, 0).Text = "y";
    for (int c = 0; c < 4; ++c) {
      const auto x1 = static_cast<TLevel>((c >> 1) & 1);
      const auto x0 = static_cast<TLevel>(c & 1);
      table.Cell(0, c + 1) = {HexText(static_cast<std::uint32_t>(c)), c};
      table.Cell(1, c + 1).Text = Bit(x1);
      table.Cell(2, c + 1).Text = Bit(x0);
      table.Cell(4, c + 1).Text = Bit(GateFunction(kind, x1, x0));
    }
  }
  std::string name = ctx.Msgs.Get(178 + kind);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  table.Caption = " " + ctx.Msgs.Get(175) + name;
  table.IsElement = true;
  return TTableOutcome::Shown;
}

}  // namespace qel

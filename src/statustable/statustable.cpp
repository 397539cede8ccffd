#include "statustable/statustable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <numeric>
#include <utility>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/showndevicelst.h"
#include "core/windowhooks.h"
#include "files/makroload.h"
#include "platform/numtext.h"
#include "platform/paths.h"

namespace qel {

namespace {

// Writes HexText(value, 4), then "h" while the number still fits the usual four digits or
// when `suffixAlways`; returns the length, at most 9. Written by hand: a status table makes
// two of these per row, for up to 65,536 rows.
int PutHexCell(char* out, std::uint32_t value, bool suffixAlways) {
  int digits = 4;
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = "0123456789ABCDEF"[value & 15u];
    value >>= 4;
  }
  if (suffixAlways || digits == 4) out[digits++] = 'h';
  return digits;
}

int HexCellLength(std::uint32_t value, bool suffixAlways) {
  int digits = 4;
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  return digits + (suffixAlways || digits == 4 ? 1 : 0);
}

// Column 0 shows the combination with its "h" always; the output value has it only up to
// four digits.
std::string HexCellText(std::uint32_t value, bool suffixAlways) {
  char buf[9];
  return std::string(buf, static_cast<std::size_t>(PutHexCell(buf, value, suffixAlways)));
}

}  // namespace

void TStatusTable::Resize(int cols, int rows) {
  fCols = std::max(cols, 0);
  fRows = std::max(rows, 0);
  fInputs = 0;
  fWords = 0;
  fPacked.clear();
  fPacked.shrink_to_fit();
  fCells.assign(static_cast<std::size_t>(fCols) * static_cast<std::size_t>(fRows), TStatusCell{});
  fOrder.resize(static_cast<std::size_t>(std::max(fRows - 1, 0)));
  std::iota(fOrder.begin(), fOrder.end(), 0u);
  fColWidths.assign(static_cast<std::size_t>(fCols), DefaultColWidth);
}

void TStatusTable::ResizeCircuit(int inputs, int outputs, int rows) {
  inputs = std::max(inputs, 0);
  outputs = std::max(outputs, 0);
  fCols = inputs + outputs + 2;
  fRows = std::max(rows, 1);
  fInputs = inputs;
  fWords = 2 + (inputs + outputs + 31) / 32;
  fCells.assign(static_cast<std::size_t>(fCols), TStatusCell{});
  fCells.shrink_to_fit();
  fPacked.assign(static_cast<std::size_t>(fRows - 1) * static_cast<std::size_t>(fWords), 0u);
  fOrder.resize(static_cast<std::size_t>(fRows - 1));
  std::iota(fOrder.begin(), fOrder.end(), 0u);
  fColWidths.assign(static_cast<std::size_t>(fCols), DefaultColWidth);
}

const TStatusCell& TStatusTable::StoredCell(int col, int row) const {
  const std::size_t slot = row == 0 ? 0 : fOrder[static_cast<std::size_t>(row - 1)] + 1u;
  return fCells[slot * static_cast<std::size_t>(fCols) + static_cast<std::size_t>(col)];
}

std::int32_t TStatusTable::Value(int col, int row) const {
  if (fWords == 0 || row == 0) return StoredCell(col, row).Value;
  if (col == 0) return static_cast<std::int32_t>(Packed(row)[0]);
  if (col == fInputs + 1) return static_cast<std::int32_t>(Packed(row)[1]);
  return 0;
}

std::string TStatusTable::Text(int col, int row) const {
  if (fWords == 0 || row == 0) return StoredCell(col, row).Text;
  if (col == 0) return HexCellText(Packed(row)[0], true);
  if (col == fInputs + 1) return HexCellText(Packed(row)[1], false);
  const int bit = BitIndex(col);
  return (Packed(row)[2 + bit / 32] >> (bit % 32)) & 1u ? "1" : "0";
}

TStatusCell& TStatusTable::Cell(int col, int row) {
  if (fWords != 0 && row != 0) StoreCells();
  return const_cast<TStatusCell&>(StoredCell(col, row));
}

void TStatusTable::StoreCells() {
  std::vector<TStatusCell> cells(static_cast<std::size_t>(fCols) * static_cast<std::size_t>(fRows));
  std::move(fCells.begin(), fCells.end(), cells.begin());
  std::size_t i = static_cast<std::size_t>(fCols);
  for (int row = 1; row < fRows; ++row)
    for (int col = 0; col < fCols; ++col) cells[i++] = std::as_const(*this).Cell(col, row);
  fCells = std::move(cells);
  std::iota(fOrder.begin(), fOrder.end(), 0u);
  fWords = 0;
  fPacked.clear();
  fPacked.shrink_to_fit();
}

void TStatusTable::SetCircuitRow(int row, std::int32_t combination, std::int32_t output) {
  if (fWords == 0 || row <= 0) {
    // Not a packed row: the same cells, written one by one in the table's layout.
    Cell(0, row) = {HexCellText(static_cast<std::uint32_t>(combination), true), combination};
    Cell(fInputs + 1, row) = {HexCellText(static_cast<std::uint32_t>(output), false), output};
    for (int col = 0; col < fCols; ++col)
      if (col != 0 && col != fInputs + 1) Cell(col, row).Text = "0";
    return;
  }
  std::uint32_t* p = Packed(row);
  p[0] = static_cast<std::uint32_t>(combination);
  p[1] = static_cast<std::uint32_t>(output);
  std::fill(p + 2, p + fWords, 0u);
}

void TStatusTable::SetBitCell(int col, int row, bool high) {
  Cell(col, row).Text = high ? "1" : "0";
}

void TStatusTable::SortRows(int col, bool ascending) {
  const int dataRows = fRows - 1;
  if (col < 0 || col >= fCols || dataRows < 2) return;
  const bool byValue = Value(col, 0) == 1;
  const auto count = static_cast<std::size_t>(dataRows);
  // Positions of the data rows as they are shown now, in their new order.
  std::vector<std::uint32_t> order(count);
  if (fWords != 0 && (byValue || BitIndex(col) >= 0)) {
    // Every key of a packed row is a number (a bit column's "0" and "1" sort as 0 and 1, and
    // a number column's text is equal where its number is). The key in the high half and the
    // position in the low half make every entry distinct, so a plain sort keeps equal rows in
    // their order: O(rows log rows) on 64-bit integers.
    const int bit = BitIndex(col);
    std::vector<std::uint64_t> keys(count);
    for (std::size_t r = 0; r < count; ++r) {
      const std::uint32_t* p = Packed(static_cast<int>(r) + 1);
      std::uint32_t key = bit >= 0 ? (p[2 + bit / 32] >> (bit % 32)) & 1u
                                   : p[col == 0 ? 0 : 1] ^ 0x80000000u;  // signed order
      if (!ascending) key = ~key;
      keys[r] = (std::uint64_t{key} << 32) | r;
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t r = 0; r < count; ++r) order[r] = static_cast<std::uint32_t>(keys[r]);
  } else {
    std::iota(order.begin(), order.end(), 0u);
    // The column's cells side by side: a circuit table's texts are made once per row instead
    // of once per comparison, and stored cells are compared without a trip through the whole
    // table each time.
    std::vector<TStatusCell> keys(count);
    for (std::size_t r = 0; r < count; ++r)
      keys[r] = std::as_const(*this).Cell(col, static_cast<int>(r) + 1);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      const TStatusCell& x = keys[ascending ? a : b];
      const TStatusCell& y = keys[ascending ? b : a];
      if (byValue && x.Value != y.Value) return x.Value < y.Value;
      return x.Text < y.Text;
    });
  }
  // Rows move by their place in the list of stored rows; no cell is copied.
  std::vector<std::uint32_t> stored(count);
  for (std::size_t r = 0; r < count; ++r) stored[r] = fOrder[order[r]];
  fOrder = std::move(stored);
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
  // Sized first and written in place: a table of 65,536 rows would otherwise be copied over
  // and over as it grows.
  const std::size_t separators = eol.size() + static_cast<std::size_t>(std::max(fCols - 1, 0));
  auto storedRowSize = [&](int row) {
    std::size_t size = separators;
    for (int col = 0; col < fCols; ++col) size += StoredCell(col, row).Text.size();
    return size;
  };
  // A packed row: two numbers and one character per bit column.
  const std::size_t bitCols = static_cast<std::size_t>(std::max(fCols - 2, 0));
  auto packedRowSize = [&](int row) {
    const std::uint32_t* p = Packed(row);
    return separators + bitCols + static_cast<std::size_t>(HexCellLength(p[0], true)) +
           static_cast<std::size_t>(HexCellLength(p[1], false));
  };
  std::size_t size = storedRowSize(0);
  for (int row = firstRow; row <= lastRow; ++row)
    size += fWords != 0 ? packedRowSize(row) : storedRowSize(row);
  text.resize(size);
  char* out = text.data();
  auto put = [&out](const std::string& s) {
    if (!s.empty()) std::memcpy(out, s.data(), s.size());
    out += s.size();
  };
  auto putStoredRow = [&](int row) {
    for (int col = 0; col < fCols; ++col) {
      if (col > 0) *out++ = '\t';
      put(StoredCell(col, row).Text);
    }
    put(eol);
  };
  auto putPackedRow = [&](int row) {
    const std::uint32_t* p = Packed(row);
    out += PutHexCell(out, p[0], true);
    int bit = 0;
    for (int col = 1; col < fCols; ++col) {
      *out++ = '\t';
      if (col == fInputs + 1) {
        out += PutHexCell(out, p[1], false);
      } else {
        *out++ = (p[2 + bit / 32] >> (bit % 32)) & 1u ? '1' : '0';
        ++bit;
      }
    }
    put(eol);
  };
  putStoredRow(0);
  for (int row = firstRow; row <= lastRow; ++row) {
    if (fWords != 0)
      putPackedRow(row);
    else
      putStoredRow(row);
  }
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

// The clamps of the bit columns, in column order: the inputs highest first, then the outputs
// highest first. Looked up once, as each row reads them all again.
std::vector<const TClamp*> BitClamps(const TDeviceLst& k) {
  const int n = k.InputPanel->ClampCount();
  const int m = k.OutputPanel->ClampCount();
  std::vector<const TClamp*> clamps;
  clamps.reserve(static_cast<std::size_t>(n + m));
  for (int i = n - 1; i >= 0; --i) clamps.push_back(k.InputPanel->Clamp(i));
  for (int i = m - 1; i >= 0; --i) clamps.push_back(k.OutputPanel->Clamp(i));
  return clamps;
}

void FillRow(const TDeviceLst& k, const std::vector<const TClamp*>& bitClamps, int inputs,
             int combination, TStatusTable& table) {
  const int row = combination + 1;
  table.SetCircuitRow(row, combination, k.OutputPanel->ReadValue());
  for (int j = 0; j < static_cast<int>(bitClamps.size()); ++j)
    if (GetValue(bitClamps[static_cast<std::size_t>(j)]) == HIGH)
      table.SetBit(j < inputs ? j + 1 : j + 2, row, true);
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
  bool cancelled = false;
  {
    TBusyCursor busy(ctx.Host);
    table.ResizeCircuit(n, m, combinations + 1);
    FillHeader(k, table);
    const std::int32_t saved = inputs.ReadValue();
    // A settle lets events run; when one frees something (an element, a clamp) or adds a
    // clamp, the levels read afterwards are no longer those of the circuit tabulated (and
    // the clamps looked up may be gone), so the run is abandoned.
    const std::uint64_t freeMark = ctx.FreeCount;
    auto settle = [&] {
      return Settle(k, false) > 0 && ctx.FreeCount == freeMark && inputs.ClampCount() == n &&
             outputs.ClampCount() == m;
    };
    const std::vector<const TClamp*> bitClamps = BitClamps(k);
    // The window hears how far the run is every 256 settles (not per row: it draws what it
    // hears) and may cancel it there.
    const int total = 2 * combinations;
    int done = 0;
    auto goOn = [&] {
      if ((++done & 255) != 0 || hooks.StatusTableProgress(done, total)) return true;
      cancelled = abandoned = true;
      return false;
    };
    for (int c = 0; c < combinations && !abandoned; ++c) {
      inputs.WriteValue(c);
      if (settle())
        FillRow(k, bitClamps, n, c, table);
      else
        abandoned = true;
      if (!abandoned) goOn();
    }
    // The same combinations backwards: a circuit without memory answers each the same way.
    for (int c = combinations - 1; c >= 0 && isStatic && !abandoned; --c) {
      inputs.WriteValue(c);
      if (!settle())
        abandoned = true;
      else if (outputs.ReadValue() != table.Value(n + 1, c + 1))
        isStatic = false;
      if (!abandoned) goOn();
    }
    inputs.WriteValue(saved);
    Settle(shown, false);
  }
  if (cancelled) return TTableOutcome::Cancelled;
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

TTableOutcome MakeMakroFileTable(TShownDeviceLst& shown, const std::string& fileName,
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

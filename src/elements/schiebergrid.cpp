// TSchieber: the bit grid in its seven styles, with the markers that show where the next word
// enters or which word is played back next. The grid is painted whole each time: 64 columns
// of at most 32 cells are cheap, and a painter keeps nothing from one paint to the next.

#include <algorithm>

#include "core/appcontext.h"
#include "elements/schieber.h"
#include "platform/painter.h"

namespace qel {

namespace {
constexpr TColor Grey = 0x808080;
constexpr TColor DarkRed = 0x000056;  // red 86, green 0, blue 0
constexpr TColor InspectLight = 0xF3F3F3;
constexpr TColor InspectDark = 0x484848;
constexpr int Cell = TSchieber::CellSize;

// One bit of one word in cell (x, y). `previous` is the bit of the word before, -1 when the
// word is the first of the list (a waveform has no edge before its start).
void PaintBit(TPainter& p, int style, int x, int y, bool bit, int previous) {
  switch (style) {
    case 0:
    case 1: {
      const TColor high = style == 0 ? clBlack : clRed;
      const TColor low = style == 0 ? Grey : clBlue;
      p.SetPen(bit ? high : low);
      const int level = bit ? y + 3 : y + 13;
      p.Line(x, level, x + Cell, level);
      if (previous >= 0 && (previous != 0) != bit) p.Line(x, y + 3, x, y + 14);
      break;
    }
    case 2:
      p.SetPen(bit ? clRed : DarkRed);
      p.SetBrush(bit ? clRed : DarkRed);
      p.Ellipse({x + 1, y + 1, x + Cell - 1, y + Cell - 1});
      break;
    case 3:
      p.SetBrush(bit ? clRed : DarkRed);
      p.FillRect({x + 2, y + 2, x + 14, y + 14});
      break;
    case 4:
      p.SetPen(clBlack);
      p.SetBrush(bit ? clBlack : clWhite);
      p.Ellipse({x + 1, y + 1, x + Cell - 1, y + Cell - 1});
      break;
    case 5:
      p.SetBrush(bit ? clBlack : clWhite);
      p.FillRect({x, y, x + Cell, y + Cell});
      break;
    default: {
      TFontSpec font;
      font.Color = clBlack;
      p.SetFont(font);
      p.TextOut(x + 5, y + 1, bit ? "1" : "0");
      break;
    }
  }
}
}  // namespace

void TSchieber::PaintGrid(TPainter& p) {
  const TColor board = BoardColor();
  const int rows = GridRows();
  const int gridHeight = rows * Cell;
  const int count = static_cast<int>(Words.size());
  const int last = std::min(count - 1, FirstVisible + Depth - 1);
  TColor markerColor = board;
  const int marker = MarkerIndex(markerColor);
  const TColor highlight = board == clBlack ? InspectDark : InspectLight;

  for (int index = FirstVisible; index <= last; ++index) {
    const int column = index - FirstVisible;
    const int x = column * Cell;
    const std::uint32_t word = Words[static_cast<std::size_t>(index)];
    const bool hasPrevious = index > 0;
    const std::uint32_t before = hasPrevious ? Words[static_cast<std::size_t>(index - 1)] : 0;
    for (int b = 0; b < rows; ++b) {
      const int y = b * Cell;
      const bool inspected = Inspecting && column == InspectColumn;
      p.SetBrush(inspected ? highlight : board);
      p.FillRect({x, y, x + Cell, y + Cell});
      const bool bit = b < 32 && ((word >> b) & 1u) != 0;
      const int previous = !hasPrevious ? -1 : (b < 32 ? static_cast<int>((before >> b) & 1u) : 0);
      PaintBit(p, Style, x, y, bit, previous);
    }
    if (!Inspecting && Style != 5) {
      p.SetBrush(index == marker ? markerColor : board);
      p.FillRect({x + 4, 0, x + 12, 2});
      p.FillRect({x + 4, gridHeight - 2, x + 12, gridHeight});
    }
  }
  // Columns right of the last word show the empty board.
  const int firstEmpty = std::max(0, last - FirstVisible + 1);
  if (firstEmpty < Depth) {
    p.SetBrush(board);
    p.FillRect({firstEmpty * Cell, 0, Depth * Cell, gridHeight});
  }
  DrawnStyle = Style;
}

}  // namespace qel

/*
 * Turns each painter call into one line of text appended to Calls, so tests can compare a drawing
 * as a list of strings. Colours are written as six hex digits and rectangles as
 * Left,Top,Right,Bottom. SetFont also keeps the font, because TextHeight derives from its size.
 * TextWidth and TextHeight record nothing.
 */
#include "platform/recordingpainter.h"

#include <cstdio>

namespace qel {

namespace {
std::string Hex(TColor c) {
  char buf[16];
  // %06X pads to at least six digits: 0x808080 gives "808080" and 0xFF gives "0000FF".
  std::snprintf(buf, sizeof buf, "%06X", c);
  return buf;
}
std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
         "," + std::to_string(r.Bottom);
}
}  // namespace

void TRecordingPainter::SetPen(TColor color, int width, TPenMode mode) {
  Calls.push_back("Pen " + Hex(color) + " " + std::to_string(width) +
                  (mode == TPenMode::Xor ? " xor" : ""));
}
void TRecordingPainter::SetBrush(TColor color, TBrushStyle style) {
  Calls.push_back("Brush " + Hex(color) + (style == TBrushStyle::Clear ? " clear" : ""));
}
// The font is kept as well as recorded, because TextHeight reads its size later.
void TRecordingPainter::SetFont(const TFontSpec& font) {
  fFont = font;
  Calls.push_back("Font " + font.Name + " " + std::to_string(font.Size) +
                  (font.Bold ? " bold" : ""));
}
void TRecordingPainter::Line(int x1, int y1, int x2, int y2) {
  Calls.push_back("Line " + std::to_string(x1) + "," + std::to_string(y1) + "," +
                  std::to_string(x2) + "," + std::to_string(y2));
}
void TRecordingPainter::Rectangle(const TRect& r) { Calls.push_back("Rect " + RectText(r)); }
void TRecordingPainter::FillRect(const TRect& r) { Calls.push_back("Fill " + RectText(r)); }
void TRecordingPainter::Ellipse(const TRect& r) { Calls.push_back("Ellipse " + RectText(r)); }
void TRecordingPainter::TextOut(int x, int y, const std::string& text) {
  Calls.push_back("Text " + std::to_string(x) + "," + std::to_string(y) + " " + text);
}
int TRecordingPainter::TextWidth(const std::string& text) {
  // The width counts bytes, not glyphs: "AND" is 3 × 6 = 18 pixels, and a multi-byte UTF-8
  // character counts once per byte.
  return CharWidth * static_cast<int>(text.size());
}
// The text is ignored: a 7-point font gives 12 for any line, and before any SetFont the
// default-constructed TFontSpec's size is used.
int TRecordingPainter::TextHeight(const std::string&) { return fFont.Size + 5; }
void TRecordingPainter::Pixel(int x, int y, TColor color) {
  Calls.push_back("Pixel " + std::to_string(x) + "," + std::to_string(y) + " " + Hex(color));
}
void TRecordingPainter::SetClip(const TRect& r) { Calls.push_back("Clip " + RectText(r)); }
void TRecordingPainter::ClearClip() { Calls.push_back("NoClip"); }

}  // namespace qel

#pragma once
// TSevenSegments: one digit of seven segments, driven segment by segment (7 inputs, x0 lights
// a, x1 b, ... x6 g) or through the built-in hexadecimal decoder (4 inputs x0..x3). A
// two-state button switches the decoder; switching it on takes x4..x6 away with their
// connections, switching it off appends three new unconnected inputs. The element drives
// nothing: the engine tells it when an input was repainted and it redraws its figure.

#include <cstdint>
#include <string>

#include "elements/geber.h"

namespace qel {

class TButton;
class TPainter;

class TSevenSegments : public TGeber {
 public:
  static constexpr int SegmentCount = 7;
  // Hexadecimal digit to segments, 16 rows of 7 (a..g), indexed by value * 7 + segment.
  static const std::uint8_t DecoderTable[16 * SegmentCount];

  TSevenSegments(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, bool decoder);

  void WriteKeysAfter(TIniFile& ini, const std::string& section) const override;
  // An input clamp was repainted after a settle: the figure is drawn again.
  void InputRepainted() noexcept override;

  // The segments lit by the current inputs, bit i = segment i (a = bit 0 ... g = bit 6).
  std::uint8_t LitSegments() const;
  // Draws the figure in element coordinates: the segment numbers when the decoder is off,
  // then every segment lit (black) or unlit (white, or the element's Color with the decoder
  // on; always white on paper).
  void PaintSegments(TPainter& painter, bool onPaper = false) const;
  // The same with the decoder's unlit segments in `background`: the colour the window paints
  // the element in, so that only the lit segments are seen.
  void PaintSegmentsOver(TPainter& painter, TColor background) const;
  // Follows the decoder button: adjusts the clamp count and what depends on it.
  void SwitchDecoder();

  // The decoder is on: 4 inputs x0..x3 give the hexadecimal digit. Mirrors DecoderButton.
  bool Decoder;
  // The drawing surface of the figure (only on a circuit shown in a window, else null). It
  // lies below the clamps so they keep the mouse.
  TControl* SegmentBox = nullptr;
  TButton* DecoderButton;

 private:
  // `constructing`: the element is not in its circuit yet, so nothing is redrawn or settled.
  void AdjustToDecoder(bool constructing);
  // The drawing surface covers the element; the button sits at its top right.
  void LayOutDisplay();
};

}  // namespace qel

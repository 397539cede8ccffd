#pragma once
// TCircuitRenderer: draws the shown circuit's control tree — clamp panels, board, connection
// lines, elements in child order — through the toolkit-neutral painter. The window paints with
// it over its toolkit; tests record the calls. What is drawn is decided here once, so every
// surface that shows a circuit shows the same picture.
//
// Cost: one paint visits each control once and skips every element outside the clip
// rectangle before looking at its children, so a repaint costs the visible part of the board
// plus one bounds test per element.

#include <functional>
#include <string>
#include <unordered_map>

#include "editor/linecache.h"
#include "platform/control.h"

namespace qel {

class TClamp;
class TClampPanel;
class TCustomDevice;
class TDevice;
class TDeviceLst;
class TGUIDeviceLst;
class TNOR;
class TPainter;
class TSingle;

// Colours of a clamp: its face, its caption and whether the caption is bold.
struct TClampLook {
  TColor Face = clWhite;
  TColor Text = clWindowText;
  bool Bold = false;
};

struct TRenderOptions {
  // "Clampcoloring": HIGH clamps are blue with white text instead of yellow.
  bool BlueHighClamps = false;
  // A second, shorter mark at each line end.
  bool PinMarks = true;
  // The reader clamp under a dragged connection's end, painted aqua.
  const TClamp* DropTarget = nullptr;
  // The connection being dragged, from its clamp to the mouse, in board coordinates.
  bool DragLineActive = false;
  int DragX1 = 0, DragY1 = 0, DragX2 = 0, DragY2 = 0;
  TColor DragLineColor = clBlack;
  // The selection band (start and current point, board coordinates).
  bool BandActive = false;
  TRect Band;
  // Controls a person types into or drags (edits, scroll bars, up/down, buttons, check
  // boxes) are shown by real widgets in the window; recordings and pictures without widgets
  // draw a plain stand-in for them.
  bool DrawInteractive = true;
  // Background of an element; the window passes its selection-aware rule.
  std::function<TColor(const TCustomDevice*)> DeviceColor;
};

// The look of a clamp by its level, the drop target first.
TClampLook ClampLook(const TClamp& clamp, const TRenderOptions& options);

// The element background without the window's selection (used when no rule is given; the
// shown circuit's rule is DeviceColor, editor/selection.h):
// special elements greenish, macro elements bluish, gates and single clamps light grey.
TColor PlainDeviceColor(const TCustomDevice* device);

// One connection segment with its end marks, in board coordinates.
void PaintSegment(TPainter& painter, const TSegment& segment, bool pinMarks);

// The circuit's background text in grey at its position (0..8: top, middle, bottom row by
// left, centre, right column) on `box`, the line paint box, in its coordinates.
void PaintBackgroundText(TPainter& painter, const TGUIDeviceLst& shown, const TControl* box);

// The gate symbol of `kind` (0..4) in the box (x, y, x + 28, y + 14), filled with `fill`.
void PaintGateSymbol(TPainter& painter, int kind, int x, int y, TColor fill);

class TCircuitRenderer {
 public:
  explicit TCircuitRenderer(TRenderOptions options = {}) : Options(std::move(options)) {}

  // Paints `root` (the circuit area, in its own coordinates) and everything below it that
  // is visible and meets `clip`.
  void Paint(TPainter& painter, const TControl& root, const TRect& clip);
  // The same, when only the parts (in root coordinates, within `clip`) need drawing and the
  // painter's own clip already keeps every stroke inside them: what meets none of the parts
  // is left out, so a few small changed spots cost little more than the walk over the tree.
  // Tests each visible candidate against every part: keep the parts to some hundreds.
  void Paint(TPainter& painter, const TControl& root, const TRect& clip,
             const std::vector<TRect>& parts);
  // Paints the connections of `circuit`'s line cache that meet `clip` and the drag line and
  // band, in board coordinates (the board's origin at (0, 0)).
  void PaintLines(TPainter& painter, const TDeviceLst& circuit, const TLineCache& lines,
                  const TRect& clip);

  // The shown circuit whose line paint box carries `Lines` (null: no connections drawn).
  const TDeviceLst* Circuit = nullptr;
  const TControl* LineBox = nullptr;
  const TLineCache* Lines = nullptr;
  TRenderOptions Options;

 private:
  void PaintControl(TPainter& painter, const TControl& c, int x, int y, const TRect& clip);
  void PaintChildren(TPainter& painter, const TControl& c, int x, int y, const TRect& clip);
  void PaintGate(TPainter& painter, const TNOR& gate, int x, int y);
  void PaintClamp(TPainter& painter, const TClamp& clamp, int x, int y, bool onPanel);
  void PaintPanelCaption(TPainter& painter, const TClampPanel& panel, int x, int y);
  void PaintSingle(TPainter& painter, const TSingle& single, int x, int y);
  void PaintTitle(TPainter& painter, const TDevice& device, int x, int y);
  void PaintLabel(TPainter& painter, const TControl& c, int x, int y);
  void PaintStandIn(TPainter& painter, const TControl& c, int x, int y);
  void PaintPaintBox(TPainter& painter, const TControl& c, int x, int y);
  TColor ElementColor(const TCustomDevice* device) const;
  // `r` meets the clip and, when parts are given, one of them (`r` shifted by the offset of
  // the coordinates in use to root coordinates).
  bool Shows(const TRect& r, int dx = 0, int dy = 0) const;
  TRect fClip;
  // Widths of clamp captions in their plain and bold font, for the painter of the paint
  // under way: a circuit shows the same few captions on every clamp.
  std::unordered_map<std::string, int> fCaptionWidth[2];
  const std::vector<TRect>* fParts = nullptr;
  // Offset of the line paint box in root coordinates, while its lines are painted.
  int fLinesDx = 0, fLinesDy = 0;
};

}  // namespace qel

/*
 * Turns a settle's oscillator list into red frames on the picture. MarkedElements matches the
 * first id of each path against the circuit's own elements. PaintOscillationMarks then adds up
 * each such element's offsets to the root and frames it there.
 */
#include "editor/oscillationmarks.h"

#include <algorithm>

#include "core/customdevice.h"
#include "core/devicelst.h"
#include "platform/painter.h"

namespace qel {

std::vector<const TCustomDevice*> MarkedElements(const TDeviceLst& k,
                                                 const std::vector<TOscillator>& list) {
  std::vector<const TCustomDevice*> marked;
  for (const TOscillator& o : list) {
    // An empty path names no element and is skipped.
    if (o.Path.empty()) continue;
    for (const TCustomDevice* d : k.Items()) {
      // Only a top-level element whose id starts the path is marked, and the first match ends the
      // search.
      if (d->Id != o.Path.front()) continue;
      if (std::find(marked.begin(), marked.end(), d) == marked.end()) marked.push_back(d);
      break;
    }
  }
  return marked;
}

void PaintOscillationMarks(TPainter& painter, const TControl& root, const TDeviceLst& k,
                           const std::vector<TOscillator>& list) {
  if (list.empty()) return;
  bool penSet = false;
  for (const TCustomDevice* d : MarkedElements(k, list)) {
    // Its place in root's coordinates, if it is shown below root at all.
    int x = 0, y = 0;
    const TControl* c = d;
    bool shown = true;
    // The root's own offset is not added, since the frame is drawn in the root's coordinates.
    for (; c && c != &root; c = c->Parent()) {
      shown = shown && c->Visible;
      x += c->Left;
      y += c->Top;
    }
    // A chain that ends without reaching root means the element lies outside it, and any hidden
    // control on the way hides it as well.
    if (!c || !shown) continue;
    // Pen and brush are set once, and only when some frame is drawn.
    if (!penSet) {
      painter.SetPen(clRed, 2, TPenMode::Copy);
      painter.SetBrush(clWhite, TBrushStyle::Clear);
      penSet = true;
    }
    painter.Rectangle({x - 2, y - 2, x + d->Width + 2, y + d->Height + 2});
  }
}

}  // namespace qel

#pragma once
// TSegment: one drawn connection, from the driver end (X1, Y1) to the reader end (X2, Y2) in
// board coordinates, with its colour and the look of its two ends. A redraw of the shown
// circuit's connections produces the segments in collection order; the window paints them.

#include <cstdint>
#include <vector>

#include "platform/control.h"

namespace qel {

// X1 of a segment that starts at the board's left edge (from an input clamp of the circuit).
constexpr int LeftEdgeMarker = 2147483646;

struct TSegment {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  TColor Color = clBlack;
  bool DriverCompact = false;
  bool ReaderCompact = false;
  bool DriverFlipped = false;
  bool ReaderFlipped = false;

  bool SamePlace(const TSegment& o) const {
    return X1 == o.X1 && Y1 == o.Y1 && X2 == o.X2 && Y2 == o.Y2;
  }
};

using TLineCache = std::vector<TSegment>;

}  // namespace qel

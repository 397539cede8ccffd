#pragma once
// TViewOptions: the window's view settings the canvas logic reads — the snap grid, coloured
// connections, pin marks and the background scheme — and the colours of each scheme.

#include <cstdint>

#include "platform/control.h"

namespace qel {

// A colour from its red, green and blue parts (TColor keeps them as 0x00BBGGRR).
constexpr TColor Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

enum class TBackgroundScheme : std::uint8_t { White, Gray, Black };

// Everything a background scheme decides. The main window shows or hides its separators and
// tool bar edge lines by the last four fields.
struct TSchemeColors {
  TColor Board;           // board, clamp panels, scroll box and main window
  TColor LowLine;         // a connection carrying LOW
  TColor HighLine;        // a connection carrying HIGH
  TColor LowIntoCurrent;  // LOW into the current element, with coloured connections
  TColor LowOutOfCurrent;
  bool SeparatorBelowToolBarWhenHidden;  // the thin panel below the tool bar, shown only
                                         // while the tool bar is hidden
  bool SeparatorAboveStatusBar;          // the thin panel above the status bar, shown with it
  bool ToolBarTopEdge;
  bool ToolBarBottomEdge;
};

TSchemeColors SchemeColors(TBackgroundScheme scheme);

// The element colours of the selection states.
constexpr TColor ElementColor = Rgb(243, 243, 243);
constexpr TColor SelectedCurrentColor = Rgb(72, 72, 72);
constexpr TColor CurrentColor = Rgb(222, 222, 222);
constexpr TColor SelectedColor = Rgb(128, 128, 128);
constexpr TColor SpecialElementColor = Rgb(233, 243, 233);
constexpr TColor MakroElementColor = Rgb(233, 233, 247);
// The selection band, drawn in exclusive-or mode.
constexpr TColor BandColor = Rgb(128, 128, 0);
// A clamp under a dragged connection end.
constexpr TColor DropTargetColor = clAqua;

struct TViewOptions {
  // Moving snaps elements to positions 8k + 1 ("Snap grid", checked at first).
  bool SnapGrid = true;
  // "Use colored Conn.": lines at the current element show their direction.
  bool ColoredConnections = false;
  // A second, shorter mark at each line end (configuration key "Pin").
  bool PinMarks = true;
  TBackgroundScheme Scheme = TBackgroundScheme::White;
};

// The grid of moving elements and panels.
constexpr int SnapGridSize = 8;

}  // namespace qel

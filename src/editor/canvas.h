#pragma once
// The canvas of the shown circuit: the layout of the circuit area (input panel, splitters,
// board, output panel), scrolling, the background schemes, moving the selection on the snap
// grid, and the one wrapper every editing command runs in.

#include <functional>

namespace qel {

class TGUIDeviceLst;
enum class TBackgroundScheme : unsigned char;

// Lays out the children of the circuit area from left to right — input panel (while it is
// visible), left splitter, board, right splitter, output panel — over the larger of the
// scroll range and the area's size, shifted by the scroll position. The line paint box fills
// the board. The window calls it after resizing the area.
void LayOutView(TGUIDeviceLst& shown);
// Lays out again when a clamp panel was shown or hidden since the last layout (the status
// bar update hides an empty panel).
void EnsureLayout(TGUIDeviceLst& shown);
// Sets the scroll position (kept within the ranges) and lays out again.
void SetScrollPos(TGUIDeviceLst& shown, int x, int y);
// The four scroll commands: 32 pixels (4 steps of 8) in the direction dx, dy (-1, 0, 1).
void ScrollStep(TGUIDeviceLst& shown, int dx, int dy);
// The wheel: 32 pixels per notch (delta 120), down is +32; vertical while the vertical range
// exceeds the visible height, else horizontal. Always handled.
void MouseWheel(TGUIDeviceLst& shown, int wheelDelta);
// Largest horizontal and vertical scroll positions.
int MaxScrollX(const TGUIDeviceLst& shown);
int MaxScrollY(const TGUIDeviceLst& shown);

// Background scheme "white", "gray" or "black": colours of board and panels.
void ApplyScheme(TGUIDeviceLst& shown, TBackgroundScheme scheme);
// "Use colored Conn.": lines at the current element show their direction.
void SetColoredConnections(TGUIDeviceLst& shown, bool on);
// Gives every single clamp element the circuit's SingleClampsHidden.
void ApplySingleClampHiding(TGUIDeviceLst& shown);
// Every element and every clamp panel needs repainting.
void RepaintAll(TGUIDeviceLst& shown);

// Moves the selection (the marked elements, or the current one when no other is marked) by
// (dx, dy); with the snap grid each lands on 8k + 1. The circuit counts as modified only for
// moves of at least half a grid step (or any move without the grid).
void MoveSelection(TGUIDeviceLst& shown, int dx, int dy);

// Runs an editing command: stops the clock, runs `act`, and when it returns true marks the
// circuit modified, settles it and redraws the connections.
void RunEditCommand(TGUIDeviceLst& shown, const std::function<bool()>& act);

}  // namespace qel

#pragma once
// TGUIDeviceLst: the circuit shown in the window. It adds to the shown circuit of the core (the
// current element and the selection, the modified mark, the window's file) what the editor
// keeps about it: the state of mouse drags, the scroll position, the connection segments last
// drawn and the worker that runs the deferred jobs. The operations on it live in the other
// files of editor/ (canvas, selection, connections, droptarget, the mouse handlers); the window
// only shows this state.

#include <string>
#include <vector>

#include "core/devicethread.h"
#include "core/showndevicelst.h"
#include "core/windowhooks.h"
#include "editor/linecache.h"
#include "editor/viewoptions.h"

namespace qel {

class TClamp;

// What a press on the shown circuit started, kept until the button is released so that the
// moves and the release reach the same handler (see canvasmouse.h).
struct TMousePress {
  TControl* Target = nullptr;  // the control under the press
  std::uint64_t FreeMark = 0;  // Ctx.FreeCount at the press: a free since makes Target unsafe
  bool Active = false;
};

class TGUIDeviceLst : public TShownDeviceLst {
 public:
  // `parent` is the window's circuit area (the scroll box); `hooks` is the window.
  TGUIDeviceLst(TAppContext& ctx, TControl* parent, TWindowHooks& hooks);
  ~TGUIDeviceLst() override;

  // Recomputes the connection segments (connections.cpp).
  void DrawConnections() override { DrawConnections(false); }
  void DrawConnections(bool skipErase);
  void UpdateScrollRange() override;
  void Clear() override;
  // Frees an element; the current element is forgotten first.
  void DeleteElement(TCustomDevice* device);

  // Lies on the board below every element; connections are drawn on it.
  TControl* LinePaintBox;
  // Between the input panel and the board, and between the board and the output panel.
  TControl* LeftSplitter;
  TControl* RightSplitter;

  // The connections of the last completed redraw, in collection order.
  TLineCache LineCache;
  // Positions in the previous LineCache whose segment moved or went away in the last redraw
  // (empty for a redraw that skipped erasing): what a painter that erases would erase.
  std::vector<int> ChangedSegments;
  // The segments at those positions as they were, so a painter can repaint only the region
  // of what moved (their boxes and those of the new segments at the same positions).
  TLineCache ErasedSegments;
  // The previous line cache, kept for its memory.
  TLineCache SpareCache;
  // Completed redraws, for whoever caches a picture of them.
  int RedrawCount = 0;

  TViewOptions View;

  // A connection drag: the clamp it starts from, the rubber band from (LineX1, LineY1) to
  // (LineX2, LineY2) in board coordinates, and the reader clamp under its end, painted aqua.
  // One drag at a time, so the band lives here rather than in every clamp.
  TClamp* DragClamp = nullptr;
  int LineX1 = 0, LineY1 = 0, LineX2 = 0, LineY2 = 0;
  TClamp* DropTarget = nullptr;
  TClamp* LastDropTarget = nullptr;
  // The clamp whose rubber band is to be painted, or null: none is dragged, or something was
  // freed since the press (a command ran meanwhile), so the pointer may be stale.
  TClamp* DraggedClamp() const;

  // The selection band on the empty board: start (Left, Top) and current point (Right,
  // Bottom) in board coordinates; shown while BandActive.
  TRect BandRect;
  bool BandDrawn = false;
  bool BandActive = false;
  // The program itself scrolls or resizes the view: element mouse handlers ignore events.
  bool ViewBusy = false;
  // The left button went down on an element with no other key or button: moving is armed.
  bool ElementDrag = false;
  // Where the mouse went down on the pressed element, in its coordinates (one drag at a time).
  int DownX = 0, DownY = 0;
  TMousePress Press;

  // Scroll position and ranges of the circuit area; children of the area are laid out shifted
  // by the position (LayOutView).
  int ScrollX = 0, ScrollY = 0;
  int HorzRange = 0, VertRange = 0;

  // The hint on the empty canvas of a first start; it vanishes for good once an element has
  // been drawn on the canvas.
  std::string StartHint;
  bool StartHintActive = false;

  TDeviceThread Worker;
};

}  // namespace qel

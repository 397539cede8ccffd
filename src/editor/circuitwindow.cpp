/*
 * Hosts one circuit in a panel and implements the window hooks for it. The constructor builds the
 * circuit on Area, then the input words and the clock, each handed what was built before it. The
 * scroll and size hooks refresh the scroll range before placing the view.
 */
#include "editor/circuitwindow.h"

#include <algorithm>

#include "core/appcontext.h"
#include "editor/canvas.h"
#include "editor/selection.h"

namespace qel {

TCircuitWindow::TCircuitWindow(TAppContext& ctx) : Ctx(ctx), Area(nullptr, TControlKind::Panel) {
  Area.Visible = true;
  // The area is 640 by 480 until SetCanvasSize changes it.
  Area.SetBounds(0, 0, 640, 480);
  Circuit = std::make_unique<TGUIDeviceLst>(ctx, &Area, *this);
  Inputs = std::make_unique<TInputWords>(ctx, *Circuit, *this);
  Clock = std::make_unique<TClock>(ctx, *Circuit, *Inputs);
}

TCircuitWindow::~TCircuitWindow() {
  // Released in the reverse order of construction, since the clock refers to the inputs and the
  // circuit, and the inputs to the circuit.
  Clock.reset();
  Inputs.reset();
  Circuit.reset();
}

void TCircuitWindow::ForgetCurrentElement() {
  if (Circuit && Circuit->Current) SelectDevice(*Circuit, nullptr);
}

void TCircuitWindow::ScrollToEdge(bool right) {
  if (!Circuit) return;
  Circuit->UpdateScrollRange();
  SetScrollPos(*Circuit, right ? MaxScrollX(*Circuit) : 0, Circuit->ScrollY);
}

void TCircuitWindow::SetCanvasSize(int width, int height) {
  Area.SetBounds(Area.Left, Area.Top, width, height);
  if (Circuit) Circuit->UpdateScrollRange();
}

// Keeps at most four names, newest first and without duplicates: a file already listed moves to
// the front.
void TCircuitWindow::AddRecentFile(const std::string& fileName) {
  RecentFiles.erase(std::remove(RecentFiles.begin(), RecentFiles.end(), fileName),
                    RecentFiles.end());
  RecentFiles.insert(RecentFiles.begin(), fileName);
  if (RecentFiles.size() > 4) RecentFiles.resize(4);
}

}  // namespace qel

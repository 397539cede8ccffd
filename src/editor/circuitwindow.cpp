#include "editor/circuitwindow.h"

#include <algorithm>

#include "core/appcontext.h"

namespace qel {

TCircuitWindow::TCircuitWindow(TAppContext& ctx) : Ctx(ctx), Area(nullptr, TControlKind::Panel) {
  Area.Visible = true;
  Area.SetBounds(0, 0, 640, 480);
  Circuit = std::make_unique<TGUIDeviceLst>(ctx, &Area, *this);
  Inputs = std::make_unique<TInputWords>(ctx, *Circuit, *this);
  Clock = std::make_unique<TClock>(ctx, *Circuit, *Inputs);
}

TCircuitWindow::~TCircuitWindow() {
  Clock.reset();
  Inputs.reset();
  Circuit.reset();
}

void TCircuitWindow::AddRecentFile(const std::string& fileName) {
  RecentFiles.erase(std::remove(RecentFiles.begin(), RecentFiles.end(), fileName),
                    RecentFiles.end());
  RecentFiles.insert(RecentFiles.begin(), fileName);
  if (RecentFiles.size() > 4) RecentFiles.resize(4);
}

}  // namespace qel

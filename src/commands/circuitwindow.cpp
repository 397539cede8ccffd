/*
 * Builds a window with no screen: a 640 by 480 panel serves as the circuit area, and the circuit,
 * input words, clock and file commands are built on it in turn. The worker's jobs and the deletion
 * hook are routed into the file commands. Most window hooks pass straight on to the file commands
 * or the clock. A load or save adds the file to the recent list and then refreshes the caption.
 */
#include "commands/circuitwindow.h"

#include "commands/filecommands.h"
#include "core/appcontext.h"
#include "core/makro.h"
#include "editor/canvas.h"
#include "editor/insertdelete.h"
#include "editor/selection.h"
#include "files/recentfiles.h"

namespace qel {

TCircuitWindow::TCircuitWindow(TAppContext& ctx) : Ctx(ctx), Area(nullptr, TControlKind::Panel) {
  Area.Visible = true;
  Area.SetBounds(0, 0, 640, 480);
  // The order matters: the input words take the circuit, and the clock takes both the circuit and
  // the input words, so each is built after what it refers to.
  Circuit = std::make_unique<TGUIDeviceLst>(ctx, &Area, *this);
  Inputs = std::make_unique<TInputWords>(ctx, *Circuit, *this);
  Clock = std::make_unique<TClock>(ctx, *Circuit, *Inputs);
  Files = std::make_unique<TFileCommands>(*this);
  // The file commands get the deletion as a callback, so job 1 deletes through the window's
  // circuit.
  Files->DeleteSelection = [this] { DeleteSelection(*Circuit); };
  Circuit->Worker.RunJob = [this](TPendingJob job) { Files->RunJob(job); };
}

// The worker's job handler holds this window, so it is cleared first. The members are then freed
// in the reverse of their build order, so none outlives what it refers to.
TCircuitWindow::~TCircuitWindow() {
  Circuit->Worker.RunJob = nullptr;
  Files.reset();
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

void TCircuitWindow::OpenInNewWindow(const std::string& fileName) {
  if (!Files) return;
  // The click made the element current: its file is found as the element found it (the
  // name stored may be relative to another folder).
  const TCustomDevice* d = Circuit ? Circuit->Current : nullptr;
  // The macro path runs only when the current element is a macro that stores exactly this name.
  // Otherwise the name is opened as it was given.
  if (d && d->IsMakro() && static_cast<const TMAKRO*>(d)->FileName == fileName)
    Files->OpenMakroFile(*static_cast<const TMAKRO*>(d));
  else
    Files->OpenInNewWindow(fileName);
}

void TCircuitWindow::SetCanvasSize(int width, int height) {
  Area.SetBounds(Area.Left, Area.Top, width, height);
  if (Circuit) Circuit->UpdateScrollRange();
}

void TCircuitWindow::AddRecentFile(const std::string& fileName) {
  AddToRecentFiles(RecentFiles, fileName);
}

void TCircuitWindow::FileLoaded(const std::string& fileName) {
  AddRecentFile(fileName);
  UpdateCaption();
}

void TCircuitWindow::FileSaved(const std::string& fileName) {
  AddRecentFile(fileName);
  UpdateCaption();
}

void TCircuitWindow::SaveAs() {
  if (Files) Files->SaveAs();
}

void TCircuitWindow::UpdateCaption() {
  if (Files) Files->UpdateCaption();
}

}  // namespace qel

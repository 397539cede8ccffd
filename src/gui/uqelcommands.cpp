// The commands of the main window: what each one does, the entries that are not commands,
// the context menus' offering rules, and opening and saving the shown circuit.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/makro.h"
#include "editor/canvas.h"
#include "editor/canvasmouse.h"
#include "editor/gatekind.h"
#include "editor/insertdelete.h"
#include "editor/makrocommands.h"
#include "editor/selection.h"
#include "editor/singleclamps.h"
#include "elements/geber.h"
#include "elements/pio.h"
#include "elements/schieber.h"
#include "gui/canvaswidget.h"
#include "gui/pictures.h"
#include "gui/prvw.h"
#include "gui/ufileinfo.h"
#include "gui/ulanguage.h"
#include "gui/uqel.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {

// Commands whose windows or operations come with later work: present and disabled.
constexpr const char* NotYetAvailable[] = {
    "ActionShowProps",
};

// The context menu of each kind the canvas logic asks for.
const char* MenuOf(TPopupKind kind) {
  // The Element kind and any unlisted kind fall through to the insert menu, whose element entries
  // are filtered later by InsertMenuOffers.
  switch (kind) {
    case TPopupKind::ChangeKind:
      return "popChangeKind";
    case TPopupKind::Makro:
      return "popMakro";
    case TPopupKind::OutputClamp:
      return "popOutClamps";
    case TPopupKind::InputClamp:
      return "popInClamps";
    case TPopupKind::Element:
      break;
  }
  return "popInsert";
}

// Walks up from the hit control and returns the first ancestor (or the hit itself) that sits
// directly on the board, is a device and is not the line paint box; a press on a part inside an
// element therefore resolves to that element, and a press outside the board gives null.
TCustomDevice* ElementOf(TControl* hit, const TGUIDeviceLst& k) {
  for (TControl* c = hit; c; c = c->Parent())
    if (c->Parent() == k.Board && c->AsDevice() && c != k.LinePaintBox) return c->AsDevice();
  return nullptr;
}

// True when ancestor is hit itself or one of its parents; a null hit gives false.
bool Within(TControl* hit, const TControl* ancestor) {
  for (TControl* c = hit; c; c = c->Parent())
    if (c == ancestor) return true;
  return false;
}

}  // namespace

void TFormQEL::BindCommands() {
  for (const char* name : NotYetAvailable) Commands.SetAvailable(name, false);
  BindInfoWindows(*this);
  TGUIDeviceLst& k = *Window.Circuit;
  TInputWords& in = *Window.Inputs;
  // Every command bound through on stops the clock before its own work runs; the clock commands
  // further down bypass it with SetHandler.
  auto on = [this](const char* name, std::function<void()> f) {
    Commands.SetHandler(name, [this, f = std::move(f)] {
      Window.StopClock();
      f();
    });
  };
  on("ActionExit", [this] { close(); });
  on("ActionMarkAll", [&k] { SelectAll(k); });
  on("ActionPrint", [this] { PrintCommand(*this); });
  on("ActionLoadMakro", [&k] { LoadElementCommand(k); });
  on("ActionLoadLastMakro", [&k] { LoadLastCommand(k); });
  on("ActionToggleSnapGrid", [this, &k] {
    k.View.SnapGrid = !k.View.SnapGrid;
    Commands.SetChecked("ActionToggleSnapGrid", k.View.SnapGrid);
  });
  on("ActionTogglePfostenVisible", [&k] { ToggleSingleClamps(k); });
  on("ActionToggleToolBar", [this] {
    const bool show = !fToolBar1->isVisible();
    fToolBar1->setVisible(show);
    fToolBar2->setVisible(show);
    Commands.SetChecked("ActionToggleToolBar", show);
    ApplySeparators();
  });
  // Both rows are shown again after the captions change, so the tool bar ends visible even if it
  // was hidden before, which is why its check mark is set to true rather than toggled.
  on("ActionToggleToolBarCaptions", [this] {
    fToolBar1->hide();
    fToolBar2->hide();
    SetToolBarCaptions(!fToolBarCaptions);
    fToolBar1->show();
    fToolBar2->show();
    Commands.SetChecked("ActionToggleToolBar", true);
    ApplySeparators();
  });
  on("ActionToggleStatusBar", [this] {
    const bool show = !statusBar()->isVisible();
    statusBar()->setVisible(show);
    Commands.SetChecked("ActionToggleStatusBar", show);
    ApplySeparators();
  });
  on("ActionToggleUseColoredConns", [this, &k] {
    SetColoredConnections(k, !k.View.ColoredConnections);
    Commands.SetChecked("ActionToggleUseColoredConns", k.View.ColoredConnections);
  });
  // Only a current macro that is not a source element counts; otherwise the command does nothing
  // and no check mark changes.
  on("ActionToggleWideMakroLabels", [this, &k] {
    TMAKRO* m = k.Current && k.Current->IsMakro() ? k.Current->AsMakro() : nullptr;
    if (!m || m->IsGeber()) return;
    // The selected macro elements follow the current one, so a mixed selection ends alike.
    const bool wide = !m->WideLabels;
    m->SetWideLabels(wide);
    for (TCustomDevice* d : k.Items())
      if (d->Selected && d->IsMakro()) d->AsMakro()->SetWideLabels(wide);
    Commands.SetChecked("ActionToggleWideMakroLabels", m->WideLabels);
    // The circuit is then marked modified, its scroll range is recomputed and its connections are
    // redrawn.
    k.SetModified();
    k.UpdateScrollRange();
    k.DrawConnections();
  });
  on("ActionToggleClampColors", [this, &k] {
    TRenderOptions& o = fCanvas->Options();
    o.BlueHighClamps = !o.BlueHighClamps;
    Commands.SetChecked("ActionToggleClampColors", o.BlueHighClamps);
    RepaintAll(k);
  });
  // ApplyBackground casts these numbers straight to TBackgroundScheme, and its check marks read 0
  // as white, 1 as gray and 2 as black.
  on("ActionBKGWhite", [this] { ApplyBackground(0); });
  on("ActionBKGgray", [this] { ApplyBackground(1); });
  on("ActionBKGblack", [this] { ApplyBackground(2); });
  // Each direction is one step of ScrollStep as (dx, dy); for example, Up is (0, -1).
  on("ActionUp", [&k] { ScrollStep(k, 0, -1); });
  on("ActionDown", [&k] { ScrollStep(k, 0, 1); });
  on("ActionLeft", [&k] { ScrollStep(k, -1, 0); });
  on("ActionRight", [&k] { ScrollStep(k, 1, 0); });
  // The clock commands manage the clock themselves (starting it must not stop it first).
  Commands.SetHandler("ActionToggleClock", [this] {
    Window.Clock->Toggle();
    fClockWatch->start();
  });
  Commands.SetHandler("ActionToggleClockByKey", [this] {
    Window.Clock->ToggleByKey();
    fClockWatch->start();
  });
  // The stop command calls StopClock directly, since wrapping it in on would stop the clock twice.
  Commands.SetHandler("ActionStopClock", [this] { Window.StopClock(); });
  // The flag picks the panel: true for input clamps, false for output clamps.
  on("ActionCreateINClamp", [&in] { in.AddClamp(true); });
  on("ActionDeleteINClamp", [&in] { in.DeleteClamp(true); });
  on("ActionCreateOUTClamp", [&in] { in.AddClamp(false); });
  on("ActionDeleteOUTClamp", [&in] { in.DeleteClamp(false); });
  on("ActionCreateDevice", [&k] { InsertDevice(k, InsertKindOfCurrent(k)); });
  on("ActionDeleteDevice", [&k] { SubmitDeleteSelection(k); });
  on("ActionCurrSendToBack", [&k] { SendToBackground(k); });
  on("ActionFind", [&k] { FindElementCommand(k); });
  on("ActionShowContextMenu", [this] { ShowElementContextMenu(); });
  on("ActionSetINPUT", [&in] { in.SetInput(); });
  on("ActionSetIdleINPUT", [&in] { in.SetIdleInput(); });
  on("ActionToggleINPUT", [&in] { in.ToggleInput(); });
  // Without input clamps nothing happens; otherwise the idle word is written to the input panel
  // before the input words are reset.
  on("ActionSetIdle", [&in, &k] {
    if (!in.HasInputs()) return;
    k.InputPanel->WriteValue(in.IdleInput);
    in.Reset();
  });
  on("ActionReset", [&in] { in.Reset(); });
  on("ActionToggleSingleClampDirection", [&k] { ToggleClampDirection(k); });
  on("ActionToggleSingleClampVisibility", [&k] { ToggleClampView(k); });
  on("ActionShowMainHlp", [this] { ShowHelp(); });
  on("ActionShowAbout", [this] { ShowAbout(); });
}

void TFormQEL::BindHooks() {
  // The view toggles start from the canvas logic's options.
  const TViewOptions& view = Window.Circuit->View;
  Commands.SetChecked("ActionToggleSnapGrid", view.SnapGrid);
  Commands.SetChecked("ActionToggleUseColoredConns", view.ColoredConnections);
}

void TQtCircuitWindow::ModifiedChanged() {
  TCircuitWindow::ModifiedChanged();
  if (fForm.fCanvas) fForm.RefreshState();
}

void TQtCircuitWindow::Popup(TPopupKind kind, TCustomDevice* subject) {
  if (!fForm.fCanvas) return;
  // Opened at the press that asked for it (the pointer may have moved on meanwhile).
  const QPoint at = fForm.fCanvas->LastPressGlobal();
  if (QMenu* menu = fForm.PrepareContextMenu(MenuOf(kind), subject))
    menu->popup(at.isNull() ? QCursor::pos() : at);
}

void TQtCircuitWindow::FocusMainWindow() {
  if (fForm.fCanvas && !fForm.fCanvas->hasFocus()) fForm.fCanvas->setFocus(Qt::OtherFocusReason);
}

// Only source elements qualify; the deferred call runs after the current event and is dropped if
// the canvas is destroyed first.
void TFormQEL::FocusSourceEntry(const TCustomDevice* source) {
  if (source->Kind != dkSource) return;
  // The element is compared with the current one before it is used: it may have gone by then.
  QTimer::singleShot(0, fCanvas, [this, source] {
    TGUIDeviceLst& k = *Window.Circuit;
    // These checks also make sure the current element is a source element before the static_cast
    // below.
    if (!k.Current || k.Current != source || !k.Current->IsMakro() ||
        !k.Current->AsMakro()->IsGeber())
      return;
    auto* g = static_cast<TGeber*>(k.Current);
    QWidget* dec = fCanvas->OverlayOf(g->DecEntry);
    if (dec && dec->hasFocus()) return;
    fCanvas->FocusOverlay(g->HexEntry);
  });
}

// Entries are dispatched by name prefix, in this order: "InsType1" and "ClockEvents1" are excluded
// from the Ins and Clock prefix branches, and RunFileEntry gets its turn before the Define and
// Apply prefixes.
void TFormQEL::RunEntry(const std::string& name) {
  TGUIDeviceLst& k = *Window.Circuit;
  // The element a menu was opened on may have gone meanwhile (a deferred delete ran).
  if (fPopupComponent && k.IndexOf(fPopupComponent) < 0) fPopupComponent = nullptr;
  // The digits after the prefix are read with atoi; for example, "Kind12" with prefix 4 gives 12
  // and "Apply4" with prefix 5 gives 4, while a non-numeric rest gives 0.
  auto number = [&name](std::size_t prefix) { return std::atoi(name.c_str() + prefix); };
  if (name.rfind("Ins", 0) == 0 && name != "InsType1") {
    InsertDevice(k, static_cast<std::uint8_t>(number(3)));
  } else if (name.rfind("Kind", 0) == 0) {
    Window.StopClock();
    ChangeGateKinds(k, static_cast<std::uint8_t>(number(4)));
  } else if (name.rfind("Clock", 0) == 0 && name != "ClockEvents1") {
    Window.Clock->ChooseItem(number(5));
    fClockWatch->start();
  } else if (name == "ClockEvents1") {
    Window.StopClock();
    ContextMenuOf("popClock")->popup(QCursor::pos());
  } else if (name == "InsType1") {
    Window.StopClock();
    PrepareContextMenu("popInsert", nullptr)->popup(QCursor::pos());
  } else if (name == "ChangeDigits1") {
    // This entry acts only on a popup component that is a source element; anything else is
    // ignored.
    if (fPopupComponent && fPopupComponent->IsMakro() && fPopupComponent->AsMakro()->IsGeber())
      static_cast<TGeber*>(fPopupComponent)->ChangeDigitsDialog();
  } else if (name == "ChangeMemory1") {
    // This entry acts only on shift registers and RAM elements, which are handled as TSchieber.
    if (fPopupComponent &&
        (fPopupComponent->Kind == dkShiftRegister || fPopupComponent->Kind == dkRam))
      static_cast<TSchieber*>(fPopupComponent)->ChangeMemoryWidth();
  } else if (name == "ToggleLabels1") {
    TogglePortLabels(k, k.Current);
  } else if (RunFileEntry(name)) {
  } else if (name.rfind("Define", 0) == 0) {
    Window.Inputs->DefinePredefined(number(6));
  } else if (name.rfind("Apply", 0) == 0) {
    Window.Inputs->ApplyPredefined(number(5));
  }
  // Every entry, including one that matched no branch, ends with the circuit area laid out again.
  fCanvas->LayOutArea();
}

// The entries are named "Define0".."Define9" or "Apply0".."Apply9", matching RunEntry's prefixes;
// they are all disabled while there are no input words, and each one refreshes the window state
// after running.
void TFormQEL::RebuildPredefined(QMenu* menu, bool define) {
  menu->clear();
  // Word #n is the (n + 3)th entry, after the title and a separator.
  menu->addAction(define ? "Define:" : "Apply:")->setEnabled(false);
  menu->addSeparator();
  // The input clamp popup's entries keep their plain captions "#0".."#9".
  const bool plain = menu->parentWidget() &&
                     menu->parentWidget()->objectName() == QLatin1String("Predefinedinputs2");
  for (int n = 0; n < 10; ++n) {
    const std::string caption =
        plain ? "#" + std::to_string(n) : Window.Inputs->PredefinedCaption(n, define);
    QAction* a = menu->addAction(QString::fromStdString(caption));
    const std::string name = (define ? "Define" : "Apply") + std::to_string(n);
    a->setObjectName(QString::fromStdString(name));
    a->setEnabled(Window.Inputs->HasInputs());
    connect(a, &QAction::triggered, this, [this, name] {
      RunEntry(name);
      RefreshState();
    });
  }
}

// The clock stops whenever any main menu opens, before its entries are brought up to date.
void TFormQEL::MenuOpening(const std::string& menu) {
  Window.StopClock();
  TGUIDeviceLst& k = *Window.Circuit;
  if (menu == "File1") {
    RebuildRecentFiles();
    UpdateFileMenu(Commands, k);
  } else if (menu == "Element1") {
    UpdateElementMenu(Commands, k);
    // The clock-event and predefined-input entries are enabled only while the input panel has at
    // least one clamp.
    const bool inputs = k.InputPanel->ClampCount() > 0;
    for (QAction* a : fEntries["ClockEvents1"]) a->setEnabled(inputs);
    for (QAction* a : fEntries["Predefinedinputs1"]) a->setEnabled(inputs);
  } else if (menu == "View1") {
    // The View check marks are taken from the widgets' actual visibility and caption state, not
    // from earlier check marks.
    Commands.SetChecked("ActionToggleToolBar", fToolBar1->isVisible());
    Commands.SetChecked("ActionToggleToolBarCaptions", fToolBarCaptions);
    Commands.SetChecked("ActionToggleStatusBar", statusBar()->isVisible());
  } else if (menu == "Windows1") {
    RefreshWindowList();
  }
}

// The panels are tested before elements, input before output; popup is set only when an element
// was hit and stays null otherwise, including for presses on empty board.
std::string TFormQEL::ContextMenuNameFor(TControl* hit, TCustomDevice*& popup) const {
  const TGUIDeviceLst& k = *Window.Circuit;
  popup = nullptr;
  if (Within(hit, k.InputPanel)) return "popInClamps";
  if (Within(hit, k.OutputPanel)) return "popOutClamps";
  TCustomDevice* e = ElementOf(hit, k);
  if (!e) return "popInsert";
  popup = e;
  return MenuOf(PopupKindOf(*e));
}

// Returns null for an unknown menu name. The popup component is stored for RunEntry, and offer
// shows or hides every entry with the given name, marking it with the ownVisibility property.
QMenu* TFormQEL::PrepareContextMenu(std::string_view name, TCustomDevice* popup) {
  QMenu* menu = ContextMenuOf(name);
  if (!menu) return nullptr;
  TGUIDeviceLst& k = *Window.Circuit;
  fPopupComponent = popup;
  auto offer = [&](const char* n, bool on) {
    for (QAction* a : menu->actions())
      if (EntryName(a) == n) {
        a->setProperty("ownVisibility", true);
        a->setVisible(on);
      }
  };
  // The properties entry is hidden in every context menu.
  offer("ActionShowProps", false);
  if (name == "popInsert") {
    const TInsertMenuOffer o = InsertMenuOffers(popup, k.Current, PortIO);
    offer("ChangeDigits1", o.ChangeDigits);
    offer("ChangeMemory1", o.ChangeMemory);
    offer("ToggleLabels1", o.ToggleLabels);
    offer("ActionTogglePfostenVisible", o.ToggleSingleClamps);
    offer("ActionEditMainLabelText", o.BackgroundText);
    offer("ActionCurrSendToBack", o.SendToBackground);
    offer("ActionToggleSingleClampVisibility", o.SingleClampEntries);
    offer("ActionToggleSingleClampDirection", o.SingleClampEntries);
    // The parallel-port elements follow the PortIO flag passed to InsertMenuOffers.
    offer("Ins13", o.PortElements);
    offer("Ins14", o.PortElements);
    if (o.SingleClampEntries) UpdateSelectionCommands(Commands, k);
  } else if (name == "popChangeKind") {
    offer("ActionCurrSendToBack", k.Current && popup);
  } else if (name == "popMakro") {
    offer("ActionCurrSendToBack", k.Current && popup);
    TMAKRO* m = k.Current && k.Current->IsMakro() ? k.Current->AsMakro() : nullptr;
    const bool named = m && !m->FileName.empty();
    for (QAction* a : menu->actions()) {
      // Ampersands are doubled so Qt shows them literally instead of as mnemonics; for example,
      // the file name A&B.qel becomes the text "A&&B.qel" and displays as A&B.qel.
      if (EntryName(a) == "popMakroCaption") {
        QString title = m ? QString::fromStdString(m->FileName) : QString();
        a->setText(title.replace("&", "&&"));
      }
      if (EntryName(a) == "popMakroOpen") a->setEnabled(named);
    }
    // Showing the macro source is possible only when the current macro has a file name.
    Commands.SetEnabled("ActionShowMakroSource", named);
  }
  return menu;
}

// This opens the menu from the keyboard with the current element as the hit, 48 pixels right of
// and below its top-left corner; for example, a board at (100, 20) and an element at (30, 40) give
// (178, 108) in viewport coordinates.
void TFormQEL::ShowElementContextMenu() {
  TGUIDeviceLst& k = *Window.Circuit;
  TCustomDevice* e = k.Current;
  if (!e) return;
  TCustomDevice* popup = nullptr;
  const std::string name = ContextMenuNameFor(e, popup);
  // The board lies shifted by the input panel and the scroll position already.
  const QPoint local(k.Board->Left + e->Left + 48, k.Board->Top + e->Top + 48);
  if (QMenu* menu = PrepareContextMenu(name, popup))
    menu->popup(fCanvas->viewport()->mapToGlobal(local));
}

void TFormQEL::ApplyBackground(int scheme) {
  TGUIDeviceLst& k = *Window.Circuit;
  ApplyScheme(k, static_cast<TBackgroundScheme>(scheme));
  // Panel captions are drawn white on scheme 2 and in the window text colour otherwise; panels
  // without a caption are skipped.
  for (TClampPanel* p : {k.InputPanel, k.OutputPanel})
    if (p->PanelCaption) p->PanelCaption->SetFontColor(scheme == 2 ? clWhite : clWindowText);
  Commands.SetChecked("ActionBKGWhite", scheme == 0);
  Commands.SetChecked("ActionBKGgray", scheme == 1);
  Commands.SetChecked("ActionBKGblack", scheme == 2);
  ApplySeparators();
}

void TFormQEL::ShowAbout() {
  // The dialog-open mark is set around the modal box and cleared when the box closes.
  Window.SetDialogOpen(true);
  QMessageBox::about(this, "About qel",
                     "<b>qel</b><br>Version 2.1.3.1<br><br>"
                     "An editor and simulator for digital logic circuits.");
  Window.SetDialogOpen(false);
}

void TFormQEL::ShowHelp() {
  // The counter rises before HelpPage is asked, so the first call passes 1.
  ++HelpUses;
  const TGUIDeviceLst& k = *Window.Circuit;
  Host.ShowHelp(HelpPage(HelpUses, k.WindowFileName, k.Current != nullptr, Ctx.Msgs));
}

}  // namespace qel

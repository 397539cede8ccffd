/*
 * Builds and runs the main window: one QAction per command in Commands, menu and context-menu
 * entries that mirror those actions, two tool bars and the status fields. Each action or entry
 * runs its command and then RefreshState, which derives command states from the circuit, updates
 * the clock pictures and caption and asks the canvas to repaint. State changes in Commands come
 * back through OnChange to CommandChanged, which updates the main action and every entry copy kept
 * in fEntries. TQtCircuitWindow forwards circuit-window notifications into the form, an
 * application-wide event filter handles status-bar clicks, tool-bar presses, tool tips and the key
 * preview, and a 100 ms timer follows a running clock.
 */
#include "gui/uqel.h"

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

#include "commands/filecommands.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/makro.h"
#include "editor/clampmouse.h"
#include "editor/gatekind.h"
#include "editor/singleclamps.h"
#include "elements/geber.h"
#include "elements/pio.h"
#include "elements/schieber.h"
#include "gui/canvaswidget.h"
#include "gui/pictures.h"
#include "gui/ulanguage.h"
#include "gui/waveformrecording.h"
#include "platform/fileio.h"
#include "platform/paths.h"

namespace qel {

namespace {

// Widths of the status fields in order, given to each TStatusField in CreateStatusBar.
constexpr int StatusWidths[StatusFieldCount] = {230, 120, 160, 70, 50};

// Maps an action name to the picture name handed to Picture by a linear search; nullptr for an
// action with no picture, which CreateActions then leaves without an icon.
const char* PictureOf(std::string_view action) {
  static const std::pair<const char*, const char*> pictures[] = {
      {"ActionNew", "new"},
      {"ActionOpen", "open"},
      {"ActionSave", "save"},
      {"ActionCut", "cut"},
      {"ActionCopy", "copy"},
      {"ActionPaste", "paste"},
      {"ActionToggleClock", "clock28"},
      {"ActionCreateINClamp", "insx"},
      {"ActionDeleteINClamp", "delx"},
      {"ActionCreateOUTClamp", "insy"},
      {"ActionDeleteOUTClamp", "dely"},
      {"ActionCreateDevice", "ins"},
      {"ActionLoadMakro", "load"},
      {"ActionDeleteDevice", "del"},
      {"ActionShowMainHlp", "help"},
  };
  for (const auto& [name, picture] : pictures)
    if (action == name) return picture;
  return nullptr;
}

}  // namespace

void TQtCircuitWindow::ForgetCurrentElement() { fForm.ForgetCurrentElement(); }

// The destructor deletes the canvas and sets fCanvas to nullptr, so each forwarder checks it
// before use.
void TQtCircuitWindow::ScrollToEdge(bool right) {
  TCircuitWindow::ScrollToEdge(right);
  if (fForm.fCanvas) fForm.fCanvas->RequestRepaint();
}

void TQtCircuitWindow::ClampsChanged() {
  if (fForm.fCanvas) fForm.RefreshState();
}

// fLastCurrent holds the element that was current at the last call, so FocusSourceEntry runs only
// when Current changes, and not when it changes to none.
void TQtCircuitWindow::SelectionChanged() {
  if (!fForm.fCanvas) return;
  fForm.RefreshState();
  if (Circuit->Current != fLastCurrent) {
    fLastCurrent = Circuit->Current;
    if (fLastCurrent) fForm.FocusSourceEntry(fLastCurrent);
  }
}

void TQtCircuitWindow::SetCanvasVisible(bool visible) {
  // While a file is read the canvas keeps its last picture instead of half a circuit.
  if (fForm.fCanvas) fForm.fCanvas->viewport()->setUpdatesEnabled(visible);
}

// Ctx is built on Host and Window on Ctx; the canvas exists before OnInvalidate, which repaints
// it, is set.
TFormQEL::TFormQEL(QWidget* parent) : QMainWindow(parent), Ctx(Host), Window(Ctx, *this) {
  setObjectName("FormQEL");
  // The product word may come from the language file: before anything is named after it.
  LoadMainWindowTexts(RunLanguage(), Ctx);
  QApplication::setApplicationName(QString::fromStdString(Ctx.Consts.Product));
  Host.SetDialogParent(this);
  Host.HelpFolder = QString::fromStdString(ProgramFolder()) + "/help";
  fCanvas = new TCanvasWidget(Window, this);
  fCanvas->setObjectName("ScrollBox1");
  setCentralWidget(fCanvas);
  // Any invalidated control repaints the whole canvas; the control passed in is not looked at.
  Host.OnInvalidate = [this](TControl*) { fCanvas->RequestRepaint(); };
  Host.BeforeModal = [this] {
    if (Window.ClockActive()) Window.StopClock();
    // A tool tip's status text shown as the dialog opens would never be taken away (the mouse
    // leaves the button for the dialog) and would keep the fields hidden behind it.
    statusBar()->clearMessage();
  };
  // Order matters: menu entries copy icon and shortcut from the actions CreateActions makes, and
  // the tool bars attach popClock and popInsert, which CreateContextMenus makes.
  CreateActions();
  CreateMenus();
  CreateContextMenus();
  CreateToolBars();
  CreateStatusBar();
  BindCommands();
  BindHooks();
  BindFileCommands();
  BindWindowList();
  fWaveform = std::make_unique<TWaveformRecording>(*this);
  connect(fCanvas, &TCanvasWidget::Pressed, this, [this] { RefreshState(); });
  // Every 100 ms while the clock runs it refreshes the clock pictures, and it stops itself on the
  // first tick after the clock has stopped; RefreshState and the clock's right press start it.
  fClockWatch = new QTimer(this);
  fClockWatch->setInterval(100);
  connect(fClockWatch, &QTimer::timeout, this, [this] {
    UpdateClockPictures();
    if (!Window.ClockActive()) fClockWatch->stop();
  });
  // An application-wide filter sees events for every object, which the status-bar handling and the
  // key preview in eventFilter rely on.
  qApp->installEventFilter(this);
  CreateOptions();
  CreatePredefinedShortcuts();
  ApplyBackground(static_cast<int>(TBackgroundScheme::Gray));
  // Starts on an empty circuit; RefreshState then sets the first command states from it.
  Window.Circuit->Clear();
  RefreshState();
  ApplyMainWindowLanguage(*this);
}

TFormQEL::~TFormQEL() {
  fInstances.reset();  // no request of another window reaches a window half gone
  // The widgets freed below move the focus: the application's signals must not call into a
  // window that is no longer one.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  qApp->removeEventFilter(this);
  Window.StopClock();
  // These callbacks capture this; clearing them keeps Host and Files from calling into the window
  // being destroyed.
  Host.OnInvalidate = nullptr;
  Host.BeforeModal = nullptr;
  Window.Files->CaptionChanged = nullptr;
  Window.Files->BringToFront = nullptr;
  // The canvas' overlays point into the circuit: they go first.
  delete fCanvas;
  fCanvas = nullptr;
}

// Each of these lookups returns nullptr for an unknown name.
QAction* TFormQEL::Action(std::string_view name) const {
  auto it = fActions.find(name);
  return it == fActions.end() ? nullptr : it->second;
}

QMenu* TFormQEL::MainMenuOf(std::string_view name) const {
  auto it = fMenus.find(name);
  return it == fMenus.end() ? nullptr : it->second;
}

QMenu* TFormQEL::ContextMenuOf(std::string_view name) const {
  auto it = fContextMenus.find(name);
  return it == fContextMenus.end() ? nullptr : it->second;
}

// Each action gets its command's shortcut with window-wide context and is added to the window; the
// lambda holds its own copy of the command name rather than the TCommand reference.
void TFormQEL::CreateActions() {
  for (int i = 0; i < Commands.Count(); ++i) {
    const TCommand& c = Commands.At(i);
    auto* a = new QAction(QString::fromStdString(c.Caption), this);
    a->setObjectName(QString::fromStdString(c.Name));
    if (!c.Shortcut.empty()) {
      a->setShortcut(QKeySequence(QString::fromStdString(c.Shortcut)));
      a->setShortcutContext(Qt::WindowShortcut);
    }
    a->setToolTip(QString::fromStdString(c.Hint));
    a->setStatusTip(QString::fromStdString(c.Hint));
    a->setCheckable(c.Checkable);
    a->setChecked(c.Checked);
    a->setEnabled(c.Enabled);
    if (const char* picture = PictureOf(c.Name)) a->setIcon(Picture(picture));
    const std::string name = c.Name;
    connect(a, &QAction::triggered, this, [this, a, name] {
      // A checkable action flips its own check on a click; the command decides instead.
      if (a->isCheckable()) a->setChecked(Commands.Checked(name));
      Commands.Execute(name);
      RefreshState();
    });
    addAction(a);  // shortcuts work without a visible menu entry
    fActions.emplace(c.Name, a);
  }
  // From here on, any change Commands reports by index reaches CommandChanged.
  Commands.OnChange = [this](int i) { CommandChanged(i); };
}

// The main action also takes visibility and tool tip; each entry copy takes enabled and, if
// checkable, checked, and visibility too unless it carries ownVisibility, so an entry hidden in
// its menu stays hidden whatever the command says.
void TFormQEL::CommandChanged(int index) {
  const TCommand& c = Commands.At(index);
  auto apply = [&c](QAction* a) {
    a->setEnabled(c.Enabled);
    if (a->isCheckable()) a->setChecked(c.Checked);
  };
  if (QAction* a = Action(c.Name)) {
    apply(a);
    a->setVisible(c.Visible);
    a->setToolTip(QString::fromStdString(c.Hint));
  }
  auto it = fEntries.find(c.Name);
  if (it != fEntries.end())
    for (QAction* a : it->second) {
      apply(a);
      if (!a->property("ownVisibility").toBool()) a->setVisible(c.Visible);
    }
}

// Returns the action it adds to menu. A command entry takes its caption from the entry or else the
// command, shows the main action's shortcut without reacting to it, and runs the command; any
// other entry runs RunEntry. Both kinds are listed under their name in fEntries.
QAction* TFormQEL::EntryAction(const TMenuEntry& entry, QMenu* menu) {
  const std::string name(entry.Name);
  if (name == "-") return menu->addSeparator();
  if (entry.IsCommand) {
    const TCommand& c = Commands.Get(name);
    const std::string caption = entry.Caption.empty() ? c.Caption : std::string(entry.Caption);
    // Each menu entry is its own action mirroring the command, so that a menu can hide or
    // retitle its entry without touching the others.
    auto* a = menu->addAction(QString::fromStdString(caption));
    a->setObjectName(QString::fromStdString(name));
    if (QAction* main = Action(name)) {
      a->setIcon(main->icon());
      a->setShortcut(main->shortcut());
      a->setShortcutContext(Qt::WidgetShortcut);  // the main action holds the real shortcut
    }
    a->setCheckable(c.Checkable);
    a->setChecked(c.Checked);
    a->setEnabled(c.Enabled);
    a->setVisible(c.Visible && !entry.Hidden);
    // Marks the entry so CommandChanged never makes it visible.
    if (entry.Hidden) a->setProperty("ownVisibility", true);
    connect(a, &QAction::triggered, this, [this, a, name] {
      if (a->isCheckable()) a->setChecked(Commands.Checked(name));
      Commands.Execute(name);
      RefreshState();
    });
    fEntries[name].push_back(a);
    return a;
  }
  auto* a = menu->addAction(QString::fromStdString(std::string(entry.Caption)));
  a->setObjectName(QString::fromStdString(name));
  connect(a, &QAction::triggered, this, [this, name] {
    RunEntry(name);
    RefreshState();
  });
  fEntries[name].push_back(a);
  return a;
}

// The two predefined-input entries become a submenu holding Define and Apply, each rebuilt by
// RebuildPredefined every time it opens, true for Define and false for Apply; both entries'
// submenus get the same object names. Only the submenu's own action is listed in fEntries.
QMenu* TFormQEL::BuildMenu(const TMenuDef& def, QWidget* parent) {
  auto* menu = new QMenu(QString::fromStdString(std::string(def.Caption)), parent);
  menu->setObjectName(QString::fromStdString(std::string(def.Name)));
  for (const TMenuEntry& e : def.Entries) {
    if (e.Name == "Predefinedinputs1" || e.Name == "Predefinedinputs2") {
      QMenu* sub = menu->addMenu(QString::fromStdString(std::string(e.Caption)));
      sub->setObjectName(QString::fromStdString(std::string(e.Name)));
      QMenu* define = sub->addMenu("Define");
      define->setObjectName("Define1");
      QMenu* apply = sub->addMenu("Apply");
      apply->setObjectName("Set1");
      connect(define, &QMenu::aboutToShow, this,
              [this, define] { RebuildPredefined(define, true); });
      connect(apply, &QMenu::aboutToShow, this, [this, apply] { RebuildPredefined(apply, false); });
      fEntries[std::string(e.Name)].push_back(sub->menuAction());
      continue;
    }
    QAction* a = EntryAction(e, menu);
    // EntryAction hides only command entries; a hidden entry of any other kind is hidden here.
    if (!e.IsCommand && e.Hidden) a->setVisible(false);
  }
  return menu;
}

// Each main menu calls MenuOpening with its name as it opens; the recent-files list is built once
// all menus exist.
void TFormQEL::CreateMenus() {
  for (const TMenuDef& def : MainMenu()) {
    QMenu* menu = BuildMenu(def, this);
    menuBar()->addMenu(menu);
    const std::string name(def.Name);
    fMenus.emplace(name, menu);
    connect(menu, &QMenu::aboutToShow, this, [this, name] { MenuOpening(name); });
  }
  // "?" opens with Ctrl+F1 as well.
  auto* help = new QAction(this);
  help->setShortcut(QKeySequence("Ctrl+F1"));
  connect(help, &QAction::triggered, this, [this] { Commands.Execute("ActionShowAbout"); });
  addAction(help);
  RebuildRecentFiles();
}

// Builds the six context menus once and adjusts their entries by name; fEntries[...] adds an empty
// list for a name no menu has, so those loops then do nothing.
void TFormQEL::CreateContextMenus() {
  for (const char* name :
       {"popInsert", "popChangeKind", "popMakro", "popClock", "popInClamps", "popOutClamps"}) {
    QMenu* menu = BuildMenu(ContextMenu(name), this);
    fContextMenus.emplace(name, menu);
  }
  // Titles are not commands.
  for (const char* title :
       {"popInsertCaption", "popChangeCaption", "popMakroCaption", "popInCaption", "popOutCaption"})
    for (QAction* a : fEntries[title]) a->setEnabled(false);
  // Example: kind 2 gives the icon "gate2" to the entries named "Ins2" and "Kind2".
  for (int kind = 0; kind <= 4; ++kind) {
    const QIcon icon = Picture(QString("gate%1").arg(kind));
    for (const char* prefix : {"Ins", "Kind"})
      for (QAction* a : fEntries[prefix + std::to_string(kind)]) a->setIcon(icon);
  }
  // The clock items are one radio group.
  auto* group = new QActionGroup(this);
  // The group is exclusive, so checking one of Clock0 to Clock7 unchecks the others;
  // UpdateClockPictures sets which one.
  for (int i = 0; i <= 7; ++i)
    for (QAction* a : fEntries["Clock" + std::to_string(i)]) {
      a->setCheckable(true);
      group->addAction(a);
    }
  // Opening any of these four menus stops a running clock.
  for (const char* name : {"popInsert", "popChangeKind", "popMakro", "popClock"})
    connect(fContextMenus[name], &QMenu::aboutToShow, this, [this] { Window.StopClock(); });
}

// The second bar goes on its own row; neither can be moved or floated, and each reports its
// presses to eventFilter.
void TFormQEL::CreateToolBars() {
  fToolBar1 = addToolBar("ToolBar1");
  fToolBar1->setObjectName("ToolBar1");
  addToolBarBreak();
  fToolBar2 = addToolBar("ToolBar2");
  fToolBar2->setObjectName("ToolBar2");
  for (QToolBar* bar : {fToolBar1, fToolBar2}) {
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(20, 20));
    bar->installEventFilter(this);
  }
  auto add = [this](QToolBar* bar, const char* name) { bar->addAction(Action(name)); };
  add(fToolBar1, "ActionNew");
  add(fToolBar1, "ActionOpen");
  add(fToolBar1, "ActionSave");
  fToolBar1->addSeparator();
  add(fToolBar1, "ActionCut");
  add(fToolBar1, "ActionCopy");
  add(fToolBar1, "ActionPaste");
  fToolBar1->addSeparator();
  add(fToolBar1, "ActionToggleClock");
  add(fToolBar1, "ActionCreateINClamp");
  add(fToolBar1, "ActionDeleteINClamp");
  add(fToolBar2, "ActionCreateDevice");
  add(fToolBar2, "ActionLoadMakro");
  add(fToolBar2, "ActionDeleteDevice");
  fToolBar2->addSeparator();
  add(fToolBar2, "ActionCreateOUTClamp");
  add(fToolBar2, "ActionDeleteOUTClamp");

  fClockButton =
      qobject_cast<QToolButton*>(fToolBar1->widgetForAction(Action("ActionToggleClock")));
  // The clock button opens popClock from its arrow; a click on the button itself still triggers
  // the clock action.
  if (fClockButton) {
    fClockButton->setMenu(ContextMenuOf("popClock"));
    fClockButton->setPopupMode(QToolButton::MenuButtonPopup);
    fClockButton->setToolTip("Clock (F4)");
  }
  if (auto* ins =
          qobject_cast<QToolButton*>(fToolBar2->widgetForAction(Action("ActionCreateDevice")))) {
    ins->setMenu(ContextMenuOf("popInsert"));
    ins->setPopupMode(QToolButton::MenuButtonPopup);
    // Opened from the tool bar, fPopupComponent holds no component, so the menu is prepared for
    // none.
    connect(ContextMenuOf("popInsert"), &QMenu::aboutToShow, this, [this] {
      if (!fPopupComponent) PrepareContextMenu("popInsert", nullptr);
    });
  }
  // Right presses: New starts a new window, Load runs "Load last", the clock runs its Single.
  auto rightPress = [this](const char* action, std::function<void()> run) {
    for (QToolBar* bar : {fToolBar1, fToolBar2})
      if (QWidget* w = bar->widgetForAction(Action(action))) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, run] {
          run();
          RefreshState();
        });
      }
  };
  rightPress("ActionNew", [this] { Commands.Execute("ActionNewAppWin"); });
  rightPress("ActionLoadMakro", [this] { Commands.Execute("ActionLoadLastMakro"); });
  rightPress("ActionToggleClock", [this] {
    Window.Clock->RightButton();
    if (Window.ClockActive()) fClockWatch->start();
  });
  // Needs the buttons above, since it sizes every tool button.
  SetToolBarCaptions(true);
}

// Example: with captions on, a plain button is 40 by 36 and the clock button, which has a menu, 52
// by 36; with them off, 23 by 22 and 35 by 22.
void TFormQEL::SetToolBarCaptions(bool on) {
  fToolBarCaptions = on;
  for (QToolBar* bar : {fToolBar1, fToolBar2}) {
    bar->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    bar->setIconSize(on ? QSize(18, 18) : QSize(16, 16));
    for (QAction* a : bar->actions())
      if (QWidget* w = bar->widgetForAction(a); w && !a->isSeparator()) {
        w->installEventFilter(this);  // hints show exactly when the captions are off
        auto* button = qobject_cast<QToolButton*>(w);
        const int extra = button && button->menu() ? 12 : 0;
        w->setFixedSize(on ? QSize(40 + extra, 36) : QSize(23 + extra, 22));
      }
  }
  Commands.SetChecked("ActionToggleToolBarCaptions", on);
}

// Every field shows plain text at its width from StatusWidths; the list goes to fStatus and to
// Host.ConnectStatusFields.
void TFormQEL::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(true);
  bar->setStyleSheet("QStatusBar::item { border: none; }");
  std::array<QLabel*, StatusFieldCount> labels{};
  for (int i = 0; i < StatusFieldCount; ++i) {
    auto* label = new TStatusField(StatusWidths[i], bar);
    label->setObjectName(QString("StatusField%1").arg(i));
    label->Fit();
    label->setTextFormat(Qt::PlainText);
    bar->addWidget(label);
    labels[static_cast<std::size_t>(i)] = label;
  }
  fStatus = labels;
  Host.ConnectStatusFields(labels);
  // The bar and its fields are watched by the application-wide filter (installed once: a
  // second filter on them would see every event twice).
}

// fCaptionFromRefresh is true only during this call, so code reached through Files->UpdateCaption
// can tell a refresh from other caption changes.
void TFormQEL::UpdateCaption() {
  fCaptionFromRefresh = true;
  Window.Files->UpdateCaption();
  fCaptionFromRefresh = false;
}

// The toggle shows checked when ClockChecked or ButtonDown is set; a CheckedItem outside 0 to 7
// leaves every clock item unchecked.
void TFormQEL::UpdateClockPictures() {
  const TClock& clock = *Window.Clock;
  Commands.SetChecked("ActionToggleClock", clock.ClockChecked || clock.ButtonDown);
  if (QAction* a = Action("ActionToggleClock"))
    a->setIcon(Picture(QString("clock%1").arg(clock.Picture)));
  for (int i = 0; i <= 7; ++i)
    for (QAction* a : fEntries["Clock" + std::to_string(i)]) a->setChecked(clock.CheckedItem == i);
}

// Deleting an input clamp and the clock both need at least one input clamp; deleting an output
// clamp needs one output clamp. The start hint is dropped once, when the first element exists.
void TFormQEL::RefreshState() {
  TGUIDeviceLst& k = *Window.Circuit;
  const bool inputs = k.InputPanel->ClampCount() > 0;
  Commands.SetEnabled("ActionToggleClock", inputs);
  Commands.SetEnabled("ActionDeleteINClamp", inputs);
  Commands.SetEnabled("ActionDeleteOUTClamp", k.OutputPanel->ClampCount() > 0);
  UpdateSelectionCommands(Commands, k);
  UpdateModifiedCommands(Commands, k);
  RefreshFileCommands();
  UpdateClockPictures();
  UpdateCaption();
  // The start hint stays until the first element appears.
  if (k.StartHintActive && k.Count() > 0) {
    k.StartHintActive = false;
    k.StartHint.clear();
  }
  if (Window.ClockActive() && !fClockWatch->isActive()) fClockWatch->start();
  // The canvas logic lays itself out after each change (and calls this in the middle of
  // some): only the picture and the scroll bars follow here.
  fCanvas->RequestRepaint();
}

// The qualified call skips the override in TQtCircuitWindow, which calls back here and would
// recurse without end.
void TFormQEL::ForgetCurrentElement() {
  Window.TCircuitWindow::ForgetCurrentElement();
  RefreshState();
}

// retry ignores this close and tries again 50 ms later, as often as needed until no load or status
// table is running and CloseQuery answers Close or Keep.
void TFormQEL::closeEvent(QCloseEvent* event) {
  Window.StopClock();
  auto retry = [this, event] {
    event->ignore();
    QTimer::singleShot(50, this, [this] { close(); });
  };
  // A load lets events run: close once it has unwound. A status table is cancelled first.
  if (Ctx.Loading) return retry();
  if (fTableRunning) {
    CancelStatusTable();
    return retry();
  }
  switch (Window.Files->CloseQuery()) {
    case TCloseAnswer::Close:
      event->accept();
      break;
    case TCloseAnswer::Keep:
      event->ignore();
      break;
    case TCloseAnswer::Wait:
      retry();
      break;
  }
}

// Status-bar clicks cover the bar and its direct children. Example: a double click on a field
// opens the file info and is consumed; a single press forgets the current element and is passed
// on.
bool TFormQEL::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((watched == statusBar() || watched->parent() == statusBar()) &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
    if (type == QEvent::MouseButtonDblClick) {
      // Taken here: passed on from a field to the bar it would open the window again.
      Commands.Execute("ActionShowFileInfo");
      return true;
    }
    ForgetCurrentElement();
    return false;
  }
  if ((watched == fToolBar1 || watched == fToolBar2) && type == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    ForgetCurrentElement();
    return false;
  }
  // With captions on, the tool tips of tool-bar buttons are swallowed.
  if (type == QEvent::ToolTip && fToolBarCaptions && watched->parent() &&
      (watched->parent() == fToolBar1 || watched->parent() == fToolBar2))
    return true;
  if (type != QEvent::KeyPress) return false;
  // The key preview: each key is looked at once, where it is delivered first.
  auto* w = qobject_cast<QWidget*>(watched);
  QWidget* focus = QApplication::focusWidget();
  // The application filter sees a key at each object it propagates through; only the focus widget
  // in this window, or the window itself when nothing has focus, acts on it.
  if (!w || w->window() != this || (focus ? w != focus : w != this)) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods =
      key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int k = key->key();
  // Escape is consumed only if a connection drag was actually cancelled; otherwise it goes on.
  if (k == Qt::Key_Escape && mods == Qt::NoModifier && CancelConnectionDrag(*Window.Circuit)) {
    fCanvas->RequestRepaint();
    return true;
  }
  const bool arrow =
      k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
  auto scroll = [this, k] {
    if (k == Qt::Key_Left) Commands.Execute("ActionLeft");
    if (k == Qt::Key_Right) Commands.Execute("ActionRight");
    if (k == Qt::Key_Up) Commands.Execute("ActionUp");
    if (k == Qt::Key_Down) Commands.Execute("ActionDown");
  };
  // Ctrl+Backspace undoes when undo is enabled and Ctrl+arrows always scroll; the key is still
  // passed on.
  if (mods == Qt::ControlModifier) {
    if (k == Qt::Key_Backspace && Commands.Enabled("ActionUndo")) Commands.Execute("ActionUndo");
    if (arrow) scroll();
    return false;
  }
  // Any other modifier set, such as Shift+Left, lands here: arrows scroll unless the focus is a
  // text field or a scroll bar, which keep the arrows for themselves.
  if (arrow) {
    QWidget* focus = QApplication::focusWidget();
    const bool typing = qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
                        qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QScrollBar*>(focus);
    if (!typing) scroll();
  }
  return false;
}

}  // namespace qel

/*
 * Connects the run's language to Qt windows. TQtLanguageTarget lets TLanguage::Load find a
 * window's widgets, menus and actions by object name and set their captions, hints and the window
 * title. For the main window, ApplyMainWindowLanguage first gives menu entries, submenus, the help
 * separator, tool buttons and predefined-input entries the component names from the tables below,
 * keeping each entry's build name in its "entry" property. Only then does it load the "UQEL" unit
 * through TMainWindowTarget, because Load finds objects only by these new names. A map of applied
 * captions, shared with the predefined-input menus, lets them restore their translated title each
 * time they are refilled.
 */
#include "gui/ulanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <map>
#include <set>
#include <utility>

#include "gui/uqel.h"

namespace qel {

namespace {

// Menu entries by the menu they are in and the name they were built with.
struct TEntryName {
  // Object name of the main or context menu the entry sits under; submenu entries use their
  // top-level menu's name.
  const char* Menu;
  // The object name the entry was built with; the same name recurs under several menus, e.g.
  // ActionLoadMakro is LoadElement1 under Element1 but Load1 under popInsert, so lookups need both
  // keys.
  const char* Entry;
  // The name the language file addresses this entry by.
  const char* Component;
};

// Searched linearly by (menu, entry); the first matching row wins, and entries not listed keep
// their names.
constexpr TEntryName kEntryNames[] = {
    {"File1", "ActionNew", "New1"},
    {"File1", "ActionOpen", "Open1"},
    {"File1", "ActionSave", "Save2"},
    {"File1", "ActionSaveAs", "Save1"},
    {"File1", "ActionReLoad", "Reload1"},
    {"File1", "ActionOpenElementFrom", "OpencurrElement1"},
    {"File1", "ActionShowFileSource", "ShowFileSource1"},
    {"File1", "ActionShowFileInfo", "Fileinfo1"},
    {"File1", "ActionShowTruthTable", "TruthTable1"},
    {"File1", "ActionNewAppWin", "NewWindow1"},
    {"File1", "ActionPrint", "Print1"},
    {"File1", "ActionShowOptions", "Options1"},
    {"File1", "ActionSaveINI", "StoreConfiguration1"},
    {"File1", "ActionExitAll", "CloseAll1"},
    {"File1", "ActionExit", "Exit2"},
    {"Edit1", "ActionUndo", "Undo1"},
    {"Edit1", "ActionCut", "Cut1"},
    {"Edit1", "ActionCopy", "Copy1"},
    {"Edit1", "ActionPaste", "Paste1"},
    {"Edit1", "ActionMarkAll", "Markall1"},
    {"Edit1", "ActionFind", "Find1"},
    {"Edit1", "ActionEditMainLabelText", "Backgroundtext1"},
    {"View1", "ActionToggleSnapGrid", "Snapgrid1"},
    {"View1", "ActionTogglePfostenVisible", "ToggleSingleclamps2"},
    {"View1", "ActionToggleToolBar", "ShowToolBar1"},
    {"View1", "ActionToggleToolBarCaptions", "ShowToolbarcaptions1"},
    {"View1", "ActionToggleStatusBar", "ShowStatusbar1"},
    {"View1", "ActionToggleUseColoredConns", "UseColoredConn1"},
    {"View1", "ActionToggleWideMakroLabels", "TogglewideClamplabels1"},
    {"View1", "ActionToggleClampColors", "Clampcoloring1"},
    {"View1", "ActionBKGWhite", "Bkgwhite1"},
    {"View1", "ActionBKGgray", "Bkggray1"},
    {"View1", "ActionBKGblack", "Bkgblack1"},
    {"Element1", "ActionToggleClock", "Clock1"},
    {"Element1", "ActionCreateINClamp", "CrtI1"},
    {"Element1", "ActionDeleteINClamp", "DelI1"},
    {"Element1", "ActionCreateDevice", "Create1"},
    {"Element1", "ActionLoadMakro", "LoadElement1"},
    {"Element1", "ActionLoadLastMakro", "Loadlast1"},
    {"Element1", "ActionDeleteDevice", "Delete1"},
    {"Element1", "ActionCreateOUTClamp", "CrtO1"},
    {"Element1", "ActionDeleteOUTClamp", "DelO1"},
    {"Element1", "ActionSetINPUT", "SetInput1"},
    {"Element1", "ActionSetIdleINPUT", "SetidleInput1"},
    {"Element1", "ActionToggleINPUT", "ToggleInput1"},
    {"Windows1", "ActionNewAppWin", "NewWindow2"},
    {"Windows1", "ActionMiniAll", "Minimizeall1"},
    {"Windows1", "ActionRestAll", "Restoreall1"},
    {"Windows1", "ActionCloseAll", "CloseAll2"},
    {"N10", "ActionShowMainHlp", "Help1"},
    {"popInsert", "popInsertCaption", "Insert1"},
    {"popInsert", "Ins0", "nor1"},
    {"popInsert", "Ins1", "nand1"},
    {"popInsert", "Ins2", "or1"},
    {"popInsert", "Ins3", "and1"},
    {"popInsert", "Ins4", "xor1"},
    {"popInsert", "Ins6", "Source1"},
    {"popInsert", "Ins7", "Meter1"},
    {"popInsert", "Ins8", "SevenSegments1"},
    {"popInsert", "Ins9", "RAM1"},
    {"popInsert", "Ins10", "ShiftRegister1"},
    {"popInsert", "Ins11", "Random1"},
    {"popInsert", "Ins12", "Clamp1"},
    {"popInsert", "Ins13", "ParInput1"},
    {"popInsert", "Ins14", "ParOutput1"},
    {"popInsert", "ActionLoadMakro", "Load1"},
    {"popInsert", "ActionLoadLastMakro", "Loadlast2"},
    {"popInsert", "ActionDeleteDevice", "Del3"},
    {"popInsert", "ChangeMemory1", "Changememory1"},
    {"popInsert", "ActionCurrSendToBack", "SendtoBackground1"},
    {"popInsert", "ActionShowProps", "Info1"},
    {"popInsert", "ActionEditMainLabelText", "Backgroundtext2"},
    {"popInsert", "ActionTogglePfostenVisible", "ToggleSingleclamps1"},
    {"popInsert", "ActionToggleSingleClampVisibility", "ToggleSingleclampVisibility1"},
    {"popInsert", "ActionToggleSingleClampDirection", "TogglecurrClampdirection1"},
    {"popChangeKind", "popChangeCaption", "Insert2"},
    {"popChangeKind", "Kind0", "nor2"},
    {"popChangeKind", "Kind1", "nand2"},
    {"popChangeKind", "Kind2", "or2"},
    {"popChangeKind", "Kind3", "and2"},
    {"popChangeKind", "Kind4", "xor2"},
    {"popChangeKind", "Truthtable1", "Truthtable3"},
    {"popChangeKind", "ActionDeleteDevice", "Del1"},
    {"popChangeKind", "ActionCurrSendToBack", "SendtoBackground2"},
    {"popChangeKind", "ActionShowProps", "Info2"},
    {"popMakro", "ActionShowMakroSource", "ShowFile1"},
    {"popMakro", "ActionToggleWideMakroLabels", "WideClamplabels1"},
    {"popMakro", "ActionDeleteDevice", "Del2"},
    {"popMakro", "ActionLoadLastMakro", "Loadlast3"},
    {"popMakro", "ActionCurrSendToBack", "SendtoBackground3"},
    {"popMakro", "ActionShowProps", "Info3"},
    {"popClock", "Clock0", "Single1"},
    {"popClock", "Clock1", "Heaviest1"},
    {"popClock", "Clock2", "Heavy1"},
    {"popClock", "Clock3", "Fastest1"},
    {"popClock", "Clock4", "Faster1"},
    {"popClock", "Clock5", "Default1"},
    {"popClock", "Clock6", "Slower1"},
    {"popClock", "Clock7", "Slowest1"},
    {"popClock", "ActionSetINPUT", "SetInput2"},
    {"popClock", "ActionSetIdleINPUT", "SetidleInput2"},
    {"popInClamps", "popInCaption", "extInClamps1"},
    {"popInClamps", "ActionToggleClock", "Clock2"},
    {"popInClamps", "ActionSetIdleINPUT", "SetidleInput3"},
    {"popInClamps", "ActionSetINPUT", "SetInput3"},
    {"popInClamps", "ActionToggleINPUT", "ToggleInput2"},
    {"popInClamps", "Define1", "Define3"},
    {"popInClamps", "Set1", "Apply2"},
    {"popInClamps", "ActionCreateINClamp", "Insx1"},
    {"popInClamps", "ActionDeleteINClamp", "Delx1"},
    {"popOutClamps", "popOutCaption", "ExtOutClamps1"},
    {"popOutClamps", "ActionCreateOUTClamp", "Insy1"},
    {"popOutClamps", "ActionDeleteOUTClamp", "Dely1"},
};

// The predefined-input submenus are rebuilt each time they open: their title and ten words.
struct TPredefinedNames {
  // Object name of the submenu that is refilled.
  const char* Menu;
  // Name given to the action at position 0.
  const char* Title;
  // Names given, in order, to the next ten non-separator actions.
  const char* Words[10];
};

// The last two rows find the popInClamps submenus by the names NameEntries has already given them
// (Define1 to Define3, Set1 to Apply2), so this table must be applied after kEntryNames.
constexpr TPredefinedNames kPredefinedNames[] = {
    {"Define1",
     "Define2",
     {"N110", "N111", "N210", "N31", "N41", "N51", "N61", "N71", "N81", "N91"}},
    {"Set1", "Apply1", {"N01", "N112", "N211", "N32", "N42", "N52", "N62", "N72", "N82", "N92"}},
    {"Define3",
     "Define4",
     {"N02", "N113", "N212", "N38", "N43", "N53", "N63", "N73", "N83", "N93"}},
    {"Apply2", "Apply3", {"N03", "N114", "N213", "N310", "N44", "N54", "N64", "N74", "N84", "N94"}},
};

// Tool buttons by the command they show, in tool bar order.
constexpr std::pair<const char*, const char*> kToolButtonNames[] = {
    {"ActionNew", "ToolButton1"},
    {"ActionOpen", "ToolButton2"},
    {"ActionSave", "ToolButtonSave"},
    {"ActionCut", "ToolButton8"},
    {"ActionCopy", "ToolButton9"},
    {"ActionPaste", "ToolButtonPaiste"},
    {"ActionToggleClock", "ToolButtonClock"},
    {"ActionCreateINClamp", "ToolButton12"},
    {"ActionDeleteINClamp", "ToolButton15"},
    {"ActionCreateDevice", "ToolButton4"},
    {"ActionLoadMakro", "ToolButton18"},
    {"ActionDeleteDevice", "ToolButton5"},
    {"ActionCreateOUTClamp", "ToolButton14"},
    {"ActionDeleteOUTClamp", "ToolButton16"},
};

// Returns nullptr when the pair is not listed; QString compares against the table's plain strings.
const char* ComponentOf(const QString& menu, const QString& entry) {
  for (const TEntryName& n : kEntryNames)
    if (menu == n.Menu && entry == n.Entry) return n.Component;
  return nullptr;
}

// Stores the build name only while "entry" is still unset, so renaming again, as NamePredefined
// does at every opening, keeps the first name rather than a component name.
void Rename(QObject* o, const QString& component) {
  if (o->property("entry").isNull()) o->setProperty("entry", o->objectName());
  o->setObjectName(component);
}

// The submenu is renamed and then searched with the same `top`, so entries at any depth are looked
// up under their top-level menu. Separators are never renamed here.
void NameEntries(QMenu* menu, const QString& top) {
  for (QAction* a : menu->actions()) {
    if (QMenu* sub = a->menu()) {
      if (const char* c = ComponentOf(top, sub->objectName())) Rename(sub, c);
      NameEntries(sub, top);
      continue;
    }
    if (a->isSeparator()) continue;
    if (const char* c = ComponentOf(top, a->objectName())) Rename(a, c);
  }
}

// "N10" holds Help, a separator and About: that separator is the one the name "N20" is given.
void NameHelpSeparator(QMenu* menu) {
  // Only the first separator gets the name; the search stops there.
  for (QAction* a : menu->actions())
    if (a->isSeparator()) {
      a->setObjectName("N20");
      return;
    }
}

// `i` counts separators too, so a title is named only when position 0 holds an action, not a
// separator. Example: [title, separator, a, b] gives title=Title, a=Words[0], b=Words[1]. Actions
// beyond the tenth word keep their names.
void NamePredefined(QMenu* menu, const TPredefinedNames& names) {
  const QList<QAction*> actions = menu->actions();
  int word = 0;
  for (int i = 0; i < actions.size(); ++i) {
    QAction* a = actions[i];
    if (a->isSeparator()) continue;
    if (i == 0)
      Rename(a, names.Title);
    else if (word < 10)
      Rename(a, names.Words[word++]);
  }
}

// Depth-first over every descendant, including unnamed ones such as layouts. Only widgets and
// actions with a name not starting with "qt_" (Qt's internal children) are listed, each name once,
// in the order first met.
void CollectNames(const QObject* parent, std::vector<std::string>& names,
                  std::set<std::string>& seen) {
  for (const QObject* child : parent->children()) {
    const QString name = child->objectName();
    if (!name.isEmpty() && !name.startsWith("qt_") &&
        (child->isWidgetType() || qobject_cast<const QAction*>(child))) {
      std::string n = name.toStdString();
      if (seen.insert(n).second) names.push_back(std::move(n));
    }
    CollectNames(child, names, seen);
  }
}

// A tab page's parent is the tab widget's internal QStackedWidget, whose parent is the QTabWidget;
// any other widget gives nullptr.
QTabWidget* TabOf(QWidget* page) {
  auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

// The order of the tests matters: a QToolButton is also a QAbstractButton and every listed class
// is a QWidget, so the specific cases must come first. A non-editable combo box only selects an
// item whose text matches and is left as it was otherwise. Any other widget changes only when it
// is a tab page, whose tab takes the text.
void SetObjectCaption(QObject* o, const QString& text) {
  if (auto* menu = qobject_cast<QMenu*>(o)) {
    menu->setTitle(text);
  } else if (auto* action = qobject_cast<QAction*>(o)) {
    if (!action->isSeparator()) action->setText(text);
  } else if (auto* tool = qobject_cast<QToolButton*>(o); tool && tool->defaultAction()) {
    // The button takes its text from its action again at every change of the action.
    tool->defaultAction()->setIconText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(o)) {
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
    group->setTitle(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(o)) {
    edit->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(o)) {
    if (combo->isEditable())
      combo->setEditText(text);
    else if (const int i = combo->findText(text); i >= 0)
      combo->setCurrentIndex(i);
  } else if (auto* page = qobject_cast<QWidget*>(o)) {
    if (QTabWidget* tabs = TabOf(page)) tabs->setTabText(tabs->indexOf(page), text);
  }
}

// A submenu's hint goes on its menuAction, the entry the parent menu shows.
void SetObjectHint(QObject* o, const QString& text) {
  if (auto* menu = qobject_cast<QMenu*>(o)) {
    menu->menuAction()->setStatusTip(text);
    menu->menuAction()->setToolTip(text);
  } else if (auto* action = qobject_cast<QAction*>(o)) {
    action->setStatusTip(text);
    action->setToolTip(text);
  } else if (auto* tool = qobject_cast<QToolButton*>(o); tool && tool->defaultAction()) {
    tool->defaultAction()->setToolTip(text);
  } else if (auto* widget = qobject_cast<QWidget*>(o)) {
    widget->setToolTip(text);
  }
}

// The main window's commands are the table behind their actions and entries: a command's
// caption and hint go there, and to the entries that show the command's own caption.
class TMainWindowTarget : public TQtLanguageTarget {
 public:
  // `applied` is shared with the predefined-input menus, which read it after this target is gone.
  TMainWindowTarget(TFormQEL& form, std::shared_ptr<std::map<QString, QString>> applied)
      : TQtLanguageTarget(&form), fForm(form), fApplied(std::move(applied)) {}

  // Every caption is recorded by name, commands or not, so that predefined-input titles can be
  // restored later.
  void SetCaption(const std::string& name, const std::string& text) override {
    const QString caption = QString::fromStdString(text);
    (*fApplied)[QString::fromStdString(name)] = caption;
    // For a command, the old caption is read before it is replaced, and only actions built as this
    // command that still show that old text are changed. An entry showing a text of its own keeps
    // it.
    if (fForm.Commands.IndexOf(name) >= 0) {
      const QString old = QString::fromStdString(fForm.Commands.Get(name).Caption);
      fForm.Commands.SetCaption(name, text);
      for (QAction* a : fForm.findChildren<QAction*>())
        if (a->property("entry").toString() == QString::fromStdString(name) && a->text() == old)
          a->setText(caption);
    }
    // The objects carrying this name are set as for any window.
    TQtLanguageTarget::SetCaption(name, text);
  }

  // A tool button's name overrides a command match: its hint is stored under the object name of
  // the button's default action.
  void SetHint(const std::string& name, const std::string& text) override {
    // The command's hint is what its action and tool button show after every state change.
    std::string command = fForm.Commands.IndexOf(name) >= 0 ? name : std::string();
    for (QObject* o : Named(name))
      if (auto* tool = qobject_cast<QToolButton*>(o); tool && tool->defaultAction())
        command = tool->defaultAction()->objectName().toStdString();
    if (!command.empty()) fForm.Commands.SetHint(command, text);
    TQtLanguageTarget::SetHint(name, text);
  }

 private:
  TFormQEL& fForm;
  std::shared_ptr<std::map<QString, QString>> fApplied;
};

}  // namespace

// A function-local static: one language for the process, constructed on first use.
TLanguage& RunLanguage() {
  static TLanguage language;
  return language;
}

void SetRunLanguage(TLanguage language) { RunLanguage() = std::move(language); }

std::string TQtLanguageTarget::WindowName() const { return fWindow->objectName().toStdString(); }

void TQtLanguageTarget::SetWindowCaption(const std::string& text) {
  fWindow->setWindowTitle(QString::fromStdString(text));
}

// Seeding `seen` with the window's name keeps the window itself, and any descendant with the same
// name, out of the list.
std::vector<std::string> TQtLanguageTarget::ComponentNames() const {
  std::vector<std::string> names;
  std::set<std::string> seen{WindowName()};
  CollectNames(fWindow, names, seen);
  return names;
}

// findChildren searches all descendants, so every widget or action with this name gets the text;
// layouts and other objects are left out.
std::vector<QObject*> TQtLanguageTarget::Named(const std::string& name) const {
  std::vector<QObject*> objects;
  for (QObject* o : fWindow->findChildren<QObject*>(QString::fromStdString(name)))
    if (o->isWidgetType() || qobject_cast<QAction*>(o)) objects.push_back(o);
  return objects;
}

void TQtLanguageTarget::SetCaption(const std::string& name, const std::string& text) {
  for (QObject* o : Named(name)) SetObjectCaption(o, QString::fromStdString(text));
}

void TQtLanguageTarget::SetHint(const std::string& name, const std::string& text) {
  for (QObject* o : Named(name)) SetObjectHint(o, QString::fromStdString(text));
}

// A plain target over the window; unlike the main window, nothing is passed as the last argument
// to Load.
void LoadLanguage(QWidget* window, std::string_view unit, TMsgs* msgs) {
  TQtLanguageTarget target(window);
  RunLanguage().Load(&target, unit, nullptr, msgs, nullptr);
}

// No "entry" property means the object was never renamed, so its object name is still its build
// name.
QString EntryName(const QAction* action) {
  const QVariant entry = action->property("entry");
  return entry.isValid() ? entry.toString() : action->objectName();
}

// The naming must be finished before Load below, because Load addresses objects only by their
// component names.
void ApplyMainWindowLanguage(TFormQEL& form) {
  for (const char* top : {"File1", "Edit1", "View1", "Element1", "Windows1", "N10"})
    if (QMenu* menu = form.MainMenuOf(top)) NameEntries(menu, top);
  // Runs after NameEntries, which skips separators.
  if (QMenu* help = form.MainMenuOf("N10")) NameHelpSeparator(help);
  for (const char* top :
       {"popInsert", "popChangeKind", "popMakro", "popClock", "popInClamps", "popOutClamps"})
    if (QMenu* menu = form.ContextMenuOf(top)) NameEntries(menu, top);
  // Each command's button is named in whichever of the two tool bar rows shows it; widgetForAction
  // gives null for a row without that action.
  for (const auto& [command, component] : kToolButtonNames)
    for (int row = 0; row < 2; ++row)
      if (QWidget* w = form.ToolBarRow(row)->widgetForAction(form.Action(command)))
        w->setObjectName(component);

  // The predefined-input menus are filled when they open: their entries are named (and the
  // language's title put back) each time, after the window has filled them.
  auto applied = std::make_shared<std::map<QString, QString>>();
  for (const TPredefinedNames& names : kPredefinedNames)
    for (QMenu* menu : form.findChildren<QMenu*>(names.Menu)) {
      // `names` refers to an element of the constant table, so the captured reference stays valid
      // after this function returns.
      auto name = [menu, &names, applied] {
        NamePredefined(menu, names);
        const auto it = applied->find(names.Title);
        // Before Load, or when the language gives no title caption, only the names are set.
        if (it == applied->end()) return;
        for (QAction* a : menu->actions())
          if (a->objectName() == names.Title) a->setText(it->second);
      };
      // Qt calls slots in the order they were connected, so this runs after the window's own fill
      // handler, provided that handler was connected earlier.
      QObject::connect(menu, &QMenu::aboutToShow, menu, name);
      // At this point `applied` is still empty, so only the names are set; the titles are restored
      // from the next opening on.
      emit menu->aboutToShow();  // so that every name exists from the start
    }

  // Load calls SetCaption on this target, which fills `applied` for the menus above.
  TMainWindowTarget target(form, applied);
  RunLanguage().Load(&target, "UQEL", nullptr, nullptr, &form.Host);
}

}  // namespace qel

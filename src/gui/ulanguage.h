#pragma once
// The language of the run for the desktop windows. A window names its unit and calls
// LoadLanguage when it is created; its caption and the captions and hints of its named
// widgets, menus and actions then come from the language file, and a message table handed
// over is filled from the unit's "Msgs" section:
//
//   LoadLanguage(this, "UOptions", &fMsgs);
//
// The main window names its menu entries and tool buttons with the component names a
// language file addresses (New1, nor1, ToolButton1, ...); the code still tells the entries
// apart by the names they were built with (EntryName).

#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/language.h"

class QAction;
class QObject;
class QWidget;

namespace qel {

class TFormQEL;
class TMsgs;

// The language chosen for this run (none until the program sets one).
TLanguage& RunLanguage();
void SetRunLanguage(TLanguage language);

// A language target over a window's widgets, menus and actions, found by object name.
class TQtLanguageTarget : public TLanguageTarget {
 public:
  explicit TQtLanguageTarget(QWidget* window) : fWindow(window) {}
  std::string WindowName() const override;
  void SetWindowCaption(const std::string& text) override;
  std::vector<std::string> ComponentNames() const override;
  void SetCaption(const std::string& name, const std::string& text) override;
  void SetHint(const std::string& name, const std::string& text) override;

 protected:
  std::vector<QObject*> Named(const std::string& name) const;
  QWidget* fWindow;
};

// Applies the run's language to `window` under `unit` (captions and hints; messages when a
// table is given).
void LoadLanguage(QWidget* window, std::string_view unit, TMsgs* msgs = nullptr);

// The main window: its menu entries and tool buttons take their component names, then the
// run's language gives it its captions and hints.
void ApplyMainWindowLanguage(TFormQEL& form);

// The name an entry was built with ("Ins6", "ActionCurrSendToBack"), whatever component name
// it carries now.
QString EntryName(const QAction* action);

}  // namespace qel

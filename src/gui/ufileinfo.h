#pragma once
// TFormFileInfo: the file info window — what the window circuit is made of (the tree of the
// file info model, with the canvas' gate pictures), its summary, and the two header fields
// it edits, the description and the release mark. Modal; "Ok" stores the fields, "Close",
// Escape and F9 leave them as they were.
//
// BindInfoWindows wires the main window's "Fileinfo" and "Backgroundtext..." commands to this
// window and to the background text editor, and creates the element info window.

#include <QDialog>

#include "files/headeredit.h"
#include "files/ufileinfo.h"

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qel {

class TFormQEL;

class TFormFileInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFileInfo(TFormQEL& form);

  // Builds the tree and the summary of the window circuit and takes its header fields.
  void Build();
  // The entry the context menu acts on, and its two commands.
  void OpenEntry();
  void SetCurrentEntry();
  // Brings the enabled states of the context menu up to the selected entry.
  void UpdateMenu();

  QTreeWidget* Tree() const { return fTree; }
  QPlainTextEdit* SummaryText() const { return fSummary; }
  QLineEdit* DescriptionEdit() const { return fDescription; }
  QPushButton* ReleaseButton() const { return fRelease; }
  QPushButton* OkButton() const { return fOk; }
  QMenu* ContextMenu() const { return fMenu; }
  QAction* OpenAction() const { return fOpen; }
  QAction* SetCurrentAction() const { return fSetCurrent; }
  const TFileInfo& Info() const { return fInfo; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Colours and borders by the main window's "Bkg. white".
  void ApplyLooks();
  void StoreAndClose();
  int SelectedNode() const;

  TFormQEL& fForm;
  TFileInfo fInfo;
  THeaderEdit fEdit;
  std::string fLogin;
  QTreeWidget* fTree = nullptr;
  QPlainTextEdit* fSummary = nullptr;
  QLineEdit* fDescription = nullptr;
  QPushButton* fRelease = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fClose = nullptr;
  QStatusBar* fStatus = nullptr;
  QFrame* fLines[2] = {};
  QMenu* fMenu = nullptr;
  QAction* fOpen = nullptr;
  QAction* fSetCurrent = nullptr;
};

// Binds "Fileinfo" and "Backgroundtext..." of `form` and creates the background text editor
// and the element info window (children of `form`, found by their object names "FormMemo"
// and "FormProps").
void BindInfoWindows(TFormQEL& form);

}  // namespace qel

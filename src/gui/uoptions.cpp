/*
 * Builds the options dialog and keeps its values between showings. Each folder field and check box
 * reports edits to Changed, which enables "Ok". A show started by the program centres the dialog
 * and snapshots all values with Remember, which disables "Ok" again. reject puts the snapshot back
 * with fRestoring set, so the restored values do not re-enable "Ok". The "..." buttons go through
 * the replaceable BrowseFolder hook, whose default opens FolderFromBrowser, and a project folder
 * chosen this way is also passed to ProjectFolderChosen.
 */
#include "gui/uoptions.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "gui/ulanguage.h"

namespace qel {

namespace {

// Returns "" when the dialog is cancelled or accepted with nothing selected, otherwise the first
// selected path; Browse reads "" as leaving the field unchanged.
std::string FolderFromBrowser(QWidget* parent, const std::string& title, const std::string& prompt,
                              const std::string& start) {
  QFileDialog dialog(parent, QString::fromStdString(title), QString::fromStdString(start));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);  // the prompt needs our own
  dialog.setLabelText(QFileDialog::LookIn, QString::fromStdString(prompt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace

TFormOptions::TFormOptions(QWidget* parent) : QDialog(parent) {
  // Browse takes a row's window title from Msgs[titleMsg] and its prompt from Msgs[titleMsg + 1],
  // so each title must stay directly before its prompt: 1/2, 3/4 and 5/6.
  Msgs = {" - ",
          "Projectpath",
          "Path to current Projectfiles:",
          "Librarypath",
          "Select global Librarypath:",
          "Projectlibrarypath",
          "Select local, projectrelated Librarypath:"};
  setObjectName("FormOptions");
  // Fixed size: a title and a close button, nothing to maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(" " + QGuiApplication::applicationName() + " - Options");
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto label = [this](const char* caption, const char* name) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    return l;
  };
  // Adds one folder row at the current grid row and advances it; edit and button are references,
  // so the member pointers passed in are set here.
  auto folderRow = [&](const char* caption, const char* labelName, const char* editName,
                       const char* buttonName, QLineEdit*& edit, QPushButton*& button,
                       int titleMsg) {
    grid->addWidget(label(caption, labelName), row, 0);
    edit = new QLineEdit(this);
    edit->setObjectName(editName);
    edit->setMinimumWidth(320);
    grid->addWidget(edit, row, 1);
    button = new QPushButton("...", this);
    button->setObjectName(buttonName);
    button->setAutoDefault(false);
    button->setFixedWidth(28);
    grid->addWidget(button, row, 2);
    // textChanged also fires when SetFolders or reject set the text; reject guards with
    // fRestoring, and text set before the dialog is shown is followed by Remember, which disables
    // "Ok" again.
    connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
    QLineEdit* e = edit;
    connect(button, &QPushButton::clicked, this, [this, e, titleMsg] { Browse(e, titleMsg); });
    ++row;
  };
  folderRow("Projectpath:", "LabelProjectPath", "EditProjectPath", "ButtonProjectPath",
            EditProjectPath, ButtonProjectPath, 1);
  folderRow("Global Librarypath:", "LabelLibraryPath", "EditLibraryPath", "ButtonLibraryPath",
            EditLibraryPath, ButtonLibraryPath, 3);
  folderRow("Local Projectlibrarypath:", "LabelProjectLibraryPath", "EditProjectLibraryPath",
            "ButtonProjectLibrary", EditProjectLibraryPath, ButtonProjectLibrary, 5);
  grid->addWidget(label("Applicationpath:", "LabelApplicationPath"), row, 0);
  EditApplicationPath = new QLineEdit(this);
  EditApplicationPath->setObjectName("EditApplicationPath");
  // Only SetFolders fills this field; it is not remembered or restored and never enables "Ok".
  EditApplicationPath->setReadOnly(true);
  EditApplicationPath->setFocusPolicy(Qt::NoFocus);
  EditApplicationPath->setStyleSheet("QLineEdit { background: palette(button); }");
  grid->addWidget(EditApplicationPath, row++, 1);

  auto box = [&](const char* caption, const char* name, bool checked) {
    auto* b = new QCheckBox(caption, this);
    b->setObjectName(name);
    b->setLayoutDirection(Qt::RightToLeft);  // the caption left of the box, as the fields
    b->setChecked(checked);
    grid->addWidget(b, row++, 0, 1, 2, Qt::AlignLeft);
    connect(b, &QCheckBox::toggled, this, [this] { Changed(); });
    return b;
  };
  CheckBoxUseNewWindows = box("Use new Windows:", "CheckBoxUseNewWindows", false);
  CheckBoxCreateBackupFiles = box("Create Backupfiles:", "CheckBoxCreateBackupFiles", true);
  CheckBoxStoreConfiguration = box("Store Configuration:", "CheckBoxStoreConfiguration", false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ButtonOk = new QPushButton("Ok", this);
  ButtonOk->setObjectName("ButtonOk");
  ButtonOk->setDefault(true);
  // Stays disabled until the first change after Remember.
  ButtonOk->setEnabled(false);
  ButtonCancel = new QPushButton("Close", this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonCancel->setAutoDefault(false);
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  grid->addLayout(buttons, row, 0, 1, 3);
  // "Ok" goes to the plain accept and keeps the values; "Close" goes to the reject override, which
  // restores them.
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormOptions::reject);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // Captions and hints from the language file; the dialog's own messages stay as they are.
  LoadLanguage(this, "UOptions");

  // The default folder hook; assigning BrowseFolder afterwards replaces it, and Browse calls it
  // without a check, so it must not be left empty.
  BrowseFolder = [this](const std::string& title, const std::string& prompt,
                        const std::string& start) {
    return FolderFromBrowser(this, title, prompt, start);
  };
}

std::string TFormOptions::ProjectPath() const { return EditProjectPath->text().toStdString(); }
std::string TFormOptions::LibraryPath() const { return EditLibraryPath->text().toStdString(); }
std::string TFormOptions::ProjectLibraryPath() const {
  return EditProjectLibraryPath->text().toStdString();
}

void TFormOptions::SetFolders(const std::string& project, const std::string& library,
                              const std::string& projectLibrary, const std::string& application) {
  EditProjectPath->setText(QString::fromStdString(project));
  EditLibraryPath->setText(QString::fromStdString(library));
  EditProjectLibraryPath->setText(QString::fromStdString(projectLibrary));
  EditApplicationPath->setText(QString::fromStdString(application));
}

// Spontaneous shows come from the window system, such as restoring a minimised window; only a show
// the program starts centres the dialog and takes a new snapshot. Example: available area at x 0
// with width 1920 and a dialog 500 wide give x = (1920 - 500) / 2 = 710.
void TFormOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->availableGeometry();
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
  }
  Remember();
}

// Snapshot for reject: the three editable folders and the three boxes, then "Ok" is disabled
// because nothing has changed yet.
void TFormOptions::Remember() {
  fRemembered = {EditProjectPath->text(),
                 EditLibraryPath->text(),
                 EditProjectLibraryPath->text(),
                 CheckBoxUseNewWindows->isChecked(),
                 CheckBoxCreateBackupFiles->isChecked(),
                 CheckBoxStoreConfiguration->isChecked()};
  ButtonOk->setEnabled(false);
}

void TFormOptions::Changed() {
  if (!fRestoring) ButtonOk->setEnabled(true);
}

// Setting the remembered values emits textChanged and toggled, which would enable "Ok"; fRestoring
// keeps Changed from doing so until all six are back.
void TFormOptions::reject() {
  fRestoring = true;
  EditProjectPath->setText(fRemembered.Project);
  EditLibraryPath->setText(fRemembered.Library);
  EditProjectLibraryPath->setText(fRemembered.ProjectLibrary);
  CheckBoxUseNewWindows->setChecked(fRemembered.UseNewWindows);
  CheckBoxCreateBackupFiles->setChecked(fRemembered.CreateBackupFiles);
  CheckBoxStoreConfiguration->setChecked(fRemembered.StoreConfiguration);
  fRestoring = false;
  QDialog::reject();
}

// Example: titleMsg 3 opens the browser titled "Librarypath" with the prompt "Select global
// Librarypath:", starting in the field's current text. The new text enables "Ok" through
// textChanged; ProjectFolderChosen is called only for the project field and only when it is set.
void TFormOptions::Browse(QLineEdit* edit, int titleMsg) {
  const std::string chosen =
      BrowseFolder(Msgs[static_cast<std::size_t>(titleMsg)],
                   Msgs[static_cast<std::size_t>(titleMsg + 1)], edit->text().toStdString());
  if (chosen.empty()) return;
  edit->setText(QString::fromStdString(chosen));
  if (edit == EditProjectPath && ProjectFolderChosen) ProjectFolderChosen(chosen);
}

}  // namespace qel

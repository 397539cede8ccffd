#pragma once
// TFormOptions: the options dialog — the three folders macro elements and data files are
// looked for in, the read-only program folder, and the boxes "Use new Windows:", "Create
// Backupfiles:" and "Store Configuration:". It is the place these settings live while the
// program runs: the main window reads them from here when it writes the configuration.
//
// Opening it remembers the folders and boxes and disables "Ok"; any change enables "Ok".
// "Ok" accepts (the main window then writes the configuration in full); "Close" and Esc put
// the remembered values back, so nothing changes.

#include <QDialog>
#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qel {

class TFormOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TFormOptions(QWidget* parent = nullptr);

  // The dialog's own texts: 0 " - ", 1 "Projectpath", 2 "Path to current Projectfiles:",
  // 3 "Librarypath", 4 "Select global Librarypath:", 5 "Projectlibrarypath",
  // 6 "Select local, projectrelated Librarypath:".
  std::array<std::string, 7> Msgs;

  QLineEdit* EditProjectPath = nullptr;
  QPushButton* ButtonProjectPath = nullptr;
  QLineEdit* EditLibraryPath = nullptr;
  QPushButton* ButtonLibraryPath = nullptr;
  QLineEdit* EditProjectLibraryPath = nullptr;
  QPushButton* ButtonProjectLibrary = nullptr;
  QLineEdit* EditApplicationPath = nullptr;
  QCheckBox* CheckBoxUseNewWindows = nullptr;
  QCheckBox* CheckBoxCreateBackupFiles = nullptr;
  QCheckBox* CheckBoxStoreConfiguration = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;

  // Asks for a folder: window title, prompt, the folder to start in; "" when cancelled. The
  // default is the toolkit's folder browser; tests answer it themselves.
  std::function<std::string(const std::string& title, const std::string& prompt,
                            const std::string& start)>
      BrowseFolder;
  // A project folder was chosen with its "..." button.
  std::function<void(const std::string& folder)> ProjectFolderChosen;

  std::string ProjectPath() const;
  std::string LibraryPath() const;
  std::string ProjectLibraryPath() const;
  void SetFolders(const std::string& project, const std::string& library,
                  const std::string& projectLibrary, const std::string& application);

 public slots:
  void reject() override;  // "Close" and Esc

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Browse(QLineEdit* edit, int titleMsg);
  void Remember();
  void Changed();

  struct TRemembered {
    QString Project, Library, ProjectLibrary;
    bool UseNewWindows = false, CreateBackupFiles = true, StoreConfiguration = false;
  } fRemembered;
  bool fRestoring = false;
};

}  // namespace qel

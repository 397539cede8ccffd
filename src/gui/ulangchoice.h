#pragma once
// TFormLang: the window that asks for the language of the run when the program folder holds
// two or more language files. "<Default>" (the built-in texts) comes first and is selected;
// Esc keeps the built-in texts as well.

#include <QDialog>
#include <string>
#include <vector>

#include "editor/language.h"

class QComboBox;
class QPushButton;

namespace qel {

class TFormLang : public QDialog {
  Q_OBJECT

 public:
  explicit TFormLang(const std::vector<std::string>& names, QWidget* parent = nullptr);
  // The chosen language after the window closed; empty for "<Default>" and for Esc.
  std::string Chosen() const;
  QComboBox* List() const { return fList; }
  QPushButton* OkButton() const { return fOk; }

 private:
  QComboBox* fList;
  QPushButton* fOk;
};

// The language of this run of the desktop program, from its arguments (after the program's
// name) and the language files beside it. `quiet` (pictures, unattended runs) never asks:
// with several files it keeps the built-in texts, and a missing named file is reported on
// standard error instead of in a box.
TLanguage ChooseStartLanguage(const std::vector<std::string>& args, bool quiet);

}  // namespace qel

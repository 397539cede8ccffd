/*
 * Builds the language picker window and decides the language of the run at start.
 * ChooseStartLanguage hands TLanguage::Choose the program folder and a callback that gets the
 * language names. When `quiet` is set, the callback returns an empty name at once; otherwise it
 * shows TFormLang modally, centred on the primary screen, and returns its Chosen text. A quiet run
 * that names a language whose file is missing gets a line on standard error and a default
 * TLanguage back.
 */
#include "gui/ulangchoice.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdio>

#include "platform/paths.h"

namespace qel {

namespace {
// Always the first list entry, so index 0 stands for the built-in texts and Chosen turns it into
// an empty name.
const char* const DefaultEntry = "<Default>";
}

TFormLang::TFormLang(const std::vector<std::string>& names, QWidget* parent) : QDialog(parent) {
  setObjectName("FormLang");
  setWindowTitle("plan");
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  auto* prompt = new QLabel("Please select Language:", this);
  prompt->setObjectName("Label1");
  QFont bold = prompt->font();
  bold.setBold(true);
  prompt->setFont(bold);
  fList = new QComboBox(this);
  fList->setObjectName("ComboBoxLangList");
  // Added before the names so that it sits at index 0, the index Chosen reads as "no language".
  fList->addItem(DefaultEntry);
  for (const std::string& name : names) fList->addItem(QString::fromStdString(name));
  fList->setCurrentIndex(0);
  fOk = new QPushButton("Ok", this);
  fOk->setObjectName("ButtonOk");
  fOk->setDefault(true);
  auto* title = new QLabel("qel Corvane", this);
  title->setObjectName("Label2");

  auto* row = new QHBoxLayout;
  row->addWidget(fList, 1);
  row->addWidget(fOk);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addLayout(row);
  layout->addWidget(title);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Choosing an entry moves on to "Ok", so Enter confirms it.
  connect(fList, &QComboBox::activated, this, [this] { fOk->setFocus(); });
  connect(fOk, &QPushButton::clicked, this, &QDialog::accept);
}

std::string TFormLang::Chosen() const {
  // Esc or the title bar leaves the result Rejected, and index 0 (or -1 for no selection) is the
  // default entry; each of these yields an empty string.
  if (result() != QDialog::Accepted || fList->currentIndex() <= 0) return {};
  return fList->currentText().toStdString();
}

TLanguage ChooseStartLanguage(const std::vector<std::string>& args, bool quiet) {
  const std::string folder = ProgramFolder();
  TLanguage language =
      TLanguage::Choose(args, folder, [quiet](const std::vector<std::string>& names) {
        // An empty name here means the same as picking "<Default>".
        if (quiet) return std::string();
        TFormLang form(names);
        if (const QScreen* screen = QApplication::primaryScreen()) {
          // Lays the window out first so that rect() has its final size; centring on the unlaid
          // size would put it off centre.
          form.adjustSize();
          form.move(screen->availableGeometry().center() - form.rect().center());
        }
        form.exec();
        return form.Chosen();
      });
  // A name without a file means a language was named but not found; a quiet run cannot ask, so it
  // reports this on standard error.
  if (quiet && !language.Name().empty() && language.FileName().empty()) {
    std::fprintf(stderr, "Languagefile %s%s.LGF not found.\n", folder.c_str(),
                 language.Name().c_str());
    // Drops the language that names the missing file.
    return TLanguage();
  }
  return language;
}

}  // namespace qel

#pragma once
// TFormMemo: the background text editor — a memo without word wrap, the nine positions and
// "Ok"/"Close". Both keep what was edited in the circuit; only "Ok" redraws the canvas and
// marks the circuit modified.
//
// TFormProps: the element info window. It is made with the main window but nothing opens it.

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qel {

class TFormQEL;

class TFormMemo : public QDialog {
  Q_OBJECT

 public:
  explicit TFormMemo(TFormQEL& form);

  // Opens the editor on the circuit's text modally and applies what it closed with.
  void Edit();

  QPlainTextEdit* Memo() const { return fMemo; }
  QComboBox* Position() const { return fPosition; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* CloseButton() const { return fClose; }

 private:
  void Align(int pos);
  // Takes the edited text and position into the circuit.
  void TakeEdit();

  TFormQEL& fForm;
  QPlainTextEdit* fMemo = nullptr;
  QComboBox* fPosition = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fClose = nullptr;
  bool fTextEdited = false;
  bool fPositionChosen = false;
};

class TFormProps : public QDialog {
  Q_OBJECT

 public:
  explicit TFormProps(QWidget* parent);

  QLabel* Text() const { return fText; }

 private:
  QLabel* fText = nullptr;
};

}  // namespace qel

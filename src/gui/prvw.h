#pragma once
// TFrmPreView: the print preview. It shows the printed page of the shown circuit as a
// picture in a scroll area (drag to pan, wheel to scroll), and prints it on the chosen target
// — an installed printer or a PDF file — as often as "Copies:" says, or copies the picture to
// the clipboard. The page itself is drawn by the printing layer; this window only chooses the
// device.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace qel {

class TFormQEL;
class TGUIDeviceLst;
class THost;

class TFrmPreView : public QDialog {
  Q_OBJECT

 public:
  static constexpr int PreviewWidth = 577;
  static constexpr int PreviewHeight = 416;
  static constexpr int WheelStep = 39;
  // The target that writes a PDF file (after asking for its name) instead of a printer.
  static const char* const PdfTarget;

  TFrmPreView(THost& host, QWidget* parent = nullptr);

  // Binds the window to `shown`, draws its page and sets caption, copies and target; the
  // caller shows it.
  void Prepare(TGUIDeviceLst& shown);
  // "Print": the page on the chosen target, "Copies:" times. False when nothing was printed.
  bool Print();
  // "Copy": the picture to the clipboard.
  void Copy();
  // The absolute value of "Copies:", 1 when it is not a number (or 0).
  int Copies() const;

  const QImage& Picture() const { return fPicture; }
  QLineEdit* CopiesEntry() const { return fCopies; }
  QComboBox* TargetList() const { return fTarget; }
  QScrollArea* ScrollBox() const { return fScroll; }
  // Asks for the PDF file name; replaceable so tests can answer it.
  std::function<QString(QWidget*)> AskPdfFileName;
  // The configured print factor (sanitised when the page is drawn).
  double PrintFactor = 1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void StepCopies(int delta);
  THost& fHost;
  TGUIDeviceLst* fShown = nullptr;
  QImage fPicture;
  QLabel* fPage;
  QScrollArea* fScroll;
  QLineEdit* fCopies;
  QComboBox* fTarget;
  QPushButton* fPrintButton;
  bool fPrinting = false;
  bool fDragging = false;
  QPoint fDragStart, fScrollStart, fScrollTarget;
};

// The "Print" command: "nothing to print" for an empty circuit, else the preview of the shown
// circuit, modal.
void PrintCommand(TFormQEL& form);

}  // namespace qel

/*
 * Shows a modal print preview of the circuit held by a TGUIDeviceLst and prints it to a printer or
 * a PDF file. Prepare must run before each exec: it binds the circuit, rebuilds the target list,
 * paints the page once into fPicture and works out where the scroll box should start. showEvent
 * then applies that scroll position. Print paints the same page again at printer resolution. Copy
 * puts the preview picture on the clipboard. The event filter gives the picture wheel scrolling
 * and drag-to-pan, sharing fScroll's scroll bars with showEvent.
 */
#include "gui/prvw.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdlib>

#include "editor/canvas.h"
#include "editor/guidevicelst.h"
#include "gui/qtpainter.h"
#include "gui/uqel.h"
#include "platform/host.h"
#include "platform/numtext.h"
#include "printing/page.h"

namespace qel {

const char* const TFrmPreView::PdfTarget = "PDF file";

// The picture label and the scroll viewport both get this dialog as event filter: the label for
// drag-panning, the viewport for wheel steps.
TFrmPreView::TFrmPreView(THost& host, QWidget* parent) : QDialog(parent), fHost(host) {
  setObjectName("FrmPreView");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 3, 4, 3);
  bar->addWidget(new QLabel("Copies:", this));
  fCopies = new QLineEdit("1", this);
  fCopies->setObjectName("EditCopies");
  fCopies->setFixedWidth(40);
  bar->addWidget(fCopies);
  auto* up = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  up->setObjectName("UpDownCopiesUp");
  auto* down = new QToolButton(this);
  down->setArrowType(Qt::DownArrow);
  down->setObjectName("UpDownCopiesDown");
  for (QToolButton* b : {up, down}) {
    b->setAutoRepeat(true);
    b->setFixedSize(16, 11);
  }
  auto* upDown = new QVBoxLayout;
  upDown->setSpacing(0);
  upDown->addWidget(up);
  upDown->addWidget(down);
  bar->addLayout(upDown);
  // Both arrow buttons auto-repeat, so holding one keeps stepping the count through StepCopies,
  // which never goes below 1.
  connect(up, &QToolButton::clicked, this, [this] { StepCopies(1); });
  connect(down, &QToolButton::clicked, this, [this] { StepCopies(-1); });
  bar->addSpacing(8);
  bar->addWidget(new QLabel("Target:", this));
  fTarget = new QComboBox(this);
  fTarget->setObjectName("ComboTarget");
  fTarget->setMinimumWidth(140);
  bar->addWidget(fTarget);
  fPrintButton = new QPushButton("Print", this);
  fPrintButton->setObjectName("ButtonPrint");
  auto* copy = new QPushButton("Copy", this);
  copy->setObjectName("ButtonCopy");
  auto* closeButton = new QPushButton("Close", this);
  closeButton->setObjectName("ButtonClose");
  // With autoDefault off, no push button becomes the dialog's default, so Enter typed in the
  // copies field presses none of them.
  for (QPushButton* b : {fPrintButton, copy, closeButton}) {
    b->setAutoDefault(false);
    bar->addWidget(b);
  }
  bar->addStretch(1);
  layout->addLayout(bar);
  connect(fPrintButton, &QPushButton::clicked, this, [this] { Print(); });
  connect(copy, &QPushButton::clicked, this, [this] { Copy(); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

  fScroll = new QScrollArea(this);
  fScroll->setObjectName("ScrollBox");
  fPage = new QLabel;
  fPage->setObjectName("ImagePage");
  fPage->setCursor(Qt::OpenHandCursor);
  fScroll->setWidget(fPage);
  fScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(fScroll, 1);
  fPage->installEventFilter(this);
  fScroll->viewport()->installEventFilter(this);

  // Esc closes the dialog by itself.
  for (const QKeySequence& key :
       {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::ALT | Qt::Key_P)}) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, [this] { Print(); });
  }
  // The default asks with a save dialog; an empty answer means cancelled, and Print then stops
  // without printing.
  AskPdfFileName = [](QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, "Print to PDF file", QString(),
                                        "PDF files (*.pdf);;All Files (*)");
  };
}

void TFrmPreView::Prepare(TGUIDeviceLst& shown) {
  fShown = &shown;
  setWindowTitle(QString::fromStdString(" qel - Preview" + (shown.WindowFileName.empty()
                                                                ? std::string()
                                                                : " - " + shown.WindowFileName)));
  resize(PreviewWidth, PreviewHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(PreviewWidth / 2, PreviewHeight / 2));
  }
  // The list is rebuilt on every Prepare, so printers added since the last preview show up;
  // PdfTarget is always appended last.
  fTarget->clear();
  const QStringList printers = QPrinterInfo::availablePrinterNames();
  fTarget->addItems(printers);
  fTarget->addItem(PdfTarget);
  const int preferred = fTarget->findText(QPrinterInfo::defaultPrinterName());
  // With no default printer in the list, the last entry is chosen, which is the PDF target; with
  // no printers at all it is the only entry.
  fTarget->setCurrentIndex(preferred >= 0 ? preferred : fTarget->count() - 1);
  fCopies->setText("1");

  // The preview is painted once here, and Copy reuses this same image; Print repaints for the
  // paper device instead.
  const TPageDevice device = TPageDevice::Preview();
  fPicture = QImage(device.Width(), device.Height(), QImage::Format_RGB32);
  fPicture.fill(Qt::white);
  {
    QPainter q(&fPicture);
    TQtPainter painter(q);
    PaintPage(painter, shown, device);
  }
  fPage->setPixmap(QPixmap::fromImage(fPicture));
  fPage->resize(fPicture.size());
  // The circuit in view: the scroll box starts where the circuit's box starts on the page
  // (applied when the window shows, once the scroll bars know their ranges).
  const TPageFit fit = FitPage(shown);
  // The scroll target is computed from the fit's box corner and offsets and then moved back by
  // PageMargin, so the page margin around the circuit stays in view.
  fScrollTarget = {static_cast<int>((fit.Box.Left + fit.OffX) * fit.F) - PageMargin,
                   static_cast<int>((fit.Box.Top + fit.OffY) * fit.F) - PageMargin};
}

void TFrmPreView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Activating the layout first gives the scroll area its size and the scroll bars their ranges.
  // Otherwise setValue would be clamped against an empty range and the view would stay at 0,0.
  layout()->activate();
  fScroll->horizontalScrollBar()->setValue(fScrollTarget.x());
  fScroll->verticalScrollBar()->setValue(fScrollTarget.y());
}

int TFrmPreView::Copies() const {
  // std::abs turns "-3" into 3, and the check below maps 0 to 1. The result is therefore always at
  // least 1.
  const int n = std::abs(StrToIntDef(fCopies->text().trimmed().toStdString(), 1));
  return n > 0 ? n : 1;
}

void TFrmPreView::StepCopies(int delta) {
  fCopies->setText(QString::number(std::max(1, Copies() + delta)));
}

bool TFrmPreView::Print() {
  // fPrinting stops a second Print, for example from Ctrl+P or Alt+P, while one is running. A
  // print with no bound circuit does nothing.
  if (fPrinting || !fShown) return false;
  const bool toPdf = fTarget->currentText() == PdfTarget;
  QString pdfName;
  if (toPdf) {
    pdfName = AskPdfFileName(this);
    if (pdfName.isEmpty()) return false;
  }
  // From here on, the busy cursor and the status text are always undone below, whatever the
  // outcome.
  fPrinting = true;
  fHost.SetBusyCursor(true);
  fHost.SetStatusField(0, "Printing . . .");
  // accept() hides the preview before painting starts. The exec() in PrintCommand returns only
  // after this handler has finished.
  if (isVisible()) accept();

  QPrinter printer(QPrinter::HighResolution);
  if (toPdf) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfName);
  } else {
    printer.setPrinterName(fTarget->currentText());
  }
  printer.setFullPage(true);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName("qel");
  printer.setCreator("qel");
  const int copies = Copies();
  printer.setCopyCount(copies);
  // Where the device cannot make copies itself (a file), each copy is a page of its own.
  const int pages = printer.supportsMultipleCopies() ? 1 : copies;
  bool ok = false;
  QPainter q;
  if (q.begin(&printer)) {
    TQtPainter painter(q);
    // The page is drawn for the printer's own resolution, scaled by PrintFactor, rather than from
    // the preview image.
    const TPageDevice device = TPageDevice::Paper(printer.resolution(), PrintFactor);
    for (int i = 0; i < pages; ++i) {
      if (i > 0) printer.newPage();
      PaintPage(painter, *fShown, device);
    }
    // ok stays false when begin fails, so a printer that cannot be opened and a page that fails to
    // finish both reach the error message.
    ok = q.end();
  }
  fHost.SetStatusField(0, "");
  fHost.SetBusyCursor(false);
  fPrinting = false;
  // A page that did not reach its target is not kept quiet.
  if (!ok)
    fHost.MessageBox(TMsgDlgType::Error,
                     "Printing failed: " + (toPdf ? pdfName.toStdString() + " could not be written"
                                                  : fTarget->currentText().toStdString()),
                     mbOK);
  return ok;
}

void TFrmPreView::Copy() { QGuiApplication::clipboard()->setImage(fPicture); }

bool TFrmPreView::eventFilter(QObject* watched, QEvent* event) {
  // Wheel events are consumed, so QScrollArea does not scroll as well. Each full notch of 120
  // units moves the vertical bar by WheelStep; for example, a delta of 240 moves it up 78 pixels.
  if (watched == fScroll->viewport() && event->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int notches = wheel->angleDelta().y() / 120;
    QScrollBar* bar = fScroll->verticalScrollBar();
    bar->setValue(bar->value() - notches * WheelStep);
    return true;
  }
  if (watched != fPage) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* m = static_cast<QMouseEvent*>(event);
      if (m->button() != Qt::LeftButton) break;
      fDragging = true;
      // Global positions are used because the label moves under the mouse while the bars scroll.
      // Local coordinates would shift with it and make the drag jitter.
      fDragStart = m->globalPosition().toPoint();
      fScrollStart = {fScroll->horizontalScrollBar()->value(),
                      fScroll->verticalScrollBar()->value()};
      fPage->setCursor(Qt::ClosedHandCursor);
      return true;
    }
    case QEvent::MouseMove: {
      if (!fDragging) break;
      const QPoint d = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - fDragStart;
      // Dragging right by 10 pixels lowers the horizontal value by 10, so the page follows the
      // hand. The scroll bars clamp values that go past their ends.
      fScroll->horizontalScrollBar()->setValue(fScrollStart.x() - d.x());
      fScroll->verticalScrollBar()->setValue(fScrollStart.y() - d.y());
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!fDragging) break;
      fDragging = false;
      fPage->setCursor(Qt::OpenHandCursor);
      return true;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void PrintCommand(TFormQEL& form) {
  TGUIDeviceLst& k = *form.Window.Circuit;
  // An empty circuit only writes message 63 to status field 0, and no dialog opens.
  if (NothingToPrint(k)) {
    form.Host.SetStatusField(0, form.Ctx.Msgs.Get(63));
    return;
  }
  SetScrollPos(k, 0, 0);
  // The preview is made once, with the form as parent, and reused for later Print commands;
  // Prepare refreshes it each time.
  if (!form.Preview) form.Preview = new TFrmPreView(form.Host, &form);
  // The window is marked as having a dialog open for exactly the span of the modal exec.
  form.Window.SetDialogOpen(true);
  form.Preview->Prepare(k);
  form.Preview->exec();
  form.Window.SetDialogOpen(false);
}

}  // namespace qel

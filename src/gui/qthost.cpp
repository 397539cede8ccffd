/*
 * Implements the core's THost services on Qt widgets: status bar fields, message and file dialogs,
 * the busy cursor, event pumping, posted jobs, timers, the clipboard, help pages and repaint
 * requests. Status texts are kept in fStatus, so text set before ConnectStatusFields is shown once
 * the labels arrive. fBusy counts the override cursors pushed, so the destructor can pop all that
 * are left. fAlive is shared with every posted job and turned off in the destructor. Each modal
 * dialog except the folder browser first calls BeforeModal.
 */
#include "gui/qthost.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>

namespace qel {

namespace {

// Wraps a QTimer behind THostTimer; the tick callback is moved into the timeout connection and
// runs on each timeout.
class TQtTimer : public THostTimer {
 public:
  explicit TQtTimer(std::function<void()> onTick) {
    fTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&fTimer, &QTimer::timeout, [tick = std::move(onTick)] { tick(); });
  }
  void SetInterval(int ms) override { fTimer.setInterval(ms); }
  int Interval() const override { return fTimer.interval(); }
  void SetEnabled(bool on) override {
    // Enabling a timer that is already running leaves its countdown alone, instead of restarting
    // it.
    if (on && !fTimer.isActive()) fTimer.start();
    if (!on) fTimer.stop();
  }
  bool Enabled() const override { return fTimer.isActive(); }

 private:
  QTimer fTimer;
};

// Prepares core text for display: "\r\nSaved\r\n" becomes "Saved\n", with CRLF turned into LF and
// leading newlines dropped.
QString Shown(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace("\r\n", "\n");
  while (s.startsWith('\n')) s.remove(0, 1);
  return s;
}

const QElapsedTimer& Clock() {
  // A function-local static starts on first use. The host constructor calls Clock, so NowMs counts
  // from host creation.
  static QElapsedTimer t = [] {
    QElapsedTimer e;
    e.start();
    return e;
  }();
  return t;
}

}  // namespace

// Pairs of label and pattern become Qt filters. "Text *.qel|*.qel|All Files *.*|*.*" gives "Text
// *.qel (*.qel);;All Files *.* (*)". A pattern "*.a;*.b" becomes "*.a *.b", and a trailing label
// without a pattern is dropped by the i + 1 < size test.
QString ToQtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(';', ' ');
    if (pattern == "*.*") pattern = "*";
    out << parts[i] + " (" + pattern + ")";
  }
  return out.join(";;");
}

TQtHost::TQtHost() : fAlive(std::make_shared<bool>(true)) { (void)Clock(); }

// Clearing fAlive turns any still-queued posted jobs into no-ops. The loop then pops one override
// cursor for each SetBusyCursor(true) not yet undone.
TQtHost::~TQtHost() {
  *fAlive = false;
  while (fBusy-- > 0) QApplication::restoreOverrideCursor();
}

// Each non-null label immediately shows the text stored for its index; null entries are stored as
// they are and skipped.
void TQtHost::ConnectStatusFields(const std::array<QLabel*, StatusFieldCount>& fields) {
  for (int i = 0; i < StatusFieldCount; ++i) {
    fFields[static_cast<std::size_t>(i)] = fields[static_cast<std::size_t>(i)];
    if (fields[static_cast<std::size_t>(i)])
      fields[static_cast<std::size_t>(i)]->setText(
          QString::fromStdString(fStatus[static_cast<std::size_t>(i)]));
  }
}

void TQtHost::SetStatusField(int index, const std::string& text) {
  // Out-of-range indexes are ignored. The text is stored even when no label is connected, so
  // StatusField and a later ConnectStatusFields still see it.
  if (index < 0 || index >= StatusFieldCount) return;
  const auto i = static_cast<std::size_t>(index);
  fStatus[i] = text;
  if (fFields[i]) {
    fFields[i]->setText(QString::fromStdString(text));
    // Only TStatusField labels resize to their text; a plain QLabel just gets the new text.
    if (auto* field = dynamic_cast<TStatusField*>(fFields[i].data())) field->Fit();
  }
}

void TStatusField::Fit() {
  // Measured in the font the field is shown in (a large font, a screen with more pixels per
  // point measure more).
  const int text = fontMetrics().horizontalAdvance(this->text()) + 2 * margin() + 8;
  const int wanted = std::max(fBase, text);
  // An unchanged width skips updateGeometry, sparing the layout a pass for every status update.
  if (wanted == fWanted) return;
  fWanted = wanted;
  updateGeometry();
}

std::string TQtHost::StatusField(int index) const {
  if (index < 0 || index >= StatusFieldCount) return {};
  return fStatus[static_cast<std::size_t>(index)];
}

void TQtHost::RepaintStatusBar() {
  for (auto& f : fFields)
    if (f) f->repaint();
}

TModalResult TQtHost::MessageBox(TMsgDlgType type, const std::string& text, unsigned buttons) {
  // Without a person present, the answer is the most cautious button offered. For example,
  // mbYes|mbNo returns No, and mbYes alone returns Ok.
  if (EchoErrorsOnly) {
    std::fprintf(stderr, "qel: %s\n", Shown(text).toLocal8Bit().constData());
    if (buttons & mbCancel) return TModalResult::Cancel;
    if (buttons & mbNo) return TModalResult::No;
    return TModalResult::Ok;
  }
  if (BeforeModal) BeforeModal();
  QMessageBox box(fParent);
  box.setWindowTitle(QApplication::applicationName());
  box.setText(Shown(text));
  switch (type) {
    case TMsgDlgType::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case TMsgDlgType::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case TMsgDlgType::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case TMsgDlgType::Confirmation:
      box.setIcon(QMessageBox::Question);
      break;
  }
  QMessageBox::StandardButtons set;
  if (buttons & mbOK) set |= QMessageBox::Ok;
  if (buttons & mbYes) set |= QMessageBox::Yes;
  if (buttons & mbNo) set |= QMessageBox::No;
  if (buttons & mbCancel) set |= QMessageBox::Cancel;
  // An empty button mask still gets an OK button, so the box can always be closed.
  if (!set) set = QMessageBox::Ok;
  box.setStandardButtons(set);
  switch (box.exec()) {
    case QMessageBox::Ok:
      return TModalResult::Ok;
    case QMessageBox::Yes:
      return TModalResult::Yes;
    case QMessageBox::No:
      return TModalResult::No;
    case QMessageBox::Cancel:
      return TModalResult::Cancel;
    default:
      // Closing the box with the window's close button cancels when it can, else says No.
      return (buttons & mbCancel) ? TModalResult::Cancel
                                  : ((buttons & mbNo) ? TModalResult::No : TModalResult::Ok);
  }
}

bool TQtHost::InputQuery(const std::string& caption, const std::string& prompt,
                         std::string& value) {
  if (BeforeModal) BeforeModal();
  bool ok = false;
  const QString text = QInputDialog::getText(fParent, QString::fromStdString(caption),
                                             QString::fromStdString(prompt), QLineEdit::Normal,
                                             QString::fromStdString(value), &ok);
  // value is left untouched when the dialog is cancelled.
  if (ok) value = text.toStdString();
  return ok;
}

bool TQtHost::OpenFileDialog(TFileDialogSpec& spec) {
  if (BeforeModal) BeforeModal();
  QFileDialog dlg(fParent, QString::fromStdString(spec.Title),
                  QString::fromStdString(spec.InitialDir), ToQtFilter(spec.Filter));
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  if (!spec.DefaultExt.empty()) dlg.setDefaultSuffix(QString::fromStdString(spec.DefaultExt));
  if (!spec.FileName.empty()) dlg.selectFile(QString::fromStdString(spec.FileName));
  QCheckBox* readOnly = nullptr;
  if (spec.ShowReadOnly) {
    // Platform dialogs have no place for a box of ours: Qt's own dialog has, below its
    // file type row.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    readOnly = new QCheckBox(QObject::tr("Open read-only"), &dlg);
    readOnly->setObjectName("ReadOnlyBox");
    readOnly->setChecked(spec.ReadOnly);
    if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout()))
      grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
  }
  // Cancel and an empty selection both return false, leaving spec unchanged.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  spec.FileName = dlg.selectedFiles().front().toStdString();
  // ReadOnly comes out false whenever the box was not shown.
  spec.ReadOnly = readOnly && readOnly->isChecked();
  return true;
}

bool TQtHost::SaveFileDialog(TFileDialogSpec& spec) {
  if (BeforeModal) BeforeModal();
  QFileDialog dlg(fParent, QString::fromStdString(spec.Title),
                  QString::fromStdString(spec.InitialDir), ToQtFilter(spec.Filter));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  // With OverwritePrompt off, picking an existing file returns at once without asking to replace
  // it.
  if (!spec.OverwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  if (!spec.DefaultExt.empty()) dlg.setDefaultSuffix(QString::fromStdString(spec.DefaultExt));
  if (!spec.FileName.empty()) dlg.selectFile(QString::fromStdString(spec.FileName));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  spec.FileName = dlg.selectedFiles().front().toStdString();
  return true;
}

bool TQtHost::BrowseFolder(const std::string& title, std::string& folder) {
  const QString dir = QFileDialog::getExistingDirectory(fParent, QString::fromStdString(title),
                                                        QString::fromStdString(folder));
  // An empty directory string is read as cancel, and folder keeps its old value.
  if (dir.isEmpty()) return false;
  folder = dir.toStdString();
  return true;
}

void TQtHost::SetBusyCursor(bool busy) {
  // Calls nest: true, true, false leaves one wait cursor. A false with nothing pushed is ignored,
  // so the count never goes negative.
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++fBusy;
  } else if (fBusy > 0) {
    QApplication::restoreOverrideCursor();
    --fBusy;
  }
}

// Runs pending events for at most 10 ms, so long work can stay responsive without stalling on a
// full queue.
void TQtHost::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }

void TQtHost::PostJob(std::function<void()> job) {
  // A zero-delay single shot runs the job on a later event loop pass. The captured copy of fAlive
  // outlives the host, so the flag can still be checked after destruction.
  QTimer::singleShot(0, qApp, [alive = fAlive, job = std::move(job)] {
    if (*alive) job();
  });
}

std::unique_ptr<THostTimer> TQtHost::CreateTimer(std::function<void()> onTick) {
  return std::make_unique<TQtTimer>(std::move(onTick));
}

std::int64_t TQtHost::NowMs() const { return Clock().elapsed(); }

void TQtHost::SetClipboardText(const std::string& text) {
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string TQtHost::ClipboardText() const {
  return QApplication::clipboard()->text().toStdString();
}

namespace {

// Whether the desktop names a program for HTML pages; asked once. QEL_HELP_VIEWER=internal
// keeps the help in the program's own viewer.
bool DesktopShowsHtml() {
  // Cached after the first call, so xdg-mime runs at most once per process. A query that takes
  // more than 2 seconds is killed and counts as no viewer.
  static const bool shows = [] {
    if (qEnvironmentVariable("QEL_HELP_VIEWER") == "internal") return false;
    QProcess query;
    query.start("xdg-mime", {"query", "default", "text/html"});
    if (!query.waitForFinished(2000)) {
      query.kill();
      return false;
    }
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
  }();
  return shows;
}

}  // namespace

void TQtHost::ShowHelp(const std::string& page) {
  const QString name = QString::fromStdString(page);
  const QString file = HelpFolder + "/" + name;
  // A missing page gives an information box naming the file looked for, instead of opening a blank
  // viewer.
  if (!QFileInfo(file).isFile()) {
    MessageBox(TMsgDlgType::Information,
               "The help page " + page + " is not installed (" + file.toStdString() + ").", mbOK);
    return;
  }
  if (DesktopShowsHtml() && QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return;
  // The viewer is made lazily. Because fHelpViewer is a QPointer, it reads null again once that
  // window is destroyed, and the next call builds a new one.
  if (!fHelpViewer) fHelpViewer = new THelpViewer(HelpFolder, fParent);
  fHelpViewer->ShowPage(name);
}

void TQtHost::Invalidate(TControl* control) {
  if (OnInvalidate) OnInvalidate(control);
}

}  // namespace qel

/*
 * Builds the help window: a row of tool buttons above a text browser whose own link handling is
 * off, so every clicked link passes through Follow, which resolves it against the page shown and
 * loads it only when Inside finds a file under the help folder. ShowPage is the way in from
 * outside: it checks a page name the same way, then brings the window forward. The folder is made
 * canonical once in the constructor, and every check compares canonical paths against it. Back and
 * Forward start disabled and then follow the browser's history signals.
 */
#include "gui/helpviewer.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

THelpViewer::THelpViewer(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), fFolder(QDir(folder).canonicalPath()) {
  setObjectName("HelpViewer");
  setWindowTitle("qel Help");
  resize(820, 640);
  auto* bar = new QHBoxLayout;
  // Each call makes one tool button with its shortcut and a tooltip that shows the shortcut in the
  // platform's notation, and appends it to the row, so the buttons appear in call order before the
  // stretch.
  auto button = [this, bar](const char* name, const QString& text, const QKeySequence& key) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setShortcut(key);
    b->setToolTip(text + " (" + key.toString(QKeySequence::NativeText) + ")");
    bar->addWidget(b);
    return b;
  };
  fBack = button("Back", "Back", QKeySequence::Back);
  fForward = button("Forward", "Forward", QKeySequence::Forward);
  QToolButton* index = button("Index", "Index", QKeySequence("Alt+Home"));
  bar->addStretch();
  fBrowser = new QTextBrowser(this);
  // Links are followed here, never handed to the desktop.
  fBrowser->setOpenLinks(false);
  fBrowser->setOpenExternalLinks(false);
  fBrowser->setSearchPaths({fFolder});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(fBrowser);
  connect(fBack, &QToolButton::clicked, fBrowser, &QTextBrowser::backward);
  connect(fForward, &QToolButton::clicked, fBrowser, &QTextBrowser::forward);
  connect(index, &QToolButton::clicked, this, [this] { ShowPage("Index.html"); });
  connect(fBrowser, &QTextBrowser::backwardAvailable, fBack, &QWidget::setEnabled);
  connect(fBrowser, &QTextBrowser::forwardAvailable, fForward, &QWidget::setEnabled);
  connect(fBrowser, &QTextBrowser::anchorClicked, this, &THelpViewer::Follow);
  connect(fBrowser, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle("qel Help - " + fBrowser->documentTitle()); });
  new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
  // The availability signals fire only when the history changes, so nothing else would disable the
  // buttons before the first page is loaded.
  fBack->setEnabled(false);
  fForward->setEnabled(false);
}

// Only scheme-less and file links are considered. A relative path is taken from the folder.
// canonicalFilePath resolves "..", "." and symbolic links and gives empty for a missing file, so a
// missing page and a page outside both give empty. Example: folder "/h" and link "../x" give "/x",
// refused. The "/" in the prefix test keeps a sibling "/h2/a.html" from passing for "/h".
QString THelpViewer::Inside(const QUrl& link) const {
  if (!link.scheme().isEmpty() && link.scheme() != "file") return {};
  const QString path = link.isLocalFile() ? link.toLocalFile() : link.path();
  if (path.isEmpty()) return {};
  const QFileInfo file(QDir::isAbsolutePath(path) ? path : fFolder + "/" + path);
  const QString canonical = file.canonicalFilePath();
  if (canonical.isEmpty() || !canonical.startsWith(fFolder + "/")) return {};
  return canonical;
}

void THelpViewer::Follow(const QUrl& link) {
  // A fragment-only link such as "#top" scrolls within the page shown without loading anything.
  if (link.path().isEmpty() && link.hasFragment()) {
    fBrowser->scrollToAnchor(link.fragment());
    return;
  }
  // Relative to the page shown, like a browser would take it.
  const QUrl resolved = fBrowser->source().resolved(link);
  const QString file = Inside(resolved);
  if (file.isEmpty()) return;
  // The target is rebuilt from the checked file path, carrying over only the fragment, so what is
  // loaded is the file Inside accepted.
  QUrl target = QUrl::fromLocalFile(file);
  target.setFragment(link.fragment());
  fBrowser->setSource(target);
}

void THelpViewer::ShowPage(const QString& page) {
  const QUrl link(page);
  // The name is parsed as a URL so that "Index.html#keys" splits into a path and the fragment
  // "keys". A missing or outside page leaves the browser as it was, but the window is shown all
  // the same.
  const QString file = Inside(QUrl::fromLocalFile(fFolder + "/" + link.path()));
  if (!file.isEmpty()) {
    QUrl target = QUrl::fromLocalFile(file);
    target.setFragment(link.fragment());
    fBrowser->setSource(target);
  }
  show();
  raise();
  activateWindow();
}

QString THelpViewer::CurrentPage() const {
  return QDir(fFolder).relativeFilePath(fBrowser->source().toLocalFile());
}

}  // namespace qel

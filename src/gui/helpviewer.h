#pragma once
// THelpViewer: the program's own window for its help pages, used when the desktop has no HTML
// viewer of its own. A text browser with Back, Forward and Index; links lead only to pages and
// pictures of the help folder: a link anywhere else (another folder, a remote address) is not
// followed, and nothing in a page runs.

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace qel {

class THelpViewer : public QWidget {
  Q_OBJECT

 public:
  THelpViewer(const QString& folder, QWidget* parent = nullptr);
  // Shows `page` (a file name of the help folder, with an optional "#anchor") and brings the
  // window to the front.
  void ShowPage(const QString& page);
  QTextBrowser* Browser() const { return fBrowser; }
  // The page shown, relative to the help folder.
  QString CurrentPage() const;

 private:
  void Follow(const QUrl& link);
  // The file of `link` when it is a page or picture inside the help folder, else empty.
  QString Inside(const QUrl& link) const;

  QString fFolder;
  QTextBrowser* fBrowser = nullptr;
  QToolButton* fBack = nullptr;
  QToolButton* fForward = nullptr;
};

}  // namespace qel

/*
 * Shows a modal file information dialog. Build asks fInfo for a node list and a summary, starts
 * fEdit on the circuit, and fills the tree, the summary, the description line and the Release
 * button from them. Edits go into fEdit and enable Ok, and StoreAndClose writes them back into the
 * circuit. The tree's context menu opens an entry in a new window, or selects an element by its
 * id. BindInfoWindows registers the command handlers on the main form; ShowFileInfo builds the
 * dialog, runs it, then looks for changed files and refreshes the form.
 */
#include "gui/ufileinfo.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "commands/dialogscope.h"
#include "commands/filecommands.h"
#include "editor/selection.h"
#include "gui/pictures.h"
#include "gui/ulanguage.h"
#include "gui/umemo.h"
#include "gui/uqel.h"
#include "platform/paths.h"

namespace qel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Caption(const char* text, const char* name, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(name);
  return label;
}

// These sunken rules are kept in fLines so that ApplyLooks can hide them.
QFrame* Line(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

TFormFileInfo::TFormFileInfo(TFormQEL& form) : QDialog(&form), fForm(form) {
  setObjectName("FormFileInfo");
  setWindowTitle(Q(" " + form.Ctx.Consts.Product + TFileInfo::Text(0) + "Fileinfo"));
  setModal(true);
  resize(560, 520);

  fTree = new QTreeWidget(this);
  fTree->setObjectName("TreeContent");
  fTree->setHeaderHidden(true);
  fTree->setColumnCount(1);
  fTree->setUniformRowHeights(true);
  fTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // Sizing to contents without stretch lets a long entry widen the column and bring up a
  // horizontal scroll bar.
  fTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  fTree->header()->setStretchLastSection(false);

  fMenu = new QMenu(this);
  fOpen = fMenu->addAction("Open");
  fOpen->setObjectName("MenuOpen");
  QFont bold = fOpen->font();
  bold.setBold(true);
  fOpen->setFont(bold);  // the default entry
  fSetCurrent = fMenu->addAction("Set current");
  fSetCurrent->setObjectName("MenuSetCurrent");
  fMenu->addSeparator();
  // Always disabled: there is nothing to export or import yet.
  for (const char* name : {"Export", "Import"}) {
    QAction* a = fMenu->addAction(name);
    a->setObjectName(QString("Menu") + name);
    a->setEnabled(false);
  }
  connect(fOpen, &QAction::triggered, this, &TFormFileInfo::OpenEntry);
  connect(fSetCurrent, &QAction::triggered, this, &TFormFileInfo::SetCurrentEntry);
  connect(fTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // A right-click on an item makes it current first, so the menu acts on it. A click on empty
    // space keeps the current item. The position is in viewport coordinates, which is why it is
    // mapped from the viewport.
    if (QTreeWidgetItem* item = fTree->itemAt(pos)) fTree->setCurrentItem(item);
    UpdateMenu();
    fMenu->popup(fTree->viewport()->mapToGlobal(pos));
  });

  fSummary = new QPlainTextEdit(this);
  fSummary->setObjectName("MemoFile");
  fSummary->setReadOnly(true);
  fSummary->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab stops are eight spaces of the font, and the height fits six lines plus 12 pixels.
  fSummary->setTabStopDistance(fSummary->fontMetrics().horizontalAdvance(' ') * 8);
  fSummary->setFixedHeight(fSummary->fontMetrics().lineSpacing() * 6 + 12);

  fDescription = new QLineEdit(this);
  fDescription->setObjectName("EditDescription");
  // textEdited fires only on user edits, not on setText in Build, so filling the field leaves Ok
  // as it was.
  connect(fDescription, &QLineEdit::textEdited, this, [this](const QString& text) {
    fEdit.EditDescription(text.toStdString());
    fOk->setEnabled(true);
  });

  fRelease = new QPushButton("Release", this);
  fRelease->setObjectName("ButtonRelease");
  fRelease->setCheckable(true);
  // Without auto-default, Enter goes to Ok, which is the default button.
  fRelease->setAutoDefault(false);
  fRelease->setToolTip("indicate this Version released by current User");
  connect(fRelease, &QPushButton::clicked, this, [this] {
    // The checked state is taken from fEdit.ReleaseDown instead of the button's own toggle, so the
    // button shows what the edit decided.
    fEdit.ToggleRelease(fLogin);
    fRelease->setChecked(fEdit.ReleaseDown);
    fOk->setEnabled(true);
  });
  fOk = new QPushButton("Ok", this);
  fOk->setObjectName("ButtonOk");
  fOk->setDefault(true);
  connect(fOk, &QPushButton::clicked, this, &TFormFileInfo::StoreAndClose);
  fClose = new QPushButton("Close", this);
  fClose->setObjectName("ButtonClose");
  fClose->setAutoDefault(false);
  connect(fClose, &QPushButton::clicked, this, &QDialog::reject);
  // Escape closes as every dialog does; F9 too, the key that opened the window.
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  connect(f9, &QShortcut::activated, this, &QDialog::reject);

  fStatus = new QStatusBar(this);
  fStatus->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Caption("Content:", "LabelContent", this));
  layout->addWidget(fTree, 1);
  fLines[0] = Line(this);
  layout->addWidget(fLines[0]);
  layout->addWidget(Caption("File:", "LabelFile", this));
  layout->addWidget(fSummary);
  fLines[1] = Line(this);
  layout->addWidget(fLines[1]);
  layout->addWidget(Caption("Description:", "LabelDescription", this));
  layout->addWidget(fDescription);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fRelease);
  buttons->addStretch(1);
  buttons->addWidget(fOk);
  buttons->addWidget(fClose);
  layout->addLayout(buttons);
  layout->addWidget(fStatus);
  // The bottom margin is 0 so that the status bar sits at the window's edge.
  layout->setContentsMargins(8, 8, 8, 0);
  // Runs after every child exists and has its object name.
  LoadLanguage(this, "UFileInfo");
}

void TFormFileInfo::Build() {
  TGUIDeviceLst& k = *fForm.Window.Circuit;
  // The busy cursor covers building the info and filling the tree, and is cleared at the end.
  fForm.Host.SetBusyCursor(true);
  // The login is fetched once per build and used again by every Release toggle.
  fLogin = LoginName();
  fInfo.Build(k, k.WindowFileName, fForm.Ctx, fLogin);

  fTree->setUpdatesEnabled(false);
  fTree->clear();
  QStyle* style = QApplication::style();
  const QIcon folder = style->standardIcon(QStyle::SP_DirIcon);
  const QIcon file = style->standardIcon(QStyle::SP_FileIcon);
  const QIcon special = style->standardIcon(QStyle::SP_ComputerIcon);
  const QIcon link = style->standardIcon(QStyle::SP_ArrowRight);
  QIcon gates[5];
  for (int i = 0; i < 5; ++i) gates[i] = Picture(QString("gate%1").arg(i));
  // Gate kinds 0..4 get their own picture, and higher kinds get the arrow. Folder, and any value
  // not listed, gets the folder icon.
  auto iconOf = [&](const TInfoNode& n) -> const QIcon& {
    switch (n.Icon) {
      case TInfoIcon::Gate:
        return n.Kind < 5 ? gates[n.Kind] : link;
      case TInfoIcon::Makro:
        return file;
      case TInfoIcon::Special:
        return special;
      case TInfoIcon::Clamp:
      case TInfoIcon::Connection:
        return link;
      case TInfoIcon::Folder:
        break;
    }
    return folder;
  };
  // Entries come after their parents in the model, so one pass in index order finds every
  // parent's item made; each parent takes its (sorted) children in one call.
  const std::vector<TInfoNode>& nodes = fInfo.Nodes;
  std::vector<QTreeWidgetItem*> items(nodes.size());
  auto make = [&](std::size_t i) {
    auto* item = new QTreeWidgetItem(QStringList(Q(nodes[i].Text)));
    item->setIcon(0, iconOf(nodes[i]));
    // The node index is stored so that SelectedNode can map the current item back into
    // fInfo.Nodes.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    items[i] = item;
    return item;
  };
  // With no nodes the tree stays empty and has no current item, so SelectedNode gives -1.
  if (!nodes.empty()) {
    make(0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i].Children.empty()) continue;
      QList<QTreeWidgetItem*> children;
      children.reserve(static_cast<qsizetype>(nodes[i].Children.size()));
      for (int c : nodes[i].Children) children << make(static_cast<std::size_t>(c));
      items[i]->addChildren(children);
    }
    // Node 0 is the only top-level item; the others hang below it through Children.
    fTree->addTopLevelItem(items[0]);
    // Expansion waits until the items are in the tree, since a detached item cannot be expanded.
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].Expanded) items[i]->setExpanded(true);
    fTree->setCurrentItem(items[0]);
  }
  fTree->setUpdatesEnabled(true);
  fTree->scrollToTop();
  fTree->horizontalScrollBar()->setValue(0);

  fSummary->setPlainText(Q(fInfo.SummaryText()));
  fEdit.Start(k);
  fDescription->setText(Q(fEdit.Description));
  fRelease->setChecked(fEdit.ReleaseDown);
  // Ok starts disabled because nothing has been edited; showEvent sets it again from
  // fEdit.OkEnabled.
  fOk->setEnabled(false);
  fForm.Host.SetBusyCursor(false);
}

void TFormFileInfo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The looks are applied on each show, so a scheme change between showings is picked up.
  ApplyLooks();
  fOk->setEnabled(fEdit.OkEnabled);
}

void TFormFileInfo::ApplyLooks() {
  const bool white = fForm.Window.Circuit->View.Scheme == TBackgroundScheme::White;
  // In the White scheme, the tree and summary get a white base with frames and rules hidden.
  // Otherwise the base takes the button colour.
  const QColor base = white ? QColor(Qt::white) : palette().color(QPalette::Button);
  for (QWidget* w : {static_cast<QWidget*>(fTree), static_cast<QWidget*>(fSummary)}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, base);
    w->setPalette(p);
  }
  for (QFrame* line : fLines) line->setVisible(!white);
  fDescription->setFrame(!white);
}

int TFormFileInfo::SelectedNode() const {
  QTreeWidgetItem* item = fTree->currentItem();
  // Returns -1 with no current item, and that value goes to CanOpen and CanSetCurrent as it is.
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TFormFileInfo::UpdateMenu() {
  const int node = SelectedNode();
  // The id is needed only by SetCurrentEntry; here only the yes or no is used.
  int id = 0;
  fOpen->setEnabled(fInfo.CanOpen(node));
  fSetCurrent->setEnabled(fInfo.CanSetCurrent(node, id));
}

void TFormFileInfo::OpenEntry() {
  const int node = SelectedNode();
  // The check is repeated because the current item may have changed since the menu was set up.
  if (fInfo.CanOpen(node)) fForm.Window.Files->OpenInNewWindow(fInfo.OpenName(node));
}

void TFormFileInfo::SetCurrentEntry() {
  int id = 0;
  if (!fInfo.CanSetCurrent(SelectedNode(), id)) return;
  // The dialog stays open; only the main window's selection and state follow.
  SelectById(*fForm.Window.Circuit, id);
  fForm.RefreshState();
}

void TFormFileInfo::StoreAndClose() {
  TGUIDeviceLst& k = *fForm.Window.Circuit;
  bool changed = false;
  // Store reports whether the circuit must be marked modified, and separately whether the text had
  // to be adapted.
  if (fEdit.Store(k, k.Modified, changed)) k.SetModified(true);
  if (changed)
    fForm.Host.MessageBox(TMsgDlgType::Information,
                          "The description was adapted to what a qel-File holds: characters it "
                          "cannot hold became \"?\", line breaks blanks, and it was cut after " +
                              std::to_string(MaxFieldChars) + " characters where longer.",
                          mbOK);
  accept();
}

namespace {

void ShowFileInfo(TFormQEL& form) {
  TFormFileInfo window(form);
  // Build must run before exec so that the tree and fields are filled.
  window.Build();
  {
    // The scope ends right after exec, before the file check below.
    TDialogScope dialog(form.Window);
    window.exec();
  }
  // Files may have changed outside while the window was up.
  form.Window.Files->ApplicationActivated();
  form.RefreshState();
}

}  // namespace

void BindInfoWindows(TFormQEL& form) {
  auto* memo = new TFormMemo(form);
  // Only created here; no handler below refers to it.
  new TFormProps(&form);
  form.Commands.SetHandler("ActionShowFileInfo", [&form] {
    // The clock stops before either window opens, as with the other commands.
    form.Window.StopClock();
    ShowFileInfo(form);
  });
  form.Commands.SetHandler("ActionEditMainLabelText", [&form, memo] {
    form.Window.StopClock();
    memo->Edit();
  });
}

}  // namespace qel

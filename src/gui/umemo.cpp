/*
 * Holds two dialogs of the main window. TFormMemo edits the circuit's background text and its
 * position, and TFormProps is a small info window with a grey panel and a Close button. Edit loads
 * the text and position, runs the memo window modally, and then always calls TakeEdit, which
 * writes back only what the user touched (text, position or both). Only "Ok" also redraws the
 * connections, repaints the canvas and marks the circuit modified. fTextEdited and fPositionChosen
 * are reset at each Edit and record which of the two fields was touched.
 */
#include "gui/umemo.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextOption>
#include <QVBoxLayout>

#include "editor/guidevicelst.h"
#include "files/umemo.h"
#include "gui/canvaswidget.h"
#include "gui/uqel.h"

namespace qel {

TFormMemo::TFormMemo(TFormQEL& form) : QDialog(&form), fForm(form) {
  setObjectName("FormMemo");
  setModal(true);
  setMinimumSize(363, 142);
  resize(420, 220);
  // Chosen once: a language picked later does not rename the positions.
  const bool german = MemoIsGerman("", form.Ctx.Consts.Product);

  fMemo = new QPlainTextEdit(this);
  fMemo->setObjectName("Memo");
  fMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  fMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  fMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Fires on user edits; Edit loads the text under a QSignalBlocker so that loading does not count
  // as an edit.
  connect(fMemo, &QPlainTextEdit::textChanged, this, [this] {
    fTextEdited = true;
    fOk->setEnabled(true);
  });

  fPosition = new QComboBox(this);
  fPosition->setObjectName("ComboPosition");
  fPosition->setMaxVisibleItems(10);
  for (const std::string& name : MemoPositionNames(german))
    fPosition->addItem(QString::fromStdString(name));
  // `activated` fires only on a user choice, not on the setCurrentIndex in Edit.
  connect(fPosition, &QComboBox::activated, this, [this](int index) {
    fPositionChosen = true;
    Align(index);
    fOk->setEnabled(true);
  });

  fOk = new QPushButton("Ok", this);
  fOk->setDefault(true);
  connect(fOk, &QPushButton::clicked, this, &QDialog::accept);
  fClose = new QPushButton(QString::fromStdString(MemoCloseCaption(german)), this);
  // Keeps Enter from pressing "Close" when the button has focus.
  fClose->setAutoDefault(false);
  connect(fClose, &QPushButton::clicked, this, &QDialog::reject);

  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] {
      // Ctrl+Enter accepts only once something was changed, just as the disabled "Ok" button does.
      if (fOk->isEnabled()) accept();
    });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fMemo, 1);
  auto* row = new QHBoxLayout;
  // Alt+P reaches the positions and Ctrl+Enter is "Ok": Tab and Enter belong to the memo.
  auto* label = new QLabel("&Position:", this);
  label->setBuddy(fPosition);
  row->addWidget(label);
  row->addWidget(fPosition);
  row->addStretch(1);
  row->addWidget(fOk);
  row->addWidget(fClose);
  layout->addLayout(row);
}

// Sets the alignment as the whole document's default, so every line of the memo follows the chosen
// position.
void TFormMemo::Align(int pos) {
  const TMemoAlign a = MemoAlignment(pos);
  QTextOption option = fMemo->document()->defaultTextOption();
  option.setAlignment(a == TMemoAlign::Left     ? Qt::AlignLeft
                      : a == TMemoAlign::Center ? Qt::AlignHCenter
                                                : Qt::AlignRight);
  fMemo->document()->setDefaultTextOption(option);
}

void TFormMemo::Edit() {
  TGUIDeviceLst& k = *fForm.Window.Circuit;
  setWindowTitle(
      QString::fromStdString(" " + fForm.Ctx.Consts.Product + " - " + fForm.Ctx.Msgs.Get(183)));
  {
    const QSignalBlocker quiet(fMemo);
    fMemo->setPlainText(QString::fromStdString(MemoText(k.BackgroundText)));
  }
  const int pos = k.BackgroundTextPos;
  // A stored position outside 0 to 8 leaves no entry chosen.
  fPosition->setCurrentIndex(pos >= 0 && pos <= 8 ? pos : -1);
  // Uses the stored value as it is, even when no list entry matches it.
  Align(pos);
  fTextEdited = fPositionChosen = false;
  fOk->setEnabled(false);
  if (QScreen* screen = fForm.screen())
    move(screen->availableGeometry().center() - rect().center());
  const bool ok = exec() == QDialog::Accepted;
  TakeEdit();
  if (!ok) return;  // "Close": the edit stays, unmarked, and shows at the next repaint
  k.DrawConnections();
  if (fForm.Canvas()) fForm.Canvas()->update();
  k.SetModified(true);
}

void TFormMemo::TakeEdit() {
  TGUIDeviceLst& k = *fForm.Window.Circuit;
  // The position is written only when the user picked one and an entry is selected.
  if (fPositionChosen && fPosition->currentIndex() >= 0)
    k.BackgroundTextPos = fPosition->currentIndex();
  if (!fTextEdited) return;
  bool changed = false;
  // MemoLines reports through `changed` whether it had to adapt the text; the box below is shown
  // only then.
  k.BackgroundText = MemoLines(fMemo->toPlainText().toStdString(), changed);
  if (changed)
    fForm.Host.MessageBox(TMsgDlgType::Information,
                          "The background text was adapted to what a qel-File holds: \"|\" "
                          "became \"\xC2\xA6\", characters it cannot hold became \"?\", and it "
                          "was cut where it grew too long.",
                          mbOK);
}

// Not set modal; "Close" only closes the window.
TFormProps::TFormProps(QWidget* parent) : QDialog(parent) {
  setObjectName("FormProps");
  setWindowTitle("Info");
  auto* panel = new QFrame(this);
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, QColor(0xDF, 0xDF, 0xDF));
  panel->setPalette(p);
  fText = new QLabel(panel);
  fText->setWordWrap(true);
  auto* inner = new QVBoxLayout(panel);
  inner->addWidget(fText);
  auto* close = new QPushButton("Close", this);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel, 1);
  layout->addWidget(close, 0, Qt::AlignRight);
}

}  // namespace qel

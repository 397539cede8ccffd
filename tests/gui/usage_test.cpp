// The desktop program as a person meets it in the first minutes: clearing the board, the
// clock, the status table of a big circuit, the display elements, bit editing on the grids,
// texts that fit, and the keyboard. Mouse and key events go to the real widgets under the
// offscreen platform.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <functional>
#include <map>
#include <utility>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/inputwords.h"
#include "core/nor.h"
#include "editor/gatekind.h"
#include "editor/insertdelete.h"
#include "editor/render.h"
#include "elements/schieber.h"
#include "elements/sevensegments.h"
#include "gui/canvaswidget.h"
#include "gui/qtpainter.h"
#include "gui/uqel.h"
#include "gui_support.h"
#include "platform/numtext.h"
#include "platform/stdctrls.h"

using namespace qel;

namespace {

// Pixels of `r` that are not `c`.
int OtherPixels(const QImage& image, const QRect& r, const QColor& c) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.valid(x, y) && image.pixelColor(x, y) != c) ++n;
  return n;
}

// The board's visible part in viewport coordinates.
QRect BoardBox(TFormQEL& form) {
  const TControl* b = form.Window.Circuit->Board;
  return QRect(b->Left, b->Top, b->Width, b->Height) &
         QRect(QPoint(0, 0), form.Canvas()->viewport()->size());
}

// An empty main window, shown.
void ShowEmpty(TFormQEL& form) {
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.resize(800, 600);
}

void Open(TFormQEL& form, const char* sample, int width = 1000, int height = 700) {
  // The first showing sizes the window from the configuration: the test's size comes after.
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.resize(width, height);
  QVERIFY(form.LoadStartFile(Sample(sample).toStdString()));
  QApplication::processEvents();
}

// Waits until `done` holds, letting events run; false after `ms` milliseconds.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QTest::qWait(5);
  }
  return true;
}

// Accepts every Set Input dialog that opens, as Return on it would, while it lives.
class TAcceptInputs : public QObject {
 public:
  TAcceptInputs() {
    connect(&fTimer, &QTimer::timeout, this, [this] {
      if (auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
        ++Accepted;
        d->accept();
      }
    });
    fTimer.start(20);
  }
  int Accepted = 0;

 private:
  QTimer fTimer;
};

// F4 in the active main window.
void PressF4(TFormQEL& form) {
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_F4);
}

// While a status table is made: answers its question Yes, and once the progress shows in
// status field 4, runs `act` once (keys typed into the window, as a person would).
class TDuringTable : public QObject {
 public:
  TDuringTable(TFormQEL& form, std::function<void()> act) : fForm(form), fAct(std::move(act)) {
    connect(&fTimer, &QTimer::timeout, this, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (box->button(QMessageBox::Yes)) box->button(QMessageBox::Yes)->click();
        return;
      }
      if (QApplication::activeModalWidget()) ++OtherModals;
      const QString field = fForm.StatusLabel(4)->text();
      if (field.contains('%')) {
        Progress << field;
        if (fAct) std::exchange(fAct, nullptr)();
      }
    });
    fTimer.start(5);
  }
  QStringList Progress;
  int OtherModals = 0;

 private:
  TFormQEL& fForm;
  std::function<void()> fAct;
  QTimer fTimer;
};

void TypeInto(TFormQEL& form, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
  QTest::keyClick(target, key, mods);
}

// The top-left corner of a control in the canvas viewport's coordinates.
QPoint OriginOf(const TControl* c) {
  QPoint p;
  for (; c && c->Parent(); c = c->Parent()) p += QPoint(c->Left, c->Top);
  return p;
}

// The shift register (or RAM) of a sample.
TSchieber* GridElement(TFormQEL& form) {
  for (TCustomDevice* d : form.Window.Circuit->Items())
    if (d->Kind == dkShiftRegister || d->Kind == dkRam) return static_cast<TSchieber*>(d);
  return nullptr;
}

bool AnyContextMenuOpen(TFormQEL& form) {
  for (const char* name : {"popInsert", "popChangeKind", "popMakro", "popInClamps", "popOutClamps"})
    if (form.ContextMenuOf(name) && form.ContextMenuOf(name)->isVisible()) return true;
  return false;
}

// Paints with Qt and notes, for every text written, how wide it measured in the font it was
// written in and how much room the clip left it.
class TTextRoom : public TQtPainter {
 public:
  using TQtPainter::TQtPainter;
  void SetClip(const TRect& r) override {
    fClip = r;
    fClipped = true;
    TQtPainter::SetClip(r);
  }

  void ClearClip() override {
    fClipped = false;
    TQtPainter::ClearClip();
  }

  void TextOut(int x, int y, const std::string& text) override {
    Texts[text] = {TextWidth(text), fClipped ? fClip.Right - x : 1 << 20};
    TQtPainter::TextOut(x, y, text);
  }
  struct TRoom {
    int Needed = 0, Room = 0;
  };
  std::map<std::string, TRoom> Texts;

 private:
  TRect fClip;
  bool fClipped = false;
};

// The meter sample with an 8-input source set to ABh (171) driving an 8-input meter.
QString EightInputMeter(const QString& folder) {
  QFile in(Sample("meter.qel"));
  if (!in.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromLatin1(in.readAll());
  const QString nl = text.contains("\r\n") ? "\r\n" : "\n";
  text.replace(
      "Val=13" + nl + "type=6" + nl + "id=0" + nl + "left=97" + nl + "top=41" + nl + "dig=4",
      "Val=171" + nl + "type=6" + nl + "id=0" + nl + "left=97" + nl + "top=41" + nl + "dig=8");
  text.replace("dig=4" + nl + "wcl=0" + nl + "x0=0", "dig=8" + nl + "wcl=0" + nl + "x0=0");
  QString more;
  for (int i = 4; i < 8; ++i) more += QString("x%1=0%2x%1y=%1%2").arg(i).arg(nl);
  text.replace("x3y=3" + nl, "x3y=3" + nl + more);
  const QString name = folder + "/meter8.qel";
  QFile out(name);
  if (!out.open(QIODevice::WriteOnly)) return {};
  out.write(text.toLatin1());
  return name;
}

}  // namespace

class UsageTest : public QObject {
  Q_OBJECT

  QTemporaryDir fHome;

 private slots:
  void initTestCase() { qputenv("QEL_HOME", fHome.path().toUtf8()); }

  void NewLeavesAnEmptyBoard() {
    TFormQEL form;
    Open(form, "counter4.qel");
    TGUIDeviceLst& k = *form.Window.Circuit;
    QVERIFY(!k.LineCache.empty());
    form.Commands.Execute("ActionBKGWhite");  // a white board, so any line on it shows
    form.Action("ActionNew")->trigger();
    QVERIFY(WaitFor([&] { return k.Count() == 0; }));
    QApplication::processEvents();
    QVERIFY(k.LineCache.empty());
    // Not one pixel of the old wiring on the board.
    QCOMPARE(OtherPixels(Picture(form), BoardBox(form), QColor(255, 255, 255)), 0);
    // A gate inserted afterwards brings no old line back.
    form.Action("ActionCreateINClamp")->trigger();
    QApplication::processEvents();
    QVERIFY(k.LineCache.empty());
  }

  void SingleRunsStartedThroughSetInputCountEveryTime() {
    // counter4 counts the rising edges of clk (x0); freshly opened it has no active word,
    // so the first F4 asks for one (1: clk), and every Single run is one clock pulse.
    TFormQEL form;
    Open(form, "counter4.qel");
    TGUIDeviceLst& k = *form.Window.Circuit;
    TClock& clock = *form.Window.Clock;
    const std::int32_t start = k.OutputPanel->ReadValue();
    TAcceptInputs answers;
    for (int run = 1; run <= 3; ++run) {
      // F4 pressed with the mouse on the Clock button: its status text goes when the
      // dialog opens, and the fields show again.
      if (run == 1) form.statusBar()->showMessage("Clock (F4)");
      PressF4(form);
      QVERIFY(WaitFor([&] { return !clock.TimerOn() && !clock.ButtonDown; }));
      QCOMPARE(k.InputPanel->ReadValue(), form.Window.Inputs->IdleInput);
      QCOMPARE(k.OutputPanel->ReadValue(), (start + run) & 15);
      QCOMPARE(clock.Picture, TClock::PictureIdle);
    }
    QCOMPARE(answers.Accepted, 1);
    QCOMPARE(form.Window.Inputs->ActiveInput, 1);
    QCOMPARE(form.statusBar()->currentMessage(), QString());
    QVERIFY(form.StatusLabel(0)->isVisible());
  }

  void TheStatusTableShowsItsProgressAndFinishes() {
    TFormQEL form;
    Open(form, "adder8.qel");
    int shown = 0;
    form.TruthTable->ShowModal = [&] {
      ++shown;
      // The window shows the table with the status bar back to normal.
      QVERIFY(!form.TableRunning());
      QCOMPARE(form.StatusLabel(4)->text().trimmed(), QString());
    };
    TDuringTable during(form, nullptr);
    form.Action("ActionShowTruthTable")->trigger();
    QCOMPARE(shown, 1);
    QCOMPARE(form.TruthTable->Table.RowCount(), 65537);
    QVERIFY2(!during.Progress.isEmpty(), "no progress was shown in status field 4");
    QVERIFY(during.Progress.front().contains("Statustable"));
  }

  void EscAndCommandsDuringAStatusTableOnlyCancelIt() {
    // Esc (twice), and Set Input's Enter, Ctrl+N and F4 typed while the table runs: none of
    // them runs its command; the run stops with no table and the circuit has its word and
    // modified mark back.
    const std::vector<std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>> cases = {
        {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}},
        {{Qt::Key_Return, Qt::NoModifier}},
        {{Qt::Key_N, Qt::ControlModifier}, {Qt::Key_F4, Qt::NoModifier}},
    };
    for (const auto& keys : cases) {
      TFormQEL form;
      Open(form, "adder8.qel");
      TGUIDeviceLst& k = *form.Window.Circuit;
      k.InputPanel->WriteValue(0x1234);
      Recalculate(k);
      const std::int32_t word = k.InputPanel->ReadValue();
      const std::int32_t sum = k.OutputPanel->ReadValue();
      QVERIFY(!k.Modified);
      int shown = 0;
      form.TruthTable->ShowModal = [&] { ++shown; };
      TDuringTable during(form, [&] {
        for (const auto& [key, mods] : keys) TypeInto(form, key, mods);
      });
      form.Action("ActionShowTruthTable")->trigger();
      QCOMPARE(shown, 0);
      QVERIFY(!form.TableRunning());
      QCOMPARE(during.OtherModals, 0);
      QCOMPARE(k.InputPanel->ReadValue(), word);
      QCOMPARE(k.OutputPanel->ReadValue(), sum);
      QVERIFY(!k.Modified);
      QVERIFY(k.Count() > 0);
      QCOMPARE(form.StatusLabel(4)->text().trimmed(), QString());
      // Afterwards the window takes commands again.
      QApplication::processEvents();
      QVERIFY(!form.Window.Clock->TimerOn());
    }
  }

  void TheSevenSegmentDisplayShowsEightCEAndF() {
    // With the decoder on: every lit segment black and whole (e and f beside the input
    // clamps, not under them), every unlit one gone into the element's background.
    TFormQEL form;
    ShowEmpty(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    auto* d = static_cast<TSevenSegments*>(InsertDevice(k, dkSevenSegments));
    QVERIFY(d);
    if (!d->Decoder) {
      d->DecoderButton->Down = true;
      d->SwitchDecoder();
    }
    QCOMPARE(d->InputPanel().ClampCount(), 4);
    struct TMiddle {
      int X, Y;
    };
    // The middle of each segment a..g in element coordinates: the grid of 17-pixel cells.
    auto middle = [](int segment, int left) {
      const int col[] = {0, 1, 1, 0, 0, 0, 0}, row[] = {0, 0, 1, 2, 1, 0, 1};
      const bool horizontal = segment == 0 || segment == 3 || segment == 6;
      const int x = left + col[segment] * 17, y = 30 + row[segment] * 17;
      return horizontal ? TMiddle{x + 9, y} : TMiddle{x, y + 9};
    };
    const int panelRight = d->InputPanel().Left + d->InputPanel().Width;
    for (const int value : {8, 12, 14, 15}) {
      for (int i = 0; i < 4; ++i) SetValue(d->InputPanel().Clamp(i), (value >> i) & 1 ? HIGH : LOW);
      const QImage image = Picture(form);
      const int ex = k.Board->Left + d->Left, ey = k.Board->Top + d->Top;
      const QColor background = image.pixelColor(ex + d->Width - 3, ey + d->Height - 3);
      // Where the left segments are: the first column right of the panel with a black pixel.
      int left = -1;
      for (int x = panelRight; x < d->Width && left < 0; ++x)
        if (image.pixelColor(ex + x, ey + 30 + 9) == QColor(0, 0, 0)) left = x;
      QVERIFY2(left > panelRight,
               qPrintable(QString("value %1: f not beside the panel").arg(value)));
      for (int seg = 0; seg < 7; ++seg) {
        const bool lit = TSevenSegments::DecoderTable[value * 7 + seg] != 0;
        const TMiddle m = middle(seg, left);
        const QColor seen = image.pixelColor(ex + m.X, ey + m.Y);
        QVERIFY2(
            seen == (lit ? QColor(0, 0, 0) : background),
            qPrintable(QString("value %1 segment %2: %3").arg(value).arg(seg).arg(seen.name())));
      }
    }
  }

  void BitsOnTheGridAreEditedWithTheMouse() {
    // The shift register and the RAM samples: a double click inverts the bit under the mouse,
    // a right press shows the word under it in the element's status line (no context menu);
    // a double click beyond the last word changes nothing.
    for (const char* sample : {"shiftreg.qel", "ram.qel"}) {
      TFormQEL form;
      Open(form, sample);
      TSchieber* s = GridElement(form);
      QVERIFY2(s && s->WordGrid, sample);
      QVERIFY(!s->Words.empty());
      QWidget* view = form.Canvas()->viewport();
      const QPoint grid = OriginOf(s->WordGrid);
      // Word FirstVisible (column 0), bit 2.
      const QPoint bit2 = grid + QPoint(8, 2 * 16 + 8);
      const std::size_t word = static_cast<std::size_t>(s->FirstVisible);
      const std::uint32_t before = s->Words[word];
      QTest::mouseDClick(view, Qt::LeftButton, {}, bit2);
      QCOMPARE(s->Words[word], before ^ 4u);
      QVERIFY(s->DataModified);
      QTest::mouseDClick(view, Qt::LeftButton, {}, bit2);
      QCOMPARE(s->Words[word], before);

      QTest::mousePress(view, Qt::RightButton, {}, bit2);
      QApplication::processEvents();
      QVERIFY(s->Inspecting);
      const QString status = QString::fromStdString(s->StatusLine->Caption);
      QVERIFY2(status.contains(QString("@%1h=").arg(word, 0, 16).toUpper()) ||
                   status.contains(QString("@%1h=").arg(word, 0, 16)),
               qPrintable(status));
      QVERIFY(!AnyContextMenuOpen(form));
      QTest::mouseRelease(view, Qt::RightButton, {}, bit2);
      QVERIFY(!s->Inspecting);
      QVERIFY(!AnyContextMenuOpen(form));

      // Beyond the words (when the grid shows more columns than there are words) or on the
      // last column: nothing breaks, no other word changes.
      const TWordList words = s->Words;
      const QPoint last = grid + QPoint(s->WordGrid->Width - 4, s->WordGrid->Height - 4);
      QTest::mouseDClick(view, Qt::LeftButton, {}, last);
      std::size_t differing = 0;
      for (std::size_t i = 0; i < words.size(); ++i) differing += words[i] != s->Words[i];
      QVERIFY(differing <= 1);
      QCOMPARE(s->Words.size(), words.size());
    }
  }

  void TextsAreNotCutOff() {
    TFormQEL form;
    QTemporaryDir dir;
    const QString file = EightInputMeter(dir.path());
    QVERIFY(!file.isEmpty());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.resize(1000, 700);
    QVERIFY(form.LoadStartFile(file.toStdString()));
    TGUIDeviceLst& k = *form.Window.Circuit;
    // The meter's read-outs, as measured in the font they are drawn in, have room.
    QImage image(form.Canvas()->viewport()->size(), QImage::Format_RGB32);
    QPainter qp(&image);
    TTextRoom painter(qp);
    TCircuitRenderer renderer;
    renderer.Circuit = &k;
    renderer.LineBox = k.LinePaintBox;
    renderer.Lines = &k.LineCache;
    renderer.Paint(painter, form.Window.Area, {0, 0, image.width(), image.height()});
    qp.end();
    for (const char* text : {"ABh", "171d"}) {
      QVERIFY2(painter.Texts.count(text), text);
      const auto room = painter.Texts[text];
      QVERIFY2(room.Needed <= room.Room,
               qPrintable(QString("%1: %2 of %3").arg(text).arg(room.Needed).arg(room.Room)));
    }
    // Status fields grow to their text.
    for (const std::string text : {":::: Timeout ::::", "y: ABh (171d)   x: FFFFh (65535d)"}) {
      form.Host.SetStatusField(4, text);
      QLabel* field = form.StatusLabel(4);
      QVERIFY(field->sizeHint().width() >=
              field->fontMetrics().horizontalAdvance(QString::fromStdString(text)));
      QApplication::processEvents();
      QVERIFY(field->width() >=
              field->fontMetrics().horizontalAdvance(QString::fromStdString(text)));
    }
  }

  void ACutClampNameHasATooltipAndTheSplitterIsEasyToGrab() {
    TFormQEL form;
    ShowEmpty(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    form.Action("ActionCreateINClamp")->trigger();
    form.Action("ActionCreateINClamp")->trigger();
    QApplication::processEvents();
    TClamp* longName = k.InputPanel->Clamp(0);
    longName->Caption = "clock_of_the_counter";
    QWidget* view = form.Canvas()->viewport();
    auto tip = [&](const TClamp* c) {
      const QPoint at = OriginOf(c) + QPoint(c->Width / 2, c->Height / 2);
      QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
      QApplication::sendEvent(view, &help);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tip(k.InputPanel->Clamp(1)), QString());
    QCOMPARE(tip(longName), QString("clock_of_the_counter"));
    // A press one pixel left of the splitter (on the panel's edge) grabs it: no Set Input,
    // the panel follows the drag.
    const TControl* splitter = k.LeftSplitter;
    QVERIFY(splitter->Visible);
    const int width = k.InputPanel->Width;
    const QPoint from = OriginOf(splitter) + QPoint(-1, splitter->Height / 2);
    TAcceptInputs answers;
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(20, 0)),
                     view->mapToGlobal(QPointF(from + QPoint(20, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(20, 0));
    QApplication::processEvents();
    QCOMPARE(answers.Accepted, 0);
    QVERIFY2(k.InputPanel->Width > width + 10,
             qPrintable(QString("%1 -> %2").arg(width).arg(k.InputPanel->Width)));
  }

  void NoStaleTextsAfterPasteAndChangeKind() {
    TFormQEL form;
    Open(form, "counter4.qel");
    TGUIDeviceLst& k = *form.Window.Circuit;
    // Counted to 2 first: the paste pulses the counter's reset, so its outputs change.
    TAcceptInputs answers;
    for (int run = 0; run < 2; ++run) {
      PressF4(form);
      QVERIFY(WaitFor([&] { return !form.Window.Clock->TimerOn(); }));
    }
    QVERIFY(k.OutputPanel->ReadValue() != 0);
    form.Action("ActionMarkAll")->trigger();
    form.Action("ActionCopy")->trigger();
    QApplication::processEvents();
    QVERIFY(form.Action("ActionPaste")->isEnabled());
    form.Action("ActionPaste")->trigger();
    QApplication::processEvents();
    // The panel captions show the words the clamps hold now.
    for (TClampPanel* panel : {k.InputPanel, k.OutputPanel}) {
      QVERIFY(panel->PanelCaption);
      const std::string word = HexText(static_cast<std::uint32_t>(panel->ReadValue())) + "h";
      QCOMPARE(QString::fromStdString(panel->PanelCaption->Caption), QString::fromStdString(word));
    }
    // "Change to: xor" on a gate describes it in field 0; field 3 stays empty.
    TNOR* gate = nullptr;
    for (TCustomDevice* d : k.Items())
      if (d->IsGate()) gate = d->AsGate();
    QVERIFY(gate);
    k.UnselectAll();
    k.Current = gate;
    form.PrepareContextMenu("popChangeKind", gate);
    form.Action("ActionChangeToXor") ? form.Action("ActionChangeToXor")->trigger()
                                     : ChangeGateKinds(k, dkXor);
    QCOMPARE(gate->Kind, std::uint8_t{dkXor});
    QCOMPARE(form.StatusLabel(0)->text(), QString("#%1 xor").arg(gate->Id));
    QCOMPARE(form.StatusLabel(3)->text().trimmed(), QString());
  }

  void MenusHaveTheirOwnMnemonicsAndEscCancelsAConnectionDrag() {
    TFormQEL form;
    ShowEmpty(form);
    // Every top-level menu has its own Alt key.
    QSet<QChar> keys;
    for (QAction* a : form.menuBar()->actions()) {
      const int amp = a->text().indexOf('&');
      QVERIFY2(amp >= 0 && amp + 1 < a->text().size(), qPrintable(a->text()));
      const QChar key = a->text().at(amp + 1).toLower();
      QVERIFY2(!keys.contains(key), qPrintable(a->text()));
      keys.insert(key);
    }
    QVERIFY(keys.contains('l'));
    // A connection dragged from a gate output onto another gate's input, Esc, release: no
    // connection, nothing modified.
    TGUIDeviceLst& k = *form.Window.Circuit;
    auto* a = static_cast<TNOR*>(InsertDevice(k, dkNor));
    auto* b = static_cast<TNOR*>(InsertDevice(k, dkNor));
    a->Left = 41;
    a->Top = 41;
    b->Left = 201;
    b->Top = 121;
    k.UpdateScrollRange();
    k.DrawConnections();
    k.SetModified(false);
    form.RefreshState();
    QApplication::processEvents();
    QWidget* view = form.Canvas()->viewport();
    const QPoint from = OriginOf(a->Out) + QPoint(a->Out->Width / 2, a->Out->Height / 2);
    const QPoint to = OriginOf(b->In0) + QPoint(b->In0->Width / 2, b->In0->Height / 2);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    for (const QPoint at : {(from + to) / 2, to}) {
      QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view, &move);
    }
    QVERIFY(k.DropTarget == b->In0);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    TypeInto(form, Qt::Key_Escape);
    QVERIFY(!k.ConnectionDragActive);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    QVERIFY(b->In0->Source == nullptr);
    QVERIFY(!k.Modified);
  }

  void WidgetsOfCoveredElementsStayUnderWhatCoversThem() {
    TFormQEL form;
    ShowEmpty(form);
    TGUIDeviceLst& k = *form.Window.Circuit;
    auto* display = static_cast<TSevenSegments*>(InsertDevice(k, dkSevenSegments));
    display->Left = 201;
    display->Top = 41;
    // Inserted later, so above the display in the child order.
    auto* reg = static_cast<TSchieber*>(InsertDevice(k, dkShiftRegister));
    QVERIFY(display && reg);
    auto place = [&](int left, int top) {
      reg->Left = left;
      reg->Top = top;
      k.UpdateScrollRange();
      form.Canvas()->LayOutArea();
      form.Canvas()->SyncOverlays();
      return form.Canvas()->OverlayOf(display->DecoderButton);
    };
    // Apart: the "d" button is a widget of its own, shown whole.
    QWidget* button = place(401, 201);
    QVERIFY(button && button->isVisible());
    QVERIFY(button->mask().isEmpty());
    // The register over the whole display: the button is not seen.
    button = place(display->Left - 8, display->Top - 8);
    QVERIFY(reg->Width > display->Width && reg->Height > display->Height);
    QVERIFY(!button || !button->isVisible());
    // Over its left half only: the button shows only its uncovered part.
    const int buttonLeft = display->Left + display->DecoderButton->Left;
    button = place(buttonLeft + 6 - reg->Width, display->Top - 8);
    QVERIFY(button && button->isVisible());
    QVERIFY(!button->mask().isEmpty());
    QVERIFY(!button->mask().contains(QPoint(1, 1)));
    QVERIFY(button->mask().contains(QPoint(button->width() - 2, 1)));
  }
};

QTEST_MAIN(UsageTest)
#include "usage_test.moc"

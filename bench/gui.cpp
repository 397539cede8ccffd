// Painting the desktop program's canvas on a generated circuit of 10,000 gates (100 columns by
// 100 rows on the snap grid, each gate reading two gates of the column before it, 20,000
// connection segments): one full repaint of the visible part into an image of the viewport's
// size, and one move event of a dragged element through the canvas widget with the repaint
// the event loop does after it (what a drag costs per mouse move). Run on Qt's offscreen
// platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <random>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/engine.h"
#include "core/nor.h"
#include "editor/canvas.h"
#include "gui/canvaswidget.h"
#include "gui/uqel.h"
#include "guimain.h"

namespace {

using namespace qel;

constexpr int Columns = 100;
constexpr int Rows = 100;
constexpr int StepX = 96;
constexpr int StepY = 72;

struct TBenchWindow {
  TBenchWindow() {
    Form.resize(1280, 860);
    Form.show();
    TGUIDeviceLst& k = *Form.Window.Circuit;
    std::mt19937 rng(7);
    std::vector<TNOR*> gates;
    for (int c = 0; c < Columns; ++c)
      for (int r = 0; r < Rows; ++r) {
        auto* g = new TNOR(k.Board, Form.Ctx, k.NextId(), static_cast<std::uint8_t>(rng() % 5), &k);
        g->Left = 9 + c * StepX;
        g->Top = 9 + r * StepY;
        g->Visible = true;
        k.Add(g);
        gates.push_back(g);
      }
    // Each gate reads two gates of the column before.
    for (int c = 1; c < Columns; ++c)
      for (int r = 0; r < Rows; ++r) {
        TNOR* g = gates[static_cast<std::size_t>(c * Rows + r)];
        TNOR* a = gates[static_cast<std::size_t>((c - 1) * Rows + static_cast<int>(rng() % Rows))];
        TNOR* b = gates[static_cast<std::size_t>((c - 1) * Rows + r)];
        g->In0->Source = a->Out;
        g->In1->Source = b->Out;
      }
    Ctx().StructureChanged();
    Recalculate(k);
    Form.Canvas()->LayOutArea();
    // The middle of the circuit.
    SetScrollPos(k, Columns * StepX / 2, Rows * StepY / 2);
    k.DrawConnections();
    Form.Canvas()->SyncOverlays();
  }
  TAppContext& Ctx() { return Form.Ctx; }
  TFormQEL Form;
};

void BM_RepaintVisibleCanvas10k(benchmark::State& state) {
  TBenchWindow w;
  TCanvasWidget& canvas = *w.Form.Canvas();
  const QSize size = canvas.viewport()->size();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    canvas.PaintArea(p, QRect(QPoint(0, 0), size));
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["width"] = size.width();
  state.counters["height"] = size.height();
}
BENCHMARK(BM_RepaintVisibleCanvas10k)->Unit(benchmark::kMillisecond);

// Counts the paint events of a widget.
class TPaintCounter : public QObject {
 public:
  int Paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return QObject::eventFilter(watched, event);
  }
};

// `repaint`: 1 lets the event loop paint what the event asked for after each event, as the
// screen does (the widget repaints only the spots that changed: the element's old and new
// places and the moved lines); 0 measures the event alone (moving, snapping, redrawing the
// connections).
void BM_MoveElement10k(benchmark::State& state) {
  const bool repaint = state.range(0) != 0;
  TBenchWindow w;
  TGUIDeviceLst& k = *w.Form.Window.Circuit;
  TCanvasWidget& canvas = *w.Form.Canvas();
  QWidget* view = canvas.viewport();
  const QSize size = view->size();
  // The gate nearest the middle of the view, grabbed by its body.
  TCustomDevice* grabbed = nullptr;
  for (TCustomDevice* d : k.Items())
    if (k.Board->Left + d->Left > size.width() / 2 && k.Board->Top + d->Top > size.height() / 2) {
      grabbed = d;
      break;
    }
  const QPointF at(k.Board->Left + grabbed->Left + 24, k.Board->Top + grabbed->Top + 12);
  auto send = [view](QEvent::Type type, QPointF pos, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, view->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  };
  send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  QApplication::processEvents();
  TPaintCounter counter;
  view->installEventFilter(&counter);
  int step = 0;
  for (auto _ : state) {
    // Back and forth by one grid step, so that every event moves the element.
    const QPointF to = at + QPointF((++step % 2) * 8, 0);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    if (repaint) QApplication::processEvents();
  }
  view->removeEventFilter(&counter);
  send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  state.counters["segments"] = static_cast<double>(k.LineCache.size());
  // One paint per move event shows that the repaint was measured, not left for later.
  state.counters["paints"] = benchmark::Counter(counter.Paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MoveElement10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }

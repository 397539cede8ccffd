// Painting the desktop program's canvas: one full repaint of the visible part of a generated
// circuit of 10,000 gates (100 columns by 100 rows on the snap grid, each gate reading two
// gates of the column before it), with its 20,000 connection segments in the line cache.
// Run on Qt's offscreen platform into an image of the viewport's size.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <random>

#include "core/clamp.h"
#include "core/engine.h"
#include "core/nor.h"
#include "gui/canvaswidget.h"
#include "gui/uqel.h"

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
    // Each gate reads two gates of the column before; the cache holds one segment per wire, as
    // a connection redraw leaves it.
    for (int c = 1; c < Columns; ++c)
      for (int r = 0; r < Rows; ++r) {
        TNOR* g = gates[static_cast<std::size_t>(c * Rows + r)];
        TNOR* a = gates[static_cast<std::size_t>((c - 1) * Rows + static_cast<int>(rng() % Rows))];
        TNOR* b = gates[static_cast<std::size_t>((c - 1) * Rows + r)];
        g->In0->Source = a->Out;
        g->In1->Source = b->Out;
        for (auto [reader, driver] : {std::pair{g->In0, a}, std::pair{g->In1, b}}) {
          TSegment s;
          s.X1 = driver->Left + driver->Width - 1;
          s.Y1 = driver->Top + 15 + 8;
          s.X2 = g->Left - 1;
          s.Y2 = g->Top + reader->Top + 8 - (reader->Top <= 1 ? 1 : 0);
          k.LineCache.push_back(s);
        }
      }
    Recalculate(k);
    Form.Canvas()->LayOutArea();
    // The middle of the circuit.
    Form.Canvas()->ScrollBy(Columns * StepX / 2, Rows * StepY / 2);
    Form.Canvas()->SyncOverlays();
  }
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

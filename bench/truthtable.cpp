// The status table window with the largest table it shows (16 inputs, 65,536 rows): sorting
// by a column as a header click does, and the text "Copy" puts on the clipboard. Making the
// table of the 8-bit adder sample (16 inputs): headless, as the command-line tool does, and,
// where the desktop program is built, through the main window's command with its question
// answered, as F3 does (the two should cost the same).

#include <benchmark/benchmark.h>

#include <string>

#include "benchsession.h"
#include "core/appcontext.h"
#include "core/windowhooks.h"
#include "platform/scriptedhost.h"
#include "statustable/statustable.h"
#include "statustable/truthtablewindow.h"

#ifdef QEL_BENCH_WINDOW
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "gui/uqel.h"
#include "guimain.h"
#endif

namespace {

using namespace qel;

// The table of a 16-input, 16-output circuit whose output is a scrambled input, kept the way
// a circuit's table is made (rows as numbers and bits, header texts stored).
void Fill(TStatusTable& t) {
  const int n = 16, m = 16, rows = 1 << n;
  t.ResizeCircuit(n, m, rows + 1);
  t.Cell(0, 0).Value = 1;
  for (int b = 1; b <= n; ++b) t.Cell(b, 0).Text = "x" + std::to_string(n - b);
  t.Cell(n + 1, 0).Value = 1;
  for (int b = 0; b < m; ++b) t.Cell(n + 2 + b, 0).Text = "y" + std::to_string(m - 1 - b);
  for (int c = 0; c < rows; ++c) {
    const auto out = static_cast<std::uint32_t>((c * 40503u) & 0xFFFF);
    t.SetCircuitRow(c + 1, c, static_cast<std::int32_t>(out));
    for (int b = 0; b < n; ++b) t.SetBit(b + 1, c + 1, (c >> (n - 1 - b)) & 1);
    for (int b = 0; b < m; ++b) t.SetBit(n + 2 + b, c + 1, (out >> (m - 1 - b)) & 1);
  }
}

// Sorting by column 17 (the output value, an integer) or column 20 (a bit column, text).
void BM_SortLargestTable(benchmark::State& state) {
  TScriptedHost host;
  TAppContext ctx(host);
  TWindowHooks hooks;
  TFormTruthTable form(ctx, hooks);
  Fill(form.Table);
  const int column = static_cast<int>(state.range(0));
  bool ascending = true;
  for (auto _ : state) {
    form.Sort(column, ascending);
    ascending = !ascending;
  }
  state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_SortLargestTable)->ArgName("column")->Arg(17)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_CopyLargestTable(benchmark::State& state) {
  TScriptedHost host;
  TAppContext ctx(host);
  TWindowHooks hooks;
  TFormTruthTable form(ctx, hooks);
  Fill(form.Table);
  for (auto _ : state) benchmark::DoNotOptimize(form.CopyText());
  state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_CopyLargestTable)->Unit(benchmark::kMillisecond);

const std::string Adder8 = std::string(QEL_SAMPLES_DIR) + "/adder8.qel";

void BM_Adder8TableHeadless(benchmark::State& state) {
  TBenchSession s;
  if (!s.Open(Adder8)) {
    state.SkipWithError("adder8 not loaded");
    return;
  }
  for (auto _ : state) {
    TStatusTable table;
    if (MakeCircuitTable(s.Circuit(), s.Circuit(), s.Window, table, false) != TTableOutcome::Shown)
      state.SkipWithError("no table");
    benchmark::DoNotOptimize(table.RowCount());
  }
  state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_Adder8TableHeadless)->Unit(benchmark::kMillisecond);

#ifdef QEL_BENCH_WINDOW
// F3 in the main window on the offscreen platform: the question about the 65,536 rows is
// answered Yes as soon as it shows, the finished table is counted instead of shown.
void BM_Adder8TableWindow(benchmark::State& state) {
  TFormQEL form;
  form.resize(1000, 700);
  form.show();
  if (!form.LoadStartFile(Adder8)) {
    state.SkipWithError("adder8 not loaded");
    return;
  }
  QApplication::processEvents();
  int shown = 0;
  form.TruthTable->ShowModal = [&shown] { ++shown; };
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      if (box->button(QMessageBox::Yes)) box->button(QMessageBox::Yes)->click();
  });
  answer.start(1);
  for (auto _ : state) form.Action("ActionShowTruthTable")->trigger();
  if (shown != state.iterations()) state.SkipWithError("the table was not made every time");
  state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_Adder8TableWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

#ifdef QEL_BENCH_WINDOW
int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
#else
BENCHMARK_MAIN();
#endif

#include "editor/connections.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/single.h"
#include "editor/canvas.h"
#include "editor/guidevicelst.h"

namespace qel {

namespace {

const TSingle* SingleOf(const TCustomDevice* w) {
  if (!w || !w->IsMakro()) return nullptr;
  const auto* m = static_cast<const TMAKRO*>(w);
  return m->IsSingle() ? static_cast<const TSingle*>(m) : nullptr;
}

int Top(const TControl* c) { return c ? c->Top : 0; }

void DriverEnd(const TClamp* c, TSegment& s) {
  const TCustomDevice* w = VisibleOwner(c);
  if (!w) return;
  if (const TSingle* single = SingleOf(w)) {
    s.DriverCompact = single->Compact;
    s.DriverFlipped = single->Flipped;
    s.X1 = single->Flipped ? w->Left - 1
                           : (single->Compact ? w->Left + w->Width : w->Left + w->Width - 1);
    s.Y1 = Top(c->Parent()) + w->Top + c->Top - (single->Compact ? 0 : 2);
  } else if (w->IsMakro()) {
    s.X1 = w->Left + w->Width - 1;
    s.Y1 = Top(c->Parent()) + w->Top + c->Top + c->Height / 2;
  } else if (c->IsTopLevel) {
    s.X1 = LeftEdgeMarker;
    s.Y1 = c->Top + c->Height / 2;
  } else if (w->IsGate()) {
    s.X1 = w->Left + w->Width - 1;
    s.Y1 = w->Top + c->Top + c->Height / 2;
  }
}

void ReaderEnd(const TGUIDeviceLst& shown, const TClamp* c, TSegment& s) {
  const TCustomDevice* w = VisibleOwner(c);
  if (!w) return;
  if (const TSingle* single = SingleOf(w)) {
    s.ReaderCompact = single->Compact;
    s.ReaderFlipped = single->Flipped;
    s.X2 = single->Flipped ? (single->Compact ? w->Left + w->Width : w->Left + w->Width - 1)
                           : w->Left - 1;
    s.Y2 = Top(c->Parent()) + w->Top + c->Top - (single->Compact ? 0 : 2);
  } else if (w->IsMakro()) {
    s.X2 = w->Left - 1;
    s.Y2 = Top(c->Parent()) + w->Top + c->Top + c->Height / 2;
  } else if (c->IsTopLevel) {
    s.X2 = shown.Board->Width - 1;
    s.Y2 = c->Top + c->Height / 2;
  } else if (w->IsGate()) {
    s.X2 = w->Left - 1;
    s.Y2 = w->Top + c->Top + c->Height / 2 - (c->Top <= 1 ? 1 : 0);
  }
}

TColor LineColor(const TGUIDeviceLst& shown, const TSchemeColors& lines, const TClamp* driver,
                 const TClamp* reader) {
  const bool high = GetValue(driver) != LOW;
  if (shown.View.ColoredConnections && shown.Current) {
    const bool in = Owner(reader) == shown.Current;
    const bool out = Owner(driver) == shown.Current;
    if (in && out) return Rgb(255, 0, 0);
    if (in) return high ? Rgb(0, 0, 255) : lines.LowIntoCurrent;
    if (out) return high ? Rgb(255, 0, 255) : lines.LowOutOfCurrent;
  }
  return high ? lines.HighLine : lines.LowLine;
}

// A reader of an element, with the sort key of its place in the collection order.
struct TReaderEntry {
  int Group;   // input clamp j: j; element i: inputs + i
  int Output;  // the driver's position among its element's outputs
  int Place;   // the reader's position on its element
  const TClamp* Reader;
};

// The readers of element `b` and the key of each; `groupOf` tells the driver's group (0 for a
// clamp that drives nothing of this circuit).
template <class GroupOf>
void ReadersOf(TCustomDevice* b, GroupOf groupOf, std::vector<TReaderEntry>& out) {
  auto add = [&](const TClamp* r, int place) {
    const TClamp* src = r->Source;
    if (!src) return;
    const int g = groupOf(src);
    if (g > 0) out.push_back({g - 1, std::max(src->Number, 0), place, r});
  };
  if (TNOR* g = b->AsGate()) {
    add(g->In0, 0);
    add(g->In1, 1);
  } else if (TMAKRO* m = b->AsMakro()) {
    TClampPanel& in = m->InputPanel();
    for (int k = 0; k < in.ClampCount(); ++k) add(in.Clamp(k), k);
  }
}

TSegment Segment(const TGUIDeviceLst& shown, const TSchemeColors& lines, const TClamp* driver,
                 const TClamp* reader) {
  TSegment s;
  DriverEnd(driver, s);
  ReaderEnd(shown, reader, s);
  s.Color = LineColor(shown, lines, driver, reader);
  return s;
}

}  // namespace

TSegment MakeSegment(const TGUIDeviceLst& shown, const TClamp* driver, const TClamp* reader) {
  return Segment(shown, SchemeColors(shown.View.Scheme), driver, reader);
}

void DragStartPoint(const TGUIDeviceLst& shown, const TClamp* driver, int& x, int& y) {
  TSegment s;
  DriverEnd(driver, s);
  (void)shown;
  x = s.X1 == LeftEdgeMarker ? 0 : s.X1;
  y = s.Y1;
}

void CollectConnections(TGUIDeviceLst& shown, TLineCache& out) {
  out.clear();
  TClampPanel& xs = *shown.InputPanel;
  TClampPanel& ys = *shown.OutputPanel;
  const int nx = xs.ClampCount();
  const int n = shown.Count();
  // Every driver of this circuit gets its group + 1 in its scratch counter (0: none), and the
  // counter is checked against the driver's place, so a stale count never misleads.
  auto forEachDriver = [&](auto fn) {
    for (int j = 0; j < nx; ++j) fn(xs.Clamp(j), j + 1);
    for (int i = 0; i < n; ++i) {
      TCustomDevice* a = shown.Item(i);
      if (TNOR* g = a->AsGate()) {
        fn(g->Out, nx + i + 1);
      } else if (TMAKRO* m = a->AsMakro()) {
        TClampPanel& o = m->OutputPanel();
        for (int k = 0; k < o.ClampCount(); ++k) fn(o.Clamp(k), nx + i + 1);
      }
    }
  };
  forEachDriver([](TClamp* c, int group) { c->FanOutCount = group; });
  auto groupOf = [&](const TClamp* src) -> int {
    const int g = src->FanOutCount;
    if (g <= 0 || g > nx + n) return 0;
    if (g <= nx) return xs.Clamp(g - 1) == src ? g : 0;
    const TCustomDevice* a = shown.Item(g - nx - 1);
    const TControl* p = src->Parent();
    if (p == a) return g;
    return p && p->Parent() == a ? g : 0;
  };

  // Scratch kept between redraws (the user-interface thread only, never re-entered): a redraw
  // after every settle then allocates nothing once the lists have grown.
  static thread_local std::vector<TReaderEntry> entries, one;
  static thread_local std::vector<int> start;
  static thread_local std::vector<const TReaderEntry*> sorted;
  entries.clear();
  for (int i = 0; i < n; ++i) {
    one.clear();
    ReadersOf(shown.Item(i), groupOf, one);
    // Within one reading element: by driver, then the driver's output, then the reader.
    std::sort(one.begin(), one.end(), [](const TReaderEntry& a, const TReaderEntry& b) {
      if (a.Group != b.Group) return a.Group < b.Group;
      if (a.Output != b.Output) return a.Output < b.Output;
      return a.Place < b.Place;
    });
    entries.insert(entries.end(), one.begin(), one.end());
  }
  // Stable counting sort by driver group keeps the reading elements in list order.
  start.assign(static_cast<std::size_t>(nx + n + 1), 0);
  for (const TReaderEntry& e : entries) ++start[static_cast<std::size_t>(e.Group) + 1];
  for (std::size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
  sorted.resize(entries.size());
  for (const TReaderEntry& e : entries) sorted[static_cast<std::size_t>(start[e.Group]++)] = &e;

  const TSchemeColors lines = SchemeColors(shown.View.Scheme);
  out.reserve(entries.size() + static_cast<std::size_t>(ys.ClampCount()));
  for (const TReaderEntry* e : sorted)
    out.push_back(Segment(shown, lines, e->Reader->Source, e->Reader));
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < ys.ClampCount(); ++k) {
      const TClamp* y = ys.Clamp(k);
      if (!y->Source) continue;
      const int g = groupOf(y->Source);
      if (g == 0) continue;
      // Element drivers first, input clamps x after them.
      if ((pass == 0) == (g > nx)) out.push_back(Segment(shown, lines, y->Source, y));
    }
  }
  forEachDriver([](TClamp* c, int) { c->FanOutCount = 0; });

  // A line ending on a single clamp element colours its bottom border.
  for (const TReaderEntry& e : entries) {
    if (TSingle* s = e.Reader->SingleOwner;
        s && e.Reader == s->InClamp() && VisibleOwner(e.Reader) == s)
      s->BottomLineColor = s->Compact
                               ? (GetValue(e.Reader->Source) ? lines.HighLine : lines.LowLine)
                               : Rgb(128, 128, 128);
  }
}

void TGUIDeviceLst::DrawConnections(bool skipErase) {
  if (Ctx.Shown != this || fJustClearing || Ctx.Loading || Ctx.Headless || DrawDepth != 0) return;
  // A redraw asked for while one runs (from a repaint it causes) is dropped.
  struct TDepthGuard {
    int& Depth;
    ~TDepthGuard() { --Depth; }
  } guard{++DrawDepth};
  EnsureLayout(*this);
  // The list of two redraws ago is refilled, so its memory is reused.
  TLineCache& fresh = SpareCache;
  CollectConnections(*this, fresh);
  if (fJustClearing) return;
  ChangedSegments.clear();
  ErasedSegments.clear();
  if (!skipErase) {
    for (std::size_t i = 0; i < LineCache.size(); ++i)
      if (i >= fresh.size() || !fresh[i].SamePlace(LineCache[i])) {
        ChangedSegments.push_back(static_cast<int>(i));
        ErasedSegments.push_back(LineCache[i]);
      }
  }
  LineCache.swap(SpareCache);
  // The start hint shows on the empty canvas and is given up for good once an element is drawn.
  if (BackgroundText.empty() && (StartHintActive || !StartHint.empty())) {
    StartHintActive = Count() == 0 && !StartHint.empty();
    if (!StartHintActive) StartHint.clear();
  }
  ++RedrawCount;
  Ctx.Host.Invalidate(LinePaintBox);
}

}  // namespace qel

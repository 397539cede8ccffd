/*
 * Watches output levels across settle passes and turns the elements whose outputs changed into id
 * paths and text. On the first Pass, Collect flattens the element tree once into nodes, each
 * linked to its parent's index, and into output records of clamp, node and last level. Each later
 * Pass only compares levels. Changed follows the parent links to rebuild each marked node's path.
 */
#include "core/oscillation.h"

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/langconsts.h"
#include "core/makro.h"
#include "core/nor.h"

namespace qel {

void TOscillationWatch::Collect(TDeviceLst& k, int parent) {
  for (int i = 0; i < k.Count(); ++i) {
    TCustomDevice* d = k.Item(i);
    if (TNOR* g = d->AsGate()) {
      // The node is pushed first, so fNodes.size() - 1 is the index of this node.
      fNodes.push_back({d->Id, parent, d->Kind});
      fOutputs.push_back({g->Out, static_cast<int>(fNodes.size()) - 1, g->Out->Value});
    } else if (TMAKRO* m = d->AsMakro()) {
      // A single clamp only passes a level on: the loop is made of what drives it.
      if (m->IsSingle()) continue;
      fNodes.push_back({d->Id, parent, d->Kind});
      const int node = static_cast<int>(fNodes.size()) - 1;
      if (m->IsPlainMakro()) {
        // A plain macro element is only a parent node; a change is charged to the inner element
        // that drives it.
        Collect(*m->Inner, node);
      } else {
        TClampPanel& out = *m->Inner->OutputPanel;
        for (int c = 0; c < out.ClampCount(); ++c)
          fOutputs.push_back({out.Clamp(c), node, out.Clamp(c)->Value});
      }
    }
  }
}

void TOscillationWatch::Pass(TDeviceLst& k) {
  if (!fStarted) {
    fStarted = true;
    Collect(k, -1);
    return;
  }
  for (TOutput& o : fOutputs) {
    // A mark is never cleared, so an output that changes and then changes back still leaves its
    // node marked.
    if (o.C->Value == o.Last) continue;
    o.Last = o.C->Value;
    fNodes[static_cast<std::size_t>(o.Node)].Changed = true;
  }
}

std::vector<TOscillator> TOscillationWatch::Changed() const {
  std::vector<TOscillator> list;
  for (const TNode& n : fNodes) {
    if (!n.Changed) continue;
    TOscillator o;
    o.Kind = n.Kind;
    // The loop walks up through the parents and inserts each id at the front, so the chain 2 > 7 >
    // 3 gives the path 2, 7, 3. A Parent of -1 ends the loop before it indexes the vector.
    for (const TNode* p = &n;; p = &fNodes[static_cast<std::size_t>(p->Parent)]) {
      o.Path.insert(o.Path.begin(), p->Id);
      if (p->Parent < 0) break;
    }
    list.push_back(std::move(o));
  }
  return list;
}

std::string OscillatorText(const TOscillator& o, const TAppContext& ctx) {
  std::string text;
  for (int id : o.Path) text += (text.empty() ? "" : "/") + std::to_string(id);
  const std::string kind = DeviceKindName(o.Kind, ctx.Msgs, ctx.Consts);
  // A kind with no name, such as 5 (macro), is shown as "element".
  return text + " " + (kind.empty() ? std::string("element") : kind);
}

std::string OscillatorList(const std::vector<TOscillator>& list, const TAppContext& ctx,
                           std::size_t max) {
  std::string text;
  for (std::size_t i = 0; i < list.size() && i < max; ++i)
    text += (i ? ", " : "") + OscillatorText(list[i], ctx);
  // The ellipsis is appended only when some entries were left out.
  if (list.size() > max) text += ", …";
  return text;
}

}  // namespace qel

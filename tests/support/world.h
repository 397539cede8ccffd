#pragma once
// A window-less world for model tests: a scripted host, a context and a shown circuit, with
// helpers that build circuits the way the loader does (connections only set Source).

#include <memory>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/single.h"
#include "core/windowhooks.h"
#include "editor/guidevicelst.h"
#include "platform/scriptedhost.h"

namespace qel::test {

class TWorld {
 public:
  TWorld() : Ctx(Host), Root(nullptr, TControlKind::Panel) {
    Root.Visible = true;
    Ctx.EventIntervalMs = 0;  // every element lets events run, and they all reach the host
    Ctx.EventMask = 0;
    Circuit = std::make_unique<TGUIDeviceLst>(Ctx, &Root, Hooks);
  }

  TNOR* Gate(std::uint8_t kind, TDeviceLst* k = nullptr) {
    k = k ? k : Circuit.get();
    auto* g = new TNOR(k->Board, Ctx, k->NextId(), kind, k);
    g->Visible = k->Shown;
    k->Add(g);
    return g;
  }
  TSingle* Single(TDeviceLst* k = nullptr) {
    k = k ? k : Circuit.get();
    auto* s = new TSingle(k->Board, Ctx, k->NextId(), k);
    s->Visible = k->Shown;
    k->Add(s);
    return s;
  }
  // A macro element with an empty nested circuit of `ins` inputs and `outs` outputs.
  TMAKRO* Makro(int ins, int outs, TDeviceLst* k = nullptr) {
    k = k ? k : Circuit.get();
    auto* m = new TMAKRO(k->Board, Ctx, k->NextId(), "inner.qel", k);
    m->Visible = k->Shown;
    for (int i = 0; i < ins; ++i) m->Inner->InputPanel->AddClamp(false);
    for (int i = 0; i < outs; ++i) m->Inner->OutputPanel->AddClamp(false);
    k->Add(m);
    return m;
  }
  TClamp* X(TDeviceLst* k = nullptr) {
    k = k ? k : Circuit.get();
    return k->InputPanel->AddClamp(k->Shown);
  }
  TClamp* Y(TDeviceLst* k = nullptr) {
    k = k ? k : Circuit.get();
    return k->OutputPanel->AddClamp(k->Shown);
  }
  // Sets Source only, as the loader's raw wiring does; the engine is told the structure moved.
  static void Wire(TClamp* reader, TClamp* driver) {
    reader->Source = driver;
    reader->Ctx.StructureChanged();
  }
  // A nor gate whose output drives both its inputs through a single clamp: it never settles.
  TNOR* Ring(TDeviceLst* k = nullptr) {
    TNOR* g = Gate(dkNor, k);
    TSingle* s = Single(k);
    Wire(s->InClamp(), g->Out);
    Inverter(g, s->OutClamp());
    return g;
  }
  static void Inverter(TNOR* g, TClamp* driver) {
    Wire(g->In0, driver);
    Wire(g->In1, driver);
  }

  TScriptedHost Host;
  TAppContext Ctx;
  TWindowHooks Hooks;
  TControl Root;
  std::unique_ptr<TGUIDeviceLst> Circuit;
};

}  // namespace qel::test

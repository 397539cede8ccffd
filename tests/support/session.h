#pragma once
// A window with its circuit, as the desktop program has it, for the file tests. Files the
// program writes beside itself (clipboard, undo) go to a scratch folder.

#include <cstdlib>

#include "commands/circuitwindow.h"
#include "core/appcontext.h"
#include "core/nor.h"
#include "files/loader.h"
#include "platform/scriptedhost.h"
#include "tempdir.h"

namespace qel::test {

class TSession {
 public:
  TSession() : Ctx(Host), Window(Ctx) {
    Ctx.EventIntervalMs = 0;
    Ctx.EventMask = 0;
  }
  TGUIDeviceLst& Circuit() { return *Window.Circuit; }
  // Loads a circuit file as the start-up file is loaded.
  bool Open(const std::string& file) {
    return LoadFromFile(Circuit(), MakeLoadInfo(file, false, false, true, false));
  }
  // A gate at (left, top), wired later by setting Source.
  TNOR* Gate(std::uint8_t kind, int left, int top) {
    TGUIDeviceLst& k = Circuit();
    auto* g = new TNOR(k.Board, Ctx, k.NextId(), kind, &k);
    g->Visible = true;
    g->Left = left;
    g->Top = top;
    k.Add(g);
    return g;
  }
  TCustomDevice* ById(int id) {
    for (TCustomDevice* d : Circuit().Items())
      if (d->Id == id) return d;
    return nullptr;
  }

  TTempDir Dir;
  // Points the program's own files at the scratch folder before anything can write them.
  struct THome {
    explicit THome(const TTempDir& dir) { ::setenv("QEL_HOME", dir.Path.c_str(), 1); }
  } Home{Dir};
  TScriptedHost Host;
  TAppContext Ctx;
  TCircuitWindow Window;
};

}  // namespace qel::test

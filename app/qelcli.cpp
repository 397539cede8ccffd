// qel-cli: the headless tool. Runs circuits without a window and prints what the window would
// show.

#include <cstdio>
#include <cstring>
#include <string>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/nor.h"
#include "editor/guidevicelst.h"
#include "platform/numtext.h"
#include "platform/scriptedhost.h"

namespace {

using namespace qel;

int Usage() {
  std::fprintf(stderr,
               "usage: qel-cli demo\n"
               "  demo   settle a half adder built in code for every input word and print\n"
               "         x=<X> y=<Y> passes=<N> changed=<P> timeout=<T> per word\n");
  return 1;
}

void PrintState(TDeviceLst& k, int passes) {
  std::printf("x=%s y=%s passes=%d changed=%d timeout=%d\n",
              HexText(static_cast<std::uint32_t>(k.InputPanel->ReadValue())).c_str(),
              HexText(static_cast<std::uint32_t>(k.OutputPanel->ReadValue())).c_str(), passes,
              k.PassCount, passes >= PassLimit ? 1 : 0);
}

// A half adder: y0 = x0 xor x1, y1 = x0 and x1.
int Demo() {
  TScriptedHost host;
  host.EchoMessages = true;
  TAppContext ctx(host);
  TWindowHooks hooks;
  TControl area(nullptr, TControlKind::Panel);
  TGUIDeviceLst circuit(ctx, &area, hooks);
  TClamp* x0 = circuit.InputPanel->AddClamp(true);
  TClamp* x1 = circuit.InputPanel->AddClamp(true);
  TClamp* sum = circuit.OutputPanel->AddClamp(true);
  TClamp* carry = circuit.OutputPanel->AddClamp(true);
  auto gate = [&](std::uint8_t kind) {
    auto* g = new TNOR(circuit.Board, ctx, circuit.NextId(), kind, &circuit);
    g->Visible = true;
    circuit.Add(g);
    g->In0->Source = x0;
    g->In1->Source = x1;
    return g;
  };
  sum->Source = gate(dkXor)->Out;
  carry->Source = gate(dkAnd)->Out;
  PrintState(circuit, Recalculate(circuit));
  for (std::int32_t word = 0; word < 4; ++word) {
    circuit.InputPanel->WriteValue(word);
    PrintState(circuit, Recalculate(circuit));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "demo") == 0) return Demo();
  return Usage();
}

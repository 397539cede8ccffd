/*
 * Records a circuit's clamp levels as VCD text. Start walks the circuit depth-first with AddScope,
 * giving each scope an index and each clamp a wire with a base-94 code, then writes the header and
 * a full dump at time 0. Each reported pass, and each settle unless Passes is set, goes through
 * Takes, which ends the recording once the circuit was cleared, and then Sample, which writes the
 * changed wires under one "#t" line. When the context's free count moves, Resolve finds each
 * wire's clamp again from the stored scope path. Text collects in fBuf and is written once it
 * reaches 64 KiB, and in Start and Stop.
 */
#include "core/vcdrecorder.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>
#include <unordered_map>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/langconsts.h"
#include "core/makro.h"
#include "core/nor.h"
#include "platform/paths.h"

namespace qel {

namespace {

// FlushIfFull writes once fBuf holds this much; Start reserves 4096 bytes more so that one sample
// can run past the mark without reallocating.
constexpr std::size_t BufferSize = 1 << 16;

// A name a VCD reader splits nowhere: printable ASCII without blanks, and without the dots
// viewers take for a step down the hierarchy.
std::string VcdName(const std::string& s) {
  std::string name;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    name += u > 32 && u < 127 && c != '.' ? c : '_';
  }
  return name.empty() ? std::string("_") : name;
}

std::string Stem(const std::string& path) {
  std::string name = ExtractFileName(path);
  const std::size_t dot = name.rfind('.');
  // dot > 0 keeps a name that only starts with a dot, such as ".x", whole.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// Identifier codes: base 94 over the printable characters '!' to '~'.
std::string Code(std::size_t i) {
  // Least significant digit first: 0 gives "!", 93 gives "~", and 94 gives "!" followed by '"'.
  std::string code;
  do {
    code += static_cast<char>('!' + i % 94);
    i /= 94;
  } while (i > 0);
  return code;
}

TCustomDevice* ById(
    std::unordered_map<const TDeviceLst*, std::unordered_map<int, TCustomDevice*>>& maps,
    TDeviceLst& k, int id) {
  // Builds a circuit's id map on first use within one Resolve call; with duplicate ids the first
  // element found wins.
  auto [it, fresh] = maps.try_emplace(&k);
  if (fresh)
    for (TCustomDevice* d : k.Items()) it->second.emplace(d->Id, d);
  const auto found = it->second.find(id);
  return found == it->second.end() ? nullptr : found->second;
}

}  // namespace

TVcdRecorder::TVcdRecorder(TAppContext& ctx) : fCtx(ctx) {}

TVcdRecorder::~TVcdRecorder() {
  // Leaves the observer slot only if it still holds this recorder, then ends the file as Stop
  // does.
  if (fCtx.SettleObserver == this) fCtx.SettleObserver = nullptr;
  Stop();
}

void TVcdRecorder::AddScope(TDeviceLst& k, const std::string& name, int parent, int elementId) {
  // All of a scope's wires are added before its child scopes exist, so fWires stays grouped in
  // scope order, and parents always precede their children; Start and Resolve rely on both.
  const int scope = static_cast<int>(fScopes.size());
  fScopes.push_back({VcdName(name), parent, elementId, &k});
  auto wire = [&](TWhere where, int index, TClamp* c) {
    // Each wire's code comes from its position, so codes are distinct; Last starts as 'x' so the
    // first real level counts as a change.
    fWires.push_back({scope, where, index, c, 'x', Code(fWires.size())});
  };
  for (int i = 0; i < k.InputPanel->ClampCount(); ++i)
    wire(TWhere::Input, i, k.InputPanel->Clamp(i));
  for (int i = 0; i < k.OutputPanel->ClampCount(); ++i)
    wire(TWhere::Output, i, k.OutputPanel->Clamp(i));
  if (!fOptions.AllLevels) return;
  for (TCustomDevice* d : k.Items())
    if (TNOR* g = d->AsGate()) wire(TWhere::Gate, d->Id, g->Out);
  for (TCustomDevice* d : k.Items()) {
    TMAKRO* m = d->AsMakro();
    // Single clamps get no scope of their own.
    if (!m || m->IsSingle()) continue;
    const std::string what = m->IsPlainMakro() ? Stem(m->Inner->FileName)
                                               : DeviceKindName(d->Kind, fCtx.Msgs, fCtx.Consts);
    AddScope(*m->Inner, std::to_string(d->Id) + "_" + what, scope, d->Id);
  }
}

bool TVcdRecorder::Start(TDeviceLst& k, const std::string& path, TOptions options) {
  Stop();
  Error.clear();
  fOptions = options;
  fPath = path;
  // Standard output is written to but never closed.
  if (path == "-") {
    fFile = stdout;
    fOwnsFile = false;
  } else {
    fFile = std::fopen(path.c_str(), "wb");
    fOwnsFile = true;
    if (!fFile) {
      Error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  fRoot = &k;
  fTime = 0;
  // -1 so that the first change after the dump writes its "#t".
  fWrittenTime = -1;
  fFreeCount = fCtx.FreeCount;
  fScopes.clear();
  fWires.clear();
  fBuf.clear();
  fBuf.reserve(BufferSize + 4096);
  AddScope(k, k.FileName.empty() ? std::string("circuit") : Stem(k.FileName), -1, 0);

  char date[64] = "";
  const std::time_t now = std::time(nullptr);
  if (const std::tm* tm = std::localtime(&now))
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", tm);
  Put(std::string("$date\n   ") + date + "\n$end\n$version\n   qel\n$end\n");
  Put(std::string("$comment\n   one time unit per ") +
      (fOptions.Passes ? "pass of a settle" : "settle (an applied input word or clock tick)") +
      "\n$end\n$timescale 1 ns $end\n");
  std::vector<int> open;
  std::size_t w = 0;
  // open is the stack of scopes whose $scope is still open; since scopes come in depth-first
  // order, popping until the top is this scope's parent leaves exactly its ancestors open.
  for (int s = 0; s < static_cast<int>(fScopes.size()); ++s) {
    while (!open.empty() && open.back() != fScopes[static_cast<std::size_t>(s)].Parent) {
      Put("$upscope $end\n");
      open.pop_back();
    }
    Put("$scope module " + fScopes[static_cast<std::size_t>(s)].Name + " $end\n");
    open.push_back(s);
    std::set<std::string> names;
    for (; w < fWires.size() && fWires[w].Scope == s; ++w) {
      const TWire& wire = fWires[w];
      const std::string base = VcdName(
          wire.Where == TWhere::Gate
              ? std::to_string(wire.Index) + "_" +
                    DeviceKindName(static_cast<const TCustomDevice*>(wire.C->Parent())->Kind,
                                   fCtx.Msgs, fCtx.Consts)
              : wire.C->Caption);
      // Two clamps of one circuit may share a caption; a viewer needs them apart.
      std::string name = base;
      // Two clamps captioned "a" become "a" and "a_2", and a third becomes "a_3".
      for (int n = 2; !names.insert(name).second; ++n) name = base + "_" + std::to_string(n);
      Put("$var wire 1 " + wire.Code + " " + name + " $end\n");
    }
  }
  for (; !open.empty(); open.pop_back()) Put("$upscope $end\n");
  Put("$enddefinitions $end\n");
  Sample(true);
  // Taken after the dump, so any later clear makes Takes stop the recording.
  fClears = k.ClearCount;
  WantsPasses = fOptions.Passes;
  // Failed closes the file and tells OnFailed before Start reports false.
  if (!Flush()) {
    Failed(Error);
    return false;
  }
  return true;
}

void TVcdRecorder::Resolve() {
  std::unordered_map<const TDeviceLst*, std::unordered_map<int, TCustomDevice*>> maps;
  for (TScope& s : fScopes) {
    if (s.Parent < 0) {
      s.K = fRoot;
      continue;
    }
    // The parent was resolved earlier in this loop; when an element is gone, its scope and all
    // scopes below it get null, and their wires read x.
    TDeviceLst* parent = fScopes[static_cast<std::size_t>(s.Parent)].K;
    TCustomDevice* d = parent ? ById(maps, *parent, s.ElementId) : nullptr;
    TMAKRO* m = d ? d->AsMakro() : nullptr;
    s.K = m ? m->Inner.get() : nullptr;
  }
  for (TWire& w : fWires) {
    TDeviceLst* k = fScopes[static_cast<std::size_t>(w.Scope)].K;
    w.C = nullptr;
    if (!k) continue;
    if (w.Where == TWhere::Input) {
      w.C = k->InputPanel->Clamp(w.Index);
    } else if (w.Where == TWhere::Output) {
      w.C = k->OutputPanel->Clamp(w.Index);
    } else if (TCustomDevice* d = ById(maps, *k, w.Index)) {
      if (TNOR* g = d->AsGate()) w.C = g->Out;
    }
  }
  fFreeCount = fCtx.FreeCount;
}

void TVcdRecorder::Sample(bool dumpAll) {
  // Wires are looked up again only after the context freed elements.
  if (fCtx.FreeCount != fFreeCount) Resolve();
  if (dumpAll) Put("#0\n$dumpvars\n");
  for (TWire& w : fWires) {
    // Only the lowest bit of Value is recorded; a clamp that is gone reads x.
    const char v = w.C ? static_cast<char>('0' + (w.C->Value & 1)) : 'x';
    if (v == w.Last && !dumpAll) continue;
    w.Last = v;
    // The "#t" line is written once per time and only when some wire changed, so steps without
    // changes leave no trace in the file.
    if (!dumpAll && fWrittenTime != fTime) {
      Put("#" + std::to_string(fTime) + "\n");
      fWrittenTime = fTime;
    }
    fBuf += v;
    fBuf += w.Code;
    fBuf += '\n';
  }
  if (dumpAll) {
    Put("$end\n");
    fWrittenTime = 0;
  }
  FlushIfFull();
}

bool TVcdRecorder::Takes(const TDeviceLst& k, bool show) {
  if (!fFile || &k != fRoot) return false;
  if (k.ClearCount != fClears) {
    // A cleared circuit (a new one, or one loaded) is another circuit: the recording ends
    // with what it had.
    Stop();
    if (OnStopped) OnStopped();
    return false;
  }
  // Settles that are not shown, or that happen while a file loads, are not recorded.
  return show && !fCtx.Loading;
}

void TVcdRecorder::PassDone(TDeviceLst& k, int, bool show) noexcept {
  if (!Takes(k, show)) return;
  ++fTime;
  Sample(false);
}

void TVcdRecorder::SettleDone(TDeviceLst& k, int, bool show) noexcept {
  if (fOptions.Passes || !Takes(k, show)) return;
  ++fTime;
  Sample(false);
}

void TVcdRecorder::FlushIfFull() {
  if (fBuf.size() >= BufferSize && !Flush()) Failed(Error);
}

bool TVcdRecorder::Flush() {
  if (!fFile) return false;
  // On a failed write the buffer is dropped, so a later Flush does not repeat a partial write.
  if (!fBuf.empty() && std::fwrite(fBuf.data(), 1, fBuf.size(), fFile) != fBuf.size()) {
    Error = "cannot write " + fPath + ": " + std::strerror(errno);
    fBuf.clear();
    return false;
  }
  fBuf.clear();
  if (std::fflush(fFile) != 0) {
    Error = "cannot write " + fPath + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void TVcdRecorder::Failed(const std::string& what) {
  // Closes only a file this recorder opened, never standard output.
  if (fFile && fOwnsFile) std::fclose(fFile);
  fFile = nullptr;
  fBuf.clear();
  fBuf.shrink_to_fit();
  if (OnFailed) OnFailed(what);
}

bool TVcdRecorder::Stop() {
  // When nothing is recording, the result is true unless an earlier error is still set.
  if (!fFile) return Error.empty();
  // The end of the last step, so a viewer shows it as long as the others.
  Put("#" + std::to_string(fTime + 1) + "\n");
  bool ok = Flush();
  // A close error is recorded only if the flush succeeded, so Error keeps the first failure.
  if (fOwnsFile && std::fclose(fFile) != 0 && ok) {
    Error = "cannot write " + fPath + ": " + std::strerror(errno);
    ok = false;
  }
  fFile = nullptr;
  fBuf.clear();
  fBuf.shrink_to_fit();
  return ok;
}

}  // namespace qel

#pragma once
// TVcdRecorder: writes the settles of a circuit to a Value Change Dump file (IEEE 1364), the
// waveform format GTKWave and other viewers read.
//
// The file has one scope per circuit level: the recorded circuit with a wire per external
// clamp and, with AllLevels, a wire per gate output and a nested scope per macro or special
// element (named by its id and file or kind) holding the same for its circuit. Time advances
// one unit per settle shown in the window (an applied word, a clock tick), or with Passes one
// unit per pass, so the passes that lead to a settled word or to a timeout can be seen.
// After the header and $dumpvars only changes are written.
//
// Each sample reads every recorded clamp (O(wires)); the text goes through a 64 KiB buffer.
// Wires remember where their clamp sits (scope path, panel and number, or gate id): when
// elements were freed, they are looked up again, and a clamp that is gone reads x.
// A write that fails ends the recording: the file is closed, Error says why and OnFailed hears
// of it; the circuit is never touched. A settle of the circuit after it was cleared ends the
// recording too (OnStopped). The owner makes the recorder the context's SettleObserver (or
// forwards to it); it leaves that place when it is destroyed.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/appcontext.h"

namespace qel {

class TClamp;
class TDeviceLst;

class TVcdRecorder : public TSettleObserver {
 public:
  struct TOptions {
    bool AllLevels = false;
    bool Passes = false;
  };

  explicit TVcdRecorder(TAppContext& ctx);
  ~TVcdRecorder() override;
  TVcdRecorder(const TVcdRecorder&) = delete;
  TVcdRecorder& operator=(const TVcdRecorder&) = delete;

  // Opens `path` (or, for "-", writes to standard output), writes the header and the levels
  // of now at time 0, and records the settles of `k` from now on. False with Error set.
  bool Start(TDeviceLst& k, const std::string& path, TOptions options);
  // Writes the end time, flushes and closes. False with Error set when the file is incomplete.
  bool Stop();
  bool Recording() const { return fFile != nullptr; }
  const std::string& Path() const { return fPath; }

  void PassDone(TDeviceLst& k, int n, bool show) noexcept override;
  void SettleDone(TDeviceLst& k, int n, bool show) noexcept override;

  std::string Error;
  // Told (with Error) when a failed write ended the recording.
  std::function<void(const std::string&)> OnFailed;
  // Told when the recording ended because the circuit was cleared.
  std::function<void()> OnStopped;

 private:
  enum class TWhere : std::uint8_t { Input, Output, Gate };
  struct TScope {
    std::string Name;
    int Parent;  // -1 for the recorded circuit
    int ElementId;
    TDeviceLst* K;
  };
  struct TWire {
    int Scope;
    TWhere Where;
    int Index;  // clamp number, or the gate's id
    TClamp* C;
    char Last;
    std::string Code;
  };

  // The settle belongs to the recording (stops it when the circuit was cleared since).
  bool Takes(const TDeviceLst& k, bool show);
  void AddScope(TDeviceLst& k, const std::string& name, int parent, int elementId);
  void Resolve();
  void Sample(bool dumpAll);
  void Put(const std::string& text) { fBuf += text; }
  void FlushIfFull();
  bool Flush();
  // Ends the recording after a failed write.
  void Failed(const std::string& what);

  TAppContext& fCtx;
  TDeviceLst* fRoot = nullptr;
  TOptions fOptions;
  std::string fPath;
  std::FILE* fFile = nullptr;
  bool fOwnsFile = false;
  std::string fBuf;
  std::int64_t fTime = 0;
  std::int64_t fWrittenTime = -1;  // the last "#t" written
  std::uint64_t fFreeCount = 0;
  std::uint64_t fClears = 0;
  std::vector<TScope> fScopes;
  std::vector<TWire> fWires;
};

}  // namespace qel

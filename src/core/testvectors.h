#pragma once
// TTestVectors: a file of input words with the outputs they should give, run against a loaded
// circuit the way `qel-cli eval` runs words.
//
// The file is text. '#' starts a comment; blank lines are skipped. The first line names the
// input and then the output clamps by caption, split by '|' ("a b ci | s co"). Every further
// line is a row: one 0 or 1 per named input, then per named output 0, 1 or x (does not
// matter); the values may be run together or spaced, and a '|' between inputs and outputs is
// optional. A row that ends in "timeout" expects the settle to give up (outputs given too are
// compared as well). "repeat N" ... "end" runs the rows between N times (blocks nest).
//
// Open reads the whole file once and checks it (names against the circuit, every row, the
// repeat blocks) without keeping it: nothing runs when the file is bad. Run reads it a second
// time and seeks back to the start of a block to repeat it, so memory stays bounded by one
// line (at most MaxLineLength bytes) however many rows the file or its repeats hold.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TClamp;
class TDeviceLst;

class TTestVectors {
 public:
  static constexpr std::size_t MaxLineLength = 1 << 16;
  static constexpr int MaxRepeatDepth = 64;
  static constexpr std::int64_t MaxRepeatCount = 1000000000;

  // A row whose outcome differed from what it expected.
  struct TFailure {
    std::int64_t Line = 0;
    std::vector<std::uint8_t> Inputs;
    std::vector<std::int8_t> Expected;  // -1 for x; empty when only a timeout was expected
    std::vector<std::uint8_t> Actual;
    bool ExpectedTimeout = false;
    bool ActualTimeout = false;
  };

  TTestVectors() = default;
  ~TTestVectors();
  TTestVectors(const TTestVectors&) = delete;
  TTestVectors& operator=(const TTestVectors&) = delete;

  // Opens and checks `path` against the external clamps of `k`. False with Error set
  // ("line N: ..." for a fault in the file).
  bool Open(const std::string& path, TDeviceLst& k);
  // Runs every row on `k` (the circuit Open checked): writes its inputs, settles, compares.
  // `failed` hears of each failing row. Returns false (Error set) when the file could not be
  // read again.
  bool Run(TDeviceLst& k, const std::function<void(const TFailure&)>& failed);

  // "line 7: a=1 b=1 ci=0: expected s=0 co=1, got s=1 co=1"
  std::string FailureText(const TFailure& f) const;

  std::string Error;
  std::int64_t RowsRun = 0;
  std::int64_t RowsFailed = 0;

 private:
  struct TRow {
    std::vector<std::uint8_t> In;
    std::vector<std::int8_t> Out;  // empty: not given (a timeout row)
    bool Timeout = false;
  };
  enum class TLineKind { Blank, Row, Repeat, End };
  enum class TRead { Line, End, Fault };

  TRead ReadLine(std::string& line);
  TRead CheckText(const std::string& line);
  bool Seek(std::int64_t offset);
  std::int64_t Tell() const { return fBufStart + static_cast<std::int64_t>(fPos); }
  bool Fail(std::int64_t line, const std::string& what);
  bool ParseHeader(const std::string& text, TDeviceLst& k);
  // Classifies a line without its comment; fills `row` or `count`. False (Error set) when
  // the line is malformed.
  bool ParseLine(const std::string& text, TLineKind& kind, TRow& row, std::int64_t& count);
  bool ParseRow(const std::string& text, TRow& row);
  void RunRow(TDeviceLst& k, const TRow& row, const std::function<void(const TFailure&)>& failed);

  std::string fPath;
  std::FILE* fFile = nullptr;
  std::vector<char> fBuf;
  std::size_t fPos = 0, fEnd = 0;
  std::int64_t fBufStart = 0;
  std::int64_t fLine = 0;  // number of the line last read

  std::vector<std::string> fInNames, fOutNames;
  std::vector<TClamp*> fIn, fOut;
  std::int64_t fHeaderLine = 0;
  std::int64_t fBodyOffset = 0;  // where the rows start
};

}  // namespace qel

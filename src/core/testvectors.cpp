/*
 * Reads a test-vector file through a 64 KiB block buffer that knows the file offset of its first
 * byte, so Tell gives where the next line starts and Seek can jump back there. Open makes one
 * checking pass: it binds the header's captions to clamps of the circuit, parses every later line
 * and pairs each repeat with an end, then seeks back to the first line after the header. Run reads
 * on from there, runs each row, and replays a repeat block by seeking to the offset saved at its
 * repeat line. Every error goes through Fail, which puts the path and the line number in front.
 */
#include "core/testvectors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "core/level.h"

namespace qel {

namespace {

// '\r' counts as a blank, so CRLF files split into the same words as LF files; '\n' never gets
// here because ReadLine strips it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Runs of blanks produce no empty words, for example " a\t b " gives {"a", "b"}, and a line of
// blanks gives none.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !IsBlank(text[j])) ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// ASCII only, so "END", "Repeat" and "TimeOut" match their keywords.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The text before a comment.
std::string Uncommented(const std::string& line) {
  // Everything from the first '#' on is dropped with no escape, so a caption containing '#' cannot
  // be named in the header.
  const std::size_t hash = line.find('#');
  return hash == std::string::npos ? line : line.substr(0, hash);
}

// The clamp of `panel` captioned `name`; null with `error` set when there is none or more
// than one.
TClamp* ClampNamed(const TClampPanel& panel, const std::string& name, std::string& error) {
  // The compare is exact and case-sensitive, and the loop goes on after a match so that a second
  // clamp with the same caption is reported instead of the first one being picked silently.
  TClamp* found = nullptr;
  for (int i = 0; i < panel.ClampCount(); ++i) {
    TClamp* c = panel.Clamp(i);
    if (c->Caption != name) continue;
    if (found) {
      error = "two " + std::string(panel.IsInputPanel ? "input" : "output") + " clamps are named " +
              name;
      return nullptr;
    }
    found = c;
  }
  if (!found) {
    // Lists every caption for the message, e.g. "no input clamp named q (there are: a b)".
    std::string known;
    for (int i = 0; i < panel.ClampCount(); ++i) known += " " + panel.Clamp(i)->Caption;
    error = "no " + std::string(panel.IsInputPanel ? "input" : "output") + " clamp named " + name +
            " (there are:" + (known.empty() ? std::string(" none") : known) + ")";
  }
  return found;
}

}  // namespace

TTestVectors::~TTestVectors() {
  // Only Open opens the file, and it stays open between Open and Run because Run reads it a second
  // time.
  if (fFile) std::fclose(fFile);
}

bool TTestVectors::Fail(std::int64_t line, const std::string& what) {
  // Error reads "path: line N: what"; the return value lets callers write "return Fail(...)".
  Error = fPath + ": line " + std::to_string(line) + ": " + what;
  return false;
}

bool TTestVectors::Seek(std::int64_t offset) {
  // The buffered bytes are dropped and fBufStart moved to the new offset, so the next ReadLine
  // refills from there and Tell stays correct.
  if (fseeko(fFile, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  fBufStart = offset;
  fPos = fEnd = 0;
  return true;
}

// One line without its line end, read through a block buffer. A line longer than
// MaxLineLength, a NUL or other control byte, or a read error is a fault (Error set).
TTestVectors::TRead TTestVectors::ReadLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    // The buffer is used up: fBufStart moves past all fEnd bytes, so fBufStart + fPos is still the
    // file offset after the refill.
    if (fPos == fEnd) {
      fBufStart += static_cast<std::int64_t>(fEnd);
      fPos = 0;
      fEnd = std::fread(fBuf.data(), 1, fBuf.size(), fFile);
      // At end of file, a last line without '\n' still counts when this call took any bytes; a
      // file ending in '\n' gives End on the next call.
      if (fEnd == 0) {
        if (std::ferror(fFile)) {
          Fail(fLine + 1, std::string("cannot read: ") + std::strerror(errno));
          return TRead::Fault;
        }
        if (!any) return TRead::End;
        ++fLine;
        return CheckText(line);
      }
    }
    any = true;
    const char* begin = fBuf.data() + fPos;
    const std::size_t avail = fEnd - fPos;
    // take is the length up to but not including the '\n', or the whole rest of the buffer when
    // the line goes on past it.
    const void* nl = std::memchr(begin, '\n', avail);
    const std::size_t take =
        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - begin) : avail;
    // Checked before appending, so a line that spans several buffers stops growing at
    // MaxLineLength; a line of exactly 65536 bytes still passes.
    if (line.size() + take > MaxLineLength) {
      Fail(fLine + 1, "line longer than " + std::to_string(MaxLineLength) + " bytes");
      return TRead::Fault;
    }
    line.append(begin, take);
    fPos += take;
    if (nl) {
      // Steps over the '\n' so the next call starts on the following line; fLine counts only
      // complete lines.
      ++fPos;
      ++fLine;
      return CheckText(line);
    }
  }
}

TTestVectors::TRead TTestVectors::CheckText(const std::string& line) {
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    // Tab and CR are allowed because Words treats them as blanks; every other byte below 32 and
    // DEL fail, while bytes of 128 and above pass.
    if ((u < 32 && c != '\t' && c != '\r') || u == 127) {
      Fail(fLine, "binary data, not a line of text");
      return TRead::Fault;
    }
  }
  return TRead::Line;
}

bool TTestVectors::ParseHeader(const std::string& text, TDeviceLst& k) {
  // Exactly one '|' must split inputs from outputs.
  const auto bars = std::count(text.begin(), text.end(), '|');
  if (bars == 0)
    return Fail(fLine, "the header must name the inputs, '|', then the outputs (e.g. a b | s c)");
  if (bars > 1) return Fail(fLine, "the header has more than one '|'");
  std::string spaced;
  // Surrounds '|' with spaces so that "a b|s c" splits like "a b | s c".
  for (char c : text) spaced += c == '|' ? std::string(" | ") : std::string(1, c);
  bool outputs = false;
  for (const std::string& w : Words(spaced)) {
    if (w == "|") {
      outputs = true;
      continue;
    }
    // Duplicates are checked per side only: a name may appear once among inputs and once among
    // outputs, because ClampNamed looks them up in different panels.
    for (const std::string& seen : outputs ? fOutNames : fInNames)
      if (seen == w) return Fail(fLine, "the header names " + w + " twice");
    std::string error;
    TClamp* c = ClampNamed(outputs ? *k.OutputPanel : *k.InputPanel, w, error);
    if (!c) return Fail(fLine, error);
    (outputs ? fOutNames : fInNames).push_back(w);
    (outputs ? fOut : fIn).push_back(c);
  }
  // A header that is only "|" names no clamp and is refused.
  if (fIn.empty() && fOut.empty()) return Fail(fLine, "the header names no clamp");
  return true;
}

bool TTestVectors::ParseRow(const std::string& text, TRow& row) {
  row.In.clear();
  row.Out.clear();
  row.Timeout = false;
  std::vector<std::string> words = Words(text);
  // "timeout" counts only as the last word, in any case.
  if (!words.empty() && Lower(words.back()) == "timeout") {
    row.Timeout = true;
    words.pop_back();
  }
  const std::size_t nIn = fIn.size(), nOut = fOut.size();
  // bar holds how many values came before the '|'; npos means the row has no '|'.
  std::size_t bar = std::string::npos;  // values before the '|'
  std::vector<std::int8_t> values;
  for (const std::string& w : words) {
    // Values are read per character, so "101|1x", "10 1 | 1 x" and "1011x" all give the same five
    // values.
    for (char c : w) {
      if (c == '|') {
        if (bar != std::string::npos) return Fail(fLine, "more than one '|'");
        bar = values.size();
      } else if (c == '0' || c == '1') {
        values.push_back(static_cast<std::int8_t>(c - '0'));
      } else if (c == 'x' || c == 'X') {
        values.push_back(-1);
      } else {
        return Fail(fLine, "'" + std::string(1, c) + "' is not 0, 1, x or '|' (in \"" + w + "\")");
      }
    }
  }
  // For example, with the header "a b ci | s co", the row "10|1 1x" has 2 values before '|'
  // against 3 inputs and fails.
  if (bar != std::string::npos && bar != nIn)
    return Fail(fLine, std::to_string(bar) + " values before '|', the header names " +
                           std::to_string(nIn) + " inputs");
  // With 3 inputs and 2 outputs, "010 timeout" has 3 values and passes with Out left empty, while
  // "010" alone fails.
  const bool full = values.size() == nIn + nOut;
  if (!full && !(row.Timeout && values.size() == nIn))
    return Fail(fLine, std::to_string(values.size()) + " values, the header names " +
                           std::to_string(nIn) + " inputs and " + std::to_string(nOut) +
                           " outputs" + (row.Timeout ? " (or only the inputs)" : ""));
  for (std::size_t i = 0; i < nIn; ++i) {
    // Inputs must be driven, so an x among the first nIn values is refused.
    if (values[i] < 0)
      return Fail(fLine, "x is for outputs; input " + fInNames[i] + " needs 0 or 1");
    row.In.push_back(static_cast<std::uint8_t>(values[i]));
  }
  // When only the inputs were given, Out stays empty and RunRow compares no outputs.
  if (full) row.Out.assign(values.begin() + static_cast<std::ptrdiff_t>(nIn), values.end());
  return true;
}

bool TTestVectors::ParseLine(const std::string& text, TLineKind& kind, TRow& row,
                             std::int64_t& count) {
  const std::vector<std::string> words = Words(text);
  if (words.empty()) {
    kind = TLineKind::Blank;
    return true;
  }
  const std::string first = Lower(words[0]);
  // Keywords are compared lowercased; "end" must stand alone on its line.
  if (first == "end") {
    if (words.size() > 1) return Fail(fLine, "\"end\" takes nothing after it");
    kind = TLineKind::End;
    return true;
  }
  if (first == "repeat") {
    if (words.size() != 2) return Fail(fLine, "\"repeat\" needs one count, e.g. repeat 10");
    count = 0;
    // Only digits are accepted, no sign; the limit is checked after each digit, so count stays far
    // below the int64 range. "repeat 0" is legal, and Run skips its block.
    for (char c : words[1]) {
      if (c < '0' || c > '9') return Fail(fLine, "the repeat count " + words[1] + " is no number");
      count = count * 10 + (c - '0');
      if (count > MaxRepeatCount)
        return Fail(fLine, "the repeat count is above " + std::to_string(MaxRepeatCount));
    }
    kind = TLineKind::Repeat;
    return true;
  }
  // Any other first word makes the line a row, so a misspelled keyword is reported by ParseRow as
  // a bad value.
  kind = TLineKind::Row;
  return ParseRow(text, row);
}

bool TTestVectors::Open(const std::string& path, TDeviceLst& k) {
  fPath = path;
  fFile = std::fopen(path.c_str(), "rb");
  if (!fFile) {
    Error = path + ": " + std::strerror(errno);
    return false;
  }
  fBuf.resize(1 << 16);
  fLine = 0;
  fBufStart = 0;
  fPos = fEnd = 0;
  std::string line;
  TRow row;
  // openedAt keeps the line of each open repeat so that an unclosed block is reported at its
  // repeat line.
  int depth = 0;
  std::vector<std::int64_t> openedAt;
  bool header = false;
  for (;;) {
    const TRead r = ReadLine(line);
    if (r == TRead::Fault) return false;
    if (r == TRead::End) break;
    const std::string text = Uncommented(line);
    if (!header) {
      // Blank and comment-only lines before the header are skipped; the first line with a word
      // must be the header.
      if (Words(text).empty()) continue;
      if (!ParseHeader(text, k)) return false;
      header = true;
      fHeaderLine = fLine;
      // Tell after reading the header is the offset just past its '\n', where Run will start.
      fBodyOffset = Tell();
      continue;
    }
    TLineKind kind;
    std::int64_t count = 0;
    if (!ParseLine(text, kind, row, count)) return false;
    if (kind == TLineKind::Repeat) {
      if (++depth > MaxRepeatDepth)
        return Fail(fLine, "repeat blocks nested deeper than " + std::to_string(MaxRepeatDepth));
      openedAt.push_back(fLine);
    } else if (kind == TLineKind::End) {
      if (depth == 0) return Fail(fLine, "\"end\" without \"repeat\"");
      --depth;
      openedAt.pop_back();
    }
  }
  if (!header) return Fail(fLine > 0 ? fLine : 1, "no header line (e.g. a b ci | s co)");
  if (depth > 0) return Fail(openedAt.back(), "\"repeat\" without \"end\"");
  // Run needs the file a second time; a source that cannot seek, such as a pipe, fails here before
  // anything runs.
  if (!Seek(fBodyOffset)) {
    Error = path + ": cannot read the file a second time (not a regular file?)";
    return false;
  }
  // Restores the line count to the header's line so Run numbers the rows as this pass did.
  fLine = fHeaderLine;
  return true;
}

void TTestVectors::RunRow(TDeviceLst& k, const TRow& row,
                          const std::function<void(const TFailure&)>& failed) {
  for (std::size_t i = 0; i < fIn.size(); ++i) SetValue(fIn[i], row.In[i]);
  // A result of Recalculate at or above PassLimit counts as a timeout.
  const bool timeout = Recalculate(k) >= PassLimit;
  ++RowsRun;
  // A timeout that differs from what was expected fails the row whatever the outputs; otherwise
  // outputs are compared until the first mismatch, and -1 (x) matches any level.
  bool ok = timeout == row.Timeout;
  for (std::size_t j = 0; j < row.Out.size() && ok; ++j)
    ok = row.Out[j] < 0 || row.Out[j] == GetValue(fOut[j]);
  if (ok) return;
  ++RowsFailed;
  TFailure f;
  // fLine is the row's own line, because RunRow runs right after that line was read.
  f.Line = fLine;
  f.Inputs = row.In;
  f.Expected = row.Out;
  f.ExpectedTimeout = row.Timeout;
  f.ActualTimeout = timeout;
  // Actual holds every output even when Expected is empty, so a timeout-only row still reports
  // what the outputs were.
  for (TClamp* c : fOut) f.Actual.push_back(GetValue(c));
  failed(f);
}

bool TTestVectors::Run(TDeviceLst& k, const std::function<void(const TFailure&)>& failed) {
  struct TBlock {
    // Offset is where the block's body starts, Line the repeat line's number, and Left how many
    // more passes are due.
    std::int64_t Offset, Line, Left;
  };
  std::vector<TBlock> blocks;
  // Counts nesting inside a zero-count block so that only its own end resumes running; nested
  // repeat and end lines are still parsed.
  int skipping = 0;  // depth inside a block repeated 0 times
  std::string line;
  TRow row;
  for (;;) {
    const TRead r = ReadLine(line);
    if (r == TRead::Fault) return false;
    if (r == TRead::End) return true;
    TLineKind kind;
    std::int64_t count = 0;
    // Checked by Open; a file changed since then is caught here.
    if (!ParseLine(Uncommented(line), kind, row, count)) return false;
    if (skipping > 0) {
      if (kind == TLineKind::Repeat) ++skipping;
      if (kind == TLineKind::End) --skipping;
      continue;
    }
    switch (kind) {
      case TLineKind::Blank:
        break;
      case TLineKind::Row:
        RunRow(k, row, failed);
        break;
      case TLineKind::Repeat:
        // A count of 0 skips the body. Otherwise the block stores Tell(), the start of the next
        // line, and fLine, so line numbers restart at repeat line + 1 after seeking back.
        if (count == 0)
          skipping = 1;
        else
          blocks.push_back({Tell(), fLine, count});
        break;
      case TLineKind::End:
        // Open paired every end, but the file may have changed since then.
        if (blocks.empty()) return Fail(fLine, "\"end\" without \"repeat\"");
        // For "repeat 3", the first end takes Left from 3 to 2 and seeks back, the second from 2
        // to 1, and the third from 1 to 0 and pops, so the body runs 3 times.
        if (--blocks.back().Left > 0) {
          if (!Seek(blocks.back().Offset)) return Fail(fLine, "cannot seek back to repeat");
          fLine = blocks.back().Line;
        } else {
          blocks.pop_back();
        }
        break;
    }
  }
}

std::string TTestVectors::FailureText(const TFailure& f) const {
  // Pairs names with values up to the shorter list and prints -1 as x; the three lists are copied
  // to int so one lambda serves them all.
  auto levels = [](const std::vector<std::string>& names, auto values) {
    std::string s;
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
      if (!s.empty()) s += ' ';
      s += names[i] + "=" + (values[i] < 0 ? std::string("x") : std::to_string(values[i]));
    }
    return s;
  };
  std::vector<int> in(f.Inputs.begin(), f.Inputs.end());
  std::vector<int> expected(f.Expected.begin(), f.Expected.end());
  std::vector<int> actual(f.Actual.begin(), f.Actual.end());
  std::string text = "line " + std::to_string(f.Line) + ": " + levels(fInNames, in) + ": expected ";
  std::string exp = levels(fOutNames, expected);
  // A timeout-only expectation prints as "timeout", and an empty side prints as "-".
  if (f.ExpectedTimeout) exp += exp.empty() ? "timeout" : " timeout";
  text += exp.empty() ? std::string("-") : exp;
  text += ", got ";
  std::string got = levels(fOutNames, actual);
  if (f.ActualTimeout) got += got.empty() ? "timeout" : " timeout";
  return text + (got.empty() ? std::string("-") : got);
}

}  // namespace qel

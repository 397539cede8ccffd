// TIniLines: the lines of an INI image, as TIniFile keeps them. The decoded file text stays in
// one buffer and each line is an 8-byte record of where it lies there, so a file of short
// lines (a circuit's keys are about ten bytes) costs little more than its text. Text written
// after load goes to a second buffer that the written line then points into; a line's key and
// value are cut from its text when asked for. Text dropped from that buffer by rewrites and
// deletions is reclaimed once it outweighs the rest.
//
// Lines are numbered: the loaded ones in file order, then those written after load, which
// also carry a link to the next line written into the same group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class TIniLines {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  // Offsets are 32 bits and lengths 28: the most a loaded file and a line may hold.
  static constexpr size_t kMaxText = size_t{1} << 31;
  static constexpr size_t kMaxLine = (size_t{1} << 28) - 1;

  struct TLine {
    uint32_t Begin = 0;
    uint32_t Size : 28 = 0;
    uint32_t IsKey : 1 = 0;
    uint32_t Shadowed : 1 = 0;  // a later duplicate of a key; never read
    uint32_t Dead : 1 = 0;      // deleted; skipped when writing
    uint32_t Written : 1 = 0;   // the text lies in the buffer of text written after load
  };

  // Takes the decoded file, which will have `lines` lines, each then added by AddLoaded.
  void Load(std::string text, uint32_t lines);
  const std::string& LoadedText() const { return fText; }
  uint32_t AddLoaded(size_t begin, size_t size);
  // Lines written after load. Their text must not lie in this object's own buffers; beyond
  // the limits they throw std::length_error.
  uint32_t AddWrittenKey(std::string_view key, std::string_view value);
  uint32_t AddWrittenLine(std::initializer_list<std::string_view> parts);
  // Gives a key line a new value, its key spelled as before.
  void Rewrite(uint32_t line, std::string_view value);
  void Discard(uint32_t line);  // marks it dead and drops its written text
  void Clear();

  const TLine& operator[](uint32_t line) const { return fLines[line]; }
  void SetKey(uint32_t line, bool shadowed);
  uint32_t NextWritten(uint32_t line) const { return fWritten[line - fLoaded].Next; }
  void SetNextWritten(uint32_t line, uint32_t next) { fWritten[line - fLoaded].Next = next; }

  std::string_view TextOf(uint32_t line) const;
  std::string_view KeyOf(uint32_t line) const;
  std::string_view ValueOf(uint32_t line) const;

 private:
  // A written key keeps its length: unlike a loaded one it may hold a '='.
  struct TWritten {
    uint32_t Next = kNone;
    uint32_t KeyLength = 0;
  };
  TLine Store(std::initializer_list<std::string_view> parts);
  uint32_t Append(TLine line, size_t keyLength);
  void Compact();

  std::string fText;  // the file as loaded, UTF-8
  std::string fWrittenText;
  size_t fGarbage = 0;  // bytes of fWrittenText no line refers to
  std::vector<TLine> fLines;
  std::vector<TWritten> fWritten;  // for the lines from fLoaded on
  uint32_t fLoaded = 0;
};

}  // namespace qel

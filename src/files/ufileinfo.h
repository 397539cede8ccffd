#pragma once
// TFileInfo: what a circuit is made of, down through every nested macro element — the tree of
// its elements and connections, the gate counts at all depths, the greatest nesting depth and
// the summary lines of the file info window. GUI-free: the window shows it, and `qel-cli info`
// prints it.
//
// The walk keeps its own stack of circuits instead of recursing, so a file nested a thousand
// levels deep costs a vector of a thousand frames, never the call stack. Every element and
// every connected input is visited once: building costs time and memory linear in the number
// of entries, plus the sort of each entry's children.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TAppContext;
class TClamp;
class TDeviceLst;

// What picture an entry of the tree shows.
enum class TInfoIcon : std::uint8_t {
  Folder,      // the root, "Elements", "Clamping" and "Clamps"
  Gate,        // a gate, or a connection driven by a gate (Kind is the gate kind)
  Makro,       // a macro element made from a circuit file
  Special,     // a special element (Kind is its element kind)
  Clamp,       // a single clamp
  Connection,  // a connection driven by anything but a gate
};

struct TInfoNode {
  std::string Text;
  int Parent = -1;
  int Level = 0;  // 0 for the root
  std::vector<int> Children;
  TInfoIcon Icon = TInfoIcon::Folder;
  std::uint8_t Kind = 0;
  bool Expanded = false;
  // "Elements" or "Clamping" directly under the root (the window circuit's own groups).
  bool TopGroup = false;
  // The nested circuit file of a macro element's entry ("" for other entries).
  std::string File;
};

class TFileInfo {
 public:
  // The window's own message table (29 texts); language files leave it as it is.
  static const std::vector<std::string>& Texts();
  static const std::string& Text(int i);

  // Walks `k` and everything nested in it. `fileName` is the file the window shows (the
  // circuit's root entry and summary), `login` the user's login name for the summary.
  void Build(const TDeviceLst& k, const std::string& fileName, const TAppContext& ctx,
             const std::string& login);

  // Entry 0 is the root; children are sorted by text (byte order: "10  nor" before "2  nor").
  std::vector<TInfoNode> Nodes;
  std::array<int, 5> GateCounts{};
  int NestedGates = 0;               // gates inside macro elements, at every depth
  int MaxDepth = 0;                  // nesting levels: 0 for a circuit without macro elements
  int Elements = 0;                  // elements of the circuit itself
  int Gates = 0;                     // gates of the circuit itself
  std::vector<std::string> Summary;  // the lines of the "File:" text
  std::string SummaryText() const;   // the lines separated by CR LF, as the window shows them

  // The tree (two blanks a level, in sorted order) and the summary lines, each ending in "\n".
  std::string PlainText() const;

  // "Open" is offered for an entry other than the root whose text has "(" before ")" and no
  // "[": a nested circuit file with its date.
  bool CanOpen(int node) const;
  // The file to open for such an entry: the entry's own file when it has one (file names may
  // hold parentheses), else what ExtractOpenName finds in its text.
  std::string OpenName(int node) const;
  // The text between the first "(" and the first ")" without its last 17 characters (two
  // blanks and "DD.MM.YY  hh:mm"); "" when there is nothing left.
  static std::string ExtractOpenName(const std::string& text);
  static bool OpenEnabledFor(const std::string& text);
  // "Set current" is offered for an entry directly under the window circuit's "Elements" or
  // "Clamping" whose text up to the first blank is a number of 0 or more; `id` gets it.
  bool CanSetCurrent(int node, int& id) const;

 private:
  struct TFrame;
  int Add(int parent, std::string text, TInfoIcon icon = TInfoIcon::Folder, std::uint8_t kind = 0);
  void AddGateInput(const TFrame& f, int n, int input, const TClamp* c);
  void AddElementInput(const TFrame& f, int n, const TClamp* c);
  void AddOutput(const TFrame& f, const TClamp* o);
  void Sort();
  void MakeSummary(const TDeviceLst& k, const std::string& fileName, const TAppContext& ctx,
                   const std::string& login);

  const TAppContext* fCtx = nullptr;
};

// A file's modification time in `pattern` ("DD", "MM", "YY", "YYYY", "hh", "mm" are replaced,
// everything else is kept); "" for a time of 0 (no file).
std::string FormatFileTime(const std::string& pattern, long long seconds);

}  // namespace qel

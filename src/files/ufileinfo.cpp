/*
 * Builds the file info window's tree and summary for a circuit. Build walks the top circuit and
 * each nested macro circuit with an explicit stack of TFrame entries. Each frame adds "Elements"
 * and "Clamping" groups under its root, lists gates and elements with their inputs, and on leaving
 * lists the circuit's outputs. A macro element's own inputs wait in Pending until its nested
 * circuit is done. After the walk, Sort orders every child list and MakeSummary turns the gathered
 * counters into lines; the query methods then read Nodes by index.
 */
#include "files/ufileinfo.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/makro.h"
#include "core/nor.h"
#include "elements/schieber.h"
#include "platform/fileio.h"
#include "platform/paths.h"

namespace qel {

const std::vector<std::string>& TFileInfo::Texts() {
  static const std::vector<std::string> texts = {
      " - ",                    // 0 caption separator
      "DD.MM.YY  hh:mm",        // 1 date of nested files and data files
      "Project",                // 2 root entry of an existing file
      "  (",                    // 3
      "Project",                // 4 root entry without a file
      "Elements",               // 5
      "Clamping",               // 6
      "[7Segments]",            // 7
      "[Meter]",                // 8
      "[RAM 256x8]",            // 9
      "  (",                    // 10 data file of a RAM
      "[Random]",               // 11
      "[Shift-Reg.]",           // 12
      "  (",                    // 13 data file of a shift register
      "[par. Inp.]",            // 14
      "[par. Outp.]",           // 15
      "[Source]",               // 16
      "Clamps",                 // 17
      "[Clamp]",                // 18
      "  (",                    // 19 nested macro file
      ": ",                     // 20 gate statistics
      "DD.MM.YYYY  hh:mm",      // 21 date of the summary
      "Filename:  ",            // 22
      "Date:  ",                // 23
      "Author:  ",              // 24
      "Elements:  ",            // 25
      "nested:  ",              // 26
      "ext. in(x)-Clamps:  ",   // 27
      "ext. out(y)-Clamps:  ",  // 28
  };
  return texts;
}

// i must lie in 0..28, the indices of Texts; 1 and 21 are the date patterns passed to
// FormatFileTime.
const std::string& TFileInfo::Text(int i) { return Texts()[static_cast<std::size_t>(i)]; }

// Scans the pattern left to right. "YYYY" is tried before "YY", so four Y give the full year, and
// "MM" (month) differs from "mm" (minute) only by case. For 5 March 2024, 09:07, "DD.MM.YY  hh:mm"
// becomes "05.03.24  09:07", always 15 characters.
std::string FormatFileTime(const std::string& pattern, long long seconds) {
  if (seconds <= 0) return {};
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {};
  // Keeps the last two digits with a leading zero: 7 gives "07", and 2024 % 100 gives "24".
  auto two = [](int v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
  };
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const std::string_view rest = std::string_view(pattern).substr(i);
    if (rest.starts_with("YYYY")) {
      out += std::to_string(tm.tm_year + 1900);
      i += 4;
    } else if (rest.starts_with("YY")) {
      out += two((tm.tm_year + 1900) % 100);
      i += 2;
    } else if (rest.starts_with("DD")) {
      out += two(tm.tm_mday);
      i += 2;
    } else if (rest.starts_with("MM")) {
      out += two(tm.tm_mon + 1);
      i += 2;
    } else if (rest.starts_with("hh")) {
      out += two(tm.tm_hour);
      i += 2;
    } else if (rest.starts_with("mm")) {
      out += two(tm.tm_min);
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

namespace {

// format is a Texts index; an empty name passes 0, so the date comes out as "".
std::string TimeOf(const std::string& file, int format) {
  return FormatFileTime(TFileInfo::Text(format), file.empty() ? 0 : FileTime(file));
}

// Who drives a clamp, seen from the circuit being walked.
enum class TSource { None, Gate, External, Single, Element };

// Tells what owns the clamp that drives an input: the circuit's input panel, a gate, or a macro
// element's clamp panel (single clamp or other element). m gets the gate's or element's id and is
// left as it was for External and None. A missing clamp or any other owner gives None, and the
// callers then add no entry.
TSource SourceOf(const TDeviceLst& k, const TClamp* s, int& m) {
  if (!s || !s->Parent()) return TSource::None;
  TControl* owner = s->Parent();
  if (owner == k.InputPanel) return TSource::External;
  const TCustomDevice* d = owner->AsDevice();
  if (!d) return TSource::None;
  if (d->IsGate()) {
    m = d->Id;
    return TSource::Gate;
  }
  if (!d->IsClampPanel() || !owner->Parent()) return TSource::None;
  TCustomDevice* e = owner->Parent()->AsDevice();
  if (!e || !e->IsMakro()) return TSource::None;
  m = e->Id;
  return e->AsMakro()->IsSingle() ? TSource::Single : TSource::Element;
}

std::string Num(int v) { return std::to_string(v); }

// The element's kind text and, for a shift register or RAM, its data file; "" for a kind that
// is no special element.
std::string SpecialText(const TMAKRO& m) {
  // RAM and shift register share one branch and read the data file through TSchieber. A data file
  // adds "  (name  date)", but the "[" in the kind text keeps OpenEnabledFor from offering such
  // entries for opening.
  switch (m.Kind) {
    case dkSevenSegments:
      return TFileInfo::Text(7);
    case dkMeter:
      return TFileInfo::Text(8);
    case dkRam:
    case dkShiftRegister: {
      const bool ram = m.Kind == dkRam;
      std::string text = TFileInfo::Text(ram ? 9 : 12);
      const std::string& data = static_cast<const TSchieber&>(m).DataFileName;
      if (!data.empty())
        text += TFileInfo::Text(ram ? 10 : 13) + data + "  " + TimeOf(data, 1) + ")";
      return text;
    }
    case dkRandom:
      return TFileInfo::Text(11);
    case dkParInput:
      return TFileInfo::Text(14);
    case dkParOutput:
      return TFileInfo::Text(15);
    case dkSource:
      return TFileInfo::Text(16);
    default:
      return {};
  }
}

}  // namespace

// One circuit being walked: its root entry, its two groups, the "Clamps" group once made, the
// next element and the macro element whose nested circuit is being walked.
struct TFileInfo::TFrame {
  // Root, Elements, Clamping and Clamps are indices into Nodes; Clamps stays -1 until the first
  // single clamp, and Next indexes K's devices.
  const TDeviceLst* K;
  int Root, Elements, Clamping;
  int Clamps = -1;
  int Next = 0;
  const TMAKRO* Pending = nullptr;
};

// Returns Nodes.size() from before the push; a parent of -1 makes a root at level 0.
int TFileInfo::Add(int parent, std::string text, TInfoIcon icon, std::uint8_t kind) {
  TInfoNode n;
  n.Text = std::move(text);
  n.Parent = parent;
  n.Icon = icon;
  n.Kind = kind;
  const int index = static_cast<int>(Nodes.size());
  // The parent is updated before the push_back, which may reallocate Nodes and leave p dangling.
  if (parent >= 0) {
    TInfoNode& p = Nodes[static_cast<std::size_t>(parent)];
    n.Level = p.Level + 1;
    p.Children.push_back(index);
  }
  Nodes.push_back(std::move(n));
  return index;
}

// For gate 5, input 1: when gate 3 drives it, "5.x1-3.y" with gate 3's kind; when uncaptioned
// clamp 4 of an element drives it, the separator plus "5.x1-x4". An unconnected input adds
// nothing.
void TFileInfo::AddGateInput(const TFrame& f, int n, int input, const TClamp* c) {
  int m = 0;
  const TSource src = SourceOf(*f.K, c->Source, m);
  const TClamp* s = c->Source;
  const std::string x = input == 0 ? ".x0-" : ".x1-";
  const std::string& sep = fCtx->Consts.InfoSeparator1;
  switch (src) {
    case TSource::None:
      return;
    case TSource::Gate:
      Add(f.Clamping, Num(n) + x + Num(m) + ".y", TInfoIcon::Gate, s->Parent()->AsDevice()->Kind);
      return;
    case TSource::Single:
    case TSource::Element:
      // Both inputs name an uncaptioned clamp by its number (an entry ending in "-" would
      // leave the source out).
      Add(f.Clamping, sep + Num(n) + x + (s->Caption.empty() ? "x" + Num(s->Number) : s->Caption),
          TInfoIcon::Connection);
      return;
    case TSource::External:
      Add(f.Clamping,
          sep + Num(n) + x +
              (s->Caption.empty() ? Num(f.K->InputPanel->Id) + ".x" + Num(s->Number) : s->Caption),
          TInfoIcon::Connection);
      return;
  }
}

// For element 7's input clamp 2: "7.x2-3.y" when gate 3 drives it, and "7.x2-x4" when uncaptioned
// clamp 4 does. A captioned source joins both captions as "7.a-9.b", which drops the source's id
// when it is the circuit's input panel.
void TFileInfo::AddElementInput(const TFrame& f, int n, const TClamp* c) {
  int m = 0;
  const TSource src = SourceOf(*f.K, c->Source, m);
  const TClamp* s = c->Source;
  const std::string& sep = fCtx->Consts.InfoSeparator2;
  const std::string kc = Num(c->Number);
  switch (src) {
    case TSource::None:
      return;
    case TSource::Gate:
      Add(f.Clamping, Num(n) + ".x" + kc + "-" + Num(m) + ".y", TInfoIcon::Gate,
          s->Parent()->AsDevice()->Kind);
      return;
    case TSource::Single:
    case TSource::Element:
      Add(f.Clamping,
          s->Caption.empty() ? Num(n) + ".x" + kc + "-x" + Num(s->Number)
                             : Num(n) + "." + c->Caption + "-" + Num(m) + "." + s->Caption,
          TInfoIcon::Connection);
      return;
    case TSource::External:
      Add(f.Clamping,
          sep + (s->Caption.empty() ? Num(n) + ".x" + kc + "-x" + Num(s->Number)
                                    : Num(n) + "." + c->Caption + "-" + s->Caption),
          TInfoIcon::Connection);
      return;
  }
}

// Each entry starts with the separator, the output's caption (or "y" and its number) and a dash.
// Then comes the driver: "3.y" for gate 3, the element id and caption for a single clamp, or
// "9.y2" for output clamp 2 of element 9.
void TFileInfo::AddOutput(const TFrame& f, const TClamp* o) {
  int m = 0;
  const TClamp* s = o->Source;
  const TSource src = SourceOf(*f.K, s, m);
  if (src == TSource::None) return;
  const std::string head =
      fCtx->Consts.InfoSeparator2 + (o->Caption.empty() ? "y" + Num(o->Number) : o->Caption) + "-";
  switch (src) {
    case TSource::Gate:
      Add(f.Clamping, head + Num(m) + ".y", TInfoIcon::Gate, s->Parent()->AsDevice()->Kind);
      return;
    case TSource::Single:
      Add(f.Clamping, head + Num(m) + "." + s->Caption, TInfoIcon::Connection);
      return;
    case TSource::Element:
      Add(f.Clamping, head + Num(m) + ".y" + Num(s->Number), TInfoIcon::Connection);
      return;
    case TSource::External:
      Add(f.Clamping,
          o->Caption.empty() ? head + Num(f.K->InputPanel->Id) + ".y" + Num(s->Number)
                             : head + "y" + s->Caption,
          TInfoIcon::Connection);
      return;
    case TSource::None:
      return;
  }
}

// Elements and Gates count the top circuit only, while GateCounts and NestedGates grow at every
// depth.
void TFileInfo::Build(const TDeviceLst& top, const std::string& fileName, const TAppContext& ctx,
                      const std::string& login) {
  fCtx = &ctx;
  Nodes.clear();
  GateCounts.fill(0);
  NestedGates = 0;
  MaxDepth = 0;
  Elements = top.Count();
  Gates = 0;
  for (const TCustomDevice* d : top.Items()) Gates += d->IsGate() ? 1 : 0;

  std::vector<TFrame> stack;
  int depth = 0;
  // depth equals the number of frames. Only the top frame's groups get TopGroup, because the stack
  // is still empty when it is entered.
  auto enter = [&](const TDeviceLst& k, int root) {
    ++depth;
    const int elements = Add(root, Text(5));
    const int clamping = Add(root, Text(6));
    if (stack.empty()) Nodes[elements].TopGroup = Nodes[clamping].TopGroup = true;
    stack.push_back(TFrame{&k, root, elements, clamping});
  };
  auto inputsOf = [this](const TFrame& f, const TMAKRO& m) {
    const TClampPanel& in = m.InputPanel();
    for (int i = 0; i < in.ClampCount(); ++i) AddElementInput(f, m.Id, in.Clamp(i));
  };

  std::string rootText = Text(4);
  if (!fileName.empty() && IsRegularFile(fileName))
    rootText = Text(2) + "  " + ExtractFileStem(fileName) + Text(3) + fileName + "  " +
               TimeOf(fileName, 1) + ")";
  enter(top, Add(-1, rootText));

  while (!stack.empty()) {
    // f refers into stack, so after enter pushes a frame and may reallocate it, the loop continues
    // at once without touching f.
    TFrame& f = stack.back();
    if (f.Next < f.K->Count()) {
      TCustomDevice* d = f.K->Item(f.Next++);
      const std::string id = Num(d->Id) + "  ";
      if (d->IsGate()) {
        const TNOR* g = d->AsGate();
        // A gate kind outside GateCounts still gets an entry but is not counted. A gate counts as
        // nested when depth is above 1, meaning inside any macro element.
        if (g->Kind < GateCounts.size()) {
          ++GateCounts[g->Kind];
          if (depth > 1) ++NestedGates;
        }
        Add(f.Elements, id + ctx.Msgs.Get(15 + g->Kind), TInfoIcon::Gate, g->Kind);
        AddGateInput(f, d->Id, 0, g->In0);
        AddGateInput(f, d->Id, 1, g->In1);
        continue;
      }
      if (!d->IsMakro()) continue;
      const TMAKRO& m = *d->AsMakro();
      if (m.IsSingle()) {
        // The "Clamps" group is made on the first single clamp, so a circuit without single clamps
        // has none.
        if (f.Clamps < 0) f.Clamps = Add(f.Elements, Text(17));
        Add(f.Clamps, id + Text(18), TInfoIcon::Clamp, m.Kind);
      } else if (m.IsPlainMakro()) {
        // A plain macro element whose file is gone gets no entry and is not descended into, but
        // its inputs are still listed below. File holds the nested name for OpenName.
        if (!m.FileName.empty() && IsRegularFile(m.FileName)) {
          const std::string& inner = m.Inner->FileName;
          const int entry = Add(
              f.Elements,
              id + ExtractFileStem(m.FileName) + Text(19) + inner + "  " + TimeOf(inner, 1) + ")",
              TInfoIcon::Makro, m.Kind);
          Nodes[static_cast<std::size_t>(entry)].File = inner;
          // The element's own inputs are listed once its nested circuit is done.
          f.Pending = &m;
          enter(*m.Inner, entry);
          continue;
        }
      } else {
        const std::string text = SpecialText(m);
        if (!text.empty()) Add(f.Elements, id + text, TInfoIcon::Special, m.Kind);
      }
      inputsOf(f, m);
      continue;
    }
    // Every device has been visited: the circuit's outputs come last, then the frame closes.
    const TClampPanel& out = *f.K->OutputPanel;
    for (int i = 0; i < out.ClampCount(); ++i) AddOutput(f, out.Clamp(i));
    Nodes[static_cast<std::size_t>(f.Root)].Expanded = true;
    if (!Nodes[static_cast<std::size_t>(f.Elements)].Children.empty())
      Nodes[static_cast<std::size_t>(f.Elements)].Expanded = true;
    stack.pop_back();
    --depth;
    // Taken after the decrement, MaxDepth is 0 for the top circuit alone and 1 for one level of
    // macro elements.
    MaxDepth = std::max(MaxDepth, depth);
    // The outer element waiting in Pending now gets its inputs in the outer Clamping group, after
    // its whole nested subtree.
    if (!stack.empty() && stack.back().Pending) {
      inputsOf(stack.back(), *stack.back().Pending);
      stack.back().Pending = nullptr;
    }
  }
  Sort();
  MakeSummary(top, fileName, ctx, login);
}

// Only Children lists are reordered, never Nodes, so every stored index stays valid; equal texts
// keep their insertion order.
void TFileInfo::Sort() {
  for (TInfoNode& n : Nodes)
    std::stable_sort(n.Children.begin(), n.Children.end(), [this](int a, int b) {
      return Nodes[static_cast<std::size_t>(a)].Text < Nodes[static_cast<std::size_t>(b)].Text;
    });
}

// The date uses the four-digit-year pattern, or a single blank without a file. With 12 elements of
// which 9 are gates, the elements line reads "12/9"; with gates only, just "9". The statistics
// cover kinds with a count above 0 and include nested gates.
void TFileInfo::MakeSummary(const TDeviceLst& k, const std::string& fileName,
                            const TAppContext& ctx, const std::string& login) {
  Summary.clear();
  const bool exists = !fileName.empty() && IsRegularFile(fileName);
  Summary.push_back(Text(22) + fileName);
  Summary.push_back(Text(23) + (exists ? TimeOf(fileName, 21) : " ") +
                    "  \t\tRelease:  " + k.Release);
  Summary.push_back(Text(24) + k.IntroducedBy + "  \tEditor:  " + k.EditedBy +
                    "    \tUser:  " + login);
  Summary.emplace_back();
  Summary.push_back(Text(25) + (Elements != Gates ? Num(Elements) + "/" : "") + Num(Gates) +
                    "  \t" + Text(26) + Num(NestedGates) + "\tnested levels:  " + Num(MaxDepth));
  std::string stats;
  for (std::size_t i = 0; i < GateCounts.size(); ++i)
    if (GateCounts[i] > 0)
      stats += ctx.Msgs.Get(15 + static_cast<int>(i)) + Text(20) + Num(GateCounts[i]) + "   ";
  Summary.push_back(Text(27) + Num(k.InputPanel->ClampCount()) + "  \t" + Text(28) +
                    Num(k.OutputPanel->ClampCount()) + "  \t" + stats);
}

std::string TFileInfo::SummaryText() const {
  std::string text;
  for (std::size_t i = 0; i < Summary.size(); ++i) text += (i ? "\r\n" : "") + Summary[i];
  return text;
}

// Preorder walk with an explicit stack: children are pushed in reverse, so the first sorted child
// is taken next. Without nodes only the summary lines remain.
std::string TFileInfo::PlainText() const {
  std::string text;
  if (!Nodes.empty()) {
    std::vector<int> todo{0};
    while (!todo.empty()) {
      const TInfoNode& n = Nodes[static_cast<std::size_t>(todo.back())];
      todo.pop_back();
      text.append(static_cast<std::size_t>(2 * n.Level), ' ');
      text += n.Text;
      text += '\n';
      todo.insert(todo.end(), n.Children.rbegin(), n.Children.rend());
    }
  }
  for (const std::string& line : Summary) text += line + "\n";
  return text;
}

// "Adder  (adder.qel  05.03.24  09:07)" has 26 characters between the parentheses, and dropping
// the 17 of blanks and date leaves "adder.qel". A first ")" before the first "(" gives "".
std::string TFileInfo::ExtractOpenName(const std::string& text) {
  const std::size_t open = text.find('(');
  const std::size_t close = text.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  const std::size_t length = close - open - 1;
  if (length <= 17) return {};
  return text.substr(open + 1, length - 17);
}

bool TFileInfo::OpenEnabledFor(const std::string& text) {
  const std::size_t open = text.find('(');
  const std::size_t close = text.find(')');
  return open != std::string::npos && close != std::string::npos && open < close &&
         text.find('[') == std::string::npos;
}

// The root (index 0) and out-of-range indices are never openable.
bool TFileInfo::CanOpen(int node) const {
  if (node <= 0 || node >= static_cast<int>(Nodes.size())) return false;
  return OpenEnabledFor(Nodes[static_cast<std::size_t>(node)].Text) && !OpenName(node).empty();
}

std::string TFileInfo::OpenName(int node) const {
  if (node <= 0 || node >= static_cast<int>(Nodes.size())) return {};
  const TInfoNode& n = Nodes[static_cast<std::size_t>(node)];
  return n.File.empty() ? ExtractOpenName(n.Text) : n.File;
}

// Level 2 under a TopGroup parent means a direct child of the top circuit's groups, so entries
// under "Clamps" (level 3) never qualify. Without a blank the whole text is the word, and at most
// nine digits keeps stoi within int.
bool TFileInfo::CanSetCurrent(int node, int& id) const {
  if (node <= 0 || node >= static_cast<int>(Nodes.size())) return false;
  const TInfoNode& n = Nodes[static_cast<std::size_t>(node)];
  if (n.Level != 2 || !Nodes[static_cast<std::size_t>(n.Parent)].TopGroup) return false;
  const std::string word = n.Text.substr(0, n.Text.find(' '));
  if (word.empty() || word.size() > 9) return false;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  id = std::stoi(word);
  return true;
}

}  // namespace qel

#include "files/loader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "core/engine.h"
#include "core/inputwords.h"
#include "core/makro.h"
#include "core/nor.h"
#include "core/showndevicelst.h"
#include "core/single.h"
#include "elements/elementtable.h"
#include "elements/geber.h"
#include "files/makroload.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "platform/numtext.h"
#include "platform/paths.h"

namespace qel {

namespace {

// Ids in the clipboard and undo files are written shifted by this much.
constexpr std::int64_t ClipShift = 16777215;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

int Clamp32(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Positions and sizes read from a file stay within this many pixels of the origin: far more
// than any canvas, and small enough that sums of them never overflow.
constexpr int MaxCoordinate = 1000000;

// A file with more elements is refused before any is created: each costs about a kilobyte,
// and a file of tiny sections would otherwise take all memory.
constexpr std::size_t MaxElements = 1000000;

int ClampCoordinate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, -MaxCoordinate, MaxCoordinate));
}

// Whether a section of this name is an element section, and its number.
bool ElementSectionNumber(const std::string& name, std::int32_t& n) {
  return name.size() >= 3 && TryStrToInt(std::string_view(name).substr(3), n) && n != NoValue;
}

std::string FullPath(const std::string& name) {
  std::error_code ec;
  auto p = std::filesystem::absolute(name, ec);
  return ec ? name : p.lexically_normal().string();
}

// An element read from the file, with the raw source references of its inputs until they are
// resolved (RawCount of them from RawBegin on in the loader's list of all of them: one list
// instead of one small one per element).
struct TLoaded {
  TCustomDevice* Device;
  // Section its companion keys are read from: the section number in merge mode, else its id.
  int CompanionSection;
  std::int32_t ProvisionalId;
  std::uint32_t RawBegin;
  std::uint32_t RawCount;
};

// Elements are stacked in the order of their "zord" written as hexadecimal text of at least
// four digits and compared as text, so 10000h comes before FFFFh. The text has at most eight
// characters; packed first character highest and padded with zero bytes, it compares as a
// number exactly as it does as text, without a string per element.
std::uint64_t ZOrderKey(std::uint32_t zord) {
  const std::string text = HexText(zord, 4);
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i)
    key = key << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  return key;
}

std::vector<TClamp*> InputsOf(TCustomDevice* d) {
  if (TNOR* g = d->AsGate()) return {g->In0, g->In1};
  std::vector<TClamp*> result;
  if (TMAKRO* m = d->AsMakro()) {
    TClampPanel& in = m->InputPanel();
    for (int i = 0; i < in.ClampCount(); ++i) result.push_back(in.Clamp(i));
  }
  return result;
}

class TLoader {
 public:
  TLoader(TDeviceLst& k, const TFileLoadInfo& info, bool merge, std::string file)
      : fK(k),
        fCtx(k.Ctx),
        fInfo(info),
        fMerge(merge),
        fFile(std::move(file)),
        fWin(AsShown(&k)),
        fIni(std::in_place, fFile) {}

  TLoadResult Run();

 private:
  std::string Section(std::int64_t n) const { return fCtx.Consts.DevicePrefix + std::to_string(n); }
  void ReadGeneral();
  // False when an element could not be created and the load must stop.
  bool ReadElements(const std::vector<std::string>& sections);
  TCustomDevice* CreateElement(int n, std::uint8_t kind, const std::string& sec);
  void CreateExternalClamps();
  // Elements whose id is out of range or held by an earlier element get new ids.
  void RenewBadIds();
  void MatchProvisionalIds();
  TClamp* Resolve(std::int32_t raw, const std::string& companionSection,
                  const std::string& companionKey) const;
  void ResolveAll();
  void Renumber();
  void FinishWindow();
  void ReadHeader();
  void ApplyZOrder();
  void ResetPulse();
  // Frees the file's image and the lists kept while reading it, once the model is complete.
  void DropReadState();

  TDeviceLst& fK;
  TAppContext& fCtx;
  TFileLoadInfo fInfo;
  const bool fMerge;
  const std::string fFile;
  TShownDeviceLst* fWin;
  // The file's image, dropped once everything is read (a big circuit's image costs as much
  // as its elements, and the first settle's arrays need not come on top of both). The
  // lists below go with it.
  std::optional<TIniFile> fIni;
  int fFirstNew = 0;
  // A paste marks the circuit modified once the load is over (the mark ignores loads).
  bool fMarkModified = false;
  std::vector<TLoaded> fLoaded;
  std::vector<std::int32_t> fRaw;
  // ZOrderKey of each element and its position in the circuit.
  std::vector<std::pair<std::uint64_t, int>> fZOrder;
  std::vector<std::int32_t> fOutRaw;
  std::unordered_map<std::int32_t, int> fFirstWithId;
  // Positions of elements (in a plain load) whose id is out of range or taken.
  std::vector<int> fBadIds;
};

void TLoader::ReadGeneral() {
  const std::string gen = fCtx.Consts.GeneralSection;
  TClampPanel& in = *fK.InputPanel;
  TClampPanel& out = *fK.OutputPanel;
  in.SetClampTop(ClampCoordinate(fIni->ReadInteger(gen, "icltop", in.ClampTop)));
  in.Width = std::clamp(fIni->ReadInteger(gen, "iclwidth", 30), 17, MaxCoordinate);
  out.SetClampTop(ClampCoordinate(fIni->ReadInteger(gen, "ocltop", out.ClampTop)));
  out.Width = std::clamp(fIni->ReadInteger(gen, "oclwidth", 30), 17, MaxCoordinate);
  in.LayOut();
  out.LayOut();
  fK.ClockSpeed = fIni->ReadInteger(gen, "clk", fK.ClockSpeed);
  fK.LastId = fIni->ReadInteger(gen, "idlst", fK.LastId);
  if (TInputWords* words = fWin ? fWin->Hooks.InputWords() : nullptr) {
    words->ActiveInput = fIni->ReadInteger(gen, "ival", words->ActiveInput);
    words->IdleInput = fIni->ReadInteger(gen, "iidleval", words->IdleInput);
    for (int i = 0; i < 10; ++i)
      words->PredefinedInputs[static_cast<std::size_t>(i)] =
          fIni->ReadInteger(gen, "val" + std::to_string(i), 0);
  }
  fK.SingleClampsHidden = fIni->ReadBool(gen, "hsc", fK.SingleClampsHidden);
}

TCustomDevice* TLoader::CreateElement(int n, std::uint8_t kind, const std::string& sec) {
  TControl* board = fK.Board;
  if (kind <= dkXor) return new TNOR(board, fCtx, n, kind, &fK);
  if (kind == dkMakro) {
    // "file" is the number of an entry of the files table, or a file name itself.
    const std::string fileKey = fIni->ReadString(sec, "file", "");
    std::string name;
    std::int32_t index;
    if (TryStrToInt(fileKey, index))
      name = fIni->ReadString(fCtx.Consts.FilesSection, "f" + std::to_string(index), "");
    if (name.empty()) name = fileKey;
    TMAKRO* m = CreateMakro(board, fK, n, name);
    if (!m) return nullptr;
    m->SetWideLabels(fIni->ReadBool(sec, "wcl", m->WideLabels));
    return m;
  }
  if (kind == dkSingle) return new TSingle(board, fCtx, n, &fK);
  return CreateSpecialElement(kind, board, fK, n, &*fIni, sec);
}

bool TLoader::ReadElements(const std::vector<std::string>& sections) {
  fFirstNew = fK.Count();
  // Nearly every section is an element, and most elements have two inputs.
  fLoaded.reserve(sections.size());
  fRaw.reserve(2 * sections.size());
  if (!fMerge) fZOrder.reserve(sections.size());
  for (const std::string& name : sections) {
    std::int32_t n;
    if (!ElementSectionNumber(name, n)) continue;
    const std::string sec = Section(n);
    const auto kind = static_cast<std::uint8_t>(fIni->ReadInteger(sec, "Type", 0) & 0xFF);
    if (kind > dkParOutput) continue;
    const bool displayOnly = kind == dkMeter || kind == dkSevenSegments || kind == dkParOutput;
    if (fInfo.AsElement && displayOnly) continue;  // nobody would see them inside a macro
    TCustomDevice* d = CreateElement(n, kind, sec);
    if (!d) {
      if (kind == dkMakro) return false;  // abandoned: the load stops here
      continue;
    }
    if (fK.Shown) d->Visible = true;
    fK.Add(d);
    if (fWin) {
      const int fallback = Clamp32(8 * static_cast<std::int64_t>(n));
      std::int64_t left = fIni->ReadInteger(sec, "Left", fallback);
      std::int64_t top = fIni->ReadInteger(sec, "Top", fallback);
      if (fMerge && !fInfo.Undo) {
        left += (fWin->Hooks.CanvasWidth() - 48) / 2;
        top += (fWin->Hooks.CanvasHeight() - 48) / 2;
      }
      d->Left = ClampCoordinate(left);
      d->Top = ClampCoordinate(top);
      d->SetSelected(fMerge);
    }
    TLoaded l{d, n, 0, static_cast<std::uint32_t>(fRaw.size()), 0};
    if (fMerge) {
      l.ProvisionalId = fIni->ReadInteger(sec, "Id_", 0);
      d->Id = l.ProvisionalId;
    } else {
      d->Id = fIni->ReadInteger(sec, "Id", 0);
      l.CompanionSection = d->Id;
      // References name the first element with an id; a later one, or one whose id could
      // not be written back, gets an id of its own and its companion keys from its section.
      const bool firstHolder = fFirstWithId.emplace(d->Id, fK.Count() - 1).second;
      if (!firstHolder || d->Id < 0 || d->Id >= TDeviceLst::MaxElementIds) {
        fBadIds.push_back(fK.Count() - 1);
        l.CompanionSection = n;
      }
      const auto firstWithN = fFirstWithId.find(n);
      const int first = firstWithN != fFirstWithId.end() ? firstWithN->second : n;
      fZOrder.emplace_back(ZOrderKey(static_cast<std::uint32_t>(fIni->ReadInteger(sec, "zord", 0))),
                           first);
    }
    const std::vector<TClamp*> inputs = InputsOf(d);
    for (std::size_t i = 0; i < inputs.size(); ++i)
      fRaw.push_back(fIni->ReadInteger(sec, "x" + std::to_string(i), NoValue));
    l.RawCount = static_cast<std::uint32_t>(inputs.size());
    if (TSingle* s =
            d->IsMakro() && d->AsMakro()->IsSingle() ? static_cast<TSingle*>(d) : nullptr) {
      s->Flipped = fIni->ReadBool(sec, "eio", s->Flipped);
      s->AlwaysFull = fIni->ReadBool(sec, "fcv", s->AlwaysFull);
      if (fK.SingleClampsHidden) s->ApplyHiding(true);
    }
    fLoaded.push_back(l);
  }
  return true;
}

void TLoader::CreateExternalClamps() {
  const std::string in = fCtx.Consts.InputSection;
  const std::string out = fCtx.Consts.OutputSection;
  const std::string label = fCtx.Consts.LabelSuffix;
  for (int k = 0; k < TClampPanel::MaxShownClamps || !fK.Shown; ++k) {
    const std::string key = "x" + std::to_string(k);
    if (!fIni->ValueExists(in, key)) break;
    TClamp* c = fK.InputPanel->AddClamp(fInfo.TopLevel);
    c->Caption = fIni->ReadString(in, key + label, key);
  }
  for (int k = 0; k < TClampPanel::MaxShownClamps || !fK.Shown; ++k) {
    const std::string key = "y" + std::to_string(k);
    if (!fIni->ValueExists(out, key)) break;
    TClamp* c = fK.OutputPanel->AddClamp(fInfo.TopLevel);
    c->Caption = fIni->ReadString(out, key + label, key);
    fOutRaw.push_back(fIni->ReadString(out, key, "") > " " ? fIni->ReadInteger(out, key, NoValue)
                                                           : NoValue);
  }
}

void TLoader::RenewBadIds() {
  if (fBadIds.empty()) return;
  // One pass instead of NextId per element, which scans the whole list each time: the ids in
  // use, then the free ones above both them and "idlst", wrapping to the lowest free ones.
  std::vector<bool> used(static_cast<std::size_t>(TDeviceLst::MaxElementIds), false);
  // As NextId: "idlst" 0 stands for none given.
  std::int64_t next = fK.LastId > 0 ? std::int64_t{fK.LastId} + 1 : 0;
  for (const TCustomDevice* d : fK.Items())
    if (d->Id >= 0 && d->Id < TDeviceLst::MaxElementIds) {
      used[static_cast<std::size_t>(d->Id)] = true;
      next = std::max<std::int64_t>(next, std::int64_t{d->Id} + 1);
    }
  for (int pos : fBadIds) {
    // Fewer elements than ids, so a free one exists.
    while (next < TDeviceLst::MaxElementIds && used[static_cast<std::size_t>(next)]) ++next;
    if (next >= TDeviceLst::MaxElementIds) {
      next = 0;
      while (used[static_cast<std::size_t>(next)]) ++next;
    }
    used[static_cast<std::size_t>(next)] = true;
    TCustomDevice* d = fK.Item(pos);
    d->Id = static_cast<std::int32_t>(next);
    static_cast<TDevice*>(d)->RenewCaption();
    fK.LastId = d->Id;
  }
}

// In a paste, references name the drivers by their provisional ids; they become list positions.
void TLoader::MatchProvisionalIds() {
  std::unordered_map<std::int32_t, int> position;
  for (std::size_t i = 0; i < fLoaded.size(); ++i) {
    const TCustomDevice* d = fLoaded[i].Device;
    // The new elements were appended in this order.
    if (d->IsGate() || d->IsMakro())
      position.emplace(fLoaded[i].ProvisionalId, fFirstNew + static_cast<int>(i));
  }
  for (std::int32_t& raw : fRaw)
    if (auto it = position.find(raw); it != position.end()) raw = it->second;
}

TClamp* TLoader::Resolve(std::int32_t raw, const std::string& companionSection,
                         const std::string& companionKey) const {
  if (raw == NoValue) return nullptr;
  TCustomDevice* driver = nullptr;
  if (raw >= 0) {
    if (!fMerge)
      if (auto it = fFirstWithId.find(raw); it != fFirstWithId.end()) driver = fK.Item(it->second);
    if (!driver && raw < fK.Count()) driver = fK.Item(raw);
  } else {
    const std::int64_t j = -static_cast<std::int64_t>(raw) - 1;
    return j < fK.InputPanel->ClampCount() ? fK.InputPanel->Clamp(static_cast<int>(j)) : nullptr;
  }
  if (!driver) return nullptr;
  if (TNOR* g = driver->AsGate()) return g->Out;
  TMAKRO* m = driver->AsMakro();
  if (!m) return nullptr;
  const std::int32_t stored = fIni->ReadInteger(companionSection, companionKey, NoValue);
  if (stored == NoValue) return nullptr;
  const std::int64_t c = stored + (fMerge ? ClipShift : 0);
  TClampPanel& out = m->OutputPanel();
  return c >= 0 && c < out.ClampCount() ? out.Clamp(static_cast<int>(c)) : nullptr;
}

void TLoader::ResolveAll() {
  for (const TLoaded& l : fLoaded) {
    if (fMerge && !l.Device->Selected) continue;
    const std::string sec = Section(l.CompanionSection);
    const std::vector<TClamp*> inputs = InputsOf(l.Device);
    for (std::uint32_t i = 0; i < inputs.size() && i < l.RawCount; ++i) {
      Connect(inputs[i], Resolve(fRaw[l.RawBegin + i], sec, "x" + std::to_string(i) + "y"));
      inputs[i]->ParkedSource = nullptr;
    }
  }
  if (fMerge) return;
  const std::string out = fCtx.Consts.OutputSection;
  for (std::size_t k = 0; k < fOutRaw.size(); ++k) {
    TClamp* y = fK.OutputPanel->Clamp(static_cast<int>(k));
    Connect(y, Resolve(fOutRaw[k], out, "y" + std::to_string(k) + "y"));
    y->ParkedSource = nullptr;
  }
}

void TLoader::Renumber() {
  for (int i = 0; i < fK.Count(); ++i) {
    TCustomDevice* d = fK.Item(i);
    if (!d->Selected) continue;
    d->Id = fK.NextId();
    static_cast<TDevice*>(d)->RenewCaption();
  }
}

void TLoader::ReadHeader() {
  const std::string gen = fCtx.Consts.GeneralSection;
  fWin->WindowFileName = fFile;
  fWin->ReadOnly = fInfo.ReadOnly;
  fK.IntroducedBy = fIni->ReadString(gen, "introduced_by", "");
  fK.EditedBy = fIni->ReadString(gen, "edited_by", "");
  fK.Description = fIni->ReadString(gen, "description", "");
  fK.Release = fIni->ReadString(gen, "release", "");
  // Background text: every line is followed by "|".
  fWin->BackgroundText.clear();
  const std::string text = fIni->ReadString(gen, "bkgtext", "");
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t bar = text.find('|', start);
    if (bar == std::string::npos) bar = text.size();
    fWin->BackgroundText.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  fWin->BackgroundTextPos = fIni->ReadInteger(gen, "bkgtextpos", 0);
  fCtx.Settings.LastFolder = ExtractFilePath(fFile);
}

// The elements come to the front in the order of their "zord", so the highest ends on top.
void TLoader::ApplyZOrder() {
  std::stable_sort(fZOrder.begin(), fZOrder.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TControl*> order;
  order.reserve(fZOrder.size());
  for (const auto& [key, pos] : fZOrder)
    if (pos >= 0 && pos < fK.Count()) order.push_back(fK.Item(pos));
  fK.Board->BringToFront(order);
}

void TLoader::ResetPulse() {
  const std::string reset = Lower(fCtx.Consts.ResetClampName);
  TClampPanel& in = *fK.InputPanel;
  for (TLevel level : {HIGH, LOW}) {
    for (int i = 0; i < in.ClampCount(); ++i)
      if (Lower(in.Clamp(i)->Caption) == reset) SetValue(in.Clamp(i), level);
    Recalculate(fK);
  }
}

void TLoader::DropReadState() {
  fIni.reset();
  // Swapping with empty containers gives their memory back; clear() would keep it.
  std::vector<TLoaded>().swap(fLoaded);
  std::vector<std::int32_t>().swap(fRaw);
  std::vector<std::pair<std::uint64_t, int>>().swap(fZOrder);
  std::vector<std::int32_t>().swap(fOutRaw);
  std::unordered_map<std::int32_t, int>().swap(fFirstWithId);
}

// The end of a load into the window's circuit, also after a load that stopped early.
void TLoader::FinishWindow() {
  THost& host = fCtx.Host;
  host.SetBusyCursor(false);
  const std::string loading = fCtx.Msgs.Get(96) + ExtractFileName(fFile) + " . . .";
  if (host.StatusField(0) == loading) host.SetStatusField(0, " ");
  if (!fMerge && fK.ClockSpeed >= 0 && fK.ClockSpeed <= 7) fWin->Hooks.RestoreClock(fK.ClockSpeed);
  fCtx.Loading = false;
  if (fMarkModified) fWin->SetModified();
  RefreshClamps(fK);
  fK.UpdateScrollRange();
  for (TClampPanel* p : {fK.InputPanel, fK.OutputPanel})
    if (p->ClampCount() > 0) p->Visible = true;
  fWin->Hooks.SetCanvasVisible(true);
  if (!fMerge) fWin->Hooks.FileLoaded(fFile);
  fWin->Hooks.SelectionChanged();
  fWin->Hooks.SetUndoEnabled(false);
}

TLoadResult TLoader::Run() {
  THost& host = fCtx.Host;
  const std::vector<std::string> sections = fIni->ReadSections();
  std::size_t elements = 0;
  for (const std::string& name : sections) {
    std::int32_t n;
    if (ElementSectionNumber(name, n)) ++elements;
  }
  if (elements > MaxElements) {
    host.MessageBox(TMsgDlgType::Error,
                    "\r\n" + fCtx.Msgs.Get(94) + fFile + " holds more than " +
                        std::to_string(MaxElements) + " elements and is not loaded.",
                    mbOK);
    return TLoadResult::Refused;
  }
  if (!fInfo.AsElement) {
    host.SetBusyCursor(true);
    host.SetStatusField(0, fCtx.Msgs.Get(95) + ExtractFileName(fFile) + " . . .");
    host.RepaintStatusBar();
  }
  if (fWin) {
    if (!fMerge) fWin->Hooks.SetCanvasVisible(false);
    if (!fMerge && IsReadOnlyFile(fFile)) fInfo.ReadOnly = true;
    fCtx.Loading = true;
  }
  if (fMerge)
    fWin->UnselectAll();
  else
    fK.Clear();
  if (!fMerge) {
    if (fWin) fWin->WindowFileName = fFile;
    if (!fInfo.AsElement) ReadGeneral();
  }
  const bool complete = ReadElements(sections);
  if (!complete && fWin && !fMerge && !fInfo.AsElement) {
    // What was read is not the file: saving it under the file's name would lose the rest,
    // so the window treats it like a read-only file (Save asks for another name).
    fInfo.ReadOnly = true;
    fWin->ReadOnly = true;
  }
  // Also after a stop: what was read may still be saved under another name, and two
  // elements of one id would be written into one section.
  if (!fMerge) RenewBadIds();
  if (complete) {
    if (!fMerge) CreateExternalClamps();
    if (fMerge) MatchProvisionalIds();
    ResolveAll();
    if (fMerge) Renumber();
    if (fWin && !fInfo.AsElement) {
      if (fMerge) {
        if (fK.Count() > 0) fWin->Current = fK.Item(fK.Count() - 1);
        if (fK.Count() == 1) fK.Item(0)->SetSelected(false);
        fMarkModified = true;
      } else {
        ReadHeader();
        ApplyZOrder();
        fWin->Modified = false;  // restoring wide labels is no edit
      }
      DropReadState();
      ResetPulse();
    }
    fK.FileName = fFile;
    fK.FileAge = static_cast<std::int32_t>(FileTime(fFile));
  }
  if (fWin) {
    FinishWindow();
  } else if (!fInfo.AsElement) {
    host.SetBusyCursor(false);
  }
  return complete ? TLoadResult::Read : TLoadResult::Stopped;
}

}  // namespace

std::string ClipboardFileName(const TDeviceLst& k) {
  return WritableFolder() + k.Ctx.Consts.Product + "." + k.Ctx.Consts.ClipboardExtension;
}

std::string UndoFileName(const TDeviceLst& k) {
  return WritableFolder() + k.Ctx.Consts.Product + "." + k.Ctx.Consts.UndoExtension;
}

TLoadResult LoadCircuit(TDeviceLst& k, TFileLoadInfo info) {
  TAppContext& ctx = k.Ctx;
  if (TShownDeviceLst* shown = AsShown(ctx.Shown)) shown->Hooks.StopClock();
  const bool merge = info.Undo || (info.FileName.empty() && !info.AsElement && k.Shown);
  std::string file = merge ? (info.Undo ? UndoFileName(k) : ClipboardFileName(k)) : info.FileName;
  file = FullPath(file);
  if (!IsRegularFile(file)) {
    // Something that is there but no file is named for what it is; opening it could block.
    const std::string kind = NonRegularKind(file);
    ctx.Host.MessageBox(
        TMsgDlgType::Error,
        "\r\n" + ctx.Msgs.Get(94) + file + (kind.empty() ? " not found." : " " + kind + "."), mbOK);
    return TLoadResult::Missing;
  }
  // Merge loads add to what is there; the others read a circuit file, which must not be read
  // again inside itself (macro elements check this list).
  if (!merge) ctx.FilesBeingLoaded.push_back(CanonicalPath(file));
  TLoader loader(k, info, merge, file);
  const TLoadResult result = loader.Run();
  if (!merge) ctx.FilesBeingLoaded.pop_back();
  return result;
}

}  // namespace qel

// TSchieber: the status and file lines, the data file, the buttons, the check box and the
// mouse on the grid.

#include <cerrno>
#include <cstring>

#include "core/appcontext.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/showndevicelst.h"
#include "elements/schieber.h"
#include "platform/fileio.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/stdctrls.h"

namespace qel {

namespace {
constexpr int MsgTextFiles = 40;
constexpr int MsgWhileOpening = 84;
constexpr int MsgLoadTitle = 140;
constexpr int MsgLoadFilter = 141;
constexpr int MsgLoadExt = 142;
constexpr int MsgLoading = 143;
constexpr int MsgNothingToStore = 145;
constexpr int MsgStoreTitle = 146;
constexpr int MsgStoreFilter = 147;
constexpr int MsgStoreExt = 148;
constexpr int MsgOverwrite = 149;
constexpr int MsgStoring = 150;
constexpr int MsgStoringEnd = 151;
constexpr int MsgNoData = 152;
constexpr int MsgFileNotFound = 153;
constexpr int MsgErrorNumber = 154;
constexpr int MsgErrorOpening = 158;
constexpr int MsgRejectData = 159;
constexpr const char* CrLf = "\r\n";
constexpr const char* Dots = " . . .";
constexpr TColor MarkerGreen = 0x008000;
constexpr int MsgWordCount = 136;
constexpr int MsgAddress = 137;
constexpr int MsgModifiedFull = 138;
constexpr int MsgModifiedShort = 139;
constexpr const char* Indent = "         ";  // nine blanks: the lines start right of the inputs

// Strips only blanks, not tabs; an empty or all-blank string gives "". Example: "   ab c  " has
// first 3 and last 6, giving substr(3, 4) = "ab c".
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}
}  // namespace

// ---- the word list ----

void TSchieber::ResetWords() { Words.clear(); }

// Appends rather than replaces, so a caller that wants only the file's words empties the list
// first, as LoadClick does through ResetWords. ReadPointer returns to 0 so that read mode plays
// back from the first word.
void TSchieber::TakeWords(const std::vector<std::uint32_t>& words) {
  Words.insert(Words.end(), words.begin(), words.end());
  ReadPointer = 0;
}

// In read mode the marker is the word played back next, in green. In write mode it is the entry
// end, in aqua: index 0 when c/d is 1, else the last index. On an empty list that index is -1, so
// PaintGrid marks no column.
int TSchieber::MarkerIndex(TColor& color) const {
  if (ReadMode()) {
    color = MarkerGreen;
    return ReadPointer;
  }
  color = clAqua;
  return EnterAtFront() ? 0 : static_cast<int>(Words.size()) - 1;
}

// ---- the data file ----

bool TSchieber::ReadDataFile(const std::string& name) {
  std::string circuitFile;
  // The shown circuit's file name is passed to DataFileFolders so its folder can be among those
  // searched; with no shown circuit the name stays empty.
  if (TShownDeviceLst* shown = AsShown(Ctx.Shown)) circuitFile = shown->WindowFileName;
  bool searched = false;
  const std::string path =
      LocateDataFile(name, DataFileFolders(circuitFile, Ctx.Settings, ProgramFolder()), searched);
  if (path.empty()) return false;  // a data file nobody has is not worth a message
  // A path for which NonRegularKind reports a kind is shown with that kind in an error box and is
  // never read.
  if (const std::string kind = NonRegularKind(path); !kind.empty()) {
    Ctx.Host.MessageBox(TMsgDlgType::Error, CrLf + Ctx.Msgs.Get(94) + path + " " + kind + ".",
                        mbOK);
    return false;
  }
  std::string text;
  // ReadDataFileText returns an errno value, 0 on success. A missing file or directory gets a
  // warning; any other error shows its number.
  if (const int error = ReadDataFileText(path, text)) {
    if (error == ENOENT || error == ENOTDIR)
      Ctx.Host.MessageBox(TMsgDlgType::Warning, CrLf + Ctx.Msgs.Get(MsgFileNotFound) + path, mbOK);
    else
      Ctx.Host.MessageBox(TMsgDlgType::Error,
                          CrLf + Ctx.Msgs.Get(MsgErrorNumber) + std::to_string(error) +
                              Ctx.Msgs.Get(MsgWhileOpening) + path,
                          mbOK);
    // While a circuit is loading, a failed read marks the shown circuit modified.
    if (Ctx.Loading && Ctx.Shown) Ctx.Shown->SetModified();
    return false;
  }
  const std::vector<std::uint32_t> words = ParseDataFile(text);
  // More words than the depth would be cut down by the next write; the box keeps them.
  if (!words.empty() && AdditionalMemory && !AdditionalMemory->Checked)
    AdditionalMemory->Checked = true;
  TakeWords(words);
  DataFileName = path;
  // DataModified takes the `searched` flag that LocateDataFile set, so the file line carries the
  // modified mark whenever that flag is true.
  DataModified = searched;
  // On an empty parse the path is still recorded in DataFileName before false is returned, and the
  // view is left as it was.
  if (Words.empty()) {
    Ctx.Host.MessageBox(TMsgDlgType::Information, Ctx.Msgs.Get(MsgNoData) + path, mbOK);
    return false;
  }
  // The range must fit the new list before the position is set to its minimum; the refresh calls
  // then show the result.
  SetViewRange();
  SetViewPosition(fViewMin);
  RefreshAddressView();
  RefreshFileLabel();
  return true;
}

bool TSchieber::WriteDataFile(const std::string& name) {
  // On failure DataFileName and DataModified keep their old values, and the file line is not
  // refreshed.
  if (!WriteFileAtomic(name, DataFileText(Words, Ctx.Consts, Ctx.Msgs), nullptr)) {
    Ctx.Host.MessageBox(TMsgDlgType::Error, CrLf + Ctx.Msgs.Get(MsgErrorOpening) + name, mbOK);
    return false;
  }
  DataFileName = name;
  DataModified = false;
  RefreshAddressView();
  RefreshFileLabel();
  return true;
}

// ---- the buttons and the check box ----

void TSchieber::LoadClick() {
  // The clock stops before the dialog opens; cancelling then leaves the words and the file name
  // untouched.
  StopClock();
  THost& host = Ctx.Host;
  host.SetStatusField(0, "");
  TFileDialogSpec spec;
  spec.Title = Ctx.Msgs.Get(MsgLoadTitle);
  spec.Filter = Ctx.Msgs.Get(MsgTextFiles) + " *.txt|*.txt" + Ctx.Msgs.Get(MsgLoadFilter);
  spec.DefaultExt = Ctx.Msgs.Get(MsgLoadExt);
  spec.FileName = DataFileName;
  if (!host.OpenFileDialog(spec)) return;
  if (!DataFileName.empty()) SetModified();
  // The old words go before the read, and the output is set to 0, so a failed read leaves an empty
  // register rather than the old words.
  ResetWords();
  DataFileName.clear();
  ReadPointer = 0;
  Inspecting = false;
  OutputPanel().WriteValue(0);
  SetViewRange();
  SetViewPosition(fViewMin);
  const std::string status = Ctx.Msgs.Get(MsgLoading) + spec.FileName + Dots;
  host.SetStatusField(0, status);
  host.RepaintStatusBar();
  // Only a successful read outside circuit loading marks the circuit modified.
  if (ReadDataFile(spec.FileName) && !Ctx.Loading) SetModified();
  // The loading text is cleared only if nothing replaced it during the read.
  if (host.StatusField(0) == status) host.SetStatusField(0, "");
  RefreshAddressView();
  RefreshFileLabel();
}

void TSchieber::StoreClick() {
  StopClock();
  THost& host = Ctx.Host;
  // With no words there is only a status message and no dialog.
  if (Words.empty()) {
    host.SetStatusField(0, Ctx.Msgs.Get(MsgNothingToStore));
    return;
  }
  TFileDialogSpec spec;
  spec.Title = Ctx.Msgs.Get(MsgStoreTitle);
  spec.Filter = Ctx.Msgs.Get(MsgTextFiles) + " *.txt|*.txt" + Ctx.Msgs.Get(MsgStoreFilter);
  spec.DefaultExt = Ctx.Msgs.Get(MsgStoreExt);
  spec.FileName = DataFileName;
  if (!host.SaveFileDialog(spec)) return;
  const std::string& name = spec.FileName;
  // An existing regular file is overwritten only on an explicit Yes; No and Cancel both end the
  // store before anything is written.
  if (IsRegularFile(name) &&
      host.MessageBox(TMsgDlgType::Warning, CrLf + Ctx.Msgs.Get(MsgOverwrite) + name + " ?",
                      mbYesNoCancel) != TModalResult::Yes)
    return;
  host.SetStatusField(0, Ctx.Msgs.Get(MsgStoring) + name + Dots);
  host.RepaintStatusBar();
  WriteDataFile(name);
  if (host.StatusField(0) == Ctx.Msgs.Get(MsgStoringEnd) + name + Dots) host.SetStatusField(0, "");
}

void TSchieber::ClearClick() {
  THost& host = Ctx.Host;
  host.SetStatusField(0, "");
  // The question comes only when the list is longer than the depth and the additional-memory box
  // is on; any answer but Yes keeps every word.
  if (static_cast<int>(Words.size()) > Depth && AdditionalMemoryOn() &&
      host.MessageBox(TMsgDlgType::Warning, CrLf + Ctx.Msgs.Get(MsgRejectData), mbYesNoCancel) !=
          TModalResult::Yes)
    return;
  if (!DataFileName.empty()) SetModified();
  ResetWords();
  DataModified = false;
  DataFileName.clear();
  ReadPointer = 0;
  Inspecting = false;
  RefreshAddressView();
  RefreshFileLabel();
  OutputPanel().WriteValue(0);
  RecalculateShown();
  SetViewRange();
  SetViewPosition(fViewMin);
}

void TSchieber::ClearRightClick() {
  // A RAM keeps its fixed cells, so it ignores the right click, and an empty list has nothing to
  // drop.
  if (IsRam() || Words.empty()) return;
  const bool front = EnterAtFront();
  // The word removed is the one at the entry end: the front when c/d is 1, the back otherwise.
  // This is the same end MarkerIndex marks in write mode.
  if (front)
    Words.pop_front();
  else
    Words.pop_back();
  // The list differs from the data file now, as after any other edit of the words.
  MarkDataModified();
  const int count = static_cast<int>(Words.size());
  // When the read pointer sat on the dropped end, the output is reset to 0. Example: popping the
  // back of 5 words leaves a count of 4, so a pointer of 3 matches.
  if ((front && ReadPointer == 0) || (!front && ReadPointer == count - 1)) {
    OutputPanel().WriteValue(0);
    RecalculateShown();
  }
  Inspecting = false;
  SetViewRange();
  DrawGrid();
  RefreshAddressView();
  RecalculateShown();
}

void TSchieber::StyleClick(bool leftButton) {
  // Left steps forward and right steps back, wrapping in 0..6. From 0 a right click gives
  // (0+7-1)%7 = 6, and from 6 a left click gives 0. Adding StyleCount keeps the dividend
  // non-negative.
  SetStyle(leftButton ? (Style + 1) % StyleCount : (Style + StyleCount - 1) % StyleCount);
}

void TSchieber::AdditionalMemoryClick() {
  // Ignored while a circuit loads. Otherwise toggling the box empties the list, resets the read
  // pointer and view, and marks the circuit modified.
  if (Ctx.Loading) return;
  ReadPointer = 0;
  Words.clear();
  SetViewRange();
  SetViewPosition(fViewMin);
  RefreshAddressView();
  SetModified();
}

void TSchieber::InfoLineDoubleClick() {
  if (DataFileName.empty()) return;
  const std::string path = CanonicalPath(DataFileName);
  // "notepad.exe" stands for the desktop's text editor; the name is one argument, never
  // parsed by a shell.
  const std::vector<std::string> argv = EditorArguments("notepad.exe", path);
  // When StartProgram is set it replaces StartDetached; both return 0 on success or an errno
  // value, which the switch turns into a reason.
  const int error = StartProgram ? StartProgram(argv) : StartDetached(argv);
  if (error == 0) return;
  std::string reason;
  switch (error) {
    case ENOMEM:
      reason = "The system is out of memory or resources.";
      break;
    case ENOENT:
      reason = "The specified file was not found (check the defined Editor-Appl. in qel.ini).";
      break;
    case ENOTDIR:
      reason = "The specified path was not found.";
      break;
    case ENOEXEC:
      reason = "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
      break;
    default:
      reason = std::strerror(error);
      break;
  }
  Ctx.Host.MessageBox(TMsgDlgType::Error,
                      "Command '" + CommandLineText(argv) + "' could not be executed.\n\r" + reason,
                      mbOK);
}

// ---- the status line and the file line ----

void TSchieber::SetInfoLine(TControl* line, const std::string& text, int hintSlack) {
  line->Caption = text;
  const int length = static_cast<int>(text.size());
  // The trimmed text becomes the hint only when Depth < (length - hintSlack) / 3; otherwise the
  // hint is cleared. Example: 40 characters with slack 7 give 33 / 3 = 11, so only depths up to 10
  // get a hint.
  line->SetHint(Depth < (length - hintSlack) / 3 ? Trimmed(text) : std::string());
}

std::string TSchieber::InspectText() const {
  // A negative column, or one past the last word, gives "". Example: FirstVisible 10 and column 3
  // inspect word index 13.
  if (InspectColumn < 0) return "";
  const long index = static_cast<long>(FirstVisible) + InspectColumn;
  if (index >= static_cast<long>(Words.size())) return "";
  const std::uint32_t v = Words[static_cast<std::size_t>(index)];
  std::string text = std::string(Indent) + "@" + HexText(static_cast<std::uint32_t>(index)) +
                     "h=" + HexText(v) + "h";
  // Printable codes get their character, so text stored as bytes can be read off the grid.
  if (v >= 0x20 && v <= 0x78 && v != 0x7E) text += std::string(" \"") + static_cast<char>(v) + "\"";
  return text;
}

void TSchieber::RefreshAddressView() {
  // Nothing happens off the window, without a status line, or while only the three control inputs
  // exist.
  if (!Window() || !StatusLine || InputPanel().ClampCount() <= 3) return;
  const int count = static_cast<int>(Words.size());
  std::string text;
  // While an inspected column holds a word, that word is shown. Otherwise the line shows the count
  // and an address: the read pointer in read mode, else the entry end, 0 or the last index, and
  // never below 0 on an empty list.
  if (Inspecting && InspectColumn < count) {
    text = InspectText();
  } else {
    int address = ReadPointer;
    if (!ReadMode()) address = EnterAtFront() ? 0 : std::max(0, count - 1);
    text = std::string(Indent) + Ctx.Msgs.Get(MsgWordCount) + std::to_string(count) + "  " +
           Ctx.Msgs.Get(MsgAddress) + HexText(static_cast<std::uint32_t>(address), 4) + "h";
  }
  SetInfoLine(StatusLine, text, 7);
}

void TSchieber::RefreshFileLabel() {
  if (!Window() || !FileLine) return;
  const int length = static_cast<int>(DataFileName.size());
  // The full path is shown when (length + 5) / 3 < Depth, else only the file name. Example: a
  // 25-character path gives 30 / 3 = 10, so it is shown whole from depth 11 upwards.
  const bool fullName = (length + 5) / 3 < Depth;
  std::string text = std::string(Indent) + "<" + std::to_string(Depth) + ">  " +
                     (fullName ? DataFileName : ExtractFileName(DataFileName));
  if (DataModified) text += Ctx.Msgs.Get(fullName ? MsgModifiedFull : MsgModifiedShort);
  SetInfoLine(FileLine, text, 7);
}

// ---- the mouse on the grid ----

void TSchieber::GridDoubleClick(int x, int y) {
  if (x >= 0 && y >= 0) {
    // The column x / 16 plus FirstVisible picks the word, and y / 16 picks the bit. Example: x =
    // 40, y = 20 and FirstVisible 2 toggle bit 1 of word 4. A click past the last word or below
    // bit 31 toggles nothing, but inspection still ends and the grid is redrawn.
    const std::size_t index = static_cast<std::size_t>(FirstVisible + x / CellSize);
    const int bit = y / CellSize;
    if (index < Words.size() && bit < 32) Words[index] ^= std::uint32_t{1} << bit;
  }
  Inspecting = false;
  DrawGrid();
  RefreshAddressView();
  // Only the first edit sets the flag and refreshes the file line; an empty list is never marked.
  if (!DataModified && !Words.empty()) {
    DataModified = true;
    RefreshFileLabel();
  }
}

bool TSchieber::GridMouseDown(bool rightButton, int x, int y) {
  (void)y;
  if (rightButton) {
    // The right button starts or moves inspection to column x / 16; false keeps select and move
    // from acting.
    Inspecting = true;
    InspectColumn = x / CellSize;
    DrawGrid();
    RefreshAddressView();
    return false;
  }
  // A left press ends any inspection and passes the event on.
  if (Inspecting) {
    Inspecting = false;
    DrawGrid();
    RefreshAddressView();
  }
  return true;
}

bool TSchieber::GridMouseMove(bool rightHeld, int x, int y) {
  // A move acts as a press with the current right-button state, so dragging with the right button
  // held follows the inspected column.
  return GridMouseDown(rightHeld, x, y);
}

bool TSchieber::GridMouseUp(bool rightStillHeld, int x, int y) {
  (void)y;
  // Release ends inspection but keeps the column; the event passes on only when the right button
  // is no longer held.
  Inspecting = false;
  InspectColumn = x / CellSize;
  DrawGrid();
  RefreshAddressView();
  return !rightStillHeld;
}

}  // namespace qel

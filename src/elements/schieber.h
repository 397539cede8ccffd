#pragma once
// TSchieber: the shift register, the clocked word memory. Its last three inputs are c/d, r/w
// and clk. On a rising clock it either shifts the word on its data inputs into its word list
// and passes on the word that entered Depth clocks earlier (write mode, r/w = 0), or plays the
// stored words back one per clock (read mode, r/w = 1). c/d says at which end words enter:
// 1 at the front (index 0), 0 at the back.
//
// The words live in `Words` and in a data file (datafile.h); they are no part of the circuit
// file. On a circuit shown in a window the element also shows them as a grid of bits in one of
// seven styles (schiebergrid.cpp), with a view scroll bar, a status line, a file line, the
// buttons "St", "Ld", "C", "°" and the additional-memory box. TRAM builds on it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "elements/datafile.h"
#include "elements/geber.h"
#include "platform/control.h"

namespace qel {

class TButton;
class TCheckBox;
class TShownDeviceLst;
class TPainter;

class TSchieber : public TGeber {
 public:
  static constexpr int MinDigits = 4;
  static constexpr int MaxDigits = 35;
  static constexpr int MaxDepth = 64;
  static constexpr int CellSize = 16;
  static constexpr int StyleCount = 7;

  // A register of `digits` inputs (at least 4: three of them are control inputs). The data
  // file, when named, is read at once.
  TSchieber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, int digits,
            bool additionalMemory, std::string dataFile, int style, int depth);

  int ControlInputCount() const override { return 3; }
  void WriteKeysBefore(TIniFile& ini, const std::string& section) const override;
  void WriteKeysAfter(TIniFile& ini, const std::string& section) const override;

  void RefreshAddressView() override;
  void RefreshFileLabel() override;
  void ControlInputChanged(TClamp* clamp) override;
  void ClockEdge(TClamp* clamp) override;
  // c/d changed: the direction changes, so the stored words are discarded.
  void ThirdLastInputChanged(TClamp* clamp) override;
  // A data input and an output came or went: the grid has a row more or less.
  void ClampCountChanged() override;

  // A new depth (1..64; anything else is ignored). `fromControl`: the depth control's arrows,
  // which also make the element current and recalculate the shown circuit.
  void ChangeDepth(int depth, bool fromControl);
  // "Change memory (width)": asks for the depth.
  void ChangeMemoryWidth();
  // Style 0..6 (others are ignored).
  void SetStyle(int style);
  TColor BoardColor() const;

  // Loads `Words` from a data file (see datafile.h for where it is looked for); false when it
  // was not found, could not be read or held no word.
  bool ReadDataFile(const std::string& name);
  // Stores `Words`; false (after the error box) when the file could not be written.
  bool WriteDataFile(const std::string& name);

  // The buttons and the check box, as a click on them acts.
  void LoadClick();
  void StoreClick();
  void ClearClick();
  void ClearRightClick();
  void StyleClick(bool leftButton);
  void AdditionalMemoryClick();
  // A double click on the status line or the file line opens the data file in the text
  // editor.
  void InfoLineDoubleClick();

  // The mouse on the grid, x and y relative to it. The press, move and release handlers return
  // true when the event goes on to the element's own mouse handling (select, move).
  void GridDoubleClick(int x, int y);
  bool GridMouseDown(bool rightButton, int x, int y);
  bool GridMouseMove(bool rightHeld, int x, int y);
  bool GridMouseUp(bool rightStillHeld, int x, int y);

  // The view: its position names the last word shown.
  void SetViewRange();
  void SetViewPosition(int position);
  int ViewPosition() const { return fViewPosition; }
  int ViewMin() const { return fViewMin; }
  int ViewMax() const { return fViewMax; }
  // The grid needs redrawing: FirstVisible follows the view, and the grid is repainted.
  void DrawGrid();
  // Draws the whole grid (relative to it) in the current style with its markers.
  void PaintGrid(TPainter& painter);

  // True when the additional-memory box exists and is ticked.
  bool AdditionalMemoryOn() const;
  bool IsRam() const { return Kind == dkRam; }
  // Rows of the grid: one per output clamp.
  int GridRows() const;

  TControl* WordGrid = nullptr;
  TUpDown* DepthControl = nullptr;
  int Depth = 1;
  TWordList Words;
  TButton* StoreButton = nullptr;
  TButton* LoadButton = nullptr;
  TButton* ClearButton = nullptr;
  TButton* StyleButton = nullptr;
  TControl* StatusLine = nullptr;
  TControl* FileLine = nullptr;
  TControl* Separator = nullptr;
  TCheckBox* AdditionalMemory = nullptr;
  bool DataModified = false;
  int Style = 0;
  int DrawnStyle = -1;
  int ReadPointer = 0;
  int InspectColumn = 0;
  int FirstVisible = 0;
  std::string DataFileName;
  // The right mouse button is held over the grid.
  bool Inspecting = false;
  // Starts the editor for the data file; replaceable so tests can see the argument vector.
  std::function<int(const std::vector<std::string>&)> StartProgram;

 protected:
  // For the RAM: no clamps yet, no additional-memory box.
  TSchieber(TControl* owner, TAppContext& ctx, int id, TDeviceLst* circuit, std::uint8_t kind,
            int digits, std::string dataFile, int style, int depth);
  // What both constructors finish with once the clamps exist: controls, style, data file.
  void FinishConstruction(bool additionalMemory);
  // The list after "C" or "Ld": empty for a shift register, 256 zero cells for a RAM.
  virtual void ResetWords();
  // Takes the words read from a data file.
  virtual void TakeWords(const std::vector<std::uint32_t>& words);
  // The column that carries a marker and its colour; -1 for none.
  virtual int MarkerIndex(TColor& color) const;
  // Height of the board the grid lies on.
  virtual int BoardHeight() const;
  // The status line's text while the right button inspects a word ("" when none is under
  // the mouse).
  std::string InspectText() const;
  bool ReadMode() const;      // r/w is 1
  bool EnterAtFront() const;  // c/d is 1
  // After a change of r/w or c/d: the view shows the word the mode works on next.
  void ViewForMode();
  void ApplyStyleLook();
  // Sets a line's text and its hint (the trimmed text when the line is too narrow for it).
  void SetInfoLine(TControl* line, const std::string& text, int hintSlack);
  void LayOutSchieber();
  void ViewToEntryEnd();
  void MarkDataModified();
  // The shown circuit when this element is on it, else null.
  TShownDeviceLst* Window() const;
  void SetModified();
  void RecalculateShown();
  void StopClock();
  bool DrawingSuspended() const;

  int fViewMin = 0, fViewMax = 0, fViewPosition = 0;
  // The stored additional-memory setting, for a register without the box (in a macro).
  bool fAddMemSetting = false;
};

}  // namespace qel

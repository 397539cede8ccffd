#pragma once
// TCustomDevice: anything placed in a circuit — elements, the board, the two clamp panels.
// TDevice adds what every element shows: its caption and its border colour.

#include <cstdint>
#include <string>

#include "core/level.h"
#include "platform/control.h"

namespace qel {

class TClamp;
class TClampPanel;
class TDeviceLst;
class TMAKRO;
class TNOR;

// Which class a device is, so hot loops dispatch without dynamic casts.
enum class TDeviceClass : std::uint8_t { Board, Gate, Makro, ClampPanel };

class TCustomDevice : public TControl {
 public:
  TCustomDevice(TControl* owner, TDeviceLst* circuit, int id, TDeviceClass cls);

  TCustomDevice* AsDevice() override { return this; }
  const TCustomDevice* AsDevice() const override { return this; }

  virtual void SetSelected(bool selected);
  // Right button on an input clamp: park its connection, or restore the parked one.
  virtual void ToggleClampConnection(TClamp* clamp);

  TDeviceClass Class() const { return fClass; }
  bool IsGate() const { return fClass == TDeviceClass::Gate; }
  bool IsMakro() const { return fClass == TDeviceClass::Makro; }
  bool IsClampPanel() const { return fClass == TDeviceClass::ClampPanel; }
  TNOR* AsGate();
  TMAKRO* AsMakro();
  TClampPanel* AsClampPanel();

  TDeviceLst* Circuit;
  int Id;
  std::uint8_t Kind = 0;
  bool Selected = false;

 private:
  TDeviceClass fClass;
};

class TDevice : public TCustomDevice {
 public:
  TDevice(TControl* owner, TDeviceLst* circuit, int id, TDeviceClass cls);

  // The element's number and name as shown on it, trimmed.
  std::string CaptionText() const;
  // Shows the current Id (and name) on the element.
  virtual void RenewCaption();

  TControl* CaptionLabel = nullptr;
  TColor BorderColor = clGray;
};

}  // namespace qel

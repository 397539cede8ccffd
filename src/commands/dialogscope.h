#pragma once
// The window counts as showing a dialog while one of the file commands' dialogs is open, so
// activating the program behind it starts no changed-file check and the window list stays
// still.

#include "core/windowhooks.h"

namespace qel {

class TDialogScope {
 public:
  explicit TDialogScope(TWindowHooks& hooks) : fHooks(hooks) { fHooks.SetDialogOpen(true); }
  ~TDialogScope() { fHooks.SetDialogOpen(false); }
  TDialogScope(const TDialogScope&) = delete;
  TDialogScope& operator=(const TDialogScope&) = delete;

 private:
  TWindowHooks& fHooks;
};

}  // namespace qel

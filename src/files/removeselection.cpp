/*
 * Removes the selected elements, or else the current one, after writing them to the undo file,
 * then makes the last remaining element current and refreshes scrolling, status bar, selection
 * hooks and connections.
 */
#include "files/removeselection.h"

#include <vector>

#include "core/engine.h"
#include "editor/guidevicelst.h"
#include "files/saver.h"

namespace qel {

bool RemoveSelectedElements(TGUIDeviceLst& k) {
  std::vector<TCustomDevice*> doomed;
  if (k.OthersSelected()) {
    for (TCustomDevice* d : k.Items())
      if (d->Selected) doomed.push_back(d);
  } else if (k.Current) {
    doomed.push_back(k.Current);
  }
  if (doomed.empty()) return false;
  // The undo file has to be written while the doomed elements still exist, since the writer reads
  // them from the list.
  SaveToFile(k, "", true);
  for (TCustomDevice* d : doomed) k.DeleteElement(d);
  if (k.Count() > 0) k.Current = k.Item(k.Count() - 1);
  k.UpdateScrollRange();
  UpdateStatusBar(k);
  k.SetModified();
  k.Hooks.SelectionChanged();
  k.DrawConnections();
  return true;
}

}  // namespace qel

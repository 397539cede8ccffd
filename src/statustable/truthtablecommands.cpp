/*
 * Builds a status table with one of the generators of statustable.h (a gate by its kind, a macro
 * element by its file, the shown circuit for F3) and hands it to the window only when the
 * generator reports Shown. Every other outcome leaves the window as it was, since the generator
 * has already shown any box itself.
 */
#include "statustable/truthtablecommands.h"

#include "core/clamppanel.h"
#include "core/makro.h"
#include "core/showndevicelst.h"
#include "statustable/statustable.h"
#include "statustable/truthtablewindow.h"

namespace qel {

namespace {

bool ShowIfMade(TTableOutcome outcome, TShownDeviceLst& shown, TFormTruthTable& form,
                TStatusTable& table) {
  if (outcome != TTableOutcome::Shown) return false;
  // The table is moved into the form. Bound is the shown circuit for element tables too;
  // SetInputEnabled also checks IsElement.
  form.Table = std::move(table);
  form.Bound = &shown;
  form.Show();
  return true;
}

}  // namespace

bool StatusTableEnabled(const TDeviceLst& shown) {
  return shown.InputPanel->ClampCount() > 0 && shown.OutputPanel->ClampCount() > 0;
}

bool ShowCircuitStatusTable(TShownDeviceLst& shown, TFormTruthTable& form) {
  TStatusTable table;
  // The shown circuit is both the one tabulated and the one settled again once its inputs are
  // restored.
  return ShowIfMade(MakeCircuitTable(shown, shown, shown.Hooks, table), shown, form, table);
}

bool ShowElementStatusTable(TShownDeviceLst& shown, TCustomDevice* element, TFormTruthTable& form) {
  if (!element) return false;
  TStatusTable table;
  if (element->IsGate())
    return ShowIfMade(MakeGateTable(element->Kind, shown.Ctx, shown.Hooks, table), shown, form,
                      table);
  if (!element->IsMakro()) return false;
  const TMAKRO* m = static_cast<const TMAKRO*>(element);
  // Only a macro element made from a file has a circuit to tabulate.
  if (!m->IsPlainMakro()) return false;
  return ShowIfMade(MakeMakroFileTable(shown, m->FileName, table), shown, form, table);
}

}  // namespace qel

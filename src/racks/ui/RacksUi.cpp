/*
 * Connects the rack code to its Qt dialogs by filling the hooks of TagView and RackViewHooks,
 * which must happen before that code opens a dialog.
 */
#include "racks/ui/RacksUi.h"

#include "pages/ui/fFldSelect.h"
#include "racks/TagDialog.h"
#include "racks/ui/RackViewWidget.h"
#include "racks/ui/fClearTags.h"
#include "racks/ui/fScan.h"
#include "racks/ui/fTagDialog.h"

namespace drovel {

void RacksUiInstall() {
  TagView.Run = [] {
    // Lives for one run only; TagDialogExecHook, when set, replaces exec and supplies the result.
    TTagDialog dialog;
    if (TagDialogExecHook) return TagDialogExecHook(dialog);
    return dialog.exec() == QDialog::Accepted;
  };
  TagView.PickField = [](const std::string& current, const std::string& list, const std::string& caption, bool text) {
    return text ? FldSelectPickFieldOrText(current, list, caption, true) : FldSelectPickField(current, list, caption);
  };
  TagView.ClearTagsForm = DoClearTagsRunForm;
  RackViewHooks.Repaint = [](TRackView& view) {
    // Goes through UpdateRange because the grid may have grown, and that repaints too.
    if (TagDialogForm) TagDialogForm->WidgetOf(view)->UpdateRange();
  };
  RackViewHooks.TagGridChanged = [] {
    if (TagDialogForm) TagDialogForm->RefillTags();
  };
  ScanUiInstall();
}

}  // namespace drovel

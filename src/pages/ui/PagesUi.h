#pragma once
// The wine pages' forms: the page controls of the main form as the record
// commands see them, the field selection dialog and the take-out
// confirmation.

namespace drovel {

// Fills PagesView from the main form (looked up by name at every call, so
// it follows the form as it comes and goes), the field dialog's slots and
// the confirmation's form.
void PagesUiInstall();

}  // namespace drovel

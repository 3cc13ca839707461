#pragma once
// The main-window routines that drive the form's controls, and the filling
// of the logic's window slots (MainView) from the form.
#include <string>

namespace drovel {

class TMainForm;

// Fills MainView, the progress display and the window controls of the
// common services from the form; the form calls it when it is built.
void MainInstallView(TMainForm* form);
// Empties them again when the form goes.
void MainRemoveView();

void DoMainFormCreate();
void MainRestoreWindowPlacement();
void MainSetBodrelTabCaption(const std::string& caption);
void MainSetUndoButton(bool enabled, const std::string& hint);

}  // namespace drovel

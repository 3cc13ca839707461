#pragma once
// The main-window routines that drive the form's controls, and the filling
// of the logic's window slots (MainView) from the form.
#include <string>

class QFileDialog;
class QString;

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
// A file dialog of the window: the program's own (not the desktop's), in
// the detail view and large enough to show name, size, type and date, and
// without a question of its own about replacing a file.
void MainPrepareFileDialog(QFileDialog* dialog);
// A file a dialog gave, marked when its name holds a character that the
// program's text cannot keep.
struct TMainFileChoice;
TMainFileChoice MainFileChoiceOf(const QString& file);

}  // namespace drovel

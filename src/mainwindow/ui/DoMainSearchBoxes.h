#pragma once
// The search boxes of the main form: a pause in typing or Enter runs the
// search; the grids show its rows.

namespace drovel {

class TMainForm;

// The pause in typing after which a search box searches, in milliseconds.
constexpr int MainSearchTypingPause = 400;

// Connects the form's search boxes and the Search page's "Search This
// Country" to the searches, and fills the grid slots of MainView.
void MainConnectSearchBoxes(TMainForm* form);

}  // namespace drovel

#pragma once
// SIGTERM (logout, shutdown), SIGHUP and SIGINT end the program as Exit
// does: the edited shown record stored, the bodrel saved and closed, the
// locks removed. The session manager's end-of-session request needs nothing
// of ours: Qt closes the main window, whose close query does the same.

namespace drovel {

// Installs the signal handlers; the program calls it once its main window
// stands.
void MainWatchSessionEnd();

}  // namespace drovel

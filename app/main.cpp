// Program entry: the start-up sequence, then the main window and its loop.
#include <QApplication>

#include "bodrel/BodrelModule.h"
#include "common/Init.h"
#include "common/Text1252.h"
#include "common/Utils.h"
#include "common/ui/CommonUi.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/ui/DoMainForm.h"
#include "mainwindow/ui/SessionEnd.h"
#include "mainwindow/ui/fMAIN.h"
#include "pages/ui/PagesUi.h"
#include "racks/ui/fScan.h"
#include "reports/ReportsInstall.h"

// Start-up runs in a fixed order: the slots are installed first, then the modules are initialised,
// and only then is the form built and the event loop entered. The form lives inside its own block,
// so it is gone before the closing calls run. The loop's exit code becomes the program's.
int main(int argc, char** argv) {
  drovel::UtilKeepFreedMemory();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Drovel");
  QApplication::setApplicationDisplayName(drovel::ToQString(drovel::ProgramTitle));
  drovel::CommonUiInstall();

  drovel::MainCommandLine = drovel::UtilCommandLineFiles(argc, argv);

  drovel::ReportsInstallSlots();
  drovel::PagesUiInstall();
  drovel::RacksUiInstall();
  drovel::IOBodrelModuleStart();
  drovel::DoMainInitialization();
  // A false result ends the program with code 0 before any form exists, and the three closing
  // calls at the end are skipped.
  if (!drovel::IniStartup()) return 0;

  int rc = 0;
  {
    auto* form = new drovel::TMainForm;
    form->setWindowTitle(drovel::ToQString(drovel::ProgramTitle));
    rc = drovel::IniRunMessageLoop([form] {
      drovel::MainWatchSessionEnd();
      form->FormCreate();
      return QApplication::exec();
    });
    delete form;
  }
  drovel::DoMainFinalization();
  drovel::IOBodrelModuleEnd();
  drovel::IniFinalize();
  return rc;
}

// Program entry: the start-up sequence, then the main window and its loop.
#include <QApplication>

#include "mainwindow/DoMain.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Text1252.h"
#include "common/Utils.h"
#include "guide/GuideSlots.h"
#include "mainwindow/fMAIN.h"

int main(int argc, char** argv) {
  drovel::UtilKeepFreedMemory();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Drovel");
  QApplication::setApplicationDisplayName(drovel::ToQString(drovel::ProgramTitle));

  for (int i = 1; i < argc; ++i) drovel::MainCommandLine.push_back(drovel::FromQString(QString::fromLocal8Bit(argv[i])));

  drovel::GuideInstallSlots();
  drovel::DoMainInitialization();
  if (!drovel::IniStartup()) return 0;

  int rc = 0;
  {
    auto* form = new drovel::TMainForm;
    form->setWindowTitle(drovel::ToQString(drovel::ProgramTitle));
    form->FormCreate();
    try {
      rc = QApplication::exec();
    } catch (...) {
    }
    delete form;
  }
  drovel::DoMainFinalization();
  drovel::IniFinalize();
  return rc;
}

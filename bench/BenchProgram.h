#pragma once
// The program as app/main.cpp starts it, without its window: the slots of
// every subsystem installed in the program's order, the main window's
// module initialisation and the start-up's settings read (a first run, so
// the defaults, with the shipped guides in the Ref folder). Dialogs answer
// at once, as a user who clicks OK or Yes.
#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "BenchFolder.h"
#include "BenchRatios.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/FieldNames.h"
#include "common/DoConfirm.h"
#include "common/IniFile.h"
#include "common/ListFile.h"
#include "common/Init.h"
#include "common/Main.h"
#include "common/Text1252.h"
#include "common/Utils.h"
#include "guide/GuideInstall.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesInstall.h"
#include "pages/PagesPick.h"
#include "racks/RacksInstall.h"
#include "rules/DoRule.h"

namespace drovel::bench {

class TAnswerAtOnce : public TDialogPresenter {
 public:
  TDialogAnswer Present(const TDialogRequest& request) override {
    const int result = (request.Buttons & Btn(mbYes)) ? mrYes : (request.Buttons & Btn(mbOK)) ? mrOk : mrCancel;
    return TDialogAnswer{result, false, request.EditText};
  }
};

// The program for the length of a benchmark: folders prepared before the
// application object exists (they are read from the environment), then
// the installs of app/main.cpp in its order and its start-up, the window's
// countdowns run out at once; at the end what app/main.cpp lets go. A
// benchmark of the forms gives the forms' installs (common, then pages).
struct TUiInstall {
  std::function<void()> Common, Pages;
};

template <typename TApplication = QCoreApplication>
class TProgram {
 public:
  TProgram(int& argc, char** argv, const TUiInstall& ui = {}) : app_(argc, argv) {
    if (ui.Common) ui.Common();
    Settle = [] { StrListWaitFreed(); };
    BodrelInstallSlots();
    GuideInstallSlots();
    RacksInstallSlots();
    RulesInstallSlots();
    PagesInstallSlots();
    if (ui.Pages) ui.Pages();
    DoMainInitialization();
    IniStartup();
    // The first-run sample bodrel would hold the grids back.
    CreateSampleBodrel = "N";
    MainStartCountdown = 0;
    MainReady = true;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ConfirmSetPresenter(std::make_shared<TAnswerAtOnce>());
  }
  ~TProgram() {
    MainCloseBodrel();
    DoMainFinalization();
    IniFinalize();
  }

 private:
  struct TFolders {
    TFolders() {
      UtilKeepFreedMemory();
      UsePrivateHome();
      UtilProgramFolderOverride = PrivateFolder() + "program/";
      // The shipped guides, where the program looks for them.
      QFile::link(QString::fromUtf8(DROVEL_SHIPPED_GUIDES), ToQString(UtilProgramFolderOverride + "Ref"));
    }
  } folders_;
  TApplication app_;
};

// The next wine with a bottle (after n, counting round) shown on the Bodrel
// page as a pick of its grid row leaves it, its first bottle's tag chosen
// in the tag box; n becomes its number.
inline void ShowWineWithABottle(int& n, int wines) {
  for (int tries = 0; tries < wines; ++tries) {
    n = n % wines + 1;
    TBodrel wine;
    IOBodrelReadRecord(std::string(), wine, n);
    if (wine.Data.Qty < 1) continue;
    MainBodrelEditState = 0;
    MainBodrelDisplayRecord(n, IOBodrelGetField(std::string(), wine, fid::TagN, 0));
    return;
  }
  std::fprintf(stderr, "benchmark failed: no wine has a bottle left\n");
  std::exit(1);
}

}  // namespace drovel::bench

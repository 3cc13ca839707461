// The main window with a full bodrel of 2,000 wines (the capacity) opened
// by the open command: a page change (Bodrel and Add Wine in turn) and a
// relayout, each with the painting it causes, against one repaint of the
// whole window; and the longest time the window goes unserved while the
// Bodrel page's display task fills its grid in the shown window. The
// window runs on the offscreen platform in a private folder tree.
#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/Main.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SettingsWindow.h"
#include "common/ui/CommonUi.h"
#include "common/Utils.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/ui/fMAIN.h"
#include "pages/ui/PagesUi.h"

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram<QApplication> program(argc, argv, {CommonUiInstall, PagesUiInstall});
  const std::string file = BodrelsFolder + "Cellar.bxt";
  constexpr int Wines = 2000;
  bench::WriteFullBodrel(file, Wines);
  BodrelFileName = file;
  IniStartPage = "Bodrel";
  auto* form = new TMainForm;
  form->resize(1200, 800);
  form->show();
  form->FormCreate();
  // The scheduler's own work is not what is measured here.
  for (QTimer* timer : {form->Timer1, form->Timer1Sec, form->Timer0p5Sec}) timer->stop();
  MainStartCountdown = 0;
  MainOpenBodrelByName(file);
  if (BodrelLines.size() != size_t(Wines) + 1) bench::Fail("the bodrel is not open");
  DoMainFormActivate();
  QApplication::processEvents();

  const bench::TSide repaint{[form] { form->repaint(); }};
  int tab = 1;
  const bench::TSide pageChange{[&] {
    tab = tab == 1 ? 2 : 1;
    form->WinePages->setCurrentIndex(tab);
    QApplication::processEvents();
  }};
  const bench::TSide relayout{[] {
    MainBgndResize();
    QApplication::processEvents();
  }};
  const std::string size = std::to_string(Wines) + " wines";
  bench::Pairs("Page change", size, pageChange, repaint, bench::RatioAtMost(3) && bench::MillisAtMost(100));
  bench::Pairs("Relayout", size, relayout, repaint, bench::RatioAtMost(3) && bench::MillisAtMost(100));

  form->WinePages->setCurrentIndex(MainPageToTab(1));
  QApplication::processEvents();
  const bench::TSide fill{[] {
    MainBodrelEditState = 0;
    if (BgndDisplayTask(1) != Wines) bench::Fail("not every wine shown");
  }};
  bench::Hold("Bodrel grid fill in the window: longest it waits", size, fill, bench::MillisAtMost(50));
  MainCloseBodrel();
  delete form;
  return 0;
}

// The main window with a bodrel of 2,000 wines open (the capacity): a page
// change (Bodrel and Add Wine in turn) and a relayout, each with the painting
// it causes, measured against one repaint of the whole window in the same
// run. The window runs on the offscreen platform in a private folder tree.
#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <random>

#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelFields.h"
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
#include "mainwindow/DoMain.h"
#include "mainwindow/ui/DoMainForm.h"
#include "mainwindow/ui/fMAIN.h"

namespace drovel {

constexpr int Wines = 2000;
TMainForm* BenchForm = nullptr;

namespace {

// A bodrel of the capacity, written once and opened as the program opens
// its last bodrel.
void OpenCellar() {
  IniSetDates();
  IniInitFieldNames();
  IniDefaultUserFieldCaptions();
  const std::string file = BodrelsFolder + "Cellar.bxt";
  std::mt19937 random(2019);
  BodrelLines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  for (int n = 1; n <= Wines; ++n) {
    BodrelLines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine(file, bench::FullWine(random, n), RecordLineFieldIDs.data())));
  }
  OpenBodrelFile = BodrelFileName = file;
  BodrelIsOpen = true;
  BodrelFormatLetter = "C";
  BodrelChanged = true;
  IOBodrelSave(true);
  IOBodrelClose();
  BodrelFileName = file;
  CreateSampleBodrel = "N";
  IniStartPage = "Bodrel";
  BenchForm = new TMainForm;
  BenchForm->FormCreate();
  // The scheduler's start-up work is not what is measured here.
  for (QTimer* timer : {BenchForm->Timer1, BenchForm->Timer1Sec, BenchForm->Timer0p5Sec}) timer->stop();
  DoMainFormActivate();
  QApplication::processEvents();
}

}  // namespace

void Repaint(benchmark::State& state) {
  for (auto _ : state) BenchForm->repaint();
}

void PageChange(benchmark::State& state) {
  int tab = 1;
  for (auto _ : state) {
    tab = tab == 1 ? 2 : 1;
    BenchForm->WinePages->setCurrentIndex(tab);
    QApplication::processEvents();
  }
  if (BodrelLines.size() != size_t(Wines) + 1) state.SkipWithError("the bodrel is not open");
}

void Relayout(benchmark::State& state) {
  for (auto _ : state) {
    MainBgndResize();
    QApplication::processEvents();
  }
}

}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  UtilKeepFreedMemory();
  QTemporaryDir root;
  const std::string path = root.path().toStdString();
  for (const char* sub : {"home/.config", "home/.local/share", "home/Documents", "program"}) {
    QDir().mkpath(QString::fromStdString(path + "/" + sub));
  }
  setenv("HOME", (path + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (path + "/home/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (path + "/home/.local/share").c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  CommonUiInstall();
  UtilProgramFolderOverride = path + "/program/";
  UtilSetProgramPaths();
  UtilSetDataFolders();
  BodrelInstallSlots();
  DoMainInitialization();
  OpenCellar();

  benchmark::RegisterBenchmark("Repaint", Repaint)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("PageChange", PageChange)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Relayout", Relayout)->Unit(benchmark::kMillisecond)->UseRealTime();
  const int rc = bench::RunWithRatios(argc, argv, {{"PageChange", "Repaint"}, {"Relayout", "Repaint"}});
  delete BenchForm;
  DoMainFinalization();
  return rc;
}

// The first run's sample bodrel over the shipped guides of the four
// countries, as the program builds it (its question answered OK at once),
// against opening the finished sample with the user's open command; and
// the longest time the window goes unserved while it is built.
#include <QCoreApplication>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelIO.h"
#include "common/TextFiles.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesSample.h"

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  const std::string file = IniSampleBodrelFile();
  const bench::TSide build{[&] {
                             IniBuildSampleBodrel();
                             if (!FileExists(file)) bench::Fail("no sample bodrel was written");
                           },
                           [] { IOBodrelClose(); }};
  build.Run();
  const bench::TSide open{[&] {
                            MainOpenBodrelByName(file);
                            if (!BodrelIsOpen) bench::Fail("the sample bodrel did not open");
                          },
                          [] { IOBodrelClose(); }};
  bench::Pairs("Sample bodrel built on the first run", "shipped guides, 60 wines planned", build, open, bench::NoGoal());
  bench::Hold("Sample bodrel build, longest unserved window", "shipped guides, 60 wines planned", build,
              bench::MillisAtMost(100));
  IOBodrelClose();
  return 0;
}

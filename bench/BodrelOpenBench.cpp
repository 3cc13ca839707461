// Opening full bodrels of 500, 1,000 and 2,000 wines (the capacity: long
// notes, user fields, a tag and a rack place for every bottle, a
// transaction log of 20,000 entries beside each) with the user's open
// command, in the program as it starts, against reading the same files'
// lines with a plain buffered read; and storage's part of the open alone,
// for reference. The open's copy of the bodrel as opened ("Local_Copy") is
// written on a thread of its own while the window is served: the open row
// times what the user waits for, the baseline never runs beside that
// thread, and a row for reference times the open with its copy written.
#include <QCoreApplication>

#include <fstream>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/TransactionLog.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"

namespace drovel {
namespace {

size_t PlainReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  size_t bytes = 0;
  while (std::getline(in, line)) bytes += line.size();
  return bytes;
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  double ratios[2] = {0, 0};
  for (int wines : {500, 1000, 2000}) {
    const std::string file = BodrelsFolder + "Cellar" + std::to_string(wines) + ".bxt";
    bench::WriteFullBodrel(file, wines);
    const std::string log = LogLogfileName(file);
    const bench::TSide open{[&] {
                              MainOpenBodrelByName(file);
                              if (!BodrelIsOpen || BodrelChanged) bench::Fail("the bodrel did not open unchanged");
                            },
                            [] { IOBodrelClose(); }};
    const bench::TSide plain{[&] { bench::DoNotOptimize(PlainReadLines(file) + PlainReadLines(log)); },
                             [] { IOBodrelBackupWait(); }};
    const bench::TRow row = bench::Pairs("Open (the open command)", std::to_string(wines) + " wines", open, plain,
                                         bench::RatioAtMost(5));
    if (wines == 500) ratios[0] = row.Ratio;
    if (wines == 2000) ratios[1] = row.Ratio;
    const bench::TSide openAndCopy{[&] {
                                     open.Run();
                                     IOBodrelBackupWait();
                                   },
                                   open.Prepare};
    bench::Pairs("Open, its local copy written too", std::to_string(wines) + " wines", openAndCopy, plain,
                 bench::NoGoal());
    // For reference: storage's part of the command, the file read and
    // checked with the value lists, rack list and drop-down boxes filled.
    const bench::TSide storage{[&] {
                                 if (!BodrelUserOpenBodrel(file)) bench::Fail("the bodrel did not open");
                               },
                               open.Prepare};
    bench::Pairs("Open, storage's part (BodrelUserOpenBodrel)", std::to_string(wines) + " wines", storage, plain,
                 bench::NoGoal());
    IOBodrelClose();
  }
  // Flat: the ratio at the capacity stays within a quarter of that at 500.
  bench::TRow growth{"Open, ratio at 2,000 over ratio at 500", "500 → 2,000 wines", -1, -1,
                     ratios[0] > 0 ? ratios[1] / ratios[0] : -1, bench::RatioAtMost(1.25)};
  bench::PrintRow(growth);
  return 0;
}

// The Save command on full bodrels of 500, 1,000 and 2,000 wines (long
// notes, user fields, 24 placed and tagged bottles each, a transaction log
// of 20,000 entries), each against one plain write with fsync of the same
// bytes; and in the full bodrel of 2,000 wines one take-out by the page
// command (a tagged bottle of the shown wine, its log entry) followed by
// the Save command, against the same plain write.
#include <QCoreApplication>

#include <fcntl.h>
#include <unistd.h>

#include "BenchProgram.h"
#include "BenchRatios.h"
#include "BenchWines.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/FieldNames.h"
#include "common/Main.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "pages/RecordCommands.h"

namespace drovel {
namespace {

// One write of the bytes with fsync, as a plain program saves a file.
void PlainWriteFsync(const std::string& file, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::fsync(fd) != 0) {
    bench::Fail("the plain write failed");
  }
  ::close(fd);
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  const std::string plain = BodrelsFolder + "Plain.bxt";
  std::string bytes;
  auto plainWrite = bench::TSide{[&] { PlainWriteFsync(plain, bytes); }};
  for (int wines : {500, 1000, 2000}) {
    const std::string file = BodrelsFolder + "Full" + std::to_string(wines) + ".bxt";
    bench::OpenFullBodrel(file, wines);
    FileReadBytes(file, bytes);
    const bench::TSide save{[] {
                              DoMainSaveBodrel1Click();
                              if (BodrelChanged) bench::Fail("the save failed");
                            },
                            [] { BodrelChanged = true; }};
    bench::Pairs("Save (the Save command)", std::to_string(wines) + " wines", save, plainWrite,
                 bench::RatioAtMost(1.3));
    if (wines < 2000) continue;

    // The program lists the wines once the bodrel is open, and the wine
    // taken out is one the user picked from that list.
    IOBodrelRefreshBodrelGrid();
    int n = 0;
    const bench::TSide takeOut{[&] {
                                 const int16_t before = MainBodrelRecord.Data.Qty;
                                 MainDrovelOrModify(false, true, false);
                                 DoMainSaveBodrel1Click();
                                 TBodrel stored;
                                 IOBodrelReadRecord(std::string(), stored, n);
                                 if (stored.Data.Qty != before - 1 || BodrelChanged) bench::Fail("no bottle taken out");
                               },
                               [&] {
                                 bench::ShowWineWithABottle(n, wines);
                                 FileReadBytes(file, bytes);
                               }};
    bench::Pairs("Take-out, then the Save command", std::to_string(wines) + " wines", takeOut, plainWrite,
                 bench::RatioAtMost(1.5));
  }
  return 0;
}

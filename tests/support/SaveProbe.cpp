// Saves the new version of the crash test's bodrel over the old one: it
// takes the new lines the test left for it, prints "ready" once the bodrel
// is in memory, saves when a byte arrives on its input, and prints "done"
// and the save's time in microseconds. The test kills it at points spread
// over the save. With "saveas" after the folder it saves the bodrel, as it
// stands on disk, under the copy's name instead.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <string>

#include "SaveProbeData.h"
#include "common/ListFile.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  drovel::UtilProgramFolderOverride = std::string(argv[1]) + "/program/";
  drovel::test::ProbeSettle();
  const bool saveAs = argc > 2 && std::string(argv[2]) == "saveas";
  if (saveAs) {
    drovel::test::ProbeOpen(drovel::test::ProbeLines(1),
                            drovel::test::ProbeLogLines(drovel::test::ProbeOldLogEntries),
                            1 + drovel::test::ProbeOldLogEntries);
    drovel::BodrelChanged = false;
  } else {
    drovel::TStrList lines, logLines;
    drovel::StrListLoadSingle(drovel::test::ProbeNewLinesFile(argv[1]), lines);
    drovel::StrListLoadSingle(drovel::test::ProbeNewLogFile(argv[1]), logLines);
    // The old log's lines count as written: only the new ones wait.
    drovel::test::ProbeOpen(lines, logLines, 1 + drovel::test::ProbeOldLogEntries);
  }
  std::printf("ready\n");
  std::fflush(stdout);
  if (std::getchar() == EOF) return 3;
  QElapsedTimer timer;
  timer.start();
  const bool saved = saveAs ? drovel::IOBodrelSaveAs(drovel::test::ProbeCopy()) : drovel::IOBodrelSave(true);
  std::printf("done %lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
  std::fflush(stdout);
  return saved ? 0 : 1;
}

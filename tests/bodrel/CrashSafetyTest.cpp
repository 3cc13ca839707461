// A save killed at any moment leaves the bodrel and its log either as they
// were or as the save meant to leave them, never a mix, an empty file or a
// lost record. A child process (drovel_save_probe) does the save; the test
// kills it at points spread over the whole save.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QProcess>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "common/Clock.h"
#include "SaveProbeData.h"
#include "TestSupport.h"
#include "common/ListFile.h"
#include "common/TextFiles.h"

namespace drovel {
namespace {

using test::ReadFile;
using test::TestRoot;
using test::WriteFile;

constexpr int Kills = 220, KillsPerRound = 20;

QString ProbePath() { return QCoreApplication::applicationDirPath() + "/drovel_save_probe"; }

// Starts the probe and waits until its bodrel is in memory.
bool StartProbe(QProcess& probe) {
  probe.start(ProbePath(), {QString::fromStdString(TestRoot())});
  if (!probe.waitForReadyRead(60000)) return false;
  return probe.readLine().trimmed() == "ready";
}

// What the next open finds of the bodrel and of its log: the open and the
// log's open restore a file that a cut-short write left only as its copy.
std::pair<std::string, std::string> FoundByTheOpen(const std::string& bodrel) {
  if (!FileExists(bodrel)) {
    TBodrel work;
    EXPECT_TRUE(IOBodrelEnsureOpen(bodrel, work, false));
    EXPECT_TRUE(IOBodrelClose());
  }
  LogOpenLogfile(bodrel);
  LogCloseLogfile();
  return {ReadFile(bodrel), ReadFile(LogLogfileName(bodrel))};
}

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewBodrel) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // The log's entries are recent enough for the open to keep them all.
  DateSetClockForTests(QDateTime(QDate(2021, 4, 1), QTime(12, 0)));
  test::ProbeSettle();
  WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
  const std::string bodrel = test::ProbeBodrel(), log = LogLogfileName(bodrel);

  ASSERT_TRUE(StrListSaveToFile(test::ProbeNewLinesFile(TestRoot()), StrListNoName, test::ProbeLines(2)));
  ASSERT_TRUE(StrListSaveToFile(test::ProbeNewLogFile(TestRoot()), StrListNoName,
                                test::ProbeLogLines(test::ProbeOldLogEntries + test::ProbeNewLogEntries)));
  test::ProbeOpen(test::ProbeLines(1), test::ProbeLogLines(test::ProbeOldLogEntries), 1);
  ASSERT_TRUE(IOBodrelSave(true));
  ASSERT_TRUE(IOBodrelClose());
  const std::string oldBodrel = ReadFile(bodrel), oldLog = ReadFile(log);
  ASSERT_FALSE(oldBodrel.empty());
  ASSERT_NE(oldLog.find("Winery " + std::to_string(test::ProbeOldLogEntries) + ","), std::string::npos);

  // A save that runs to its end gives the new content and its duration.
  long long saveMicros = 0;
  auto fullSave = [&] {
    WriteFile(bodrel, oldBodrel);
    WriteFile(log, oldLog);
    QProcess full;
    ASSERT_TRUE(StartProbe(full));
    full.write("g");
    ASSERT_TRUE(full.waitForFinished(60000));
    const QByteArray report = full.readAll().trimmed();
    ASSERT_EQ(full.exitCode(), 0) << report.toStdString();
    ASSERT_TRUE(report.startsWith("done "));
    saveMicros = report.mid(5).toLongLong();
  };
  fullSave();
  const std::string newBodrel = ReadFile(bodrel), newLog = ReadFile(log);
  ASSERT_NE(newBodrel, oldBodrel);
  ASSERT_NE(newLog, oldLog);

  // The kills come in rounds spread from the start of the save to a little
  // past its end; each round first times a whole save again, since the
  // machine's load changes the save's pace.
  int foundOld = 0, foundNew = 0, newLogs = 0;
  for (int k = 0; k < Kills; ++k) {
    const int point = k % KillsPerRound;
    if (point == 0 && k > 0) fullSave();
    WriteFile(bodrel, oldBodrel);
    WriteFile(log, oldLog);
    QProcess probe;
    ASSERT_TRUE(StartProbe(probe)) << k;
    const auto delay = std::chrono::microseconds(saveMicros * point * 5 / (4 * (KillsPerRound - 1)));
    probe.write("g");
    probe.waitForBytesWritten(1000);
    std::this_thread::sleep_for(delay);
    ::kill(pid_t(probe.processId()), SIGKILL);
    probe.waitForFinished(60000);

    const auto [foundBodrel, foundLog] = FoundByTheOpen(bodrel);
    ASSERT_TRUE(foundBodrel == oldBodrel || foundBodrel == newBodrel)
        << "kill " << k << " after " << delay.count() << " us left " << foundBodrel.size() << " bytes";
    ASSERT_TRUE(foundLog == oldLog || foundLog == newLog)
        << "kill " << k << " after " << delay.count() << " us left a log of " << foundLog.size() << " bytes";
    (foundBodrel == newBodrel ? foundNew : foundOld) += 1;
    if (foundLog == newLog) ++newLogs;
  }
  // The kills hit the save before the new bodrel took the old one's place,
  // between that and the log's turn, and after both.
  std::printf("kills %d: old %d, new %d, new log %d\n", Kills, foundOld, foundNew, newLogs);
  EXPECT_GE(foundOld, 5);
  EXPECT_GE(foundNew - newLogs, 1);
  EXPECT_GE(newLogs, 5);

  // Whatever was left behind, the next save writes the new content.
  WriteFile(bodrel, oldBodrel);
  WriteFile(log, oldLog);
  QProcess last;
  ASSERT_TRUE(StartProbe(last));
  last.write("g");
  ASSERT_TRUE(last.waitForFinished(60000));
  EXPECT_EQ(ReadFile(bodrel), newBodrel);
  EXPECT_EQ(ReadFile(log), newLog);
}

}  // namespace
}  // namespace drovel

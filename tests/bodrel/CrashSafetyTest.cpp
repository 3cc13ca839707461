// A save killed at any moment leaves the bodrel and its log, once the next
// open has completed or taken back what the kill cut short, both as they
// were or both as the save meant to leave them: never the one old and the
// other new, an empty file or a lost record. A child process
// (drovel_save_probe) does the save; the test kills it at points spread
// over the whole save, the log's part included, and tells how many kills
// hit each stage. A save as killed the same way leaves no copy or a whole
// one, and nothing else.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QProcess>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <map>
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
bool StartProbe(QProcess& probe, const QString& mode = QString()) {
  QStringList arguments{QString::fromStdString(TestRoot())};
  if (!mode.isEmpty()) arguments << mode;
  probe.start(ProbePath(), arguments);
  if (!probe.waitForReadyRead(60000)) return false;
  return probe.readLine().trimmed() == "ready";
}

// Runs the probe's save to its end; its duration in microseconds, or -1.
long long SaveToTheEnd(const QString& mode = QString()) {
  QProcess full;
  if (!StartProbe(full, mode)) return -1;
  full.write("g");
  if (!full.waitForFinished(60000)) return -1;
  const QByteArray report = full.readAll().trimmed();
  EXPECT_EQ(full.exitCode(), 0) << report.toStdString();
  return full.exitCode() == 0 && report.startsWith("done ") ? report.mid(5).toLongLong() : -1;
}

// Kills the probe's save at the point of a round spread from the start of
// the save to a little past its end; the delay it was killed after.
std::chrono::microseconds KillAt(int point, long long saveMicros, const QString& mode = QString()) {
  QProcess probe;
  if (!StartProbe(probe, mode)) {
    ADD_FAILURE() << "the probe did not start";
    return {};
  }
  const auto delay = std::chrono::microseconds(saveMicros * point * 5 / (4 * (KillsPerRound - 1)));
  probe.write("g");
  probe.waitForBytesWritten(1000);
  std::this_thread::sleep_for(delay);
  ::kill(pid_t(probe.processId()), SIGKILL);
  probe.waitForFinished(60000);
  return delay;
}

// The stage of the save that a kill hit, told by the files it left.
std::string StageHit(const std::string& bodrel, const std::string& newBodrel) {
  const std::string folder = BodrelsFolder;
  const bool copy = FileExists(folder + "Prewrite Home.bxt");
  const std::string journal = folder + "Prewrite Home.log";
  if (!FileExists(journal)) {
    if (copy) return "writing the bodrel's copy";
    return ReadFile(bodrel) == newBodrel ? "after the save" : "before the bodrel's copy";
  }
  const std::string bytes = ReadFile(journal);
  const bool whole = bytes.size() >= 5 && bytes.compare(bytes.size() - 5, 5, "EOF\r\n") == 0;
  return whole ? "putting the pair in place" : "writing the log's entries";
}

// What the next open finds of the bodrel and of its log, once it has
// completed or taken back a save that was cut short.
std::pair<std::string, std::string> FoundByTheOpen(const std::string& bodrel, const std::string& oldBodrel) {
  TBodrel work;
  EXPECT_TRUE(IOBodrelEnsureOpen(bodrel, work, false));
  std::pair<std::string, std::string> found{ReadFile(bodrel), ReadFile(LogLogfileName(bodrel))};
  // A completion keeps the bodrel it replaced: the old one.
  const std::string replaced = bodrel + ".replaced";
  if (FileExists(replaced)) {
    EXPECT_EQ(ReadFile(replaced), oldBodrel);
    FileDeleteIfExists(replaced);
  }
  // Nothing of the save is left beside them.
  for (const char* side : {"Prewrite Home.bxt", "Previous Home.bxt", "Prewrite Home.log", "Previous Home.log"}) {
    EXPECT_FALSE(FileExists(BodrelsFolder + side)) << side;
  }
  // Closed as it was found: the open's repairs are not saved.
  BodrelChanged = false;
  EXPECT_TRUE(IOBodrelClose());
  return found;
}

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewBodrel) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // The log's entries are recent enough for the open to keep them all.
  DateSetClockForTests(QDateTime(QDate(2021, 4, 1), QTime(12, 0)));
  test::ProbeSettle();
  test::Dialogs().Allow("was completed from a save that had been cut short");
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
    saveMicros = SaveToTheEnd();
    ASSERT_GE(saveMicros, 0);
  };
  fullSave();
  const std::string newBodrel = ReadFile(bodrel), newLog = ReadFile(log);
  ASSERT_NE(newBodrel, oldBodrel);
  ASSERT_NE(newLog, oldLog);

  // The kills come in rounds spread from the start of the save to a little
  // past its end; each round first times a whole save again, since the
  // machine's load changes the save's pace.
  int foundOld = 0, foundNew = 0;
  std::map<std::string, int> stages;
  for (int k = 0; k < Kills; ++k) {
    const int point = k % KillsPerRound;
    if (point == 0 && k > 0) fullSave();
    WriteFile(bodrel, oldBodrel);
    WriteFile(log, oldLog);
    const auto delay = KillAt(point, saveMicros);

    const std::string stage = StageHit(bodrel, newBodrel);
    ++stages[stage];
    const auto [foundBodrel, foundLog] = FoundByTheOpen(bodrel, oldBodrel);
    const bool bothOld = foundBodrel == oldBodrel && foundLog == oldLog;
    const bool bothNew = foundBodrel == newBodrel && foundLog == newLog;
    ASSERT_TRUE(bothOld || bothNew) << "kill " << k << " after " << delay.count() << " us, " << stage
                                    << ", left a bodrel of " << foundBodrel.size() << " bytes"
                                    << (foundBodrel == oldBodrel   ? " (old)"
                                        : foundBodrel == newBodrel ? " (new)"
                                                                   : "")
                                    << " and a log of " << foundLog.size() << " bytes"
                                    << (foundLog == oldLog ? " (old)" : foundLog == newLog ? " (new)" : "");
    (bothNew ? foundNew : foundOld) += 1;
  }
  std::printf("kills %d: both old %d, both new %d\n", Kills, foundOld, foundNew);
  for (const auto& [stage, count] : stages) std::printf("  %3d %s\n", count, stage.c_str());
  // The kills hit the save before its commit and after it.
  EXPECT_GE(foundOld, 5);
  EXPECT_GE(foundNew, 5);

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

// The files of the bodrels' folder, by name (not its folders).
std::map<std::string, std::string> FolderFiles() {
  std::map<std::string, std::string> files;
  for (const std::string& name : FileListFolder(BodrelsFolder)) {
    if (FileExists(BodrelsFolder + name)) files[name] = ReadFile(BodrelsFolder + name);
  }
  return files;
}

// A save as killed at any moment leaves, once the bodrels are opened again,
// no copy or a whole one (the bodrel and its log), the original as it was,
// and nothing else.
TEST(CrashSafety, AKilledSaveAsLeavesNoCopyOrAWholeOne) {
  constexpr int SaveAsKills = 100;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  DateSetClockForTests(QDateTime(QDate(2021, 4, 1), QTime(12, 0)));
  test::ProbeSettle();
  WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
  const std::string bodrel = test::ProbeBodrel(), copy = test::ProbeCopy();
  const std::string copyLog = LogLogfileName(copy);
  test::ProbeOpen(test::ProbeLines(1), test::ProbeLogLines(test::ProbeOldLogEntries), 1);
  ASSERT_TRUE(IOBodrelSave(true));
  ASSERT_TRUE(IOBodrelClose());
  const auto original = FolderFiles();
  ASSERT_EQ(original.size(), 2u);

  long long saveMicros = 0;
  // What a whole save as left, its lock included, goes before the next.
  auto removeCopy = [&] {
    for (const std::string& file : {copy, copyLog, BodrelsFolder + IOBodrelLockFileName(copy)}) {
      FileDeleteIfExists(file);
    }
  };
  auto fullSaveAs = [&] {
    removeCopy();
    saveMicros = SaveToTheEnd("saveas");
    ASSERT_GE(saveMicros, 0);
  };
  fullSaveAs();
  const std::string wholeCopy = ReadFile(copy), wholeLog = ReadFile(copyLog);
  ASSERT_FALSE(wholeCopy.empty());
  ASSERT_EQ(wholeLog, original.at("Home.log"));

  int noCopy = 0, whole = 0;
  for (int k = 0; k < SaveAsKills; ++k) {
    const int point = k % KillsPerRound;
    if (point == 0 && k > 0) fullSaveAs();
    removeCopy();
    const auto delay = KillAt(point, saveMicros, "saveas");

    // The user opens the original again, then looks for the copy.
    TBodrel work;
    ASSERT_TRUE(IOBodrelEnsureOpen(bodrel, work, false)) << k;
    BodrelChanged = false;
    ASSERT_TRUE(IOBodrelClose());
    test::Dialogs().Allow("Copy.bxt");
    const bool opened = IOBodrelEnsureOpen(copy, work, false);
    BodrelChanged = false;
    if (opened) {
      ASSERT_TRUE(IOBodrelClose());
    }

    auto expected = original;
    if (opened) {
      expected["Copy.bxt"] = wholeCopy;
      expected["Copy.log"] = wholeLog;
    }
    const auto found = FolderFiles();
    std::string names;
    for (const auto& [name, bytes] : found) {
      names += " " + name + (expected.count(name) && expected.at(name) != bytes ? " (changed)" : "");
    }
    ASSERT_TRUE(found == expected) << "kill " << k << " after " << delay.count() << " us left" << names;
    (opened ? whole : noCopy) += 1;
  }
  std::printf("save as kills %d: no copy %d, whole copy %d\n", SaveAsKills, noCopy, whole);
  EXPECT_GE(noCopy, 5);
  EXPECT_GE(whole, 5);
}

}  // namespace
}  // namespace drovel

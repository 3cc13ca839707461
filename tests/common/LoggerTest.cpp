/*
 * Follows log lines from the call that queues them to the bytes on disk. LogTrace stamps a line
 * and puts it on a bounded waiting list; LogTraceWrite, called once a tick, moves batches to the
 * day's file, while LogTraceFlush empties the list at once. The fixture pins the clock, points the
 * log at a folder under the test root and resets the logger, because the logger's state outlives a
 * single test. Results are read back from either end: LogWaitingLines for what is still queued,
 * FileLines for what was written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>
#include <thread>

#include "common/Clock.h"
#include "common/DoConfirm.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/PosixFile.h"
#include "TestSupport.h"
#include "common/Utils.h"

using namespace drovel;
using namespace drovel::test;

namespace {

class RunLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pinned time must be in place before IniSetDates, since the log file is named by the day
    // of start; the stamp test compares with the same instant.
    DateSetClockForTests(QDateTime(QDate(2026, 3, 5), QTime(14, 3, 7, 500)));
    IniSetDates();
    LogFolder = TestRoot() + "/log/";
    UtilForceFolder(LogFolder);
    // The reset leaves no waiting lines and no running countdown, which the tests that count lines
    // and ticks rely on.
    LogReset();
  }
  void TearDown() override { DateSetClockForTests(std::nullopt); }

  // Splits on CR LF and leaves start just past the last one. For "a\r\nb\r\n" the breaks are at 1
  // and 4, start ends at 6, the size of the text, and the result is a and b. A tail without CR LF
  // is not returned, but fails the check below.
  static std::vector<std::string> FileLines() {
    std::string text = ReadFile(LogFileName());
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2) {
      lines.push_back(text.substr(start, pos - start));
    }
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
  }
};

TEST_F(RunLogTest, FileIsNamedByTheDayOfStartInTheLogFolder) {
  EXPECT_EQ(LogFileName(), LogFolder + "Drovel 05 Mar 2026.log");
}

// The stamp's time of day is the local clock's, also in a zone whose offset
// is not whole hours, and stays so over several readings.
TEST_F(RunLogTest, TimeOfDayIsTheLocalClocks) {
  // In the POSIX form of TZ a minus sign means east of Greenwich, so this zone is 5 hours 45
  // minutes ahead of UTC.
  qputenv("TZ", "XYZ-5:45");
  tzset();
  DateSetClockForTests(std::nullopt);
  for (int i = 0; i < 3; ++i) {
    const QTime expected = QTime::currentTime();
    const int gap = std::abs(expected.msecsTo(DateTimeOfDay()));
    // The second half allows for midnight between the two readings: 23:59:59.900 against
    // 00:00:00.100 gives a gap of 86399800, which is above 86399000.
    EXPECT_TRUE(gap < 1000 || gap > 86400000 - 1000) << expected.toString().toStdString();
  }
}

TEST_F(RunLogTest, LineIsTimeOfDayToTheMillisecondThenText) {
  EXPECT_EQ(LogTimestamp(), "14:03.07.500 ");
  DateSetClockForTests(std::nullopt);
  // The hour has no leading zero: "9:" and "0:" match, "09:" does not.
  QRegularExpression stamp("^([1-9]|1[0-9]|2[0-3]|0):[0-5][0-9]\\.[0-5][0-9]\\.[0-9]{3} $");
  EXPECT_TRUE(stamp.match(QString::fromStdString(LogTimestamp())).hasMatch()) << LogTimestamp();

  // An empty text still makes a line, holding the stamp alone.
  LogTrace("");
  LogTrace("Init: USA");
  std::vector<std::string> waiting = LogWaitingLines();
  ASSERT_EQ(waiting.size(), 2u);
  QRegularExpression line("^\\d{1,2}:\\d\\d\\.\\d\\d\\.\\d{3} (.*)$");
  auto m0 = line.match(QString::fromStdString(waiting[0]));
  auto m1 = line.match(QString::fromStdString(waiting[1]));
  ASSERT_TRUE(m0.hasMatch() && m1.hasMatch());
  EXPECT_EQ(m0.captured(1), "");
  EXPECT_EQ(m1.captured(1), "Init: USA");
}

TEST_F(RunLogTest, BurstBeyondTheBoundKeepsOnly101Lines) {
  for (int i = 0; i < 500; ++i) LogTrace("burst " + std::to_string(i));
  std::vector<std::string> waiting = LogWaitingLines();
  // The oldest lines win: bursts 0 to 100 stay and 101 to 499 are dropped as they come.
  ASSERT_EQ(waiting.size(), 101u);
  EXPECT_THAT(waiting.front(), ::testing::EndsWith(" burst 0"));
  EXPECT_THAT(waiting.back(), ::testing::EndsWith(" burst 100"));
}

TEST_F(RunLogTest, FirstWriteIsImmediateThenEveryTenthTickWritesAtMostFifty) {
  for (int i = 0; i < 101; ++i) LogTrace("line " + std::to_string(i));
  LogTraceWrite();
  EXPECT_EQ(FileLines().size(), 50u);
  EXPECT_EQ(LogCountdown(), 10);
  for (int tick = 1; tick < 10; ++tick) {
    LogTraceWrite();
    ASSERT_EQ(FileLines().size(), 50u) << "tick " << tick;
  }
  LogTraceWrite();
  EXPECT_EQ(FileLines().size(), 100u);
  for (int tick = 0; tick < 10; ++tick) LogTraceWrite();
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_THAT(lines.back(), ::testing::EndsWith(" line 100"));
  EXPECT_TRUE(LogWaitingLines().empty());
}

TEST_F(RunLogTest, FlushWritesEverythingInOrderAndAppendsToTheDaysFile) {
  WriteFile(LogFileName(), "earlier run\r\n");
  for (int i = 0; i < 101; ++i) LogTrace("line " + std::to_string(i));
  LogTraceFlush();
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 102u);
  EXPECT_EQ(lines[0], "earlier run");
  for (int i = 0; i < 101; ++i) EXPECT_THAT(lines[size_t(i) + 1], ::testing::EndsWith(" line " + std::to_string(i)));
  EXPECT_TRUE(LogWaitingLines().empty());

  LogTraceFlush("flushed text");
  lines = FileLines();
  EXPECT_THAT(lines.back(), ::testing::EndsWith(" flushed text"));
}

TEST_F(RunLogTest, BytesAreWrittenAsTheyAre) {
  // The length is given because the text is taken as 8 raw bytes; \xE9 alone is not valid UTF-8,
  // so a conversion on the way to the file would change it.
  LogTrace(std::string("Ros\xE9 & \x01", 8));
  LogTraceFlush();
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::EndsWith(std::string(" Ros\xE9 & \x01", 9)));
}

TEST_F(RunLogTest, UnwritableFolderLosesTheBatchButNotTheProgram) {
  LogFolder = TestRoot() + "/no such folder/";
  for (int i = 0; i < 3; ++i) LogTrace("lost");
  LogTraceFlush();
  // Lines that cannot be written are still taken off the list, so they do not fill it up.
  EXPECT_TRUE(LogWaitingLines().empty());
  EXPECT_FALSE(FileExists(LogFileName()));
}

// The run log is the user's alone, and nothing planted at its name (a
// FIFO, a link, another user's file) is waited on or written through: the
// run then logs nowhere, and says so once.
TEST_F(RunLogTest, OnlyAPlainFileOfTheUsersOwnMadePrivateIsWritten) {
  ::umask(0);
  // With the umask cleared, mode 0600 can only come from the logger itself.
  LogTraceFlush("made");
  struct stat st {};
  ASSERT_EQ(::stat(LogFileName().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::chmod(LogFileName().c_str(), 0644);
  // The file now exists with mode 0644, so this write has to narrow it, not just create it
  // privately.
  LogTraceFlush("narrowed");
  ASSERT_EQ(::stat(LogFileName().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const std::string victim = TestRoot() + "/victim";
  WriteFile(victim, "precious");
  struct Case {
    const char* name;
    std::function<void()> plant;
  } cases[] = {
      {"a FIFO", [] { ASSERT_EQ(::mkfifo(LogFileName().c_str(), 0666), 0); }},
      {"a link", [&] { ASSERT_EQ(::symlink(victim.c_str(), LogFileName().c_str()), 0); }},
      {"another user's file",
       [] {
         WriteFile(LogFileName(), "theirs\r\n");
         const std::string name = LogFileName();
         // Giving a file away takes privileges, so the seam reports a foreign owner for this one
         // path. The name is captured by value because the seam outlives the plant function.
         PosixOwnerSeam = [name](const std::string& path, uid_t owner) { return path == name ? uid_t(4321) : owner; };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(LogFileName().c_str());
    // Forgets the refusal of the case before, so that each case can report its own.
    LogReset();
    c.plant();
    Dialogs().Expect("The run log cannot be written: " + LogFileName() + " is not a plain file of yours", mrOk);
    // Three flushes meet one expected message. A plain open of the FIFO for writing would block
    // here, as nobody reads from it.
    for (int i = 0; i < 3; ++i) LogTraceFlush("line " + std::to_string(i));
    EXPECT_TRUE(LogFileRefused());
    PosixOwnerSeam = nullptr;
  }
  EXPECT_EQ(ReadFile(victim), "precious");
  // The unlink is at the start of each round, so the file of the last case is still there to be
  // read.
  EXPECT_EQ(ReadFile(LogFileName()), "theirs\r\n");
}

TEST_F(RunLogTest, RecordTextIsWithheldWhileAProtectedBodrelIsOpen) {
  LogWithholdRecordText = true;
  Dialogs().Expect("Winery 7", mrOk);
  ConfirmMsg(0, "Winery 7 has no bottles left");
  // The flag is cleared before the flush, yet Winery 7 stays out of the file: the choice is made
  // when the line is logged, not when it is written.
  LogWithholdRecordText = false;
  Dialogs().Expect("Winery 8", mrOk);
  ConfirmMsg(0, "Winery 8 has no bottles left");
  LogTraceFlush();
  EXPECT_FALSE(RunLogWrote("Winery 7"));
  EXPECT_TRUE(RunLogWrote("Winery 8"));
}

TEST_F(RunLogTest, VerboseTracesAreDiscarded) {
  LogVerboseTrace("detail");
  EXPECT_TRUE(LogWaitingLines().empty());
}

TEST_F(RunLogTest, WritersOnSeveralThreadsKeepLinesWholeAndInOrder) {
  constexpr int Threads = 5;
  constexpr int PerThread = 200;
  std::atomic<bool> done{false};
  std::thread flusher([&done] {
    while (!done) {
      LogTraceFinalFlush();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < Threads; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < PerThread; ++i) {
        LogTrace("T" + std::to_string(t) + " n" + std::to_string(i) + " end");
        // The pause lets the flusher keep up: in 2 ms each writer adds about 10 lines, together
        // about 50, which is below the bound of 101.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  for (std::thread& w : writers) w.join();
  // The flusher is stopped only after the writers have ended, and the flush after its join picks
  // up what came in since its last round.
  done = true;
  flusher.join();
  LogTraceFinalFlush();

  // Lines may be dropped while the buffer is full or a batch is written, but
  // every line that reaches the file is whole, once, and in its writer's order.
  std::vector<int> last(Threads, -1);
  int total = 0;
  QRegularExpression form("^\\d{1,2}:\\d\\d\\.\\d\\d\\.\\d{3} T(\\d) n(\\d+) end$");
  for (const std::string& line : FileLines()) {
    auto m = form.match(QString::fromStdString(line));
    ASSERT_TRUE(m.hasMatch()) << "damaged line: " << line;
    int t = m.captured(1).toInt();
    int n = m.captured(2).toInt();
    EXPECT_GT(n, last[size_t(t)]) << "out of order or twice: " << line;
    last[size_t(t)] = n;
    ++total;
  }
  // More than 500 of the 1000 lines must arrive, or the checks above could pass on a nearly empty
  // file.
  EXPECT_GT(total, Threads * PerThread / 2);
}

}  // namespace

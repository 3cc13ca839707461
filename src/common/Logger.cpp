/*
 * Trace lines queue up in memory under one mutex; a batch of them is taken out under that mutex
 * but written to the log file with it released, so a slow disk does not block tracing threads.
 * RunLogWriting marks the time of that write: no second batch starts then, and a line traced
 * meanwhile is dropped. Ordinary writes are paced by a countdown, while the final flush ignores
 * it.
 */
#include "common/Logger.h"

#include <QTime>

#include "common/Clock.h"

#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <mutex>

#include "common/DoConfirm.h"
#include "common/Init.h"
#include "common/Main.h"
#include "common/PosixFile.h"
#include "common/Utils.h"

namespace drovel {

namespace {

std::mutex RunLogMutex;
std::deque<std::string> RunLogLines;
bool RunLogWriting = false;  // guarded by RunLogMutex
int RunLogCountdown = 0;     // guarded by RunLogMutex
// Atomic because LogFileRefused and WriteBatch read it without holding RunLogMutex.
std::atomic<bool> RunLogRefused{false};

// The run log opened for appending: made fresh (0600), or, when it is there,
// only as a regular file of this user, never waited on (a FIFO) or followed
// (a link). -1 when it may not be written.
int OpenRunLog(const std::string& name) {
  int fd = PosixOpen(name, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd >= 0 || errno != EEXIST) return fd;
  fd = PosixOpen(name, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return fd;
  struct stat st {};
  // A link count above 1 means the file has a second name somewhere, and the log lines would
  // appear there too.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || !PosixOwnedByUser(name, st)) {
    ::close(fd);
    // WriteBatch tells a refusal from a missing folder by errno, and fstat or close may have left
    // another value in it.
    errno = EPERM;
    return -1;
  }
  // A file found with mode 0644 has 044 left under this mask and is narrowed to 0600.
  if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
  return fd;
}

void SayRefusedOnce(const std::string& name) {
  // The flag is set before the dialog opens, so a batch taken while it is up skips the open and
  // asks nothing.
  if (RunLogRefused.exchange(true)) return;
  ConfirmMsg(0, "The run log cannot be written: " + name +
                    " is not a plain file of yours.\r\n\r\nThis run keeps no run log.");
}

// Writes one batch; the caller holds no lock. Returns false when another
// batch is being written.
bool WriteBatch(bool ignoreCountdown) {
  std::vector<std::string> batch;
  {
    std::lock_guard<std::mutex> lock(RunLogMutex);
    if (RunLogWriting) return false;
    if (!ignoreCountdown) {
      if (RunLogCountdown > 0) --RunLogCountdown;
      // With the countdown at 10, nine calls return here and the tenth goes on to write.
      if (RunLogCountdown != 0) return true;
    }
    RunLogCountdown = RunLogTicksPerBatch;
    if (RunLogLines.empty()) return true;
    RunLogWriting = true;
    // A full queue of 101 lines goes out as 50, 50 and 1.
    size_t n = std::min<size_t>(RunLogLines.size(), RunLogBatchLines);
    batch.assign(std::make_move_iterator(RunLogLines.begin()),
                 std::make_move_iterator(RunLogLines.begin() + long(n)));
    RunLogLines.erase(RunLogLines.begin(), RunLogLines.begin() + long(n));
  }
  // A failed open or write loses this batch; the program goes on.
  const std::string name = LogFileName();
  const int fd = RunLogRefused ? -1 : OpenRunLog(name);
  // A missing Log folder is no refusal: the lines wait for none.
  const bool refused = fd < 0 && !RunLogRefused && errno != ENOENT;
  if (fd >= 0) {
    std::string text;
    for (const std::string& line : batch) {
      text += line;
      text += "\r\n";
    }
    PosixWriteAll(fd, text.data(), text.size());
    ::close(fd);
  }
  {
    std::lock_guard<std::mutex> lock(RunLogMutex);
    RunLogWriting = false;
  }
  // Told only after RunLogWriting is cleared, so that lines traced while the dialog is up can
  // still queue.
  if (refused && !UtilAppTerminating()) SayRefusedOnce(name);
  return true;
}

size_t WaitingCount() {
  std::lock_guard<std::mutex> lock(RunLogMutex);
  return RunLogLines.size();
}

}  // namespace

std::string LogTimestamp() {
  const QTime t = DateTimeOfDay();
  char buf[32];
  // Gives "9:05.07.042 " for example: the hour is not padded, the other parts are.
  std::snprintf(buf, sizeof buf, "%d:%02d.%02d.%03d ", t.hour(), t.minute(), t.second(), t.msec());
  return buf;
}

std::string LogFileName() { return LogFolder + "Drovel " + TodayText + ".log"; }

std::string LogRecordText(const std::string& text) {
  return LogWithholdRecordText ? std::string("(withheld: a protected bodrel is open)") : text;
}

bool LogFileRefused() { return RunLogRefused; }

void LogTrace(const std::string& text) {
  if (UtilAppTerminating()) return;
  // Stamped before the lock is taken, so lines of two threads may queue slightly out of time
  // order.
  std::string line = LogTimestamp() + text;
  std::lock_guard<std::mutex> lock(RunLogMutex);
  if (RunLogWriting || RunLogLines.size() >= size_t(RunLogMaxWaiting)) return;
  RunLogLines.push_back(std::move(line));
}

void LogTraceWrite() {
  if (UtilAppTerminating()) return;
  WriteBatch(false);
}

void LogTraceFlush(const std::string& text) {
  if (UtilAppTerminating()) {
    KVLThreadStop = true;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(RunLogMutex);
    if (RunLogWriting) return;
  }
  if (!text.empty()) LogTrace(text);
  // A batch can take ten calls because of the countdown, so a full queue needs up to 30 of these
  // 100.
  for (int i = 0; i < 100 && WaitingCount() > 0; ++i) LogTraceWrite();
}

void LogTraceFinalFlush() {
  for (int i = 0; i < 1000 && WaitingCount() > 0; ++i) {
    // False means another thread is writing a batch; the loop gives up instead of spinning.
    if (!WriteBatch(true)) break;
  }
}

void LogVerboseTrace(const std::string&) {}

std::vector<std::string> LogWaitingLines() {
  std::lock_guard<std::mutex> lock(RunLogMutex);
  return {RunLogLines.begin(), RunLogLines.end()};
}

int LogCountdown() {
  std::lock_guard<std::mutex> lock(RunLogMutex);
  return RunLogCountdown;
}

void LogReset() {
  std::lock_guard<std::mutex> lock(RunLogMutex);
  RunLogLines.clear();
  RunLogWriting = false;
  RunLogCountdown = 0;
  RunLogRefused = false;
}

}  // namespace drovel

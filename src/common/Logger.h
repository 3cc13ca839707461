#pragma once
// The run log: time-stamped trace lines collected in memory and appended in
// small batches to "<Log folder>Drovel <dd mmm yyyy>.log". Safe to call from
// any thread; only one batch is written at a time.
#include <atomic>
#include <string>
#include <vector>

namespace drovel {

constexpr int RunLogMaxWaiting = 101;  // lines that may wait; more are dropped
constexpr int RunLogBatchLines = 50;   // lines written per batch
constexpr int RunLogTicksPerBatch = 10;

// On while a bodrel with an access password is open: its records must not
// reach the run log, which is kept in the clear and travels with crash
// reports.
inline std::atomic<bool> LogWithholdRecordText{false};
// The text, or a stand-in while record text is withheld: for every line
// that may carry a wine's names, notes, a search or a dialog's words.
std::string LogRecordText(const std::string& text);

void LogTrace(const std::string& text);
void LogTraceWrite();
void LogTraceFlush(const std::string& text = std::string());
void LogVerboseTrace(const std::string& text);
std::string LogTimestamp();

// Writes every waiting line; for the program's very end, when the
// application already counts as terminating and the ordinary flush refuses.
void LogTraceFinalFlush();

// The file the lines of this run go to.
std::string LogFileName();

// The run log is written only to a regular file of this user, made 0600;
// anything else at its name (a FIFO, a link, another user's file) gets
// nothing, and the user is told once.
bool LogFileRefused();

// For tests: the waiting lines and the countdown.
std::vector<std::string> LogWaitingLines();
int LogCountdown();
void LogReset();

}  // namespace drovel

#pragma once
// The run log: time-stamped trace lines collected in memory and appended in
// small batches to "<Log folder>Drovel <dd mmm yyyy>.log". Safe to call from
// any thread; only one batch is written at a time.
#include <string>
#include <vector>

namespace drovel {

constexpr int RunLogMaxWaiting = 101;  // lines that may wait; more are dropped
constexpr int RunLogBatchLines = 50;   // lines written per batch
constexpr int RunLogTicksPerBatch = 10;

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

// For tests: the waiting lines and the countdown.
std::vector<std::string> LogWaitingLines();
int LogCountdown();
void LogReset();

}  // namespace drovel

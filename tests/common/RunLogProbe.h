#pragma once
// Whether the run log holds a text: the lines still waiting and the file
// they are written to.
#include <string>

#include "Logger.h"
#include "TestSupport.h"

namespace drovel::test {

inline bool RunLogHolds(const std::string& text) {
  for (const std::string& line : LogWaitingLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  LogTraceFlush();
  return ReadFile(LogFileName()).find(text) != std::string::npos;
}

}  // namespace drovel::test

#pragma once

// The open bodrel's state set straight from lines, as an open leaves it,
// for tests that need records in memory without a file.

#include <string>
#include <utility>

#include "bodrel/BodrelIO.h"
#include "common/SettingsBodrel.h"

namespace drovel::test {

inline void SetOpenBodrel(const std::string& file, TStrList lines) {
  BodrelLines = std::move(lines);
  OpenBodrelFile = file;
  BodrelFileName = file;
  BodrelIsOpen = true;
  BodrelOpenFailed = false;
  BodrelFormatLetter = "C";
  BodrelChanged = false;
  PendingRecord = TPendingRecord();
  ++BodrelLinesStamp;
}

}  // namespace drovel::test

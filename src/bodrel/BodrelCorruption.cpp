// The corruption check: records in memory that lost their wine name, the
// usual trace of a damaged record line. It only warns; the next open
// removes them.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

struct TLastCheck {
  TLinesRead From;
  int First = 0;
  std::string Last;
  bool Same() const { return !From.File.empty() && From.Same(); }
};

}  // namespace

void IOBodrelCheckCorruption() {
  TBodrelTrace trace;
  if (OpenBodrelFile.empty()) return;
  const std::string name = IOBodrelFileWithExt(OpenBodrelFile);
  int first = 0;
  std::string last;
  try {
    TBodrelLock lock(BodrelMutex);
    // The check around a save looks at the same lines twice: while storage
    // reports no change of them, the finding stands.
    static TLastCheck checked;
    const bool same = checked.Same();
    TLinesRead now;
    now.Take();
    if (same) {
      first = checked.First;
      last = checked.Last;
    }
    const int count = same || BodrelLines.empty() ? 0 : int(BodrelLines.size()) - 1;
    const int winery = IOBodrelColumnOfFieldID(fid::Winery2005), label = IOBodrelColumnOfFieldID(fid::Label2005),
              variety = IOBodrelColumnOfFieldID(fid::Variety2005);
    std::vector<std::pair<size_t, size_t>> spans;
    const size_t columns = size_t(std::max({winery, label, variety})) + 1;
    for (int n = 1; n <= count; ++n) {
      if (n % 10 == 0) {
        MainStatusText("Please wait... Checking bodrel consistency " + std::to_string(n));
        UtilProcessMessages(false);
      }
      // Only the three name columns are looked at, and read only when
      // their bytes do not show a letter that reading keeps.
      const std::string& line = BodrelLines[size_t(n)];
      StrCsvItemSpans(line, columns, spans);
      auto itemBlank = [&](int column) {
        if (size_t(column) < spans.size()) {
          const auto [begin, end] = spans[size_t(column)];
          for (size_t i = begin; i < end; ++i) {
            const char c = line[i];
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            // "/n" reads as a line break.
            if (letter && !(c == 'n' && i > begin && line[i - 1] == '/')) return false;
          }
        }
        return StrTrim(StrCsvGetItem(column, line)).empty();
      };
      const bool blank = itemBlank(winery) && itemBlank(label) && itemBlank(variety);
      if (blank) {
        if (first == 0) {
          first = n;
        } else {
          last = std::to_string(n);
          last.insert(last.begin(), '+');
        }
      }
    }
    checked.From = now;
    checked.First = first;
    checked.Last = last;
  } catch (const std::exception&) {
    LogTrace("  Corruption Check Exception");
  }
  if (first != 0) {
    ConfirmMsg(0, "Record " + std::to_string(first) + last + " of " + name +
                      "\r\nhas a blank wine name and will be removed the next time you open your bodrel.\r\n\r\n" +
                      name +
                      " may be corrupted!\r\n\r\nWe recomend you restore your bodrel from a recent backup\r\n"
                      "via the menu command \"Bodrel, Restore Bodrel from Backup CSV\".");
  }
  LogTraceFlush("  Corruption Check Done");
  MainStatusText("");
}

}  // namespace drovel

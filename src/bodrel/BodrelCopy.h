#pragma once
// Another bodrel file read without opening it: the open bodrel stays open
// (with its undo, pending write and lock), and the other file is neither
// locked nor changed. Its record lines are read once and kept while the
// file stays the same (same path, size and time of change).
#include <memory>
#include <string>

#include "common/DrovelTypes.h"
#include "common/CommonTypes.h"

namespace drovel {

struct TBodrelCopy {
  std::string File;  // the full name it was read from
  TStrList Lines;    // line 0 the field header, line n record n, in the stored form
  int RecordCount() const { return Lines.empty() ? 0 : int(Lines.size()) - 1; }
};

// True when the name (empty: the current bodrel) names a bodrel file other
// than the open one.
bool IOBodrelIsOtherFile(const std::string& file);
// The records of a bodrel file other than the open one; null when it is
// missing, is no bodrel, cannot be read, holds more than a bodrel can, or
// its access password is not given (storage asks for it, as a search
// does). A failure writes one run-log line and never a message of its own.
// Without askAgain a file refused before is refused again, quietly, until
// it changes (a fill on every keystroke asks for no password twice).
std::shared_ptr<const TBodrelCopy> IOBodrelCopyOf(const std::string& file, bool askAgain = true);
// Record n of a copy, read as the open bodrel's records are.
void IOBodrelCopyRecord(const TBodrelCopy& copy, int n, TBodrel& record);
// Drops the copies kept.
void IOBodrelForgetCopies();

}  // namespace drovel

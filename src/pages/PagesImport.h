#pragma once
// What the pages do for a restore or import: the access check of a file
// and the importing wine's names on the Bodrel page.
#include <string>

namespace drovel {

// True when the file's access password (item 1 of passwords) is empty or
// given; flag is not read.
bool MainCheckBodrelPassword(const std::string& file, bool flag, const std::string& passwords);
void MainBodrelPageShowListRecordNames(const std::string& winery, const std::string& label,
                                       const std::string& variety);

}  // namespace drovel

#pragma once
// Settings: Section "Bodrel": the bodrel opened at start, values, backups and regions.
// One global per key of "Drovel.ini"; the key table of IniFile.cpp gives
// each its section, spelling, form and default (IniFile.h has the routines).
#include <array>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

inline std::string BodrelFileName;                      // "Bodrel": the bodrel opened at start
// The valuation block: "Calculate" and the value estimation factors.
inline TValuation Valuation;

inline double ValueRange = 0;                           // "Value Range"
inline std::string AutoBackupBodrel;                    // "Automatically Backup Bodrel"
inline std::string AutoBackupBodrelOnClose;             // "Automatically Backup Bodrel On Close"
inline std::string BackupNewFileDaily;                  // "Backup New File Daily": "Y,5"
inline std::string BackupDirectory;                     // "Backup Directory"
inline std::string RegionFormat;                        // "Region Format": "C", "S", "R" or empty
inline int MonthsOfTransactions;                        // "Months of Transactions"

}  // namespace drovel

#pragma once
// The storage operations through which every command changes the stock of
// the open bodrel: add a wine, merge it into a record of the same wine,
// save changes to a record and delete one. Each leaves a history line in
// the wine's own Log, notes the change as the pending transaction-log
// entry and writes through the pending record write; none writes the file.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// On while an import runs: adds then leave the winery details alone.
inline bool BodrelImporting = false;

// The longest User Notes 1, User Notes 2 and Winemaker Notes that a record
// keeps.
constexpr size_t BodrelNotesLimit = 10000;

// The kinds of history line.
constexpr int HistoryAdded = 1, HistoryOneDroveled = 2, HistoryModified = 3, HistoryAddedAgain = 4;

// Winery details that differ only in their line breaks (stored "/n", shown
// "\r\n") or in leading and trailing blanks are the same details.
bool IOBodrelSameWineryDetails(const std::string& a, const std::string& b);

// Adds the wine (record number and adjustments go into the record); the
// new record number, -1 when the bodrel cannot be opened, is full, or the
// wine has no name. details "*" leaves the winery details alone; log "*"
// keeps the record's Log, any other text replaces it.
int IOBodrelAddRecord(const std::string& file, TBodrel& record, const std::string& details, const std::string& log);
// Stores the changes of record n. Nothing is written when the stored record
// no longer holds the expected wine (a record without names expects any);
// the record then stays as given. keepStockDates leaves Date Added and
// Date Droveled as the record has them (an undo).
void IOBodrelModifyRecord(const std::string& file, TBodrel& record, int n, const TBodrel& expected,
                          const std::string& details, const std::string& log, bool deleteBlankDetails,
                          bool keepStockDates = false);
// Removes record n when it still holds the wine; later records move down.
void IOBodrelDeleteRecord(const std::string& file, const TBodrel& wine, int n, bool redisplay);
// The number of the record that received the wine: one of the same wine
// takes its bottles, else it is added.
int IOBodrelAddOrMergeRecord(const std::string& file, TBodrel& record);

void IOBodrelLimitNotesSize(const std::string& file, TBodrel& record);
void IOBodrelLogAction(const std::string& file, TBodrel& record, int kind, int stock, const std::string& date,
                       double value, const std::string& log);
std::string IOBodrelHistoryLine(int kind, int stock, const std::string& date, double value);
std::string IOBodrelGetLogText(const TBodrel& record);
void IOBodrelSetLogText(TBodrel& record, const std::string& text);
std::string IOBodrelMergeNotes(const std::string& incoming, const std::string& existing);
void IOBodrelMergeBottles(const std::string& file, TBodrel& existing, const TBodrel& incoming);
std::string IOBodrelWineCountryCode(const std::string& file, const TBodrel& record);

}  // namespace drovel

#pragma once
// The open bodrel as the rest of the program reaches it.
#include <atomic>
#include <string>

#include "DrovelTypes.h"
#include "IniFile.h"

namespace drovel {

// One save at a time, whichever thread starts it.
inline std::atomic<bool> BodrelSaving{false};

// The most records a bodrel holds.
constexpr int BodrelCapacity = 2000;

// The open bodrel: line 0 the field-name header, line n the record line of
// record n; its rack definition lines; its file (empty when none is open).
inline TStrList BodrelLines;
inline TStrList RackLines;
inline std::string OpenBodrelFile;
// Changes not yet saved.
inline bool BodrelChanged = false;
// On while a record line is being turned into a record.
inline bool IOBodrelParsingLine = false;
// Set once the program is closing: long storage loops stop.
inline std::atomic<bool> ProgramClosing{false};

bool BodrelUserOpenBodrel(const std::string& file);
void IOBodrelReadWineries();
void IOBodrelCreateDropdownLists();
void IOBodrelTick();
void IOBodrelAutosaveTick();
void IOBodrelClipboardSave();
void IOBodrelCloseAtExit();
void IOBodrelDeleteLock();

// Record n of the bodrel (empty file: the current one); record 0 is the
// blank record. False, with the blank record, when the bodrel cannot be
// opened.
bool IOBodrelReadRecord(const std::string& file, TBodrel& record, int n);
int IOBodrelRecordCount(const std::string& file, TBodrel& work);
// Stores record n as the pending write.
void IOBodrelWriteRecord(const std::string& file, TBodrel& record, int n, bool identityCheck);
// The bodrel's own extra details of the wine's winery; empty when none.
std::string IOBodrelGetWineryDetails(const std::string& file, const TBodrel& record);
// Sets BodrelChanged, unless a line is being parsed.
void IOBodrelSetChanged();
// The file-name part of a bodrel file (empty: the current bodrel),
// proper-cased, with ".bxt" removed and appended once.
std::string IOBodrelFileWithExt(const std::string& file);

}  // namespace drovel

#pragma once
// Reading and writing any field of a TBodrel by its field number, stored
// or computed, and the record line that the field numbers make. Texts in a
// TBodrel hold the list-file encoding: writing encodes, reading decodes.
#include <array>
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"
#include "bodrel/RackLabels.h"

namespace drovel {

// The fields of a record line in order, ended by "EndExport" (164); the
// quick table skips (-1) the notes, picture, log, winemaker notes and web
// address; the pass table keeps only what the open's pass reads of a
// record: its number, names, country, vintage, best year, value, barcode,
// user fields, dates and rack names.
constexpr int RecordLineFieldCount = 51;
extern const std::array<int, RecordLineFieldCount + 1> RecordLineFieldIDs;
extern const std::array<int, RecordLineFieldCount + 1> RecordLineQuickFieldIDs;
extern const std::array<int, RecordLineFieldCount + 1> RecordLinePassFieldIDs;

// The picture path and the log text of the last record written through
// fields 106 and 107.
inline std::string CurrentImagePath;
inline std::string CurrentLogText;

// The text of a field; file is the bodrel the record belongs to (empty:
// the open one); bottle is the 0-based bottle of per-bottle fields. Reading
// a bottle's tag past the end of the tag list extends the list; the const
// form leaves the record as it is.
std::string IOBodrelGetField(const std::string& file, TBodrel& record, int id, int bottle = 0);
std::string IOBodrelGetField(const std::string& file, const TBodrel& record, int id, int bottle = 0);
// Stores a text into the field; IDs without a meaning change nothing.
void IOBodrelSetField(const std::string& file, TBodrel& record, int id, const std::string& text, int bottle = 0);

// The split per-bottle lists, cached by the text they were split from.
const TStrList& IOBodrelCacheTags(const std::string& listText);
const TStrList& IOBodrelCacheRackNames(const std::string& listText);
const TStrList& IOBodrelCacheRackCols(const std::string& listText);
const TStrList& IOBodrelCacheRackRows(const std::string& listText);
void IOBodrelClearBottleListCache();

// The rack of a bottle's rack name.
TRack IOBodrelBottleRack(const TBodrel& record, int bottle);

// A bottle list (203 to 206) as its field reads, but with the column and
// row labels as stored rather than in their rack's style: what code that
// moves no bottle writes back.
std::string IOBodrelStoredBottleList(const TBodrel& record, int id);

// Notes in their line form: CR LF as "/n", a lone CR as "~", double quotes
// as apostrophes.
std::string IOBodrelNotesToLine(const std::string& text);
std::string IOBodrelNotesFromLine(const std::string& text);

// Two decimals up to "Hide Decimals Above", none above; empty for 0.
std::string IOBodrelFieldMoneyText(double amount);
// A percentage of alcohol in tenths, halves to the even neighbour; outside
// 0..25.0 % it is unknown (0).
uint8_t AlcoholTenths(double percent);
// True when the record has no winery, label, variety and vintage.
bool IOBodrelIsEmptyRecord(const TBodrel& record);

// The captions of the fields of a table, up to its terminator, as CSV.
std::string IOBodrelFieldCaptionsCsv(const int* ids, int terminator);
// The record's line of the fields of a table (up to 164); its column and
// row labels are as stored, in no rack's style.
std::string IOBodrelRecordToCsvLine(const std::string& file, const TBodrel& record, const int* ids);
// The same line in the stored form: StrEncodeLine of it, made in one pass.
std::string IOBodrelRecordToStoredLine(const std::string& file, const TBodrel& record, const int* ids);
// The record built from the texts of a table's fields (-1 skipped).
void IOBodrelRecordFromFields(TBodrel& record, const int* ids, TStrList& texts);
// The same from a stored line's items as StrCsvToListUndecoded gives them;
// the items are used up.
void IOBodrelRecordFromLineItems(TBodrel& record, const int* ids, TStrList& items);
void IOBodrelRecordFromCsv(TBodrel& record, const std::string& line);
// The column of a field in the record line; 0 when absent.
int IOBodrelColumnOfFieldID(int id);

}  // namespace drovel

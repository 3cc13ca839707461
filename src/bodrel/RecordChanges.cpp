/*
 * Adds, changes, deletes and merges the wine records of the open bodrel, or of the clipboard list
 * where a function supports it. The add, modify and delete paths hold the bodrel lock, check the
 * wine's names first, and note the record's state before and after for the transaction log. The
 * caller's record is normalised on the way: guide link, country, notes size, dates and history
 * text are settled before the line is written. Merging looks for a record with the same wine key
 * and joins notes and bottles into it; without a match it falls through to adding.
 */
#include "bodrel/RecordChanges.h"

#include <mutex>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/Clock.h"
#include "common/CommonTypes.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "bodrel/RecordHelpers.h"
#include "common/TextFiles.h"
#include "bodrel/TransactionLog.h"
#include "bodrel/Undo.h"
#include "common/GuideSlots.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "common/Main.h"

namespace drovel {

namespace {


// Field numbers of the record line.
constexpr int FieldWinery = 170, FieldLabel = 171, FieldVariety = 172, FieldRegion = 173, FieldLog = 198,
              FieldTags = 203, FieldTag = 215, FieldUserNotes1 = 196, FieldUserNotes2 = 193,
              FieldWinemakerNotes = 210;

std::string Today() { return StrFromDate(DateToday()); }

// Region and vintage do not count here: a record holding nothing but those is refused by add and
// modify as blank.
bool HasNoName(const TBodrel& r) {
  return r.Wine.Names.Winery.empty() && r.Wine.Names.Label.empty() && r.Wine.Names.Variety.empty();
}

// The date of a text, today when it has none.
QDate DateOrToday(const std::string& text) {
  QDate date = StrToDateMultiLang(text);
  return date.isValid() ? date : DateToday();
}

// The wine's details: the bodrel's own, else the guide's.
std::string WineryDetailsText(const std::string& file, const TBodrel& record, bool clean) {
  std::string details = IOBodrelGetWineryDetails(file, record);
  // The clean flag reaches the guide's text only; details found in the bodrel are returned as they
  // are.
  if (details.empty() && GuideSlots.RefWineryDetailsText) details = GuideSlots.RefWineryDetailsText(record, clean);
  return details;
}

// The record no longer points at the guide and price data of a wine whose
// country or names it does not share.
void CheckGuideLink(TBodrel& record, const TBodrel& other) {
  const std::string& code = record.Data.CountryCode;
  auto differs = [](const std::string& mine, const std::string& theirs) {
    // An empty text on the record's side is no difference, but an empty one on the other side is.
    // Compared with a blank record, a single filled name or country code is therefore enough to
    // drop the link.
    return !mine.empty() && !StrSameText(mine, theirs);
  };
  if (differs(code, other.Data.CountryCode) || differs(record.Wine.Names.Winery, other.Wine.Names.Winery) ||
      differs(record.Wine.Names.Label, other.Wine.Names.Label) ||
      differs(record.Wine.Names.Variety, other.Wine.Names.Variety)) {
    record.Wine.DrovelID = 0;
    record.Wine.ConsensusNumber = 0;
  }
}

void TrimNames(const std::string& file, TBodrel& record) {
  for (int id : {FieldWinery, FieldVariety, FieldLabel, FieldRegion}) {
    const std::string text = IOBodrelGetField(file, record, id);
    const std::string trimmed = StrTrim(text);
    // Written back only when trimming changed something, so unchanged fields skip the setter.
    if (trimmed != text) IOBodrelSetField(file, record, id, trimmed);
  }
}

// The per-bottle lists of bottles 0..count-1.
struct TBottleLists {
  TStrList Tags, RackNames, RackCols, RackRows;

  void Put(size_t at, const std::string& file, const TBodrel& record, int bottle) {
    // The four lists grow together, so that index at means the same bottle in each; growing just
    // one would pair a tag with another bottle's place.
    for (TStrList* list : {&Tags, &RackNames, &RackCols, &RackRows}) {
      if (list->size() <= at) list->resize(at + 1);
    }
    Tags[at] = IOBodrelGetField(file, record, FieldTag, bottle);
    RackNames[at] = IOBodrelGetField(file, record, FieldTag + 1, bottle);
    RackCols[at] = IOBodrelGetField(file, record, FieldTag + 2, bottle);
    RackRows[at] = IOBodrelGetField(file, record, FieldTag + 3, bottle);
  }
  void SetInto(const std::string& file, TBodrel& record) const {
    // The order must match the field numbers: FieldTags + 0 takes the tags, + 1 the rack names, +
    // 2 the columns, + 3 the rows. Put reads the single-bottle fields from FieldTag in the same
    // order.
    const TStrList* lists[] = {&Tags, &RackNames, &RackCols, &RackRows};
    for (int k = 0; k < 4; ++k) IOBodrelSetField(file, record, FieldTags + k, StrListJoin(';', *lists[k], false));
  }
};

}  // namespace

bool IOBodrelSameWineryDetails(const std::string& a, const std::string& b) {
  auto plain = [](const std::string& text) {
    // "\r\n" has to go before the lone "\r", otherwise one Windows line break would turn into two.
    // The two characters "/n" are the break as written inside notes, so they count as a line break
    // too.
    std::string t = StrReplacedExact(StrReplacedExact(StrReplacedExact(text, "\r\n", "\n"), "\r", "\n"), "/n", "\n");
    return StrTrim(t);
  };
  return plain(a) == plain(b);
}

std::string IOBodrelGetLogText(const TBodrel& record) { return IOBodrelGetField(std::string(), record, FieldLog); }

void IOBodrelSetLogText(TBodrel& record, const std::string& text) {
  IOBodrelSetField(std::string(), record, FieldLog, text);
}

// One line of the record's history, ending in a line break; an unknown kind gives an empty text.
// For HistoryModified with stock 4 and value 12.5 the line names the stock and the value, and the
// total is 4 * 12.5 = 50. A date that cannot be read becomes today.
std::string IOBodrelHistoryLine(int kind, int stock, const std::string& date, double value) {
  std::string part;
  switch (kind) {
    case HistoryAdded:
    case HistoryAddedAgain: part = std::to_string(stock) + " Bottles added at "; break;
    case HistoryOneDroveled: part = "1 Bottle Droveled - Stock is " + std::to_string(stock) + " valued at "; break;
    case HistoryModified: part = "Record Modified - Stock is " + std::to_string(stock) + " valued at "; break;
    default: return std::string();
  }
  // The line is stored: "." whatever the locale.
  return StrFromDate(DateOrToday(date)) + " - " + part + StrFromFloatDot(value, 2) + " [Total " +
         StrFromFloatDot(double(stock) * value, 2) + "]\r\n";
}

void IOBodrelLogAction(const std::string& file, TBodrel& record, int kind, int stock, const std::string& date,
                       double value, const std::string& log) {
  // "*" keeps the log the record already has. Other texts replace it, and an empty one therefore
  // starts the log afresh.
  if (log != "*") IOBodrelSetLogText(record, log);
  std::string text = IOBodrelGetLogText(record);
  // The new entry must start on its own line. The size test comes first because size() - 2 would
  // wrap around for a text of one character.
  if (!text.empty() && (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)) text += "\r\n";
  text += IOBodrelHistoryLine(kind, stock, date, value);
  IOBodrelSetLogText(record, text);
}

void IOBodrelLimitNotesSize(const std::string& file, TBodrel& record) {
  // Runs before the size check, so that text removed here no longer counts towards the limit.
  if (GuideSlots.RefRemoveVarietalNotes) {
    const std::string notes = IOBodrelGetField(file, record, FieldWinemakerNotes);
    const std::string kept = GuideSlots.RefRemoveVarietalNotes(notes, StrDecodeLine(record.Wine.Names.Variety),
                                                               record.Wine.TypeBits);
    if (kept != notes) IOBodrelSetField(file, record, FieldWinemakerNotes, kept);
  }
  bool cut = false;
  for (int id : {FieldUserNotes1, FieldUserNotes2, FieldWinemakerNotes}) {
    const std::string text = IOBodrelGetField(file, record, id);
    // A text of exactly BodrelNotesLimit still passes; the flag gathers up to three cuts into one
    // message.
    if (text.size() <= BodrelNotesLimit) continue;
    IOBodrelSetField(file, record, id, text.substr(0, BodrelNotesLimit));
    cut = true;
  }
  if (cut) {
    ConfirmMsg(0, "Your notes for " + IOBodrelWineName(record) +
                      " have been truncated to 10,000 characters (about 3-4 pages)");
  }
}

// Returns the number of the new record, or -1 when it is refused: no names, bodrel not open,
// change refused or capacity reached. The caller's record is changed to what was stored, including
// its RecordID. In clipboard mode the line is appended as it stands, without the normalising,
// history and logging below.
int IOBodrelAddRecord(const std::string& file, TBodrel& record, const std::string& details, const std::string& log) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  TBodrel work;
  if (HasNoName(record)) {
    // An empty line would stay behind where the record was refused.
    LogTrace("Attempt to add blank bodrel record");
    return -1;
  }
  if (ClipboardMode) {
    if (ClipboardLines.empty()) IOBodrelSetFieldHeader(file, work);
    // Taken before the append, so it is the index of the new line.
    const int n = int(ClipboardLines.size());
    ClipboardLines.push_back(IOBodrelRecordToCsvLine(ClipboardFileName, record, RecordLineFieldIDs.data()));
    ClipboardChanged = true;
    return n;
  }
  if (!IOBodrelEnsureOpen(file, work, false)) return -1;
  if (IOBodrelRefusesChange("IOBodrelAddRecord")) return -1;
  if (IOBodrelRecordCount(file, work) >= BodrelCapacity) return -1;

  // A wine's guide link is checked against the guide of its own country
  // only: the loaded guide's numbers name other wines.
  if (record.Wine.DrovelID != 0 && GuideSlots.RefWineIDToBodrel &&
      (record.Data.CountryCode.empty() || StrSameText(record.Data.CountryCode, UserCountry))) {
    TBodrel guide = BlankBodrel;
    // A number the guide does not know leaves the blank record, against which the record's names
    // differ, and so the link is dropped.
    if (!GuideSlots.RefWineIDToBodrel(record.Wine.DrovelID, 0, guide)) guide = BlankBodrel;
    CheckGuideLink(record, guide);
  }
  // The region's country code names the country; a region without one
  // leaves the wine's own country, and only a wine without any takes the
  // user's.
  {
    // A region such as "NZ Marlborough" gives "NZ " and, trimmed, "NZ". The lookup's answer is
    // accepted only when it equals that text, so a code derived from something else does not
    // overwrite the wine's own country.
    const std::string region = IOBodrelGetField(file, record, FieldRegion);
    const std::string listed = IniCountryCodeOrBlank(StrTrim(region.substr(0, 3)));
    if (!listed.empty() && StrSameText(listed, StrTrim(region.substr(0, 3))))
      record.Data.CountryCode = listed.substr(0, 3);
    else if (record.Data.CountryCode.empty())
      record.Data.CountryCode = IniValidCountryCode(region).substr(0, 3);
  }
  TrimNames(file, record);
  IOBodrelLimitNotesSize(file, record);
  // The order matters: an estimated price is filled in first, then a missing value takes the
  // price, and the history line further down prints that value.
  if (record.Data.Price == 0 && GuideSlots.RefEstimateValue) record.Data.Price = GuideSlots.RefEstimateValue(record, false);
  if (record.Wine.Value == 0) record.Wine.Value = record.Data.Price;
  record.Wine.RefYr = IOBodrelYearToByte(DateCurrentYear());
  record.Wine.NotesPosition = 0;

  // An added record has no earlier state, so the blank one stands for it; LogNoteAfter closes the
  // pair once the record is written.
  LogNoteBefore(BlankBodrel);
  const std::string date = StrFromDate(DateOrToday(record.Data.Modified));
  record.Data.Modified = date;
  if (record.Data.DateAdded.empty()) record.Data.DateAdded = date;
  IOBodrelLogAction(file, record, HistoryAdded, record.Data.Qty, date, record.Wine.Value, log);
  LogTrace("   IOBodrelAddRecord 3");

  // Details are stored only when they differ from what the wine would show anyway, which keeps a
  // copy of the guide's text out of the bodrel. "*" means no change, and an import skips this
  // step.
  if (!BodrelImporting && details != "*" && !IOBodrelSameWineryDetails(WineryDetailsText(file, record, false), details)) {
    IOBodrelSetWineryDetails(file, record, details, false);
  }

  // The empty line makes room first: the count that follows includes it and so gives the new
  // record's number, and the write then fills that line.
  BodrelLines.push_back(std::string());
  const int n = IOBodrelRecordCount(file, work);
  record.RecordID = int16_t(n);
  IOBodrelWriteRecord(file, record, n, false);
  IOBodrelSetChanged();

  UndoRegisterAdd(file, record, n);
  LogNoteAfter(file, record, record.Data.Modified);
  LogTrace("   IOBodrelAddRecord 4");
  return n;
}

// Rewrites record n from the caller's edited record. The new state is built in a copy of the
// stored record, and the caller's record receives it only after the write; callers can tell a
// refusal from the log, as nothing is returned.
void IOBodrelModifyRecord(const std::string& file, TBodrel& record, int n, const TBodrel& expected,
                          const std::string& details, const std::string& log, bool deleteBlankDetails,
                          bool keepStockDates) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  TBodrel work;
  if (HasNoName(record)) {
    LogTrace("Attempt to write blank bodrel record " + std::to_string(n));
    return;
  }
  if (!IOBodrelEnsureOpen(file, work, false)) return;
  if (IOBodrelRefusesChange("IOBodrelModifyRecord")) return;
  IOBodrelLimitNotesSize(file, record);

  TBodrel stored;
  IOBodrelReadRecord(file, stored, n);
  // Kept from the stored record, because the stock dates and the kind of history line depend on
  // the change in stock.
  const int oldStock = stored.Data.Qty;
  LogNoteBefore(stored);

  const TWinedata& w = record.Wine;
  const TWinedata& sw = stored.Wine;
  // A change in vintage, names, barcode or KvlWineID makes it a different wine, so the Contributed
  // mark of the former one no longer applies.
  if (w.Vintage != sw.Vintage || w.Names.Winery != sw.Names.Winery || w.Names.Variety != sw.Names.Variety ||
      w.Names.Label != sw.Names.Label || record.Data.Barcode != stored.Data.Barcode || w.KvlWineID != sw.KvlWineID) {
    record.Data.Contributed.clear();
  }
  if (record.Wine.DrovelID != 0) CheckGuideLink(record, stored);

  // Starting from the stored record keeps whatever lies outside Wine and Data.
  TBodrel changed = stored;
  changed.Wine = record.Wine;
  changed.Wine.GuideMerit = uint8_t(changed.Wine.Merit);

  // Read before Modified is overwritten: the history line carries the date the caller gave, while
  // the record's Modified becomes today.
  const std::string changeDate = StrFromDate(DateOrToday(record.Data.Modified));
  TBodrelData data = record.Data;
  data.Modified = Today();
  if (!keepStockDates) {
    // A stock date moves to today only if the caller left it as stored; a date entered by hand
    // stays. Stock going from 3 to 5 touches DateAdded, from 5 to 3 DateDroveled.
    if (data.Qty > oldStock && data.DateAdded == stored.Data.DateAdded) data.DateAdded = Today();
    if (data.Qty < oldStock && data.DateDroveled == stored.Data.DateDroveled) data.DateDroveled = Today();
  }
  changed.Data = data;
  // Exactly one bottle less, as from 6 to 5, is logged as a droveled bottle; from 6 to 4 is an
  // ordinary modification.
  IOBodrelLogAction(file, changed, data.Qty + 1 == oldStock ? HistoryOneDroveled : HistoryModified, data.Qty,
                    changeDate, record.Wine.Value, log);

  if (n > IOBodrelRecordCount(file, work)) {
    LogTrace("IOBodrelModifyRecord: no record " + std::to_string(n));
    return;
  }
  // "*" leaves the details as they are; a text that differs from the shown
  // details only in its line breaks or trailing blanks is no change.
  if (!details.empty() && details != "*" && !IOBodrelSameWineryDetails(details, WineryDetailsText(file, changed, true))) {
    IOBodrelSetWineryDetails(file, changed, details, deleteBlankDetails);
  } else if (details.empty() && deleteBlankDetails) {
    // Empty details alone change nothing; the caller must ask for the deletion with
    // deleteBlankDetails.
    IOBodrelSetWineryDetails(file, changed, std::string(), true);
  }
  // Guards against a record number that has come to mean another wine. The line is read again and
  // its three names must match exactly; an expected record without names turns the check off.
  if (!HasNoName(expected)) {
    TBodrel now;
    IOBodrelReadRecord(file, now, n);
    if (now.Wine.Names.Winery != expected.Wine.Names.Winery || now.Wine.Names.Label != expected.Wine.Names.Label ||
        now.Wine.Names.Variety != expected.Wine.Names.Variety) {
      LogTrace("IOBodrelModifyRecord: record " + std::to_string(n) + " holds another wine");
      return;
    }
  }
  IOBodrelWriteRecord(file, changed, n, false);
  record = changed;
  LogNoteAfter(file, changed, changed.Data.Modified);
}

// Deletes record n only if it still holds the given wine, judged by names and vintage, since
// numbers shift when an earlier record is removed.
void IOBodrelDeleteRecord(const std::string& file, const TBodrel& wine, int n, bool redisplay) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  TBodrel stored;
  IOBodrelReadRecord(file, stored, n);
  const auto& s = stored.Wine.Names;
  const auto& w = wine.Wine.Names;
  const bool same = StrEncodeLine(s.Winery) == StrEncodeLine(w.Winery) && StrEncodeLine(s.Label) == StrEncodeLine(w.Label) &&
                    StrEncodeLine(s.Variety) == StrEncodeLine(w.Variety) && stored.Wine.Vintage == wine.Wine.Vintage;
  if (ClipboardMode) {
    // Index 0 is excluded, so the first line of the clipboard list cannot be deleted this way.
    if (same && n >= 1 && size_t(n) < ClipboardLines.size()) {
      ClipboardLines.erase(ClipboardLines.begin() + n);
      ClipboardChanged = true;
    }
    return;
  }
  if (!same || n < 1) {
    LogTrace("Blocked attempt to delete " + IOBodrelWineName(stored));
    return;
  }
  if (IOBodrelRefusesChange("IOBodrelDeleteRecord")) return;
  LogNoteBefore(stored);
  TBodrel gone = stored;
  // For the log, a deletion is a wine whose stock drops to 0: the copy differs from the stored
  // record in its quantity alone.
  gone.Data.Qty = 0;
  LogNoteAfter(file, gone, Today());
  IOBodrelRemoveRecordLine(n);
  IOBodrelSetChanged();
  if (redisplay) MainRequestDisplay();
}

// A text that already contains the other is returned alone, so merging the same wine twice does
// not double its notes. "Plum, oak" and "oak" give "Plum, oak"; "Plum" and "oak" give both, with a
// dated heading between them.
std::string IOBodrelMergeNotes(const std::string& incoming, const std::string& existing) {
  if (incoming.empty()) return existing;
  if (existing.empty()) return incoming;
  if (incoming.find(existing) != std::string::npos) return incoming;
  if (existing.find(incoming) != std::string::npos) return existing;
  return incoming + "/n/n" + Today() + " Additional Notes:/n" + existing;
}

void IOBodrelMergeBottles(const std::string& file, TBodrel& existing, const TBodrel& incoming) {
  // A negative stock counts as no bottles, which also keeps the list positions below from going
  // negative.
  const int incomingStock = std::max<int>(0, incoming.Data.Qty), existingStock = std::max<int>(0, existing.Data.Qty);
  // Every bottle keeps its tag on its own rack place: empty tags keep
  // their positions too.
  TBottleLists lists;
  // Incoming bottles come first. With 2 incoming and 3 existing ones, the incoming take positions
  // 0 and 1 and the existing 2 to 4.
  for (int b = 0; b < incomingStock; ++b) lists.Put(size_t(b), file, incoming, b);
  for (int b = 0; b < existingStock; ++b) lists.Put(size_t(incomingStock + b), file, existing, b);

  for (int id : {FieldUserNotes1, FieldUserNotes2, FieldWinemakerNotes}) {
    IOBodrelSetField(file, existing, id,
                     IOBodrelMergeNotes(IOBodrelGetField(file, incoming, id), IOBodrelGetField(file, existing, id)));
  }
  // The sum is formed as int and capped before narrowing: 20000 + 20000 gives 32767 instead of a
  // wrapped negative number. The lists are stored after this, when the count already covers the
  // added bottles.
  existing.Data.Qty = int16_t(std::min(32767, incomingStock + existingStock));
  lists.SetInto(file, existing);
  if (existing.Data.Image.empty()) existing.Data.Image = incoming.Data.Image;
}

// Returns the number of the record merged into or added, or -1 on refusal. The lock is still held
// when IOBodrelAddRecord takes it again, so it must be one that the same thread can enter twice.
int IOBodrelAddOrMergeRecord(const std::string& file, TBodrel& record) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  TBodrel work;
  const bool clipboard = FileNameOnly(file) == ClipboardFileName;
  if (clipboard) {
    // Tags, rack places and the log belong to bottles in stock, so they are emptied in the
    // caller's record before it goes on the shopping list.
    for (int k = 0; k < 4; ++k) IOBodrelSetField(file, record, FieldTags + k, std::string());
    IOBodrelSetLogText(record, std::string());
    if (ClipboardLines.empty()) IOBodrelSetFieldHeader(file, work);
  }
  if (!ClipboardMode && IOBodrelEnsureOpen(file, work, false) && IOBodrelRefusesChange("IOBodrelAddOrMergeRecord")) {
    return -1;
  }
  const std::string key = IOBodrelWineKey(record);
  const int count = IOBodrelRecordCount(file, work);
  TBodrel found;
  for (int i = 1; i <= count; ++i) {
    UtilProcessMessages(false);
    IOBodrelReadRecord(file, found, i);
    // The first record with the same key, ignoring case, takes the bottles; later ones with that
    // key stay untouched.
    if (!StrSameText(IOBodrelWineKey(found), key)) continue;
    // The shopping list keeps no transaction log: an entry for it would
    // take the open bodrel's log over.
    if (!clipboard) LogNoteBefore(found);
    IOBodrelMergeBottles(file, found, record);
    IOBodrelWriteRecord(file, found, i, false);
    if (!clipboard) LogNoteAfter(file, found, Today());
    return i;
  }
  // Passing the details the wine shows now leaves them as they are, and the empty log makes the
  // history begin with the line for this addition.
  return IOBodrelAddRecord(file, record, WineryDetailsText(file, record, true), std::string());
}

// Finds the country code from the record's own code, else from its region text; empty when neither
// the aliases nor the country list know it.
std::string IOBodrelWineCountryCode(const std::string& file, const TBodrel& record) {
  const std::string& own = record.Data.CountryCode;
  if (!own.empty() && IniCountryNameOf(own) == own) return own;
  std::string c = IOBodrelGetField(file, record, FieldRegion);
  for (size_t p = 1; p <= 3; ++p) {
    // Only the first blank among positions 1 to 3 counts, so the front is one to three characters
    // long. For "NZ Marlborough" it is "NZ", and a match replaces the whole text with the
    // country's name for the lookups below.
    if (c.size() > p && c[p] == ' ') {
      // A country code or name in front of the region; other words, as in
      // "New Zealand", leave the region whole.
      const std::string front = StrTrim(c.substr(0, p));
      for (size_t k = 0; k < CountryCodes.size() && k < CountryNames.size(); ++k) {
        if (StrSameText(front, CountryCodes[k]) || StrSameText(front, CountryNames[k])) c = CountryNames[k];
      }
      break;
    }
  }
  static const std::pair<const char*, const char*> aliases[] = {
      {"USA", "United States"}, {"USA", "U.S.A."}, {"USA", "US"},           {"NZ", "NZL"},
      {"UK", "England"},        {"UK", "Britian"}, {"UK", "United Kingdom"}, {"USA", "America"},
      {"NZ", "New Zealand"}};
  // The last match wins.
  std::string result;
  for (const auto& [code, name] : aliases) {
    // Names match in either case, codes only as written: "england" gives "UK", but "uk" does not
    // match here.
    if (StrSameText(c, name) || c == code) result = code;
  }
  for (size_t k = 0; k < CountryCodes.size() && k < CountryNames.size(); ++k) {
    // Runs after the aliases, so the country list overrides them where both know the text.
    if (StrSameText(c, CountryNames[k]) || c == StrUpperCase(CountryCodes[k])) result = CountryCodes[k];
  }
  return result;
}

}  // namespace drovel

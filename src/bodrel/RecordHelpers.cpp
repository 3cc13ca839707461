/*
 * Turns stored wine records into names, keys and filters, looks up details they lack, and sums the
 * stock per year. Years travel as a signed byte offset from 2000, and the names are line-encoded
 * in the record, so display text is decoded last. The filters built from a record drive the
 * lookups, which go through function slots of other modules; an unassigned slot leaves that step
 * out instead of failing. The estimates for a scanned wine start from the guide's own entry and
 * fall back to its variety. The statistics skip the record reads and parse the bodrel's text lines
 * directly, through one shared visitor.
 */
#include "bodrel/RecordHelpers.h"

#include <optional>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/TListRecordClass.h"
#include "common/CommonTypes.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/PagesSlots.h"
#include "common/Progress.h"
#include "common/RulesSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/WindowSlots.h"

namespace drovel {

namespace {

constexpr int WholeFile = SearchWholeFile;
constexpr int SourceBodrel = SearchSourceBodrel, SourceGuide = SearchSourceGuide,
              SourceEstimate = SearchSourceEstimate;
constexpr int ProgressOwnerRecompute = 14;

// The zero character for empty text matches no type letter, so empty text drops through to the
// number test.
char FirstUpper(const std::string& text) { return text.empty() ? '\0' : CharUpper1252(text[0]); }

}  // namespace

// The first letter decides before any number is tried, so a whole word such as "white" works as
// well as "W". Text like "31" starts with no known letter and is taken as the bit sum itself.
int IOBodrelWineTypeBits(const std::string& text) {
  switch (FirstUpper(text)) {
    case 'R': return TypeRed;
    case 'W': return TypeWhite;
    case 'S': case 'C': return TypeSparkling;
    case 'D': case 'F': case 'O': return TypeOther;
    case 'B': return TypeBlush;
    default: break;
  }
  const int bits = StrToIntClamped(text);
  return bits >= 1 && bits <= 254 ? bits : 0;
}

// Bits outside TypeAny are masked off for the test, so a value with only such bits also gives "?".
std::string RefWineTypeLetter(int bits) {
  if ((bits & TypeAny) == 0 || (bits & TypeAny) == TypeAny) return "?";
  return WineTypeLetter(bits);
}

std::string IOBodrelStoredTypeText(int bits) {
  return (bits & TypeAny) == TypeAny ? std::to_string(TypeAny) : RefWineTypeLetter(bits);
}

// The letter wins over the bits, but only for R, W, B and S; any other letter leaves the choice to
// the bits. These must be exactly one type: red and white together (1 + 2 = 3) match no case and
// give 5.
int IOBodrelTypeIndex(const std::string& letter, int bits) {
  if (letter == "R") return 1;
  if (letter == "W") return 2;
  if (letter == "B") return 3;
  if (letter == "S") return 4;
  switch (bits) {
    case TypeRed: return 1;
    case TypeWhite: return 2;
    case TypeBlush: return 3;
    case TypeSparkling: return 4;
    default: return 5;
  }
}

std::string IOBodrelTypeName(const std::string& letter, int bits) {
  if (letter == "B") return "Blush";
  if (letter == "F" || letter == "O") return "Other";
  if (letter == "R") return "Red";
  if (letter == "S") return "Sparkling";
  if (letter == "W") return "White";
  switch (bits) {
    case TypeRed: return "Red";
    case TypeWhite: return "White";
    case TypeSparkling: return "Sparkling";
    case TypeOther: return "Other";
    case TypeBlush: return "Blush";
    default: return "?";
  }
}

int8_t IOBodrelYearToByte(int year) {
  // The range keeps the offset inside a signed byte: 1873 gives -127 and 2126 gives 126. A year
  // outside it becomes YearByteNone instead of wrapping round to a wrong year.
  return year >= 1873 && year <= 2126 ? int8_t(year - 2000) : YearByteNone;
}

// Everything below -125 counts as no year, so 1875 is the earliest year that reads back as itself.
int IOBodrelByteToYear(int8_t yearByte) { return yearByte < -125 ? 0 : 2000 + yearByte; }

std::string IOBodrelByteToYearText(int8_t yearByte) {
  const int year = IOBodrelByteToYear(yearByte);
  return year == 0 ? std::string() : std::to_string(year);
}

// Short years are widened before coding: "98" becomes 1998 and then -2, "5" becomes 2005 and then
// 5. Zero fits neither range and ends as YearByteNone.
int8_t IOBodrelYearTextToByte(const std::string& text) {
  int year = StrToIntClamped(text);
  if (year >= 1 && year <= 50) year += 2000;
  else if (year >= 51 && year <= 99) year += 1900;
  return IOBodrelYearToByte(year);
}

std::string IOBodrelVintageText(const TBodrel& record) { return IOBodrelByteToYearText(record.Wine.Vintage); }
std::string IOBodrelWineryName(const TBodrel& record) { return record.Wine.Names.Winery; }
std::string IOBodrelLabelName(const TBodrel& record) { return record.Wine.Names.Label; }
std::string IOBodrelVarietyName(const TBodrel& record) { return record.Wine.Names.Variety; }

std::string IOBodrelJoinNames(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    joined += part;
    joined += ' ';
  }
  std::string out;
  out.reserve(joined.size());
  for (char c : joined) {
    // An empty part leaves two blanks in a row, and this drops the second: "2005", "" and "Merlot"
    // give "2005 Merlot". Blanks at the front go too; the one left at the end is trimmed on
    // return.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  return StrTrim(out);
}

std::string IOBodrelWineName(const TBodrel& r) {
  const TWineStrings& n = r.Wine.Names;
  return StrDecodeLine(IOBodrelJoinNames({IOBodrelVintageText(r), n.Winery, n.Label, StrCommaSpaced(n.Variety)}));
}

std::string IOBodrelNamesText(const TBodrel& r) {
  const TWineStrings& n = r.Wine.Names;
  return StrDecodeLine(IOBodrelJoinNames({n.Winery, n.Label, n.Variety}));
}

// Vintage and user fields are part of the key, so two vintages of one wine have different keys.
// The bar after each user field keeps its position: "a" then empty gives "a||", empty then "a"
// gives "|a|".
std::string IOBodrelWineKey(const TBodrel& r) {
  const TWineStrings& n = r.Wine.Names;
  std::string key = IOBodrelJoinNames({IOBodrelVintageText(r), n.Winery, n.Label, n.Variety});
  for (const std::string& field : r.Data.UserFields) key += field + "|";
  return StrDecodeLine(key);
}

std::string IOBodrelBottleDescription(const std::string& file, const TBodrel& record, int bottle, int mode) {
  const std::string name = IOBodrelWineName(record);
  if (mode != 1) return name;
  const std::string tag = IOBodrelGetField(file, record, fid::TagN, bottle);
  const std::string rack = IOBodrelGetField(file, record, fid::RackName, bottle);
  const std::string row = IOBodrelGetField(file, record, fid::RackRow, bottle);
  const std::string column = IOBodrelGetField(file, record, fid::RackColumn, bottle);
  const std::string location = IOBodrelGetField(file, record, fid::UserField1, bottle);
  std::string text;
  // The first user field counts as a place only when the user has captioned it "Location", in any
  // case; under another caption it may hold anything.
  const bool locationCaption = !UserFieldCaptions.empty() && StrUpperCase(UserFieldCaptions[0]) == "LOCATION";
  if (locationCaption && !location.empty()) text += "Location " + location;
  if (!rack.empty()) text += ", Rack " + rack;
  if (!column.empty()) text += ", Column " + column;
  if (!row.empty()) text += ", Row " + row;
  if (!tag.empty()) text += ", Tag " + tag;
  text = StrTrim(text);
  // Each part after the location brings its own leading comma, so without a location the text
  // starts with one. Rack "A" and row "3" build ", Rack A, Row 3", which becomes "Rack A, Row 3".
  if (!text.empty() && text[0] == ',') text.erase(0, 1);
  if (text.empty()) return name;
  return name + "\r\n(" + StrTrim(text) + ")";
}

// Not symmetric: a longer first text gives false however different it is. "Red" against "White" is
// true, "White" against "Red" is false, and "red" against "Red" is false because case does not
// count at equal length.
bool IOBodrelTextShorterOrDiffers(const std::string& a, const std::string& b) {
  if (a.empty() && b.empty()) return false;
  if (a.size() < b.size()) return true;
  return a.size() == b.size() && !StrSameText(a, b);
}

void IOBodrelStripLeadingYear(std::string& text) {
  if (text.size() < 4 || text[0] != '2') return;
  const int year = StrToIntClamped(text.substr(0, 4));
  // Only a year from the last fifteen or later is taken as a vintage in front of a name. With
  // ThisYear 2024 the limit is 2009, so "2010 Merlot" becomes "Merlot" while "2009 Merlot" stays
  // whole.
  if (year > ThisYear - 15 && year < 2100) text = StrTrim(text.substr(4));
}

// A result of 0 is not a failure: the name is then the last entry, at position list.size(). The
// list entries are decoded but not re-cased for the comparison, so they must already be in proper
// case to be found.
int IOBodrelListIndexOfName(TStrList& list, const std::string& name) {
  const std::string wanted = StrProperCase(StrTrim(name));
  for (size_t i = 0; i < list.size(); ++i) {
    if (StrDecodeLine(list[i]) == wanted) return int(i) + 1;
  }
  list.push_back(wanted);
  return 0;
}

int IOBodrelBottleOfTag(const std::string& file, const TBodrel& record, const std::string& tag) {
  if (tag.empty() || record.Data.Qty <= 0) return 0;
  // Bottle 0 needs no test, since the answer is 0 whether it carries the tag or no bottle does.
  for (int bottle = record.Data.Qty - 1; bottle > 0; --bottle) {
    if (IOBodrelGetField(file, record, fid::TagN, bottle) == tag) return bottle;
  }
  return 0;
}

// The return value is the bodrel's name with its marks, empty when none is open. It can differ
// from the caption set here, which also covers the shopping list and the closed state.
std::string IOBodrelShowBodrelName() {
  std::string name;
  if (!OpenBodrelFile.empty()) {
    std::string file = OpenBodrelFile;
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string::npos) file.erase(0, slash + 1);
    // The length test must come first: for a name under four characters size() - 4 would wrap to a
    // huge value and substr would throw.
    if (file.size() >= 4 && StrSameText(file.substr(file.size() - 4), ".bxt")) file.resize(file.size() - 4);
    name = StrProperCase(file);
    if (IOBodrelIsReadOnly()) name += "  [Read Only]";
    if (!BodrelAccessPassword.empty()) name += "  [Protected]";
  }
  // While the shopping list is shown the tab says so: its commands act on
  // the list, not on the bodrel.
  const std::string caption = ClipboardMode ? std::string("Wine Clipboard")
                              : name.empty() ? std::string("The Bodrel is Closed")
                                             : name;
  CallUp(WindowSlots.MainSetBodrelTabCaption, caption);
  return name;
}

void IOBodrelRefreshBodrelCaption() {
  // The lock spans both calls, so the caption and the cleared notes belong to one update.
  TMainLockScope lock(MainUpdateLock);
  IOBodrelShowBodrelName();
  CallUp(PagesSlots.MainBodrelClearNotesMemos);
}

TWineFilter IOBodrelCurrentPageFilter() {
  // The sign is tested before the cast, as a negative index would turn into a huge one. An index
  // outside the array falls back to the first page's filter.
  const size_t index = PageFilterIndex >= 0 && size_t(PageFilterIndex) < PageFilters.size() ? size_t(PageFilterIndex) : 0;
  return PageFilters[index];
}

TWineFilter IOBodrelMakeNamesFilter(const TBodrel& record) {
  TWineFilter filter = BlankFilter;
  filter.Wine.Names = record.Wine.Names;
  return filter;
}

// The three filter builders stack: names first, then vintage, type and user fields here, then
// figures, stock and rack places in IOBodrelMakeWineFilter. A field added here therefore narrows
// that filter too, and also the estimates of IOBodrelFillEstimates.
TWineFilter IOBodrelMakeUserFieldsFilter(const TBodrel& record) {
  TWineFilter filter = IOBodrelMakeNamesFilter(record);
  filter.Wine.Vintage = record.Wine.Vintage;
  filter.Wine.GuideVintage = record.Wine.Vintage;
  filter.Wine.TypeBits = record.Wine.TypeBits;
  filter.Data.UserFields = record.Data.UserFields;
  return filter;
}

TWineFilter IOBodrelMakeWineFilter(const TBodrel& record) {
  TWineFilter filter = IOBodrelMakeUserFieldsFilter(record);
  const TWinedata& w = record.Wine;
  const TBodrelData& d = record.Data;
  filter.Wine.Best = w.Best;
  filter.Wine.Merit = w.Merit;
  filter.Wine.Alcohol = w.Alcohol;
  filter.Wine.RatingByte = w.RatingByte;
  filter.Wine.GuideMerit = uint8_t(w.Merit);
  filter.Wine.Value = w.Value;
  filter.Data.Qty = d.Qty;
  filter.Data.Price = d.Price;
  filter.Data.ActualCost = d.ActualCost;
  filter.Data.Barcode = d.Barcode;
  filter.Data.SKU = d.SKU;
  filter.Data.SelectedTag = d.SelectedTag;
  filter.Data.RackNames = d.RackNames;
  filter.Data.RackCols = d.RackCols;
  filter.Data.RackRows = d.RackRows;
  return filter;
}

// Compares the three names only, exactly and with case, so another vintage of the wine also
// matches. The lowest record number wins, and 0 means none. The filter's names are encoded first
// because the records hold them in that form.
int IOBodrelFindSameWine(const TWineFilter& filter) {
  const std::string winery = StrEncodeLine(filter.Wine.Names.Winery);
  const std::string label = StrEncodeLine(filter.Wine.Names.Label);
  const std::string variety = StrEncodeLine(filter.Wine.Names.Variety);
  TBodrel record;
  const int count = IOBodrelRecordCount(std::string(), record);
  for (int n = 1; n <= count; ++n) {
    IOBodrelReadRecord(std::string(), record, n);
    const TWineStrings& names = record.Wine.Names;
    if (names.Winery == winery && names.Label == label && names.Variety == variety) return n;
  }
  return 0;
}

// Leaves the record alone when it already has a barcode or has no name to search by. The alternate
// bodrel is asked only after the first lookup brought no barcode.
void IOBodrelFindBarcode(const std::string& file, TBodrel& record) {
  if (!record.Data.Barcode.empty() || IOBodrelGetField(file, record, fid::FullName).empty()) return;
  TWineFilter filter = BlankFilter;
  filter.Wine.Names.Winery = record.Wine.Names.Winery;
  filter.Wine.Names.Label = record.Wine.Names.Label;
  filter.Wine.Names.Variety = record.Wine.Names.Variety;
  TBodrel found;
  IOBodrelReadRecord(file, found, IOBodrelFindSameWine(filter));
  std::string barcode = found.Data.Barcode;
  // An empty file name stands for the open bodrel; the real name is needed to see that the
  // alternate is not the same file.
  const std::string given = file.empty() ? BodrelFileName : file;
  // The setting may name the file without its folder, as the open does.
  const std::string alternate = AlternateBodrel.empty() ? std::string() : IOBodrelFullName(AlternateBodrel);
  if (barcode.empty() && AlternateBodrelEnabled == "Y" && !alternate.empty() && FileExists(alternate) &&
      !IOBodrelSameFile(alternate, given) && RulesSlots.IOBodrelSearch) {
    // The lookup takes a bodrel wine as exact only in its own vintage.
    filter.Wine.Vintage = filter.Wine.GuideVintage = record.Wine.Vintage;
    if (RulesSlots.IOBodrelSearch(alternate, found, nullptr, filter, 0, WholeFile, WholeFile, SourceBodrel) > 0) {
      barcode = found.Data.Barcode;
    }
  }
  if (!barcode.empty()) record.Data.Barcode = barcode;
}

std::string IOBodrelFindWineNotes(const TBodrel& record) {
  static bool NotesLookupBusy = false;
  // A lookup that leads back here while one is running gets empty text, which stops endless
  // recursion.
  if (NotesLookupBusy) return std::string();
  NotesLookupBusy = true;
  // The destructor clears the flag on every way out, including an exception; otherwise one failed
  // lookup would block all later ones.
  struct TRelease {
    ~TRelease() { NotesLookupBusy = false; }
  } release;

  TBodrel found;
  // A wine with a DrovelID from the user's own country is looked up by that number alone. Its
  // result is final: empty notes do not lead on to the searches below.
  if (record.Wine.DrovelID != 0 && StrSameText(record.Data.CountryCode, UserCountry)) {
    if (GuideSlots.RefWineIDToBodrel) {
      GuideSlots.RefWineIDToBodrel(record.Wine.DrovelID, IOBodrelByteToYear(record.Wine.Vintage), found);
    }
    return found.Data.WinemakerNotes;
  }
  if (!RulesSlots.IOBodrelSearch) return std::string();
  TWineFilter filter = BlankFilter;
  filter.Wine.Names = record.Wine.Names;
  filter.Wine.Vintage = record.Wine.Vintage;
  if (RulesSlots.IOBodrelSearch(std::string(), found, nullptr, filter, 0, WholeFile, WholeFile, SourceBodrel) > 0) {
    return found.Data.WinemakerNotes;
  }
  // The bodrel was searched in the wine's own vintage; for the guide the vintage is cleared, so
  // the entry of another year can supply the notes.
  filter.Wine.Vintage = YearByteNone;
  const int guideIndex = RulesSlots.IOBodrelSearch(std::string(), found, nullptr, filter, 0, WholeFile, WholeFile, SourceGuide);
  if (guideIndex > 0 && PagesSlots.MainGuideWineNotes) return PagesSlots.MainGuideWineNotes(guideIndex);
  return std::string();
}

std::string IOBodrelWineWebAddress(const std::string& file, const TBodrel& record) {
  MainProcessMessages();
  // Handling messages may have let the user close the program, so this is tested after that call
  // and before any record is touched.
  if (ProgramClosing) return std::string();
  const std::string www = IOBodrelGetField(file, record, fid::Www);
  std::string address = StrTrim(StrCsvGetItem(0, www));
  const std::string yearText = StrCsvGetItem(1, www);
  const int year = StrToIntClamped(yearText);
  // The Www field holds an address and the guide year in which it was looked up. With RefGuideYear
  // 2010, an entry of 2009 is stale and one of 2010 is not, even with an empty address, so a
  // fruitless search is not repeated until the guide year moves on.
  const bool stale = (address.empty() && yearText.empty()) || year < RefGuideYear;
  if (address.empty()) address = StrTrim(IOBodrelGetField(file, record, fid::UserWww));
  if (stale) {
    if (address.empty()) address = StrTrim(IOBodrelGetField(file, record, fid::DrovelWww));
    const std::string list = StrListToCsv({address, std::to_string(RefGuideYear)});
    TBodrel stored;
    // The record is read afresh so that only the address is stored, not other changes in the
    // caller's copy. The key comparison below prevents a write when that number now holds a
    // different wine.
    IOBodrelReadRecord(file, stored, record.RecordID);
    IOBodrelSetField(file, stored, fid::Www, list);
    if (IOBodrelWineKey(stored) == IOBodrelWineKey(record)) {
      IOBodrelWriteRecord(file, stored, record.RecordID, false);
    }
  }
  return address;
}

TGuideEstimate IOBodrelGuideEstimate(const TWineFilter& filter, bool keepVintage) {
  TGuideEstimate estimate;
  if (!RulesSlots.IOBodrelFindNext) return estimate;
  TWineFilter copy = filter;
  // The search hands its figures back in this copy of the filter, so the wine's own peak, merit
  // and value are cleared first; they would otherwise pass for results.
  copy.Wine.Best = YearByteNone;
  copy.Wine.Merit = 0;
  copy.Wine.Value = 0;
  TBodrel result;
  try {
    RulesSlots.IOBodrelFindNext(std::string(), result, nullptr, copy, 0, 0, WholeFile, SourceEstimate);
    // No peak found in the wine's vintage: unless the caller insists on it, search once more
    // across vintages.
    if (!keepVintage && copy.Wine.Best == YearByteNone) {
      copy.Wine.Vintage = YearByteNone;
      copy.Wine.Merit = 0;
      copy.Wine.Value = 0;
      RulesSlots.IOBodrelFindNext(std::string(), result, nullptr, copy, 0, 0, WholeFile, SourceEstimate);
    }
  } catch (const std::exception& e) {
    LogTrace(std::string("IOBodrelGuideEstimate: ") + e.what());
    // After an exception only the reference rating is passed on; peak, value and count keep their
    // defaults.
    estimate.Merit = copy.Wine.RefRating;
    return estimate;
  }
  estimate.Peak = copy.Wine.Best;
  estimate.Merit = copy.Wine.RefRating != 0 ? copy.Wine.RefRating : copy.Wine.Merit;
  estimate.Value = copy.Wine.Value;
  if (estimate.Peak != YearByteNone && IOBodrelByteToYear(filter.Wine.Vintage) != 0) {
    // The search gives the peak as years after the vintage. For vintage 2005 (byte 5) and a peak
    // of 7 this is 2000 + 5 + 7 = 2012, stored as 12. Without a vintage the peak stays a plain
    // number of years.
    estimate.Peak = IOBodrelYearToByte(2000 + filter.Wine.Vintage + estimate.Peak);
  }
  estimate.Count = CallUpOr(RulesSlots.IOBodrelEstimateMatchCount, 0);
  return estimate;
}

TGuideEstimate IOBodrelEstimateFromVariety(const TWineFilter& filter) {
  TWineFilter variety = filter;
  variety.Wine.Names.Winery.clear();
  variety.Wine.Names.Label.clear();
  TGuideEstimate estimate = IOBodrelGuideEstimate(variety, false);
  // One match or none is too thin for merit and value, so these come from the variety in all
  // regions. Peak and count stay those of the narrower search.
  if (estimate.Count <= 1) {
    variety.Wine.Names.Region.clear();
    const TGuideEstimate wider = IOBodrelGuideEstimate(variety, false);
    estimate.Merit = wider.Merit;
    estimate.Value = wider.Value;
  }
  return estimate;
}

void IOBodrelFillEstimates(const std::string& file, TBodrel& record, int8_t yearByte) {
  record.Wine.Vintage = yearByte;
  TWineFilter filter = IOBodrelMakeUserFieldsFilter(record);
  // Taken before the vintage is cleared from the other filter below: IOBodrelGuideEstimate needs
  // the vintage to turn years of ageing into a peak year.
  const TWineFilter estimateFilter = filter;
  // No value means the guide cannot estimate, and the record then keeps the value it has; a
  // returned 0 is a real result.
  auto estimatedValue = [&](const TBodrel& guide) -> std::optional<float> {
    if (!GuideSlots.RefEstimateValue) return std::nullopt;
    return GuideSlots.RefEstimateValue(guide, false);
  };
  TBodrel guide;
  bool found = false;
  if (IOBodrelByteToYear(filter.Wine.Vintage) != 0 && RulesSlots.IOBodrelSearch) {
    found = RulesSlots.IOBodrelSearch(std::string(), guide, nullptr, filter, 0, WholeFile, WholeFile, SourceGuide) > 0;
  }
  // The guide knows this very vintage, so its figures replace the record's, including the vintage
  // itself.
  if (found) {
    const TWinedata& g = guide.Wine;
    record.Wine.Vintage = g.Vintage;
    record.Wine.Best = g.Best;
    record.Wine.Merit = g.Merit;
    record.Wine.Alcohol = g.Alcohol;
    record.Wine.RatingByte = g.RatingByte;
    record.Wine.GuideVintage = g.GuideVintage;
    if (auto value = estimatedValue(guide)) record.Wine.Value = *value;
  } else {
    filter.Wine.Vintage = YearByteNone;
    const bool exact = GuideSlots.RefFindExactWine && GuideSlots.RefFindExactWine(guide, filter) > 0;
    const TGuideEstimate estimate = IOBodrelEstimateFromVariety(estimateFilter);
    if (exact) {
      record.Wine.Best = estimate.Peak;
      const auto value = estimatedValue(guide);
      const bool guideVintage = IOBodrelByteToYear(guide.Wine.Vintage) != 0;
      const bool guideBest = IOBodrelByteToYear(guide.Wine.Best) != 0;
      // A value of 0 is not taken from a guide entry that has a vintage but no peak year; in the
      // other cases the guide's value stands, even 0.
      if (value && (!guideVintage || guideBest || *value > 0)) record.Wine.Value = *value;
    } else if (RulesSlots.IOBodrelFindNext) {
      record.Wine.Value = estimate.Value;
    }
  }
  // These come last because the estimated dates are to be read with the vintage and peak already
  // in the record.
  IOBodrelSetField(file, record, fid::TasteNext, IOBodrelGetField(file, record, fid::EstTasteNext));
  IOBodrelSetField(file, record, fid::HoldUntil, IOBodrelGetField(file, record, fid::EstHoldUntil));
  IOBodrelSetField(file, record, fid::DrinkBy, IOBodrelGetField(file, record, fid::EstDrinkBy));
}

// The caller's work record serves as the buffer and afterwards holds the last record read, not
// what it held before.
void IOBodrelRecomputeValues(const std::string& file, TBodrel& work) {
  if (!GuideSlots.RefEstimateValue) return;
  const int count = IOBodrelRecordCount(file, work);
  MainProgressBarInit(ProgressOwnerRecompute, 0, count, "Computing", "Computing Wine Values", true);
  for (int i = 1; i <= count; ++i) {
    MainProcessMessages();
    MainProgressBarStep(ProgressOwnerRecompute, i, true);
    IOBodrelReadRecord(file, work, i);
    const float value = GuideSlots.RefEstimateValue(work, true);
    // Only records whose value changed are written, which spares a write for each unchanged wine.
    if (value != float(StrToFloatLenient(IOBodrelGetField(file, work, fid::Value2005)))) {
      IOBodrelSetField(file, work, fid::Value2005, StrFromFloatDot(value, 2));
      IOBodrelWriteRecord(file, work, i, false);
    }
  }
  MainProgressBarDone(ProgressOwnerRecompute, true);
}

float IOBodrelTotalValue(const TBodrel& r) { return float(r.Data.Qty) * r.Wine.Value; }
float IOBodrelTotalPrice(const TBodrel& r) { return float(r.Data.Qty) * r.Data.Price; }
float IOBodrelTotalActualCost(const TBodrel& r) { return float(r.Data.Qty) * r.Data.ActualCost; }
// Gain is measured against the actual cost, not the price: 6 bottles worth 20 that cost 15 give
// 120 - 90 = 30.
float IOBodrelTotalGain(const TBodrel& r) { return IOBodrelTotalValue(r) - IOBodrelTotalActualCost(r); }

namespace {

// One record line as the statistics read it.
struct TLineFigures {
  // A year byte: the peak year for basis 'P', otherwise the vintage.
  int8_t Year = YearByteNone;
  int Bottles = 0;
  double Value = 0;
  int TypeBits = 0;
  std::string TypeLetter, Country, Region, Variety;
};

template <typename Visit>
void ForEachRecordLine(char basis, Visit&& visit) {
  TStrList items;
  TLineFigures figures;
  for (size_t n = 1; n < BodrelLines.size(); ++n) {
    // The whole line is upper-cased, so a plain text search in it, as for the variety, needs an
    // upper-cased filter text.
    StrCsvToListFirst(StrUpperCase(BodrelLines[n]), items, RecordLineFieldCount);
    // A line with too few columns yields empty text here, not a read past the end of the list.
    auto item = [&](int column) { return size_t(column) < items.size() ? items[size_t(column)] : std::string(); };
    figures.Year = IOBodrelYearTextToByte(item(basis == 'P' ? rfi::Best : rfi::Vintage));
    figures.Bottles = StrToIntClamped(item(rfi::Qty));
    figures.Value = StrToFloatLenient(item(rfi::Value));
    figures.TypeLetter = item(rfi::WineType);
    figures.TypeBits = IOBodrelWineTypeBits(figures.TypeLetter);
    figures.Country = item(rfi::Country);
    figures.Region = item(rfi::Region);
    figures.Variety = item(rfi::Variety);
    visit(figures);
  }
}

// Turns sums into averages per bottle: 3 bottles at 10 and 1 at 30 sum to 60 over 4, giving 15.
// Only bytes -125 to 125 are divided; entries outside keep their sums.
void DivideByCounts(TYearArray& sums, const TYearArray& counts, bool zeroWhenNone) {
  for (int year = -125; year <= 125; ++year) {
    const double count = counts[size_t(year + 127)];
    double& sum = sums[size_t(year + 127)];
    if (count != 0) sum /= count;
    else if (zeroWhenNone) sum = 0;
  }
}

}  // namespace

void BodrelArray(char kind, char basis, const TWineFilter& filter, TYearArray& counts, TYearArray& sums) {
  LogTrace("  > BodrelArray");
  counts.fill(0);
  sums.fill(0);
  const int filterBits = filter.Wine.TypeBits;
  const std::string code = StrDecodeLine(filter.Data.CountryCode);
  const std::string countryName = IniCountryNameOf(code);
  const std::string region = StrDecodeLine(filter.Wine.Names.Region);
  const std::string variety = StrUpperCase(StrDecodeLine(filter.Wine.Names.Variety));
  ForEachRecordLine(basis, [&](const TLineFigures& f) {
    // Type bits must be equal, not just overlap: a filter for red and white together passes no
    // wine that is only red. No bits or all five let every line through.
    if (!(filterBits == 0 || filterBits == TypeAny || filterBits == f.TypeBits)) return;
    double add = 0;
    switch (kind) {
      case 'A': case 'V': add = f.Value * f.Bottles; break;
      case 'B': add = f.Bottles; break;
      // The country column may hold either the code or the name, so both are compared.
      case 'C': add = StrSameText(f.Country, code) || StrSameText(f.Country, countryName) ? f.Bottles : 0; break;
      case 'R': {
        const std::string own = GuideSlots.RefRegionWithoutCountry ? GuideSlots.RefRegionWithoutCountry(f.Region) : f.Region;
        add = StrSameText(own, region) ? f.Bottles : 0;
        break;
      }
      case 'W': add = 1; break;
      // A partial match, so a blend counts for each variety named in it, and an empty filter
      // variety matches every line.
      case 'Y': add = f.Variety.find(variety) != std::string::npos ? f.Bottles : 0; break;
      default: break;
    }
    double& sum = YearAt(sums, f.Year);
    sum += add;
    // An average is capped once it is an average, not while it is summed.
    if (kind != 'A' && sum > 10000) sum = 10000;
    // Counts take the bottles of every line that passes the type test, also those that added
    // nothing for their country, region or variety. They are not capped.
    YearAt(counts, f.Year) += f.Bottles;
  });
  if (kind == 'A') DivideByCounts(sums, counts, false);
  LogTrace("  < BodrelArray");
}

void BodrelArrayRWSBO(char kind, char basis, std::array<TYearArray, 6>& sums, std::array<TYearArray, 6>& counts) {
  LogTrace("  > BodrelArrayRWSBO");
  for (TYearArray& a : sums) a.fill(0);
  for (TYearArray& a : counts) a.fill(0);
  ForEachRecordLine(basis, [&](const TLineFigures& f) {
    // With an empty letter the bits alone decide, so lines with no type or a mixed one fall under
    // 5 and row 0 is never filled.
    const size_t type = size_t(IOBodrelTypeIndex(std::string(), f.TypeBits));
    double add = 0;
    switch (kind) {
      case 'Y': case 'B': add = f.Bottles; break;
      case 'W': add = 1; break;
      case 'V': case 'A': add = f.Value * f.Bottles; break;
      default: break;
    }
    double& sum = YearAt(sums[type], f.Year);
    sum += add;
    // The limit applies to each type and year separately and is higher than the 10000 of
    // BodrelArray.
    if (kind != 'A' && sum > 30000) sum = 30000;
    YearAt(counts[type], f.Year) += f.Bottles;
  });
  if (kind == 'A') {
    for (size_t type = 0; type < sums.size(); ++type) DivideByCounts(sums[type], counts[type], true);
  }
  LogTrace("  < BodrelArrayRWSBO");
}

}  // namespace drovel

/*
 * Walks the open bodrel record by record, looks each named wine up in the guide, and offers what
 * the guide knows as suggestions beside the current values. One dialog structure serves the whole
 * run: the current values go in first, then the suggestions, and the two sides are compared to
 * decide whether to ask the user. Accepted suggestions are put into a working copy, which is
 * written back after a check that the record still holds the same wine. Choosing the country comes
 * before the guide searches, because they run on the guide then loaded.
 */
#include "pages/UpdateFromGuide.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <tuple>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/Undo.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Progress.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "guide/RefClean.h"
#include "guide/RefDetails.h"
#include "guide/RefFind.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefNamesIndex.h"
#include "guide/RefPeakSpans.h"
#include "guide/RefRecords.h"
#include "guide/RefRegions.h"
#include "guide/RefWinemakerNotes.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesEstimates.h"
#include "pages/PagesFields.h"
#include "pages/PagesStandins.h"
#include "pages/PagesView.h"
#include "pages/RecordServices.h"

namespace drovel {

namespace {

// The blank wine whose estimated peak stands for the filter's names and
// vintage.
TBodrel PeakWine(const TWineFilter& filter) {
  TBodrel wine = BlankBodrel;
  wine.Wine.Names = filter.Wine.Names;
  wine.Wine.Vintage = wine.Wine.GuideVintage = filter.Wine.Vintage;
  // No peak is given, so the estimate is worked out from the names and the vintage.
  wine.Wine.Best = YearByteNone;
  return wine;
}

// Two things count as no year: the none marker, and a byte that converts to year 0.
bool HasYear(int8_t yearByte) { return yearByte != YearByteNone && IOBodrelByteToYear(yearByte) != 0; }

// What one run looks up in the guide again and again, worked out once for
// the run: where each wine's names begin in the guide, and the spans from
// vintage to peak behind the estimated peaks (else each a pass over the
// whole guide).
struct TRunLookups {
  // These live as long as the run, so a pass over the guide made for one record serves the later
  // ones too.
  TRefNamesIndex Names;
  TRefPeakSpans Spans;

  // MainEstimatePeakText of a wine, from the spans.
  std::string PeakText(const TBodrel& wine) {
    const TWinedata& w = wine.Wine;
    // A pending display makes the estimate's passes give up; without the
    // search there are none.
    if (HasYear(w.Best) || MainDisplayPending || !RulesSlots.IOBodrelFindNext) return MainEstimatePeakText(wine);
    // The peak is counted from the vintage, so a wine without one gets an empty text.
    if (!HasYear(w.Vintage)) return std::string();
    // A region text containing "Unknown" is treated as no region, which widens the estimate to
    // wines of the variety from anywhere.
    const std::string region =
        StrFindText(w.Names.Region, "Unknown") == std::string::npos ? w.Names.Region : std::string();
    int8_t peak = Peak(w.Vintage, w.Names.Variety, region);
    // Too few facts for the region must not end the estimate: the variety alone is tried next,
    // unless that was already the question.
    if (!HasYear(peak) && !region.empty()) peak = Peak(w.Vintage, w.Names.Variety, std::string());
    if (!HasYear(peak)) return std::string();
    // The asterisk marks the year as an estimate. ExactSuggestions looks for it to choose the
    // caption, and strips it from the value.
    return IOBodrelByteToYearText(peak) + "*";
  }

 private:
  // The guide estimate's peak: the mean span of the vintage, else of all
  // vintages, after the vintage.
  int8_t Peak(int8_t vintage, const std::string& variety, const std::string& region) {
    int8_t span = Spans.MeanSpan(vintage, variety, region);
    // YearByteNone in place of a vintage asks for the mean over all vintages.
    if (span == YearByteNone) span = Spans.MeanSpan(YearByteNone, variety, region);
    // Without a span the none marker goes back unchanged, and PeakText reads it as no peak.
    if (span == YearByteNone || IOBodrelByteToYear(vintage) == 0) return span;
    // The vintage byte counts years from 2000: vintage byte 10 and a span of 8 give 2018, which is
    // turned back into a byte.
    return IOBodrelYearToByte(2000 + vintage + span);
  }
};

// Callers take a result above 0 as a hit and anything else as a miss. The found record is blanked
// first, so nothing of an earlier search shows through. With a names index the search starts where
// the filter's names begin in the guide, otherwise at 0.
int SearchGuide(TBodrel& found, TWineFilter& filter, TRefNamesIndex* names = nullptr) {
  found = BlankBodrel;
  // Stays alive until the return, so it covers the whole search.
  TDisplayHeldBack held;
  const int start = names ? names->SearchStart(filter) : 0;
  return CallUpOr(RulesSlots.IOBodrelSearch, 0, std::string(), found, TSearchCallback(), filter, start, 0, 0,
                  SearchSourceGuide);
}

std::string Field(const TBodrel& r, int id) { return IOBodrelGetField(std::string(), r, id); }

// Such a variety does not tell what type of wine it is, so callers neither take a type from the
// guide for it nor estimate a peak from it alone.
bool IsBlendOrEmpty(const std::string& variety) {
  return variety.empty() || StrUpperCase(StrTrim(variety)) == "BLEND";
}
// TypeAny says as little about the wine as no bits at all, so both may be filled from the guide.
bool TypeUnset(uint8_t bits) { return bits == 0 || bits == TypeAny; }

// Merit shown only from 69 points up.
std::string MeritText(const std::string& text) { return StrToIntClamped(text) < 69 ? std::string() : text; }

// A peak year the year byte holds; none for anything else.
std::optional<int8_t> PeakByte(const std::string& text) {
  // The estimate's asterisk is taken off first, so an estimated year can be accepted like a stored
  // one.
  const std::string four = StrYearFourDigits(StrTrim(StrRemoveChar(text, '*')));
  if (four.empty()) return std::nullopt;
  const int year = StrToIntClamped(four);
  // The year is kept as a signed distance from 2000, so 1874 to 2126 is accepted; 2127 gives no
  // value instead of running close to the byte's limit.
  if (year < 2000 - 126 || year > 2000 + 126) return std::nullopt;
  return IOBodrelYearToByte(year);
}

// r is the record as stored and c its copy with cleaned names. The values come from r; the cleaned
// copy serves to look up the winery details.
void FillCurrentPanel(TUpdateDialog& d, const TBodrel& r, const TBodrel& c) {
  d.Heading = StrDecodeLine(
      StrTrim(IOBodrelJoinNames({StrTrim(IOBodrelVintageText(r)), r.Wine.Names.Winery, r.Wine.Names.Label,
                                 r.Wine.Names.Variety})));
  TUpdateFields& b = d.Bodrel;
  // Absent values become empty text, not "0", because an empty field is what the later comparison
  // and filling steps test for.
  b.Peak = r.Wine.Best == YearByteNone ? std::string() : IOBodrelByteToYearText(r.Wine.Best);
  b.TasteNext = Field(r, fid::TasteNext2005);
  b.HoldTil = Field(r, fid::HoldUntil2005);
  b.DrinkBy = Field(r, fid::DrinkBy2005);
  b.Merit = MeritText(Field(r, fid::Merit2005));
  b.Value = r.Wine.Value == 0 ? std::string() : StrFromFloatDecimals(r.Wine.Value, 2);
  b.Barcode = r.Data.Barcode;
  b.Details = RefWineryDetailsText(c, true);
}

void ShowOnBodrelPage(const TBodrel& r) {
  FieldBodrelWinery.SetText(StrDecodeLine(r.Wine.Names.Winery));
  FieldBodrelLabel.SetText(StrDecodeLine(r.Wine.Names.Label));
  FieldBodrelVariety.SetText(StrDecodeLine(r.Wine.Names.Variety));
  PageSetText("sBodrelVintage", r.Wine.Vintage == YearByteNone ? std::string() : IOBodrelByteToYearText(r.Wine.Vintage));
}

// A suggestion the guide could not give takes the current value, so UpdateHasChanges sees no
// difference there and the user is not asked about it. Details and Barcode are not filled here.
void EmptySuggestionsFromCurrent(TUpdateDialog& d) {
  TUpdateFields& g = d.Reference;
  const TUpdateFields& b = d.Bodrel;
  for (auto [mine, theirs] : {std::pair{&g.Peak, &b.Peak}, {&g.Merit, &b.Merit}, {&g.Value, &b.Value},
                              {&g.HoldTil, &b.HoldTil}, {&g.TasteNext, &b.TasteNext}, {&g.DrinkBy, &b.DrinkBy}})
    if (mine->empty()) *mine = *theirs;
}

// The country whose guide knows the wine's winery: the region's, else the
// record's code, else the user's; the first when none does.
std::string ChooseCountry(const TBodrel& r, const std::string& winery, const std::string& remembered) {
  // The first three characters of the full region are tried as a country code; if they are not a
  // listed one, the user's country takes their place.
  const std::string region = StrTrim(RefFullRegion(r).substr(0, 3));
  const std::string first = IniCountryCodeListed(region) ? region : remembered;
  // Each of these tries may load another country's guide, so the caller loads the chosen country
  // again afterwards.
  if (UpdateFindWinery(winery, first) > 0) return first;
  const std::string own = StrTrim(r.Data.CountryCode.substr(0, 3));
  if (IniCountryCodeListed(own) && UpdateFindWinery(winery, own) > 0) return own;
  if (UpdateFindWinery(winery, remembered) > 0) return remembered;
  return first;
}

// The guide wine of the record by its names (as they stand, as the guide's
// identifiers give them, or cleaned), in its vintage when the guide has it.
int FindGuideWine(const TBodrel& r, const TBodrel& c, TWineFilter& f, TBodrel& g, bool& exact, TRefNamesIndex& names) {
  // The tries go from strict to loose and stop at the first hit: stored names, cleaned names,
  // names found through the identifiers, names cleaned once more, and last any vintage. Each later
  // try works on the names the earlier ones left in f, so their order matters.
  f.Wine.Vintage = f.Wine.GuideVintage = r.Wine.Vintage;
  // The names as stored first: the cleaning may take a guide label apart.
  const TWineStrings cleaned = f.Wine.Names;
  f.Wine.Names = {r.Wine.Names.Winery, r.Wine.Names.Label, r.Wine.Names.Variety, std::string()};
  int h = SearchGuide(g, f, &names);
  if (h <= 0) {
    f.Wine.Names = cleaned;
    h = SearchGuide(g, f, &names);
  }
  if (h <= 0) {
    // A blank wine with just names, identifier and barcode is the question here. A hit gives the
    // guide's own spelling, which is then searched in the record's vintage.
    TBodrel w = BlankBodrel;
    w.Wine.Names = f.Wine.Names;
    w.Wine.KvlWineID = c.Wine.KvlWineID;
    w.Data.Barcode = c.Data.Barcode;
    const int k = RefConsensusIndexOfKVLIDorBarcode(w);
    if (k > 0) {
      TBodrel named = BlankBodrel;
      RefRecordToBodrel(k, 0, named);
      f.Wine.Names = {named.Wine.Names.Winery, named.Wine.Names.Label, named.Wine.Names.Variety, std::string()};
      h = SearchGuide(g, f, &names);
    }
  }
  if (h <= 0) {
    // Cleans whatever names f holds by now: the guide's spelling when the identifiers led to a
    // wine, else the names cleaned before.
    TBodrel cleaned = BlankBodrel;
    cleaned.Wine.Names = f.Wine.Names;
    RefCleanWineName(cleaned, true);
    f.Wine.Names = cleaned.Wine.Names;
    h = SearchGuide(g, f, &names);
  }
  if (h <= 0) {
    // The same wine in the guide's other vintages: its latest stands in,
    // and its peak moves by the years between.
    f.Wine.Vintage = f.Wine.GuideVintage = YearByteNone;
    g = BlankBodrel;
    h = RefFindExactWine(g, f);
    if (h <= 0) {
      // The stored names are tried on a copy, so f changes only when they lead to a wine.
      TWineFilter stored = f;
      stored.Wine.Names = {r.Wine.Names.Winery, r.Wine.Names.Label, r.Wine.Names.Variety, std::string()};
      g = BlankBodrel;
      h = RefFindExactWine(g, stored);
      if (h > 0) f = stored;
    }
  }
  // Exact refers to the names: the wine found may be of another vintage, which is why
  // ExactSuggestions compares the vintages itself.
  exact = h > 0;
  return std::max(h, 0);
}

// The suggestions of a guide wine found by its names and vintage.
void ExactSuggestions(TUpdateDialog& d, TBodrel& r, TBodrel& g, TRunLookups& lookups) {
  TUpdateFields& s = d.Reference;
  const bool rVintage = r.Wine.Vintage != YearByteNone, gVintage = g.Wine.Vintage != YearByteNone;
  if (g.Wine.Best == YearByteNone && gVintage && rVintage) {
    // The estimate is made on a copy without the record's own peak; otherwise that peak would take
    // the place of the estimate.
    TBodrel estimate = r;
    estimate.Wine.Best = YearByteNone;
    const std::string text = lookups.PeakText(estimate);
    s.Peak = StrRemoveChar(text, '*');
    if (text.find('*') != std::string::npos) d.PeakCaption = "Peak *";
  } else if (g.Wine.Best != YearByteNone && gVintage && rVintage) {
    // The guide's peak moves by the difference in vintages: a 2015 peaking in 2025 suggests 2028
    // for a 2018. With equal vintages it stays as it is.
    const int year = IOBodrelByteToYear(g.Wine.Best) + IOBodrelByteToYear(r.Wine.Vintage) - IOBodrelByteToYear(g.Wine.Vintage);
    s.Peak = StrFromInt(year);
  }
  // The guide's price is brought to the record's bottle size before it is tested or shown below.
  g.Wine.Value = float(g.Wine.Value * UpdateBottleFactor(r.Data.UserFields[1], g.Wine.Mr));
  if (g.Wine.Vintage == r.Wine.Vintage) {
    if (g.Wine.Value > 0.5f) {
      if (g.Wine.GuideMerit == 0) g.Wine.GuideMerit = g.Wine.RefRating;
      if (g.Wine.GuideMerit != 0 && g.Wine.Merit == 0 && gVintage) g.Wine.Merit = 6;
    }
    s.Merit = MeritText(Field(g, fid::Merit2005));
    s.Value = Field(g, fid::Value);
  } else {
    // The price of another vintage is a weaker guide, so it fills a missing value but does not
    // replace one. The merit is left empty here, and later takes the current one.
    if (r.Wine.Value == 0) r.Wine.Value = g.Wine.Value;
    s.Value = Field(r, fid::Value);
  }
  // Must come before the three dates below: they are read from g, which should by then hold the
  // suggested peak instead of the guide's unshifted one.
  if (const auto best = PeakByte(s.Peak)) g.Wine.Best = *best;
  s.TasteNext = Field(g, fid::EstTasteNext);
  s.HoldTil = Field(g, fid::EstHoldUntil);
  s.DrinkBy = Field(g, fid::EstDrinkBy);
}

// The suggestions when only the winery was found: the wine's type from its
// variety, a peak from the guide's wines of its kind.
void LooseSuggestions(TUpdateDialog& d, TBodrel& r, TRunLookups& lookups) {
  // The filter has the winery and the variety but no label, so a hit is a wine of the same kind
  // and not this wine.
  TWineFilter f = BlankFilter;
  f.Wine.Names.Winery = r.Wine.Names.Winery;
  f.Wine.Names.Variety = r.Wine.Names.Variety;
  f.Wine.TypeBits = r.Wine.TypeBits;
  const bool variety = !IsBlendOrEmpty(r.Wine.Names.Variety);
  if (TypeUnset(r.Wine.TypeBits)) {
    TBodrel found;
    int k = SearchGuide(found, f);
    if (k <= 0) {
      // No such wine from this winery: any winery's wine of the variety may tell the type.
      f.Wine.Names.Winery.clear();
      k = SearchGuide(found, f);
    }
    if (k > 0 && variety) r.Wine.TypeBits = found.Wine.TypeBits;
  }
  if (variety) {
    f.Wine.Vintage = f.Wine.GuideVintage = r.Wine.Vintage;
    // Without a vintage there is nothing to count the peak from, so no peak is suggested.
    d.Reference.Peak =
        f.Wine.Vintage == YearByteNone ? std::string() : StrRemoveChar(lookups.PeakText(PeakWine(f)), '*');
  }
}

// The accepted suggestions put into the record; the winery details to store.
std::string ApplyChange(const TUpdateDialog& d, TBodrel& r) {
  // A suggestion is used when its box is ticked and its text is not empty, so an empty suggestion
  // does not wipe a stored value.
  const TUpdateFields& s = d.Reference;
  const TUpdateChecks& k = d.Checks;
  if (k.Peak && !s.Peak.empty())
    if (const auto best = PeakByte(s.Peak)) r.Wine.Best = *best;
  // The clamp keeps the merit within 0 to 100, which also fits the signed byte: 250 becomes 100.
  if (k.Merit && !s.Merit.empty()) r.Wine.Merit = int8_t(std::clamp(StrToIntClamped(s.Merit), 0, 100));
  if (k.Value && !s.Value.empty()) {
    // The text may carry an asterisk or a dollar sign; both go before it is read as a number.
    const double value = StrToFloatLenient(StrRemoveChar(StrRemoveChar(s.Value, '*'), '$'));
    if (std::isfinite(value) && value >= 0 && value < 1e7) {
      r.Wine.Value = float(value);
      // The year is stamped together with the value, so it tells when this value was set. A
      // refused value leaves both as they were.
      r.Wine.RefYr = IOBodrelYearToByte(DateCurrentYear());
    }
  }
  // A list of barcodes stays whole: the suggestion holds only one.
  if (k.Barcode && !s.Barcode.empty() && r.Data.Barcode.find(',') == std::string::npos) r.Data.Barcode = s.Barcode;
  for (auto [checked, text, id] : {std::tuple{k.TasteNext, &s.TasteNext, fid::TasteNext2005},
                                   {k.HoldTil, &s.HoldTil, fid::HoldUntil2005},
                                   {k.DrinkBy, &s.DrinkBy, fid::DrinkBy2005}})
    if (checked && !text->empty()) IOBodrelSetField(std::string(), r, id, *text, 0);
  // The details are not part of r but are handed separately to the write. With the box unticked
  // the current ones are returned, so that the write keeps them.
  return k.Details ? s.Details : d.Bodrel.Details;
}

}  // namespace

std::string UpdateSetCheckHint(bool checked, const std::string& name) {
  return checked ? "Check for updated " + name + " information"
                 : "Ignore this field - keep existing " + name + " information in bodrel - do not check for updates";
}

// Fields with unticked boxes are left out, so a difference the user chose to ignore does not open
// the dialog.
bool UpdateHasChanges(const TUpdateDialog& d) {
  const TUpdateFields &b = d.Bodrel, &g = d.Reference;
  const TUpdateChecks& k = d.Checks;
  if (k.Details && StrTrim(b.Details) != StrTrim(g.Details)) return true;
  for (auto [checked, mine, theirs] :
       {std::tuple{k.Peak, &b.Peak, &g.Peak}, {k.HoldTil, &b.HoldTil, &g.HoldTil},
        {k.TasteNext, &b.TasteNext, &g.TasteNext}, {k.DrinkBy, &b.DrinkBy, &g.DrinkBy},
        {k.Merit, &b.Merit, &g.Merit}, {k.Value, &b.Value, &g.Value}})
    if (checked && *mine != *theirs) return true;
  // Barcodes are compared as numbers, so leading zeros make no difference: "012345" equals
  // "12345".
  return k.Barcode && StrToInt64Lenient(b.Barcode) != StrToInt64Lenient(g.Barcode);
}

// Returns a guide index above 0, or 0 when the winery is not known. It may load the given
// country's guide on the way and does not put the earlier one back.
int UpdateFindWinery(const std::string& winery, const std::string& country) {
  if (winery.empty()) return 0;
  if (!country.empty() && !StrSameText(country, UserCountry) && IniCountryCodeListed(country)) RefInitData(country);
  // Decoding and then encoding gives the stored form whether the name came in plain or already
  // encoded.
  const std::string stored = StrEncodeLine(StrDecodeLine(winery));
  const int number = RefWineryData.WineryNumberOf(stored);
  // 0 is a valid winery number here, unlike the index below, where 0 means nothing was found.
  if (number >= 0) {
    const int h = RefIndexOfWineryNumber(number);
    if (h > 0) return h;
  }
  // The winery list gave no index, so the guide's wines are searched. The search may stop at a
  // similar name, hence the loop up to one that is equal apart from case.
  TWineFilter f = BlankFilter;
  f.Wine.Names.Winery = winery;
  TBodrel found = BlankBodrel;
  TDisplayHeldBack held;
  for (int start = 0;;) {
    const int h = CallUpOr(RulesSlots.IOBodrelFindNext, 0, std::string(), found, TSearchCallback(), f, start, 1, 1,
                           SearchSourceGuide);
    // An index that does not move past the last one also ends the loop, which could otherwise go
    // round for ever.
    if (h <= 0 || h <= start) return 0;
    if (StrSameText(found.Wine.Names.Winery, winery)) return h;
    start = h;
  }
}

std::string UpdatePeakText(const TWineFilter& filter) {
  if (filter.Wine.Vintage == YearByteNone) return std::string();
  return StrRemoveChar(MainEstimatePeakText(PeakWine(filter)), '*');
}

// The factor is relative to a 750 ml bottle. Sizes that are empty or not understood count as one
// such bottle.
double UpdateBottleFactor(const std::string& size, uint8_t mr) {
  double s = 1;
  const std::string named = StrUpperCase(StrTrim(size));
  static const std::pair<const char*, double> sizes[] = {{"MAGNUM", 2},   {"DOUBLE MAGNUM", 2}, {"JEROBOAM", 4},
                                                         {"REHOBOAM", 6}, {"IMPERIAL", 8},      {"METHUSELAH", 16},
                                                         {"NEBUCHADNEZZAR", 20}};
  bool isNamed = false;
  for (const auto& [name, factor] : sizes)
    if (named == name) {
      s = factor;
      isNamed = true;
    }
  if (!isNamed) {
    // A number and its unit: "1.5 l", "375ml", "75 cl", "1,5L".
    size_t i = 0;
    while (i < named.size() && (std::isdigit(static_cast<unsigned char>(named[i])) || named[i] == '.' || named[i] == ','))
      ++i;
    std::string number = named.substr(0, i);
    std::replace(number.begin(), number.end(), ',', '.');
    const std::string unit = StrTrim(named.substr(i));
    // Text without a leading number gives an amount of 0, which fails the range test below and
    // leaves the factor at 1.
    const double amount = number.empty() ? 0 : StrToFloatLenient(number);
    double ml = 0;
    if (unit == "ML") ml = amount;
    else if (unit == "CL") ml = amount * 10;
    else if (unit == "L" || unit == "LT" || unit == "LTR" || unit == "LITRE" || unit == "LITER") ml = amount * 1000;
    else if (unit.empty()) ml = amount;
    // "1.5 L" is 1500 ml and gives 2; a bare "375" is taken as ml and gives 0.5. Amounts of 100 ml
    // or less, or of 10000 ml or more, are ignored.
    if (std::isfinite(ml) && ml > 100 && ml < 10000) s = ml / 750;
  }
  // mr counts in tenths: 10 leaves the factor alone, 15 raises it by half, and 0 means it is not
  // used.
  if (mr != 0) s = mr * s / 10;
  // Any factor other than 1 gets a tenth on top: 2 becomes 2.2, and 0.5 becomes 0.55.
  if (s != 1) s *= 1.1;
  return s;
}

void DoUpdateBodrelFromGuide() {
  if (!BodrelIsOpen) return;
  TUpdateDialog d;
  // Kept before the first record, as the country for wines whose own region and code lead nowhere.
  const std::string remembered = UserCountry;
  TRefCountryKeeper keeper;
  // The user can still tick the value in the dialog; this sets just the starting state.
  if (KVLAutoEnable == "Y") d.Checks.Value = false;
  MainBusyOn();
  UndoClear();
  MainClearAllPages();
  TMainLockScope updating(MainUpdateLock);
  TBodrel work;
  int n = IOBodrelRecordCount(std::string(), work);
  MainProgressBarInit(ProgressOwnerUpdate, 0, n, "Updating bodrel wine information from the wine guide", "Updating",
                      true);
  bool changeAll = false, cancelled = false, ended = false;
  int updated = 0;
  TRunLookups lookups;
  for (int i = 1; i <= n; ++i) {
    MainProgressBarStep(ProgressOwnerUpdate, i, true);
    MainProcessMessages();
    // Handling messages above may have started the program's closing, so this is tested before the
    // record is touched.
    if (MainIsTerminating() || ProgramClosing) {
      ended = true;
      break;
    }
    MainShowPage(1, false);
    TBodrel r = BlankBodrel;
    if (!IOBodrelReadRecord(std::string(), r, i)) continue;
    // o stays as it was read. It shows later whether r changed and whether the record still holds
    // this wine, and it goes to the write as the old state.
    const TBodrel o = r;
    TBodrel c = r;
    RefCleanWineName(c, true);
    TWineFilter f = BlankFilter;
    f.Wine.Names = {c.Wine.Names.Winery, c.Wine.Names.Label, c.Wine.Names.Variety, std::string()};
    // The suggestions and the caption start afresh for each wine, while the ticked boxes in d
    // carry over from one wine to the next.
    d.Reference = TUpdateFields();
    d.PeakCaption = "Peak";
    FillCurrentPanel(d, r, c);
    ShowOnBodrelPage(r);
    // A record without names cannot be looked up, and is passed over.
    if (r.Wine.Names.Winery.empty() && r.Wine.Names.Label.empty() && r.Wine.Names.Variety.empty()) continue;

    const std::string country = ChooseCountry(r, c.Wine.Names.Winery, remembered);
    // The country is set in r as well, so it is stored along with the accepted changes.
    r.Data.CountryCode = c.Data.CountryCode = country;
    keeper.Load(country);
    // The first try ran before this country's guide was loaded, so empty details get a second one.
    if (d.Bodrel.Details.empty()) d.Bodrel.Details = RefWineryDetailsText(c, true);

    TBodrel g = BlankBodrel;
    bool exact = false;
    int h = FindGuideWine(r, c, f, g, exact, lookups.Names);
    if (h > 0) {
      // Kept in r, and stored only when the user takes the wine's changes.
      if (!IsBlendOrEmpty(c.Wine.Names.Variety) && TypeUnset(r.Wine.TypeBits)) r.Wine.TypeBits = g.Wine.TypeBits;
      if (r.Wine.KvlWineID < 50 && g.Wine.KvlWineID != 0) r.Wine.KvlWineID = g.Wine.KvlWineID;
    } else {
      // The wine is unknown, but its winery may not be. exact stays false, so this hit leads to
      // LooseSuggestions.
      h = UpdateFindWinery(r.Wine.Names.Winery, country);
      if (h > 0) RefRecordToBodrel(h, 0, g);
    }
    if (h <= 0) continue;
    d.Reference = TUpdateFields();
    d.Reference.Details = RefWineryDetailsFromGuide(g, true);
    if (exact)
      ExactSuggestions(d, r, g, lookups);
    else
      LooseSuggestions(d, r, lookups);
    EmptySuggestionsFromCurrent(d);
    // A barcode the record already has is suggested back in its normalised form; the guide's is
    // offered only where there was none.
    if (!d.Bodrel.Barcode.empty())
      d.Reference.Barcode = MainBarcodeNormalise(d.Bodrel.Barcode);
    else
      d.Reference.Barcode = g.Data.Barcode;

    // Stands when nothing differs and the user has not accepted all: the record is then left alone
    // without asking.
    int answer = mrIgnore;
    const bool changes = UpdateHasChanges(d);
    if (changeAll) {
      answer = mrYes;
    } else if (changes) {
      MainBusyOff();
      // With no dialog set up the answer is cancel, which ends the run instead of changing records
      // unasked.
      answer = UpdateDialogShow ? UpdateDialogShow(d) : mrCancel;
      MainBusyOn();
    }
    // OK accepts this wine and all that follow, so the dialog does not open again in this run.
    if (answer == mrOk) {
      changeAll = true;
      answer = mrYes;
    }
    // Stops the run here; records stored before this one keep their changes.
    if (answer == mrCancel) {
      cancelled = true;
      break;
    }
    if (answer != mrYes) continue;
    const std::string details = ApplyChange(d, r);
    // Messages were handled and a dialog may have been open since the record was read, so position
    // i may hold another wine by now. It is read again, because writing r over a different wine
    // would lose that wine.
    TBodrel now = BlankBodrel;
    IOBodrelReadRecord(std::string(), now, i);
    if (now.Wine.Names.Winery != o.Wine.Names.Winery || now.Wine.Names.Label != o.Wine.Names.Label ||
        now.Wine.Names.Variety != o.Wine.Names.Variety) {
      LogTrace("DoUpdateBodrelFromGuide: record " + StrFromInt(i) + " holds another wine now");
      continue;
    }
    // After accepting all, unchanged wines come this far too and are skipped here. r can differ
    // from o although the dialog's fields agree, through the type, identifier or country, and is
    // then stored.
    if (r == o && !changes) continue;
    IOBodrelSetModifiedToday(r);
    IOBodrelModifyRecord(std::string(), r, i, o, details, "*", false);
    // Comes after the write, so the rules find the record in its new state.
    PagesFireRules("Modified", i);
    ++updated;
  }
  MainBusyOff();
  MainProgressBarDone(ProgressOwnerUpdate, false);
  UndoClear();
  MainClearAllPages();
  // A cancelled run or a closing program ends without the summary.
  if (!cancelled && !ended)
    ConfirmMsgText(updated > 0 ? StrFromInt(updated) + " wines updated" : std::string("All wines were up to date"));
}

void PagesUpdateBodrelClick() {
  if (MainSampleBodrelBusy()) return;
  if (MainReadOnlyBodrelRefused()) return;
  // The run handles messages while it works, so the command can be clicked again meanwhile; that
  // second call finds the lock taken and returns.
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  DoUpdateBodrelFromGuide();
  MainClearAllPages();
}

}  // namespace drovel

/*
 * Finds notes in ever looser steps: the guide search tells which country the wine belongs to, that
 * country's guide is loaded, and an exact look-up by names runs in it, then one with cleaned
 * names, then one by winery. Record indexes count in the guide loaded at that moment, so each is
 * turned into text before the function returns. The keeper's destructor then puts the first guide
 * back, on every return path.
 */
#include "guide/RefWinemakerNotes.h"

#include <vector>

#include "bodrel/BodrelFields.h"
#include "common/Countries.h"
#include "common/Logger.h"
#include "common/PagesSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "guide/RefClean.h"
#include "guide/RefFind.h"
#include "guide/RefInit.h"
#include "guide/RefRecords.h"

namespace drovel {

namespace {

// "Winery Notes" of the guide part (the field list names it twice).
constexpr int WineryNotesField = 52;

int SearchGuide(TBodrel& found, TWineFilter& filter) {
  return CallUpOr(RulesSlots.IOBodrelSearch, 0, std::string(), found, TSearchCallback(), filter, 0, 0, 0,
                  SearchSourceGuide);
}

}  // namespace

std::string RefCountryOfWine(const TBodrel& wine) {
  // Three characters leave room for a two-letter code and its blank: "XY Valley" gives "XY ",
  // trimmed to "XY".
  const std::string code = StrTrim(wine.Wine.Names.Region.substr(0, 3));
  if (!code.empty() && IniCountryCodeListed(code)) return code;
  return wine.Data.CountryCode;
}

TRefCountryKeeper::TRefCountryKeeper() : country_(UserCountry) {}

TRefCountryKeeper::~TRefCountryKeeper() {
  // Without a switch nothing is read again.
  if (StrSameText(UserCountry, country_)) return;
  LogTrace("  Guide of " + country_ + " loaded again");
  RefInitData(country_);
}

void TRefCountryKeeper::Load(const std::string& code) {
  if (code.empty() || StrSameText(code, UserCountry) || !IniCountryCodeListed(code)) return;
  RefInitData(code);
}

std::string LoadWinemakerNotes(TWineFilter& filter) {
  TRefCountryKeeper keeper;
  TBodrel found = BlankBodrel;
  if (SearchGuide(found, filter) > 0) {
    const std::string code = RefCountryOfWine(found);
    if (!code.empty() && !StrSameText(code, UserCountry)) {
      LogTrace("> LoadWinemakerNotes");
      // RefCountryOfWine may hand back a stored code that the country table lacks; Load ignores it
      // and the look-ups go on in the guide already loaded.
      keeper.Load(code);
      LogTrace("< LoadWinemakerNotes");
    }
  }
  // The guide search above had to run first, as it gets these values as the caller set them.
  filter.Wine.Vintage = filter.Wine.GuideVintage = filter.Wine.Best = YearByteNone;
  filter.Wine.Merit = 0;
  filter.Wine.Alcohol = 0;
  filter.Wine.RatingByte = 0;
  TBodrel exact = BlankBodrel;
  int index = RefFindExactWine(exact, filter);
  if (index <= 0) {
    // The cleaning works on a whole record, so the names travel through a blank one. The region is
    // dropped after the copy, and 31 sets the five lowest type bits.
    TBodrel cleaned = BlankBodrel;
    cleaned.Wine.Names = filter.Wine.Names;
    RefCleanWineName(cleaned, true);
    filter.Wine.Names = cleaned.Wine.Names;
    filter.Wine.Names.Region.clear();
    filter.Wine.TypeBits = 31;
    index = RefFindExactWine(exact, filter);
  }
  if (index > 0) return CallUpOr(PagesSlots.MainGuideWineNotes, std::string(), index);
  // Any wine of the winery gives the winery's notes. (The record search
  // looks for the exact wine, whose label a winery alone never names.)
  filter.Wine.Names.Label.clear();
  filter.Wine.Names.Variety.clear();
  filter.Wine.Names.Region.clear();
  filter.Wine.TypeBits = 0;
  std::vector<int> indexes;
  if (RefWineryRecordList(filter.Wine.Names.Winery, indexes) < 0 || indexes.empty()) return std::string();
  TBodrel winery = BlankBodrel;
  RefRecordToBodrel(indexes.front(), 0, winery);
  return IOBodrelGetField(std::string(), winery, WineryNotesField);
}

}  // namespace drovel

/*
 * Cuts stored region texts such as "AUS SA Kelvor Hills - Ashby Flat" down to the part wanted, or
 * fills a bare region out to its full list entry. Stripping the country code is the base step: the
 * sub and main region both start from its result and then split at the dash. The record versions
 * decode the stored name first, while the full region is matched in encoded form and decoded only
 * for display.
 */
#include "guide/RefRegions.h"

#include "common/Countries.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "guide/RefLists.h"
#include "guide/RefText.h"

namespace drovel {

namespace {

// Position of a code in the country table ignoring case; -1 when absent.
int CountryPosition(const std::string& code) {
  for (size_t i = 0; i < CountryCodes.size(); ++i) {
    if (StrSameText(CountryCodes[i], code)) return int(i);
  }
  return -1;
}

// Countries whose regions may carry a state after the code. The comparison heeds case, so the
// caller passes the code in capitals.
bool IsShortCountry(const std::string& code) {
  for (const char* c : {"AUS", "USA", "CAN", "AU", "US", "CA", "TST"}) {
    if (code == c) return true;
  }
  return false;
}

// The blanks belong to the separator, so a hyphen inside a name does not split it.
const std::string RegionDash = " - ";

}  // namespace

std::string RefRegionWithoutCountry(const std::string& region) {
  const std::string text = RefSingleBlanks(region);
  const size_t blank = text.find(' ');
  std::string rest = blank == std::string::npos ? std::string() : StrTrim(text.substr(blank + 1));
  // A short second word is a state ("SA", "VIC"), except in names such as
  // "San Luis".
  std::string shortRest = rest;
  const size_t second = rest.find(' ');
  if (second != std::string::npos && second >= 1 && second <= 3 && !StrStartsText("San ", rest) &&
      !StrStartsText("Bay ", rest)) {
    shortRest = StrTrim(rest.substr(second + 1));
  }
  const std::string code = StrUpperCase(StrTrim(text.substr(0, 3)));
  if (StrUpperCase(rest).find("UNKNOWN") != std::string::npos) rest.clear();
  const int position = CountryPosition(code);
  // An unknown code, or the one at position 0, leaves the text whole apart from its doubled
  // blanks.
  if (position <= 0) return text;
  return IsShortCountry(code) ? shortRest : rest;
}

std::string RefSubRegion(const std::string& region) {
  const std::string text = RefRegionWithoutCountry(region);
  const size_t dash = text.find(RegionDash);
  return dash == std::string::npos ? text : text.substr(dash + RegionDash.size(), 99);
}

std::string RefMainRegion(const std::string& region) {
  const std::string text = RefRegionWithoutCountry(region);
  const size_t dash = text.find(RegionDash);
  return dash == std::string::npos ? text : StrTrim(text.substr(0, dash));
}

std::string RefFullRegion(const TBodrel& record) {
  const std::string country = record.Data.CountryCode.empty() ? UserCountry : record.Data.CountryCode;
  const std::string code = IniValidCountryCode(country);
  const std::string& region = record.Wine.Names.Region;
  if (region.empty()) return StrTrim(country + " Unknown");
  const std::string first = StrTrim(region.substr(0, region.find(' ')));
  // Position 0 counts as a country here, so a region that already names one is returned before a
  // list is read.
  if (CountryPosition(first) >= 0) return StrTrim(region);

  TStrList lines;
  if (StrSameText(code, RefRegions.Country())) {
    lines = RefRegions.StringList();
  } else {
    const std::string path = IniRefFilePath(code, "regn.dat");
    if (FileExists(path)) StrListLoadSingle(path, lines);
    // Lines from the file are encoded, since the record's region is compared in its stored form.
    StrListEncodeAll(lines);
  }
  // Blanks around both texts let only whole words match: "Hill" does not find "Hills".
  const std::string wanted = " " + StrUpperCase(region) + " ";
  const std::string* best = nullptr;
  for (const std::string& line : lines) {
    if (!StrStartsText(code, line)) continue;
    if ((" " + StrUpperCase(line) + " ").find(wanted) == std::string::npos) continue;
    // The shortest match has the least beyond the wanted name; of equal lengths the first stays.
    // The pointer leads into lines, which must not change while it is in use.
    if (!best || line.size() < best->size()) best = &line;
  }
  return StrTrim(best ? *best : region);
}

std::string RefRegionForDisplay(const TBodrel& record) {
  if (record.Wine.Names.Region.empty()) return std::string();
  if (RegionFormat == "C") return StrDecodeLine(RefFullRegion(record));
  const std::string region = StrDecodeLine(record.Wine.Names.Region);
  if (RegionFormat == "S") return RefSubRegion(region);
  if (RegionFormat == "R") return RefMainRegion(region);
  return RefRegionWithoutCountry(region);
}

std::string RefWineRegion(const TBodrel& record) {
  return RefRegionWithoutCountry(StrDecodeLine(record.Wine.Names.Region));
}

std::string RefWineSubRegion(const TBodrel& record) { return RefSubRegion(StrDecodeLine(record.Wine.Names.Region)); }

std::string RefWineMainRegion(const TBodrel& record) {
  return RefMainRegion(StrDecodeLine(record.Wine.Names.Region));
}

}  // namespace drovel

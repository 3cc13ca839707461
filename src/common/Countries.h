#pragma once
// The countries the program knows ("Country.txt" in the Ref folder), the
// user's country and its exchange rate, the paths of the guide files of a
// country and of the shared reference files, and the reseller text.
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// The country table: three parallel lists, searched ignoring case.
inline TStrList CountryNames;
inline TStrList CountryCodes;
inline TStrList CountryRates;  // exchange rates as text

// The rate of UserCountry; 1.0 when the code is not listed.
inline double ExchangeRate = 1.0;

// The files of the loaded country's guide and the shared reference files,
// all in the Ref folder, their names upper-cased ("USAWINE.REF",
// "COUNTRY.TXT"). A code that the country table does not list has no files:
// its per-country paths are empty.
struct TRefFilePaths {
  std::string WineRef, WineHxt, VintDat, LablDat, TypeDat;
  std::string Winy1Dat, Winy2Dat, Winy3Dat, Winy4Dat;
  std::string RegnDat, BarcDat, ConsDat, WordDat;
  std::string CountryTxt, VarietyDat, VarietyIni, ResellerTxt, SearchWwwCsv;
};
inline TRefFilePaths RefFilePaths;

// The reseller text ("Reseller.txt"), or the maker's own details.
inline std::string CompanyName;
inline std::string CompanyWebSite;
inline std::string CompanySupportEmail;
inline std::string CompanyOrderPage;     // the start page's "[order]"
inline std::string ResellerLinkCaption;  // a click opens the address when set
inline std::string ResellerLinkAddress;

void IniLoadCountryTable();
// The path of a country's guide file: the Ref folder and the code and name
// upper-cased ("AUSWINE.REF"); empty unless the code is listed and made of
// letters and digits only.
std::string IniRefFilePath(const std::string& code, const std::string& name);
// The path of a shared reference file ("COUNTRY.TXT").
std::string IniRefSharedPath(const std::string& name);
// True when the country table lists the code (ignoring case).
bool IniCountryCodeListed(const std::string& code);
void IniSetRefFilePaths(const std::string& code);
// Makes "USA" the user's country when none is set, then sets its paths.
void IniSetUserRefFilePaths();
// Loads the guide of another listed country, given its code or name.
void IniSelectCountry(const std::string& codeOrName);

// A listed code from the text's first three characters; else the user's
// country when listed; else "AUS".
std::string IniValidCountryCode(const std::string& text);
// The name of a code (or of the code the text begins with); empty when
// neither is listed.
std::string IniCountryNameOf(const std::string& text);
// The code of a name or code; empty when the name is not listed.
std::string IniCountryCodeOrBlank(const std::string& text);
// As IniCountryCodeOrBlank, with the user's country for an unlisted name.
std::string IniCountryCodeOf(const std::string& text);
// A wine's country as it is shown and stored: the listed name of a listed
// code; any other text (a country the list lacks) as it stands.
std::string IniCountryNameOrText(const std::string& code);
// The listed code of a listed name or code; any other text as it stands.
std::string IniCountryCodeOrText(const std::string& text);

void IniResellerDefaults();
void IniReadReseller();

}  // namespace drovel

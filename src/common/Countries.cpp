/*
 * Loads the country table and answers lookups of names, codes, exchange rates and reference file
 * paths from it. IniLoadCountryTable fills three parallel lists; a lookup finds an index in one,
 * ignoring case, and reads the same index in another. A country's files get a path only once its
 * code is listed, so the table must be loaded before those paths are set. The reseller's details
 * come from a shared file whose path is set here too.
 */
#include "common/Countries.h"

#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/GuideSlots.h"
#include "common/Logger.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// Fields split at commas and at blanks and control bytes; a field in double
// quotes ("" standing for one quote) keeps both. Two commas in a row give an
// empty field, and so does a comma that ends the line.
TStrList CommaTextFields(const std::string& line) {
  // For example, "a b,,c" gives a, b, an empty field and c: the blank ends a, and the second comma
  // starts a field of no length.
  TStrList fields;
  const size_t n = line.size();
  auto blank = [&](size_t i) { return i < n && static_cast<unsigned char>(line[i]) <= ' '; };
  size_t i = 0;
  while (blank(i)) ++i;
  while (i < n) {
    std::string field;
    if (line[i] == '"') {
      i = StrReadQuoted(line, i, field);
    } else {
      size_t start = i;
      while (i < n && !blank(i) && line[i] != ',') ++i;
      field.assign(line, start, i - start);
    }
    fields.push_back(field);
    while (blank(i)) ++i;
    if (i < n && line[i] == ',') {
      if (i + 1 == n) fields.emplace_back();
      ++i;
      while (blank(i)) ++i;
    }
  }
  return fields;
}

int IndexIgnoringCase(const TStrList& list, const std::string& text) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (StrSameText(list[i], text)) return int(i);
  }
  return -1;
}

// A code from data names files: it reaches a path only when it is made of
// letters and digits, so that no code leaves the Ref folder.
bool CodeFitsPath(const std::string& code) {
  if (code.empty()) return false;
  for (char c : code) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

void IniLoadCountryTable() {
  // This sets the path of the country file, which needs no listed code; the user's own paths may
  // still come out empty here.
  IniSetUserRefFilePaths();
  const std::string file = RefFilePaths.CountryTxt;
  if (!FileExists(file)) return;
  std::string bytes;
  if (!FileReadBytes(file, bytes)) {
    IOResultOK(314, "Cannot find " + file);
    return;
  }
  // Clearing waits until the read has succeeded, so a missing or unreadable file leaves the
  // earlier table in place.
  CountryNames.clear();
  CountryCodes.clear();
  CountryRates.clear();
  for (const std::string& line : FileSplitLines(bytes)) {
    // An empty line ends the table, as does a line with fewer than two fields.
    if (line.empty()) break;
    if (IndexIgnoringCase(CountryNames, line) >= 0) continue;
    TStrList fields = CommaTextFields(line);
    if (fields.size() < 2) break;
    // The fourth field is the rate when there is one, otherwise the third: "X,Y,Z,0.8" gives 0.8,
    // and "X,Y" gives 1.0.
    std::string rate = fields.size() > 3 ? fields[3] : fields.size() > 2 ? fields[2] : "1.0";
    // A rate below 1 (0.8) is a rate; only one that is not a positive
    // number stands for "no conversion".
    if (!(StrToFloatLenient(rate) > 0)) rate = "1.0";
    CountryNames.push_back(fields[0]);
    CountryCodes.push_back(fields[1]);
    CountryRates.push_back(rate);
  }
  // The user's country has files only now that the table lists it.
  IniSetRefFilePaths(UserCountry);
}

bool IniCountryCodeListed(const std::string& code) { return IndexIgnoringCase(CountryCodes, code) >= 0; }

std::string IniRefFilePath(const std::string& code, const std::string& name) {
  if (!CodeFitsPath(code) || !IniCountryCodeListed(code)) return std::string();
  return RefFolder + StrUpperCase(code + name);
}

std::string IniRefSharedPath(const std::string& name) { return RefFolder + StrUpperCase(name); }

void IniSetRefFilePaths(const std::string& code) {
  TRefFilePaths& p = RefFilePaths;
  p.WineRef = IniRefFilePath(code, "wine.ref");
  p.WineHxt = IniRefFilePath(code, "wine.hxt");
  p.VintDat = IniRefFilePath(code, "vint.dat");
  p.LablDat = IniRefFilePath(code, "labl.dat");
  p.TypeDat = IniRefFilePath(code, "type.dat");
  p.Winy1Dat = IniRefFilePath(code, "winy1.dat");
  p.Winy2Dat = IniRefFilePath(code, "winy2.dat");
  p.Winy3Dat = IniRefFilePath(code, "winy3.dat");
  p.Winy4Dat = IniRefFilePath(code, "winy4.dat");
  p.RegnDat = IniRefFilePath(code, "regn.dat");
  p.BarcDat = IniRefFilePath(code, "barc.dat");
  p.ConsDat = IniRefFilePath(code, "cons.dat");
  p.WordDat = IniRefFilePath(code, "word.dat");
  p.CountryTxt = IniRefSharedPath("Country.txt");
  p.VarietyDat = IniRefSharedPath("Variety.dat");
  p.VarietyIni = IniRefSharedPath("Variety.ini");
  p.ResellerTxt = IniRefSharedPath("Reseller.txt");
  p.SearchWwwCsv = IniRefSharedPath("DrovelSearchWww.csv");

  // Reset first, so that an unlisted code or a rate of 0.001 or less does not keep the previous
  // country's rate.
  ExchangeRate = 1.0;
  int i = IndexIgnoringCase(CountryCodes, code);
  if (i >= 0 && size_t(i) < CountryRates.size()) {
    double rate = StrToFloatLenient(CountryRates[size_t(i)]);
    if (rate > 0.001) ExchangeRate = rate;
  }
}

void IniSetUserRefFilePaths() {
  if (UserCountry.empty() || UserCountry == "?") UserCountry = "USA";
  IniSetRefFilePaths(UserCountry);
}

void IniSelectCountry(const std::string& codeOrName) {
  std::string code = IniCountryCodeOf(codeOrName);
  if (!StrSameText(code, UserCountry) && IndexIgnoringCase(CountryCodes, code) >= 0) {
    CallUp(GuideSlots.RefInitData, code);
  }
}

// Tries just the first three characters, trimmed, so "NZ Otago" is looked up as "NZ". Failing that
// it gives the user's country, and AUS if that is not listed either, even when the table holds no
// AUS.
std::string IniValidCountryCode(const std::string& text) {
  int i = IndexIgnoringCase(CountryCodes, StrTrim(text.substr(0, 3)));
  if (i >= 0) return CountryCodes[size_t(i)];
  i = IndexIgnoringCase(CountryCodes, UserCountry);
  if (i >= 0) return CountryCodes[size_t(i)];
  return "AUS";
}

// An unlisted code gives the name for whatever IniValidCountryCode falls back to; the result is
// empty when that code is not listed either, as with an empty table.
std::string IniCountryNameOf(const std::string& text) {
  int i = IndexIgnoringCase(CountryCodes, StrTrim(text));
  if (i < 0) i = IndexIgnoringCase(CountryCodes, IniValidCountryCode(text));
  return i >= 0 && size_t(i) < CountryNames.size() ? CountryNames[size_t(i)] : std::string();
}

namespace {

// The code listed for a name (a text of up to three characters counting as a
// code first); -1 when the name is not listed.
int CountryIndexOfName(const std::string& text) {
  std::string name = StrTrim(text);
  // The fallback of IniCountryNameOf applies here: a short text that matches no code gives the
  // user's country when that is listed.
  if (name.size() <= 3) name = IniCountryNameOf(name);
  return IndexIgnoringCase(CountryNames, name);
}

}  // namespace

std::string IniCountryCodeOrBlank(const std::string& text) {
  int i = CountryIndexOfName(text);
  if (i < 0 || size_t(i) >= CountryCodes.size()) return std::string();
  return IniValidCountryCode(CountryCodes[size_t(i)]);
}

std::string IniCountryCodeOf(const std::string& text) {
  int i = CountryIndexOfName(text);
  if (i < 0 || size_t(i) >= CountryCodes.size()) return IniValidCountryCode(UserCountry);
  return IniValidCountryCode(CountryCodes[size_t(i)]);
}

// There is no fallback to the user's country here: unlisted text comes back trimmed but otherwise
// as given.
std::string IniCountryNameOrText(const std::string& code) {
  const std::string text = StrTrim(code);
  const int i = IndexIgnoringCase(CountryCodes, text);
  return i >= 0 && size_t(i) < CountryNames.size() ? CountryNames[size_t(i)] : text;
}

std::string IniCountryCodeOrText(const std::string& text) {
  const std::string name = StrTrim(text);
  int i = IndexIgnoringCase(CountryNames, name);
  if (i < 0) i = IndexIgnoringCase(CountryCodes, name);
  return i >= 0 && size_t(i) < CountryCodes.size() ? CountryCodes[size_t(i)] : name;
}

void IniResellerDefaults() {
  CompanyName = "Drovel Pty Ltd";
  CompanyWebSite = "https://www.drovel.example/";
  CompanySupportEmail = "support@drovel.example";
  CompanyOrderPage = "https://www.drovel.example/order.html";
  ResellerLinkCaption.clear();
  ResellerLinkAddress.clear();
}

void IniReadReseller() {
  IniResellerDefaults();
  // IniSetRefFilePaths sets this path, so it has to run before the reseller is read.
  const std::string& file = RefFilePaths.ResellerTxt;
  if (!FileExists(file)) return;
  LogTrace("Init: Open " + file);
  std::string bytes;
  if (FileReadBytes(file, bytes)) {
    TStrList lines = FileSplitLines(bytes);
    // Pads a short file with empty strings so that the six reads below stay in range. A two-line
    // file therefore blanks the support address and order page instead of keeping their defaults;
    // lines past the sixth are dropped.
    lines.resize(6);
    CompanyName = lines[0];
    CompanyWebSite = lines[1];
    CompanySupportEmail = lines[2];
    CompanyOrderPage = lines[3];
    ResellerLinkCaption = lines[4];
    ResellerLinkAddress = lines[5];
  } else {
    IOLastResult = 0;  // unreadable: the defaults stay, as for a missing file
  }
  LogTrace("Init: Close " + file);
}

}  // namespace drovel

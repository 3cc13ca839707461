#pragma once
// The guide's name lists: a reference list loaded from its file on first
// use (varieties, barcodes, rating lines, regions) and the winery data (the
// four winery files and the winery names by initial letter). Lines are held
// in the list-file line encoding; a guide record refers to them by number.
#include <array>
#include <string>
#include <unordered_map>

#include "common/CommonTypes.h"

namespace drovel {

class TRefStringList {
 public:
  // Points the list at a country's file. A redirect name (the variety list's
  // "VARIETY.INI") written as the file's first line sends it to the shared
  // file of that name. Pointing it at the country it holds keeps its lines.
  void RefDataSource(const std::string& country, const std::string& fileName, const std::string& redirectName);
  // The lines, loaded first when needed; line n is name number n.
  const TStrList& StringList();
  // A line by number; empty beyond the list.
  std::string Line(long long n);
  // Appends a line to the loaded list; its number.
  size_t Add(const std::string& line);
  void Clear();
  // The country the list is pointed at.
  const std::string& Country() const { return sCountry; }
  // The last load found a file name to load.
  bool RefDatafileRead() const { return bFileRead; }
  // Lines were appended since the list was read: it no longer matches its
  // file.
  bool LinesAdded() const { return bAdded; }

 private:
  void sDataFilename();

  std::string sCountry;
  TStrList List;
  std::string sFileName;
  std::string sRedirectName;
  std::string sLoadedCountry;
  std::string sLoadedFile;
  bool bLoaded = false;
  bool bFileRead = false;
  bool bAdded = false;
};

class TRefData {
 public:
  TRefData() { clear(); }

  // Points the winery data at a country; its lists reload on their next use.
  void RefDataLoad(const std::string& country);
  const std::string& sCountryLoaded() const { return sCountry; }

  const TStrList& sWineryName();      // "winy1.dat": line n is winery n
  const TStrList& siWineryRegion();   // "winy2.dat": region line numbers
  const TStrList& siWineryILText();   // "winy3.dat": positions in "wine.hxt"
  const TStrList& siWineryDataYr();   // "winy4.dat": data by year

  // A winery name (list-file encoding) known to the guide, ignoring case.
  bool RefWineryExists(const std::string& name);
  // The first winery number of the name, ignoring case; -1 when absent.
  int WineryNumberOf(const std::string& name);
  void InitWineryExists();
  void clear();

 private:
  const TStrList& LoadList(TStrList& list, bool& loaded, const char* file, const char* trace);

  std::string sCountry;
  TStrList WineryNames;
  TStrList WineryRegions;
  TStrList WineryDetailsPos;
  TStrList WineryDataYr;
  bool bNamesLoaded = false, bRegionsLoaded = false, bDetailsPosLoaded = false, bDataYrLoaded = false;
  std::string sNamesCountry;
  // The first winery number of each name in lower case, for the lookups
  // of a name ignoring case.
  std::unordered_map<std::string, int> FoldedNames;
};

// The letter list of a name's first character: A..Z in upper case, below
// "A" counting as A and above "Z" as Z.
int RefLetterOf(const std::string& name);

// The guide's winery data and reference lists (created at start-up).
inline TRefData RefWineryData;
inline TRefStringList RefVarieties;
inline TRefStringList RefBarcodes;
inline TRefStringList RefConsensus;
inline TRefStringList RefRegions;

// A winery's line in the winery names, ignoring case; -1 when absent.
int RefWineryIndex(const std::string& name);
int RefWineryKnown(const std::string& name);
// The winery's region line number and its position in "wine.hxt"; 0 when
// the winery number is beyond the list.
int RefWineryRegionNumber(int wineryNumber);
int RefWineryHxtIndex(int wineryNumber);

// The variety file of the loaded country: its "type.dat", or the shared
// "VARIETY.INI" when there is none or it names a shared list.
std::string RefVarietyFileName();

}  // namespace drovel

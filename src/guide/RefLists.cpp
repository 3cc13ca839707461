/*
 * Loads the guide's numbered name lists from a country's files when they are first asked for, and
 * looks winery names up in them by number or ignoring case. Pointing a list or the winery data at
 * a country only records it and marks the lines held as out of date; the list methods then read
 * the file, and the lookups go through those methods. A reference list with a redirect name may
 * come from a shared file, which stays in memory when the next country uses it too. A missing file
 * gives a blank or empty list that still counts as loaded, so it is not looked for on each use.
 */
#include "guide/RefLists.h"

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "guide/RefText.h"

namespace drovel {

namespace {

// Must stay in upper case: a file's first line is upper-cased before the comparison, while a
// list's redirect name is compared as given.
const std::string VarietyRedirect = "VARIETY.INI";

// The first line of a list file, decoded; false (reported) when the file
// cannot be opened or read.
bool ReadFirstListLine(const std::string& path, std::string& line) {
  line.clear();
  TByteFile file;
  if (!file.Open(path)) {
    IOResultOK(314, "Cannot find " + path);
    return false;
  }
  StrListReadLine(file, line, false);
  // Asked after the read, because a line cut short by an error would otherwise pass for the real
  // first line.
  if (file.ReadError() != 0) {
    IOResultOK(311, "Cannot read " + path);
    return false;
  }
  line = StrDecodeLine(line);
  return true;
}

int NumberOfLine(const TStrList& list, int n) {
  return n >= 0 && size_t(n) < list.size() ? StrToIntClamped(list[size_t(n)]) : 0;
}

}  // namespace

// ---- TRefStringList

void TRefStringList::RefDataSource(const std::string& country, const std::string& fileName,
                                   const std::string& redirectName) {
  sCountry = country;
  sFileName = fileName;
  sRedirectName = redirectName;
  // Only the country decides: the same country with another file name keeps the lines held,
  // appended ones included.
  bLoaded = country == sLoadedCountry;
  bFileRead = false;
}

const TStrList& TRefStringList::StringList() {
  if (!bLoaded) sDataFilename();
  return List;
}

std::string TRefStringList::Line(long long n) {
  const TStrList& list = StringList();
  return n >= 0 && size_t(n) < list.size() ? list[size_t(n)] : std::string();
}

size_t TRefStringList::Add(const std::string& line) {
  // The load must come first, since it replaces the whole list and would drop a line appended
  // before it.
  StringList();
  List.push_back(line);
  bAdded = true;
  return List.size() - 1;
}

void TRefStringList::Clear() {
  List.clear();
  sCountry.clear();
  sFileName.clear();
  sRedirectName.clear();
  sLoadedCountry.clear();
  sLoadedFile.clear();
  bLoaded = false;
  bAdded = false;
}

void TRefStringList::sDataFilename() {
  TBodrelTrace trace;
  LogTrace("> TRef: TRef_sDataFilename");
  std::string chosen;
  bool load = true;
  if (!sRedirectName.empty()) {
    // A country without its own file, or whose file names the shared one,
    // gets the shared file: never the list of the country before.
    const std::string redirect = StrUpperCase(StrTrim(sRedirectName));
    std::string shared = IniRefSharedPath(redirect);
    if (FileExists(sFileName)) {
      std::string first;
      // An own file that cannot be read leaves both names empty, so the shared list does not stand
      // in for it.
      if (!ReadFirstListLine(sFileName, first)) {
        shared.clear();
      } else if (StrUpperCase(StrTrim(first)) != redirect) {
        chosen = sFileName;
        shared.clear();
      }
    }
    if (!shared.empty()) {
      // The shared lines already held stay, with any appended ones, so numbers handed out by Add
      // remain valid.
      if (shared == sLoadedFile) load = false;
      chosen = shared;
    }
  } else {
    chosen = sFileName;
  }
  if (load) {
    List.assign(1, std::string());
    bAdded = false;
    // Cleared until a file is there to load, so that the blank list is never taken for the shared
    // file held before.
    sLoadedFile.clear();
    if (FileExists(chosen)) {
      StrListLoadSingle(chosen, List);
      StrListEncodeAll(List);
      if (sRedirectName == VarietyRedirect) {
        // The first line may be a heading rather than a variety. It is blanked, not erased, so
        // that number 0 reads as no name and the later lines keep their numbers.
        if (List.empty()) List.emplace_back();
        List[0].clear();
      }
      sLoadedFile = chosen;
    }
    bFileRead = true;
  }
  LogTrace("< TRef: " + chosen);
  sLoadedCountry = sCountry;
  bLoaded = true;
}

// ---- TRefData

int RefLetterOf(const std::string& name) {
  // An empty name counts as a space and so falls under A. For example "bond" gives 1, "7 Hills"
  // gives 0, and a first byte above "Z" that is no lower-case letter, such as an encoded accent,
  // gives 25.
  const unsigned char c = name.empty() ? ' ' : static_cast<unsigned char>(name[0]);
  const unsigned char u = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
  if (u < 'A') return 0;
  if (u > 'Z') return 25;
  return u - 'A';
}

void TRefData::RefDataLoad(const std::string& country) {
  if (country.empty() || country == sCountry) return;
  sCountry = country;
  // Emptied here because the names are indexed again only when the new country has a name file;
  // without one, the old country's wineries would still be found.
  FoldedNames.clear();
  bNamesLoaded = bRegionsLoaded = bDetailsPosLoaded = bDataYrLoaded = false;
  sNamesCountry.clear();
}

const TStrList& TRefData::LoadList(TStrList& list, bool& loaded, const char* file, const char* trace) {
  if (loaded) return list;
  TBodrelTrace guard;
  LogTrace(std::string("> TRef: ") + trace);
  list.clear();
  const std::string path = IniRefFilePath(sCountry, file);
  if (FileExists(path)) {
    StrListLoadSingle(path, list);
    StrListEncodeAll(list);
  }
  LogTrace(std::string("< TRef: ") + trace);
  loaded = true;
  return list;
}

const TStrList& TRefData::sWineryName() {
  // After clear() both countries are empty and therefore equal, so no file is looked for until
  // RefDataLoad names a country.
  if (bNamesLoaded || sCountry == sNamesCountry) return WineryNames;
  TBodrelTrace guard;
  LogTrace("> TRef: Load WineryNames");
  WineryNames.clear();
  const std::string path = IniRefFilePath(sCountry, "winy1.dat");
  if (FileExists(path)) {
    StrListLoadSingle(path, WineryNames);
    if (!WineryNames.empty() && !WineryNames[0].empty()) {
      for (std::string& line : WineryNames) line = StrScramble(line);
      if (WineryNames[0] == "-") WineryNames[0].clear();
    }
    StrListEncodeAll(WineryNames);
    // Runs after the encoding, so that the keys are in the stored form that callers pass in.
    InitWineryExists();
  }
  LogTrace("< TRef: Load WineryNames");
  sNamesCountry = sCountry;
  bNamesLoaded = true;
  return WineryNames;
}

const TStrList& TRefData::siWineryRegion() {
  return LoadList(WineryRegions, bRegionsLoaded, "winy2.dat", "Load iWineryRegions");
}

const TStrList& TRefData::siWineryILText() {
  return LoadList(WineryDetailsPos, bDetailsPosLoaded, "winy3.dat", "Load Winy3 Text");
}

const TStrList& TRefData::siWineryDataYr() {
  return LoadList(WineryDataYr, bDataYrLoaded, "winy4.dat", "Load iWineryDataYr");
}

bool TRefData::RefWineryExists(const std::string& name) {
  if (name.empty()) return false;
  sWineryName();
  return FoldedNames.count(StrLowerCase(name)) > 0;
}

int TRefData::WineryNumberOf(const std::string& name) {
  sWineryName();
  const auto found = FoldedNames.find(StrLowerCase(name));
  return found == FoldedNames.end() ? -1 : found->second;
}

void TRefData::InitWineryExists() {
  FoldedNames.clear();
  FoldedNames.reserve(WineryNames.size());
  for (size_t i = 0; i < WineryNames.size(); ++i) {
    if (!WineryNames[i].empty()) FoldedNames.emplace(StrLowerCase(WineryNames[i]), int(i));
  }
}

void TRefData::clear() {
  sCountry.clear();
  WineryNames.clear();
  WineryRegions.clear();
  WineryDetailsPos.clear();
  WineryDataYr.clear();
  bNamesLoaded = bRegionsLoaded = bDetailsPosLoaded = bDataYrLoaded = false;
  sNamesCountry.clear();
  FoldedNames.clear();
}

// ---- Routines of the module

int RefWineryIndex(const std::string& name) {
  // The empty entry 0 is found by its name too.
  if (name.empty()) return RefLineOf(RefWineryData.sWineryName(), name);
  return RefWineryData.WineryNumberOf(name);
}

int RefWineryKnown(const std::string& name) { return RefWineryData.RefWineryExists(name) ? 1 : 0; }

int RefWineryRegionNumber(int wineryNumber) { return NumberOfLine(RefWineryData.siWineryRegion(), wineryNumber); }

int RefWineryHxtIndex(int wineryNumber) { return NumberOfLine(RefWineryData.siWineryILText(), wineryNumber); }

std::string RefVarietyFileName() {
  const std::string& typeDat = RefFilePaths.TypeDat;
  const std::string shared = IniRefSharedPath("Variety.ini");
  if (!FileExists(typeDat)) return shared;
  std::string first;
  // The read error was already reported; the country's own path is still the answer.
  if (!ReadFirstListLine(typeDat, first)) return typeDat;
  first = StrUpperCase(StrTrim(first));
  // Case and outer blanks do not matter: " variety.ini " leads to the shared file, and so does
  // "WineType.dat".
  return first == "WINETYPE.DAT" || first == VarietyRedirect ? shared : typeDat;
}

}  // namespace drovel

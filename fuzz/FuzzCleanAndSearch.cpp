// Arbitrary typed texts over a small made-up guide: cleaned as a wine's
// names, matched to a guide wine and searched for. Nothing crashes or
// hangs, a search lists at most 50 guide wines, and cleaning its own
// result changes nothing.
#include <cstdint>

#include "common/Countries.h"
#include "common/Csv.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "FuzzSupport.h"
#include "guide/GuideInstall.h"
#include "guide/RefClean.h"
#include "guide/RefFind.h"
#include "guide/RefInit.h"
#include "guide/RefRecords.h"
#include "guide/Search.h"
#include "GuideMaker.h"
#include "rules/DoRule.h"

using namespace drovel;

// Runs once before the first input. The made-up guide has to be in RefFolder before RefInitData
// loads it, and every later input searches that same loaded guide.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartQuietly(argc, argv);
  guidegen::TMakeOptions options;
  options.Code = "AUS";
  options.Wines = 400;
  options.TypeFile = guidegen::TTypeFile::Redirect;
  guidegen::TFiles files = guidegen::SharedFiles();
  files.merge(guidegen::GuideFiles(guidegen::MakeGuide(options)));
  std::string error;
  if (!guidegen::WriteFiles(files, RefFolder, error)) fuzz::Broken("the guide was not written");
  UserCountry = "AUS";
  IniLoadCountryTable();
  IniInitFieldNames();
  RulesInstallSlots();
  RefInitData("AUS");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  TStrList parts;
  size_t start = 0;
  // Cuts at the first three zero bytes at most; the size test comes first, so later zeros stay
  // inside the fourth part.
  for (size_t zero; parts.size() < 3 && (zero = input.find('\0', start)) != std::string::npos; start = zero + 1) {
    parts.push_back(input.substr(start, zero - start));
  }
  parts.push_back(input.substr(std::min(start, input.size())));
  // Input with fewer zeros leaves the remaining names empty: "a", zero, "b" gives "a", "b", "" and
  // "".
  parts.resize(4);

  TBodrel wine = BlankBodrel;
  wine.Wine.Names = {parts[0], parts[1], parts[2], parts[3]};
  // The fourth part serves as region, country code (its first three bytes) and barcode at once.
  wine.Data.CountryCode = parts[3].substr(0, 3);
  wine.Data.Barcode = parts[3];
  RefCleanWineName(wine, true);
  // Only the four names are compared after the second pass, not the other fields of the record.
  const TWineStrings clean = wine.Wine.Names;
  RefCleanWineName(wine, true);
  if (!(wine.Wine.Names == clean)) fuzz::Broken("cleaning its own result changed it");
  TBodrel typed = BlankBodrel;
  typed.Wine.Names = {parts[0], parts[1], parts[2], ""};
  const int index = RefConsensusIndexOfKVLIDorBarcode(typed);
  // Zero or less passes here, as it means no guide wine matched.
  if (index > RefRecords) fuzz::Broken("a guide wine beyond the guide");

  std::string barcode;
  int hits = 0;
  // The search gets the whole input, zero bytes included, not the split parts.
  const std::string found = SearchGuideIndexes(input, "", barcode, hits);
  if (hits > SearchGuideHitLimit) fuzz::Broken("more than 50 hits");
  TStrList indexes;
  StrCsvToList(StrReplacedExact(found, "\r\n", ""), indexes);
  for (const std::string& i : indexes) {
    const int n = StrToIntClamped(i);
    // Blank items, as an empty result may give, are skipped; any other must lie in 1 to
    // RefRecords.
    if (!StrTrim(i).empty() && (n < 1 || n > RefRecords)) fuzz::Broken("a hit beyond the guide");
  }
  return 0;
}

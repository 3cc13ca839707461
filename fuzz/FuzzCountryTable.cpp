// Arbitrary bytes as the country table: it loads without a crash, and no
// code it lists makes a guide path that leaves the Ref folder.
#include <cstdint>

#include "common/Countries.h"
#include "common/Init.h"
#include "common/SettingsReference.h"
#include "common/Utils.h"
#include "FuzzSupport.h"
#include "guide/RefRegions.h"

using namespace drovel;

namespace {

// An empty path passes, since a country need not have each file. Any other path must start with
// RefFolder, and what follows must be a bare file name: RefFolder + "AUSWINE.REF" leaves
// "AUSWINE.REF" and passes, while a rest of "../X" fails on its slash.
void CheckPath(const std::string& path) {
  if (path.empty()) return;
  if (path.rfind(RefFolder, 0) != 0) fuzz::Broken("a guide path outside the Ref folder");
  const std::string name = path.substr(RefFolder.size());
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) fuzz::Broken("a path in a name");
  for (char c : name) {
    // Without the cast, bytes from 128 up would be negative where char is signed, and would count
    // as control bytes.
    if (static_cast<unsigned char>(c) < 32) fuzz::Broken("a control byte in a file name");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartQuietly(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteBytes(RefFolder + "COUNTRY.TXT", reinterpret_cast<const char*>(data), size);
  // One process runs many inputs, so the lists and the user's country are reset before each load.
  CountryNames.clear();
  CountryCodes.clear();
  CountryRates.clear();
  UserCountry = "USA";
  IniLoadCountryTable();
  if (CountryNames.size() != CountryCodes.size() || CountryCodes.size() != CountryRates.size()) {
    fuzz::Broken("the table's lists differ in length");
  }
  // The cap of 64 codes bounds the time one input can take.
  for (size_t i = 0; i < CountryCodes.size() && i < 64; ++i) {
    const std::string& code = CountryCodes[i];
    IniSetRefFilePaths(code);
    for (const std::string* p : {&RefFilePaths.WineRef, &RefFilePaths.TypeDat, &RefFilePaths.Winy1Dat,
                                 &RefFilePaths.WordDat, &RefFilePaths.CountryTxt}) {
      CheckPath(*p);
    }
    // Written as a negation so that NaN fails too; a test for <= 0 would let it through.
    if (!(ExchangeRate > 0)) fuzz::Broken("no exchange rate");
    IniCountryNameOf(code);
    IniCountryCodeOf(CountryNames[i]);
    RefRegionWithoutCountry(code + " " + CountryNames[i] + " Hills - Vale");
  }
  return 0;
}

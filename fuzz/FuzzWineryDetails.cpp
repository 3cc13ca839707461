// Arbitrary bytes as a country's winery details and word dictionary, read
// at positions the input names, line-wise and not, and as a winery's whole
// entry: every read ends, stays within the bytes and gives a bounded text.
#include <cstdint>

#include "common/Countries.h"
#include "common/SettingsReference.h"
#include "FuzzSupport.h"
#include "guide/GuideInstall.h"
#include "guide/RefDetails.h"
#include "guide/RefInit.h"

using namespace drovel;

namespace {

uint32_t Take(const uint8_t*& data, size_t& size, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes && size > 0; ++i, ++data, --size) value = value << 8 | *data;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartQuietly(argc, argv);
  const std::string countries = "(None),--,1.0\r\nAustralia,AUS,1.0\r\n";
  fuzz::WriteBytes(RefFolder + "COUNTRY.TXT", countries.data(), countries.size());
  const std::string wineries = "?-\r\nZnrnwvcu\r\n", positions = "\r\n1\r\n";
  fuzz::WriteBytes(RefFolder + "AUSWINY1.DAT", wineries.data(), wineries.size());
  fuzz::WriteBytes(RefFolder + "AUSWINY3.DAT", positions.data(), positions.size());
  UserCountry = "AUS";
  IniLoadCountryTable();
  GuideInstallSlots();
  RefInitData("AUS");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t positions[4];
  for (uint32_t& p : positions) p = Take(data, size, 3);
  const size_t split = Take(data, size, 2) % (size + 1);
  fuzz::WriteBytes(RefFolder + "AUSWORD.DAT", reinterpret_cast<const char*>(data), split);
  fuzz::WriteBytes(RefFolder + "AUSWINE.HXT", reinterpret_cast<const char*>(data) + split, size - split);
  RefDetailsReset();
  if (!RefOpenTextFile(RefFilePaths.WineHxt)) fuzz::Broken("the details file did not open");
  const size_t details = size - split;
  for (int i = 0; i < 4; ++i) {
    const std::string text = RefReadText(positions[i] % (details + 2), 9999, i % 2);
    // Each of at most a million steps adds a word, and a word is at most a
    // dictionary line and a blank.
    if (text.size() > (1u << 20) + split + 16) fuzz::Broken("a text beyond its bound");
  }
  TBodrel wine = BlankBodrel;
  wine.Wine.Names.Winery = "Winery";
  wine.Wine.Names.Region = "AUS SA Somewhere";
  wine.Data.CountryCode = "AUS";
  RefWineryDetailsFromGuide(wine, false);
  RefWineryBlurb(wine);
  RefWineryDetailItem(wine, int(positions[0] % 30) - 2);
  return 0;
}

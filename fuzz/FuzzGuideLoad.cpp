// Arbitrary bytes as a guide's record file, vintage map and scrambled
// winery list: the load never reads outside them, counts no record that
// names nothing, and every wine built from
// them, at several vintages, lies within its winery letter's range; one
// asked for a year before its first vintage takes that year.
#include <cstdint>

#include "common/Countries.h"
#include "common/Init.h"
#include "common/SettingsReference.h"
#include "common/Utils.h"
#include "FuzzSupport.h"
#include "guide/GuideInstall.h"
#include "guide/RefInit.h"
#include "guide/RefRecords.h"
#include "guide/RefRegions.h"

using namespace drovel;

namespace {

// Two bytes of length, then that many bytes; the rest of the input when it
// is shorter.
std::string TakePart(const uint8_t*& data, size_t& size) {
  if (size < 2) {
    std::string all(reinterpret_cast<const char*>(data), size);
    data += size;
    size = 0;
    return all;
  }
  size_t length = size_t(data[0]) | size_t(data[1]) << 8;
  data += 2;
  size -= 2;
  if (length > size) length = size;
  std::string part(reinterpret_cast<const char*>(data), length);
  data += length;
  size -= length;
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartQuietly(argc, argv);
  const std::string countries = "(None),--,1.0\r\nAustralia,AUS,1.0\r\n";
  fuzz::WriteBytes(RefFolder + "COUNTRY.TXT", countries.data(), countries.size());
  const std::string labels = "\r\nOne\r\nTwo\r\n", regions = "\r\nAUS SA Kelvor Hills - Ashby\r\n";
  fuzz::WriteBytes(RefFolder + "AUSLABL.DAT", labels.data(), labels.size());
  fuzz::WriteBytes(RefFolder + "AUSREGN.DAT", regions.data(), regions.size());
  UserCountry = "AUS";
  IniLoadCountryTable();
  GuideInstallSlots();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string records = TakePart(data, size);
  const std::string vintages = TakePart(data, size);
  const std::string wineries(reinterpret_cast<const char*>(data), size);
  fuzz::WriteBytes(RefFolder + "AUSWINE.REF", records.data(), records.size());
  fuzz::WriteBytes(RefFolder + "AUSVINT.DAT", vintages.data(), vintages.size());
  fuzz::WriteBytes(RefFolder + "AUSWINY1.DAT", wineries.data(), wineries.size());

  RefCreateContainers();
  RefInitData("AUS");
  if (RefRecords < 0 || size_t(RefRecords) + 1 > RefWines.size()) fuzz::Broken("records beyond the array");
  if (size_t(RefRecords) > records.size() / 5 + 1) fuzz::Broken("more records than the file holds");
  if (RefRecords > RefRecordsCapacity) fuzz::Broken("more records than a guide holds");
  // Every wine read names a winery or a label (a guide without labels holds
  // one empty wine).
  for (int n = 1; n <= RefRecords && RefLabels.size() > 0; ++n) {
    const TGuideRecordBytes& w = RefWines[size_t(n)];
    if ((w[0] | w[1] | w[2] | w[3]) == 0 && RefRecords > 1) fuzz::Broken("a record that names nothing was counted");
  }

  const int last = RefRecords < 3000 ? RefRecords + 1 : 3000;
  for (int n = 0; n <= last; ++n) {
    for (int year : {0, 1870, 1990, 2005, 2020, 2130}) {
      TBodrel r;
      RefRecordToBodrel(n, year, r);
      if (n > RefRecords && !(r == BlankBodrel)) fuzz::Broken("a wine beyond the guide");
      // A wine asked for a year outside its map's years is moved there.
      if (n <= RefRecords && year >= 1990 && year <= 2020 && r.Wine.VintageCount > 0 && r.Wine.VintageMapIndex > 0 &&
          r.Wine.Vintage != int8_t(year - 2000) &&
          RefYearOfByte(RefReadVintageRun(r.Wine.VintageMapIndex, 0).Vintage) > year) {
        fuzz::Broken("a moved vintage is not the year asked");
      }
      const std::string& winery = r.Wine.Names.Winery;
      const int from = RefFirstIndexOfLetter(winery), to = RefEndIndexOfLetter(winery);
      if (from < 0 || to > RefRecords || from > RefRecords) fuzz::Broken("letter range beyond the guide");
      if (!winery.empty() && n >= 1 && n <= RefRecords && (n < from || n > to)) fuzz::Broken("wine outside its letter");
      RefRegionForDisplay(r);
      RefWineRegion(r);
    }
  }
  return 0;
}

/*
 * Looks a wine up by the surest key first and stops at the first hit, widening the search step by
 * step.
 */
#include "rules/ImportGuideWine.h"

#include "common/Countries.h"
#include "common/Csv.h"
#include "common/Usefull.h"
#include "guide/RefFind.h"
#include "guide/RefRecords.h"
#include "guide/Search.h"
#include "rules/RecordSearch.h"

namespace drovel {

bool IOBodrelImportGuideWine(uint32_t kvlId, const std::string& barcode, TBodrel& wine) {
  if (kvlId != 0) {
    const int index = RefIndexOfKVLID(kvlId);
    // An id the guide does not know falls through to the barcode.
    if (index >= 0) {
      RefRecordToBodrel(index, 0, wine);
      return true;
    }
  }
  const std::string wanted = StrStripLeadingZeros(StrTrim(barcode));
  if (wanted.empty()) return false;
  if (IOBodrelLookupBarcode(std::string(), wine, wanted) > 0) return true;
  const std::string country = StrCsvGetItem(0, SearchBarcodeCountries(wanted));
  if (country.empty()) return false;
  // The guide search below depends on the current country, and the choice stays in force even if
  // nothing is found.
  IniSelectCountry(country);
  TWineFilter filter = BlankFilter;
  filter.Data.Barcode = wanted;
  return IOBodrelFindRecordByBarcode(std::string(), wine, filter, 1, SearchSourceGuide) > 0;
}

}  // namespace drovel

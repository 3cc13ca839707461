#pragma once
// Finding a wine in the loaded guide: by wine-guide identifier (RefRecords.h),
// price-service identifier, winery number, barcode, exact names and cleaned
// names, and the combined lookup that attaches a wine to its guide entry
// and its rating line. Results are guide indexes; -1 or 0 means none, as
// each routine says.
#include <cstdint>
#include <string>
#include <vector>

#include "common/DrovelTypes.h"

namespace drovel {

// The first guide index (from 0) with the price-service identifier; -1.
int RefIndexOfKVLID(uint32_t id);
// The first guide index (from 0) of the winery number; -1.
int RefIndexOfWineryNumber(int wineryNumber);
// The wine with the barcode; a barcode stored with a leading zero is found
// with and without it. -1 when none.
int RefIndexOfBarcode(const std::string& barcode);
// The wine with exactly these names (plain or stored form); 0 when none.
int RefFindNameIndex(const std::string& winery, const std::string& label, const std::string& variety);
// RefFindNameIndex; the record becomes that wine at its latest vintage, or
// the blank record.
int RefFindExactNames(TBodrel& record, const std::string& winery, const std::string& label,
                      const std::string& variety);
int RefFindExactWine(TBodrel& record, const TWineFilter& filter);
// The winery's number (-1 when absent); indexes receives every guide
// index of that winery.
int RefWineryRecordList(const std::string& winery, std::vector<int>& indexes);
// "Blend" for a blend, else the variety itself.
std::string RefBlendOrVariety(const std::string& variety);
// The wine of the cleaned winery with a rating line whose label is the
// cleaned or the typed one and whose variety (or blend) is the cleaned one,
// all ignoring case; -1.
int RefIndexOfFuzzy(const TBodrel& record);
// The guide wine of a bodrel wine by identifier, barcode and names; -1 when
// none. The record takes the guide's variety, its vintage data (from the
// wine of its vintage) and its rating line.
int RefConsensusIndexOfKVLIDorBarcode(TBodrel& record);

}  // namespace drovel

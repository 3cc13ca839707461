#pragma once
// Filters built from a wine record: the wine's names, country, vintage and
// type, and for the full form its other fields as conditions.
#include "common/DrovelTypes.h"

namespace drovel {

// The blank filter with the record's winery, label and variety (no
// region), country code, vintage and type bits; User Field 2 too while
// that field is captioned "Bottle Size".
void MainRecordToFilterBasic(const TBodrel& record, TWineFilter& filter);
// The basic filter, the region as the region setting shows it, and the
// record's vintage bytes, ratings, value, stock, prices, barcode, SKU,
// selected tag, user fields and rack lists. Merit and value set no
// condition when a name is set.
void MainRecordToFilter(const TBodrel& record, TWineFilter& filter);

}  // namespace drovel

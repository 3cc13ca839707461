#pragma once
// The region texts shown for a wine: a stored region ("AUS SA Kelvor
// Hills - Ashby Flat") without its country code, its main and sub region,
// and the full region from the guide's region list.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

std::string RefRegionWithoutCountry(const std::string& region);
// The part after the first " - " (at most 99 characters), else the region.
std::string RefSubRegion(const std::string& region);
// The part before the first " - ", else the region.
std::string RefMainRegion(const std::string& region);
// The record's region with its country code, completed from the country's
// region list when the record's region lacks it (list-file encoding).
std::string RefFullRegion(const TBodrel& record);
// The record's region as the "Region Format" setting shows it; empty when
// it has none.
std::string RefRegionForDisplay(const TBodrel& record);
// The first three applied to a wine record's region (decoded).
std::string RefWineRegion(const TBodrel& record);
std::string RefWineSubRegion(const TBodrel& record);
std::string RefWineMainRegion(const TBodrel& record);

}  // namespace drovel

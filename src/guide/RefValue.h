#pragma once
// The estimated value of a wine today: the guide's value per bottle for its
// valuation year and vintage, adjusted for the merit of the vintage asked
// for, grown or reduced through the wine's maturity phases at the user's
// yearly rates, raised by inflation since the valuation year and rounded
// to a sensible step.
#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"
#include "guide/RefRecords.h"

namespace drovel {

// The value of the wine (its guide part) in the vintage (its five vintage
// bytes). Without force, and unless the valuation setting ("KVL Auto
// Enable") is "E", the guide value as it stands.
double RefEstimateValue(const TWinedata& wine, const TVintageData& vintage, const TValuation& factors, bool force);
// The same for a wine record's guide part and vintage bytes, with the
// settings' factors.
float RefEstimateRecordValue(const TBodrel& record, bool force);
// The value a wine of the loaded guide carries in the vintage of its
// vintage bytes wherever the guide's wines are listed, picked or offered:
// today's estimate by the guide's own method, times the country's exchange
// rate. The record's guide part must be the guide's own (its value the
// guide's figure).
float RefGuideWineValue(const TBodrel& record);
// Rounded to the nearest half up to 25, to a whole number up to 100, to a
// multiple of 5 above; ties to even.
double RefRoundValue(double value);

}  // namespace drovel

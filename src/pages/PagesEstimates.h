#pragma once
// Peak year, merit and value of a wine estimated from the guide when the
// record lacks them. An estimated text is followed by "*" so that the user
// can tell it from a value typed or stored.
#include <string>

#include "bodrel/RecordHelpers.h"
#include "common/DrovelTypes.h"

namespace drovel {

// A value the user typed (no "*") wins over an estimate, which gets "*".
std::string MainEstimateText(const std::string& estimate, const std::string& current);
// The value of a vintage from the guide's value of another one.
double MainVintageValue(double value, int fromYear, int toYear);

// The record's peak year as text; a missing one is estimated from the
// guide wines of its vintage, variety and region and ends in "*".
std::string MainEstimatePeakText(const TBodrel& record);
// The record's value text and peak text; a zero value is replaced by the
// guide's estimate with "*".
void MainEstimatePeakAndValue(const TBodrel& record, std::string& valueText, std::string& peakText);

// Peak, merit and value from all guide wines that match the filter, with
// the filter loosened to the variety when at most one wine matched.
TGuideEstimate MainGuideEstimate(const TWineFilter& filter);
// The Add Wine page's merit, peak and value boxes from the guide for the
// filter's wine; the texts passed in are the boxes' texts before.
void MainAddWineGuideEstimates(const TWineFilter& filter, const std::string& merit, const std::string& best,
                               const std::string& value);
// After a vintage step: the guide's estimates for the new vintage.
void MainAddWineVintageEstimate(const std::string& merit, const std::string& best, const std::string& value);

}  // namespace drovel

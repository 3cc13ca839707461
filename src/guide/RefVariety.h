#pragma once
// The variety text of a wine in the guide's form: variety names
// proper-cased and separated by commas, blends named by colour, and
// abbreviations and common misspellings replaced.
#include "common/DrovelTypes.h"

namespace drovel {

// Rewrites the record's variety; reads its type bits and country code and
// the loaded guide's country.
void RefCleanVariety(TBodrel& record);

}  // namespace drovel

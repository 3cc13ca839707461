#pragma once
// Wine name cleaning: a wine's winery, label and variety rewritten into the
// guide's spelling before the wine is looked up by its names. Company words,
// legal forms and classed-growth words are dropped or normalised, a winery
// that is only close to a guide winery takes the guide's name, winery and
// variety words leave the label, and the variety is normalised.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

class TListRecord;

// Rewrites the record's three names (and may set its type bits). With
// search the guide is searched for the wine's winery and for the wine
// itself. A wine whose names equal the last result is left as it is.
void RefCleanWineName(TBodrel& record, bool search);
void RefCleanListRecordName(TListRecord& record, bool search);
// The label names a thing (" Hill", " Rock", " Oak" ...) and so keeps its
// words.
bool RefLabelHasNameWord(const std::string& label);
// Forgets the last result.
void RefCleanCacheClear();

}  // namespace drovel

#pragma once
// The per-bottle lists of one wine record (tag, rack name, rack column,
// rack row): counting the bottles that carry a tag or a place, clearing
// the lists, and tidying them before a record is written. Every record
// write needs them, so they live with the records, below the tags and
// racks code that shares them.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// Bottles 0..count-1 whose tag is not empty; 0 for a count of 0 or less.
int RackCountTaggedBottles(const TBodrel& record);
// Bottles 0..count-1 with a rack name, column or row.
int RackCountLocatedBottles(const TBodrel& record);
void RackClearTagList(TBodrel& record);
void RackClearLocations(TBodrel& record);
// Empties the tag list and the three location lists; the bottle count stays.
void RackClearTagsAndLocations(const std::string& file, TBodrel& record);
// The four lists brought to one length, the bottles that carry anything
// moved to the front in their order, the lists cut to the bottle count.
void DoTagCompactBottleLists(const std::string& file, TBodrel& record);
void RackTidyBottleLists(const std::string& file, TBodrel& record);
// The tag of the first bottle whose tag equals or contains the text,
// ignoring case (an empty text: the first tag); empty when none. Bottles
// without a tag never answer.
std::string DoTagFindBottleTag(const TBodrel& record, const std::string& text);

}  // namespace drovel

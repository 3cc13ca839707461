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

// The non-empty tags of bottles 0..|count|-1.
void DoTagGetBottleTags(const TBodrel& record, TStrList& list);
// Bottle i below the count takes item i of the list, quotes removed, or no
// tag when the list is shorter.
void DoTagSetBottleTags(TBodrel& record, const TStrList& list);
// The non-empty tags joined by ", ", double quotes removed.
std::string DoTagBottleTagsText(const TBodrel& record);
// Bottles in the order of their tag, rack, column and row (untagged ones
// last), then compacted.
void DoTagSortBottles(const std::string& file, TBodrel& record);
// The tag after the given one: its number (the last characters, at least
// four digits wide) plus one, zero-padded, after the characters before it;
// "------" (no tags left) stays.
std::string RackNextTagNumber(const std::string& tag);

}  // namespace drovel

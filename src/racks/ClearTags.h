#pragma once
// Taking tags and rack places off the bottles of every record: the logic of
// the form "Remove Bottle Tag Numbers Or Rack Locations". Bottles stay in
// stock; only their list entries are emptied, in place.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// Stands for every rack; messages call it "ALL racks".
inline const std::string ClearAnyRack = "~Clear~Any~Rack~";

// The tag range the form offers: the lowest numeric tag above 0 ("0" when
// none) and the highest ("99999999" when none).
void DoClearTagsRangeDefaults(std::string& from, std::string& to);
// Entries of the per-bottle list field whose number lies in the range are
// emptied; a lowest below 0 empties the whole field. True when changed.
bool DoClearTagsFieldItems(TBodrel& record, int field, int lowest, int highest);
// The same over every record after asking; the number of records changed.
int DoClearTagsInBodrel(int field, const std::string& what, const std::string& description, int lowest, int highest);
// The "Remove Tag Numbers Between" button with the two range texts.
void DoClearTagsRangeClick(const std::string& fromText, const std::string& toText);
// Bottles of the rack (exact name, or ClearAnyRack) placed within the rows
// and columns lose rack name, column and row; the number of bottles.
int DoClearTagsRecordLocations(TBodrel& record, const std::string& rack, int lowRow, int highRow, int lowCol,
                               int highCol);
// The same over every record after asking, from the range labels.
void DoClearTagsLocations(const std::string& rack, const std::string& rowFrom, const std::string& rowTo,
                          const std::string& colFrom, const std::string& colTo);
// The labels of the rack's columns and rows for the range boxes.
void DoClearTagsRackLabels(const std::string& rack, TStrList& columns, TStrList& rows);
// The Tools command: refuses a read-only bodrel, then shows the form.
void DoClearTagsShowForm();

}  // namespace drovel

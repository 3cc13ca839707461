#pragma once
// The Tools menu's numbering commands (a tag for every bottle, a SKU for
// every record), the Tags button of the tool bar and the Add Wine page,
// and the small services the tags and racks dialog asks of its callers.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// The field selection dialog through TagView.PickField: a choice from the
// comma list, or the current one when no dialog can be shown.
std::string TagPickField(const std::string& current, const std::string& list, const std::string& caption);
// A rack name from the bodrel's racks, or one typed.
std::string TagPickRackName(const std::string& current, const std::string& caption);
// Writes the record changed in the dialog to the open bodrel as record n
// (modified date, undo step and log with it) and fires its rule event.
void TagSaveChangedRecord(TBodrel& record, int n);

// The first tag a numbering gives from a start: its last four characters
// reduced to digits and written with four, behind the rest, proper-cased;
// "------" stays.
std::string TagStartNumber(const std::string& start);
// A tag for every bottle that has no number as its tag, from a start the
// user gives; "Tag Next" keeps the number after the last one given.
void TagAllocateTagToEveryBottle();
// A SKU for every record without one, from start (0 or less: asked).
void MainAllocateSkus(int start);
void TagSpeedButtonTagsClick();
void MainTagsDialogForShownRecord();
void MainTagsDialogForAddWineRecord();

}  // namespace drovel

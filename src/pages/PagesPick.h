#pragma once
// A grid row picked into its page: a Bodrel row's record becomes the
// Bodrel page's record; an Add Wine row's wine is looked up in the guide
// or the alternate bodrel and becomes the Add Wine page's record, with the
// estimates the guide gives.
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"

namespace drovel {

void MainBodrelDisplayWineFromRow(int row, const std::string& tag);
// The record number shown becomes the Bodrel page's record.
void MainBodrelDisplayRecord(int n, const std::string& tag);
void MainBgndBodrelDisplayFirstRow();
void MainAddWineLookUpRow(int row, const std::string& barcode);
void AddWineLookUpTheWine(int row, const std::string& barcode);
void MainAddWineDisplayFromGrid(int row);
// The first Add Wine grid row's wine on the page.
void MainBgndAddWineDisplayFromGrid();
// The Add Wine label box offers these labels; its look-up edit is emptied.
void MainAddWineSetLabelChoices(const TStrList& labels);
void MainAddWineDisplay(TWineFilter filter, int colour);
void MainAddWineGuideLinks(TBodrel& record);
// The notes of guide wine n: its wine notes, else its winery notes (or the
// winery's blurb), followed by its varietal notes with their heading;
// trimmed, in the stored form.
std::string MainGuideWineNotes(int guideIndex);
// The varietal notes of a variety and type (with their heading, or
// without), as shown.
std::string PagesVarietalNotes(const std::string& variety, int typeBits, bool withHeading);

}  // namespace drovel

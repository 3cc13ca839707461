#pragma once
// The single controls of the two wine pages: the Bodrel page's type buttons
// and tag box, the Add Wine page's country box (which switches the whole
// guide), the barcode boxes and their check-digit indicators, the variety
// fields with the notes that follow them, the merit captions and the label
// picture of the shown record.
#include <string>

namespace drovel {

// The tag box's list was dropped down since the last key or exit.
inline bool MainTagPickedFromList = false;
// A key was typed into the tag box.
inline bool MainTagTyped = false;

// Wine-type buttons of the Bodrel page (the button already toggled): with a
// record shown only the clicked one stays down.
void MainBodrelTypeButtonClick(const std::string& button);

// Tag box: a drop-down, a key, leaving it.
void MainBodrelTagDropDown();
void MainBodrelTagKeyPress(char key);
void MainBodrelTagExit();

// The Add Wine country box.
void MainAddWineCountryChange();
void MainAddWineCountryExit();
void MainAddWineCountryKeyPress(char key);
// Switches the guide to the named country, keeping the Add Wine page's
// wine; nothing unless the name is one of the box's items.
void MainAddWineSelectCountry(const std::string& name);
// Switches the loaded guide to the named country; an unlisted name or the
// loaded country loads nothing.
void MainSelectCountry(const std::string& name);
// "Search " and the name on the search page's this-country button.
void MainSearchCountryCaption(const std::string& name);
// The country dialog; a newly chosen country's guide is loaded.
void MainLoadCountryDatabaseClick();

// The indicator picture beside a barcode box: transparent for a valid
// code, opaque otherwise, with its hint.
void MainShowBarcodeCheck(const std::string& text, const std::string& picture);
void MainBodrelBarcodeChange();
// Arms the deferred MainAddWineBarcodeChanged (a countdown of two ticks:
// it runs at the next tick), so a scanner's burst is handled once.
void MainAddWineBarcodeChange();
void MainAddWineBarcodeChanged();
void MainAddWineBarcodeKeyPress(char key);
// Any edit of the Add Wine page but its notes memos.
void MainAddWineChanged();

// The variety fields and the notes that follow them.
void MainBodrelVarietyExit();
void MainBodrelVarietyChange();
void MainAddWineVarietyExit();

// The merit captions: "Merit" or "Rating" chosen for both pages.
void MainRatingOrMeritClick();

// The label picture of the shown Bodrel record: linked to a chosen picture
// file, or unlinked when the dialog is cancelled.
void MainLinkLabelDialog();
void MainBodrelLabelImageMouseDown(unsigned shift);
void MainPictureButtonClick();

// The page events above, by the main window's routine name; false for a
// routine they do not serve.
bool PagesFieldEvent(const std::string& routine, const std::string& sender);
void PagesFieldKeyPress(const std::string& routine, char& key);
void PagesFieldMouseDown(const std::string& routine, unsigned shift);

}  // namespace drovel

#pragma once
// The two wine pages as editors of their current records: a record shown
// on its page, the page copied back into the record, the small indicators
// of the display and the clearing of the Bodrel page.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// Box conversions shared by both pages; none gives inf or NaN.
int8_t PageYearByte(const std::string& text);
uint8_t PageAlcoholTenths(const std::string& text);
// A money amount of a box ("$", "*" and either separator allowed), kept
// within what a record can hold.
float PageAmount(const std::string& text);
int16_t PageStock(const std::string& text);
// Merit boxes: the Add Wine page keeps 0..100, the Bodrel page 0 or 50..100.
int PageAddWineMerit(const std::string& text);
int PageBodrelMerit(const std::string& text);
// A typed tag: commas and semicolons separate stored bottles, so they
// become blanks.
std::string PageTagText(const std::string& text);

// Page to record.
void MainAddWinePageToRecord(bool types);
// A page's filter narrows by the names as typed: a completion that a name
// box still proposes does not narrow it (page 1 Bodrel, 2 Add Wine).
void MainFilterNamesAsTyped(TWineFilter& f, int page);
void MainBodrelPageToRecord(bool types);
void MainReadAddWinePage(bool types);
void MainReadBodrelPage(bool types);
void MainAddWineReadVintage();
void MainBodrelOptionToRecord(int index);
void MainBodrelCompleteBarcodeAndTag();

// Record to page.
void MainDisplayAddWinePageRecord();
// Only the winery, label, variety and region of the Add Wine page.
void MainAddWinePageShowNames(const TBodrel& record);
void MainDisplayBodrelPageRecord();
void MainBodrelShowRecordNo(int n);
void MainBodrelShowTypeButtons(int flags);
void MainAddWineShowTypeButtons(int flags);
int MainBodrelTypeButtonFlags();
int MainAddWineTypeButtonFlags();
std::string MainMeritText(int points, const TBodrel& record);
void MainAddWinePageState();
void MainShowMaturity(const std::string& panel, const TBodrel& record, const std::string& button);
void MainAddWineShowMaturity(const TBodrel& record);
void MainBodrelShowMaturity(const TBodrel& record);
void MainBodrelFillTagList(const TBodrel& record);
// The Bodrel page's tag box follows a bottle's tag as it changes.
void MainBodrelTagListAdd(const std::string& tag);
void MainBodrelTagListRemove(const std::string& tag);
// The Bodrel page's winery, label and region places offer the open
// bodrel's distinct values, the variety place its varieties that are no
// blend; the country box offers the countries and the tag box the
// bodrel's tags, each after a blank entry. The texts shown stay.
void MainBodrelPageFillDropdowns();
void MainBodrelLogScrollToEnd();
void MainRecordAddVarietalNotes(TBodrel& record);
// The winemaker notes as the Bodrel page shows them: the record's own, then
// the varietal notes of its variety unless the notes hold them already.
std::string MainBodrelWinemakerMemoText(const TBodrel& record);

// What the Bodrel page showed, so that reading the page back writes only
// the fields whose boxes the user changed. A box never shown counts as
// changed.
void MainBodrelRememberBox(const std::string& box);
bool MainBodrelBoxEdited(const std::string& box);
// Name slot i (winery, label, variety, region) changed since shown.
bool MainBodrelNameEdited(int i);
// The option places as they show now (after they were filled again).
void MainBodrelRememberOptions();
// The winemaker notes memo filled with memoText, of which ownNotes (stored
// form) are the wine's own; the rest is display only.
void MainBodrelShowWinemakerNotes(const std::string& memoText, const std::string& ownNotes);
void MainBodrelRememberWinemakerNotes(const std::string& ownNotes);
// The memo's text as the wine's own notes, in stored form.
std::string MainBodrelWinemakerNotesFromMemo();
// The winery details to store with the shown wine: "*" (as they are) unless
// the user changed the details memo.
std::string MainBodrelWineryDetailsFromPage();
// The maturity word and its text colour for a maturity colour; empty word
// for none.
std::string MaturityWord(uint32_t colour, bool& whiteText);

// Clearing.
void MainBodrelPageClear();
void MainBodrelFieldsClear();
void MainBodrelClearNotesMemos();
void MainBodrelClearLabelImage();
void MainAddWineClearLabelImage();
void MainAddWineClearWineryDetails();
void MainFocusPageField();
void MainWineLogShow(const std::string& text);

// The label picture file of a wine: the images folder, the country code,
// a blank, its names and ".jpg", as one plain file name.
std::string PagesPictureFile(const std::string& countryCode, const TBodrel& record);

}  // namespace drovel

#pragma once
// The record commands of the wine pages: adding a wine, taking a bottle
// out with its confirmation, saving the changes of the shown record, and
// the filters they build from the page records.
#include <functional>
#include <string>

#include "common/DrovelTypes.h"
#include "common/MainFilters.h"

namespace drovel {

// Filters from records.
void MainBodrelPageFilter(TWineFilter& filter);
void MainFilterClearUserFields(TWineFilter& filter);
// The basic filter of the Bodrel page's record.
void MainBodrelRecordToFilter(TWineFilter& filter);
// Drops the saved search filter; the last filter becomes blank.
void MainClearSavedFilter();
// The Bodrel record no longer names a price-service wine; the saved
// filter is dropped.
void MainClearBodrelSearch();
// The Add Wine record no longer names a price-service wine (the guide's
// country changed).
void MainClearAddWinePriceId();
void MainAddWinePageFilterBasic(TWineFilter& filter);
// The basic filter with the rest of the Add Wine record: what the Add Wine
// grid lists.
void MainAddWinePageFilter(TWineFilter& filter);

// Adding.
void PagesAddWineButtonClick();
int AddWineAddWineLocked();
int AddWineAddBottlesLocked();
int AddWineAddWine(bool readPage);
int AddWineAddBottlesOfShownWine();

// Taking out and saving.
void PagesDrovelOrModifyButtonClick();
void MainSaveCurrentRecord();
void MainDrovelOrModify(bool noTagChosen, bool confirm, bool noQuestions);
void MainDrovelOneBottle(const std::string& file, TBodrel& record, int n, int bottle, bool noTagChosen, bool confirm,
                         bool noQuestions);
void MainSaveModifiedRecord(bool noTagChosen, bool confirm);
bool MainWineryRenameQuestion(const std::string& stored, const std::string& shown);
// The empty shown record offered for deletion; true when it went.
bool MainDeleteShownRecord();

// The parameters and results of one take-out confirmation.
class TConfirmDrovelClass {
 public:
  TConfirmDrovelClass();
  void Clear() {}
  // True to go on.
  bool ConfirmPopup();

  int PromptNumber = 0;
  std::string Message;
  int CancelShown = 0;
  std::string FieldCaption = "Date Droveled";
  std::string FieldValue;
  std::string ResultValue;
  std::string NoteTarget;
  std::string NoteText;
};
// The note target and text of the last confirmation, offered again.
inline std::string ConfirmDrovelLastTarget;
inline std::string ConfirmDrovelLastNote;

}  // namespace drovel

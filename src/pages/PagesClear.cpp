/*
 * Empties the wine pages, wholly or in part. The two button handlers take MainCommandLock and then
 * act on MainPageNumber, where 0 is the Search page, 1 the Bodrel page and 2 the Add Wine page.
 * The partial clears read the fields they keep, run the full clear and put the texts back, so the
 * order of those steps matters. Clearing the Add Wine page goes through MainClearAddWineFields,
 * which resets the record first and the page afterwards.
 */
#include "pages/PagesClear.h"

#include "bodrel/BodrelFields.h"
#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/RulesSlots.h"
#include "common/SettingsBodrel.h"
#include "common/Slots.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefDetails.h"
#include "guide/RefInit.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainView.h"
#include "mainwindow/SearchPage.h"
#include "mainwindow/WineGrid.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesFieldHandlers.h"
#include "pages/PagesFields.h"
#include "pages/PagesPick.h"
#include "pages/PagesView.h"
#include "pages/RecordCommands.h"

namespace drovel {

void MainClearAddWineFields() {
  TBodrel& add = MainAddWineRecord;
  add = BlankBodrel;
  add.Data.Purchased = TodayText;
  add.Data.Qty = 1;
  add.Data.QtyPerCase = 12;
  // Entries 0 to 9 of the defaults go to the ten user fields, and a shorter list fills only the
  // first ones. Entries 10 and 11 are the two user notes, set only when the list has at least
  // twelve entries.
  for (size_t i = 0; i < 10 && i < UserFieldDefaults.size(); ++i)
    IOBodrelSetField(std::string(), add, fid::UserFields[i], UserFieldDefaults[i], 0);
  if (UserFieldDefaults.size() > 11) {
    IOBodrelSetField(std::string(), add, fid::UserNotes1, StrSlashNToCRLF(UserFieldDefaults[10]), 0);
    IOBodrelSetField(std::string(), add, fid::UserNotes2, StrSlashNToCRLF(UserFieldDefaults[11]), 0);
  }
  add.Wine.TypeBits = 0;
  LogTrace("-- MainClearAddWineFields Add Dropdown Labels");
  FieldAddWineLabel.SetCsv(StrListToCsv(RefLabelDropDown));
  LogTrace("-- MainClearAddWineFields 4");
  TMainLockScope lock(MainUpdateLock);
  // The record is already reset at this point; when the update lock is held elsewhere, only the
  // page is left as it was.
  if (!lock.First()) return;
  PageSetText("AddWineWinemakerNotes", "");
  MainAddWineClearWineryDetails();
  MainPageWineryEmail[MainPageNumber % 3].clear();
  MainPageWineryWeb[MainPageNumber % 3].clear();
  MainAddWineClearLabelImage();
  MainDisplayAddWinePageRecord();
  LogTrace("-- MainClearAddWineFields 6");
}

void ClearAll() {
  LogTrace("ClearAll: Start");
  PageSetText("LabelAddwinePeak", "Peak");
  MainClearSavedFilter();
  MainClearAddWineFields();
  RefClearWineryCache(std::string());
  MainRefreshButtons();
  MainAddWineGuideRows = 500;
  TWineGrid& grid = MainAddWineGrid();
  IOBodrelGridHeadings(&grid, AddWineColumnListText());
  grid.SetRowCount(2);
  MainTypedBarcode.clear();
  MainAddWineAutofitPending = true;
  PageSetEnabled("ButtonAddwineConsensus", false);
  MainFocusPageField();
  LogTrace("ClearAll: MainStartBgndDisplay .2");
  MainRequestDisplaySoon();
}

void AddWineClearFields() {
  LogTrace("AddWineClearFields");
  ClearAll();
}

// Both texts are taken before MainClearAllPages empties the fields they come from.
void ClearSome() {
  LogTrace("ClearSome");
  const std::string winery = FieldBodrelWinery.Text(), country = PageText("sFieldBodrelCountry");
  MainClearAllPages();
  PageSetText("BodrelWineryDetailsMemo", "");
  FieldBodrelWinery.SetText(winery);
  PageSetText("sFieldBodrelCountry", country);
}

void MainClearForSearch() {
  MainAddWineGuideRows = 500;
  // Read ahead of the clear, so that it tells whether the page held a wine when the button was
  // pressed.
  const bool held = MainAddWineEditState != 0;
  PageSetText("LabelAddwinePeak", "Peak");
  const std::string winery = FieldAddWineWinery.Text(), region = FieldAddWineRegion.Text(),
                    country = PageText("sAddWineCountry");
  MainClearAddWineFields();
  FieldAddWineWinery.SetText(StrDecodeLine(winery));
  FieldAddWineRegion.SetText(StrDecodeLine(region));
  PageSetText("sAddWineCountry", StrDecodeLine(country));
  // With a wine held and a picked winery known, the guide is searched with a filter made from the
  // page's fields. The fields were restored just above, so the filter is built from the kept
  // winery, region and country. The notes are filled only when the search reports a result above
  // zero.
  if (held && !LastPickedWine.Wine.Names.Winery.empty()) {
    MainAddWineClearWineryDetails();
    TWineFilter filter;
    MainAddWinePageFilterBasic(filter);
    TBodrel found = BlankBodrel;
    if (CallUpOr(RulesSlots.IOBodrelSearch, 0, std::string(), found, TSearchCallback(), filter, 0, 65499, 0,
                 SearchSourceGuide) > 0)
      PageSetText("AddWineNotes1", StrSlashNToCRLF(IOBodrelGetField(std::string(), found, FieldIDByName("Winery Notes"))));
  }
  MainRequestDisplaySoon();
  MainFocusPageField();
}

void MainQueueClearForSearch() { MainRunOrDefer([] { MainClearForSearch(); }); }

void MainShowBodrelSearchTab() { PageSetTabIndex("BodrelNotesPages", 0); }
void MainShowAddWineSearchTab() { PageSetTabIndex("AddWineNotesPages", 0); }

namespace {
// Whether the page's tab is the one the window shows (headless: the
// current page is).
bool PageTabShown(int page) {
  return MainTabToPage(CallUpOr(MainView.CurrentTab, MainPageToTab(MainPageNumber))) == page;
}
}  // namespace

void MainResetCurrentPage() {
  BgndResetFillContinuation();
  switch (MainPageNumber) {
    case 0:
      MainSearchPageReset();
      break;
    case 1:
      // The clearing below includes display steps that may be guarded by this lock, as in
      // MainClearAddWineFields, so it is reset first.
      MainLockReset(MainUpdateLock);
      // A food match or a saved search would keep the collection hidden.
      MainClearSavedFilter();
      MainBodrelPageClear();
      if (PageTabShown(1)) {
        IniSetDates();
        MainShowBodrelSearchTab();
        PageSetText("sFieldBodrelSearch", "");
        MainFocusPageField();
      }
      break;
    case 2:
      // Leaves before anything on the page is cleared.
      if (!RefCheckVintageFile()) return;
      MainLockReset(MainUpdateLock);
      ClearAll();
      if (PageTabShown(2)) {
        MainShowAddWineSearchTab();
        PageSetText("sFieldAddWineSearch", "");
        MainFocusPageField();
      }
      break;
    default:
      break;
  }
  MainBgndClearRequests();
  CursorResetWait();
}

void MainPagesChangedHook() {
  DoMainWinePagesChange();
  if (MainPageNumber != 0) MainProcessMessages();
}

void PagesClearAllClick() {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  // The reset handles pages 0, 1 and 2 only, so from page 5 the window first moves to the Add Wine
  // page; otherwise nothing would be cleared.
  if (MainPageNumber == 5) MainShowPage(MainPageToTab(2), false);
  MainResetCurrentPage();
}

void PagesClearMostClick() {
  // Must come before the lock: PagesClearAllClick takes the same one, and would find itself not
  // the first holder and return without clearing.
  if (MainPageNumber == 0) return PagesClearAllClick();
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  BgndResetFillContinuation();
  if (MainPageNumber == 5) MainShowPage(MainPageToTab(2), false);
  if (MainPageNumber == 1) {
    ClearSome();
    MainTagTyped = false;
    MainFocusPageField();
  } else if (MainPageNumber == 2) {
    // The clear goes through MainRunOrDefer and may therefore run after this handler; it sets the
    // focus itself when it is done.
    MainQueueClearForSearch();
    MainFocusPageField();
  }
}

bool MainCycleRegionDisplay() {
  const std::string& f = RegionFormat;
  // The steps run from empty to S, R, C and back to empty; any other value becomes C. Starting
  // from R, for example, the format becomes C and the message is the one on the country code.
  // Since f refers to RegionFormat itself, it shows the new value after this line, and the text
  // below is chosen from that.
  RegionFormat = f.empty() ? "S" : f == "S" ? "R" : f == "R" ? "C" : f == "C" ? "" : "C";
  const char* text = RegionFormat == "C"   ? "Country code will be displayed in the region name"
                     : RegionFormat == "S" ? "Only the sub region will be displayed in the region name"
                     : RegionFormat == "R" ? "Only the major region will be displayed in the region name"
                                           : "Country code will not be displayed in the region name";
  return ConfirmOK(27, text);
}

}  // namespace drovel

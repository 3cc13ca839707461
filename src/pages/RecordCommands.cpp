/*
 * Runs the commands that change the open bodrel: adding wine, taking out one bottle and saving
 * edits to the shown record, and builds the search filters these pages share. The add button picks
 * its action by page and ends in AddWineAddWine, which merges into stock held or makes a new
 * record. The other button goes through MainDrovelOrModify, where MainBodrelEditState decides
 * between a take-out (1) and a save (2). Page boxes are read into MainAddWineRecord or
 * MainBodrelRecord before use, and a stored record is read back and matched by wine name before it
 * is overwritten by a take-out or save.
 */
#include "pages/RecordCommands.h"

#include <algorithm>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/RecordLineForm.h"
#include "bodrel/Undo.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/RacksSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/SettingsWindow.h"
#include "common/Sounds.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefDetails.h"
#include "guide/RefRegions.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/MainEvents.h"
#include "pages/PagesClear.h"
#include "pages/PagesDeletion.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesFields.h"
#include "pages/PagesGrid.h"
#include "pages/PagesStandins.h"
#include "pages/PagesView.h"

namespace drovel {

namespace {

// Counts are stored as int16_t. Sums are made in int and checked against this limit before they
// are narrowed, so a merge of 9990 and 20 bottles is refused as 10010.
constexpr int MaxBottles = 9999;
const char* const TooManyBottles = "You cannot have more than 9999 bottle(s) per record";
const char* const Reselect = "Please reselect the wine and drovel it again";

int8_t CurrentYearByte() { return IOBodrelYearToByte(DateCurrentYear()); }

bool SameWine(const TBodrel& a, const TBodrel& b) { return StrSameText(IOBodrelWineName(a), IOBodrelWineName(b)); }

// The bottle that carries the tag; -1 when none does.
int BottleCarrying(const TBodrel& record, const std::string& tag) {
  // Without this an empty tag would match the first untagged bottle met.
  if (tag.empty()) return -1;
  // Bottles count from 0 and the search runs from the last one down, so of two bottles with the
  // same tag the higher numbered one is found.
  for (int b = record.Data.Qty - 1; b >= 0; --b)
    if (StrSameText(IOBodrelGetField(std::string(), record, fid::TagN, b), tag)) return b;
  return -1;
}

// Looks through twelve option slots in a row: AddDates passes 20 for the add page (slots 20 to 31)
// and 0 for the bodrel page (slots 0 to 11).
bool OptionShows(int first, int field) {
  for (int n = first; n < first + 12; ++n)
    if (FieldIDByName(MainOptionFieldName(n)) == field) return true;
  return false;
}

// Dates of an add that the page does not show are the add's own.
void AddDates(TBodrel& r, int firstOption) {
  if (!OptionShows(firstOption, fid::Purchased)) r.Data.Purchased.clear();
  if (!OptionShows(firstOption, fid::DateAdded)) r.Data.DateAdded.clear();
  if (!OptionShows(firstOption, fid::DateDroveled)) r.Data.DateDroveled.clear();
  // Purchased and DateAdded end up filled, with today when hidden or left empty; DateDroveled may
  // stay empty, as an added bottle has not gone yet.
  if (r.Data.Purchased.empty()) r.Data.Purchased = TodayText;
  if (r.Data.DateAdded.empty()) r.Data.DateAdded = TodayText;
}

// The record's own text wins and the guide's is used only when there is none. AddWineAddWine
// compares the page's box with this result, so a guide text that is merely displayed is not stored
// as if the user had entered it.
std::string KnownWineryDetails(const TBodrel& r) {
  std::string known = IOBodrelGetWineryDetails(std::string(), r);
  if (known.empty()) known = RefWineryDetailsText(r, false);
  return known;
}

// What a stored note says: the page shows its double quotes as apostrophes,
// and line breaks of either kind and outer blanks say nothing.
std::string NoteSays(const std::string& stored) {
  std::string says = LineBreaksAsSlashN(StrTrim(stored));
  std::replace(says.begin(), says.end(), '"', '\'');
  return says;
}

// The note an add into stock held leaves, in its stored form. The page's
// note joins the stored one under a dated heading only when both say
// something and say it differently; otherwise the stored note stays as it
// is, or becomes the page's when it says nothing. The page shows the
// stored note, so comparing the texts as they are would join a note to
// itself on every add.
std::string MergedNote(const std::string& stored, const std::string& pageText) {
  // The page text first goes through the same encoding as a stored note, so that both sides are
  // compared in one form. Stored "Plum" with "Plum" on the page stays "Plum"; an empty stored note
  // becomes "Plum"; stored "Plum" with "Oak" on the page gives Plum, the heading, then Oak.
  const std::string page = IOBodrelNotesFromLine(StrEncodeLineKeepBreaks(pageText));
  const std::string held = NoteSays(stored), added = NoteSays(page);
  if (added.empty() || held == added) return stored;
  if (held.empty()) return StrTrim(page);
  return StrTrim(stored) + "\r\n----Notes for wine added " + TodayText + " start here----\r\n" + StrTrim(page);
}

// The number added is the new count less the stock held before: 6 held and 9 now reads as 3
// bottles added, new total 9. Since bottles count from 0, the old stock is also the index of the
// first bottle beyond it, and that bottle is described.
void AddWineAddedMessage(const TBodrel& w, int before) {
  const int added = w.Data.Qty - before;
  const std::string description = IOBodrelBottleDescription(std::string(), w, before, added == 1 ? 1 : 0);
  std::string text = description + "\n\n... added to your bodrel.\n\nNew total is " + StrFromInt(w.Data.Qty) +
                     " bottle(s)";
  text = (added == 1 ? std::string("One bottle of ") : StrFromInt(added) + " bottles of ") + text;
  MainProcessMessages();
  MainStatusText(text);
  ConfirmMsg(22, text);
}

// Goes by the file name after the last slash, whatever the folder; a path without a slash is
// compared whole.
bool IsShoppingList() {
  const std::string& f = OpenBodrelFile;
  const size_t slash = f.find_last_of('/');
  return StrSameText(slash == std::string::npos ? f : f.substr(slash + 1), "Wine Clipboard.bxt");
}

// Shared ending of both the merge and the new record, run also when the tag editor was cancelled
// or the bodrel was full. The early returns of AddWineAddWine skip it. It leaves no record
// selected on the bodrel page.
void AfterAdd(int16_t keepQty) {
  LogTrace("--- AddWineAddWine: After ConfirmOK");
  // A merge has put the total into the add record. With 6 held and 3 added it holds 9 here, and
  // the page's own count of 3 is put back.
  MainAddWineRecord.Data.Qty = keepQty;
  IOBodrelAddToDropdowns(std::string(), MainAddWineRecord);
  LogTrace("--- AddWineAddWine: Field lists updated");
  PagesSortBodrel();
  LogTrace("--- AddWineAddWine: Sorted");
  PagesRedisplayBodrelGrid();
  MainBusyOn();
  IOBodrelFlushPendingRecord();
  MainBusyOff();
  MainSetBodrelEditState(0);
  MainBodrelRecordNo = 0;
  BodrelGridRow = 0;
  LogTrace("--- AddWineAddWine: Done");
}

// Passing the last hit as start makes the search go on past it. A result of 0 or less means no
// further match.
int SearchBodrel(TBodrel& result, TWineFilter& filter, int start) {
  return CallUpOr(RulesSlots.IOBodrelSearch, 0, std::string(), result, TSearchCallback(), filter, start, 0, 0,
                  SearchSourceBodrel);
}

// The record holds encoded names and the drop-down lists hold plain text, hence the decoding. Each
// name goes to the lists of both the add page and the bodrel page.
void AddToNameLists(const TBodrel& r) {
  for (auto* pair : {&FieldAddWineWinery, &FieldBodrelWinery}) pair->AddIfUnique(StrDecodeLine(r.Wine.Names.Winery));
  for (auto* pair : {&FieldAddWineLabel, &FieldBodrelLabel}) pair->AddIfUnique(StrDecodeLine(r.Wine.Names.Label));
  for (auto* pair : {&FieldAddWineVariety, &FieldBodrelVariety})
    pair->AddIfUnique(StrDecodeLine(r.Wine.Names.Variety));
  for (auto* pair : {&FieldAddWineRegion, &FieldBodrelRegion}) pair->AddIfUnique(StrDecodeLine(r.Wine.Names.Region));
}

}  // namespace

// ---- Filters.

namespace {
// The record's details, stock and rack places as conditions; a named wine
// is not narrowed by its merit or value.
void DetailsToFilter(const TBodrel& r, TWineFilter& f) {
  f.Wine.Best = r.Wine.Best;
  f.Wine.Merit = r.Wine.Merit;
  f.Wine.Alcohol = r.Wine.Alcohol;
  f.Wine.RatingByte = r.Wine.RatingByte;
  f.Wine.Value = r.Wine.Value;
  f.Data.Qty = r.Data.Qty;
  f.Data.Price = r.Data.Price;
  f.Data.ActualCost = r.Data.ActualCost;
  f.Data.Barcode = r.Data.Barcode;
  f.Data.SKU = r.Data.SKU;
  f.Data.UserFields = r.Data.UserFields;
  f.Data.RackNames = r.Data.RackNames;
  f.Data.RackCols = r.Data.RackCols;
  f.Data.RackRows = r.Data.RackRows;
  // A region alone does not count as a name here, so a record with nothing but a region is still
  // narrowed by merit and value.
  if (!r.Wine.Names.Winery.empty() || !r.Wine.Names.Label.empty() || !r.Wine.Names.Variety.empty()) {
    f.Wine.Merit = 0;
    f.Wine.Value = 0;
  }
}
}  // namespace

void MainBodrelPageFilter(TWineFilter& f) {
  // A saved filter replaces the page's conditions entirely; the record and the boxes are not
  // looked at then.
  if (MainSavedFilter) {
    f = *MainSavedFilter;
    return;
  }
  MainRecordToFilter(MainBodrelRecord, f);
  MainFilterNamesAsTyped(f, 1);
}

// Unlike MainBodrelPageFilter this ignores the saved filter and does not apply the names as typed.
void MainBodrelRecordToFilter(TWineFilter& f) { MainRecordToFilterBasic(MainBodrelRecord, f); }

void MainFilterClearUserFields(TWineFilter& f) { f.Data.UserFields.fill(std::string()); }

// Setting MainLastFilterPage back to 0 is what lets KeepLastFilter store page filters again; while
// it is non-zero they are dropped.
void MainClearSavedFilter() {
  MainSavedFilter.reset();
  MainLastFilter = BlankFilter;
  MainLastFilterPage = 0;
}

void MainClearBodrelSearch() {
  MainBodrelRecord.Wine.KvlWineID = 0;
  MainClearSavedFilter();
}

namespace {
// A list filter held for a page (the food match's) stays until the saved
// filters are cleared; a page's own filter does not replace it.
void KeepLastFilter(const TWineFilter& f) {
  if (MainLastFilterPage == 0) MainLastFilter = f;
}
}  // namespace

void MainClearAddWinePriceId() { MainAddWineRecord.Wine.KvlWineID = 0; }

// Takes just the names, vintage, type and user fields. AddWineAddWine searches the stock with it,
// so a wine already held is found even when its region, price or merit differs from the page.
void MainAddWinePageFilterBasic(TWineFilter& f) {
  const TBodrel& r = MainAddWineRecord;
  f = BlankFilter;
  f.Wine.Names.Winery = r.Wine.Names.Winery;
  f.Wine.Names.Label = r.Wine.Names.Label;
  f.Wine.Names.Variety = r.Wine.Names.Variety;
  f.Wine.Vintage = f.Wine.GuideVintage = r.Wine.Vintage;
  // A wine with no type set keeps the blank filter's type bits instead of making "no type" a
  // condition.
  f.Wine.TypeBits = r.Wine.TypeBits ? r.Wine.TypeBits : f.Wine.TypeBits;
  f.Data.UserFields = r.Data.UserFields;
  PageFilters[2] = f;
  KeepLastFilter(f);
}

void MainAddWinePageFilter(TWineFilter& f) {
  MainAddWinePageFilterBasic(f);
  f.Wine.Names.Region = MainAddWineRecord.Wine.Names.Region;
  DetailsToFilter(MainAddWineRecord, f);
  MainFilterNamesAsTyped(f, 2);
  // The page's own filter is stored before a saved one may replace it, so PageFilters keeps what
  // the page says while the caller gets the saved filter.
  PageFilters[2] = f;
  if (MainSavedFilter) f = *MainSavedFilter;
  KeepLastFilter(f);
}

// ---- Adding.

void PagesAddWineButtonClick() {
  // With no bodrel open the user may open one here. The add page is shown either way, and the
  // command goes on only if a bodrel is open by then, which means it adds from that page.
  if (!BodrelIsOpen) {
    ConfirmMsgText("Open a Bodrel before adding a wine to it");
    if (MainOpenBodrelDialog()) MainOpenWebBodrelDialog(false);
    MainShowPage(2, false);
    if (!BodrelIsOpen) return;
  }
  IniSetDates();
  if (MainSampleBodrelBusy()) return;
  int result = 0;
  // On page 0 the button searches for the text, on page 1 it adds bottles of the shown wine, and
  // elsewhere it adds the wine on the add page.
  if (!MainReadOnlyBodrelRefused()) {
    LogTrace("Addwine 1");
    if (MainPageNumber == 0) {
      const std::string text = PageText("SearchFor");
      if (StrTrim(text).empty())
        ConfirmMsgText("Please enter a few letters of the wine name");
      else
        SearchCountryClick(text, false);
    } else if (MainPageNumber == 1) {
      result = AddWineAddBottlesLocked();
    } else {
      result = AddWineAddWineLocked();
    }
    LogTrace("Addwine 2");
    // A positive result is the number of the record written. On 0 (cancelled, refused, or put on
    // the shopping list) the page keeps its contents. Clearing needs an explicit "Y", while column
    // sizing is on unless the setting is "N".
    if (result > 0) {
      if (AutoClearAddWineFields == "Y")
        MainResetCurrentPage();
      else if (AutosizeBodrelColumns != "N")
        GridAutoFitAllColumns(1);
    }
    LogTrace("Addwine 3");
  }
  CursorResetWait();
}

// Dialogs and MainProcessMessages let further clicks in while an add is under way. The lock turns
// such a second command away with 0.
int AddWineAddWineLocked() {
  TMainLockScope lock(MainCommandLock);
  return lock.First() ? AddWineAddWine(true) : 0;
}

// Takes the same lock as the plain add. The function it runs must therefore call AddWineAddWine
// directly, since the locked form would find the lock taken and return 0.
int AddWineAddBottlesLocked() {
  TMainLockScope lock(MainCommandLock);
  return lock.First() ? AddWineAddBottlesOfShownWine() : 0;
}

// Reads and completes the page's record, asks about a missing type or count, then looks for the
// wine in stock and either merges into the record the user accepts or makes a new one. Returns the
// number of the record written and 0 otherwise. With readPage false the caller's MainAddWineRecord
// is used without the reads that depend on it.
int AddWineAddWine(bool readPage) {
  TBodrel& add = MainAddWineRecord;
  // The boxes as the user left them: a count typed just before the button
  // may not have reached the record yet, and is checked below.
  if (readPage) MainReadAddWinePage(false);
  AddDates(add, 20);
  const std::string details = PageText("AddWineWineryDetails");
  if (StrTrim(details) != StrTrim(KnownWineryDetails(add))) {
    IOBodrelSetWineryDetails(std::string(), add, details, false);
    add.WineryDetailsText = details;
  }
  TWineFilter filter;
  MainAddWinePageFilterBasic(filter);
  LogTrace("AddWineAddWine:" + StrFromInt(PagesGridRowCount(1)));
  LogTrace("Wine: " + IOBodrelWineName(add));
  // Noted now because a merge overwrites add.Data with the total; this is both the number of
  // bottles added and the count AfterAdd puts back.
  const int16_t keepQty = add.Data.Qty;
  MainAddWineEditState = 2;
  MainRefreshButtons();
  if (PageAmount(PageText("sAddWineValue")) == 0 && add.Data.Price > 0)
    PageSetText("sAddWineValue", StrFromFloatDecimals(add.Data.Price, 2));
  // A wine of a variety the guide knows takes the type of its first wine.
  if (add.Wine.TypeBits == 0 && !StrTrim(FieldAddWineVariety.Text()).empty()) {
    TWineFilter byVariety = BlankFilter;
    byVariety.Wine.Names.Variety = StrEncodeLine(StrCommaSpaced(FieldAddWineVariety.Text()));
    TBodrel guideWine = BlankBodrel;
    if (CallUpOr(RulesSlots.IOBodrelFindNext, 0, std::string(), guideWine, TSearchCallback(), byVariety, 0, 1, 1,
                 SearchSourceGuide) > 0) {
      // The type goes to the page's buttons and is read back from there, so page and record agree
      // on it.
      MainAddWineShowTypeButtons(guideWine.Wine.TypeBits);
      MainReadAddWinePage(true);
    }
  }
  // Built a second time because the type may have been filled in from the guide since the first.
  MainAddWinePageFilterBasic(filter);
  if (add.Wine.TypeBits == 0 &&
      !ConfirmOK(17, "CAUTION: You have not set a wine type for this wine!\n\nUnless you do this some graphs and "
                     "reports will not function correctly.\nClick on one of the bottles in the top left-hand corner "
                     "to set the wine type")) {
    add.RecordID = 0;
    return 0;
  }
  if (add.Data.Qty > MaxBottles) {
    ConfirmMsgText(TooManyBottles);
    MainAddWineEditState = 1;
    return 0;
  }
  // An empty box or a 0 typed: a record without stock only when meant.
  if (add.Data.Qty <= 0 &&
      !ConfirmOK(0, "No bottles are entered for " + StrDecodeLine(IOBodrelWineName(add)) +
                        ".\n\nAdd it to your bodrel without stock?")) {
    MainAddWineEditState = 1;
    return 0;
  }
  // A shopping list takes a copy of the record straight away, with no question about stock held
  // and no tags or rack places to hand out. It returns 0, so the button leaves the page filled.
  if (IsShoppingList()) {
    TBodrel copy = add;
    IOBodrelAddOrMergeRecord(std::string(), copy);
    PagesSortBodrel();
    PagesRedisplayBodrelGrid();
    const std::string text = IOBodrelBottleDescription(std::string(), copy, 1, 1) + "\n\n... added to your Shopping List";
    MainStatusText(text);
    ConfirmMsg(22, text);
    return 0;
  }

  // Zero sets no condition on value, so a wine held is found whatever it is worth.
  filter.Wine.Value = 0;
  TBodrel w = BlankBodrel;
  int n = 0, start = 0;
  // Offers the matching records one by one. Yes takes the record, No moves on past it, and any
  // other answer gives up the whole add. With matches at 4 and 9, No then Yes merges into 9; No to
  // both leaves n at 0 and a new record is made.
  for (;;) {
    const int found = SearchBodrel(w, filter, start);
    if (found <= 0) break;
    const std::string question = StrFromInt(w.Data.Qty) + " bottle(s) of " +
                                 IOBodrelBottleDescription(std::string(), w, 0, 1) +
                                 "\n\n... is already in your bodrel.\n\nDo you want to add to existing stock record";
    const int answer = ConfirmYesNo(18, question, false);
    if (answer == mrYes) {
      n = found;
      break;
    }
    if (answer != mrNo) {
      MainStatusText(std::string());
      MainAddWineEditState = 1;
      add.RecordID = 0;
      return 0;
    }
    add.RecordID = 0;
    start = found;
  }

  int result = 0;
  if (n > 0) {
    IOBodrelReadRecord(std::string(), w, n);
    const int oldStock = w.Data.Qty;
    if (oldStock + add.Data.Qty > MaxBottles) {
      ConfirmMsgText(TooManyBottles);
      MainAddWineEditState = 1;
      return 0;
    }
    // The new price is the average weighted by bottles: 6 at 10 and 3 at 16 make 108, which
    // divided by 9 gives 12. The sum is taken before the page is read again and before add.Data is
    // replaced, as it needs both counts and both prices.
    const float total = float(w.Data.Qty) * w.Data.Price + float(add.Data.Qty) * add.Data.Price;
    if (readPage) MainReadAddWinePage(false);
    const int16_t addQty = keepQty;
    add.RecordID = int16_t(n);
    const std::string pageNote1 = PageText("AddWineNotes1"), pageNote2 = PageText("AddWineNotes2");
    // The merged record has its wine details from the page, but tags, rack places, dates and notes
    // from the stored record; of the stock data only count and price are changed here. Copying the
    // page's data instead would lose the places of the bottles already held.
    TBodrelData data = w.Data;
    data.Qty = int16_t(addQty + w.Data.Qty);
    // Nothing to average when no bottle is counted: the stored price stays.
    if (data.Qty > 0) data.Price = total / float(data.Qty);
    add.Data = data;
    w = add;
    w.Wine.RefYr = CurrentYearByte();
    w.Data.CountryCode = IniValidCountryCode(w.Data.CountryCode);
    {
      // The memos on the page are rewritten under the update lock. If an update is already
      // running, the stored notes stay as they are and the page is not touched.
      TMainLockScope lock(MainUpdateLock);
      if (lock.First()) {
        for (auto [note, memo, page] : {std::tuple{&w.Data.UserNotes1, "AddWineNotes1", pageNote1},
                                        std::tuple{&w.Data.UserNotes2, "AddWineNotes2", pageNote2}}) {
          *note = MergedNote(*note, page);
          if (!NoteSays(*note).empty()) PageSetText(memo, StrSlashNToCRLF(IOBodrelNotesToLine(*note)));
        }
      }
    }
    bool go = true;
    // The tag editor is passed over only when TagEnable starts with D and no bottle of the record
    // has a tag. Otherwise it opens for the bottles that are new, the total less the old stock.
    if (!(StrStartsText("D", TagEnable) && RackCountTaggedBottles(w) == 0))
      go = PagesTagEditTags(w, 21, 2, 2, w.Data.Qty - oldStock, std::string(), 0);
    if (!go) {
      add.RecordID = 0;
    } else {
      IOBodrelSetModifiedToday(w);
      if (w.Data.Purchased.empty()) w.Data.Purchased = TodayText;
      IOBodrelModifyRecord(std::string(), w, n, BlankBodrel, w.WineryDetailsText, "*", false);
      PagesFireRules("Added", n);
      AddWineAddedMessage(w, oldStock);
      result = n;
    }
  } else {
    TBodrel r = add;
    if (r.Data.Purchased.empty()) r.Data.Purchased = TodayText;
    r.RecordID = 0;
    // Tags and places belong to single bottles, so a new record starts without them.
    r.Data.Tags.clear();
    r.Data.RackNames.clear();
    r.Data.RackCols.clear();
    r.Data.RackRows.clear();
    // The picture is the one of the page in front; a page number outside 0 to 2 falls back to the
    // add page's.
    r.Data.Image = MainPagePictureFile[MainPageNumber >= 0 && MainPageNumber < 3 ? MainPageNumber : 2];
    LogTrace("AddWineAddWine: Create a new record");
    TBodrel inGuide = BlankBodrel;
    TWineFilter guideFilter = filter;
    // Names go into the add page's drop-down lists only when the guide has no such wine.
    if (CallUpOr(RulesSlots.IOBodrelSearch, 0, std::string(), inGuide, TSearchCallback(), guideFilter, 0, 0, 0,
                 SearchSourceGuide) <= 0) {
      FieldAddWineWinery.AddIfUnique(FieldAddWineWinery.Text());
      FieldAddWineLabel.AddIfUnique(FieldAddWineLabel.Text());
      FieldAddWineVariety.AddIfUnique(FieldAddWineVariety.Text());
      FieldAddWineRegion.AddIfUnique(FieldAddWineRegion.Text());
    }
    if (readPage) {
      MainReadAddWinePage(false);
      // Reading the page again replaces the whole record, so the picture and the dates settled
      // above are carried across, and the tags and places have to be cleared once more. A date
      // goes back only where the page left it empty.
      const std::string image = r.Data.Image;
      const std::string purchased = r.Data.Purchased, added = r.Data.DateAdded;
      r = MainAddWineRecord;
      r.RecordID = 0;
      r.Data.Tags.clear();
      r.Data.RackNames.clear();
      r.Data.RackCols.clear();
      r.Data.RackRows.clear();
      r.Data.Image = image;
      if (r.Data.Purchased.empty()) r.Data.Purchased = purchased;
      if (r.Data.DateAdded.empty()) r.Data.DateAdded = added;
    }
    // The id survives only if the second user field contains 750 anywhere in its text, so "1750"
    // keeps it as well; otherwise it is set to 0.
    if (IOBodrelGetField(std::string(), r, fid::UserField2).find("750") == std::string::npos)
      IOBodrelSetField(std::string(), r, fid::KvlWineID, "0", 0);
    r.Data.WinemakerNotes = PageText("AddWineWinemakerNotes");
    LogTrace("AddWineSave:Adding Wine to new record");
    bool go = true;
    if (StrStartsText("D", TagEnable))
      MainBeepAdd();
    else
      go = PagesTagEditTags(r, 21, 2, 2, r.Data.Qty, std::string(), 0);
    if (go) {
      r.Data.Modified = r.Data.Purchased;
      const int added = IOBodrelAddRecord(std::string(), r, r.WineryDetailsText, "*");
      // A negative number means no record was added. The result stays 0, so the button does not
      // clear what was typed.
      if (added < 0) {
        ErrorReport(322, "This bodrel is FULL.\nPlease remove entries with zero stock (See Bodrel,Remove) or create "
                         "a new bodrel.");
        MainAddWineEditState = 1;
        MainRefreshButtons();
      } else {
        // Read back by its number so that the message describes the record as it was stored.
        IOBodrelReadRecord(std::string(), r, added);
        LogTrace("AddWineSave:Added Record " + StrFromInt(added));
        PagesFireRules("Added", added);
        AddWineAddedMessage(r, 0);
        result = added;
      }
    }
  }
  AfterAdd(keepQty);
  return result;
}

// Puts the shown wine on the add page with the wanted count and lets AddWineAddWine do the rest.
// That function reads the page again, so the record has to be displayed there before the call.
int AddWineAddBottlesOfShownWine() {
  // A copy: Cancel leaves the shown record with its bottles' lists.
  TBodrel shown = MainBodrelRecord;
  const std::string fullName = IOBodrelGetField(std::string(), shown, fid::FullName);
  if (StrTrim(fullName).empty() || (shown.Wine.Names.Winery.empty() && shown.Wine.Names.Label.empty() &&
                                    shown.Wine.Names.Variety.empty())) {
    ConfirmMsgText("No wine selected");
    return 0;
  }
  // Noted before the page is read, so the choice below rests on the state in which the user left
  // the record.
  const int state = MainBodrelEditState;
  MainReadBodrelPage(false);
  shown = MainBodrelRecord;
  AddDates(shown, 0);
  // A shown stock of 0 suggests one bottle.
  int count = shown.Data.Qty ? shown.Data.Qty : 1;
  if (count > MaxBottles) {
    ConfirmMsgText(TooManyBottles);
    return 0;
  }
  // In states 0 and 1 the count on the page is the present stock and not a number to add, so the
  // user is asked for one. In other states the count on the page is taken as the number to add.
  if (state == 0 || state == 1) {
    const std::string typed = ConfirmInputBox("Adding " + fullName, "Add how many bottles?", StrFromInt(count));
    count = StrToIntClamped(typed);
    // An empty answer or a count of zero or less ends the command with nothing changed.
    if (typed.empty() || count <= 0) return 0;
    if (count > MaxBottles) {
      ConfirmMsgText(TooManyBottles);
      return 0;
    }
    if (!ConfirmOK(16, "Caution: This will add " + StrFromInt(count) + " bottle(s) of " + fullName +
                           " to your bodrel\n\nTo add a new wine, clear all fields and enter details of the new "
                           "wine before pressing the \"Add Wine\" button"))
      return 0;
  }
  // The bottles being added must not inherit the tags and rack places of those already held.
  RackClearTagsAndLocations(std::string(), shown);
  shown.Data.Qty = int16_t(count);
  shown.WineryDetailsText = MainBodrelWineryDetailsFromPage();
  MainAddWineRecord = shown;
  MainDisplayAddWinePageRecord();
  // Copied from box to box after the display call, because the merge takes its notes from the add
  // page's boxes and not from the record.
  PageSetText("AddWineNotes1", PageText("sBodrelNotes1"));
  PageSetText("AddWineNotes2", PageText("sBodrelNotes2"));
  const int result = AddWineAddWine(true);
  // Repeats what AfterAdd does, for the ways out of AddWineAddWine that do not reach it.
  MainSetBodrelEditState(0);
  MainBodrelRecordNo = 0;
  BodrelGridRow = 0;
  return result;
}

// ---- Taking out.

TConfirmDrovelClass::TConfirmDrovelClass() : FieldValue(TodayText) {}

// Returns true when the take-out may go on, and leaves the date, the note and the note's target in
// the object for the caller.
bool TConfirmDrovelClass::ConfirmPopup() {
  // Set ahead of the early returns, so a question that is not shown still yields a date, and the
  // previous note and its target.
  ResultValue = FieldValue;
  NoteText = ConfirmDrovelLastNote;
  NoteTarget = ConfirmDrovelLastTarget;
  const char state = PromptNumber ? ConfirmReminderState(PromptNumber) : 'Y';
  const bool show = (PromptNumber == 0 || state == 'Y') && ConfirmPromptsEnabled();
  // Reached when the prompt is turned off, prompts are disabled or no dialog is connected. Of the
  // remembered states only 'n', stored after a Cancel, refuses; 'y' and 'N' both let the command
  // go on.
  if (!show || !PagesView.ConfirmDrovel) return !(PromptNumber && state == 'n');
  if (ConfirmDialogLock > 0) return CancelShown == 0;  // another dialog is open: never consent to more
  CursorResetWait();
  const TConfirmDrovelAnswer answer = PagesView.ConfirmDrovel(*this);
  // A remembered Yes or No answers later questions without showing them; an
  // OK only stops showing them.
  if (PromptNumber && answer.DontShowAgain)
    ConfirmSetReminderState(PromptNumber, !answer.Ok ? 'n' : answer.Yes ? 'y' : 'N');
  // Kept after a Cancel too, so the next popup starts from the same text and target.
  ConfirmDrovelLastTarget = NoteTarget;
  ConfirmDrovelLastNote = NoteText;
  return answer.Ok;
}

void PagesDrovelOrModifyButtonClick() {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  if (MainReadOnlyBodrelRefused()) return;
  IniSetDates();
  MainSaveCurrentRecord();
}

void MainSaveCurrentRecord() {
  if (MainSampleBodrelBusy()) return;
  MainReadBodrelPage(false);
  // The page has to be read first, as the selected tag tested here is part of what was read. The
  // user's own command asks its questions, hence the last argument.
  MainDrovelOrModify(MainBodrelRecord.Data.SelectedTag.empty(), true, false);
  if (MainPageNumber == 1) MainFocusPageField();
}

bool MainDeleteShownRecord() { return MainOfferDeleteEmptyRecord(); }

// State 1 means the shown record is unedited: one bottle is taken out, or deletion is offered when
// none is left. State 2 means it was edited and is saved, unless its count is over the limit. In
// state 0 neither happens and only the page and name lists are refreshed.
void MainDrovelOrModify(bool noTagChosen, bool confirm, bool noQuestions) {
  MainBusyOn();
  if (MainBodrelEditState == 1) {
    if (MainBodrelRecord.Data.Qty == 0) {
      MainDeleteShownRecord();
    } else {
      MainDrovelOneBottle(std::string(), MainBodrelRecord, MainBodrelRecordNo, -1, noTagChosen, confirm, noQuestions);
      if (AutoClearBodrelFieldsAfterDrovel == "Y") MainBodrelRecord = BlankBodrel;
      MainDisplayBodrelPageRecord();
    }
  } else if (MainBodrelRecord.Data.Qty > MaxBottles) {
    ConfirmMsgText(TooManyBottles);
  } else if (MainBodrelEditState == 2) {
    MainSaveModifiedRecord(noTagChosen, confirm);
  }
  MainBodrelLogScrollToEnd();
  MainRefreshButtons();
  AddToNameLists(MainBodrelRecord);
  MainBusyOff();
}

// Works on s while t keeps the record as stored. Nothing is written to the record until
// IOBodrelModifyRecord near the end, so a cancelled dialog leaves the stock alone. A bottle of 0
// or more names the bottle; -1 lets the selected tag decide.
void MainDrovelOneBottle(const std::string& file, TBodrel& record, int n, int bottle, bool noTagChosen, bool confirm,
                         bool noQuestions) {
  (void)confirm;
  TBodrel s = BlankBodrel;
  IOBodrelReadRecord(file, s, n);
  const TBodrel t = s;
  // The number may by now belong to another wine, so the names must agree before a bottle is
  // taken.
  if (!SameWine(record, t)) {
    ConfirmError(std::string("Wine record does not match the wine selected\n\n") + Reselect);
    LogTrace("Error: Old Record=" + IOBodrelWineName(t));
    LogTrace("Error: Wine to drovel=" + IOBodrelWineName(record));
    return;
  }
  if (record.Data.Qty <= 0) return;
  const std::string chosenTag = record.Data.SelectedTag;
  const int tagged = RackCountTaggedBottles(t);
  int chosenBottle = bottle;
  // The caller's bottle comes before the tag. With bottle -1 and a selected tag carried by bottle
  // 2, bottle 2 is taken.
  if (chosenBottle < 0 && !chosenTag.empty()) chosenBottle = BottleCarrying(t, chosenTag);
  // A tag no bottle carries names no bottle: ask for one rather than take bottle 0.
  const bool tagDemand = tagged > 0 && bottle < 0 && chosenBottle < 0;
  if (tagDemand && !noQuestions && ConfirmPromptsEnabled()) {
    ConfirmError("Please specify a tag for this wine");
    if (MainPageNumber == 1) {
      PageSetFocus("sBodrelTag");
      PageDropDown("sBodrelTag");
    }
    return;
  }
  if (tagDemand && (chosenTag.empty() || !noQuestions)) return;

  // Registered from t, the record as it stands before this take-out.
  UndoRegisterDrovel(file, t, n);
  // A take-out changes the stock, the bottle's tag and place, the dates
  // and the history: every other field stays as stored, whatever the
  // page shows of it (a region without its country code, say). The caller
  // names the bottle and may name the day it went (a scan).
  IOBodrelReadRecord(file, s, n);
  s.Data.SelectedTag = record.Data.SelectedTag;
  s.Data.SelectedBottle = record.Data.SelectedBottle;
  s.Data.DateDroveled = record.Data.DateDroveled;
  s.Wine.RefYr = CurrentYearByte();

  const int which = chosenBottle < 0 ? 0 : chosenBottle;
  // The bottle is uncertain only when there are several, more than one of them is tagged and none
  // was chosen; the description is then asked for without the bottle's own particulars.
  const bool located = !(t.Data.Qty > 1 && tagged > 1 && chosenBottle < 0);
  const std::string description = IOBodrelBottleDescription(file, t, which, located ? 1 : 0);
  std::string clearedTag;
  bool dialogRun = false;
  // Bottles with rack places but no tags can only be told apart by place, so the user picks them
  // in the rack view. The editor works on s and may lower its count itself.
  if (chosenBottle < 0 && RackCountLocatedBottles(s) > 0 && tagged == 0) {
    dialogRun = true;
    if (!PagesTagEditTags(s, 0, 35, 0, 0,
                          "Select which bottle(s) to drovel by clicking on them in the Rack Selection view\n\nThen "
                          "press OK",
                          0)) {
      MainSetBodrelEditState(1);
      return;
    }
  }
  // Skipped after the rack view, which has already dealt with places. Otherwise the tag and place
  // of the bottle going out are emptied and the lists compacted before the count drops.
  if (!dialogRun && s.Data.Qty == t.Data.Qty) {
    const std::string tag0 = IOBodrelGetField(file, s, fid::TagN, 0);
    clearedTag = IOBodrelGetField(file, s, fid::TagN, which);
    IOBodrelSetField(file, s, fid::TagN, "", which);
    IOBodrelSetField(file, s, fid::RackName, "", which);
    IOBodrelSetField(file, s, fid::RackColumn, "", which);
    IOBodrelSetField(file, s, fid::RackRow, "", which);
    DoTagCompactBottleLists(file, s);
    // The count is still the old one here, so this applies from three bottles up. With 6 bottles
    // and the single tag on bottle 0, the tag is put back on bottle 0 and clearedTag is emptied,
    // which keeps it in the bodrel-wide list.
    if (tagged == 1 && s.Data.Qty > 2 && !tag0.empty() && IOBodrelGetField(file, s, fid::TagN, 0).empty()) {
      // The record's one tag stays on it.
      IOBodrelSetField(file, s, fid::TagN, tag0, 0);
      if (StrSameText(tag0, clearedTag)) clearedTag.clear();
    }
    s.Data.Qty = int16_t(s.Data.Qty - 1);
  }
  if (!noQuestions) {
    TConfirmDrovelClass c;
    c.PromptNumber = 15;
    c.Message = "Drovel one bottle of " + description + "?";
    c.CancelShown = dialogRun || chosenBottle < 0 ? 1 : 0;
    if (!c.ConfirmPopup()) {
      MainSetBodrelEditState(1);
      return;
    }
    // Only an asked question sets the date; with noQuestions the date given by the caller stays.
    s.Data.DateDroveled = c.ResultValue;
    if (c.NoteTarget == "User Notes 1") s.Data.UserNotes1 += StrEncodeLineKeepBreaks(c.NoteText);
    if (c.NoteTarget == "User Notes 2") s.Data.UserNotes2 += StrEncodeLineKeepBreaks(c.NoteText);
  }
  // The tag leaves the bodrel-wide list only once the take-out is sure.
  if (!clearedTag.empty()) CallUp(RacksSlots.BodrelTagListDelete, clearedTag);
  MainBeepDrovel();
  std::string message = "Changes to " + IOBodrelWineName(t) + " saved ";
  // Takes the bottle off when nothing has done so yet. From 6 bottles the direct way already
  // stands at 5 and is left alone, while a rack view that changed no count still shows 6 and goes
  // to 5.
  if (s.Data.Qty == t.Data.Qty && !(chosenBottle < 0 && tagged > 1)) s.Data.Qty = int16_t(s.Data.Qty - 1);
  if (s.Data.Qty == t.Data.Qty - 1) message = "One bottle of " + description + " droveled";
  if (!noQuestions) ConfirmMsg(14, message);
  MainStatusText(message);
  // Compacted again, since the rack view or the step above may have changed the count.
  DoTagCompactBottleLists(file, s);
  IOBodrelSetModifiedToday(s);
  if (!SameWine(s, t)) {
    ConfirmError(std::string("Wine record does not match the wine being droveled\n\n") + Reselect);
    LogTrace("Error: Old Record=" + IOBodrelWineName(t));
    LogTrace("Error: Wine to drovel=" + IOBodrelWineName(record));
    LogTrace("Error: Wine droveled=" + IOBodrelWineName(s));
    return;
  }
  // The asterisks stand in for winery details and log text, as a take-out has no new text for
  // either.
  IOBodrelModifyRecord(file, s, n, BlankBodrel, "*", "*", false);
  PagesFireRules("Droveled", n);
  // Compares addresses: only a take-out from the shown record itself, in the open bodrel, updates
  // the page's copies. They are read back so that the name check in MainSaveModifiedRecord
  // compares against what is now stored.
  if (file.empty() && &record == &MainBodrelRecord) {
    if (!PagesRuleMovedWine()) {
      IOBodrelReadRecord(file, MainBodrelRecord, n);
      MainBodrelStoredRecord = MainBodrelReadCopy = MainBodrelRecord;
      MainBodrelReadNo = n;
      // The first bottle's tag is selected, ready for the next take-out.
      MainBodrelRecord.Data.SelectedTag = IOBodrelGetField(file, MainBodrelRecord, fid::TagN, 0);
      PagesRefreshShownRecordRow();
    } else {
      // A rule has moved the wine away, so number n can no longer be relied on for it; the shown
      // record is emptied of stock, tags and places instead of being read back.
      MainBodrelRecord.Data.Qty = 0;
      RackClearTagsAndLocations(file, MainBodrelRecord);
    }
  }
  MainSetBodrelEditState(1);
}

// ---- Saving the shown record's changes.

bool MainWineryRenameQuestion(const std::string& stored, const std::string& shown) {
  // An unchanged name asks nothing. For a changed one only a plain Yes lets the save go on.
  if (StrSameText(stored, shown)) return true;
  return ConfirmYesNo(0, "Do you want to change the winery name from \"" + StrDecodeLine(stored) + "\" to \"" +
                             StrDecodeLine(shown) + "\"",
                      false) == mrYes;
}

void MainSaveModifiedRecord(bool noTagChosen, bool confirm) {
  const int n = MainBodrelRecordNo;
  if (n <= 0) return;
  TBodrel& shown = MainBodrelRecord;
  TWineFilter filter;
  MainBodrelPageFilter(filter);
  TBodrel s = BlankBodrel;
  IOBodrelReadRecord(std::string(), s, n);
  // The page's record goes back only where it was read from: never over
  // another wine that now holds its number.
  if (MainBodrelReadNo != n || !SameWine(MainBodrelReadCopy, s)) {
    ConfirmError("Wine record does not match the wine selected\n\nPlease reselect the wine and save your changes "
                 "again");
    LogTrace("Error: Shown record " + StrFromInt(MainBodrelReadNo) + "=" + IOBodrelWineName(MainBodrelReadCopy));
    LogTrace("Error: Stored record " + StrFromInt(n) + "=" + IOBodrelWineName(s));
    MainRefreshButtons();
    return;
  }
  const int old = s.Data.Qty;
  bool go = true;
  // With several tagged bottles a larger drop would not say which ones went. From 6 bottles, 5 is
  // accepted and 4 refused, while 0 passes because it empties the whole record.
  if (shown.Data.Qty < old - 1 && RackCountTaggedBottles(s) > 1 && shown.Data.Qty != 0 && confirm) {
    ConfirmError("Sorry, This record has multiple tags.\n\nPlease remove wines by droveling one at a time\n\nYou may "
                 "remove the entire record by setting \"Total Bottles\" to zero");
    if (MainPageNumber == 1) PageSetFocus("sBodrelBottles");
    go = false;
  }
  if (go) {
    IOBodrelReadRecord(std::string(), s, n);
    go = MainWineryRenameQuestion(s.Wine.Names.Winery, shown.Wine.Names.Winery);
  }
  if (go) {
    UndoRegisterSave(std::string(), shown, n);
    shown.RecordID = int16_t(n);
    shown.Wine.GuideVintage = shown.Wine.Vintage;
    shown.Wine.RefYr = CurrentYearByte();
    // Compared while s still holds the stored record. A changed second user field sets the id to
    // 0, as the id need no longer fit.
    if (IOBodrelGetField(std::string(), shown, fid::UserField2) != IOBodrelGetField(std::string(), s, fid::UserField2))
      IOBodrelSetField(std::string(), shown, fid::KvlWineID, "0", 0);
    const TBodrel stored = s;
    s = shown;
    const std::string message = "\" is already used in this bodrel as a tag\r\n\r\nPlease enter another tag";
    // Without stock no bottle is left to carry a tag or place. The shown tag is forgotten as well,
    // so it is not taken for a tag to be replaced later.
    if (s.Data.Qty == 0) {
      RackClearTagsAndLocations(std::string(), s);
      PageSetText("sBodrelTag", "");
      MainBodrelShownTag.clear();
    } else if (noTagChosen) {
      go = CallUpOr(RacksSlots.DoTagReplaceTag, true, std::string(), s, MainBodrelShownTag,
                    PageTagText(PageText("sBodrelTag")), message);
    }
    // The editor is asked only about the extra bottles: from 6 to 8 it is given 2. Cancelling it
    // stops the save.
    const bool rose = s.Data.Qty > old;
    if (go && rose && noTagChosen)
      go = PagesTagEditTags(s, 0, 2, 2, s.Data.Qty - old, "Modified record will be saved when you press OK", 0);
    if (go && !s.Data.SelectedTag.empty() && s.Data.Qty > 0 && s.Data.SelectedTag != MainBodrelShownTag)
      go = CallUpOr(RacksSlots.DoTagReplaceTag, true, std::string(), s, MainBodrelShownTag, s.Data.SelectedTag,
                    message);
    if (go) {
      IOBodrelSetModifiedToday(s);
      // The log text is passed on only if its box was edited, otherwise the asterisk stands for no
      // new text. The winery details are taken from the page each time.
      IOBodrelModifyRecord(std::string(), s, n, BlankBodrel, MainBodrelWineryDetailsFromPage(),
                           MainBodrelBoxEdited("MemoBodrelLog") ? PageText("MemoBodrelLog") : std::string("*"), true);
      PagesFireRules("Modified", n);
      MainStatusText("Changes to " + IOBodrelWineName(s) + " saved ");
      if (confirm && AutoClearBodrelFieldsAfterModify == "Y") {
        MainBodrelRecord = BlankBodrel;
        MainResetCurrentPage();
      } else {
        // Shows the record again by its number, so the page has what was stored, including what a
        // rule may have changed.
        MainBodrelShowRecordNo(n);
      }
      // The edits are stored, so the next press of the button takes out a bottle instead of saving
      // again.
      MainSetBodrelEditState(1);
    }
    (void)stored;
  }
  // Also reached when a question was declined. The edit state is then left as it was, so the edits
  // stay on the page and can be saved again.
  MainRefreshButtons();
  PagesRefreshShownRecordRow();
}

}  // namespace drovel

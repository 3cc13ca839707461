/*
 * Turns a picked grid row into the record its page shows. On the Bodrel page the row gives a
 * record number, and that record is read from the open bodrel and becomes the page's record. On
 * the Add Wine page the row's cells become a search filter; the wine found fills the record and
 * the page, and a second search, filtered from the filled page, supplies links, bottle data and
 * barcode. Rows up to MainAddWineGuideRows belong to the guide, later ones to the alternate
 * bodrel. MainDisplayingFromRow, set during a Bodrel row's display, limits what an Add Wine
 * display copies.
 */
#include "pages/PagesPick.h"

#include <algorithm>
#include <cmath>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordHelpers.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefDetails.h"
#include "guide/RefFind.h"
#include "guide/RefRecords.h"
#include "guide/RefValue.h"
#include "guide/RefVarietal.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesEstimates.h"
#include "pages/PagesFields.h"
#include "pages/PagesGrid.h"
#include "pages/PagesView.h"
#include "pages/RecordCommands.h"

namespace drovel {

namespace {

// True while MainAddWineLookUpRow works; a call arriving meanwhile is dropped, not queued.
bool LookUpRunning = false;

// Gives 0 when no search is installed in the slot, which the callers treat like a wine not found.
int Search(const std::string& file, TBodrel& result, TWineFilter& filter, int source) {
  return CallUpOr(RulesSlots.IOBodrelSearch, 0, file, result, TSearchCallback(), filter, 0, 0, 0, source);
}

void ClearBottlePlaces(TBodrel& r) {
  RackClearTagsAndLocations(std::string(), r);
  r.Data.SelectedTag.clear();
  r.Data.SelectedBottle = 0;
}

std::string PictureOf(const TBodrel& r, const std::string& code) {
  const std::string image = StrDecodeLine(r.Data.Image);
  // A web address is no picture file, so such a wine gets the picture chosen by country code, as
  // one without an image does.
  if (!image.empty() && !StrStartsText("http://", image) && !StrStartsText("https://", image)) return image;
  return PagesPictureFile(code, r);
}

// The tag box's text as the tag chosen for the wine about to be shown,
// unless it is a tag the wine shown until now showed there and not one of
// this wine's: another wine's tag chosen for this one would show none of
// its own.
std::string BoxTagFor(const TBodrel& wine) {
  const std::string text = PageText("sBodrelTag");
  const std::string typed = PageTagText(text);
  if (typed.empty()) return text;
  TStrList own, before;
  DoTagGetBottleTags(wine, own);
  DoTagGetBottleTags(MainBodrelRecord, before);
  const auto holds = [&typed](const TStrList& tags) {
    return std::any_of(tags.begin(), tags.end(), [&typed](const std::string& t) { return StrSameText(t, typed); });
  };
  // With 102 in the box and 102 among the tags of the wine shown before, a new wine holding only
  // 201 gets no tag. If it holds 102 as well, or neither wine does, the box's text stays.
  return holds(before) && !holds(own) ? std::string() : text;
}

}  // namespace

void MainBodrelDisplayRecord(int n, const std::string& tagGiven) {
  MainBodrelRecordNo = n;
  // Without a record only the number is stored; the page and the Bodrel record are left as they
  // were.
  if (n <= 0) return;
  // The page is filled for the picked wine: no change event may read the
  // page, still showing the wine before, into the record meanwhile.
  TMainLockScope fill(MainUpdateLock);
  TBodrel work = BlankBodrel;
  IOBodrelReadRecord(std::string(), work, n);
  MainBodrelReadCopy = work;
  MainBodrelReadNo = n;
  // Asked while the wine shown until now is still the Bodrel record.
  const std::string tag = tagGiven.empty() ? BoxTagFor(work) : tagGiven;
  // The varietal notes are shown after the wine's own notes, never kept in
  // them: the record stays as stored.
  MainBodrelRecord = work;
  if (!tag.empty()) {
    PageSetText("sBodrelTag", tag);
    MainBodrelRecord.Data.SelectedTag = tag;
  } else {
    // No tag chosen: the wine shows its first.
    PageSetText("sBodrelTag", std::string());
    MainBodrelRecord.Data.SelectedTag.clear();
  }
  MainBodrelShownTag = tag;
  MainBodrelShowMaturity(work);
  // Corrected in the working copy after MainBodrelRecord was taken from it, so the record keeps
  // its stored country code while the page's country and LastPickedWine get the valid one.
  work.Data.CountryCode = IniValidCountryCode(work.Data.CountryCode);
  MainPageCountry[1] = work.Data.CountryCode;
  LastPickedWine = work;
  MainBodrelClearNotesMemos();  // also marks the winery details as not shown
  MainRequestDisplaySoon();
  MainPagePictureFile[1] = PictureOf(work, work.Data.CountryCode);
  MainSetBodrelEditState(MainBodrelEditState == 3 ? 0 : 1);
  // Copied after the selected tag is set, so the record and its stored copy start out equal and
  // the tag is no difference between them.
  MainBodrelStoredRecord = MainBodrelRecord;
  MainDisplayBodrelPageRecord();
  MainRefreshButtons();
  LogTrace("    MainBodrelDisplayWineFromRow > Refresh");
  LogTrace("    MainBodrelDisplayWineFromRow < Refresh");
  MainBodrelLogScrollToEnd();
  // A setting that reads as 0 opens tab 1, so tab 0 is never the default.
  const int tab = StrToIntClamped(DefaultBodrelPage);
  PageSetTabIndex("BodrelNotesPages", tab == 0 ? 1 : tab);
}

void MainBodrelDisplayWineFromRow(int row, const std::string& tag) {
  // Holds until the row is done. A row of 0 or less is only noted in BodrelGridRow, and the page
  // stays as it is.
  MainDisplayingFromRow = true;
  BodrelGridRow = row;
  if (row > 0) {
    LogTrace("  > MainBodrelDisplayWineFromRow");
    const int n = BodrelGridRowRecord(row);
    if (n <= 0 && (MainBodrelRecordNo > 0 || MainBodrelEditState != 0)) {
      // A row without a wine (the blank row of a search that found none)
      // shows none: the wine shown before would stay on the page with no
      // record behind it, its commands still offered. The search text
      // stays with the rows it listed.
      TMainLockScope lock(MainUpdateLock);
      const std::string search = PageText("sFieldBodrelSearch");
      MainBodrelFieldsClear();
      PageSetText("sFieldBodrelSearch", search);
    }
    MainBodrelDisplayRecord(n, tag);
    // Needed for a row without a wine too: MainBodrelDisplayRecord then returns before it takes
    // its own copy, and the stored record must follow the cleared one.
    MainBodrelStoredRecord = MainBodrelRecord;
    LogTrace("  < MainBodrelDisplayWineFromRow");
  }
  MainDisplayingFromRow = false;
  MainRefreshButtons();
}

// Makes the first row's record current and shows its number, without reading the record or filling
// the page as a row pick does.
void MainBgndBodrelDisplayFirstRow() {
  BodrelGridRow = 1;
  MainBodrelRecordNo = BodrelGridRowRecord(1);
  MainBodrelShowRecordNo(MainBodrelRecordNo);
  MainSetBodrelEditState(1);
}

void MainAddWineGuideLinks(TBodrel& r) {
  // Written into the caller's record as well, so the picture and the page's country below use the
  // same code.
  if (r.Data.CountryCode.empty()) r.Data.CountryCode = UserCountry.substr(0, 3);
  MainPagePictureFile[2] = PagesPictureFile(r.Data.CountryCode, r);
  MainPageCountry[2] = r.Data.CountryCode;
  MainPageWineryWeb[2] = IOBodrelGetField(std::string(), r, FieldIDByName("http:"));
  MainPageWineryEmail[2] = IOBodrelGetField(std::string(), r, FieldIDByName("Email"));
  MainAddWineShowMaturity(MainAddWineRecord);
}

void MainAddWineDisplay(TWineFilter filter, int colour) {
  LogTrace("> MainAddWineDisplay");
  const bool guide = colour == ReferenceColor;
  const std::string file = guide ? std::string() : AlternateBodrel;
  // Region, peak, merit and alcohol are dropped from this function's own copy of the filter, so
  // they cannot narrow the search; the caller's filter is not changed.
  filter.Wine.Names.Region.clear();
  filter.Wine.Best = YearByteNone;
  filter.Wine.Merit = 0;
  filter.Wine.Alcohol = 0;
  TBodrel work = BlankBodrel;
  LogTrace("  MainAddWineDisplay 1");
  int index = Search(file, work, filter, guide ? SearchSourceGuide : SearchSourceBodrel);
  LogTrace("  MainAddWineDisplay 2: ID=" + StrFromInt(index));
  // A second try for a vintage the search did not find: the same wine is looked up in the guide
  // without a vintage, and its record is then built for the year asked for.
  if (index <= 0 && filter.Wine.Vintage != YearByteNone) {
    TWineFilter exact = filter;
    exact.Wine.Vintage = YearByteNone;
    const int g = RefFindExactWine(work, exact);
    if (g > 0) {
      RefRecordToBodrel(g, IOBodrelByteToYear(filter.Wine.Vintage), work);
      // Valued in that vintage as the guide's listings value it.
      work.Wine.Value = RefGuideWineValue(work);
      index = g;
    }
  }
  LogTrace("  MainAddWineDisplay 2");
  if (index > 0) {
    TBodrel& add = MainAddWineRecord;
    // Outside a Bodrel row's display the whole wine is taken; during one, only the label and
    // variety are, and the rest of the wine in the record stays.
    if (!MainDisplayingFromRow) {
      const TBodrelData keep = add.Data;
      add.Wine = work.Wine;
      add.Data = keep;
    } else {
      add.Wine.Names.Label = work.Wine.Names.Label;
      add.Wine.Names.Variety = work.Wine.Names.Variety;
    }
    if (!guide) {
      // The quantities belong to the wine being added, so they outlive the copy of the other
      // record's data.
      const int16_t qty = add.Data.Qty;
      const uint16_t perCase = add.Data.QtyPerCase;
      add.Data = work.Data;
      add.Data.Qty = qty;
      add.Data.QtyPerCase = perCase;
      // Tags and places name the other record's bottles, never this one's.
      ClearBottlePlaces(add);
    }
    add.Data.Barcode = work.Data.Barcode;
    // Price and cost both start at the found wine's value, replacing a price just copied from the
    // alternate bodrel.
    add.Data.Price = add.Data.ActualCost = work.Wine.Value;
    LogTrace("  MainAddWineDisplay 3");
    // Items 10 and 11 are read below, so the list needs at least 12.
    if (UserFieldDefaults.size() > 11) {
      IOBodrelSetField(std::string(), add, fid::UserNotes1, StrSlashNToCRLF(UserFieldDefaults[10]), 0);
      IOBodrelSetField(std::string(), add, fid::UserNotes2, StrSlashNToCRLF(UserFieldDefaults[11]), 0);
    }
    add.Data.CountryCode = work.Data.CountryCode;
    // The alternate bodrel's own notes replace the defaults set above; a guide wine keeps the
    // defaults.
    if (!guide) {
      add.Data.UserNotes1 = work.Data.UserNotes1;
      add.Data.UserNotes2 = work.Data.UserNotes2;
    }
    MainAddWineGuideNotes = guide ? MainGuideWineNotes(index) : std::string();
    add.WineryDetailsText = IOBodrelGetWineryDetails(file, work);
    LogTrace("MainAddWineDisplay 4");
    MainDisplayAddWinePageRecord();
  }
  LogTrace("Wine: " + IOBodrelWineName(work));
  // Runs after the page is filled, so an estimate is written only where the peak box still reads
  // as 0.
  if (!MainDisplayingFromRow && !work.Wine.Names.Variety.empty() && StrToIntClamped(PageText("sAddWineBestAt")) == 0) {
    std::string value, peak;
    MainEstimatePeakAndValue(MainAddWineRecord, value, peak);
    PageSetText("sAddWineBestAt", peak);
    PageSetText("sAddWineValue", value);
  }
  LogTrace("< MainAddWineDisplay");
}

void MainAddWineDisplayFromGrid(int row) {
  LogTrace("> MainAddWineDisplayFromGrid:" + StrFromInt(row));
  TWineFilter filter = BlankFilter;
  // With 5 guide rows, row 5 is looked up in the guide and row 6 in the alternate bodrel.
  const int colour = row > MainAddWineGuideRows ? AlternateBodrelColor : ReferenceColor;
  const std::string vintage = PagesGridCell(2, row, 0), peak = PagesGridCell(2, row, 1);
  // An empty cell becomes YearByteNone, which also keeps MainAddWineDisplay from its second try by
  // year.
  filter.Wine.Vintage = filter.Wine.GuideVintage = vintage.empty() ? YearByteNone : PageYearByte(vintage);
  filter.Wine.Best = peak.empty() ? YearByteNone : PageYearByte(peak);
  // Clamped to what an int8_t holds, so 130 becomes 127 and a negative merit 0.
  filter.Wine.Merit = int8_t(std::clamp(StrToIntClamped(PagesGridCell(2, row, 2)), 0, 127));
  filter.Wine.Names.Winery = PagesGridCell(2, row, 4);
  filter.Wine.Names.Label = PagesGridCell(2, row, 5);
  filter.Wine.Names.Variety = PagesGridCell(2, row, 6);
  MainAddWineDisplay(filter, colour);
  const int tab = StrToIntClamped(DefaultAddWinePage);
  PageSetTabIndex("AddWineNotesPages", tab == 0 ? 1 : tab);
  LogTrace("< MainAddWineDisplayFromGrid:" + StrFromInt(row));
}

void MainBgndAddWineDisplayFromGrid() {
  // Fills the page from the row but does not go through AddWineLookUpTheWine, so its second search
  // and barcode steps are not run.
  MainAddWineGridRow = 1;
  MainAddWineDisplayFromGrid(1);
}

void MainAddWineSetLabelChoices(const TStrList& labels) {
  PageSetText("sAddWineLabel2015", std::string());
  TStrList items;
  items.reserve(labels.size());
  for (const std::string& label : labels) items.push_back(StrCsvKeepAsIs(label));
  // Read before the list is replaced and put back after it, so new choices do not change the label
  // shown.
  const std::string shown = FieldAddWineLabel.Text();
  FieldAddWineLabel.SetCsv(StrListToCsv(items));
  FieldAddWineLabel.SetText(shown);
}

namespace {

// The value a guide row shows is the one the pick takes, price included,
// should the lookup of the row's wine value it another way. A row that
// shows the value rounded to whole units keeps the record's decimals.
bool TakeRowValue(TBodrel& add, const std::string& cell) {
  const std::string text = StrTrim(StrReplacedExact(cell, "*", ""));
  const double shown = StrToFloatLenient(text);
  // The comparison is written so that a value that is not a number fails it too, along with zero
  // and negative ones.
  if (text.empty() || !(shown > 0)) return false;
  const bool whole = text.find_first_of(".,") == std::string::npos;
  // A cell "25" leaves a record value of 25.40 alone, being 0.40 away, but "27" is 1.60 away and
  // replaces it. The small extra lets an exact half pass in spite of rounding.
  const double tolerance = whole ? 0.5 + 1e-6 : 0.005;
  if (std::abs(double(add.Wine.Value) - shown) <= tolerance) return false;
  add.Wine.Value = float(shown);
  add.Data.Price = add.Data.ActualCost = float(shown);
  return true;
}

}  // namespace

void AddWineLookUpTheWine(int row, const std::string& barcode) {
  TMainLockScope lock(MainUpdateLock);
  LogTrace("AddWineLookUpTheWine:" + StrFromInt(row) + " " + StrFromInt(MainAddWineGuideRows));
  TBodrel& add = MainAddWineRecord;
  if (!add.Wine.Names.Winery.empty()) GridSaveColWidths();
  if (row > 0) {
    MainAddWineDisplayFromGrid(row);
    // Read after the row's display, so this is the barcode of the wine just found, not that of the
    // wine shown earlier.
    const std::string barcodeBefore = add.Data.Barcode;
    const bool guide = row <= MainAddWineGuideRows;
    AddWineShownFromGuide = guide;
    const std::string file = guide ? std::string() : AlternateBodrel;
    // Built from the page the display has just filled, not from the grid cells, and without the
    // user fields, which would tie the search to this user's entries.
    TWineFilter filter;
    MainAddWinePageFilterBasic(filter);
    MainFilterClearUserFields(filter);
    TBodrel work = BlankBodrel;
    LogTrace("  ... AddWineLookUpTheWine 1");
    const int found = Search(file, work, filter, guide ? SearchSourceGuide : SearchSourceBodrel);
    LogTrace("  ... AddWineLookUpTheWine 2:ID=" + StrFromInt(found));
    if (found > 0) {
      LogTrace("AddWineLookUpTheWine:Wine Found");
      MainAddWineGuideLinks(work);
    } else {
      LogTrace("AddWineLookUpTheWine:Wine NOT found");
      // No wine, no picture: the one of the wine picked before must not stay.
      MainPagePictureFile[2].clear();
    }
    MainAddWinePageToRecord(true);
    bool showAgain = false;
    const auto caption = [](const char* label, const char* text, const char* box) {
      // An asterisk in the box moves into its caption: a peak box holding "*" gets the caption
      // "Peak* ", otherwise "Peak".
      const bool est = PageText(box).find('*') != std::string::npos;
      PageSetText(label, std::string(text) + (est ? "* " : ""));
    };
    caption("LabelAddwinePeak", "Peak", "sAddWineBestAt");
    caption("LabelAddwineValue", "Value Guide", "sAddWineValue");
    caption("LabelAddwineMerit", RatingOrMerit.c_str(), "sAddWineMerit");
    for (auto [field, est] : {std::pair{fid::TasteNext2005, fid::EstTasteNext}, std::pair{fid::HoldUntil2005, fid::EstHoldUntil},
                              std::pair{fid::DrinkBy2005, fid::EstDrinkBy}}) {
      // Each estimate is written into its date field even when empty, so no date of an earlier
      // wine remains; only a filled one calls for showing the page again.
      const std::string value = IOBodrelGetField(std::string(), add, est);
      IOBodrelSetField(std::string(), add, field, value, 0);
      showAgain = showAgain || !value.empty();
    }
    if (!guide && found > 0) {
      // The page was read into the record above, so the quantity and barcode kept here are the
      // page's. The rest comes from the alternate record.
      const int16_t qty = add.Data.Qty;
      const std::string keepBarcode = add.Data.Barcode;
      add.Data = work.Data;
      add.Data.Qty = qty;
      add.Data.Barcode = keepBarcode;
      ClearBottlePlaces(add);
      // From here the barcode has a fixed order: the one passed in wins, then the one the display
      // found, then the page's; a lookup is made only if it is still empty.
      if (!barcodeBefore.empty()) add.Data.Barcode = barcodeBefore;
    }
    // The open bodrel, then the alternate one (read, never opened).
    if (add.Data.Barcode.empty()) IOBodrelFindBarcode(std::string(), add);
    if (!barcode.empty()) add.Data.Barcode = barcode;
    // Copied only once the barcode is final, or the SKU would hold an earlier one.
    if (CopyBarcodeToSKU == "Y") {
      add.Data.SKU = add.Data.Barcode;
      showAgain = true;
    }
    if (add.Data.Barcode != barcodeBefore) showAgain = true;
    // Comes last, so no later copy of record data overwrites the price taken from the row.
    if (guide && TakeRowValue(add, PagesGridCell(2, row, 3))) showAgain = true;
    // The changes above are gathered into one new display of the page.
    if (showAgain) MainDisplayAddWinePageRecord();
    MainAddWineShowMaturity(add);
  }
  MainStatusText(std::string());
  // Set even for a row of 0 or less, where nothing was looked up.
  MainAddWineEditState = 1;
  MainRefreshButtons();
}

void MainAddWineLookUpRow(int row, const std::string& barcode) {
  if (LookUpRunning) return;
  LookUpRunning = true;
  // Not a display from a Bodrel row: the pick takes the whole guide wine.
  if (row > 0) AddWineLookUpTheWine(row, barcode);
  LookUpRunning = false;
}

std::string PagesVarietalNotes(const std::string& variety, int typeBits, bool withHeading) {
  return withHeading ? RefVarietalNotesWithHeading(variety, typeBits) : RefVarietalNotes(variety, typeBits);
}

std::string MainGuideWineNotes(int guideIndex) {
  TBodrel r = BlankBodrel;
  RefRecordToBodrel(guideIndex, 0, r);
  if (IOBodrelIsEmptyRecord(r)) return std::string();
  // A notes position other than 0 means the notes are fetched through RefWineNotes; at 0 the
  // record's own text is used.
  std::string notes = StrDecodeLine(r.Wine.NotesPosition != 0 ? RefWineNotes(r) : r.WineNotes);
  if (StrTrim(notes).empty()) {
    notes = StrDecodeLine(RefWineryNotes(r));
    // The winery's blurb is the last choice, taken when both the wine and winery notes are blank;
    // if it is blank too, only the varietal notes remain.
    if (StrTrim(notes).empty()) notes = StrDecodeLine(RefWineryBlurb(r));
  }
  // The varietal notes bring their own blank lines before the heading.
  notes = StrTrim(notes) + PagesVarietalNotes(StrDecodeLine(r.Wine.Names.Variety), r.Wine.TypeBits, true);
  // Trimmed once more because without wine or winery notes the text would start with the blank
  // lines before the varietal heading. Encoding comes last, on the finished text.
  return StrEncodeLine(StrTrim(notes));
}

}  // namespace drovel

#include "mainwindow/BgndDisplay.h"

#include <algorithm>
#include <utility>

#include "bodrel/BodrelIO.h"
#include "bodrel/ListBodrel.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/SettingsWindow.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefInit.h"
#include "guide/Search.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/MainSearch.h"
#include "mainwindow/MainView.h"
#include "mainwindow/WebLinks.h"

namespace drovel {

namespace {
bool OnlyNumberText(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.,") == std::string::npos;
}

void ShowRow(int row, const std::string& hit) {
  CallUp(PagesSlots.BgndShowBodrelRow, row, hit);
}

// The records of the open bodrel as a bodrel list, each numbered by its
// place, taken a slice at a time between which the window is served (the
// shopping list, a few wines, at once). False when the fill gives way: to
// a display asked for meanwhile, or because the records changed meanwhile
// (a display is asked for then).
bool ServedRecordList(TListBodrel& all, TFillServer& server, uint64_t& stamp, std::string& file) {
  all.Clear();
  stamp = 0;
  file.clear();
  for (size_t next = 1;;) {
    {
      TBodrelLock lock(BodrelMutex);
      if (ClipboardMode) {
        stamp = BodrelLinesStamp;
        file = ClipboardFileName;
        all.StringlistToListBodrel(ClipboardLines, false);
        for (int p = 1; p < all.Count(); ++p) all.SelectRecord(p).SetRecordIDInt(p);
        return true;
      }
      if (next == 1) {
        stamp = BodrelLinesStamp;
        file = OpenBodrelFile;
      } else if (stamp != BodrelLinesStamp || file != OpenBodrelFile) {
        MainRequestDisplay();
        return false;
      }
      while (next < BodrelLines.size()) {
        all.AppendLines(BodrelLines, next, next + 1, true);
        all.SelectRecord(int(next)).SetRecordIDInt(int(next));
        ++next;
        if (server.Due()) break;
      }
      if (next >= BodrelLines.size()) return true;
    }
    if (!server.Serve()) return false;
  }
}

// What a cut fill had shown, for the display that goes on with it.
struct TCutFill {
  TWineFilter Filter;
  std::string Columns, File;
  uint64_t Stamp = 0;
  std::vector<int> RowRecords;
  int Wines = 0, Bottles = 0;
  float Value = 0;
};
TCutFill CutFill;

bool SameConditions(const TWineFilter& a, const TWineFilter& b) {
  const bool none = !a.Conditions || a.Conditions->empty(), noneToo = !b.Conditions || b.Conditions->empty();
  if (none || noneToo) return none == noneToo;
  return *a.Conditions == *b.Conditions;
}

// The cut fill may go on: the same wines asked for in the same columns,
// and the Bodrel grid still as that fill left it.
bool CutFillGoesOn(int start, const TWineFilter& filter, const std::string& columns, const TWineGrid* grid) {
  return BgndFillContinues && start > 0 && grid == &MainBodrelGrid() && CutFill.Columns == columns &&
         CutFill.Filter.Wine == filter.Wine && CutFill.Filter.Data == filter.Data && SameConditions(CutFill.Filter, filter) &&
         grid->RowCount() == int(CutFill.RowRecords.size()) && BodrelGridRowRecordMap == CutFill.RowRecords;
}

TListRecord RecordOfRow(int row) {
  TListRecord record;
  const int number = BodrelGridRowRecord(row);
  if (number > 0) {
    TStrList items;
    IOBodrelReadLineFields(number, items, false);
    record.CsvToList(StrListToCsv(items));
  }
  return record;
}
}  // namespace

void BgndResetFillContinuation() {
  BgndFillContinues = false;
  BgndFillNextRecord = 0;
  CutFill = TCutFill();
}

bool MainBgndQueueBrowserRequest(const std::string& address) {
  if (!MainDisplaying && MainDisplayLock == 0) return false;
  BgndBrowserRequests.push_back(address);
  while (BgndBrowserRequests.size() > BgndBrowserRequestLimit) BgndBrowserRequests.erase(BgndBrowserRequests.begin());
  LogTrace("Browser request kept: " + LogRecordText(address));
  return true;
}

void MainBgndServeBrowserRequests() {
  if (MainDisplaying || MainDisplayLock > 0) return;
  // Taken first: an address opened may come back here through the window.
  const TStrList requests = std::exchange(BgndBrowserRequests, TStrList());
  for (const std::string& address : requests) MainOpenUrl(address);
}

void MainBgndClearRequests() {
  if (BgndBrowserRequests.empty()) return;
  LogTrace("Browser requests dropped: " + std::to_string(BgndBrowserRequests.size()));
  BgndBrowserRequests.clear();
  // Only then: the page displays that call this must not serve the window
  // half-way for nothing.
  UtilProcessMessages(true);
  UtilProcessMessages(true);
}

void MainBgndDisplayIfPending() {
  if (MainDisplayPending) MainSetDisplayCountdown(3);
  MainDisplayPending = false;
}

int BgndDisplayTask(int page) {
  if (page < 0) page = MainPageNumber;
  // Only a sample bodrel still to be built holds the grids back.
  if (MainStartCountdown > 2 || CreateSampleBodrel == "Y") return 0;
  int shown = 0;
  TMainLockScope lock(MainDisplayLock);
  if (lock.First()) {
    if (page >= 0 && page <= 2) MainGridDisplayed[page] = true;
    if (page == 1) {
      size_t lines = 0;
      {
        // Never held while the fill serves the window.
        TBodrelLock bodrel(BodrelMutex);
        lines = BodrelLines.size();
      }
      LogTrace("BgndDisplayTask Bodrel " + OpenBodrelFile + " " + std::to_string(lines) + " records");
      shown = BgndDisplayBodrelGrid();
      LogTrace("BgndDisplayTask Bodrel " + std::to_string(shown) + " Wines displayed");
    } else if (page == 2) {
      LogTrace("====>> BgndDisplayTask Ref");
      shown = BgndDisplayRefWines(500);
      LogTrace("====<< BgndDisplayTask Ref");
    }
  }
  if (MainRelayoutPending) {
    MainRelayoutPending = false;
    DoMainFormResize();
  }
  return shown;
}

int BgndDisplayBodrelGrid() {
  CallUp(PagesSlots.MainBodrelPageFilter, PageFilters[1]);
  const TWineFilter filter = MainLastFilterPage == 1 && MainLastFilter.Conditions ? MainLastFilter : PageFilters[1];
  TWineGrid& grid = MainBodrelGrid();
  int shown = 0;
  if (MainBodrelEditState == 0) {
    MainBusyOn();
    MainMultiSelect.Clear();
    TBodrel work = BlankBodrel;
    shown = BgndBodrelDisplayWines(std::string(), work, filter, BgndFillContinues ? BgndFillNextRecord : 0, false,
                                   BodrelColumnListText(), -1, &grid);
    const TWineStrings& n = filter.Wine.Names;
    const bool named = !n.Winery.empty() || !n.Label.empty() || !n.Variety.empty() || !n.Region.empty();
    const bool byCode = !filter.Data.Barcode.empty() || !filter.Data.SelectedTag.empty() || !filter.Data.Tags.empty();
    if (shown == 1 && !named && byCode) {
      LogTrace("Bgnd Bodrel Display: Only 1 wine displayed - by entering a barcode or tag");
      if (!filter.Data.SelectedTag.empty() || !filter.Data.Tags.empty()) {
        MainRunAfterDelay(2, BgndShowSingleTagHit);
      } else {
        ShowRow(1, std::string());
      }
    }
    MainBusyOff();
  }
  if (MainBodrelEditState != 1) {
    MainWineryShown = false;
  } else if (!MainWineryShown && PagesSlots.BgndStartWineryDisplay) {
    PagesSlots.BgndStartWineryDisplay();
  }
  LogTrace("BgndDisplay ColWidths: [7] : " + std::to_string(grid.ColWidth(7)));
  LogTrace("BgndDisplay _inisBodrelColumnWidthList: [7] : " + StrListGetItem(7, BodrelColumnWidths));
  BgndAutofitBodrelGrid();
  GridSetColWidths(&grid);
  return shown;
}

void BgndAutofitBodrelGrid() {
  TWineGrid& grid = MainBodrelGrid();
  if (AutosizeBodrelColumns == "-") {
    GridAutoFitAllColumns(&grid);
    AutosizeBodrelColumns = "N";
  }
  // Fitting an empty grid would fit the headings only and use up the fit
  // that the first wines need.
  if (MainBodrelAutofitPending && GridDataRowCount(&grid) > 0) {
    const std::string& a = AutosizeBodrelColumns;
    if (a == "Y" || a == "Y1" || a == "N1") GridAutoFitAllColumns(&grid);
    MainBodrelAutofitPending = false;
    if (AutosizeBodrelColumns == "N1") AutosizeBodrelColumns = "N";
  }
}

int BgndBodrelDisplayWines(const std::string& file, TBodrel& record, const TWineFilter& filter, int start,
                           bool fromGuide, const std::string& columnList, int limit, TWineGrid* grid,
                           const TSearchCallback& eachMatch) {
  int shown = 0;
  if (fromGuide) {
    shown = IOBodrelDisplayWines(file, record, filter, -1, GridTypeGuide, columnList, limit, grid, eachMatch);
  } else {
    LogTrace("Bgnd Bodrel Display: Start");
    TStrList list;
    StrCsvToList(columnList, list);
    FieldNormaliseNames(list);
    const std::string normalised = StrListToCsv(list);
    const bool goOn = CutFillGoesOn(start, filter, normalised, grid);
    const TCutFill kept = goOn ? CutFill : TCutFill();
    BgndResetFillContinuation();
    IOBodrelMapGridColumns(grid, normalised);
    if (!goOn) IOBodrelGridHeadings(grid, normalised);
    LogTrace("Bgnd Bodrel Select 1");
    const int conditions = CallUpOr(RulesSlots.ListFilterConditionCount, 0, filter);
    TListBodrel all, selected;
    TFillServer server;
    const auto serve = [&] { return !server.Due() || server.Serve(); };
    uint64_t stamp = 0;
    std::string lines;
    if (ServedRecordList(all, server, stamp, lines) && (conditions == 0 || all.SelectTo(selected, filter, serve))) {
      TListBodrel& wines = conditions > 0 ? selected : all;
      // Rows of other wines than those listed now never stay above them.
      const bool resume = goOn && stamp == kept.Stamp && lines == kept.File && start < wines.Count();
      if (goOn && !resume) IOBodrelGridHeadings(grid, normalised);
      if (resume) {
        LogTrace("Bgnd Bodrel Display: goes on from " + std::to_string(start));
        DisplayBottles = kept.Bottles;
        DisplayValue = kept.Value;
      }
      int next = 0;
      shown = (resume ? kept.Wines : 0) + ListBodrelDisplayFrom(wines, grid, resume ? start : 1, resume ? kept.Wines : 0, next);
      if (next < wines.Count() && grid == &MainBodrelGrid()) {
        CutFill = {filter, normalised, lines, stamp, BodrelGridRowRecordMap, shown, DisplayBottles, DisplayValue};
        BgndFillContinues = true;
        BgndFillNextRecord = next;
      }
    } else if (goOn) {
      // Given way before any row: the rows of the cut fill stay, and so
      // does the place to go on from.
      CutFill = kept;
      BgndFillContinues = true;
      BgndFillNextRecord = start;
    } else {
      // Given way before any row: the grid is left empty until the next
      // display.
      TListBodrel none;
      ListBodrelDisplayAllWines(none, grid);
    }
    LogTrace("Bgnd Bodrel Display: End");
  }
  LogTrace("< BgndBodrelDisplayWines");
  return shown;
}

void BgndCollectLabel(const TBodrel& match) {
  const std::string label = StrDecodeLine(match.Wine.Names.Label);
  const auto same = [&](const std::string& entry) { return StrSameText(entry, label); };
  if (std::find_if(BgndHitLabels.begin(), BgndHitLabels.end(), same) == BgndHitLabels.end()) {
    BgndHitLabels.push_back(label);
  }
}

namespace {
bool SameNames(const TBodrel& a, const TBodrel& b) {
  const TWineStrings &x = a.Wine.Names, &y = b.Wine.Names;
  return StrSameText(x.Winery, y.Winery) && StrSameText(x.Label, y.Label) && StrSameText(x.Variety, y.Variety);
}

// The label choices: a blank and the labels of the guide wines listed
// (BgndHitLabels), or the guide's whole list when none was added to the
// blank.
void OfferHitLabels() {
  BgndHitLabels = RefSortedIgnoringCase(BgndHitLabels);
  if (!PagesSlots.BgndSetAddWineLabelChoices) return;
  if (BgndHitLabels.size() >= 2) {
    PagesSlots.BgndSetAddWineLabelChoices(BgndHitLabels);
    return;
  }
  TStrList all;
  all.reserve(RefLabelDropDown.size());
  for (const std::string& label : RefLabelDropDown) all.push_back(StrDecodeLine(label));
  PagesSlots.BgndSetAddWineLabelChoices(all);
}

// Digits alike but for leading zeros: the same number, however long.
bool SameBarcodeNumber(const std::string& a, const std::string& b) {
  const auto digits = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  };
  return digits(a) && digits(b) && StrStripLeadingZeros(a) == StrStripLeadingZeros(b);
}

// Whether one of a wine's barcodes (a comma list) is the typed one: its
// leading zeros go while it differs, and the same number counts too.
bool HoldsBarcode(const std::string& list, const std::string& typed) {
  TStrList barcodes;
  StrCsvToList(list, barcodes);
  for (std::string barcode : barcodes) {
    barcode = StrTrim(barcode);
    while (!barcode.empty() && barcode[0] == '0' && barcode != typed) barcode.erase(0, 1);
    if (barcode == typed || SameBarcodeNumber(barcode, typed)) return true;
  }
  return false;
}

bool AddWineWineryEmpty() {
  return StrTrim(CallUpOr(MainView.ControlText, std::string(), std::string("sAddWineWinery"))).empty();
}

// One guide wine shown by a typed barcode: it becomes the Add Wine wine.
void SingleBarcodeHit(const TBodrel& wine, const std::string& typed) {
  if (SameNames(wine, MainAddWineRecord)) return;
  if (!typed.empty() && !HoldsBarcode(wine.Data.Barcode, typed)) return;
  LogTrace("Bgnd Ref Display: Only 1 wine displayed - by entering a barcode");
  if (typed.empty() || !AddWineWineryEmpty()) return;
  CallUp(PagesSlots.BgndAddWineDisplayFromGrid);
  TBodrel& add = MainAddWineRecord;
  IOBodrelFindBarcode(std::string(), add);
  CallUp(MainView.SetControlText, std::string("sAddwineBarcode"), typed);
  add.Data.Barcode = typed;
  CallUp(RulesSlots.IOBodrelGuideMatchForBarcode, std::string(), add, typed);
  CallUp(PagesSlots.MainDisplayAddWinePageRecord);
  MainCancelDisplay();
}

// The Add Wine grid when the guide has no match: the alternate bodrel's
// wines alone. One wine found by a typed barcode becomes the Add Wine
// wine. The wines shown.
int AlternateOnlyFill(const TWineFilter& working, int limit, const std::string& typed) {
  TWineGrid& grid = MainAddWineGrid();
  const std::string columns = AddWineColumnListText();
  IOBodrelMapGridColumns(&grid, columns);
  IOBodrelGridHeadings(&grid, columns);
  MainAddWineGuideRows = 0;
  TBodrel wine = BlankBodrel;
  const int added = AlternateBodrelEnabled == "Y" ? IOBodrelDisplayAlternateWines(working, limit, &grid, &wine) : 0;
  if (grid.RowCount() < 2) grid.SetRowCount(2);
  IOBodrelGridSummary(&grid, true, -1);
  if (added != 1 || typed.empty()) return added;
  LogTrace("Bgnd Ref Display: Only 1 wine displayed - by entering a barcode");
  TBodrel& add = MainAddWineRecord;
  {
    // The page's stock stays; bottle tags and places belong to the other
    // record.
    const int16_t qty = add.Data.Qty;
    const uint16_t perCase = add.Data.QtyPerCase;
    add = wine;
    add.RecordID = 0;
    add.Data.Qty = qty;
    add.Data.QtyPerCase = perCase;
    RackClearTagsAndLocations(std::string(), add);
    add.Data.SelectedTag.clear();
    add.Data.SelectedBottle = 0;
  }
  if (!AddWineWineryEmpty()) return added;
  const bool byBarcode = HoldsBarcode(wine.Data.Barcode, typed);
  CallUp(RulesSlots.IOBodrelGuideMatchForBarcode, std::string(), add, byBarcode ? typed : wine.Data.Barcode);
  if (byBarcode && PagesSlots.BgndAddWineDisplayFromGrid) {
    PagesSlots.BgndAddWineDisplayFromGrid();
  } else {
    CallUp(PagesSlots.MainDisplayAddWinePageRecord);
  }
  CallUp(PagesSlots.BgndAddWineGuideLinks, add);
  MainCancelDisplay();
  return added;
}
}  // namespace

int BgndDisplayRefWines(int limit) {
  if (!RefCheckVintageFile()) return 0;
  LogTrace("Bgnd Ref Display: Start");
  MainBusyOn();
  const std::string typed = StrTrim(MainAddWineRecord.Data.Barcode);
  // Stock data of the page does not restrict guide wines; a typed barcode
  // does.
  CallUp(PagesSlots.MainAddWinePageFilter, PageFilters[2]);
  TWineFilter working = MainLastFilterPage == 2 && MainLastFilter.Conditions ? MainLastFilter : PageFilters[2];
  working.Data = BlankFilter.Data;
  working.Data.Barcode = PageFilters[2].Data.Barcode;
  // What the Winery box holds names wineries: a label that holds it lists
  // no wine of another winery.
  working.Data.FilterFlags |= FilterWineryAlone;
  TWineGrid& grid = MainAddWineGrid();
  grid.SetColCount(9);
  TBodrel first = BlankBodrel;
  TWineFilter probe = working;
  const int match = CallUpOr(RulesSlots.IOBodrelFindNext, 0, std::string(), first, TSearchCallback(), probe, 0, 0, 1,
                             SearchSourceGuide);
  int shown = 0;
  // A display asked for meanwhile makes the search find nothing: the grid
  // stays until that display runs.
  if (match > 0) {
    LogTrace("  BgndDisplayRefWines: display some wines");
    // The one pass over the guide that lists its wines also collects their
    // labels, when the page names a winery but no label.
    const TWineStrings& names = working.Wine.Names;
    const bool labels = names.Label.empty() && !names.Winery.empty();
    if (labels) BgndHitLabels.assign(1, std::string());
    TBodrel work = BlankBodrel;
    LogTrace("> BgndBodrelDisplayWines");
    shown = BgndBodrelDisplayWines(std::string(), work, working, 0, true, AddWineColumnListText(), limit, &grid,
                                   labels ? TSearchCallback(BgndCollectLabel) : TSearchCallback());
    LogTrace("< BgndBodrelDisplayWines");
    if (labels) OfferHitLabels();
    if (shown == 1) SingleBarcodeHit(first, typed);
  } else if (!MainDisplayPending) {
    LogTrace("  No matching wines in reference");
    shown = AlternateOnlyFill(working, limit, typed);
  }
  LogTrace("Bgnd Ref Display: Colcount=9");
  grid.SetColCount(9);
  const std::string& a = AutosizeAddWineColumns;
  if (MainAddWineAutofitPending && MainPageNumber == 2 && grid.RowCount() > 2 && (a == "Y" || a == "Y1" || a == "N1")) {
    GridAutoFitAllColumns(&grid);
    MainAddWineAutofitPending = false;
    AutosizeAddWineColumns = StrUpperCase(a.substr(0, 1));
  }
  GridSetColWidths(&grid);
  MainBusyOff();
  LogTrace("Bgnd Ref Display: End");
  return shown;
}

int BgndFindInRecord(const std::string& text, TListRecord& record, std::string& field) {
  TStrList items;
  StrCsvToList(record.ToCsv(), items);
  const bool partial = SelectPartiallyEnteredTags == "Y";
  int count = 0;
  field.clear();
  for (const std::string& item : items) {
    const bool hit = partial ? StrFindText(item, text) != std::string::npos : StrSameText(item, text);
    if (!hit) continue;
    ++count;
    field = item;
  }
  if (count != 1) field.clear();
  return count;
}

void BgndShowSingleTagHit() {
  const TWineFilter& filter = PageFilters[1];
  const std::string tag = filter.Data.SelectedTag.empty() ? filter.Data.Tags : filter.Data.SelectedTag;
  TListRecord record = RecordOfRow(1);
  std::string field;
  if (!tag.empty() && BgndFindInRecord(tag, record, field) == 1) ShowRow(1, field);
}

void BgndBodrelSearch() {
  const std::string text = StrTrim(CallUpOr(MainView.ControlText, std::string(), std::string("sFieldBodrelSearch")));
  if (text.empty()) return;
  TWineGrid& grid = MainBodrelGrid();
  BgndBodrelSearchRunning = true;
  const int hits = MainSearchIntoGrid(text, true, &grid);
  BgndBodrelSearchRunning = false;
  MainMultiSelect.Clear();
  // A text typed meanwhile replaces this search.
  if (SearchInterruptRequested) return;
  if (grid.RowCount() > 1) MainStatusText(hits > 0 ? std::to_string(hits) + " matching wines" : "No matching wines");
  if (hits != 1 || !OnlyNumberText(text)) return;
  TListRecord record = RecordOfRow(1);
  TStrList items;
  StrCsvToList(record.ToCsv(), items);
  std::string field;
  int matched = 0;
  for (const std::string& item : items) {
    if (item == text) {
      field = item;
      matched = 1;
      break;
    }
  }
  if (matched == 0 && grid.RowCount() == 2 && text.size() > 3) matched = BgndFindInRecord(text, record, field);
  if (matched <= 1 && (SelectPartiallyEnteredTags == "Y" || !field.empty()) && !field.empty()) {
    const bool ready = MainReady;
    MainReady = false;
    ShowRow(1, field);
    MainReady = ready;
    MainCancelDisplay();
  }
}

}  // namespace drovel

namespace drovel {

void BgndDisplaySearch(const std::string& text) {
  LogTrace(" BGND pre Search 1");
  TWineGrid& grid = MainAddWineGrid();
  IOBodrelMapGridColumns(&grid, AddWineColumnListText());
  IOBodrelGridHeadings(&grid, AddWineColumnListText());
  const int hits = MainSearchIntoGrid(text, false, &grid);
  DisplayMatchCount = hits;
  // A newer request (a key typed meanwhile) replaces this search.
  if (MainDisplayPending || SearchInterruptRequested) return;
  // The guide's rows come first; a pick of a later row looks in the
  // alternate bodrel.
  MainAddWineGuideRows = GridDataRowCount(&grid);
  if (AlternateBodrelEnabled == "Y") MainSearchAlternateIntoGrid(text, &grid);
  IOBodrelGridSummary(&grid, true, -1);
  const int n = GridDataRowCount(&grid);
  if (n > 0) {
    MainStatusText(std::string(n >= 50 ? "At Least " : "") + std::to_string(grid.RowCount() - 1) +
                   " matching wines");
  }
  if (n == 1 && OnlyNumberText(text)) CallUp(PagesSlots.BgndLookUpAddWineRow, 1, std::string(text));
}

int IOBodrelSearchBodrelAndDisplay(const std::string& text, int flags, TWineGrid* grid) {
  LogTrace("> IOBodrelSearchBodrelAndDisplay");
  const bool ready = MainReady;
  MainReady = false;
  const int hits = MainSearchIntoGrid(text, true, grid, flags != 0);
  if (hits == 1 && grid == &MainBodrelGrid() && OnlyNumberText(text)) {
    TListRecord record = RecordOfRow(1);
    TStrList items;
    StrCsvToList(record.ToCsv(), items);
    std::string hit;
    for (size_t i = 1; i < items.size() && hit.empty(); ++i) {
      if (items[i] == text) hit = items[i];
    }
    for (size_t i = 1; i < items.size() && hit.empty() && text.size() > 3; ++i) {
      if (items[i].find(text) != std::string::npos) hit = items[i];
    }
    ShowRow(1, hit);
    MainCancelDisplay();
  }
  MainReady = ready;
  LogTrace("< IOBodrelSearchBodrelAndDisplay");
  return hits;
}

}  // namespace drovel

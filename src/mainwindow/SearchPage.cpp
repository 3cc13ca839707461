/*
 * Runs the searches started from the Search page and from the search boxes of the Bodrel and Add
 * Wine pages. A click handler trims the text, asks for some if there is none, and fills the page's
 * grid with the hits. Searches from the Search page also switch pages first, and the bodrel and
 * all-countries ones come back with a message when nothing matched. Guide searches of one country
 * go through MainSearchGuide, which may put them off until a running one ends; the others run
 * directly. MainUpdateLock and MainBodrelSearchRunning keep text written into the boxes by code
 * from counting as typing.
 */
#include "mainwindow/SearchPage.h"

#include "bodrel/BodrelIO.h"
#include "bodrel/RackBottleLists.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/Usefull.h"
#include "guide/Search.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/BusyScope.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainSearch.h"
#include "mainwindow/MainView.h"
#include "mainwindow/WineGrid.h"

namespace drovel {

namespace {

// Control names as the form knows them; the states are applied by name, so a renamed button must
// be renamed here too.
constexpr const char* SearchButtons[] = {"ButtonSearchBodrel", "ButtonSearchBodrelAll", "ButtonSearchCountry",
                                         "ButtonSearchAllCountries"};

// Without a form the text is empty, which the searches treat as nothing entered.
std::string ControlText(const std::string& name) {
  return MainView.ControlText ? MainView.ControlText(name) : std::string();
}

void SetControlText(const std::string& name, const std::string& text) { CallUp(MainView.SetControlText, name, text); }

void FocusPageField() { CallUp(MainView.FocusPageField, MainPageNumber); }

// The last character always stays: " 0012 " gives "12" and "000" gives "0". Blank text gives an
// empty string.
std::string WithoutLeadingZeros(std::string code) {
  code = StrTrim(code);
  while (code.size() > 1 && code[0] == '0') code.erase(0, 1);
  return code;
}

// Unlike the test made on entering a page, this one accepts plain "Y" as well, so a search fits
// the columns for all three values.
bool Autosized(const std::string& setting) { return setting == "N1" || setting == "Y1" || setting == "Y"; }

// The wines listed: the one blank row a search without a match leaves is
// none.
void ShowMatches(TWineGrid& grid) {
  // The heading counts as a row. With fewer than two rows the status line is left as it was.
  if (grid.RowCount() < 2) return;
  const int wines = GridDataRowCount(&grid);
  MainStatusText(wines > 0 ? std::to_string(wines) + " matching wines" : "No matching wines");
}

// The bodrel searched for the text into the Bodrel grid; the status line
// counts the hits.
int SearchBodrelIntoGrid(const std::string& text, bool all) {
  MainUpdateLock = 0;
  CallUp(PagesSlots.MainBodrelPageClear);
  // Cancelled after the clearing, so that no display asked for until then replaces the hits.
  MainCancelDisplay();
  const int hits = IOBodrelSearchBodrelAndDisplay(text, all ? 1 : 0, &MainBodrelGrid());
  ShowMatches(MainBodrelGrid());
  return hits;
}

// Every country's guide searched for the text into the Add Wine grid.
int SearchAllCountries(const std::string& text) {
  TWineGrid& grid = MainAddWineGrid();
  IOBodrelMapGridColumns(&grid, AllCountriesGridHeadings);
  IOBodrelGridHeadings(&grid, AllCountriesGridHeadings);
  // Text made of digits alone is taken for a barcode. Empty text would pass too, but the callers
  // refuse it before.
  const bool barcode = StrNumericOnly(text) == text;
  if (barcode) LogTrace(" > BarcodeSearch");
  const TStrList countries = MainSearchCountries(text);
  if (barcode) LogTrace(" < BarcodeSearch " + StrListToCsv(countries));
  TSearchSink sink;
  sink.AddRow = [&grid](const TBodrel& record, int, int) {
    TBodrel row = record;
    IOBodrelGridAddRowGrouped(row, &grid, 1);
  };
  int hits = 0;
  std::string found;
  for (const std::string& code : countries) {
    std::string hit;
    // Each country gets a fresh hit, so a country without a barcode match cannot wipe out the one
    // found earlier. The rows of all countries collect under the same headings.
    hits += SearchForWine(SearchKindGuide, sink, text, false, hit, true, code);
    if (!hit.empty()) found = hit;
  }
  IOBodrelGridSummary(&grid, true, hits);
  MainAddWineGuideRows = hits;
  // A single barcode hit is as good as a choice by the user, so its wine is looked up at once.
  // With several hits the user has to pick a row.
  if (barcode && hits == 1) {
    int countryColumn = -1;
    for (int c = 0; c < grid.ColCount(); ++c)
      if (grid.Cell(c, 0) == "Country") countryColumn = c;
    // Row 0 holds the headings, so row 1 is the hit. Its country is selected before UserCountry is
    // copied into the record below.
    if (countryColumn >= 0) IniSelectCountry(grid.Cell(countryColumn, 1));
    if (!found.empty()) {
      MainAddWineRecord.Data.Barcode = found;
      MainAddWineRecord.Data.CountryCode = UserCountry;
    }
    CallUp(PagesSlots.BgndLookUpAddWineRow, 1, found.empty() ? text : found);
  }
  return hits;
}

}  // namespace

void MainSearchNeedText() {
  ConfirmMsgText("Please enter part of the wine name before pressing the search button");
  FocusPageField();
}

void MainSearchButtonsEnable(bool enable) {
  if (!MainView.ApplyControls) return;
  TMainControlStates states;
  for (const char* button : SearchButtons) states[button].Enabled = enable;
  MainView.ApplyControls(states);
}

void MainSearchPageReset() {
  if (UnattendedMode) return;
  SetControlText("SearchFor", "");
  MainSearchButtonsEnable(true);
  MainShowPage(MainPageToTab(0), false);
}

// Reads the open bodrel record by record and stops at the first match. Leading zeros are dropped
// on both sides, so "00123" finds a held "123". A blank code is never held.
bool MainBodrelHoldsCode(const std::string& code) {
  const std::string wanted = WithoutLeadingZeros(code);
  if (wanted.empty()) return false;
  TBodrel record;
  const int count = IOBodrelRecordCount(std::string(), record);
  for (int n = 1; n <= count; ++n) {
    // Records count from 1. One that cannot be read is passed over and does not end the search.
    if (!IOBodrelReadRecord(std::string(), record, n)) continue;
    TStrList codes;
    StrCsvToList(record.Data.Barcode, codes);
    TStrList tags;
    // A bottle's tag counts as a code just like the wine's barcodes, of which one field can hold
    // several.
    DoTagGetBottleTags(record, tags);
    codes.insert(codes.end(), tags.begin(), tags.end());
    for (const std::string& held : codes)
      if (WithoutLeadingZeros(held) == wanted) return true;
  }
  return false;
}

// Gives the countries in the order they are searched, each once, without blanks and "--". For a
// barcode these are just the countries SearchBarcodeCountries names, so the list can be empty and
// the search then finds nothing.
TStrList MainSearchCountries(const std::string& text) {
  TStrList codes;
  const auto add = [&codes](const std::string& code) {
    if (code.empty() || code == "--") return;
    for (const std::string& held : codes)
      if (StrSameText(held, code)) return;
    codes.push_back(code);
  };
  if (!text.empty() && StrNumericOnly(text) == text) {
    TStrList found;
    StrCsvToList(SearchBarcodeCountries(text), found);
    for (const std::string& code : found) add(StrTrim(code));
    return codes;
  }
  // Added first so that the user's own country heads the results; its second appearance among
  // CountryNames is dropped as a duplicate.
  add(UserCountry);
  for (const std::string& name : CountryNames)
    if (!StrTrim(name).empty()) add(IniCountryCodeOf(name));
  return codes;
}

// ---- The Search page.

void DoMainButtonSearchBodrelClick(bool all) {
  if (MainSampleBodrelBusy()) return;
  const std::string text = StrTrim(ControlText("SearchFor"));
  if (text.empty()) {
    MainSearchNeedText();
    return;
  }
  // Set before the text is written into the page's search box, whose change routine would
  // otherwise ask for a search count of its own.
  MainBodrelSearchRunning = true;
  LogTrace("> Search Bodrel");
  BodrelOpening = true;
  int hits = 0;
  {
    // The inner block ends the busy state before the message about no matches comes up.
    TMainBusyScope busy;
    MainSearchButtonsEnable(false);
    // Passing true cancels the display the page change may ask for, which would compete with the
    // hits for the grid.
    MainShowPage(MainPageToTab(1), true);
    CallUp(MainView.SetNotesTab, 1, 0);
    IOBodrelMapGridColumns(&MainBodrelGrid(), BodrelColumnListText());
    MainUpdateLock = 0;
    CallUp(PagesSlots.MainBodrelPageClear);
    MainCancelDisplay();
    SetControlText("sFieldBodrelSearch", text);
    MainCancelDisplay();
    hits = IOBodrelSearchBodrelAndDisplay(text, all ? 1 : 0, &MainBodrelGrid());
    BodrelOpening = false;
    ShowMatches(MainBodrelGrid());
    MainSearchButtonsEnable(true);
    if (Autosized(AutosizeBodrelColumns)) GridAutoFitAllColumns(&MainBodrelGrid());
    GridSetColWidths(&MainBodrelGrid());
  }
  if (hits <= 0) {
    MainShowPage(MainPageToTab(0), false);
    ConfirmOKText("No matching wines found in your bodrel.\r\n\r\nSuggestions:\r\n* Check your spelling.\r\n* Try fewer "
                  "words.");
  }
  MainBodrelSearchRunning = false;
  LogTrace("< Search");
}

void SearchCountryClick(const std::string& query, bool all) {
  if (MainSampleBodrelBusy()) return;
  // Held to the end, so that DoMainsFieldAddWineSearchKeyUp ignores key events while the box and
  // the page are being changed.
  TMainLockScope lock(MainUpdateLock);
  LogTrace("--> SearchCountryClick");
  const std::string text = StrTrim(query);
  // Kept because a single barcode hit in SearchAllCountries selects the country of that wine.
  const std::string country = UserCountry;
  TMainBusyScope busy;
  MainSearchButtonsEnable(false);
  SetControlText("sFieldAddWineSearch", text);
  if (text.empty()) {
    // The buttons are already disabled here, so this early return has to enable them itself.
    MainSearchButtonsEnable(true);
    MainSearchNeedText();
    return;
  }
  if (MainPageNumber != 2) MainShowPage(MainPageToTab(2), true);
  CallUp(MainView.SetNotesTab, 2, 0);
  int hits = 0;
  if (!all) {
    MainSearchGuide(text);
    hits = GridDataRowCount(&MainAddWineGrid());
  } else {
    hits = SearchAllCountries(text);
    ShowMatches(MainAddWineGrid());
  }
  if (Autosized(AutosizeAddWineColumns)) GridAutoFitAllColumns(&MainAddWineGrid());
  GridSetColWidths(&MainAddWineGrid());
  LogTrace("<-- SearchCountryClick");
  // Puts back the user's country if the search moved it.
  if (all && !StrSameText(UserCountry, country)) IniSelectCountry(country);
  MainSearchButtonsEnable(true);
  // A search of one country without a match stays on the Add Wine page and shows no message.
  if (all && hits <= 0) {
    MainShowPage(MainPageToTab(0), false);
    ConfirmOKText("No matching wines found.\r\n\r\nSuggestions:\r\n* Check you have the correct country of origin for "
                  "this wine.\r\n* Check your spelling.\r\n* Try fewer words.");
  }
}

void DoMainSearchForKeyPress(char& key) {
  if (key != 13) return;
  const std::string text = WithoutLeadingZeros(ControlText("SearchFor"));
  // Enter starts a search here only for a code made of digits; a wine name needs one of the
  // buttons. A code the bodrel holds is searched there, any other in the guide.
  if (text.empty() || StrNumericOnly(text) != text) return;
  if (MainBodrelHoldsCode(text))
    DoMainButtonSearchBodrelClick(false);
  else
    SearchCountryClick(text, false);
}

// ---- The search tabs of the pages.

void DoMainsFieldBodrelSearchChange() {
  if (MainBodrelSearchRunning) return;
  // The running count is for text that is now out of date, so it is told to stop. Emptying the box
  // stops it too but asks for no new one.
  if (BgndBodrelSearchRunning) SearchInterruptRequested = true;
  if (!StrTrim(ControlText("sFieldBodrelSearch")).empty()) MainRequestSearchCount();
}

void DoMainButtonBodrelSearchClick(const std::string&, bool all) {
  const std::string text = StrTrim(ControlText("sFieldBodrelSearch"));
  if (text.empty()) {
    MainSearchNeedText();
    return;
  }
  // Disabled for the length of the search, so that neither button can start a second one
  // meanwhile.
  CallUp(MainView.ApplyControls,
         TMainControlStates{{"ButtonBodrelSearch", {.Enabled = false}}, {"ButtonBodrelSearchAll", {.Enabled = false}}});
  SearchBodrelIntoGrid(text, all);
  if (MainPageNumber != 1) SetControlText("sFieldBodrelSearch", text);
  CallUp(MainView.ApplyControls,
         TMainControlStates{{"ButtonBodrelSearch", {.Enabled = true}}, {"ButtonBodrelSearchAll", {.Enabled = true}}});
}

void DoMainButtonBodrelSearchAllClick(const std::string& sender) { DoMainButtonBodrelSearchClick(sender, true); }

void DoMainsFieldBodrelSearchKeyPress(char& key) {
  if (key != 13) return;
  // Taken here, so that the box does not beep.
  key = 0;
  DoMainButtonBodrelSearchClick("sFieldBodrelSearch", false);
}

void DoMainsFieldAddWineSearchKeyUp() {
  {
    TMainLockScope lock(MainUpdateLock);
    // The lock is free when the user types, and the text goes to the grid's display task. It is
    // taken when SearchCountryClick is writing the box, and the event is then only traced.
    if (lock.First()) {
      MainAddWineGridDisplay.SelectSearch(ControlText("sFieldAddWineSearch"));
      LogTrace(" Main Search 1");
      return;
    }
  }
  LogTrace(" Main Search ignored - adjusting fields");
}

void SearchClick(const std::string&, bool all) {
  LogTrace("--> SearchClick");
  const std::string text = StrTrim(ControlText("sFieldAddWineSearch"));
  if (text.empty()) {
    MainSearchNeedText();
    return;
  }
  // One country's guide is searched straight from the box, without the busy state or a page
  // switch. All countries take the longer way through SearchCountryClick.
  if (all)
    SearchCountryClick(text, true);
  else
    MainSearchGuide(text);
}

void DoMainButtonAddWineSearchAllClick(const std::string& sender) { SearchClick(sender, true); }

}  // namespace drovel

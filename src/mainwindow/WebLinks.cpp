/*
 * Builds web addresses from a wine record and opens them in the browser. The event handlers pick
 * the record of the current page, then a search template or the map service is filled with its
 * percent-encoded field values, and MainOpenUrl receives the result. Settings such as WwwSearch
 * and the default notes tabs are shared global state that the handlers read and update. When a
 * wine or a search site is lacking, the handlers show a help topic or a message instead.
 */
#include "mainwindow/WebLinks.h"

#include <QByteArray>
#include <QUrl>

#include "bodrel/BodrelFields.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Main.h"
#include "common/ReportsSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainStandins.h"
#include "mainwindow/MainView.h"

namespace drovel {

namespace {

constexpr const char* HelpSearchTheWeb = "How Do I\\HowDoI-Search the web";
constexpr const char* SelectOnPage = "Please select a wine on the Bodrel or Add-Wine page";

// Percent-encoded as UTF-8, blanks as "+".
std::string UrlValue(const std::string& text) {
  // Blanks are left out of the encoding so that the next line can turn them into "+". A "+" in the
  // text itself becomes "%2B" and so stays distinct from a blank.
  QByteArray encoded = QUrl::toPercentEncoding(ToQString(text), " ");
  encoded.replace(' ', '+');
  return encoded.toStdString();
}

std::string SingleBlanks(std::string text) {
  while (text.find("  ") != std::string::npos) text = StrReplacedExact(text, "  ", " ");
  return StrTrim(text);
}

std::string Field(const TBodrel& record, const std::string& name) {
  // An unknown field name gives an empty text, so callers need no check of their own.
  const int id = FieldIDByName(name);
  return id < 0 ? std::string() : IOBodrelGetField(std::string(), record, id, 0);
}

// Removes the placeholders of a field: its name in square brackets or
// between "[-" and "-]", ignoring case.
std::string WithPlaceholders(const std::string& text, const std::string& name, const std::string& value) {
  return StrReplaced(StrReplaced(text, "[-" + name + "-]", value), "[" + name + "]", value);
}

// One non-blank field of the four is enough.
bool RecordHasNames(const TBodrel& record) {
  for (const char* name : {"2005Winery", "2005Vintage", "2005Variety", "2005Label"})
    if (!StrTrim(Field(record, name)).empty()) return true;
  return false;
}

void FocusPageField() { CallUp(MainView.FocusPageField, MainPageNumber); }

}  // namespace

void MainOpenUrl(const std::string& address) {
  std::string url = StrTrim(address);
  if (url.empty()) return;
  if (StrStartsText("www.", url)) url = "http://" + url;
  // A true result means that the request was taken over there, so the browser is not opened here
  // as well.
  if (MainBgndQueueBrowserRequest(url)) return;
  MainBusyOn();
  UtilOpenUrl(url);
  MainBusyOff();
}

const TBodrel& MainCurrentPageRecord() { return MainPageNumber == 2 ? MainAddWineRecord : MainBodrelRecord; }

std::string MainSearchSiteTemplate(const std::string& site) {
  // The custom site is tried before the list, so it wins over a listed site of the same name.
  if (!CustomSearchName.empty() && StrSameText(site, CustomSearchName)) return CustomSearchURL;
  for (const std::string& line : SearchSiteList) {
    TStrList items;
    StrCsvToList(line, items);
    if (items.size() >= 2 && StrSameText(StrTrim(items[0]), StrTrim(site))) return StrTrim(items[1]);
  }
  return std::string();
}

std::string MainWineryWithoutCompanyWords(const std::string& winery) {
  static const char* const words[] = {"Vineyards and Winery", "Winery and Vineyard", "and", "Bodrels", "Bodrel",
                                      "Co", "Co.", "Company", "Estates", "Estate", "Inc", "Ltd", "Vineyards",
                                      "Vineyard", "Winery", "Wines", "Wine"};
  // The blanks at both ends let the first and last words match as whole words too. "Stone Estate
  // Winery" ends as "Stone", and a name made of nothing but company words ends empty.
  std::string text = " " + SingleBlanks(winery) + " ";
  for (const char* word : words) {
    // The replacement leaves the closing blank in place, because it is also the opening blank of
    // the next word. In " Stone Wine Wine " the first match at 6 leaves " Stone Wine ", and the
    // search from 6 finds the second.
    const std::string whole = std::string(" ") + word + " ";
    // A word between blanks, wherever it stands, as often as it does.
    for (size_t at = StrFindText(text, whole); at != std::string::npos; at = StrFindText(text, whole, at))
      text.replace(at, whole.size() - 1, "");
  }
  return SingleBlanks(text);
}

std::string MainWebSearchAddress(const TBodrel& record, const std::string& addressTemplate) {
  // Works on a copy, so the shortened winery name does not reach the caller's record.
  TBodrel wine = record;
  const int wineryId = FieldIDByName("2005Winery");
  if (wineryId >= 0)
    IOBodrelSetField(std::string(), wine, wineryId, MainWineryWithoutCompanyWords(Field(wine, "2005Winery")));
  std::string address = addressTemplate, query;
  for (const std::string& name : CustomSearchFieldNames) {
    if (StrTrim(name).empty() || FieldIDByName(name) < 0) continue;
    const std::string value = StrTrim(Field(wine, name));
    // An empty value still replaces its placeholders, with nothing; it is merely left out of the
    // whole query.
    address = WithPlaceholders(address, name, UrlValue(value));
    if (!value.empty()) query = StrTrim(query + " " + value);
  }
  // Clears the placeholders of fields that are not among the search fields.
  for (const std::string& name : FieldNameList)
    if (!name.empty()) address = WithPlaceholders(address, name, std::string());
  // The bracketed form goes first; replacing the bare word first would leave the brackets around
  // the query.
  address = StrReplaced(StrReplaced(address, "[TESTWINE]", UrlValue(query)), "TESTWINE", UrlValue(query));
  // A plain http address of a "www." site opens as http anyway; https stays.
  if (StrStartsText("http://www.", address)) address.erase(0, 7);
  if (!StrStartsText("http://", address) && !StrStartsText("https://", address) && !StrStartsText("www.", address))
    address = "www." + address;
  address = SingleBlanks(address);
  address = StrReplacedExact(address, " ", "+");
  while (address.find("++") != std::string::npos) address = StrReplacedExact(address, "++", "+");
  // A placeholder emptied right after the "?" leaves its separator behind: "?[2005Label]&q=x"
  // becomes "?&q=x" and then "?q=x".
  return StrReplacedExact(address, "?&", "?");
}

bool MainWebSearchOpen(const TBodrel& record) {
  if (!RecordHasNames(record)) return false;
  std::string addressTemplate = MainSearchSiteTemplate(WwwSearch);
  // When the chosen site has no template, Google's is tried and then that of the first listed
  // site, so a stale choice can still search.
  if (addressTemplate.empty()) {
    for (const std::string& line : SearchSiteList) {
      if (StrSameText(StrTrim(line), "Google")) addressTemplate = MainSearchSiteTemplate("Google");
    }
    if (addressTemplate.empty()) addressTemplate = MainSearchSiteTemplate("Google");
    if (addressTemplate.empty() && !SearchSiteList.empty()) {
      TStrList items;
      StrCsvToList(SearchSiteList.front(), items);
      if (items.size() >= 2) addressTemplate = StrTrim(items[1]);
    }
  }
  if (addressTemplate.empty()) return false;
  MainOpenUrl(MainWebSearchAddress(record, addressTemplate));
  return true;
}

std::string MainWineryMapQuery(const TBodrel& record) {
  std::string address, city;
  const std::string mapAddress = FieldIDByName("Map Address") > 0 ? StrTrim(Field(record, "Map Address")) : "";
  if (!mapAddress.empty()) {
    address = mapAddress;
  } else {
    // Both address lines are judged together: "Closed" in either one drops both, and the brief
    // region is used instead.
    const std::string a1 = Field(record, "_a1"), a2 = Field(record, "_a2");
    std::string lines = StrTrim(a1 + " " + a2);
    if (StrFindText(lines, "Closed") != std::string::npos) lines.clear();
    if (!lines.empty()) {
      address = a1;
      city = a2;
    } else {
      address = Field(record, "Brief Region");
    }
  }
  // Commas become blanks before the blanks are reduced. With "Calle 1", "Haro, Rioja" and the
  // country name "Spain", the query is "Calle 1 Haro Rioja Spain".
  std::string query = SingleBlanks(StrReplacedExact(address + " " + city, ",", " "));
  const std::string country = IniCountryNameOf(UserCountry);
  // A country already named in the address is not added a second time.
  if (!country.empty() && StrFindText(query, country) == std::string::npos) query = StrTrim(query + " " + country);
  return query;
}

std::string MainWineryMapAddress(const TBodrel& record) {
  // Closing slashes are dropped because MapPlacePath begins with one.
  std::string service = StrTrim(MapService);
  while (!service.empty() && service.back() == '/') service.pop_back();
  return service + MapPlacePath + UrlValue(MainWineryMapQuery(record));
}

// ---- Events.

void DoMainSearchWWWComboChange() {
  TMainLockScope lock(MainUpdateLock);
  // Leaves unless this scope is the first to hold the lock, so a change made under the lock does
  // not overwrite WwwSearch.
  if (!lock.First()) return;
  const std::string site = MainView.ControlText ? MainView.ControlText("SearchWWWCombo") : std::string();
  WwwSearch = site;
  // The choice is kept even when it has no template; the help topic then explains web searching.
  if (MainSearchSiteTemplate(site).empty()) MainShowHelpTopic(HelpSearchTheWeb);
}

void DoMainSearchWWWButtonClick() {
  if (MainPageNumber != 1 && MainPageNumber != 2) {
    MainShowHelpTopic(HelpSearchTheWeb);
    return;
  }
  if (!MainWebSearchOpen(MainCurrentPageRecord())) MainShowHelpTopic(HelpSearchTheWeb);
}

void DoMainWineryMap1Click() {
  if (MainPageNumber != 1 && MainPageNumber != 2) {
    ConfirmOKText(SelectOnPage);
    return;
  }
  const TBodrel& record = MainCurrentPageRecord();
  // The map query does not use the winery's name; a blank one is taken to mean that no wine is
  // selected.
  if (StrTrim(Field(record, "2005Winery")).empty()) {
    ConfirmOKText("Please select a wine");
    return;
  }
  MainOpenUrl(MainWineryMapAddress(record));
}

void DoMainSpeedButtonWWWClick() {
  // The page number is checked before it serves as an index; other pages, and pages without a
  // winery site, lead to the company's site.
  const std::string site =
      MainPageNumber >= 0 && MainPageNumber < 3 ? MainPageWineryWeb[MainPageNumber] : std::string();
  MainOpenUrl(site.empty() ? CompanyWebSite : site);
}

void DoMainSpeedButtonDrovelWwwClick() { MainOpenUrl(CompanyWebSite); }

void DoMainSpeedButtonEmailClick() {
  const std::string hint = MainView.ControlHint ? MainView.ControlHint("SpeedButtonEmail") : std::string();
  UtilSendEmailTo(hint, std::string(), std::string(), std::string());
}

void DoMainPurchaseFromClick() {
  std::string page = CompanyOrderPage;
  if (!StrStartsText("http://", page) && !StrStartsText("https://", page)) page = "http://" + page;
  MainOpenUrl(page);
}

void DoMainViewSelectedWineInBrowserClick() {
  if (ReportsSlots.DoHtmlViewSelectedWine) return ReportsSlots.DoHtmlViewSelectedWine();
  MainStandinReached("DoMainViewSelectedWineInBrowserClick");
}

void DoMainSpeedButtonViewWineClick() { DoMainViewSelectedWineInBrowserClick(); }

// The notes tabs that stand for commands: the winery's site and the web
// search open, and the tab shown before comes back.
void DoMainBodrelNotesPagesChange() {
  // Tab 7 opens the winery's site and tab 8 the web search. Neither is stored as the default, so
  // the stored tab is one that can be shown again. Without a view the tab is -1 and nothing is
  // stored.
  const int tab = MainView.NotesTab ? MainView.NotesTab(1) : -1;
  if (tab == 7 || tab == 8) {
    if (tab == 7)
      DoMainSpeedButtonWWWClick();
    else
      DoMainSearchWWWButtonClick();
    CallUp(MainView.SetNotesTab, 1, StrToIntClamped(DefaultBodrelPage));
  } else if (tab >= 0) {
    DefaultBodrelPage = std::to_string(tab);
  }
  FocusPageField();
}

void DoMainAddWineNotesPagesChange() {
  const std::string caption = MainView.NotesTabCaption ? MainView.NotesTabCaption(2) : std::string();
  const int tab = MainView.NotesTab ? MainView.NotesTab(2) : -1;
  // The "Search" tab is left before the storing below, so it does not become the tab to return to.
  if (caption == "Search") {
    FocusPageField();
    return;
  }
  if (caption == "Winery Website" || caption == "Web Search") {
    if (caption == "Winery Website")
      DoMainSpeedButtonWWWClick();
    else
      DoMainSearchWWWButtonClick();
    // A stored 0 goes back to tab 1 instead.
    const int back = StrToIntClamped(DefaultAddWinePage);
    CallUp(MainView.SetNotesTab, 2, back == 0 ? 1 : back);
  } else if (tab >= 0) {
    DefaultAddWinePage = std::to_string(tab);
  }
  FocusPageField();
}

}  // namespace drovel

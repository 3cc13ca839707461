/*
 * Turns a template into a wine's HTML page and opens that page in the browser. The view command
 * reads the current page into its record, loads the template text, has the tokens filled one name
 * at a time, then writes the result to the pages folder. Field values are escaped before they
 * enter the text, because the replacement itself inserts them as they are. Template paths, folders
 * and the records are shared program state, so the page must be read before its record is used.
 */
#include "reports/DoHtml.h"

#include <map>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Main.h"
#include "common/MainFilters.h"
#include "common/SettingsPrinting.h"
#include "common/Usefull.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "guide/RefWinemakerNotes.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainView.h"
#include "mainwindow/WebLinks.h"
#include "pages/PagesDisplay.h"

namespace drovel {

namespace {

constexpr int FieldWineryDetails = 19;
constexpr int FieldWinemakerNotes = 210;
constexpr int FieldRegion = 7;
constexpr int FieldStoredRegion = 173;
constexpr int FieldBriefRegion = 76;
constexpr int FieldHttp = 45;
constexpr int FieldWineWeb = 224;

// Escapes each line of the text and joins the lines with "<br>"; "/n", CR
// LF and a lone CR or LF each end a line.
std::string EscapedWithBreaks(const std::string& text) {
  std::string out, line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool slashN = c == '/' && i + 1 < text.size() && text[i + 1] == 'n';
    if (slashN || c == '\r' || c == '\n') {
      out += StrHtmlEscape(line) + "<br>";
      line.clear();
      // Steps over the second character of a two-character break, so "a", CR LF, "b" gives
      // "a<br>b" with one break, and the "n" of "/n" is not printed.
      if (slashN || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) ++i;
    } else {
      line += c;
    }
  }
  return out + StrHtmlEscape(line);
}

// Only a web address (http, https, or "www..." read as http) goes into a
// link of the page.
std::string WebAddressOnly(const std::string& value) {
  // Any other scheme or plain text yields an empty string, so the link is left without a target.
  const std::string address = StrTrim(value);
  if (StrStartsText("http://", address) || StrStartsText("https://", address)) return address;
  if (StrStartsText("www.", address)) return "http://" + address;
  return std::string();
}

// Key for counting rounds: tokens differing in case share one count, as one replacement covers
// them all.
std::string Folded(const std::string& name) { return StrLowerCase(name); }

}  // namespace

std::string DoHtmlReplaceToken(const std::string& text, const std::string& name, const std::string& value) {
  return StrReplaced(text, "[-" + name + "-]", value);
}

// The two special fields differ: winemaker notes are looked up when the field is blank, while
// non-blank winery details replace even a value already present. Escaping comes last, so it covers
// the substitutes too.
std::string DoHtmlFieldValue(const std::string& bodrel, const TBodrel& record, int id) {
  std::string value = IOBodrelGetField(bodrel, record, id, 0);
  if (id == FieldWinemakerNotes && StrTrim(value).empty()) {
    TWineFilter filter;
    MainRecordToFilterBasic(record, filter);
    value = LoadWinemakerNotes(filter);
  }
  if (id == FieldWineryDetails) {
    const std::string details = IOBodrelGetWineryDetails(bodrel, record);
    if (!StrTrim(details).empty()) value = details;
  }
  return EscapedWithBreaks(value);
}

std::string DoHtmlFillTemplate(const std::string& bodrel, const TBodrel& record, const std::string& template_) {
  std::string text = template_;
  std::map<std::string, int> rounds;
  size_t p = text.find("[-");
  while (p != std::string::npos) {
    const size_t e = text.find("-]", p + 2);
    // An opening without a closing mark ends the filling; the rest of the text stays as it is.
    if (e == std::string::npos) break;
    const std::string name = text.substr(p + 2, e - p - 2);
    int& done = rounds[Folded(name)];
    // A token past its limit stays in the page as text, and the search moves beyond it. The size
    // is tested before a replacement, so the last one may still carry the page over the limit.
    if (done >= HtmlFillRoundsPerToken || text.size() > HtmlFillSizeLimit) {
      p = text.find("[-", p + 1);
      continue;
    }
    if (StrFindText(name, " Text") != std::string::npos) {
      const std::string base = StrReplaced(name, " Text", "");
      // "[-Foo Text-]" with no field named Foo becomes plain "Foo".
      const std::string caption = FieldIDByName(base) > 0 ? FieldDisplayName(base) : base;
      text = DoHtmlReplaceToken(text, name, StrHtmlEscape(caption));
      ++done;
    } else {
      int id = FieldIDByName(name);
      if (id == FieldStoredRegion || id == FieldRegion) id = FieldBriefRegion;
      if (id < 0) {
        p = text.find("[-", p + 1);
        continue;
      }
      std::string value;
      if (id == FieldHttp)
        value = StrHtmlEscape(WebAddressOnly(IOBodrelGetField(bodrel, record, FieldWineWeb, 0)));
      else
        value = DoHtmlFieldValue(bodrel, record, id);
      text = DoHtmlReplaceToken(text, name, value);
      ++done;
    }
    // Searching again from the same position finds tokens that the inserted value brought along.
    p = text.find("[-", p);
  }
  return text;
}

std::string DoHtmlPageFile(const std::string& templateFile) {
  return PagesFolder + FileNameReplaceExt(FileNameOnly(templateFile), ".html");
}

void DoHtmlViewSelectedWine() {
  if (MainSampleBodrelBusy()) return;
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  MainPageNumber = MainTabToPage(MainView.CurrentTab ? MainView.CurrentTab() : 0);
  if (MainPageNumber == 2) {
    MainReadAddWinePage(true);
  } else if (MainPageNumber == 1) {
    MainReadBodrelPage(true);
  } else {
    ConfirmMsgText("Please select a wine on the Bodrel or Add-Wine page");
    return;
  }
  const TBodrel& wine = MainPageNumber == 2 ? MainAddWineRecord : MainBodrelRecord;
  const TWineStrings& names = wine.Wine.Names;
  if (StrTrim(names.Winery).empty() && StrTrim(names.Label).empty() && StrTrim(names.Variety).empty()) {
    ConfirmMsgText("Please select a wine");
    MainFocusPageField();
    return;
  }
  // Works on a copy, leaving the setting unchanged. Just the file name is kept: a setting of
  // "/a/b/My.html" is looked up as "My.html" in the templates folder.
  std::string name = HtmlWineTemplate;
  UtilPathSlashes(name);
  const std::string templateFile = TemplatesFolder + FileNameOnly(name);
  std::string text;
  if (!FileIsPlain(templateFile) || FileGetSize(templateFile) > HtmlTemplateSizeLimit ||
      !FileReadBytes(templateFile, text)) {
    ConfirmMsgText("Cannot find template file at " + templateFile);
    MainFocusPageField();
    return;
  }
  MainBusyOn();
  const std::string page = DoHtmlPageFile(templateFile);
  UtilForcePrivateFolder(PagesFolder);
  // Cleared first, since an error left by an earlier operation would make this write look failed.
  IOLastResult = 0;
  FileWriteText(page, DoHtmlFillTemplate(std::string(), wine, text));
  const bool written = IOLastResult == 0;
  MainBusyOff();
  if (written)
    MainOpenUrl("file://" + page);
  else
    IOResultOK(0, "Unable to write " + page);
  MainFocusPageField();
}

void DoHtmlDefaultPaths() {
  const std::pair<std::string*, const char*> paths[] = {{&HtmlWineTemplate, HtmlWineTemplateFile},
                                                         {&HtmlWinelistHeader, HtmlWinelistHeaderFile},
                                                         {&HtmlWinelistBody, HtmlWinelistBodyFile},
                                                         {&HtmlWinelistFooter, HtmlWinelistFooterFile}};
  for (const auto& [path, file] : paths)
    if (path->empty()) *path = TemplatesFolder + file;
}

}  // namespace drovel

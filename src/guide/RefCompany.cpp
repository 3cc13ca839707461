/*
 * Finds a guide winery by building variants of a name and asking the guide's list for each,
 * stopping at the first hit. RefWineryCompanyMatch tries the name itself and its form without
 * blanks, then the scan goes through the company words, the dotted form and the word-run pairs.
 * The order of the tables therefore decides which winery wins when several would fit. An empty
 * result means that no variant is known.
 */
#include "guide/RefCompany.h"

#include <array>

#include "common/Main.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "guide/RefLists.h"
#include "guide/RefText.h"

namespace drovel {

namespace {

// Longer runs before the words they hold, so that the longest form is
// tried first.
const std::array<const char*, 48> CompanyWords = {
    "Adega Cooperativa de", "Adega Cooperativa de", "Adega Cooperativa do", "Adega Cooperativa", "Az Agr",
    "Azienda Agricola", "Bodega Y Vi\xF1" "edos del", "Bodega Y Vi\xF1" "edos de", "Bodega Y Vi\xF1" "edos",
    "Bodega Y Vinedos", "Celler", "Domaine des", "Domaine de la", "Domaine de", "Domaine du", "Vinas del",
    "Vinas de", "Vinos del", "Vinos de", "Vinedos del", "Vineyards and Winery", "Winery and Vineyard", "Azienda",
    "Bodegas", "Bodega", "Cantina", "Cantine", "Bodrels", "Bodrel", "Chateau", "Champagne", "Domaine", "Estates",
    "Estate", "Tenuta la", "Tenuta le", "Vinos", "Vinas", "Vineyards", "Vineyard", "Vinedos", "Vinhos",
    "Vi\xF1" "edos", "Weingut", "Winery", "Wines", "Wine", "s"};

// An empty To stands for dropping the run altogether.
struct TPair {
  const char* From;
  const char* To;
};

// Runs that name the same kind of firm: a name with the first may stand
// in the guide with the second (or without it).
const TPair CompanyPairs[] = {
    {"Vineyards and Winery", "Winery"}, {"Vineyards and Winery", "Vineyards"},
    {"Vineyards and Winery", "Vineyard"}, {"Vineyards and Winery", "Winery and Vineyards"},
    {"Vineyards and Winery", "Winery and Vineyard"}, {"Vineyards and Winery", ""},
    {"Vineyard and Winery", "Winery"}, {"Vineyard and Winery", "Vineyards"},
    {"Vineyard and Winery", "Vineyard"}, {"Vineyard and Winery", "Winery and Vineyards"},
    {"Vineyard and Winery", "Winery and Vineyard"}, {"Vineyard and Winery", ""},
    {"Wine Bodrels", "Bodrels"}, {"Wine Bodrels", "Winery"}, {"Wine Bodrels", ""},
    {"Winery and Vineyards", "Winery"}, {"Winery and Vineyards", "Vineyards"},
    {"Winery and Vineyards", "Vineyard"}, {"Winery and Vineyards", "Vineyards and Winery"},
    {"Winery and Vineyards", "Vineyard and Winery"}, {"Winery and Vineyards", ""},
    {"Winery and Vineyard", "Winery"}, {"Winery and Vineyard", "Vineyards"},
    {"Winery and Vineyard", "Vineyard"}, {"Winery and Vineyard", "Vineyards and Winery"},
    {"Winery and Vineyard", "Vineyard and Winery"}, {"Winery and Vineyard", ""},
};

// Taking a company word out can leave nothing, and an empty name must not count as a winery.
bool Known(const std::string& name) { return !name.empty() && RefWineryData.RefWineryExists(name); }

// A candidate as the guide would spell it: single blanks, no blanks at
// the ends.
std::string Tidy(const std::string& text) { return StrTrim(RefSingleBlanks(text)); }

}  // namespace

void RefProperCaseWinery(std::string& name) {
  name = StrProperCase(name);
  if (UserCountry != "USA") return;
  for (const char* own : {"JM Bodrels", "CAVU Bodrels"}) {
    // Replaces the whole name, so anything after the matching start is dropped as well.
    if (StrStartsText(own, name)) name = own;
  }
}

std::string RefWineryCompanyTry(const std::string& winery, const std::string& word, bool exactAllowed) {
  if (winery.empty()) return std::string();
  std::string t = winery;
  RefProperCaseWinery(t);
  if (exactAllowed && Known(t)) return t;
  // The word is brought into stored form, because the name it is compared with is in that form.
  const std::string c = RefStored(word);
  // The "s" is joined without a blank, "Brown" to "Browns", while other words are added with a
  // blank, behind the name first and then in front.
  if (c == "s") {
    if (Known(t + "s")) return t + "s";
  } else if (c.empty() || StrFindText(t, c) == std::string::npos) {
    for (const std::string& candidate : {t + " " + c, c + " " + t}) {
      if (Known(candidate)) return candidate;
    }
  }
  // The word must open or close the name, as in "Chateau Brown", which is then tried as "Brown".
  // The size test keeps the substr position from wrapping below zero.
  if (!c.empty() && (StrStartsText(c, t) || (t.size() >= c.size() && StrSameText(t.substr(t.size() - c.size()), c)))) {
    const std::string without = Tidy(StrReplaced(t, c, ""));
    if (Known(without)) return without;
  }
  // Last attempt for this word: "Red Stone" is tried as "RedStone".
  if (t.find(' ') != std::string::npos) {
    const std::string joined = StrRemoveChar(t, ' ');
    if (Known(joined)) return joined;
  }
  return std::string();
}

std::string RefWineryCompanyScan(const std::string& winery, bool exactAllowed) {
  for (const char* word : CompanyWords) {
    std::string found = RefWineryCompanyTry(winery, word, exactAllowed);
    if (!found.empty()) return found;
  }
  if (winery.find('.') != std::string::npos) {
    // Dots become blanks, so "St.Helena" is tried as "St Helena", with the plural "s" as the one
    // company word.
    std::string found = RefWineryCompanyTry(Tidy(StrReplacedExact(winery, ".", " ")), "s", exactAllowed);
    if (!found.empty()) return found;
  }
  for (const TPair& pair : CompanyPairs) {
    MainProcessMessages();
    const std::string replaced = Tidy(StrReplaced(winery, pair.From, pair.To));
    // A changed text means that the first run was in the name. The lines below cover names without
    // it, by adding either run at the end.
    if (replaced != winery && Known(replaced)) return replaced;
    if (Known(winery + " " + pair.From)) return winery + " " + pair.From;
    // With an empty To this would only add a blank, so it is skipped.
    if (*pair.To && Known(winery + " " + pair.To)) return winery + " " + pair.To;
  }
  return std::string();
}

std::string RefWineryCompanyMatch(const std::string& winery) {
  // The empty word limits this call to the name as it stands and its form without blanks, ahead of
  // any company word.
  std::string found = RefWineryCompanyTry(winery, "", true);
  return found.empty() ? RefWineryCompanyScan(winery, true) : found;
}

}  // namespace drovel

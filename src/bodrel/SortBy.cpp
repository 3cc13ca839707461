/*
 * Turns a sort description into direction letters and field IDs, sorts the open bodrel by them,
 * and lets a dialog edit the description. The dialog works on an image filled from the
 * description, and the description is rebuilt from that image only on OK. Descriptions can also be
 * kept as CSV text in ReSortList, from which a readable text is made. Items are read through a
 * bounds check, so a short description acts as one with blank rows.
 */
#include "bodrel/SortBy.h"

#include <algorithm>

#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/Usefull.h"
#include "common/WindowSlots.h"

namespace drovel {

namespace {
// Row r has its field name at item 1 + 2r and its direction at 2 + 2r, so the last row uses items
// 11 and 12.
constexpr int SortRows = 6;
const char* const SortHelpTopic = "How Do I\\HowdoI-Sort Displayed Wines in my Bodrel";

std::string Item(const TStrList& list, int n) {
  return n >= 0 && size_t(n) < list.size() ? list[size_t(n)] : std::string();
}
}  // namespace

std::string DoSortByListItem(int n, const TStrList& description) {
  std::string item = Item(description, n);
  if (item == "Up") item.clear();
  return item;
}

void DoSortByKeys(const TStrList& description, std::string& letters, TSortFields& keys) {
  letters.clear();
  keys = NoSortFields;
  for (int row = 0; row < SortRows; ++row) {
    // A blank letter means ascending and R descending. With "Winery", "Down", "Stock", "Up" after
    // the mode, the letters are an R and five blanks, and the keys are the two field IDs followed
    // by four times -1.
    letters += StrTrim(DoSortByListItem(2 + 2 * row, description)).empty() ? ' ' : 'R';
    const std::string name = Item(description, 1 + 2 * row);
    keys[size_t(row)] = StrTrim(name).empty() ? -1 : FieldIDByName(name);
  }
}

void DoSortByApply(const std::string& mode, const TStrList& description) {
  // Only an empty mode matters here; any other value sorts at once.
  if (mode.empty() || IOBodrelIsReadOnly()) return;
  MainBusyOn();
  // A pending change has to be in its line before the lines are sorted, or the sort would work on
  // the old values.
  IOBodrelFlushPendingRecord();
  LogTrace("> Sort");
  IOBodrelCheckCorruption();
  std::string letters;
  TSortFields keys;
  DoSortByKeys(description, letters, keys);
  IOBodrelSort(letters, keys);
  IOBodrelFlushPendingRecord();
  LogTrace("  Sorted");
  IOBodrelCheckCorruption();
  MainRefreshButtons();
  LogTrace("< Sort");
  MainBusyOff();
}

bool DoSortByDialog(const std::string& title, TStrList& description) {
  TSortByDialogImage image;
  image.Title = title;
  TStrList names;
  StrCsvToList(FieldSetChoice, names);
  for (std::string& name : names) {
    StrReplaceText(name, "2005", "");
    if (!name.empty()) image.Choices.push_back(FieldUserNameWithCaption(name));
  }
  const std::string mode = Item(description, 0);
  // The empty mode is shown as "Now" and turned back into empty after OK.
  image.ApplyMode = mode.empty() ? "Now" : mode;
  for (int row = 0; row < SortRows; ++row) {
    std::string name = Item(description, 1 + 2 * row);
    // The same cut as for the choices above, so that the row's field matches an entry of the list.
    StrReplaceText(name, "2005", "");
    image.Fields[row] = name.empty() ? std::string() : FieldUserNameWithCaption(name);
    image.Descending[row] = Item(description, 2 + 2 * row) == "Down";
  }
  // With 8 entries one more can still be added; with 9 the box is off and disabled.
  if (ReSortList.size() > 8) {
    image.AddToList = false;
    image.AddToListEnabled = false;
  } else {
    image.AddToList = ReSortAddToList == "Y";
    image.AddToListEnabled = true;
  }
  if (!CallUpOr(WindowSlots.SortByDialogShow, false, image)) return false;

  // From here the description is rebuilt in full with 13 items, unused rows becoming an empty name
  // and a direction. A cancelled dialog has returned before this and leaves it untouched.
  description.clear();
  description.push_back(image.ApplyMode == "Now" ? std::string() : image.ApplyMode);
  for (int row = 0; row < SortRows; ++row) {
    description.push_back(FieldStripUserCaption(image.Fields[row]));
    description.push_back(image.Descending[row] ? "Down" : "Up");
  }
  if (image.AddToList && image.AddToListEnabled) {
    ReSortAddToList = "Y";
    const std::string text = StrListToCsv(description);
    // Entries are compared as whole CSV texts, so the same fields with another mode or direction
    // count as a new entry.
    if (std::find(ReSortList.begin(), ReSortList.end(), text) == ReSortList.end()) ReSortList.push_back(text);
    CallUp(WindowSlots.MainReSortMenuUpdate);
  } else {
    ReSortAddToList = "N";
  }
  if (title.empty()) {
    // "Y" is simply a mode that is not empty, so the sort runs even when the description's own
    // mode is empty.
    DoSortByApply("Y", SortByList);
    MainClearAllPages();
  }
  return true;
}

bool DoSortByDialogGuarded(const std::string& title, TStrList& description) {
  // The scope holds the command lock for as long as the dialog is open.
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return false;
  return DoSortByDialog(title, description);
}

std::string DoSortByDescription(int n) {
  TStrList items;
  StrCsvToList(Item(ReSortList, n), items);
  std::string text;
  // Starts after the mode and takes whole pairs, so a last name without a direction is left out.
  // Blank rows are skipped: ",Winery,Up,,Up,Stock,Down" gives "Winery (Up), Stock (Down)".
  for (size_t i = 1; i + 1 < items.size(); i += 2) {
    if (items[i].empty()) continue;
    if (!text.empty()) text += ", ";
    text += items[i] + " " + (items[i + 1] == "Down" ? "(Down)" : "(Up)");
  }
  return text;
}

// The dialog's Help button.
void DoSortByHelp() { CallUp(WindowSlots.MainShowHelpTopic, std::string(SortHelpTopic)); }

}  // namespace drovel

#include "rules/RuleDialog.h"

#include <algorithm>
#include <cmath>

#include "bodrel/SortBy.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// Padding lets callers index a fixed number of elements even when a stored line is short; a list
// longer than padTo is not cut.
TStrList Items(const std::string& csv, size_t padTo = 0) {
  TStrList list;
  StrCsvToList(csv, list);
  if (list.size() < padTo) list.resize(padTo);
  return list;
}

bool Listed(const TStrList& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

const TStrList& RuleEventItems() {
  static const TStrList items = {"", "Added", "Deleted", "Modified", "Droveled"};
  return items;
}
const TStrList& RuleActionItems() {
  static const TStrList items = {"", "Copy wine", "Move wine"};
  return items;
}
const TStrList& RuleTestItems() {
  static const TStrList items = {"Is blank", "Is not blank", "Contains", "Does not Contain", "=", "<>", "<", ">",
                                 "<=", ">="};
  return items;
}
const TStrList& RuleReportKinds() {
  static const TStrList items = {"Bodrel Contents", "Bodrel Menu", "Bodrel Transactions", "Rack Contents", "Wine Tags"};
  return items;
}

std::string RuleKindShown(const std::string& stored) {
  std::string kind = StrTrim(stored);
  // The prefix is six characters long: "Report Bodrel Menu" becomes "Bodrel Menu", while "Report"
  // alone becomes empty and so ends as "Bodrel Contents".
  if (StrStartsText("Report", kind)) kind = StrTrim(kind.substr(6));
  if (kind.empty() || StrSameText(kind, "Bodrel")) return "Bodrel Contents";
  return kind;
}

TRuleImage RuleLineToImage(const std::string& line) {
  const TStrList e = Items(line, 8);
  TRuleImage image;
  image.Name = e[0];
  image.Enabled = e[1] == "Y";
  const TStrList rows = Items(e[2]);
  // Rows past the sixth are not taken over, so writing the image back drops them.
  for (size_t i = 0; i < image.Rows.size() && i < rows.size(); ++i) {
    const TStrList r = Items(rows[i], 4);
    // A stored row runs field, test, value, join, while TRuleRow starts with the join:
    // "Stock,=,0,And" gives Join "And", Field "Stock", Test "=" and Value "0".
    image.Rows[i] = {r[3], r[0], r[1], r[2]};
  }
  const TStrList event = Items(e[3], 2), action = Items(e[4], 2);
  image.Event = Listed(RuleEventItems(), event[0]) ? event[0] : std::string();
  image.EventBodrel = event[1];
  if (StrStartsText("Move wine", action[0])) image.Action = "Move wine";
  else if (StrStartsText("Copy wine", action[0])) image.Action = "Copy wine";
  image.ActionBodrel = action[1];
  image.ReportPart = e[7];
  return image;
}

std::string RuleImageToLine(const TRuleImage& image) {
  TStrList rows;
  for (const TRuleRow& r : image.Rows) rows.push_back(StrListToCsv({r.Field, r.Test, r.Value, r.Join}));
  // The image has no field for elements 5 and 6, so whatever a line held there is replaced by
  // these constants.
  return StrListToCsv({image.Name, image.Enabled ? "Y" : "N", StrListToCsv(rows),
                       StrListToCsv({image.Event, image.EventBodrel}), StrListToCsv({image.Action, image.ActionBodrel}),
                       "", "---", image.ReportPart});
}

TStrList RuleNameList(const TStrList& lines) {
  TStrList names;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string name = StrCsvGetItem(0, lines[i]);
    if (name.empty() || name == "Name") continue;
    names.push_back(name);
  }
  // Upper case serves the order only; the erase below compares exactly, so "Reds" and "reds" are
  // two entries.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return StrUpperCase(a) < StrUpperCase(b); });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string RuleFindLine(const TStrList& lines, const std::string& name) {
  // The index is tested before it is decremented: three lines are visited as 2, 1, and a list with
  // only the header, or none, ends at once.
  for (size_t i = lines.size(); i-- > 1;)
    if (StrCsvGetItem(0, lines[i]) == name) return lines[i];
  return std::string();
}

bool RuleRemoveLast(TStrList& lines, const std::string& name) {
  for (size_t i = lines.size(); i-- > 1;) {
    if (StrCsvGetItem(0, lines[i]) == name) {
      lines.erase(lines.begin() + long(i));
      return true;
    }
  }
  return false;
}

void RuleUpdateLine(TStrList& lines, const std::string& line) {
  const std::string name = StrCsvGetItem(0, line);
  if (name.empty()) return;
  RuleRemoveLast(lines, name);
  // The new line goes to the end, not to the old one's place. RuleFindLine searches from the end,
  // so it wins over an earlier line of the same name.
  lines.push_back(line);
}

bool RuleIsDateField(const std::string& field) {
  for (const char* f : {"Modified", "Purchased", "Taste Next", "Hold Until", "Drink By"})
    if (StrSameText(field, f)) return true;
  return false;
}

std::string RuleDefaultTest(const std::string& field) { return RuleIsDateField(field) ? ">=" : "Contains"; }

TStrList RuleFieldChoices(const std::string& kind) {
  TStrList fields = Items(kind.find("Bodrel Transactions") != std::string::npos ? FieldSetTransactions : FieldSetChoice);
  for (std::string& f : fields) f = FieldUserNameWithCaption(f);
  return fields;
}

TStrList RuleDefaultColumns(const std::string& kind) {
  // Normalised first, so that a kind stored with its "Report" prefix, or an empty one, still finds
  // its columns.
  const std::string shown = RuleKindShown(kind);
  if (shown == "Bodrel Contents")
    return {"", "Vintage", "Peak", "Merit", "Value", "Winery", "Label", "Variety", "Region", "Stock", "Rack Row-Column"};
  if (shown == "Bodrel Menu") return {"Winery", "Label", "Vintage", "Price", "Stock"};
  if (shown == "Bodrel Transactions") return {"Modified", "Winery", "Label", "Variety", "Vintage", "Stock"};
  if (shown == "Rack Contents") return {"Tag", "Vintage", "Peak", "Winery", "Label", "Variety", "Tag"};
  return {};
}

TStrList RuleDefaultHeaders(const std::string& name) {
  if (name == "[ Rack Contents ]")
    return {"Rack Name", "Rack Column", "Rack Row", "Vintage", "Winery", "Label", "Variety"};
  return BodrelGridColumns;
}

void RuleReportSortKeys(const std::string& kind, const std::string& sortList, const std::string& menuGroupBy,
                        std::string& letters, TSortFields& keys) {
  keys = NoSortFields;
  letters.clear();
  if (kind.find("Bodrel Menu") != std::string::npos) {
    std::vector<int> fields = {14};
    if (menuGroupBy == "Country") fields.push_back(35);
    else if (menuGroupBy == "Country Plus Region") fields.push_back(272);
    // With "Country" the keys come out as 14, 35, 271, 6, 4, 5, 0, 3; the copy below stops at
    // whichever of the two lists is shorter.
    for (int f : {271, 6, 4, 5, 0, 3}) fields.push_back(f);
    for (size_t i = 0; i < fields.size() && i < keys.size(); ++i) keys[i] = fields[i];
    letters.assign(keys.size(), ' ');
    return;
  }
  TStrList description;
  StrCsvToList(sortList, description);
  DoSortByKeys(description, letters, keys);
  // A report sorts by four fields at most.
  for (size_t i = 4; i < keys.size(); ++i) keys[i] = -1;
  // The letters run parallel to the keys, so they get the same length before those past the fourth
  // are blanked.
  letters.resize(keys.size(), ' ');
  for (size_t i = 4; i < letters.size(); ++i) letters[i] = ' ';
}

std::string RulePreviewColumn(const std::string& kind, const std::string& entry) {
  const std::string name = StrCsvGetItem(0, entry);
  for (const char* k : {"Bodrel Menu", "Bodrel Transactions", "Bodrel Contents"})
    if (kind.find(k) != std::string::npos) return name;
  return StrStartsText("Barcode:", StrCsvGetItem(6, entry)) ? "Text:[Barcode]" : name;
}

std::array<int, 3> RulePrintStyleLefts(int width) {
  // In each call b is six times a, so this is a * (width - 6) / 622, rounded: width 628 gives 160,
  // 320 and 481, width 622 gives 158, 317 and 476.
  auto at = [width](int a, int b) { return int(std::lround((double(a) * width - b) / 622.0)); };
  return {at(160, 960), at(320, 1920), at(481, 2886)};
}

std::string RuleSelectOrCreateText(const std::string& mode) {
  const std::string m = StrLowerCase(mode);
  return "Please select a " + m + " or create a new " + m + " by pressing the button marked \"New\"";
}

std::string RuleExistsText(const std::string& name) { return name + " already exists.\r\n\r\nPlease choose another name."; }

std::string RulePreviousWinesRefusal() {
  return "[ Previous Wines ] is created automatically.\r\n\r\nPlease disable it if you do not wish to move wines with "
         "zero stock to the historic bodrel.";
}

}  // namespace drovel

/*
 * Keeps a definition as nested lists, one per CSV level, next to the joined text of each level.
 * Reading a line splits it from the outside in, and edits go to the inner lists. FoldEdits joins
 * them back outwards before the text of an outer level is handed out. The flag isReport_ picks
 * which of the two program lists the look-up, read and save methods work on, so it has to be set
 * before any of them searches. The free functions at the end do single reads, writes and deletions
 * on plain lines without an object.
 */
#include "rules/TRuleOrReportClass.h"

#include <algorithm>

#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/SettingsRacks.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// Bounds for the element accessors. An index outside them reads as empty text and is ignored when
// set, so callers need no checks of their own.
constexpr int TopCount = 8, ReportCount = 6, SetupCount = 13;
constexpr int SetupAdhesive = 11, SetupPrintable = 12;

const std::string PseudoSummary = "( Bodrel Summary )", PseudoBodrelPage = "( Bodrel Page View )",
                  PseudoAddWinePage = "( Add Wine Page View )", PseudoSelectedTags = "( Selected Tags )",
                  PseudoBarcodedTags = "( Print Barcoded Tags )";
// Stored as text in a condition's value instead of a tag number, so a saved filter follows the
// last printed tag. The rules dialog puts PreviousPrintedTag in its place when it builds the
// preview.
const std::string LastTagPrinted = "[Last-Tag-Printed]";

TStrList Split(const std::string& text) {
  TStrList list;
  StrCsvToList(text, list);
  return list;
}

std::string Join(const TStrList& list) { return StrListToCsv(list); }

// A missing item reads as empty text, which lets short or old lines be read without padding them
// first.
std::string Item(const TStrList& list, int n) {
  return n >= 0 && size_t(n) < list.size() ? list[size_t(n)] : std::string();
}

// Grows the list with empty items up to n, so Put at 6 on an empty list leaves seven items with
// the first six blank. A negative n is ignored.
void Put(TStrList& list, int n, const std::string& text) {
  if (n < 0) return;
  if (list.size() <= size_t(n)) list.resize(size_t(n) + 1);
  list[size_t(n)] = text;
}

TStrList Padded(TStrList list, size_t count) {
  if (list.size() < count) list.resize(count);
  return list;
}

bool Holds(const TStrList& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return StrSameText(entry, name); });
}

// The result is itself CSV text and becomes a single item of the filter list, which is joined
// again. A filter is therefore two levels deep inside its definition line.
std::string ConditionLine(const std::string& field, const std::string& test, const std::string& value) {
  return Join({field, test, value, "And"});
}

struct TColumn {
  const char* Name;
  int Width;
};

struct TLayoutColumn {
  const char* Name;
  int Width, Height, Left, Top;
  const char* Font;
  int Size;
};

const TColumn TagColumns[] = {{"Tag", 100},     {"Vintage", 51}, {"Peak", 37},     {"Merit", 34}, {"Value", 43},
                              {"Winery", 258}, {"Label", 183},  {"Variety", 276}, {"Region", 190}};

// The items stand in the order of MakeColumnEntry's arguments. Tag comes twice, once in the
// barcode font and once as readable text, so names in a column list need not be unique.
const TLayoutColumn PrintableColumns[] = {
    {"Tag", 33, 68, 102, 247, "Barcode:", 10},   {"Vintage", 49, 68, 15, 155, "Arial", 16},
    {"Peak", 49, 68, 140, 155, "Arial", 16},      {"Winery", 178, 68, 15, 178, "Arial", 10},
    {"Label", 178, 68, 15, 193, "Arial", 10},     {"Variety", 178, 68, 15, 208, "Arial", 10},
    {"Tag", 111, 68, 53, 223, "Arial", 18}};
const TLayoutColumn AdhesiveColumns[] = {
    {"Tag", 4, 19, 83, 53, "Barcode:", 10},             {"Vintage", 53, 68, 8, 0, "MS Sans Serif", 10},
    {"Winery", 163, 19, 8, 15, "MS Sans Serif", 9},     {"Label", 163, 19, 8, 26, "MS Sans Serif", 9},
    {"Variety", 163, 19, 8, 38, "MS Sans Serif", 9},    {"Tag", 66, 16, 113, 0, "MS Sans Serif", 18}};
const std::string PrintableSetup = "M,72.00,54.00,0.00,0.00,0.00,24.50,3,4,0";
const std::string AdhesiveSetup = "M,20.00,48.00,0.00,3.00,5.00,2.00,4,14,0";

// The header of a list, put in front or in place of an older header.
void EnsureHeader(TStrList& list, const std::string& header) {
  if (header.empty()) return;
  if (list.empty()) {
    list.push_back(header);
  } else if (list.front() != header) {
    // A first line whose name item is "Name" counts as an older header and is replaced. Any other
    // first line is a definition, which must be kept, so the header goes in front of it.
    if (StrSameText(StrCsvGetItem(0, list.front()), "Name")) list.front() = header;
    else list.insert(list.begin(), header);
  }
}

// A heading definition from the settings wins. Otherwise a temporary object builds the standard
// one, through a branch of DefaultReport that returns before the stored tag layouts are touched.
std::string ReportHeader() {
  if (!ReportHeadingDefinition.empty()) return ReportHeadingDefinition;
  TRuleOrReport heading;
  heading.DefaultReport("[ Heading ]");
  return heading.ToCsv();
}

}  // namespace

TRuleOrReport::TRuleOrReport() {
  factoryNames_ = {"[ Inventory Check ]", "[ Inventory Value ]", "[ Menu ]",          "[ Rack Contents ]",
                   "[ Tag Inventory ]",   "[ Tags Not Yet Printed ]", "[ Wines Added ]", "[ Wines Droveled ]"};
  std::sort(factoryNames_.begin(), factoryNames_.end());
  pseudoNames_ = {PseudoSummary, PseudoBodrelPage, PseudoAddWinePage, PseudoSelectedTags, PseudoBarcodedTags};
  Clear();
}

// The blank state has seven elements, the last being the mark, and no report part, so the type
// comes out as -1. The flag isReport_ is left alone, and the Read methods set it themselves.
void TRuleOrReport::Clear() {
  for (TStrList* list : {&elements_, &report_, &setup_, &columns_}) list->clear();
  Put(elements_, 6, "---");
  DeriveReportType();
  selectedColumn_ = 0;
  DropEditCopy();
}

void TRuleOrReport::DropEditCopy() {
  editCopy_.clear();
  editedColumn_ = -1;
}

void TRuleOrReport::WriteBackEditCopy() {
  if (editedColumn_ >= 0 && size_t(editedColumn_) < columns_.size()) {
    columns_[size_t(editedColumn_)] = Join(editCopy_);
  }
}

// The order matters, because the setup and the columns are cut from report_, which is cut from
// element 7. An open edit copy belongs to the old column list and is dropped, or a later fold
// would write it over a new column.
void TRuleOrReport::SplitReportPart() {
  report_ = Split(Item(elements_, 7));
  setup_ = Split(Item(report_, 1));
  columns_ = Split(Item(report_, 4));
  DropEditCopy();
}

// Works from the innermost level outwards, since each Join takes up the text the step before it
// has written. After Clear there are seven elements and empty inner lists, so nothing is written
// and a plain rule does not gain an eighth element.
void TRuleOrReport::FoldEdits() {
  WriteBackEditCopy();
  if (!columns_.empty() || report_.size() > 4) Put(report_, 4, Join(columns_));
  if (!setup_.empty() || report_.size() > 1) Put(report_, 1, Join(setup_));
  if (!report_.empty() || elements_.size() > 7) Put(elements_, 7, Join(report_));
}

void TRuleOrReport::FromCsv(const std::string& line) {
  elements_ = Split(line);
  SplitReportPart();
  DeriveReportType();
}

std::string TRuleOrReport::ToCsv() {
  FoldEdits();
  return Join(elements_);
}

// The kind is searched for as part of the text, so "Report Wine Tags" gives -4. Without a match,
// exactly "0" or "1" gives that number and everything else -1, for example "Report Bodrel
// Contents".
void TRuleOrReport::DeriveReportType() {
  const std::string kind = Item(report_, 0);
  static const std::pair<const char*, int> Kinds[] = {{"Bodrel Transactions", -2}, {"Bodrel Menu", -3},
                                                      {"Wine Tags", -4},           {"Bodrel Record Labels", -5},
                                                      {"Rack Contents", -6},       {"List Report", -7}};
  for (const auto& [text, type] : Kinds) {
    if (kind.find(text) != std::string::npos) {
      reportType_ = type;
      return;
    }
  }
  reportType_ = kind == "0" ? 0 : kind == "1" ? 1 : -1;
}

std::string TRuleOrReport::GetElement(int n) {
  if (n < 0 || n >= TopCount) return std::string();
  // Element 7 is the joined text of all inner levels and may be out of date until they are folded.
  if (n == 7) FoldEdits();
  return Item(elements_, n);
}

// Setting element 7 replaces the whole report part, including the setup, the columns and any
// unsaved column edit. The other elements have no split form and are simply stored.
void TRuleOrReport::SetElement(int n, const std::string& text) {
  if (n < 0 || n >= TopCount) return;
  Put(elements_, n, text);
  if (n == 7) {
    SplitReportPart();
    DeriveReportType();
  }
}

std::string TRuleOrReport::GetReportElement(int n) {
  if (n < 0 || n >= ReportCount) return std::string();
  FoldEdits();
  return Item(report_, n);
}

// Elements 1 and 4 also live in split form in setup_ and columns_. They are split again here,
// because otherwise the next FoldEdits would overwrite the new text with the old lists.
void TRuleOrReport::SetReportElement(int n, const std::string& text) {
  if (n < 0 || n >= ReportCount) return;
  Put(report_, n, text);
  if (n == 0) DeriveReportType();
  if (n == 1) setup_ = Split(text);
  if (n == 4) {
    DropEditCopy();
    columns_ = Split(text);
  }
}

std::string TRuleOrReport::GetSetupElement(int n) const {
  return n >= 0 && n < SetupCount ? Item(setup_, n) : std::string();
}

// The exclusion of 11 and 12 reacts only to an exact "Y". The other item is cleared only if it
// already exists, so the list is not lengthened just to hold a blank.
void TRuleOrReport::SetSetupElement(int n, const std::string& text) {
  if (n < 0 || n >= SetupCount) return;
  Put(setup_, n, text);
  if (text != "Y") return;
  const int other = n == SetupAdhesive ? SetupPrintable : n == SetupPrintable ? SetupAdhesive : -1;
  if (other >= 0 && size_t(other) < setup_.size()) setup_[size_t(other)].clear();
}

std::string TRuleOrReport::GetOption(int n) {
  const std::string options = Item(report_, 3);
  if (n < 1 || size_t(n) > options.size()) return "N";
  return options.substr(size_t(n) - 1, 1);
}

// Positions count from 1 and gaps are filled with N. Setting option 4 to "y" on "NN" first gives
// "NNNN" and then "NNNY". An empty letter switches the option off.
void TRuleOrReport::SetOption(int n, const std::string& letter) {
  if (n < 1) return;
  std::string options = Item(report_, 3);
  if (options.size() < size_t(n)) options.resize(size_t(n), 'N');
  options[size_t(n) - 1] = letter.empty() ? 'N' : CharUpper1252(letter[0]);
  Put(report_, 3, options);
}

// Overwrites only as many positions as there are letters. Setting "NNNNNY" on "NNNNNYY" therefore
// keeps the seventh letter, which ReportSetTagLayout relies on after ReportSetTagOneRecord.
void TRuleOrReport::SetOptions(const std::string& letters) {
  for (size_t i = 0; i < letters.size(); ++i) SetOption(int(i) + 1, letters.substr(i, 1));
}

// Selecting the column already being edited keeps its unsaved items, and selecting none (-1 or out
// of range) leaves the edit copy open. Only a move to another column writes the copy back and
// starts a new one.
void TRuleOrReport::ReportFieldSelect(int n) {
  if (n < 0 || n >= iReportFieldCount()) n = -1;
  if (n == editedColumn_) {
    selectedColumn_ = n;
    return;
  }
  if (n == -1) {
    selectedColumn_ = -1;
    return;
  }
  // The write-back has to come before editedColumn_ changes, or the old column's items would land
  // in the newly selected one.
  WriteBackEditCopy();
  selectedColumn_ = editedColumn_ = n;
  editCopy_ = Split(columns_[size_t(n)]);
}

std::string TRuleOrReport::GetSelectedField() const {
  if (selectedColumn_ < 0 || selectedColumn_ >= iReportFieldCount()) return std::string();
  if (selectedColumn_ == editedColumn_) return Join(editCopy_);
  return columns_[size_t(selectedColumn_)];
}

// The edit copy is replaced together with the column, because the next write-back would otherwise
// undo the new text.
void TRuleOrReport::SetSelectedField(const std::string& text) {
  if (selectedColumn_ < 0 || selectedColumn_ >= iReportFieldCount()) return;
  columns_[size_t(selectedColumn_)] = text;
  if (selectedColumn_ == editedColumn_) editCopy_ = Split(text);
}

std::string TRuleOrReport::GetSelectedFieldItem(int n) const { return Item(editCopy_, n); }

// Changes the edit copy only. The column itself takes the change at the next write-back, for
// instance when ToCsv folds the levels or another column is selected.
void TRuleOrReport::SetSelectedFieldItem(int n, const std::string& text) {
  if (editedColumn_ >= 0) Put(editCopy_, n, text);
}

void TRuleOrReport::ReportFieldAdd(const std::string& name) {
  WriteBackEditCopy();
  columns_.push_back(Join({name.empty() ? std::string("New Field") : name}));
}

void TRuleOrReport::ReportFieldDelete(int n) {
  // The edited column must be looked up before DropEditCopy resets it. Pending edits are written
  // back first, and the copy is then dropped because erasing shifts the columns behind n.
  if (n < 0) n = editedColumn_;
  WriteBackEditCopy();
  DropEditCopy();
  if (n >= 0 && n < iReportFieldCount()) columns_.erase(columns_.begin() + n);
}

// Builds nine items: name, width, height, alignment L, left, top, font, size and an empty last
// one. The Peak row of the printable sheet becomes "Peak,49,68,L,140,155,Arial,16,". A font size
// of 0 is stored as 10, and an empty name gives no entry.
std::string TRuleOrReport::MakeColumnEntry(const std::string& name, int width, int height, int left, int top,
                                           const std::string& fontName, int fontSize) {
  if (name.empty()) return std::string();
  return Join({name, std::to_string(width), std::to_string(height), "L", std::to_string(left), std::to_string(top),
               fontName, fontSize == 0 ? std::string("10") : std::to_string(fontSize), ""});
}

void TRuleOrReport::SetColumns(const TStrList& entries) {
  DropEditCopy();
  columns_ = entries;
  selectedColumn_ = 0;
}

int TRuleOrReport::IndexOf(const std::string& name) const {
  const TStrList& lines = Lines();
  for (size_t i = 1; i < lines.size(); ++i) {
    if (StrSameText(StrCsvGetItem(0, lines[i]), name)) return int(i);
  }
  return -1;
}

void TRuleOrReport::Read(const std::string& name) {
  if (isReport_) ReadReport(name);
  else ReadRule(name);
}

void TRuleOrReport::ReadRule(const std::string& name) {
  Clear();
  // Must be set before IndexOf, which searches the list that Lines() picks by this flag. A name
  // not found leaves a blank definition that carries only the name.
  isReport_ = false;
  const int i = IndexOf(name);
  if (i > 0) FromCsv(RuleLines[size_t(i)]);
  else SetElement(0, name);
}

// A name missing from the list does not clear the object. The two tag pseudo reports need this,
// since ReportSetTagOneRecord reads the present setup to choose between the stored printable and
// adhesive layouts.
void TRuleOrReport::ReadReport(const std::string& name) {
  isReport_ = true;
  const int i = IndexOf(name);
  if (i > 0) {
    Clear();
    isReport_ = true;
    FromCsv(ReportTemplateLines[size_t(i)]);
  } else {
    if (name == PseudoSummary) {
      reportType_ = -7;
    } else if (name == PseudoBodrelPage) {
      reportType_ = 0;
    } else if (name == PseudoAddWinePage) {
      reportType_ = 1;
    } else if (name == PseudoSelectedTags || name == PseudoBarcodedTags) {
      ReportSetTagOneRecord();
      ReportSetTagLayout(PrinterUnits);
      // Set last, because ReportSetTagLayout stores the kind "Report Wine Tags" and thereby
      // derives -4. Setting the name below does not derive the type again.
      reportType_ = -5;
    }
    SetElement(0, name);
  }
  DropEditCopy();
}

void TRuleOrReport::Save(const std::string& name) {
  if (isReport_) SaveReport(name);
  else SaveRule(name);
}

// The name goes in before the line is composed. A known name is replaced in its place in the list,
// and a new one is appended after the header has been ensured.
void TRuleOrReport::SaveRule(const std::string& name) {
  isReport_ = false;
  SetElement(0, name);
  const std::string line = ToCsv();
  const int i = IndexOf(name);
  if (i > 0) {
    RuleLines[size_t(i)] = line;
  } else {
    EnsureHeader(RuleLines, RuleHeaderLine);
    RuleLines.push_back(line);
  }
  IOBodrelSetChanged();
}

void TRuleOrReport::SaveReport(const std::string& name) {
  isReport_ = true;
  SetElement(0, name);
  // Pseudo reports do not enter the template list. The two tag ones are kept as a sheet layout
  // instead, chosen by setup element 12, and the others are not stored at all.
  if (IsFactoryCustomReport(name)) {
    if (StrSameText(name, PseudoSelectedTags) || StrSameText(name, PseudoBarcodedTags)) {
      (GetSetupElement(SetupPrintable) == "Y" ? TagDefaultFieldsPrintable : TagDefaultFieldsAdhesive) = ToCsv();
    }
    return;
  }
  const std::string line = ToCsv();
  const int i = IndexOf(name);
  if (i > 0) {
    ReportTemplateLines[size_t(i)] = line;
  } else {
    EnsureHeader(ReportTemplateLines, ReportHeader());
    ReportTemplateLines.push_back(line);
  }
  IOBodrelSetChanged();
}

void TRuleOrReport::Add(const std::string& line, bool isReport) {
  isReport_ = isReport;
  if (IndexOf(line) >= 0) return;
  TStrList& lines = Lines();
  EnsureHeader(lines, isReport ? ReportHeader() : RuleHeaderLine);
  lines.push_back(line);
}

// The definition is read before its line goes, so the object still holds it afterwards. The change
// is reported only when a line was really removed.
void TRuleOrReport::Delete(const std::string& name, bool isReport) {
  isReport_ = isReport;
  Read(name);
  if (RuleDeleteDefinitionFrom(Lines(), name)) IOBodrelSetChanged();
}

bool TRuleOrReport::IsFactoryReport(const std::string& name) const { return Holds(factoryNames_, name); }

bool TRuleOrReport::IsFactoryCustomReport(const std::string& name) const { return Holds(pseudoNames_, name); }

// A transactions report counts as tags when its sixth option, one line per bottle, is on. That is
// how the factory definitions of the two tag pseudo reports qualify.
bool TRuleOrReport::IsReportTags() {
  return reportType_ == -4 || reportType_ == -5 || (reportType_ == -2 && GetOption(6) == "Y");
}

bool TRuleOrReport::IsReportEnableNextTagToPrint() {
  return StrFindText(GetElement(2), LastTagPrinted) != std::string::npos || GetElement(0) == PseudoBarcodedTags;
}

// The pseudo reports have their own sources and are asked first. Other tag reports need the
// last-tag marker in their filter and then give the number after the last printed one, so "41"
// gives "42". Without a positive last tag the result is empty.
std::string TRuleOrReport::sReportNextTagToPrint() {
  if (!IsReportTags()) return std::string();
  const std::string name = GetElement(0);
  if (name == PseudoSelectedTags) return selectedTags_.empty() ? std::string() : selectedTags_.front();
  if (name == PseudoBarcodedTags) return TagNext;
  if (!IsReportEnableNextTagToPrint()) return std::string();
  const int previous = StrToIntClamped(PreviousPrintedTag);
  return previous > 0 ? std::to_string(previous + 1) : std::string();
}

void TRuleOrReport::DefaultReport(const std::string& name) {
  Clear();
  if (name.empty()) return;
  isReport_ = true;
  // Only seven elements are set here. FoldEdits adds the report part as the eighth when the line
  // is composed, from the setup and columns split below.
  if (name == "[ Heading ]") {
    elements_ = {"Name", "Enabled", "Filter", "Event", "ToDo", "Reserved", "---"};
    report_ = {"Report Type", "Setup(Units,H,W,GapH,GapW)", "Font", "Options",
               "Field Lists(Name,Width,Align,Left,Top,Fontname,Fontsize,FontStyle)", "Sort List"};
    setup_ = Split(report_[1]);
    columns_ = Split(report_[4]);
    DeriveReportType();
    return;
  }
  // These defaults serve "[ Inventory Check ]" as they stand and also any name without a branch
  // below, so an unknown name still gives a usable contents report.
  TStrList filter = {ConditionLine("Stock", ">", "0")};
  std::string kind = "Report Bodrel Contents", options = "NNNYNN";
  std::vector<TColumn> columns = {{"Stock", 39}, {"Wine Name", 500}};
  const std::vector<TColumn> tagColumns(std::begin(TagColumns), std::end(TagColumns));
  if (name == "[ Menu ]") {
    kind = "Report Bodrel Menu";
    options = "NNNNNN";
    columns = {{"Wine Name", 500}, {"Region", 190}};
  } else if (name == "[ Rack Contents ]") {
    kind = "Report Rack Contents";
    options = "NNNYNY";
    columns = {{"Rack Name", 92}, {"Rack Column", 85}, {"Rack Row", 70}, {"Wine Name", 500}};
  } else if (name == "[ Inventory Value ]") {
    columns = {{"Stock", 51}, {"Price", 51}, {"Value", 51}, {"Wine Name", 500}};
  } else if (name == "[ Tag Inventory ]") {
    kind = "Report Wine Tags";
    options = "NNNNNY";
    columns = {{"Tag", 100},     {"Vintage", 51}, {"Peak", 37},     {"Merit", 34},   {"Value", 43}, {"Winery", 258},
               {"Label", 162},   {"Variety", 276}, {"Region", 190}, {"Stock", 64},   {"Region", 190}};
  } else if (name == "[ Wines Added ]" || name == "[ Wines Droveled ]") {
    kind = "Report Bodrel Transactions";
    options = "NNNNNN";
    if (name == "[ Wines Droveled ]") filter = {ConditionLine("Stock", "<", "0")};
  } else if (name == "[ Tags Not Yet Printed ]") {
    kind = "Report Wine Tags";
    options = "NNNNNY";
    filter.push_back(ConditionLine("Tag", ">", LastTagPrinted));
    columns = tagColumns;
  } else if (name == PseudoSelectedTags || name == PseudoBarcodedTags) {
    kind = "Report Bodrel Transactions";
    options = name == PseudoSelectedTags ? "NNNNNY" : "NNNNNYY";
    columns = tagColumns;
  }
  // Building one of these definitions empties both stored tag layouts as a side effect. A caller
  // that wants to keep them must save and restore them, as ReportSetTagOneRecord does.
  if (name == "[ Tags Not Yet Printed ]" || name == PseudoSelectedTags || name == PseudoBarcodedTags) {
    TagDefaultFieldsPrintable.clear();
    TagDefaultFieldsAdhesive.clear();
  }
  elements_ = {name, "Y", Join(filter), "", "", "", "---"};
  report_ = {kind, "", "10", options, "", ""};
  TStrList entries;
  for (const TColumn& c : columns) entries.push_back(Join({c.Name, std::to_string(c.Width)}));
  SetColumns(entries);
  DeriveReportType();
}

// Turns the definition into a tag report and gives it a standard sheet layout only if it had no
// setup or a column lacks its height. A complete layout is kept. The units may be a reference to
// PrinterUnits itself, so they are read before that variable is assigned.
void TRuleOrReport::ReportSetTagLayout(const std::string& units) {
  isReport_ = true;
  // Noted before the units are filled in below, which makes the setup non-empty.
  const bool setupWasEmpty = setup_.empty();
  SetReportElement(0, "Report Wine Tags");
  SetOptions("NNNNNY");
  if (GetSetupElement(0).empty()) SetSetupElement(0, StrSameText(units, "mm") ? "M" : "I");
  WriteBackEditCopy();
  // An entry such as "Tag,100" has only a name and a width and comes from a list report. One such
  // entry is enough to have the whole column list replaced, since it has no place on a label.
  const bool heightMissing =
      std::any_of(columns_.begin(), columns_.end(), [](const std::string& c) { return Item(Split(c), 2).empty(); });
  if (!setupWasEmpty && !heightMissing) return;
  PrinterUnits = "mm";
  // Read before setup_ is replaced, because the standard setups have ten items and so say nothing
  // in items 11 and 12.
  const bool adhesive = GetSetupElement(SetupAdhesive) == "Y";
  setup_ = Split(adhesive ? AdhesiveSetup : PrintableSetup);
  // The layout keeps saying which sheet it is for, so that saving it
  // stores it as that sheet's layout.
  SetSetupElement(adhesive ? SetupAdhesive : SetupPrintable, "Y");
  TStrList entries;
  auto add = [&](const TLayoutColumn& c) {
    entries.push_back(MakeColumnEntry(c.Name, c.Width, c.Height, c.Left, c.Top, c.Font, c.Size));
  };
  if (adhesive) std::for_each(std::begin(AdhesiveColumns), std::end(AdhesiveColumns), add);
  else std::for_each(std::begin(PrintableColumns), std::end(PrintableColumns), add);
  SetColumns(entries);
}

// The name is taken first, since loading the stored layout or the factory definition replaces all
// elements. It is put back at the end, or TempTagReportName if it was empty.
void TRuleOrReport::ReportSetTagOneRecord() {
  const std::string name = GetElement(0);
  const std::string stored =
      GetSetupElement(SetupPrintable) == "Y" ? TagDefaultFieldsPrintable : TagDefaultFieldsAdhesive;
  if (stored.empty()) {
    // Building the factory tag definition would empty both stored layouts;
    // the other sheet's layout is the user's and stays.
    const std::string printable = TagDefaultFieldsPrintable, adhesive = TagDefaultFieldsAdhesive;
    DefaultReport(name);
    TagDefaultFieldsPrintable = printable;
    TagDefaultFieldsAdhesive = adhesive;
  } else {
    FromCsv(stored);
  }
  isReport_ = true;
  SetElement(0, name.empty() ? TempTagReportName : name);
  SetReportElement(3, "NNNNNYY");
}

// Each range goes one level deeper. Number 11 gives the whole setup as one text, while 21 splits
// that text and gives its second item.
std::string DoRuleGetElement(int n, const std::string& definition) {
  const TStrList top = Split(definition);
  if (n >= 0 && n < TopCount) return Item(top, n);
  const TStrList report = Split(Item(top, 7));
  if (n >= 10 && n < 10 + ReportCount) return Item(report, n - 10);
  if (n >= 20 && n <= 30) return Item(Split(Item(report, 1)), n - 20);
  return std::string();
}

// Takes the line apart as deep as needed, changes one item and joins from the inside out. For n =
// 14 the text becomes item 4 of the report part, which is then joined into element 7. A number
// outside the three ranges returns the line unchanged.
std::string DoRuleSetElement(int n, const std::string& definition, const std::string& text) {
  const bool top = n >= 0 && n < TopCount, report = n >= 10 && n < 10 + ReportCount, setup = n >= 20 && n <= 30;
  if (!top && !report && !setup) return definition;
  TStrList elements = Padded(Split(definition), TopCount);
  if (n == 7) elements[7] = text;
  TStrList part = Padded(Split(elements[7]), ReportCount);
  if (report) part[size_t(n - 10)] = text;
  TStrList sheet = Padded(Split(part[1]), SetupCount);
  if (setup) sheet[size_t(n - 20)] = text;
  if (top && n != 7) elements[size_t(n)] = text;
  if (n != 7) {
    part[1] = Join(sheet);
    elements[7] = Join(part);
  }
  // The filter, event and action are split and joined again, so their quoting takes the form Join
  // gives. The element just set is kept exactly as passed.
  for (int i = 2; i <= 4; ++i) {
    if (i != n) elements[size_t(i)] = Join(Split(elements[size_t(i)]));
  }
  return Join(elements);
}

bool RuleDeleteDefinitionFrom(TStrList& list, const std::string& name) {
  for (size_t i = 1; i < list.size(); ++i) {
    if (StrSameText(StrCsvGetItem(0, list[i]), name)) {
      list.erase(list.begin() + long(i));
      return true;
    }
  }
  return false;
}

void RuleEnsureHeaderLines() {
  EnsureHeader(RuleLines, RuleHeaderLine);
  EnsureHeader(ReportTemplateLines, ReportHeader());
}

}  // namespace drovel

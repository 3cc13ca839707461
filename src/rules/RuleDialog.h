#pragma once
// What the rules and reports dialog edits, without its controls: a
// definition line as the controls show it (six condition rows, the event
// and action with their bodrels, the report part), the name list, and the
// working copy of the list the dialog changes.
#include <array>
#include <string>

#include "bodrel/BodrelSort.h"
#include "common/CommonTypes.h"

namespace drovel {

inline const std::string RuleModeRule = "Rule", RuleModeReport = "Report";

struct TRuleRow {
  std::string Join, Field, Test, Value;
};
struct TRuleImage {
  std::string Name;
  bool Enabled = false;
  std::array<TRuleRow, 6> Rows;
  std::string Event, EventBodrel, Action, ActionBodrel;
  std::string ReportPart;
};

// The events and actions the dialog offers (an empty item first).
const TStrList& RuleEventItems();
const TStrList& RuleActionItems();
const TStrList& RuleTestItems();
// The report kinds of the kind box, and a stored kind as the box shows it.
const TStrList& RuleReportKinds();
std::string RuleKindShown(const std::string& stored);

// A definition line as the controls show it: a missing or unknown item
// reads empty, the actions the box lacks read as the one it has.
TRuleImage RuleLineToImage(const std::string& line);
// The line the controls make: six rows, "Y" or "N", element 6 "---".
std::string RuleImageToLine(const TRuleImage& image);

// The names of a list's definitions, sorted, each once, without the
// header's and empty ones.
TStrList RuleNameList(const TStrList& lines);
// The last line (not the header) of that name; empty when none.
std::string RuleFindLine(const TStrList& lines, const std::string& name);
// The last line of that name out of the list; true when there was one.
bool RuleRemoveLast(TStrList& lines, const std::string& name);
// The line in place of the last one of its name (a nameless line is
// ignored).
void RuleUpdateLine(TStrList& lines, const std::string& line);

bool RuleIsDateField(const std::string& field);
// The test a row on this field gets when it has none.
std::string RuleDefaultTest(const std::string& field);
// The fields a row offers for a report kind.
TStrList RuleFieldChoices(const std::string& kind);
// The default columns of a kind ("Bodrel Contents" starts with an empty
// one); "Wine Tags" has none.
TStrList RuleDefaultColumns(const std::string& kind);

// The headers a report part without columns starts with: the Bodrel
// grid's columns, the rack places and the wine for "[ Rack Contents ]".
TStrList RuleDefaultHeaders(const std::string& name);

// The order the preview (and the print) walks the bodrel in: a menu by its
// group setting ("Country", "Country Plus Region", else by varietal), any
// other kind by the first four fields of its sort list.
void RuleReportSortKeys(const std::string& kind, const std::string& sortList, const std::string& menuGroupBy,
                        std::string& letters, TSortFields& keys);

// The column list a preview fills: outside the bodrel kinds a column whose
// font is a barcode font shows the literal "[Barcode]".
std::string RulePreviewColumn(const std::string& kind, const std::string& entry);

// The left edges of the three columns of "Print Style" check boxes in a
// box that wide.
std::array<int, 3> RulePrintStyleLefts(int width);

// "Please select a rule or create a new rule by pressing the button
// marked "New"".
std::string RuleSelectOrCreateText(const std::string& mode);
std::string RuleExistsText(const std::string& name);
std::string RulePreviousWinesRefusal();

}  // namespace drovel

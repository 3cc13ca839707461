#pragma once
// One rule or report definition, split into the levels of its stored line
// so that single elements can be read and changed: the top-level elements
// (0 name, 1 enabled, 2 filter, 3 event, 4 action, 5 reserved, 6 mark,
// 7 report part), the report part (0 kind, 1 setup, 2 font size,
// 3 options, 4 columns, 5 sort list), the sheet setup (0 units .. 12
// printable tags) and the column list. Each level is the CSV text of one
// item of the level above.
//
// The program keeps two lists of definition lines, the rules (RuleLines)
// and the report templates (ReportTemplateLines), each with a header line
// first. The class also knows the factory reports, which it builds from
// scratch, the pseudo reports of the print dialog, and the two standard
// tag and label sheet layouts.
#include <string>

#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"

namespace drovel {

inline const std::string RuleHeaderLine = "Name,Enabled,Filter,Event,Action,Reserved,Mark";
// The name a tag definition gets when it has none.
inline const std::string TempTagReportName = "_temp_1_Record_Report_";

class TRuleOrReport {
 public:
  TRuleOrReport();

  void Clear();
  void FromCsv(const std::string& line);
  std::string ToCsv();
  void FromGlobalVars() {}
  void ToGlobalVars() {}

  // Elements 0..7; empty outside.
  std::string GetElement(int n);
  void SetElement(int n, const std::string& text);
  // Report part elements 0..5.
  std::string GetReportElement(int n);
  void SetReportElement(int n, const std::string& text);
  // Setup elements 0..12; setting 11 or 12 to "Y" clears the other.
  std::string GetSetupElement(int n) const;
  void SetSetupElement(int n, const std::string& text);
  // The option letter at position n (1 first); "N" when missing.
  std::string GetOption(int n);
  void SetOption(int n, const std::string& letter);

  int iReportFieldCount() const { return int(columns_.size()); }
  void ReportFieldSelect(int n);
  std::string GetSelectedField() const;
  void SetSelectedField(const std::string& text);
  std::string GetSelectedFieldItem(int n) const;
  void SetSelectedFieldItem(int n, const std::string& text);
  void ReportFieldAdd(const std::string& name);
  // n < 0: the column being edited.
  void ReportFieldDelete(int n);
  int SelectedColumn() const { return selectedColumn_; }
  int EditedColumn() const { return editedColumn_; }
  static std::string MakeColumnEntry(const std::string& name, int width, int height, int left, int top,
                                     const std::string& fontName, int fontSize);

  // The line of the rule (or, for a report, the report) list whose name is
  // this one, ignoring case; -1 when none. The header line never answers.
  int IndexOf(const std::string& name) const;
  void Read(const std::string& name);
  void ReadRule(const std::string& name);
  void ReadReport(const std::string& name);
  void Save(const std::string& name);
  void SaveRule(const std::string& name);
  void SaveReport(const std::string& name);
  void Add(const std::string& line, bool isReport);
  void Delete(const std::string& name, bool isReport);

  const TStrList& FactoryReportNameList() const { return factoryNames_; }
  const TStrList& FactoryReportCustomNameList() const { return pseudoNames_; }
  bool IsFactoryReport(const std::string& name) const;
  bool IsFactoryCustomReport(const std::string& name) const;

  bool IsReport() const { return isReport_; }
  void SetIsReport(bool isReport) { isReport_ = isReport; }
  int iReportType() const { return reportType_; }
  bool IsReportTags();
  bool IsReportEnableNextTagToPrint();
  std::string sReportNextTagToPrint();

  void DefaultReport(const std::string& name);
  void ReportSetTagLayout(const std::string& units);
  void ReportSetTagOneRecord();

  // The list the definition belongs to.
  TStrList& Lines() const { return isReport_ ? ReportTemplateLines : RuleLines; }

 private:
  void DeriveReportType();
  // The edit copy into its column, the columns into report element 4, the
  // setup into report element 1 and the report part into element 7; a
  // level is written only when it holds something or its place exists.
  void FoldEdits();
  void WriteBackEditCopy();
  void DropEditCopy();
  void SplitReportPart();
  void SetColumns(const TStrList& entries);
  void SetOptions(const std::string& letters);

  TStrList elements_, report_, setup_, columns_, editCopy_, selectedTags_;
  bool isReport_ = false;
  int reportType_ = -1;
  TStrList factoryNames_, pseudoNames_;
  int selectedColumn_ = 0;
  int editedColumn_ = -1;
};

// Element access by one number on a definition line: 0..7 the top level,
// 10..15 the report part, 20..30 the setup's elements 0..10. Setting fills
// the levels with empty items as needed.
std::string DoRuleGetElement(int n, const std::string& definition);
std::string DoRuleSetElement(int n, const std::string& definition, const std::string& text);

// Removes the first definition of that name (never the header line);
// true when one was removed.
bool RuleDeleteDefinitionFrom(TStrList& list, const std::string& name);
// The header line of each list as its line 0: an old header is replaced,
// a list that starts with a definition gets the header in front.
void RuleEnsureHeaderLines();

}  // namespace drovel

#pragma once
// The rules and reports dialog: one modal dialog that edits the rule list
// (mode "Rule") or the report templates (mode "Report") on a working copy,
// written back by Save and Close, not by Cancel.
#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "rules/RuleDialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace drovel {

class TRuleDialog : public QDialog {
 public:
  TRuleDialog(const std::string& mode, QWidget* parent = nullptr);

  // The name list built from the working copy; name selected and loaded.
  void BuildNameList();
  void SelectName(const std::string& name);
  void LoadSelected();
  // The controls as a definition line under the current name.
  std::string FromControls();
  void RuleChange();
  void PrepareRows();

  // The commands.
  void RuleNewBtnClick();
  void RuleDeleteBtnClick();
  void RuleRenameBtnClick();
  void RuleCopyBtnClick();
  void DoRuleSaveRuleOrReport(bool announce);
  void RuleResetButtonClick();
  void ButtonRuleClearFieldsClick();
  void ButtonRuleBrowseClick(bool event);
  void ButtonRuleHelpClick();
  // Report side: a kind change (Yes shows the kind's default columns), the
  // column commands on the clicked column, the font size.
  void KindChanged();
  void DisplayDefaultColumns();
  bool InsertColumnBefore(int column, const std::string& field);
  bool RemoveColumn(int column);
  // The grid's pop-up commands on the clicked column.
  void InsertColumnClick();
  void ChangeColumnClick();
  int ClickedColumn = 0;
  int FontSize() const;
  // The sort list by kind: the sort dialog, or for rack contents the
  // choice of column or row order.
  void ButtonSortReportClick();
  std::string SortList() const { return sort_; }
  // The wines the report would print, up to its kind's count, in the
  // preview's rows (the main timer runs it two ticks after a change).
  void LoadPreview();
  int PreviewRows() const;

  std::string Mode, Current;
  QListWidget* Names = nullptr;
  std::map<std::string, QPushButton*> Buttons;
  QCheckBox* Enabled = nullptr;
  std::array<QComboBox*, 6> Joins{}, Fields{}, Tests{};
  std::array<QLineEdit*, 6> Values{};
  std::array<QDateEdit*, 6> Pickers{};
  QComboBox *Event = nullptr, *Action = nullptr;
  QLineEdit *EventBodrel = nullptr, *ActionBodrel = nullptr;
  QGroupBox *EventBox = nullptr, *ActionBox = nullptr, *StyleBox = nullptr, *PreviewBox = nullptr;
  QComboBox *Kind = nullptr, *FontSizeBox = nullptr;
  std::map<std::string, QCheckBox*> Options;
  QTableWidget* Preview = nullptr;

 private:
  void ShowReportPart(const std::string& part);
  std::string ComposeReportPart();
  void UpdateRule(const std::string& line);
  bool NeedCurrent();
  std::string AskName(const std::string& title, const std::string& prompt);
  bool loading_ = false;
  std::string setup_, sort_;
  TStrList oldColumns_;
};

// Tests and screenshots drive the filled dialog here instead of a modal
// run; the answer stands for the button that closed it.
inline std::function<int(TRuleDialog& dialog)> RuleDialogExecHook;
inline TStrList RuleDialogWorkLines;

bool DoRuleShowRulesDialog();
bool RuleReportDlg(const std::string& reportName);
// The main timer's refresh of the open dialog.
void DoRuleRefreshDialog(bool showReportPart);

}  // namespace drovel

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
class QKeyEvent;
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

  // The first activation: the report to show, then the selection loaded.
  void FormActivate();
  // The dialog closes: no refresh waits any more.
  void FormClose();
  bool Activated = false;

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
  void ButtonRefreshClick();
  void ButtonRuleClearFieldsClick();
  void ButtonRuleBrowseClick(bool event);
  void ButtonRuleHelpClick();
  // Report side: a kind change (Yes shows the kind's default columns), the
  // column commands on the clicked column, the font size.
  void KindChanged();
  void DisplayDefaultColumns();
  bool InsertColumnBefore(int column, const std::string& field);
  bool RemoveColumn(int column);
  TStrList ColumnEntries() const;
  void StoreColumns(const TStrList& entries);
  // The grid's pop-up commands on the clicked column.
  void InsertColumnClick();
  void ChangeColumnClick();
  int ClickedColumn = 0;
  int FontSize() const;
  // The box's size into the preview's font and row height.
  void ReportFontSizeChange();
  void ButtonReportSetupClick();
  void ButtonPrintReportClick();
  // Every preview column as wide as its widest text (at most 500) plus 6.
  void FitColumns();
  // The sort list by kind: the sort dialog, or for rack contents the
  // choice of column or row order.
  void ButtonSortReportClick();
  std::string SortList() const { return sort_; }
  // The wines the report would print, up to its kind's count, in the
  // preview's rows (the main timer runs it two ticks after a change).
  void LoadPreview();
  int PreviewRows() const;
  // A preview asked for is loaded before a command goes on.
  void AwaitPreview();
  // The main timer's refresh: a waiting preview, else the definition
  // rebuilt from the controls.
  void Refresh(bool showReportPart);
  // The "Print Style" check boxes placed for the box's width.
  void LayoutPrintStyle();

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

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowReportPart(const std::string& part);
  std::string ComposeReportPart();
  void UpdateRule(const std::string& line);
  bool NeedCurrent();
  std::string AskName(const std::string& title, const std::string& prompt);
  void ApplyFontSize();
  bool loading_ = false, refreshing_ = false, previewWaiting_ = false;
  QWidget* styleRows_ = nullptr;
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

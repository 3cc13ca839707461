#pragma once
// The "Tag and Rack Wizard": the tag list of the edited wine's bottles, one
// or two rack views, the paint, size and label controls, the rack-name
// lists with their commands and the highlight buttons. Every control
// forwards to the dialog's logic (racks/TagDialog.h) and redraws from it.
#include <functional>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace drovel {

class TRackViewWidget;
struct TRackView;

class TTagDialog : public QDialog {
 public:
  explicit TTagDialog(QWidget* parent = nullptr);
  ~TTagDialog() override;

  // Everything shown again from the dialog's state.
  void Refresh();
  void RefillTags();
  TRackViewWidget* WidgetOf(TRackView& view);

  QTableWidget* TagAndRackGrid;
  QLabel* TagLabelAll;
  QPushButton* TagAutoButton;
  QPushButton* TagClearButton;
  QPushButton* ButtonClearRack;
  QPushButton* RackAllocateButton;
  QPushButton* TagPrintButton;
  QPushButton* ButtonHighlightRack;
  QPushButton* ButtonHighlightMultiples;
  QPushButton* ButtonSplitView;
  QPushButton* ButtonRackSummary;
  QPushButton* ButtonSearch;
  QRadioButton* CheckThisWine;
  QRadioButton* CheckEmpty;
  QRadioButton* CheckUnavailable;
  QSpinBox* RackUpDownCols;
  QSpinBox* RackUpDownRows;
  QSpinBox* RackRowDepthSpinEdit;
  QCheckBox* CheckBoxLockRacksize;
  QCheckBox* CheckBoxColAlphabetic;
  QCheckBox* CheckBoxRowAlphabetic;
  QCheckBox* CheckBoxPromptEnable;
  QComboBox* sRackLeftProperName;
  QComboBox* sRackRightProperName;
  QLabel* LabelDescription;
  TRackViewWidget* RackLeftGrid;
  TRackViewWidget* RackRightGrid;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool filling_ = false;
  void FillNames(QComboBox* box, TRackView& view);
  void SizeChanged();
};

// The dialog while TagEditTags shows it; none otherwise.
inline TTagDialog* TagDialogForm = nullptr;
// Tests (and screenshots) answer the dialog here instead of showing it
// modally: OK (true) or Cancel.
inline std::function<bool(TTagDialog& dialog)> TagDialogExecHook;

}  // namespace drovel

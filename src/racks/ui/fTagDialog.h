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
  // The floating description of the cell under the mouse (a viewport
  // position of the grid), with the column-and-row caption and the
  // description at the bottom; hidden again over the dialog itself.
  void ShowHover(TRackViewWidget* grid, const QPoint& pos, int c, int r);
  void HideHover();
  // The hints of both rack grids for the hint state (1, or 3 while a
  // bottle is dragged).
  void SetGridHints(int state);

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
  QLabel* LabelRackname;  // "&Rack": opens the left view's rack-name list
  QComboBox* sRackLeftProperName;
  QComboBox* sRackRightProperName;
  QLabel* LabelDescription;
  TRackViewWidget* RackLeftGrid;
  TRackViewWidget* RackRightGrid;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* ButtonHelpTags;
  QPushButton* ButtonHelpRacks;
  QPushButton* ButtonSetupTagsandRacks;
  QLabel* LabelColRow;          // "Col 3 : Row 2 : Tag 100001" of the cell under the mouse
  QLabel* MemoWineDescription;  // the description of that cell at the bottom
  QLabel* HoverDescription;     // the same floating near the mouse

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool filling_ = false;
  void EnableTagButtons();
  void FillNames(QComboBox* box, TRackView& view);
  void SizeChanged();
};

// The dialog while TagEditTags shows it; none otherwise.
inline TTagDialog* TagDialogForm = nullptr;
// Tests (and screenshots) answer the dialog here instead of showing it
// modally: OK (true) or Cancel.
inline std::function<bool(TTagDialog& dialog)> TagDialogExecHook;

}  // namespace drovel

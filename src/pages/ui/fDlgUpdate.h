#pragma once
// The dialog of the refresh from the guide: a wine's stored fields beside
// the guide's suggestions, which the user may edit or leave out.
#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace drovel {

struct TUpdateDialog;

class TDlgUpdate : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgUpdate(QWidget* parent = nullptr);
  QLabel* LabelBodrelWine;
  QGroupBox* PanelBodrel;
  QGroupBox* PanelReference;
  QLineEdit *sBodrelPeak, *sBodrelHoldTil, *sBodrelTasteNext, *sBodrelDrinkBy, *sBodrelMerit, *sBodrelValue,
      *sBodrelBarcode;
  QPlainTextEdit* MemoBodrelWineryDetails;
  QLineEdit *sReferencePeak, *sReferenceHoldTil, *sReferenceTasteNext, *sReferenceDrinkBy, *sReferenceMerit,
      *sReferenceValue, *sReferenceBarcode;
  QPlainTextEdit* MemoReferenceWineryDetails;
  QLabel* LabelReferencePeak;
  QLabel* LabelReferenceMerit;
  QCheckBox *CheckBoxPeak, *CheckBoxHoldTil, *CheckboxTasteNext, *CheckBoxDrinkBy, *CheckBoxMerit, *CheckBoxValue,
      *CheckBoxBarcode, *CheckboxDetails;
  QPushButton *ButtonChange, *ButtonChangeAll, *ButtonIgnore, *CancelBtn;

  void Fill(const TUpdateDialog& d);
  // The suggestions and check boxes as the user left them.
  void Read(TUpdateDialog& d) const;
};

// A check box's hint and its suggestion field's colour follow its state.
void DoDlgUpdateCheckClick(TDlgUpdate& form, QCheckBox* box);
// Shows the dialog for one wine; its button as mrYes, mrOk, mrIgnore or
// mrCancel.
int DlgUpdateShow(TUpdateDialog& d);

// Tests and screenshots answer the filled form here instead of showing
// it: the hook calls done() with a result on it.
inline std::function<void(TDlgUpdate& form)> DlgUpdateExecHook;

}  // namespace drovel

#pragma once
// The scanning form "Add Wines by Scanning Barcodes" and the dialog of the
// bodrels searched besides the open one. Both only lay out their controls
// and forward their events to the scanning logic (racks/DoScan.h).
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QToolButton;

namespace drovel {

class TFormScan : public QDialog {
  Q_OBJECT
 public:
  explicit TFormScan(QWidget* parent = nullptr);
  ~TFormScan() override;

  QLabel* LabelBarcodeOrTag;
  QLineEdit* ScanBarcodeOrTagField;
  QLabel* LabelVintage;
  QLineEdit* ScanVintageField;
  QSpinBox* ScanVintageSpin;
  QLabel* LabelBottles;
  QLineEdit* sScanBottles;
  QSpinBox* ScanBottlesSpin;
  QLabel* LabelPrice;
  QLineEdit* ScanPriceField;
  QLabel* LabelCountry;
  QComboBox* sScanCountryField;
  QLabel* LabelDateDroveled;
  QLineEdit* ScanDateDroveled;
  QDateEdit* ScanDatePicker;
  QCheckBox* ScanShowTagsRacks;
  QCheckBox* ScanTestScanOnly;
  QPushButton* ButtonMultiBodrels;
  QToolButton* SpeedButtonTagDrovel;
  QToolButton* SpeedButtonBarcodeDrovel;
  QToolButton* SpeedButtonBarcodeAdd;
  QToolButton* SpeedButtonUndo;
  QToolButton* SpeedButtonClearAll;
  QToolButton* SpeedButtonAddAWine;
  QToolButton* SpeedButtonDrovelOrModify;
  QToolButton* SpeedButtonHelp;
  QGroupBox* GroupWineDescription;
  QToolButton* ScanTypeRed;
  QToolButton* ScanTypeWhite;
  QToolButton* ScanTypeSparkling;
  QToolButton* ScanTypeBlush;
  QToolButton* ScanTypeOther;
  QComboBox* ScanWineryField;
  QComboBox* ScanLabelField;
  QComboBox* ScanVarietyField;
  QComboBox* ScanRegionField;
  QProgressBar* ScanProgressBar;
  QTextEdit* ScanBarcodeLog;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool activated_ = false;
};

class TScanMultiDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TScanMultiDialog(QWidget* parent = nullptr);
  QCheckBox* ChkMultiEnabled;
  QLineEdit* sMultiBodrel[4];
  QPushButton* BrowseButton[4];
  QPushButton* HelpButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;
};

// Fills the scanning logic's form slots (ScanShowForm, DoScanMultiShowDialog).
void ScanUiInstall();

// The open scanning form, while one is.
inline TFormScan* ScanForm = nullptr;
// Tests see the form shown (instead of its modal loop) and the dialog
// filled, and answer it.
inline std::function<void(TFormScan& form)> ScanFormExecHook;
inline std::function<void(TScanMultiDialog& dialog)> ScanMultiExecHook;
// Runs each time the form's log changes, before waiting events are served:
// a test's scanner types there as a real one would during a scan's work.
inline std::function<void()> ScanLogChangedHook;

}  // namespace drovel

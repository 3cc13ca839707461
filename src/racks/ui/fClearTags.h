#pragma once
// The form "Remove Bottle Tag Numbers Or Rack Locations": every button acts
// on the whole open bodrel at once (racks/ClearTags.h).
#include <functional>

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace drovel {

class TFormClearTagsOrRacks : public QDialog {
 public:
  explicit TFormClearTagsOrRacks(QWidget* parent = nullptr);

  QLineEdit* EditClearTagFrom;
  QLineEdit* EditClearTagTo;
  QPushButton* ButtonRemoveTagRange;
  QPushButton* ButtonRemoveAllTags;
  QComboBox* ComboRackName;
  QComboBox* ClearRowFrom;
  QComboBox* ClearRowTo;
  QComboBox* ClearColFrom;
  QComboBox* ClearColTo;
  QPushButton* ButtonRemoveSelectedRackLocations;
  QPushButton* ButtonRemoveRackName;
  QPushButton* ButtonRemoveAllRacks;
  QTextEdit* Memo3;
  QPushButton* OKBtn;

 private:
  void RackChosen();
};

// Tests (and screenshots) work the form here instead of showing it modally.
inline std::function<void(TFormClearTagsOrRacks& form)> ClearTagsExecHook;
void DoClearTagsRunForm();

}  // namespace drovel

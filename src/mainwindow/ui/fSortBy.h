#pragma once
// The dialog "Sort By Multiple Fields": six rows of a field and a
// direction, the apply mode and whether the sort joins the Re-Sort menu.
#include <QDialog>

#include "common/WindowSlots.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace drovel {

class TSortByForm : public QDialog {
 public:
  explicit TSortByForm(QWidget* parent = nullptr);
  void Load(const TSortByDialogImage& image);
  void Store(TSortByDialogImage& image) const;
  // The Clear button: no fields, every row ascending.
  void ClearRows();

  QGroupBox* Rows[6] = {};
  QComboBox* Fields[6] = {};
  QRadioButton* Ascending[6] = {};
  QRadioButton* Descending[6] = {};
  QCheckBox* ApplyWhenChanged = nullptr;
  QLabel* ApplyLabel = nullptr;
  QComboBox* ApplyMode = nullptr;
  QCheckBox* AddToList = nullptr;
  QPushButton* ClearButton = nullptr;
  QPushButton* HelpButton = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
};

// Runs the dialog on the image; true on OK. Tests replace it.
bool SortByDialogShow(TSortByDialogImage& image);

}  // namespace drovel

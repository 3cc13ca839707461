/*
 * Edits a sort order held in a TSortByDialogImage. SortByDialogShow builds the form, Load fills
 * the widgets from the image, the modal run lets the user change them, and Store copies them back
 * after OK. The widgets are the only working copy in between, so Cancel and the Clear button leave
 * the caller's image as it was.
 */
#include "mainwindow/ui/fSortBy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "bodrel/SortBy.h"
#include "common/Text1252.h"

namespace drovel {

TSortByForm::TSortByForm(QWidget* parent) : QDialog(parent) {
  setObjectName("SortByForm");
  setWindowTitle("Sort By Multiple Fields");
  auto* v = new QVBoxLayout(this);
  for (int row = 0; row < 6; ++row) {
    Rows[row] = new QGroupBox(row == 0 ? "Sort Bodrel by" : "Then by", this);
    auto* h = new QHBoxLayout(Rows[row]);
    Fields[row] = new QComboBox(Rows[row]);
    Fields[row]->setObjectName(QString("SortField%1").arg(row + 1));
    Fields[row]->setMaxVisibleItems(25);
    Fields[row]->setMinimumContentsLength(28);
    // Radio buttons exclude each other among siblings with the same parent. Making the row's group
    // box the parent gives every row its own pair; with the dialog as parent, one choice would
    // clear the other rows.
    Ascending[row] = new QRadioButton("Ascending", Rows[row]);
    Descending[row] = new QRadioButton("Descending", Rows[row]);
    Ascending[row]->setChecked(true);
    h->addWidget(Fields[row], 1);
    h->addWidget(Ascending[row]);
    h->addWidget(Descending[row]);
    v->addWidget(Rows[row]);
  }
  ApplyWhenChanged = new QCheckBox("Apply sort whenever a wine is added or changed", this);
  v->addWidget(ApplyWhenChanged);
  auto* apply = new QHBoxLayout;
  ApplyLabel = new QLabel("Apply Sort", this);
  ApplyMode = new QComboBox(this);
  ApplyMode->setObjectName("SortApplyMode");
  ApplyMode->addItems({"Always", "Now", "On startup or opening a bodrel"});
  apply->addWidget(ApplyLabel);
  apply->addWidget(ApplyMode, 1);
  v->addLayout(apply);
  AddToList = new QCheckBox("Add to Re-Sort menu list", this);
  AddToList->setChecked(true);
  v->addWidget(AddToList);
  auto* buttons = new QHBoxLayout;
  ClearButton = new QPushButton("Clear", this);
  HelpButton = new QPushButton("Help", this);
  OkButton = new QPushButton("OK", this);
  CancelButton = new QPushButton("Cancel", this);
  OkButton->setDefault(true);
  for (QPushButton* b : {ClearButton, HelpButton, OkButton, CancelButton}) buttons->addWidget(b);
  v->addLayout(buttons);
  connect(ClearButton, &QPushButton::clicked, this, [this] { ClearRows(); });
  connect(HelpButton, &QPushButton::clicked, this, [] { DoSortByHelp(); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TSortByForm::Load(const TSortByDialogImage& image) {
  // An image with its own title replaces the first row's heading and goes without the Help button.
  if (!image.Title.empty()) {
    Rows[0]->setTitle(ToQString(image.Title));
    HelpButton->hide();
  }
  ApplyWhenChanged->hide();
  // The empty first entry means no field, which is why index 0 clears a row.
  QStringList choices{QString()};
  for (const std::string& c : image.Choices) choices << ToQString(c);
  for (int row = 0; row < 6; ++row) {
    Fields[row]->clear();
    Fields[row]->addItems(choices);
    // findText gives -1 for a name that is not among the choices, and such a row falls back to no
    // field.
    const int at = Fields[row]->findText(ToQString(image.Fields[row]));
    Fields[row]->setCurrentIndex(at < 0 ? 0 : at);
    (image.Descending[row] ? Descending[row] : Ascending[row])->setChecked(true);
  }
  const int mode = ApplyMode->findText(ToQString(image.ApplyMode));
  // An unknown or empty mode gives -1 and becomes index 1, "Now".
  ApplyMode->setCurrentIndex(mode < 0 ? 1 : mode);
  AddToList->setChecked(image.AddToList);
  AddToList->setEnabled(image.AddToListEnabled);
}

// Writes only what the user can edit here; the image's title, choices and AddToListEnabled stay as
// they were.
void TSortByForm::Store(TSortByDialogImage& image) const {
  for (int row = 0; row < 6; ++row) {
    image.Fields[row] = FromQString(Fields[row]->currentText());
    image.Descending[row] = Descending[row]->isChecked();
  }
  image.ApplyMode = FromQString(ApplyMode->currentText());
  image.AddToList = AddToList->isChecked();
}

// Resets the widgets alone: the apply mode and the menu list box keep their settings, and the
// image changes only if OK follows.
void TSortByForm::ClearRows() {
  for (int row = 0; row < 6; ++row) {
    Fields[row]->setCurrentIndex(0);
    Ascending[row]->setChecked(true);
  }
}

bool SortByDialogShow(TSortByDialogImage& image) {
  TSortByForm form;
  form.Load(image);
  // Closing the window counts as a rejection too, so Store is reached only through OK.
  if (form.exec() != QDialog::Accepted) return false;
  form.Store(image);
  return true;
}

}  // namespace drovel

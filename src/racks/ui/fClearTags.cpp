/*
 * Builds the dialog whose buttons clear tag numbers or rack locations, and hands the texts typed
 * into its fields to the clearing functions of the racks logic. Choosing a rack runs RackChosen,
 * which loads that rack's row and column labels into the four range lists and preselects the whole
 * rack. The buttons then read the fields at the moment of the click and act at once, so OK merely
 * closes the dialog and nothing is applied afterwards. DoClearTagsRunForm builds a new form for
 * each call, and the defaults are therefore read afresh each time.
 */
#include "racks/ui/fClearTags.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/FieldNames.h"
#include "common/Text1252.h"
#include "bodrel/DropdownLists.h"
#include "pages/PagesDeletion.h"
#include "racks/ClearTags.h"

namespace drovel {

namespace {

// The box starts disabled because its labels depend on a rack; RackChosen enables it. Being
// editable, it also accepts a value that is not in its list.
QComboBox* RangeBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(true);
  box->setEnabled(false);
  return box;
}

// Takes the text and not the index: in an editable box the typed text may match no item.
std::string Text(QComboBox* box) { return FromQString(box->currentText()); }

}  // namespace

TFormClearTagsOrRacks::TFormClearTagsOrRacks(QWidget* parent) : QDialog(parent) {
  setObjectName("FormClearTagsOrRacks");
  setWindowTitle("Remove Bottle Tag Numbers Or Rack Locations");
  resize(758, 445);
  auto* top = new QHBoxLayout;
  auto* groups = new QVBoxLayout;

  auto* tags = new QGroupBox("Remove Bottle Tag Numbers", this);
  tags->setObjectName("GroupBoxTags");
  auto* tagLayout = new QGridLayout(tags);
  ButtonRemoveTagRange = new QPushButton("Remove Tag Numbers Between", tags);
  ButtonRemoveTagRange->setObjectName("ButtonRemoveTagRange");
  EditClearTagFrom = new QLineEdit(tags);
  EditClearTagFrom->setObjectName("EditClearTagFrom");
  EditClearTagTo = new QLineEdit(tags);
  EditClearTagTo->setObjectName("EditClearTagTo");
  ButtonRemoveAllTags = new QPushButton("Remove ALL Tag Numbers", tags);
  ButtonRemoveAllTags->setObjectName("ButtonRemoveAllTags");
  tagLayout->addWidget(ButtonRemoveTagRange, 0, 0);
  tagLayout->addWidget(EditClearTagFrom, 0, 1);
  tagLayout->addWidget(new QLabel("and", tags), 0, 2);
  tagLayout->addWidget(EditClearTagTo, 0, 3);
  tagLayout->addWidget(ButtonRemoveAllTags, 1, 0);
  groups->addWidget(tags);

  auto* rack = new QGroupBox("Remove Bottle Rack Locations from Selected Rack", this);
  rack->setObjectName("GroupBox1");
  auto* rackLayout = new QGridLayout(rack);
  ButtonRemoveSelectedRackLocations = new QPushButton("Remove Rack Locations in Rack", rack);
  ButtonRemoveSelectedRackLocations->setObjectName("ButtonRemoveSelectedRackLocations");
  ComboRackName = new QComboBox(rack);
  ComboRackName->setObjectName("ComboRackName");
  ComboRackName->setEditable(true);
  ClearRowFrom = RangeBox(rack, "ClearRowFrom");
  ClearRowTo = RangeBox(rack, "ClearRowTo");
  ClearColFrom = RangeBox(rack, "ClearColFrom");
  ClearColTo = RangeBox(rack, "ClearColTo");
  ButtonRemoveRackName = new QPushButton("Remove ALL Allocated Locations in This Rack", rack);
  ButtonRemoveRackName->setObjectName("ButtonRemoveRackName");
  rackLayout->addWidget(ButtonRemoveSelectedRackLocations, 0, 0);
  rackLayout->addWidget(ComboRackName, 0, 1, 1, 3);
  rackLayout->addWidget(new QLabel("Between Rows", rack), 1, 0);
  rackLayout->addWidget(ClearRowFrom, 1, 1);
  rackLayout->addWidget(new QLabel("and", rack), 1, 2);
  rackLayout->addWidget(ClearRowTo, 1, 3);
  rackLayout->addWidget(new QLabel("And Columns", rack), 2, 0);
  rackLayout->addWidget(ClearColFrom, 2, 1);
  rackLayout->addWidget(new QLabel("and", rack), 2, 2);
  rackLayout->addWidget(ClearColTo, 2, 3);
  rackLayout->addWidget(ButtonRemoveRackName, 3, 0, 1, 4);
  groups->addWidget(rack);

  auto* all = new QGroupBox("Remove Bottle Rack Locations from All Racks", this);
  all->setObjectName("GroupBoxRacks");
  auto* allLayout = new QVBoxLayout(all);
  ButtonRemoveAllRacks = new QPushButton("Remove ALL Rack Locations from ALL Racks", all);
  ButtonRemoveAllRacks->setObjectName("ButtonRemoveAllRacks");
  allLayout->addWidget(ButtonRemoveAllRacks);
  groups->addWidget(all);
  top->addLayout(groups, 3);

  Memo3 = new QTextEdit(this);
  Memo3->setObjectName("Memo3");
  Memo3->setReadOnly(true);
  Memo3->setPlainText(
      "Clear bottle tag numbering from a selected range of tag\nnumbers. \n\n"
      "This removes tag numbers from any wine record and \ndoes not remove bottles from your inventory\n\n"
      "Clear Rack locations in a given rack\n\n"
      "This removes Rack Locations from any wine record and \ndoes not remove bottles from your inventory\n\n"
      "Clear Rack locations in every rack\n\n"
      "This removes Rack Locations from any wine record and \ndoes not remove bottles from your inventory");
  top->addWidget(Memo3, 2);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  outer->addWidget(OKBtn, 0, Qt::AlignRight);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

  // The logic supplies the first and last tag to suggest; both strings are filled in by the call.
  std::string from, to;
  DoClearTagsRangeDefaults(from, to);
  EditClearTagFrom->setText(ToQString(from));
  EditClearTagTo->setText(ToQString(to));
  for (const std::string& name : DropdownLists[DropdownRackNames].Items()) ComboRackName->addItem(ToQString(name));
  // Adding items to an empty box selects the first one, so the selection is taken away again. This
  // happens before the signal below is connected, so filling the list does not run RackChosen and
  // the range boxes stay disabled until a rack is named.
  ComboRackName->setCurrentIndex(-1);

  // The text signal also fires while a name is being typed, so the labels are looked up again
  // after each keystroke and not just after a choice from the list.
  connect(ComboRackName, &QComboBox::currentTextChanged, this, [this] { RackChosen(); });
  connect(ButtonRemoveAllTags, &QPushButton::clicked, this,
          [] { MainClearFieldInAllRecords(fid::Tags, "Tag Numbers", "ALL Tag Numbers"); });
  connect(ButtonRemoveTagRange, &QPushButton::clicked, this, [this] {
    DoClearTagsRangeClick(FromQString(EditClearTagFrom->text()), FromQString(EditClearTagTo->text()));
  });
  connect(ButtonRemoveSelectedRackLocations, &QPushButton::clicked, this, [this] {
    DoClearTagsLocations(Text(ComboRackName), Text(ClearRowFrom), Text(ClearRowTo), Text(ClearColFrom),
                         Text(ClearColTo));
  });
  // The range boxes are ignored here: rows and columns 1 to 999 are passed in place of what they
  // show.
  connect(ButtonRemoveRackName, &QPushButton::clicked, this,
          [this] { DoClearTagsLocations(Text(ComboRackName), "1", "999", "1", "999"); });
  // ClearAnyRack stands in for the rack name, so this button works without a rack being chosen.
  connect(ButtonRemoveAllRacks, &QPushButton::clicked, this,
          [] { DoClearTagsLocations(ClearAnyRack, "1", "999", "1", "999"); });
}

// Loads the labels of the named rack once and shares them: both column boxes get one list, both
// row boxes the other.
void TFormClearTagsOrRacks::RackChosen() {
  TStrList columns, rows;
  DoClearTagsRackLabels(Text(ComboRackName), columns, rows);
  for (auto [box, labels] : {std::pair{ClearColFrom, &columns}, std::pair{ClearColTo, &columns},
                             std::pair{ClearRowFrom, &rows}, std::pair{ClearRowTo, &rows}}) {
    // Without clearing, the labels of the rack chosen before would stay in the list. The first
    // label added then becomes the current one, which is how the From boxes come to start at the
    // beginning.
    box->clear();
    for (const std::string& label : *labels) box->addItem(ToQString(label));
    box->setEnabled(true);
  }
  // The range starts as the whole rack.
  ClearColTo->setCurrentIndex(ClearColTo->count() - 1);
  // With 12 row labels this selects index 11, the last. With no labels the index is -1, which
  // leaves the box without a choice.
  ClearRowTo->setCurrentIndex(ClearRowTo->count() - 1);
}

// The form lives on the stack and is gone on return. A set hook replaces the modal loop
// completely, so it must work the buttons itself.
void DoClearTagsRunForm() {
  TFormClearTagsOrRacks form;
  if (ClearTagsExecHook)
    ClearTagsExecHook(form);
  else
    form.exec();
}

}  // namespace drovel

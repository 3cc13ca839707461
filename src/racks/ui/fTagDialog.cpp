/*
 * Shows the tag list and one or two rack views for the record in TagDialogRecord, and turns each
 * user action into a call of the racks logic. The dialog keeps hardly any state of its own: the
 * logic changes the shared record, TagState and the two rack views, and Refresh then copies all of
 * it back into the controls. Because that copying raises the same signals as typing does, filling_
 * is on meanwhile and the handlers that would react return early. The destructor stores the
 * window's place for the next opening.
 */
#include "racks/ui/fTagDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/FieldNames.h"
#include "common/Neighbours.h"
#include "common/SettingsRacks.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/RecordHelpers.h"
#include "racks/Rack.h"
#include "racks/TagDialog.h"
#include "racks/TagDialogControls.h"
#include "racks/ui/RackViewWidget.h"

namespace drovel {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

// Reads from the record being edited, so the list shows changes not yet confirmed with OK; i
// counts bottles from 0.
std::string BottleField(int i, int id) { return IOBodrelGetField(std::string(), TagDialogRecord, id, i); }

// The grid's item at the cell, made when missing: the list is refilled in
// place, so an item being edited is never deleted under its own signal.
QTableWidgetItem* CellItem(QTableWidget* grid, int row, int column) {
  QTableWidgetItem* item = grid->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    grid->setItem(row, column, item);
  }
  return item;
}

// The rack cell's editor: the rack-name list with its commands. The choice
// is handled once the editor has closed, since a command asks questions
// and the list is then refilled.
class TRackNameDelegate : public QStyledItemDelegate {
 public:
  // The dialog is both owner and target: the delegate goes away with it, and a choice is reported
  // to it.
  explicit TRackNameDelegate(TTagDialog* dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {}
  bool DropDown = false;  // the list opens dropped down (a click on the cell)

  // The list is read anew for each editor, so racks added meanwhile are included.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    box->setObjectName("PopUpRackNameComboBox");
    box->setMaxVisibleItems(32);
    for (const std::string& item : DoTagRackNameItems()) box->addItem(ToQString(item));
    // The function is const by its base class, but the two signals sent below can be raised only
    // on a non-const delegate.
    auto* self = const_cast<TRackNameDelegate*>(this);
    connect(box, &QComboBox::activated, self, [self, box] {
      // The mark must be set before commitData, because that signal leads straight to
      // setModelData, which ignores an editor without it.
      box->setProperty("chosen", true);
      emit self->commitData(box);
      emit self->closeEditor(box);
    });
    // Waits for the event loop, so that the view has placed the editor before its list drops down.
    // With the box as context, the call is dropped if the editor is gone by then.
    if (DropDown) QTimer::singleShot(0, box, &QComboBox::showPopup);
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    // The match ignores case, as the cell shows the rack name in proper case. A name that is not
    // listed selects nothing.
    box->setCurrentIndex(box->findText(index.data().toString(), Qt::MatchFixedString));
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    // Leaving the list without a choice changes nothing.
    if (!editor->property("chosen").toBool()) return;
    // Text and row are copied now; the editor and the index may no longer exist when the timer
    // runs. The cell itself is not written here: it gets its new text from the record through
    // Refresh.
    const std::string choice = FromQString(static_cast<QComboBox*>(editor)->currentText());
    const int bottle = index.row();
    QTimer::singleShot(0, dialog_, [dialog = dialog_, bottle, choice] {
      DoTagGridRackChosen(bottle, choice);
      dialog->Refresh();
    });
  }

 private:
  TTagDialog* dialog_;
};

}  // namespace

// Creates every control and its handlers first, then applies the mode and read-only state,
// restores the window's place and fills everything with one Refresh. Signals raised by values set
// here are kept from the logic by connecting afterwards or by filling_.
TTagDialog::TTagDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("TagDialog");
  setWindowTitle(ToQString(TagState.Caption));
  auto* top = new QHBoxLayout;

  // The tag list and the controls beside the views.
  auto* left = new QVBoxLayout;
  auto* tagGroup = new QGroupBox("Tags", this);
  tagGroup->setObjectName("TagGroup");
  auto* tagLayout = new QVBoxLayout(tagGroup);
  TagLabelAll = new QLabel("<a href=\"all\">All</a>", tagGroup);
  TagLabelAll->setObjectName("TagLabelAll");
  // Just the selection changes here, so refilling the list is enough and the rack views are left
  // alone.
  connect(TagLabelAll, &QLabel::linkActivated, this, [this] {
    DoTagToggleSelectAll();
    RefillTags();
  });
  TagAndRackGrid = new QTableWidget(tagGroup);
  TagAndRackGrid->setObjectName("TagAndRackGrid");
  TagAndRackGrid->setColumnCount(5);
  TagAndRackGrid->setHorizontalHeaderLabels({"", "Tag", "Rack", "Column", "Row"});
  TagAndRackGrid->verticalHeader()->setVisible(true);
  for (auto [column, width] : {std::pair{0, 28}, std::pair{1, 80}, std::pair{2, 90}, std::pair{3, 60}, std::pair{4, 60}})
    TagAndRackGrid->setColumnWidth(column, width);
  TagAndRackGrid->setMinimumWidth(360);
  auto* rackCells = new TRackNameDelegate(this);
  TagAndRackGrid->setItemDelegateForColumn(TagColRack, rackCells);
  connect(TagAndRackGrid, &QTableWidget::cellChanged, this, [this](int row, int column) {
    // Writing a cell's text or tick from RefillTags raises this signal too. Without the test each
    // refill would come back as an edit and flip the selections it had just shown.
    if (filling_) return;
    const std::string text = FromQString(TagAndRackGrid->item(row, column)->text());
    if (column == TagColSelect) {
      DoTagToggleSelection(row);
    } else if (column == TagColTag) {
      DoTagGridTagEdited(row, text);
    } else if (column == TagColColumn || column == TagColRow) {
      DoTagGridLocationEdited(row, column == TagColColumn ? fid::RackColumn : fid::RackRow, text);
    }
    // The cells are read back from the record, so they show what the logic made of the edit and
    // not simply what was typed. The rack column has no branch above because its delegate handles
    // the choice.
    Refresh();
  });
  connect(TagAndRackGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    // Changing the number of rows can move the current cell, which is no choice by the user.
    if (filling_) return;
    DoTagGridSelectCell(row, column);
    Refresh();
  });
  connect(TagAndRackGrid, &QTableWidget::cellClicked, this, [this, rackCells](int row, int column) {
    // TagPreferredRow counts from 1: a click on the first row stores 1.
    TagPreferredRow = row + 1;
    // The last test excludes the blank row that is shown when there are no bottles: with Qty 0,
    // row 0 is already too far.
    if (column != TagColRack || TagState.ReadOnly || row >= TagDialogRecord.Data.Qty) return;
    // The editor is created inside the edit call, so the flag is needed just around it. An editor
    // opened from the keyboard thus does not drop its list by itself.
    rackCells->DropDown = true;
    TagAndRackGrid->edit(TagAndRackGrid->model()->index(row, column));
    rackCells->DropDown = false;
  });
  tagLayout->addWidget(TagLabelAll);
  tagLayout->addWidget(TagAndRackGrid);
  auto* tagButtons = new QGridLayout;
  TagAutoButton = Button(tagGroup, "TagAutoButton", "&Allocate Selected Tags");
  TagClearButton = Button(tagGroup, "TagClearButton", "&Clear Selected Tags");
  ButtonClearRack = Button(tagGroup, "ButtonClearRack", "Clear Selected Rack Location&s");
  TagPrintButton = Button(tagGroup, "TagPrintButton", "&Print Tags");
  TagPrintButton->setEnabled(false);
  tagButtons->addWidget(TagAutoButton, 0, 0);
  tagButtons->addWidget(TagClearButton, 0, 1);
  tagButtons->addWidget(ButtonClearRack, 1, 0);
  tagButtons->addWidget(TagPrintButton, 1, 1);
  ButtonHelpTags = Button(tagGroup, "ButtonHelpTags", "Help");
  tagButtons->addWidget(ButtonHelpTags, 2, 1);
  connect(ButtonHelpTags, &QPushButton::clicked, this, [] { DoTagDialogHelpTagsClick(); });
  tagLayout->addLayout(tagButtons);
  left->addWidget(tagGroup, 1);
  // Here as in the following buttons, the logic works on the shared record and Refresh brings the
  // result into the list and the views.
  connect(TagAutoButton, &QPushButton::clicked, this, [this] {
    DoTagAllocateTags(true);
    Refresh();
  });
  connect(TagClearButton, &QPushButton::clicked, this, [this] {
    DoTagClearSelectedTags();
    Refresh();
  });
  connect(ButtonClearRack, &QPushButton::clicked, this, [this] {
    DoTagClearSelectedLocations();
    Refresh();
  });

  auto* paintGroup = new QGroupBox("Paint", this);
  auto* paintLayout = new QHBoxLayout(paintGroup);
  CheckThisWine = new QRadioButton("This Wine", paintGroup);
  CheckThisWine->setObjectName("CheckThisWine");
  CheckEmpty = new QRadioButton("Empty", paintGroup);
  CheckEmpty->setObjectName("CheckEmpty");
  CheckUnavailable = new QRadioButton("Unavailable", paintGroup);
  CheckUnavailable->setObjectName("CheckUnavailable");
  CheckThisWine->setChecked(true);
  for (auto [box, mode] : {std::pair{CheckThisWine, TPaintMode::ThisWine}, std::pair{CheckEmpty, TPaintMode::Empty},
                           std::pair{CheckUnavailable, TPaintMode::Unavailable}}) {
    paintLayout->addWidget(box);
    // Changing the choice raises the signal twice, for the button switched off and for the one
    // switched on; the mode is taken from the latter.
    connect(box, &QRadioButton::toggled, this, [mode](bool on) {
      if (on) TagState.Paint = mode;
    });
  }
  left->addWidget(paintGroup);

  auto* sizeGroup = new QGroupBox("Rack size", this);
  auto* sizeLayout = new QGridLayout(sizeGroup);
  RackUpDownCols = new QSpinBox(sizeGroup);
  RackUpDownCols->setObjectName("RackUpDownCols");
  RackUpDownCols->setRange(1, RackMaxColumns);
  RackUpDownRows = new QSpinBox(sizeGroup);
  RackUpDownRows->setObjectName("RackUpDownRows");
  RackUpDownRows->setRange(1, RackMaxRows);
  RackRowDepthSpinEdit = new QSpinBox(sizeGroup);
  RackRowDepthSpinEdit->setObjectName("RackRowDepthSpinEdit");
  RackRowDepthSpinEdit->setRange(1, RackMaxDepth);
  CheckBoxLockRacksize = new QCheckBox("Lock Racksize", sizeGroup);
  CheckBoxLockRacksize->setObjectName("CheckBoxLockRacksize");
  // Despite its name the box is ticked when columns are numeric, so it holds the opposite of the
  // view's bColAlpha. The row box works the same way.
  CheckBoxColAlphabetic = new QCheckBox("Numeric Columns", sizeGroup);
  CheckBoxColAlphabetic->setObjectName("CheckBoxColAlphabetic");
  CheckBoxRowAlphabetic = new QCheckBox("Numeric Rows", sizeGroup);
  CheckBoxRowAlphabetic->setObjectName("CheckBoxRowAlphabetic");
  sizeLayout->addWidget(new QLabel("Columns", sizeGroup), 0, 0);
  sizeLayout->addWidget(RackUpDownCols, 0, 1);
  sizeLayout->addWidget(new QLabel("Rows", sizeGroup), 1, 0);
  sizeLayout->addWidget(RackUpDownRows, 1, 1);
  sizeLayout->addWidget(new QLabel("Row Depth", sizeGroup), 2, 0);
  sizeLayout->addWidget(RackRowDepthSpinEdit, 2, 1);
  sizeLayout->addWidget(CheckBoxLockRacksize, 0, 2);
  sizeLayout->addWidget(CheckBoxColAlphabetic, 1, 2);
  sizeLayout->addWidget(CheckBoxRowAlphabetic, 2, 2);
  left->addWidget(sizeGroup);
  connect(RackUpDownCols, &QSpinBox::valueChanged, this, [this] { SizeChanged(); });
  connect(RackUpDownRows, &QSpinBox::valueChanged, this, [this] { SizeChanged(); });
  connect(RackRowDepthSpinEdit, &QSpinBox::valueChanged, this, [this](int depth) {
    // Refresh sets this value too, and reacting to that would start another Refresh from within
    // the first.
    if (filling_) return;
    DoTagSetRowDepth(RackLeftView, depth);
    Refresh();
  });
  connect(CheckBoxLockRacksize, &QCheckBox::toggled, this, [this](bool locked) {
    // Unlocking must not open the size fields of a read-only dialog, so both conditions are
    // tested. SizeChanged checks the lock once more.
    RackUpDownCols->setEnabled(!locked && !TagState.ReadOnly);
    RackUpDownRows->setEnabled(!locked && !TagState.ReadOnly);
  });
  for (QCheckBox* box : {CheckBoxColAlphabetic, CheckBoxRowAlphabetic}) {
    connect(box, &QCheckBox::toggled, this, [this] {
      if (filling_) return;
      // The boxes say numeric while the logic asks for alphabetic, hence the negation. Both styles
      // are passed whichever box was toggled.
      DoTagSetLabelStyle(TagActiveView(), !CheckBoxColAlphabetic->isChecked(), !CheckBoxRowAlphabetic->isChecked());
      Refresh();
    });
  }
  top->addLayout(left);

  // The rack views.
  auto* racks = new QVBoxLayout;
  auto* names = new QHBoxLayout;
  sRackLeftProperName = new QComboBox(this);
  sRackLeftProperName->setObjectName("sRackLeftProperName");
  sRackRightProperName = new QComboBox(this);
  sRackRightProperName->setObjectName("sRackRightProperName");
  sRackLeftProperName->setMaxVisibleItems(32);
  sRackRightProperName->setMaxVisibleItems(32);
  LabelRackname = new QLabel("&Rack", this);
  LabelRackname->setObjectName("LabelRackname");
  // The label's shortcut moves the focus to the left name box, which makes the left view active
  // through eventFilter.
  LabelRackname->setBuddy(sRackLeftProperName);
  names->addWidget(LabelRackname);
  names->addWidget(sRackLeftProperName, 1);
  names->addWidget(sRackRightProperName, 1);
  racks->addLayout(names);
  // One handler serves both name boxes; each carries its own view and the opposite one, which the
  // command may need as well.
  for (auto [box, view, other] : {std::tuple{sRackLeftProperName, &RackLeftView, &RackRightView},
                                  std::tuple{sRackRightProperName, &RackRightView, &RackLeftView}}) {
    connect(box, &QComboBox::activated, this, [this, box, view, other](int index) {
      if (filling_) return;
      // The view is made active before the command runs, so a command that works on the active
      // view meets the one whose list was used.
      RackSetActiveView(view == &RackRightView);
      DoTagRackNameCommand(FromQString(box->itemText(index)), *view, *other);
      Refresh();
    });
  }
  auto* views = new QHBoxLayout;
  RackLeftGrid = new TRackViewWidget(RackLeftView, this);
  RackLeftGrid->setObjectName("RackLeftGrid");
  RackRightGrid = new TRackViewWidget(RackRightView, this);
  RackRightGrid->setObjectName("RackRightGrid");
  views->addWidget(RackLeftGrid, 1);
  views->addWidget(RackRightGrid, 1);
  racks->addLayout(views, 1);
  auto* rackButtons = new QGridLayout;
  RackAllocateButton = Button(this, "RackAllocateButton", "A&llocate Bottles to Rack....");
  ButtonHighlightRack = Button(this, "ButtonHighlightRack", "&Highlight Empty Locations");
  ButtonHighlightMultiples = Button(this, "ButtonHighlightMultiples", "Check for Duplicate Locations");
  ButtonHighlightMultiples->setToolTip("Check for Multiple bottles allocated to a single location");
  ButtonSplitView = Button(this, "ButtonSplitView", "&View two racks");
  ButtonRackSummary = Button(this, "ButtonRackSummary", "Rack Summary");
  ButtonSearch = Button(this, "ButtonSearch", "Search");
  ButtonSetupTagsandRacks = Button(this, "ButtonSetupTagsandRacks", "Tags and Racks Setup...");
  ButtonHelpRacks = Button(this, "ButtonHelpRacks", "Help");
  int at = 0;
  for (QPushButton* b : {RackAllocateButton, ButtonHighlightRack, ButtonHighlightMultiples, ButtonSplitView,
                         ButtonSearch, ButtonRackSummary, ButtonSetupTagsandRacks, ButtonHelpRacks}) {
    // Four buttons to a row: the fifth, with at 4, goes to row 1, column 0.
    rackButtons->addWidget(b, at / 4, at % 4);
    ++at;
  }
  connect(ButtonHelpRacks, &QPushButton::clicked, this, [] { DoTagDialogHelpRacksClick(); });
  connect(ButtonSetupTagsandRacks, &QPushButton::clicked, this, [this] {
    // The hover label would otherwise stay visible under the setup.
    HideHover();
    DoTagDialogSetupClick();
    Refresh();
  });
  racks->addLayout(rackButtons);
  connect(RackAllocateButton, &QPushButton::clicked, this, [this] {
    DoTagDialogRackAllocateButtonClick();
    Refresh();
  });
  connect(ButtonHighlightRack, &QPushButton::clicked, this, [this] {
    RackToggleEmptyHighlight();
    Refresh();
  });
  connect(ButtonHighlightMultiples, &QPushButton::clicked, this, [this] {
    RackToggleDuplicateHighlight();
    Refresh();
  });
  connect(ButtonSplitView, &QPushButton::clicked, this, [this] {
    if (!TagState.TwoViews) {
      DoTagShowViews(true);
      // The flag is read again because the logic decides whether a second view appears; the right
      // view is set up just if it did.
      if (TagState.TwoViews) {
        TagState.Paint = TPaintMode::ThisWine;
        const std::string first = TagRackNames.empty() ? std::string() : TagRackNames[0];
        // Prefers a rack the left view is not showing. With racks A and B, a left view on A gives
        // B on the right, and one on B gives A. With A alone both show A, and with no racks the
        // name is empty.
        const std::string right =
            StrSameText(first, RackLeftView.sRackName) && TagRackNames.size() > 1 ? TagRackNames[1] : first;
        RackDisplayRack(RackRightView, right, false);
        RackSetActiveView(true);
      }
    } else {
      DoTagShowViews(false);
      // Back in one view, the left rack is displayed again under the name it already has.
      RackDisplayRack(RackLeftView, RackLeftView.sRackName, true);
    }
    Refresh();
  });
  connect(ButtonRackSummary, &QPushButton::clicked, this, [] { DoTagPrintRackSummary(); });
  connect(ButtonSearch, &QPushButton::clicked, this, [] { DoTagDialogButtonSearchClick(); });
  top->addLayout(racks, 1);

  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  auto* descriptions = new QHBoxLayout;
  LabelDescription = new QLabel(this);
  LabelDescription->setObjectName("LabelDescription");
  MemoWineDescription = new QLabel(this);
  MemoWineDescription->setObjectName("MemoWineDescription");
  LabelColRow = new QLabel(this);
  LabelColRow->setObjectName("LabelColRow");
  descriptions->addWidget(LabelDescription);
  descriptions->addWidget(MemoWineDescription, 1);
  descriptions->addWidget(LabelColRow);
  outer->addLayout(descriptions);
  // Belongs to no layout, so it floats over the other controls wherever ShowHover moves it.
  HoverDescription = new QLabel(this);
  HoverDescription->setObjectName("HoverDescription");
  HoverDescription->setFrameShape(QFrame::Box);
  HoverDescription->setAutoFillBackground(true);
  HoverDescription->setBackgroundRole(QPalette::ToolTipBase);
  HoverDescription->setForegroundRole(QPalette::ToolTipText);
  HoverDescription->setMargin(3);
  // Without this the label could take the mouse from the grid beneath it; the grid would then
  // report a Leave, and the label would hide and reappear in turn.
  HoverDescription->setAttribute(Qt::WA_TransparentForMouseEvents);
  HoverDescription->hide();
  // Makes moves arrive without a pressed button, which is what hides the hover label outside the
  // grids. The labels below need it separately, as tracking is set per widget.
  setMouseTracking(true);
  for (QWidget* w : std::initializer_list<QWidget*>{LabelDescription, MemoWineDescription, LabelColRow})
    w->setMouseTracking(true);
  auto* bottom = new QHBoxLayout;
  CheckBoxPromptEnable = new QCheckBox("Do Not Show This Reminder Again", this);
  CheckBoxPromptEnable->setObjectName("CheckBoxPromptEnable");
  // The reminder box appears just when the dialog was opened as a reminder.
  CheckBoxPromptEnable->setVisible(TagState.Reminder != 0);
  connect(CheckBoxPromptEnable, &QCheckBox::toggled, this, [](bool on) { TagState.DontShowAgain = on; });
  bottom->addWidget(CheckBoxPromptEnable);
  bottom->addStretch(1);
  OKBtn = Button(this, "OKBtn", "OK");
  CancelBtn = Button(this, "CancelBtn", "Cancel");
  OKBtn->setDefault(true);
  bottom->addWidget(OKBtn);
  bottom->addWidget(CancelBtn);
  outer->addLayout(bottom);
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    // The logic finishes its work before the dialog closes; Cancel keeps the same order.
    DoTagDialogOKBtnClick();
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, [this] {
    DoTagDialogCancelBtnClick();
    reject();
  });

  // In mode 1 the editing groups are hidden and not left out, so Refresh can go on filling them
  // without asking for the mode.
  const bool viewing = TagState.Mode == 1;
  tagGroup->setVisible(!viewing);
  LabelDescription->setVisible(!viewing);
  paintGroup->setVisible(!viewing);
  sizeGroup->setVisible(!viewing);
  // Refresh does not undo this: EnableTagButtons tests ReadOnly itself, and the other controls
  // listed here are not enabled by it.
  if (TagState.ReadOnly) {
    for (QWidget* w : std::initializer_list<QWidget*>{OKBtn, TagClearButton, TagAutoButton, ButtonClearRack,
                                                      RackAllocateButton, RackUpDownCols, RackUpDownRows})
      w->setEnabled(false);
  }
  // Once every control the filter touches exists.
  for (QWidget* w : std::initializer_list<QWidget*>{RackLeftGrid->viewport(), RackRightGrid->viewport(), LabelRackname,
                                                    sRackLeftProperName, sRackRightProperName, LabelDescription,
                                                    MemoWineDescription, LabelColRow})
    w->installEventFilter(this);
  // A width of 0 means that no place has been stored yet, and the default size is used. The normal
  // place is set before maximizing, so restoring the window returns to it.
  if (RackWizardWidth > 0) {
    setGeometry(RackWizardLeft, RackWizardTop, RackWizardWidth, RackWizardHeight);
    if (RackWizardState == 1) setWindowState(Qt::WindowMaximized);
  } else {
    resize(1100, 640);
  }
  // Comes after the stored size, so a smaller window grows to at least 800 by 570.
  setMinimumSize(800, 570);
  TagDialogForm = this;
  Refresh();
  // Once the views have their size.
  QTimer::singleShot(0, this, [this] {
    RackLeftGrid->ScrollToWineBottles();
    RackRightGrid->ScrollToWineBottles();
  });
}

// Stores the window's place for the next opening. A maximized window records just that state; the
// last normal place is kept, as its present size is the screen's.
TTagDialog::~TTagDialog() {
  RackWizardState = isMaximized() ? 1 : 0;
  if (!isMaximized()) {
    RackWizardTop = geometry().top();
    RackWizardLeft = geometry().left();
    RackWizardWidth = geometry().width();
    RackWizardHeight = geometry().height();
  }
  if (TagDialogForm == this) TagDialogForm = nullptr;
}

void TTagDialog::closeEvent(QCloseEvent* event) {
  // The flag lives outside the dialog, so left on it would still hold at the next opening.
  RackEmptyHighlightOn = false;
  QDialog::closeEvent(event);
}

void TTagDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // No cell is under the mouse yet, so the position label starts empty.
  LabelColRow->clear();
  // Once the dialog is up.
  QTimer::singleShot(0, this, [] { DoTagDialogFormActivate(); });
}

void TTagDialog::mouseMoveEvent(QMouseEvent* event) {
  // A move that reaches the dialog itself is outside the grids, where no bottle is described.
  HideHover();
  QDialog::mouseMoveEvent(event);
}

// Watches the grids, the name boxes and the labels for focus and mouse changes. It reacts but
// swallows nothing: the base class decides, so the controls still get their events.
bool TTagDialog::eventFilter(QObject* watched, QEvent* event) {
  // Entering a view's rack name makes that view the active one; the left
  // one also ends the duplicate highlight, which belongs to it.
  const bool leftName = (watched == LabelRackname && event->type() == QEvent::MouseButtonPress) ||
                        (watched == sRackLeftProperName && event->type() == QEvent::FocusIn);
  if (leftName || (watched == sRackRightProperName && event->type() == QEvent::FocusIn)) {
    if (leftName) RackRemoveDuplicateHighlight();
    RackSetActiveView(!leftName);
    // Renews just the caption that may have changed. A full Refresh would clear and refill the
    // very list that is being opened.
    ButtonHighlightMultiples->setText(ToQString(TagState.DuplicateCaption));
    // A press on the label opens the list, as if the box itself had been clicked.
    if (watched == LabelRackname) sRackLeftProperName->showPopup();
  }
  // The grids show it themselves on a move; leaving them hides it.
  const bool grid = watched == RackLeftGrid->viewport() || watched == RackRightGrid->viewport();
  if ((event->type() == QEvent::MouseMove && !grid) || (event->type() == QEvent::Leave && grid)) HideHover();
  return QDialog::eventFilter(watched, event);
}

// Splits the logic's text at its first line break: the first line names the place in the rack, the
// rest describes what lies there. The place is shown for every cell, the floating label just where
// there is a description.
void TTagDialog::ShowHover(TRackViewWidget* grid, const QPoint& pos, int c, int r) {
  const std::string text = DoTagHoverText(grid->View(), c, r);
  const size_t cut = text.find('\n');
  // Without a line break cut is npos, and substr then takes the whole text as the first line.
  LabelColRow->setText(ToQString(text.substr(0, cut)));
  const std::string description = cut == std::string::npos ? std::string() : text.substr(cut + 1);
  // Over a cell without a description the label disappears, but the wine described last stays in
  // the line at the bottom.
  if (description.empty()) {
    HideHover();
    return;
  }
  MemoWineDescription->setText(ToQString(description));
  // With wine names switched off the description still reaches the bottom line; the floating label
  // alone is left out.
  if (!RackShowsWineNames()) {
    HideHover();
    return;
  }
  HoverDescription->setText(ToQString(description));
  // The size has to follow the new text before it is used for the placing below.
  HoverDescription->adjustSize();
  // Below the mouse, or above it where the dialog's bottom is near; small
  // cells keep it closer.
  const QPoint mouse = grid->viewport()->mapTo(this, pos);
  // Two cell heights, but at most 30 pixels: cells 10 high give a gap of 20, cells 20 high give
  // 30.
  const int gap = std::min(30, 2 * TRackViewWidget::CellHeight);
  const QSize size = HoverDescription->size();
  int y = mouse.y() + gap;
  // In a dialog 600 high, with the mouse at 580, a gap of 30 and a label 40 high, the lower edge
  // would be at 650, so the label goes up to 510.
  if (y + size.height() > height()) y = mouse.y() - gap - size.height();
  // Centred on the mouse and held inside the dialog: at mouse x 50 a label 200 wide would start at
  // -50 and is moved to 0. The inner maximum keeps the upper limit from falling below 0 when the
  // label is wider than the dialog.
  const int x = std::clamp(mouse.x() - size.width() / 2, 0, std::max(0, width() - size.width()));
  HoverDescription->move(x, std::max(0, y));
  // Brings the label in front of the grids, which are its siblings.
  HoverDescription->raise();
  HoverDescription->show();
}

void TTagDialog::HideHover() { HoverDescription->hide(); }

// Mode 1 wins over read-only: it shows no hint at all, while a read-only dialog has one fixed
// text. In the remaining case the hint depends on the state passed in.
void TTagDialog::SetGridHints(int state) {
  std::string hint = RackGridHint(state);
  if (TagState.Mode == 1) hint.clear();
  else if (TagState.ReadOnly) hint = "Click any bottle to view its details";
  RackLeftGrid->setToolTip(ToQString(hint));
  RackRightGrid->setToolTip(ToQString(hint));
}

void TTagDialog::EnableTagButtons() {
  // A TagEnable that begins with D switches tagging off, and with it both tag buttons.
  const bool tagsOn = !StrStartsText("D", TagEnable);
  TagAutoButton->setEnabled(!TagState.ReadOnly && tagsOn);
  TagClearButton->setEnabled(TagAutoButton->isEnabled());
  TagAutoButton->setToolTip(ToQString(DoTagAutoButtonHint()));
}

// Compares addresses and not contents, since both views may show the same rack. Anything that is
// not RackLeftView is taken for the right one.
TRackViewWidget* TTagDialog::WidgetOf(TRackView& view) { return &view == &RackLeftView ? RackLeftGrid : RackRightGrid; }

void TTagDialog::FillNames(QComboBox* box, TRackView& view) {
  box->clear();
  for (const std::string& item : DoTagRackNameItems()) box->addItem(ToQString(item));
  // The match ignores case. If the view's rack is not in the list, the index is -1 and the box
  // shows no name.
  const int at = box->findText(ToQString(view.sRackName), Qt::MatchFixedString);
  box->setCurrentIndex(at);
}

// Writes the record's bottles into the list, reusing rows and items already there. It ends by
// switching filling_ off whatever it was before, which a caller still filling has to allow for.
void TTagDialog::RefillTags() {
  filling_ = true;
  const TBodrel& rec = TagDialogRecord;
  // A negative quantity counts as no bottles.
  const int bottles = std::max(0, int(rec.Data.Qty));
  // One row remains even without bottles, so the grid is never empty; it is blanked further down.
  TagAndRackGrid->setRowCount(std::max(1, bottles));
  const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  for (int i = 0; i < bottles; ++i) {
    QTableWidgetItem* check = CellItem(TagAndRackGrid, i, TagColSelect);
    // This cell can be ticked but not typed into, and it stays tickable in a read-only dialog.
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    // The selection list may be shorter than the number of bottles; those past its end count as
    // not selected.
    const bool selected = size_t(i) < TagSelection.size() && TagSelection[size_t(i)] == "Y";
    check->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    const int ids[4] = {fid::TagN, fid::RackName, fid::RackColumn, fid::RackRow};
    for (int k = 0; k < 4; ++k) {
      std::string text = BottleField(i, ids[k]);
      // Of the four fields just the rack name is put in proper case. The loop index is one less
      // than the grid column, because column 0 holds the tick: 1 is the rack, shown in column 2.
      if (k == 1) text = StrProperCase(text);
      QTableWidgetItem* item = CellItem(TagAndRackGrid, i, k + 1);
      item->setText(ToQString(text));
      item->setFlags(TagState.ReadOnly ? shown : shown | Qt::ItemIsEditable);
    }
  }
  if (bottles == 0) {
    for (int k = 0; k < 5; ++k) {
      QTableWidgetItem* item = CellItem(TagAndRackGrid, 0, k);
      // The row may have held a bottle before. An empty value removes the tick box altogether,
      // where an unchecked state would still draw one.
      item->setData(Qt::CheckStateRole, QVariant());
      item->setText(QString());
      item->setFlags(shown);
    }
  }
  // One selected bottle is enough to change the caption.
  TagPrintButton->setText(
      std::any_of(TagSelection.begin(), TagSelection.end(), [](const std::string& s) { return s == "Y"; })
          ? "&Print Selected Tags"
          : "&Print Tags");
  // Counts the bottles the record came with and names those added in the dialog separately: 6 with
  // 2 added reads "(6 +2 bottles)", and without additions "(6 bottles)".
  std::string caption = IOBodrelWineName(rec) + " (" + std::to_string(TagIncomingRecord.Data.Qty) + " ";
  if (TagDialogAddedCount > 0) caption += "+" + std::to_string(TagDialogAddedCount) + " ";
  LabelDescription->setText(ToQString(caption + "bottles)"));
  filling_ = false;
}

// Brings every control in line with the shared state. The handlers call it after each action, so a
// new control that shows such state has to be filled here.
void TTagDialog::Refresh() {
  filling_ = true;
  setWindowTitle(ToQString(TagState.Caption));
  RefillTags();
  // RefillTags has just switched the guard off. Without setting it again, the values below would
  // reach their handlers, which change the rack and call Refresh once more.
  filling_ = true;
  FillNames(sRackLeftProperName, RackLeftView);
  FillNames(sRackRightProperName, RackRightView);
  sRackRightProperName->setVisible(TagState.TwoViews);
  RackRightGrid->setVisible(TagState.TwoViews);
  ButtonSplitView->setText(TagState.TwoViews ? "&View one rack" : "&View two racks");
  ButtonHighlightRack->setText(ToQString(TagState.EmptyHighlightCaption));
  ButtonHighlightMultiples->setText(ToQString(TagState.DuplicateCaption));
  // The view's Cols is one more than the number shown and edited: 13 appears as 12. The maximum
  // keeps a view without columns at the spin box's lowest value; rows work the same way.
  RackUpDownCols->setValue(std::max(1, RackLeftView.Cols - 1));
  RackUpDownRows->setValue(std::max(1, RackLeftView.Rows - 1));
  RackRowDepthSpinEdit->setValue(RackLeftView.iRowDepth);
  // Negated because a tick stands for numeric labels.
  CheckBoxColAlphabetic->setChecked(!RackLeftView.bColAlpha);
  CheckBoxRowAlphabetic->setChecked(!RackLeftView.bRowAlpha);
  RackLeftGrid->UpdateRange();
  RackRightGrid->UpdateRange();
  EnableTagButtons();
  // Hint 3 applies while a bottle is being moved, when MovingBottle holds an index of 0 or more;
  // otherwise hint 1 is used.
  SetGridHints(TagState.MovingBottle >= 0 ? 3 : 1);
  filling_ = false;
}

// Passes both sizes whichever box changed, and for the left view alone. The lock is tested here as
// well as in the handler that disables the boxes, so a value changed by other means does not
// resize a locked rack.
void TTagDialog::SizeChanged() {
  if (filling_ || CheckBoxLockRacksize->isChecked()) return;
  DoTagSetRackSize(RackLeftView, RackUpDownCols->value(), RackUpDownRows->value());
  Refresh();
}

}  // namespace drovel

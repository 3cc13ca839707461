/*
 * Runs the one dialog that edits both rules and reports, on a working copy of the stored lines
 * (RuleDialogWorkLines). Current holds the selected definition as a line: LoadSelected spreads it
 * over the controls, and RuleChange composes it again from them after each edit. UpdateRule puts
 * it into the working copy, and DoRuleSaveRuleOrReport copies that over the program's list. The
 * flag loading_ keeps changes made by code from being taken for edits. The report preview is only
 * requested by ShowReportPart and is filled later by LoadPreview, so steps that need its rows call
 * AwaitPreview first.
 */
#include "rules/ui/TRuleDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/SortBy.h"
#include "bodrel/TransactionLog.h"
#include "bodrel/Undo.h"
#include "common/Clock.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/SettingsWindow.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "common/ReportsSlots.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/DoPrefDialog.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/WineGrid.h"
#include "pages/ui/fFldSelect.h"
#include "mainwindow/MainView.h"
#include "rules/RecordFilter.h"
#include "rules/RuleEngine.h"
#include "rules/TRuleOrReportClass.h"

namespace drovel {

namespace {

// Checked when a column is inserted. A stored definition with more columns is still shown in full.
constexpr int MaxColumns = 20;

QString Q(const std::string& s) { return ToQString(s); }
std::string S(const QString& s) { return FromQString(s); }

// Refilling a box does not reach the handlers on QComboBox::activated, which Qt emits only for a
// choice by the user.
void SetItems(QComboBox* box, const TStrList& items) {
  box->clear();
  for (const std::string& i : items) box->addItem(Q(i));
}
// The item equal to the text selected; text a list lacks is shown as typed.
void SetText(QComboBox* box, const std::string& text) {
  const int i = box->findText(Q(text), Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (i >= 0) box->setCurrentIndex(i);
  else if (box->isEditable()) box->setEditText(Q(text));
  else if (text.empty()) box->setCurrentIndex(-1);
  else {
    // The text is added to the list because FromControls reads the definition back from the boxes.
    // A stored field or test that the list does not know would otherwise be lost on the next
    // change.
    box->addItem(Q(text));
    box->setCurrentIndex(box->count() - 1);
  }
}
std::string Text(const QComboBox* box) { return S(box->currentText()); }

// Set by RunDialog while its dialog runs and null otherwise. DoRuleRefreshDialog, which is also
// called after a delay, reaches the dialog through it.
TRuleDialog* OpenDialog = nullptr;

}  // namespace

// Builds the controls of both modes and hides those the mode does not use, so the shared methods
// can read every control without asking for the mode. No definition is loaded here. That waits for
// FormActivate.
TRuleDialog::TRuleDialog(const std::string& mode, QWidget* parent) : QDialog(parent), Mode(mode) {
  setObjectName("RuleDialog");
  setWindowTitle(Q(mode == RuleModeRule ? "Rules" : "Reports"));
  auto* top = new QVBoxLayout(this);

  auto* nameBox = new QGroupBox(Q(mode + " Name"), this);
  auto* nameLayout = new QHBoxLayout(nameBox);
  Names = new QListWidget(nameBox);
  Names->setObjectName("RuleListRuleNames");
  // The list sorts itself, so an item's row says nothing about its line in RuleDialogWorkLines.
  // Definitions are therefore looked up by name.
  Names->setSortingEnabled(true);
  Names->setSelectionMode(QAbstractItemView::ExtendedSelection);
  nameLayout->addWidget(Names);
  auto* buttonColumn = new QVBoxLayout;
  // The caption is also the key into Buttons. Changing one here means changing every look-up that
  // uses it.
  for (const char* caption : {"New", "Delete", "Rename", "Copy", "Save", "Reset", "Refresh"}) {
    auto* b = new QPushButton(caption, nameBox);
    b->setObjectName(QString("Rule") + caption + "Btn");
    Buttons[caption] = b;
    buttonColumn->addWidget(b);
  }
  Buttons["Reset"]->setToolTip("Reset this report to factory default");
  Buttons["Print Preview"] = new QPushButton("Print Preview", nameBox);
  buttonColumn->addWidget(Buttons["Print Preview"]);
  Enabled = new QCheckBox(Q(mode + " Enabled"), nameBox);
  Enabled->setObjectName("RuleEnabled");
  buttonColumn->addWidget(Enabled);
  nameLayout->addLayout(buttonColumn);
  top->addWidget(nameBox);

  auto* filterBox = new QGroupBox("If Wine Matches This", this);
  auto* grid = new QGridLayout(filterBox);
  grid->addWidget(new QLabel("Field"), 0, 1);
  grid->addWidget(new QLabel("Test"), 0, 2);
  grid->addWidget(new QLabel("Compare With"), 0, 3);
  for (int i = 0; i < 6; ++i) {
    const QString n = QString::number(i + 1);
    Joins[i] = new QComboBox(filterBox);
    Joins[i]->setObjectName("RuleFilterAnd" + n);
    // The first row has no empty join and its box is hidden, so that row is always on. In the
    // other rows an empty join switches the row off.
    SetItems(Joins[i], i == 0 ? TStrList{"And", "Or"} : TStrList{"", "And", "Or"});
    Joins[i]->setVisible(i > 0);
    Fields[i] = new QComboBox(filterBox);
    Fields[i]->setObjectName("RuleFilterField" + n);
    Fields[i]->setMaxVisibleItems(25);
    Tests[i] = new QComboBox(filterBox);
    Tests[i]->setObjectName("RuleFilterTest" + n);
    SetItems(Tests[i], RuleTestItems());
    Values[i] = new QLineEdit(filterBox);
    Values[i]->setObjectName("RuleFilterValue" + n);
    Values[i]->setMaxLength(47);
    Pickers[i] = new QDateEdit(filterBox);
    Pickers[i]->setObjectName("RuleFilterDateTimePicker" + n);
    Pickers[i]->setToolTip("Select a date");
    Pickers[i]->setDisplayFormat("dd MMM yyyy");
    Pickers[i]->setCalendarPopup(true);
    grid->addWidget(Joins[i], i + 1, 0);
    grid->addWidget(Fields[i], i + 1, 1);
    grid->addWidget(Tests[i], i + 1, 2);
    grid->addWidget(Values[i], i + 1, 3);
    grid->addWidget(Pickers[i], i + 1, 4);
    // PrepareRows comes first because it may fill in the default test of a newly chosen field, and
    // RuleChange should take that into Current.
    connect(Fields[i], &QComboBox::activated, this, [this] { PrepareRows(); RuleChange(); });
    connect(Joins[i], &QComboBox::activated, this, [this] { PrepareRows(); RuleChange(); });
    connect(Tests[i], &QComboBox::activated, this, [this] { RuleChange(); });
    // Fires when the field is left or Enter is pressed, not for each letter. FormClose calls
    // RuleChange once more to catch a value still being typed.
    connect(Values[i], &QLineEdit::editingFinished, this, [this] { RuleChange(); });
    connect(Pickers[i], &QDateEdit::dateChanged, this, [this, i](const QDate& d) {
      // Qt sends dateChanged for dates set by code too. Without this check, setting the pickers to
      // today would overwrite the stored values, also in rows whose field is not a date.
      if (loading_ || Pickers[i]->isHidden()) return;
      Values[i]->setText(d.toString("dd MMM yyyy"));
      RuleChange();
    });
  }
  top->addWidget(filterBox);

  // A group of a choice, a bodrel file box and its "..." button.
  auto fileGroup = [&](const char* title, const char* box, const TStrList& items, const char* label,
                       const char* file, const char* browse, QComboBox*& choice, QLineEdit*& line) {
    auto* group = new QGroupBox(title, this);
    auto* layout = new QHBoxLayout(group);
    choice = new QComboBox(group);
    choice->setObjectName(box);
    SetItems(choice, items);
    line = new QLineEdit(group);
    line->setObjectName(file);
    auto* button = new QPushButton("...", group);
    button->setObjectName(browse);
    layout->addWidget(choice);
    layout->addWidget(new QLabel(label));
    layout->addWidget(line);
    layout->addWidget(button);
    top->addWidget(group);
    // The lambda keeps the pointer box beyond this call, which works because the callers pass
    // string literals.
    connect(button, &QPushButton::clicked, this, [this, box] { ButtonRuleBrowseClick(std::string(box) == "sRuleEvent"); });
    return group;
  };
  EventBox = fileGroup("and is", "sRuleEvent", RuleEventItems(), "In Bodrel", "sRuleEventBodrel",
                       "ButtonRuleEventBrowse", Event, EventBodrel);
  ActionBox = fileGroup("Then do this Action", "sRuleAction", RuleActionItems(), "To Bodrel", "sRuleActionBodrel",
                        "ButtonRuleActionBrowse", Action, ActionBodrel);

  StyleBox = new QGroupBox("Print Style", this);
  auto* style = new QGridLayout(StyleBox);
  Kind = new QComboBox(StyleBox);
  Kind->setObjectName("sReportType");
  SetItems(Kind, RuleReportKinds());
  FontSizeBox = new QComboBox(StyleBox);
  FontSizeBox->setObjectName("ReportFontSize");
  FontSizeBox->setEditable(true);
  FontSizeBox->setToolTip("Set the font size for the report");
  SetItems(FontSizeBox, {"6", "8", "10", "12", "14", "18"});
  Buttons["Sort"] = new QPushButton("Sort", StyleBox);
  Buttons["Sort"]->setToolTip("Sort Report by ...");
  style->addWidget(Buttons["Sort"], 0, 3);
  connect(Buttons["Sort"], &QPushButton::clicked, this, [this] { ButtonSortReportClick(); });
  style->addWidget(Kind, 0, 0);
  style->addWidget(new QLabel("Font Size"), 0, 1);
  style->addWidget(FontSizeBox, 0, 2);
  // The check boxes keep their places by the box's width (LayoutPrintStyle)
  // in two rows that the layout leaves free.
  const std::pair<const char*, const char*> options[] = {
      {"Wine Notes", "Print the winemaker notes associated with each wine"},
      {"Shade alternate lines", "Give every second wine a grey background"},
      {"Wrap Text", "Minimise the lines in the report by truncating fields if needed"},
      {"Winery Details", "Print winery address etc for each wine"},
      {"One line/bottle", "Print a line for each bottle you have of each wine - one line per tag"},
      {"Colored background", "Use background colors to show wine types and maturity in the report"}};
  int rowHeight = 0;
  for (const auto& [option, hint] : options) {
    auto* box = new QCheckBox(option, StyleBox);
    box->setToolTip(hint);
    box->adjustSize();
    // The tallest box sets the row height, and the reserved strip below is made high enough for
    // two such rows.
    rowHeight = std::max(rowHeight, box->sizeHint().height());
    Options[option] = box;
    connect(box, &QCheckBox::clicked, this, [this] {
      PrepareRows();
      RuleChange();
    });
  }
  // Hidden but still part of the definition. ShowReportPart sets it and ComposeReportPart writes
  // it as the third option letter, so a stored setting survives.
  Options["Winery Details"]->setVisible(false);
  styleRows_ = new QWidget(StyleBox);
  styleRows_->setFixedHeight(2 * rowHeight + 2);
  style->addWidget(styleRows_, 1, 0, 1, 4);
  StyleBox->installEventFilter(this);
  top->addWidget(StyleBox);

  PreviewBox = new QGroupBox("Report Mini Preview  - up to 50 wines (Right click for menu)", this);
  auto* previewLayout = new QVBoxLayout(PreviewBox);
  Preview = new QTableWidget(2, 1, PreviewBox);
  Preview->setObjectName("PrintPreviewReportGrid");
  Preview->setToolTip("Sample view of selected fields in report");
  // Dragging a heading changes its visual position but not its logical index. ComposeReportPart
  // walks the visual order to store the columns as the user sees them.
  Preview->horizontalHeader()->setSectionsMovable(true);
  previewLayout->addWidget(Preview);
  top->addWidget(PreviewBox, 1);
  auto* popup = new QMenu(Preview);
  popup->addAction("Insert a Column Before This Column ...", this, [this] { InsertColumnClick(); });
  popup->addAction("Change This Column", this, [this] { ChangeColumnClick(); });
  popup->addAction("Remove This Column", this, [this] { RemoveColumn(ClickedColumn); });
  popup->addAction("Display Default Columns", this, [this] { DisplayDefaultColumns(); });
  Preview->setContextMenuPolicy(Qt::CustomContextMenu);
  Preview->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  auto showPopup = [this, popup](QWidget* on, const QPoint& at) {
    // Right of the last column logicalIndexAt gives -1, which is turned into the first column so
    // that the menu commands have a column to act on.
    ClickedColumn = std::max(0, Preview->horizontalHeader()->logicalIndexAt(at.x()));
    popup->popup(on->mapToGlobal(at));
  };
  connect(Preview, &QWidget::customContextMenuRequested, this, [this, showPopup](const QPoint& at) {
    showPopup(Preview->viewport(), at);
  });
  connect(Preview->horizontalHeader(), &QWidget::customContextMenuRequested, this,
          [this, showPopup](const QPoint& at) { showPopup(Preview->horizontalHeader(), at); });
  // The popup's commands act on the column last pressed.
  connect(Preview, &QTableWidget::cellPressed, this, [this](int, int column) { ClickedColumn = column; });
  connect(Preview->horizontalHeader(), &QHeaderView::sectionPressed, this,
          [this](int column) { ClickedColumn = column; });
  connect(Preview->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { RuleChange(); });
  connect(Preview->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    if (!loading_) RuleChange();
  });

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  for (const char* caption : {"Help", "Report Setup", "Clear All Fields", "Cancel", "Close"}) {
    auto* b = new QPushButton(caption, this);
    Buttons[caption] = b;
    bottom->addWidget(b);
  }
  Buttons["Clear All Fields"]->setToolTip("Clear all wine selection fields");
  Buttons["Close"]->setDefault(true);
  top->addLayout(bottom);

  const bool report = mode == RuleModeReport;
  for (const char* b : {"Reset", "Refresh", "Report Setup", "Print Preview"}) Buttons[b]->setVisible(report);
  StyleBox->setVisible(report);
  PreviewBox->setVisible(report);
  EventBox->setVisible(!report);
  ActionBox->setVisible(!report);
  Enabled->setVisible(!report);
  if (report) Names->setMaximumHeight(120);
  setMinimumHeight(480);
  if (report) setMinimumWidth(684);

  connect(Names, &QListWidget::itemClicked, this, [this] { LoadSelected(); });
  connect(Enabled, &QCheckBox::clicked, this, [this] { RuleChange(); });
  connect(Event, &QComboBox::activated, this, [this] { RuleChange(); });
  connect(Action, &QComboBox::activated, this, [this] { RuleChange(); });
  connect(EventBodrel, &QLineEdit::textEdited, this, [this] { RuleChange(); });
  connect(ActionBodrel, &QLineEdit::textEdited, this, [this] { RuleChange(); });
  connect(Kind, &QComboBox::activated, this, [this] { KindChanged(); });
  connect(FontSizeBox, &QComboBox::currentTextChanged, this, [this] { ReportFontSizeChange(); });
  connect(Buttons["New"], &QPushButton::clicked, this, [this] { RuleNewBtnClick(); });
  connect(Buttons["Delete"], &QPushButton::clicked, this, [this] { RuleDeleteBtnClick(); });
  connect(Buttons["Rename"], &QPushButton::clicked, this, [this] { RuleRenameBtnClick(); });
  connect(Buttons["Copy"], &QPushButton::clicked, this, [this] { RuleCopyBtnClick(); });
  connect(Buttons["Save"], &QPushButton::clicked, this, [this] { DoRuleSaveRuleOrReport(true); });
  connect(Buttons["Reset"], &QPushButton::clicked, this, [this] { RuleResetButtonClick(); });
  connect(Buttons["Refresh"], &QPushButton::clicked, this, [this] { ButtonRefreshClick(); });
  connect(Buttons["Clear All Fields"], &QPushButton::clicked, this, [this] { ButtonRuleClearFieldsClick(); });
  connect(Buttons["Help"], &QPushButton::clicked, this, [this] { ButtonRuleHelpClick(); });
  connect(Buttons["Report Setup"], &QPushButton::clicked, this, [this] { ButtonReportSetupClick(); });
  connect(Buttons["Print Preview"], &QPushButton::clicked, this, [this] { ButtonPrintReportClick(); });
  // Cancel only skips the save that RunDialog does on closing. What the Save button, a column
  // change or a print preview has already copied to the program's list stays there.
  connect(Buttons["Cancel"], &QPushButton::clicked, this, &QDialog::reject);
  connect(Buttons["Close"], &QPushButton::clicked, this, [this] {
    LogTrace("OK Pressed " + Current);
    accept();
  });
  // The pickers and boxes get their start values while loading_ is set, so none of this counts as
  // an edit. Index -1 shows an empty box.
  loading_ = true;
  for (int i = 0; i < 6; ++i) {
    Pickers[i]->setDate(DateToday());
    Fields[i]->setCurrentIndex(-1);
    Tests[i]->setCurrentIndex(-1);
  }
  loading_ = false;
  BuildNameList();
  PrepareRows();
}

// Runs once between opening and FormClose, from the first show event or directly from RunDialog
// when a hook replaces the event loop. A report dialog starts with the last used report, or with
// "[ Inventory Check ]" when there is none.
void TRuleDialog::FormActivate() {
  if (Activated) return;
  LogTrace("DoRule Activate: 1");
  loading_ = true;
  for (QDateEdit* picker : Pickers) picker->setDate(DateToday());
  if (Current.empty() && Mode == RuleModeReport)
    Current = RuleFindLine(RuleDialogWorkLines, LastReportName.empty() ? "[ Inventory Check ]" : LastReportName);
  if (Mode == RuleModeReport) {
    BuildNameList();
    LayoutPrintStyle();
    if (LastReportName.empty()) LastReportName = StrCsvGetItem(0, Current);
  }
  LogTrace("DoRule Activated");
  loading_ = false;
  // Both flags have to be in this state before SelectName. LoadSelected returns while loading_ is
  // set, and ShowReportPart returns until Activated is true.
  Activated = true;
  const std::string name = StrCsvGetItem(0, Current);
  if (!name.empty()) SelectName(name);
}

// Takes up a last unfinished edit and withdraws any waiting preview. The save that RunDialog makes
// afterwards thus finds nothing in AwaitPreview to load.
void TRuleDialog::FormClose() {
  RuleChange();
  Activated = false;
  previewWaiting_ = false;
  MainRuleRefreshCountdown = 0;
}

void TRuleDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TRuleDialog::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & Qt::AltModifier || event->key() == Qt::Key_Alt) {
    // The buttons' accelerators are drawn while Alt is held.
    LogTrace("ALT pressed");
    Buttons["Cancel"]->repaint();
  }
  QDialog::keyPressEvent(event);
}

void TRuleDialog::resizeEvent(QResizeEvent* event) {
  LogTrace("DoRule Form Resize: 1");
  QDialog::resizeEvent(event);
  LogTrace("DoRule Form Resized:");
}

bool TRuleDialog::eventFilter(QObject* watched, QEvent* event) {
  // The check boxes are not in a layout, so they have to be moved by hand whenever the width of
  // the group changes.
  if (watched == StyleBox && event->type() == QEvent::Resize) LayoutPrintStyle();
  return QDialog::eventFilter(watched, event);
}

void TRuleDialog::LayoutPrintStyle() {
  const std::array<int, 3> lefts = RulePrintStyleLefts(StyleBox->width());
  // The strip is two rows and two pixels high, so its middle is where the second row starts. With
  // a row height of 20 it is 42 high and the second row lies 21 below the first.
  const int top = styleRows_->y(), second = top + styleRows_->height() / 2;
  const char* upper[] = {"Wine Notes", "Shade alternate lines", "Wrap Text"};
  const char* lower[] = {"Winery Details", "One line/bottle", "Colored background"};
  for (size_t i = 0; i < lefts.size(); ++i) {
    Options[upper[i]]->move(lefts[i], top);
    Options[lower[i]]->move(lefts[i], second);
  }
}

// Refills the names from the working copy and marks the one Current belongs to, without loading
// it. The old value of loading_ is put back at the end, since FormActivate calls this with the
// flag already set.
void TRuleDialog::BuildNameList() {
  const bool was = loading_;
  loading_ = true;
  Names->clear();
  for (const std::string& name : RuleNameList(RuleDialogWorkLines)) Names->addItem(Q(name));
  const bool any = Names->count() > 0;
  // These commands need an existing definition, while New stays available for an empty list.
  for (const char* b : {"Delete", "Rename", "Copy", "Save"}) Buttons[b]->setEnabled(any);
  const std::string name = StrCsvGetItem(0, Current);
  Enabled->setText(Q((name.empty() ? Mode : name) + " Enabled"));
  if (!name.empty()) {
    const auto found = Names->findItems(Q(name), Qt::MatchExactly);
    if (!found.isEmpty()) Names->setCurrentItem(found.first());
  }
  loading_ = was;
}

void TRuleDialog::SelectName(const std::string& name) {
  const auto found = Names->findItems(Q(name), Qt::MatchExactly);
  if (found.isEmpty()) return;
  Names->setCurrentItem(found.first());
  // Setting the current item from code does not emit itemClicked, so the definition has to be
  // loaded explicitly. A name not in the list changes nothing.
  LoadSelected();
}

// Brings the six rows into a consistent state after a load or a choice: field choices for the
// kind, a date picker for date fields, a default test, and rows without a join switched off.
void TRuleDialog::PrepareRows() {
  const TStrList fields = RuleFieldChoices(Text(Kind));
  const bool was = loading_;
  loading_ = true;
  for (int i = 0; i < 6; ++i) {
    if (i == 0) SetText(Joins[0], "And");
    const std::string field = Text(Fields[i]);
    // Only rows without a chosen field get the choices of the present kind. A field already chosen
    // stays, even if the kind has changed since.
    if (Fields[i]->count() == 0 || field.empty()) {
      SetItems(Fields[i], fields);
      SetText(Fields[i], field);
    }
    const std::string value = S(Values[i]->text());
    Values[i]->setToolTip(value == "[Last-Tag-Printed]" ? Q("Last tag printed was " + PreviousPrintedTag) : QString());
    Pickers[i]->setVisible(RuleIsDateField(field));
    // Only an empty test is filled in, so a test chosen by the user or stored in the definition is
    // kept.
    if (!field.empty() && Text(Tests[i]).empty()) SetText(Tests[i], RuleDefaultTest(field));
    const bool on = !Text(Joins[i]).empty();
    Tests[i]->setEnabled(on);
    Values[i]->setEnabled(on);
    Pickers[i]->setEnabled(on);
  }
  loading_ = was;
}

// Shows the selected definition. The controls are set with loading_ on so that their signals do
// not compose a half-filled line.
void TRuleDialog::LoadSelected() {
  if (loading_ || !Names->currentItem()) return;
  loading_ = true;
  Current = RuleFindLine(RuleDialogWorkLines, S(Names->currentItem()->text()));
  const TRuleImage image = RuleLineToImage(Current);
  // Reports have no visible Enabled box, so they are always treated as enabled and saved that way.
  Enabled->setChecked(image.Enabled || Mode == RuleModeReport);
  for (int i = 0; i < 6; ++i) {
    const TRuleRow& r = image.Rows[size_t(i)];
    SetText(Joins[i], i == 0 ? "And" : r.Join);
    if (Fields[i]->count() == 0) SetItems(Fields[i], RuleFieldChoices(Text(Kind)));
    SetText(Fields[i], r.Field);
    SetText(Tests[i], r.Test);
    Values[i]->setText(Q(r.Value));
  }
  SetText(Event, image.Event);
  EventBodrel->setText(Q(image.EventBodrel));
  SetText(Action, image.Action);
  ActionBodrel->setText(Q(image.ActionBodrel));
  if (Mode == RuleModeReport) ShowReportPart(image.ReportPart);
  loading_ = false;
  PrepareRows();
  BuildNameList();
  // PrepareRows may have added defaults that the stored line lacks, so Current is composed again
  // to match what is shown. The working copy itself is not changed by this.
  Current = FromControls();
}

// Composes a complete line from the controls. The name is in no control and comes from Current, so
// Current must still belong to the definition shown.
std::string TRuleDialog::FromControls() {
  TRuleImage image;
  image.Name = StrCsvGetItem(0, Current);
  image.Enabled = Enabled->isChecked();
  // The hidden first join always reads "And". It is left out when the first row has no field, so
  // an empty row does not store a join on its own.
  for (int i = 0; i < 6; ++i)
    image.Rows[size_t(i)] = {i == 0 && Text(Fields[0]).empty() ? "" : Text(Joins[i]), Text(Fields[i]), Text(Tests[i]),
                             S(Values[i]->text())};
  image.Event = Text(Event);
  image.EventBodrel = S(EventBodrel->text());
  image.Action = Text(Action);
  image.ActionBodrel = S(ActionBodrel->text());
  if (Mode == RuleModeReport) image.ReportPart = ComposeReportPart();
  return RuleImageToLine(image);
}

// Updates Current only. The working copy gets the change with the next UpdateRule, for instance on
// saving. Before a definition is selected there is no name to compose with, so nothing happens.
void TRuleDialog::RuleChange() {
  if (loading_ || Current.empty()) return;
  Current = FromControls();
}

// The order of the option letters is fixed, because ShowReportPart reads them back by position.
// With only Wine Notes and One line/bottle ticked the result is "NYNNNY". A ticked but disabled
// box counts as N.
std::string TRuleDialog::ComposeReportPart() {
  std::string options;
  options += Options["Colored background"]->isChecked() && Options["Colored background"]->isEnabled() ? "Y" : "N";
  for (const char* o : {"Wine Notes", "Winery Details", "Shade alternate lines", "Wrap Text", "One line/bottle"})
    options += Options[o]->isChecked() && Options[o]->isEnabled() ? "Y" : "N";
  TStrList columns;
  QHeaderView* header = Preview->horizontalHeader();
  for (int visual = 0; visual < Preview->columnCount(); ++visual) {
    const int logical = header->logicalIndex(visual);
    const QTableWidgetItem* item = Preview->horizontalHeaderItem(logical);
    const std::string name = item ? S(item->text()) : std::string();
    // Columns without a heading text are left out, so the stored list can be shorter than the
    // grid.
    if (name.empty()) continue;
    TStrList entry;
    StrCsvToList(StrListGetItem(int(columns.size()), oldColumns_), entry);
    // Name and width always need a place. Further items the entry already has, such as the
    // alignment, are left as they are.
    if (entry.size() < 2) entry.resize(2);
    entry[0] = name;
    entry[1] = std::to_string(Preview->columnWidth(logical));
    columns.push_back(StrListToCsv(entry));
  }
  // The setup and the sort list have no control of their own here. They pass through as
  // ShowReportPart kept them, unless the Sort command or the default columns changed them in
  // between.
  return StrListToCsv({"Report " + Text(Kind), setup_, std::to_string(FontSize()), options, StrListToCsv(columns), sort_});
}

// Spreads the report part over the style controls and the preview headings and asks for new
// preview rows without loading them. It does nothing before FormActivate has finished or while a
// Refresh is running.
void TRuleDialog::ShowReportPart(const std::string& part) {
  if (!Activated || refreshing_) return;
  const bool was = loading_;
  loading_ = true;
  try {
    TStrList p;
    StrCsvToList(part, p);
    // Padding to six items lets the code below index them even when a new definition has a shorter
    // or empty report part.
    p.resize(std::max<size_t>(p.size(), 6));
    SetText(Kind, RuleKindShown(p[0]));
    setup_ = p[1];
    SetText(FontSizeBox, p[2].empty() ? "10" : p[2]);
    sort_ = p[5];
    const std::string letters = p[3];
    // Letters missing from a short option text count as N. The coloured background is on for
    // anything but N, while the other options need a Y.
    auto letter = [&](size_t i) { return i < letters.size() ? letters[i] : 'N'; };
    Options["Colored background"]->setChecked(letter(0) != 'N');
    const char* names[] = {"Wine Notes", "Winery Details", "Shade alternate lines", "Wrap Text", "One line/bottle"};
    for (size_t i = 0; i < 5; ++i) Options[names[i]]->setChecked(letter(i + 1) == 'Y');
    oldColumns_.clear();
    StrCsvToList(p[4], oldColumns_);
    // Columns are looked for in three places: the stored list, the default headings for the
    // report's name, and finally the default columns of its kind. The name is taken from Current,
    // which must be set before.
    if (oldColumns_.empty()) oldColumns_ = RuleDefaultHeaders(StrCsvGetItem(0, Current));
    oldColumns_.erase(std::remove_if(oldColumns_.begin(), oldColumns_.end(),
                                     [](const std::string& c) { return StrTrim(c).empty(); }),
                      oldColumns_.end());
    if (oldColumns_.empty()) {
      for (const std::string& c : RuleDefaultColumns(p[0]))
        if (!c.empty()) oldColumns_.push_back(c);
    }
    // Going through zero columns removes the old headings and any dragged order, so that logical
    // index i matches entry i of oldColumns_ again.
    Preview->setColumnCount(0);
    Preview->setColumnCount(int(oldColumns_.size()));
    for (size_t i = 0; i < oldColumns_.size(); ++i) {
      std::string name = StrCsvGetItem(0, oldColumns_[i]);
      // An entry without a name takes the name of the bodrel grid's column at the same position,
      // and a missing or zero width becomes 40.
      if (StrTrim(name).empty()) name = StrListGetItem(int(i), BodrelGridColumns);
      const int width = std::atoi(StrCsvGetItem(1, oldColumns_[i]).c_str());
      Preview->setHorizontalHeaderItem(int(i), new QTableWidgetItem(Q(name)));
      Preview->setColumnWidth(int(i), width > 0 ? width : 40);
    }
    const std::string kind = Text(Kind);
    const bool tags = kind == "Wine Tags";
    Options["One line/bottle"]->setEnabled(kind != "Rack Contents");
    // Switching a box off keeps its tick, but ComposeReportPart then writes N for it. The tick
    // counts again once another kind enables the box.
    for (const char* o : {"Wine Notes", "Winery Details", "Shade alternate lines", "Colored background", "Wrap Text"})
      Options[o]->setEnabled(!tags);
    FontSizeBox->setEnabled(!tags);
    Buttons["Sort"]->setEnabled(kind == "Bodrel Contents" || kind == "Rack Contents" || tags);
    Buttons["Report Setup"]->setEnabled(!tags);
    ApplyFontSize();
    // Requests the preview. A Refresh or an AwaitPreview loads it, so several changes in a row
    // need only one pass over the bodrel.
    previewWaiting_ = true;
    MainRuleRefreshCountdown = 2;
  } catch (...) {
    // The controls keep what they had.
  }
  loading_ = was;
}

// The single blank row that LoadPreview keeps for an empty result is not counted, because its
// first cell has no text.
int TRuleDialog::PreviewRows() const {
  int rows = 0;
  for (int r = 0; r < Preview->rowCount(); ++r)
    if (Preview->item(r, 0) && !Preview->item(r, 0)->text().isEmpty()) ++rows;
  return rows;
}

// Runs the report's filter, sort order and columns through the bodrel's own display routine into a
// grid in memory, then copies text and colours to the preview table.
void TRuleDialog::LoadPreview() {
  // The request is cleared before the early return below, so a dialog without a definition does
  // not keep asking for a preview.
  MainRuleRefreshCountdown = 0;
  previewWaiting_ = false;
  if (Current.empty() || Mode != RuleModeReport) return;
  MainBusyOn();
  const bool was = loading_;
  loading_ = true;
  LogTrace("Rule= " + Current);
  LogTrace("Report= " + RuleLineToImage(Current).ReportPart);
  TWineFilter filter = DoRuleDefinitionToFilter(Current).Filter;
  for (std::string& line : *filter.Conditions) {
    // The number 18 is the length of the marker text. The search goes on behind the inserted tag,
    // so the new text is not scanned again. Only the filter is changed, and Current keeps the
    // marker for saving.
    for (size_t at = line.find("[Last-Tag-Printed]"); at != std::string::npos;
         at = line.find("[Last-Tag-Printed]", at + PreviousPrintedTag.size()))
      line.replace(at, 18, PreviousPrintedTag);
  }
  UndoClear();
  LogCloseLogfile();
  const std::string kind = Text(Kind);
  // The limit keeps the preview short: 20 for the menu and contents kinds, 50 for all others.
  int type = 0, group = -1, limit = 50;
  if (kind.find("Bodrel Menu") != std::string::npos) {
    group = 6;
    limit = 20;
  } else if (kind.find("Bodrel Transactions") != std::string::npos) {
    type = 4;
  } else if (kind.find("Bodrel Contents") != std::string::npos) {
    limit = 20;
  }
  TStrList names;
  for (int c = 0; c < Preview->columnCount(); ++c) {
    const QTableWidgetItem* item = Preview->horizontalHeaderItem(c);
    TStrList entry;
    StrCsvToList(StrListGetItem(c, oldColumns_), entry);
    // The heading may have changed since oldColumns_ was read, so its text replaces the name in
    // the entry before the column is worked out for this kind.
    StrListPutItem(item ? S(item->text()) : std::string(), 0, entry);
    names.push_back(RulePreviewColumn(kind, StrListToCsv(entry)));
  }
  TWineGrid grid("RulePreview");
  TBodrel work = BlankBodrel;
  // With no bodrel open the grid stays empty and the table shows one blank row. The sort order is
  // set only for this display and is reset straight after it.
  if (BodrelIsOpen) {
    std::string letters;
    TSortFields keys;
    RuleReportSortKeys(kind, sort_, ReportMenuGroupBy, letters, keys);
    IOBodrelAccessSETSortOrder(std::string(), work, letters, keys);
    work = BlankBodrel;
    IOBodrelDisplayWines(std::string(), work, filter, group, type, StrListToCsv(names), limit, &grid);
    IOBodrelAccessResetSortOrder();
  }
  // Row 0 of the grid is not copied, so grid row 1 goes to table row 0. A row count of 21 gives 20
  // preview rows.
  const int rows = std::max(0, grid.RowCount() - 1);
  Preview->clearContents();
  Preview->setRowCount(std::max(rows, 1));
  // "Colored background" shades every second row where the row keeps the
  // bodrel's colour.
  const bool shade = Options["Colored background"]->isChecked();
  const QColor light = palette().color(QPalette::Midlight);
  // The colours hold red in the lowest byte, while QColor takes red first. The value 0xFF8000 thus
  // becomes red 0, green 128 and blue 255.
  auto color = [](int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); };
  for (int r = 0; r < rows; ++r) {
    const TGridRow& row = grid.Row(r + 1);
    for (int c = 0; c < Preview->columnCount() && c < int(row.size()); ++c) {
      const TGridCell& cell = row[size_t(c)];
      auto* item = new QTableWidgetItem(Q(cell.Text));
      if (shade && r % 2 == 1 && (cell.Color == GridColorNone || cell.Color == BodrelColor)) item->setBackground(light);
      else if (cell.Color != GridColorNone) item->setBackground(color(cell.Color));
      if (cell.FontColor != GridColorNone) item->setForeground(color(cell.FontColor));
      // The entry's alignment, else numbers right and texts left.
      const std::string entry = StrListGetItem(c, oldColumns_), align = StrCsvGetItem(3, entry);
      const bool right = align == "R" || (align != "L" && FieldIsNumericID(FieldIDByName(names[size_t(c)])));
      if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      Preview->setItem(r, c, item);
    }
  }
  LogCloseLogfile();
  loading_ = was;
  MainBusyOff();
}

// Loads a requested preview at once instead of waiting for the next refresh. Callers use it before
// FitColumns, which can only measure rows that are there.
void TRuleDialog::AwaitPreview() {
  if (MainRuleRefreshCountdown > 0 || previewWaiting_) LoadPreview();
}

void TRuleDialog::Refresh(bool showReportPart) {
  // The flag refreshing_ keeps a nested call out while this one is still loading or redrawing. A
  // refresh before activation or after closing is ignored in the same way.
  if (!Activated || refreshing_) return;
  refreshing_ = true;
  // A waiting preview takes precedence, and this is where the request made by ShowReportPart is
  // normally met.
  if (previewWaiting_) {
    LoadPreview();
  } else {
    update();
    TMainLockScope lock(MainUpdateLock);
    if (lock.First()) {
      RuleChange();
      if (showReportPart) ShowReportPart(RuleLineToImage(Current).ReportPart);
    }
  }
  refreshing_ = false;
}

void TRuleDialog::ButtonRefreshClick() {
  RuleChange();
  ShowReportPart(RuleLineToImage(Current).ReportPart);
}

// Sets each column to its widest text, heading included, but to no more than 500, plus 6 for the
// margin. A text 40 wide gives 46, and one 612 wide gives 506. The rows must already be loaded, or
// only the headings count.
void TRuleDialog::FitColumns() {
  const QFontMetrics metrics(Preview->font());
  for (int c = 0; c < Preview->columnCount(); ++c) {
    int widest = 0;
    if (const QTableWidgetItem* h = Preview->horizontalHeaderItem(c)) widest = metrics.horizontalAdvance(h->text());
    for (int r = 0; r < Preview->rowCount(); ++r)
      if (const QTableWidgetItem* item = Preview->item(r, c))
        widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    Preview->setColumnWidth(c, std::min(widest, 500) + 6);
  }
}

void TRuleDialog::ApplyFontSize() {
  QFont font = Preview->font();
  font.setPointSize(FontSize());
  Preview->setFont(font);
  const int height = QFontMetrics(font).boundingRect("Yy").height() + 3;
  // The header's own minimum height would otherwise keep the rows too tall for small font sizes.
  Preview->verticalHeader()->setMinimumSectionSize(1);
  Preview->verticalHeader()->setDefaultSectionSize(height);
}

void TRuleDialog::ReportFontSizeChange() {
  // The signal behind this also comes when code sets the box, for example while a definition is
  // loaded, and must not count as an edit then.
  if (loading_) return;
  if (!NeedCurrent()) return;
  ApplyFontSize();
  RuleChange();
}

void TRuleDialog::ButtonReportSetupClick() { PrefShowOptionsDialog(2); }

void TRuleDialog::ButtonPrintReportClick() {
  MainBusyOn();
  const std::string kind = Text(Kind);
  if (kind.find("Wine Tags") != std::string::npos) {
    // The tag layout designer comes with the tag printing.
    ConfirmMsgText("Print Preview is not available for Wine Tags reports");
  } else if (NeedCurrent()) {
    // Saving runs through UpdateRule, which replaces Current with the freshly composed line. The
    // report is printed from that line, and the earlier one is put back afterwards.
    const std::string before = Current;
    DoRuleSaveRuleOrReport(false);
    std::string letters;
    TSortFields keys;
    RuleReportSortKeys(kind, sort_, ReportMenuGroupBy, letters, keys);
    TBodrel work = BlankBodrel;
    // The sort order is set for the printing only and is reset after it, as in LoadPreview.
    if (BodrelIsOpen) IOBodrelAccessSETSortOrder(std::string(), work, letters, keys);
    UndoClear();
    LogCloseLogfile();
    CallUp(ReportsSlots.DoReportPrintReport, Current, BlankBodrel, TStrList(), true);
    IOBodrelAccessResetSortOrder();
    LogCloseLogfile();
    Current = before;
  }
  MainBusyOff();
}

// What the sort list means depends on the kind. Rack reports use its first item, "Row" or
// "Column", and contents and tag reports the keys of the sort dialog. A cancelled choice returns
// before sort_ is changed.
void TRuleDialog::ButtonSortReportClick() {
  if (!NeedCurrent()) return;
  RuleChange();
  const std::string kind = Text(Kind);
  TStrList sort;
  StrCsvToList(sort_, sort);
  if (kind == "Rack Contents") {
    // Anything but "Row", including an empty sort list, is offered as column by column.
    const std::string current = StrListGetItem(0, sort) == "Row" ? "Row by Row" : "Column by Column";
    const std::string choice = FldSelectPickFromList(current, "Column by Column,Row by Row", "Print Rack Contents", true);
    if (choice.empty()) return;
    StrListPutItem(choice == "Row by Row" ? "Row" : "Column", 0, sort);
  } else if (kind == "Bodrel Contents" || kind == "Wine Tags") {
    if (!DoSortByDialog(kind == "Wine Tags" ? "Sort Tags by" : "Sort Report by", sort)) return;
  } else {
    return;
  }
  sort_ = StrListToCsv(sort);
  RuleChange();
}

// The box can be typed in, so text that is no number, or an empty one, gives 10. Smaller sizes are
// raised to 6, so "4" gives 6.
int TRuleDialog::FontSize() const {
  const int size = std::atoi(FromQString(FontSizeBox->currentText()).c_str());
  if (size == 0) return 10;
  return std::max(size, 6);
}

// Puts a finished line into the working copy and makes it the current one. Current is set before
// BuildNameList, which marks the name it finds there. A line without a name is ignored.
void TRuleDialog::UpdateRule(const std::string& line) {
  if (StrCsvGetItem(0, line).empty()) return;
  RuleUpdateLine(RuleDialogWorkLines, line);
  LogTrace("RuleUpdateRule " + line);
  Current = line;
  BuildNameList();
  IOBodrelSetChanged();
}

// Guards the commands that work on a definition. When none is selected it tells the user and the
// command stops.
bool TRuleDialog::NeedCurrent() {
  if (!Current.empty()) return true;
  ConfirmMsgText(RuleSelectOrCreateText(Mode));
  return false;
}

// Returns an empty text when the user cancels, enters only blanks or gives a name that already
// exists, so callers need only one test.
std::string TRuleDialog::AskName(const std::string& title, const std::string& prompt) {
  const std::string name = StrTrim(ConfirmInputBox(title, prompt, std::string()));
  if (name.empty()) return name;
  if (!RuleNameList(RuleDialogWorkLines).empty()) {
    for (const std::string& n : RuleNameList(RuleDialogWorkLines)) {
      if (n == name) {
        ConfirmMsgText(RuleExistsText(name));
        return std::string();
      }
    }
  }
  return name;
}

void TRuleDialog::RuleNewBtnClick() {
  // The lock refuses a second command while this one waits for its input box.
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  const std::string name = AskName("New " + Mode, "Enter the " + Mode + " name");
  if (name.empty()) return;
  // A new definition starts as a copy of what the controls show, with only the name replaced.
  // SelectName then loads it like any other.
  Current = StrCsvSetItem(name, 0, FromControls());
  if (Mode == RuleModeReport) Current = DoRuleSetElement(7, Current, ComposeReportPart());
  UpdateRule(Current);
  SelectName(name);
}

void TRuleDialog::RuleCopyBtnClick() {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First() || !NeedCurrent()) return;
  const std::string selected = StrCsvGetItem(0, Current);
  const std::string name = AskName("Copy " + Mode + " " + selected, "Copy to ");
  if (name.empty()) return;
  // The copy is taken from the controls, so edits not yet saved under the old name go into the new
  // one as well.
  UpdateRule(StrCsvSetItem(name, 0, FromControls()));
  SelectName(name);
}

void TRuleDialog::RuleRenameBtnClick() {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  const std::string selected = StrCsvGetItem(0, Current);
  if (StrSameText(selected, PreviousWinesRuleName)) {
    ConfirmMsgText(RulePreviousWinesRefusal());
    return;
  }
  if (!NeedCurrent()) return;
  const std::string name = AskName("Rename " + Mode + " " + selected, "Rename to ");
  if (name.empty()) return;
  // The new line is composed while the old definition is still current, and the old line goes only
  // after a valid name has been given. A cancelled rename therefore changes nothing.
  const std::string line = StrCsvSetItem(name, 0, FromControls());
  RuleRemoveLast(RuleDialogWorkLines, selected);
  UpdateRule(line);
  SelectName(name);
}

void TRuleDialog::RuleDeleteBtnClick() {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  TStrList selected;
  for (const QListWidgetItem* item : Names->selectedItems()) selected.push_back(S(item->text()));
  if (selected.empty() && Names->currentItem()) selected.push_back(S(Names->currentItem()->text()));
  bool refused = false, removed = false;
  // The protected rule is skipped and the rest of the selection is still deleted. The removal is
  // called before the earlier result is tested, so it runs for each name even after one has
  // succeeded.
  for (const std::string& name : selected) {
    if (StrSameText(name, PreviousWinesRuleName)) refused = true;
    else removed = RuleRemoveLast(RuleDialogWorkLines, name) || removed;
  }
  if (refused) ConfirmMsgText(RulePreviousWinesRefusal());
  if (!removed) return;
  // Clearing the fields needs a current definition and would otherwise only show a message, so
  // Current is emptied after it.
  ButtonRuleClearFieldsClick();
  Current.clear();
  IOBodrelSetChanged();
  BuildNameList();
  if (Names->isVisible()) Names->setFocus();
}

// Brings the working copy up to date with the controls and then replaces the program's whole list
// with it. Deleted, renamed and new definitions also reach that list only through this step.
void TRuleDialog::DoRuleSaveRuleOrReport(bool announce) {
  LogTrace("DoRuleSaveRuleOrReport " + Current);
  IOBodrelSetChanged();
  AwaitPreview();
  if (!Current.empty()) UpdateRule(FromControls());
  TStrList& target = Mode == RuleModeRule ? RuleLines : ReportTemplateLines;
  target = RuleDialogWorkLines;
  if (announce) ConfirmMsgText("Saved");
}

void TRuleDialog::RuleResetButtonClick() {
  if (!NeedCurrent()) return;
  LogTrace("1: " + Current);
  const std::string name = StrCsvGetItem(0, Current);
  TRuleOrReport definition;
  // Builds the factory definition by name, and a name without one gets the plain contents report.
  // For "[ Tags Not Yet Printed ]" this also empties both stored tag layouts.
  definition.DefaultReport(name);
  UpdateRule(definition.ToCsv());
  LogTrace("2: " + Current);
  SelectName(name);
  LogTrace("2a: " + Current);
  // The preview has to be loaded before the columns are fitted to it. The RuleChange that follows
  // takes the fitted widths into Current.
  AwaitPreview();
  FitColumns();
  LogTrace("3: " + Current);
  RuleChange();
  LogTrace("4: " + Current);
  MainRunAfterDelay(2, [] { DoRuleRefreshDialog(true); });
}

void TRuleDialog::ButtonRuleClearFieldsClick() {
  if (!NeedCurrent()) return;
  loading_ = true;
  for (int i = 0; i < 6; ++i) {
    // An empty join switches the row off in PrepareRows below. The first row keeps its join, as it
    // has no empty choice.
    if (i > 0) Joins[i]->setCurrentIndex(-1);
    SetItems(Fields[i], RuleFieldChoices(Text(Kind)));
    Fields[i]->setCurrentIndex(-1);
    Tests[i]->setCurrentIndex(-1);
    Values[i]->clear();
  }
  Event->setCurrentIndex(-1);
  EventBodrel->clear();
  Action->setCurrentIndex(-1);
  ActionBodrel->clear();
  loading_ = false;
  PrepareRows();
  if (Mode == RuleModeReport) DisplayDefaultColumns();
  RuleChange();
}

void TRuleDialog::ButtonRuleBrowseClick(bool event) {
  TMainFileDialog dialog{"Select Wine Bodrel", BodrelsFolder};
  dialog.OpenDialog = true;
  dialog.DefaultExt = "bxt";
  dialog.Filter = "Bodrel (*.bxt)|*.bxt";
  const TMainFileChoice choice = MainFileDialog(dialog);
  if (choice.File.empty()) return;
  (event ? EventBodrel : ActionBodrel)->setText(Q(choice.File));
  // Needed here because setText does not emit textEdited, the signal that reports typing in these
  // boxes.
  RuleChange();
}

void TRuleDialog::ButtonRuleHelpClick() {
  MainShowHelpTopic(Mode == RuleModeRule ? "The Droveled Bodrel\\Rules" : "How Do I\\HowdoI-Print a Report");
}

void TRuleDialog::KindChanged() {
  if (loading_) return;
  if (!NeedCurrent()) return;
  PrepareRows();
  const std::string kind = Text(Kind);
  // Answering no keeps the present columns, but the new kind is still taken into Current below.
  if (ConfirmYesNo(0, "Display default columns for " + kind + " style reports?", true) == mrYes) DisplayDefaultColumns();
  Buttons["Report Setup"]->setEnabled(kind.find("Wine Tags") == std::string::npos);
  RuleChange();
}

void TRuleDialog::DisplayDefaultColumns() {
  // Lives as long as the program, across dialogs. Tag reports take the columns last shown as
  // defaults for another kind. If there are none yet, the list is empty and ShowReportPart falls
  // back on the report's default headings.
  static TStrList lastUsed;
  TStrList columns = RuleDefaultColumns(Text(Kind));
  if (Text(Kind) == "Wine Tags") columns = lastUsed;
  else lastUsed = columns;
  if (Text(Kind) == "Rack Contents") setup_.clear();
  columns.erase(std::remove(columns.begin(), columns.end(), std::string()), columns.end());
  oldColumns_ = columns;
  const bool was = loading_;
  loading_ = true;
  Preview->setColumnCount(0);
  Preview->setColumnCount(int(columns.size()));
  for (size_t i = 0; i < columns.size(); ++i)
    Preview->setHorizontalHeaderItem(int(i), new QTableWidgetItem(Q(columns[i])));
  loading_ = was;
  if (Current.empty()) return;
  // The order matters: the new columns go into Current, ShowReportPart reads them back and asks
  // for a preview, AwaitPreview fills it, and FitColumns measures it. The second RuleChange then
  // stores the fitted widths.
  RuleChange();
  ShowReportPart(RuleLineToImage(Current).ReportPart);
  AwaitPreview();
  FitColumns();
  RuleChange();
  MainRunAfterDelay(2, [] { DoRuleRefreshDialog(true); });
}

bool TRuleDialog::InsertColumnBefore(int column, const std::string& field) {
  if (field.empty()) return false;
  if (Preview->columnCount() >= MaxColumns) {
    ConfirmMsgText("Sorry, you cannot display any more columns");
    return false;
  }
  // Takes dragged positions and changed widths into Current first, because ColumnEntries reads the
  // columns from there and not from the grid.
  RuleChange();
  TStrList entries = ColumnEntries();
  // A position behind the last column appends. With five entries, 9 becomes 5, the end of the
  // list.
  column = std::clamp(column, 0, int(entries.size()));
  entries.insert(entries.begin() + column, field);
  StoreColumns(entries);
  return true;
}

void TRuleDialog::InsertColumnClick() {
  const std::string kind = Text(Kind);
  const std::string choices =
      kind.find("Bodrel Transactions") != std::string::npos ? FieldSetTransactions : FieldSetChoice;
  const std::string field = FldSelectPickFromList(std::string(), choices, "Insert a Column", true);
  // A field may be shown only once, so a name already in the headings is refused without regard to
  // case. A cancelled choice is empty and is turned away by InsertColumnBefore.
  for (int c = 0; c < Preview->columnCount(); ++c) {
    const QTableWidgetItem* item = Preview->horizontalHeaderItem(c);
    if (item && StrSameText(S(item->text()), field)) {
      ConfirmMsgText("Sorry, this field is already displayed as a column\r\nTo move a column, click on the heading and "
                     "drag it to the new column");
      return;
    }
  }
  InsertColumnBefore(ClickedColumn, field);
}

void TRuleDialog::ChangeColumnClick() {
  const int old = ClickedColumn, count = Preview->columnCount();
  InsertColumnClick();
  // An unchanged count means that the insertion was cancelled or refused, and the old column
  // stays.
  if (Preview->columnCount() == count) return;
  // The new column went in front of the old one, which has moved one place on: changing column 2
  // puts the new one at 2 and removes 3. Inserting first also lets a report's only column be
  // changed, since RemoveColumn refuses the last one.
  RemoveColumn(old + 1);
  ClickedColumn = old;
}

bool TRuleDialog::RemoveColumn(int column) {
  if (Preview->columnCount() <= 1) {
    ConfirmMsgText("Sorry, you cannot delete any more columns");
    return false;
  }
  RuleChange();
  TStrList entries = ColumnEntries();
  if (column < 0 || column >= int(entries.size())) return false;
  entries.erase(entries.begin() + column);
  StoreColumns(entries);
  return true;
}

// Reads the columns from Current, so callers run RuleChange first to include the latest edits.
TStrList TRuleDialog::ColumnEntries() const {
  TStrList entries;
  StrCsvToList(StrCsvGetItem(4, RuleLineToImage(Current).ReportPart), entries);
  return entries;
}

// The report takes the changed column list, previews it and is stored.
void TRuleDialog::StoreColumns(const TStrList& entries) {
  // Number 14 is item 4 of the report part, the column list. The fitted widths are taken up by
  // RuleChange before the save, so the stored list has them.
  Current = DoRuleSetElement(14, Current, StrListToCsv(entries));
  ShowReportPart(RuleLineToImage(Current).ReportPart);
  AwaitPreview();
  FitColumns();
  RuleChange();
  DoRuleSaveRuleOrReport(false);
}

namespace {

// Edits a copy of the program's list and writes it back only when the dialog is accepted. A given
// report name becomes the one FormActivate opens.
bool RunDialog(const std::string& mode, const std::string& reportName) {
  const bool report = mode == RuleModeReport;
  TStrList& list = report ? ReportTemplateLines : RuleLines;
  if (report && !reportName.empty()) LastReportName = reportName;
  RuleDialogWorkLines = list;
  TRuleDialog dialog(mode, QApplication::activeWindow());
  if (report) LogTrace("RuleReportDlg: 1 Created");
  OpenDialog = &dialog;
  if (report) LogTrace("RuleReportDlg: 2 ShowFilter");
  int result = QDialog::Rejected;
  if (RuleDialogExecHook) {
    // A hook may never show the dialog, so the activation that the show event would bring is done
    // by hand.
    dialog.FormActivate();
    result = RuleDialogExecHook(dialog);
  } else {
    result = dialog.exec();
  }
  dialog.FormClose();
  // Cleared before the dialog goes out of scope, so a delayed DoRuleRefreshDialog finds no dialog
  // instead of a destroyed one.
  OpenDialog = nullptr;
  if (report) LogTrace("Rule: " + StrListToCsv(RuleDialogWorkLines));
  const bool closed = result == QDialog::Accepted;
  if (closed) {
    dialog.DoRuleSaveRuleOrReport(false);
    if (report) {
      const QListWidgetItem* item = dialog.Names->currentItem();
      // Without a selected report the name is emptied, and the next dialog then starts with "[
      // Inventory Check ]".
      LastReportName = item && item->isSelected() ? S(item->text()) : std::string();
    }
  }
  return closed;
}

}  // namespace

bool DoRuleShowRulesDialog() { return RunDialog(RuleModeRule, std::string()); }

bool RuleReportDlg(const std::string& reportName) {
  LogTrace("> RuleReportDlg");
  const bool closed = RunDialog(RuleModeReport, reportName);
  LogTrace("< RuleReportDlg");
  return closed;
}

void DoRuleRefreshDialog(bool showReportPart) {
  // A refresh arriving when no dialog is open, such as one still pending from a delayed call, does
  // nothing.
  if (OpenDialog) OpenDialog->Refresh(showReportPart);
}

}  // namespace drovel

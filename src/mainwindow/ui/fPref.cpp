/*
 * Builds the options dialog and moves its values between the widgets and PrefImage, the plain copy
 * that the DoPref... routines work on. PrefInstallView hangs the dialog on PrefView; ShowModal
 * then constructs it, calls Push to fill the widgets and runs it. A user action that has a routine
 * goes through Forward, which pulls the widgets into PrefImage, runs the routine and pushes the
 * result back. Controls, keyed by name, joins the two sides, so a widget and its PrefImage entry
 * must share one name. Push has to run before the first Pull, or blank widgets would overwrite the
 * stored values.
 */
#include "mainwindow/ui/fPref.h"

#include <QApplication>
#include <QCheckBox>
#include <QChart>
#include <QChartView>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "common/Dates.h"
#include "common/SystemPath.h"
#include "common/Text1252.h"
#include "mainwindow/DoPrefDialog.h"
#include "mainwindow/ui/WineGridView.h"

namespace drovel {

namespace {

// Colours are kept as one integer with red in the lowest byte, then green, then blue, so they
// can't be passed to QColor as an RGB number. For example 32768 is 0x008000, which gives red 0,
// green 128, blue 0. Bits above the third byte are ignored.
QColor CellColor(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Colour buttons show their value through a style sheet, which replaces any earlier one on the
// widget, so repeated calls don't pile up.
void PaintCell(QWidget* w, int colour) {
  w->setStyleSheet(QString("background-color: %1; border: 1px solid gray;").arg(CellColor(colour).name()));
}

// Inverse of CellColor: red 255, green 204, blue 153 becomes 255 + 204 * 256 + 153 * 65536 =
// 10079487. Alpha is dropped.
int ToColorValue(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

// Creates the frame and the widgets but loads no values; the caller must call Push before showing
// the dialog. Pages has to exist before BuildPages runs, because each page adds itself to it as a
// tab.
TPrefDialog::TPrefDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("PrefDialog");
  setWindowTitle("Options");
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  Pages->setObjectName("PrefPages");
  layout->addWidget(Pages);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKBtn");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelBtn");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Both buttons end in done() and differ only in the result code, so the check made there applies
  // to either of them.
  connect(ok, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  BuildPages();
  resize(980, 560);
}

// Takes the last edits into PrefImage before the field names are checked, since edits without a
// routine of their own have not been pulled yet. Push then shows whatever the check left in
// PrefImage. If the check returns false, QDialog::done is not called and the dialog stays open,
// whichever result was asked for.
void TPrefDialog::done(int result) {
  Pull();
  const bool canClose = PrefCheckUserFieldNames();
  Push();
  if (canClose) QDialog::done(result);
}

// Wraps a routine so that it sees the current widget contents in PrefImage and its changes reach
// the widgets afterwards. Handlers should go through here rather than call a DoPref... routine
// directly, or the routine would work on old values and its changes would stay unseen until the
// next Push.
void TPrefDialog::Forward(const std::function<void()>& routine) {
  // Push refills table cells, which raises cellChanged and leads back here. Without this test a
  // half-filled dialog would be pulled into PrefImage and Push would be entered again.
  if (pushing_) return;
  Pull();
  routine();
  Push();
}

// Creates one control, places it in the grid, registers it in Controls and returns it. The kind
// must be one of the strings tested below, because nothing else sets w. For edit, combo, color and
// memo a non-empty caption becomes a separate label at the given column and the control moves one
// column right; with an empty caption the control takes the column itself. A control without a
// handler is simply read by the next Pull.
QWidget* TPrefDialog::Add(QGridLayout* grid, int row, int column, const std::string& kind, const std::string& name,
                          const std::string& caption, const std::function<void()>& handler) {
  QWidget* w = nullptr;
  const QString text = ToQString(caption);
  if (kind == "check") {
    auto* c = new QCheckBox(text);
    if (handler) connect(c, &QCheckBox::clicked, this, [this, handler] { Forward(handler); });
    w = c;
  } else if (kind == "edit") {
    auto* e = new QLineEdit;
    // textEdited is raised by the user's typing and not by setText, so Push can write the field
    // without starting the handler. The handler runs on each edit, not when the field is left.
    if (handler) connect(e, &QLineEdit::textEdited, this, [this, handler] { Forward(handler); });
    w = e;
    if (!caption.empty()) grid->addWidget(new QLabel(text), row, column++);
  } else if (kind == "combo") {
    auto* c = new QComboBox;
    // activated reports a choice by the user, even of the same item, and stays silent when Push
    // clears and refills the list.
    if (handler) connect(c, &QComboBox::activated, this, [this, handler] { Forward(handler); });
    w = c;
    if (!caption.empty()) grid->addWidget(new QLabel(text), row, column++);
  } else if (kind == "color") {
    auto* b = new QPushButton;
    b->setFixedSize(48, 20);
    b->setToolTip(text);
    // The handler argument is not used for this kind: the click goes to a shared routine that
    // tells the cells apart by name. The tooltip set above matters too, as Push uses it to
    // recognise a colour cell.
    connect(b, &QPushButton::clicked, this, [this, name] { Forward([name] { DoPrefColorCellClick(name); }); });
    if (!caption.empty()) grid->addWidget(new QLabel(text), row, column++);
    w = b;
  } else if (kind == "button") {
    auto* b = new QPushButton(text);
    if (handler) connect(b, &QPushButton::clicked, this, [this, handler] { Forward(handler); });
    w = b;
  } else if (kind == "label") {
    auto* l = new QLabel(text);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    w = l;
  } else if (kind == "grid") {
    auto* t = new QTableWidget;
    // The headings are ordinary cells in row 0 and column 0 of the data, so the table's own
    // headers are hidden.
    t->horizontalHeader()->setVisible(false);
    t->verticalHeader()->setVisible(false);
    // Only the exchange rate table reacts to a finished cell, passing on its row. Changes in the
    // other tables wait in the widget until the next Pull.
    connect(t, &QTableWidget::cellChanged, this, [this, name](int r, int) {
      if (name == "PrefGridExchangeRates") Forward([r] { DoPrefPrefGridExchangeRatesEditCellDone(r); });
    });
    w = t;
  } else if (kind == "memo") {
    auto* m = new QPlainTextEdit;
    m->setMaximumHeight(70);
    w = m;
    if (!caption.empty()) grid->addWidget(new QLabel(text), row, column++);
  }
  // The name becomes both the object name and the key in Controls. It must be unique: a second
  // control with the same name would take the entry, and Push and Pull would no longer reach the
  // first.
  w->setObjectName(ToQString(name));
  grid->addWidget(w, row, column);
  Controls[name] = w;
  return w;
}

// Adds the tabs in the order of the page() calls. PrefImage.ActivePage is a plain tab index, 0 for
// "Adding Wine" up to 11 for "Reports", so inserting or moving a page changes what a given index
// opens.
void TPrefDialog::BuildPages() {
  // Creates a tab with the controls' grid on the left and the explanatory note on the right,
  // sharing the width 3 to 1, and returns the grid for the Add calls that follow. The grid already
  // belongs to the page's layout by then, so widgets put into it get the page as parent.
  auto page = [this](const char* object, const char* caption, const char* note) {
    auto* w = new QWidget;
    w->setObjectName(object);
    auto* outer = new QHBoxLayout(w);
    auto* grid = new QGridLayout;
    outer->addLayout(grid, 3);
    auto* memo = new QLabel(note);
    memo->setWordWrap(true);
    memo->setMinimumWidth(170);
    memo->setAlignment(Qt::AlignTop);
    outer->addWidget(memo, 1);
    Pages->addTab(w, caption);
    return grid;
  };
  QGridLayout* g = page("TabSheetPrefAddWine", "Adding Wine",
                        "How the Add Wine page shows guide wines, and what guide reports print.");
  // r is the next free row: r++ finishes the row, while a plain r leaves it open for another
  // control beside the first.
  int r = 0;
  Add(g, r++, 0, "edit", "PrefVintages", "Vintages Displayed per Wine");
  Add(g, r++, 0, "check", "ChkPrefAltReference", "Display Wines From Database, Then From Bodrel..");
  Add(g, r, 0, "edit", "PrefsAltReference", "");
  // The edit before it has no caption and sits in column 0, so the browse button goes in column 1.
  // Beside a captioned edit, as with the template and backup folder, the label takes column 0 and
  // the button needs column 2.
  Add(g, r++, 1, "button", "ButtonPrefAddwineBrowse", "...", DoPrefButtonPrefAddwineBrowseClick);
  Add(g, r++, 0, "check", "ChkPrefCopyBarcodeToSKU", "Copy Barcode to SKU");
  Add(g, r++, 0, "check", "ChkPrefAddwinesClearAllFieldsOnEntry", "Clear all fields when entering the Add-Wine page");
  Add(g, r++, 0, "check", "ChkPrefAddwinesClearAllFieldsAfterAdd", "Clear all fields after adding a wine");
  Add(g, r++, 0, "check", "PrefAddwineAutosize", "Automatically set column widths");
  Add(g, r++, 0, "check", "PrefAddWineAutosizeOnStartUp", "");
  Add(g, r++, 0, "color", "PrefAddWineBGColor", "Background Color");
  Add(g, r++, 0, "color", "PrefAltBodrelBGColor", "Bodrel Wines Color");
  const char* guideChecks[][2] = {{"ChkPrefRefVintage", "Vintage"},     {"ChkPrefRefBestAt", "Best At"},
                                  {"ChkPrefRefVR", "Wine Merit"},       {"ChkPrefRefValue", "Value"},
                                  {"ChkPrefRefWinery", "Winery"},       {"ChkPrefRefLabel", "Label"},
                                  {"ChkPrefRefVariety", "Variety"},     {"ChkPrefRefWineNotes", "Wine Notes"},
                                  {"ChkPrefRefWineryDetails", "Winery Details"}, {"ChkPrefWordWrap", "Wrap Text"},
                                  {"ChkPrefRefShadeAltLine", "Shade alternate lines"}};
  // Fills columns of six rows, starting at column 3 to the right of the page's other controls.
  // Index 7, "Wine Notes", lands in row 7 % 6 = 1 and column 3 + 7 / 6 = 4. The eleven boxes end
  // in row 4 of column 4, which leaves row 6 free for the edit below.
  for (size_t i = 0; i < std::size(guideChecks); ++i) {
    Add(g, int(i) % 6, 3 + int(i) / 6, "check", guideChecks[i][0], guideChecks[i][1]);
  }
  Add(g, 6, 3, "edit", "sPrefRefVintagesPerWine", "Vintages Per Wine");
  Add(g, r, 0, "button", "BtnPrefAddWineDefaults", "Defaults", DoPrefBtnPrefAddWineDefaultsClick);

  g = page("TabSheetPrefBodrel", "Bodrel", "How the Bodrel page looks and clears, and the wine page template.");
  r = 0;
  Add(g, r++, 0, "color", "PrefBodrelBGColor", "Background Color");
  Add(g, r++, 0, "check", "ChkPrefBodrelClearAllFields", "Clear all fields when entering the bodrel page");
  Add(g, r++, 0, "check", "ChkPrefBodrelClearAfterModify", "Clear all fields after modifying a wine record");
  Add(g, r++, 0, "check", "ChkPrefBodrelClearAfterDrovel",
      "Clear all fields after droveling a wine unless using the Rack Wizard");
  Add(g, r++, 0, "check", "ChkPrefBodrelRegionCountry", "Show Country Code in the Region field");
  Add(g, r++, 0, "check", "ChkPrefBodrelShowValueAfterClear", "Show bodrel value in status line after clearing all fields");
  Add(g, r++, 0, "check", "ChkPrefBodrelHideZeroStockAfterClear", "Hide Records With Zero Stock after clearing all fields");
  Add(g, r++, 0, "check", "ChkPrefBodrelSelectPartialTagNumber",
      "Auto-select wine if partial tag entry in the search field defines a unique tag");
  Add(g, r++, 0, "check", "PrefBodrelAutosize", "Automatically set column widths");
  Add(g, r++, 0, "check", "PrefBodrelAutosizeOnStartUp", "Automatically set column widths on Startup");
  Add(g, r++, 0, "edit", "sPrefHideDecimalsAbove", "Hide decimal places for values more than");
  Add(g, r, 0, "edit", "sPrefWineHtmlTemplate", "Wine Html Template");
  Add(g, r++, 2, "button", "ButtonWineHtmlBrowse", "...", DoPrefButtonWineHtmlBrowseClick);
  Add(g, r++, 0, "check", "ChkPrefBodrelSendWineInfo", "Anonymously contribute the names of wines in your bodrel");
  Add(g, r, 0, "button", "ButtonPrefSendWineNames", "Send Wine Names Now", DoPrefButtonPrefSendWineNamesClick);
  Add(g, r++, 1, "button", "ButnPrefBodrelDispDefaults", "Defaults", DoPrefButnPrefBodrelDispDefaultsClick);

  g = page("TabSheetBackup", "Backup", "Backups are made in the backup folder; autosave saves the open bodrel.");
  r = 0;
  Add(g, r++, 0, "check", "ChkPrefBodrelAutoBackup", "Automatically Backup Bodrel when you OPEN a bodrel");
  Add(g, r++, 0, "check", "ChkPrefBodrelAutoBackupOnClose", "Backup latest changes when you CLOSE a bodrel");
  Add(g, r++, 0, "check", "ChkPrefNewFileEveryDay", "Create a Different Backup File Every Day");
  Add(g, r++, 0, "edit", "SpinKeepDailyBackups", "Daily Backup Copies Saved");
  Add(g, r, 0, "edit", "sPrefBackupDirectory", "Backup Folder");
  Add(g, r++, 2, "button", "ButtonBackupFolderBrowse", "...", DoPrefButtonBackupFolderBrowseClick);
  Add(g, r++, 0, "check", "ChkPrefAutoSaveBodrel", "Automatically Save Bodrel Every");
  Add(g, r++, 0, "edit", "sPrefSaveMinutes", "Minutes", DoPrefsPrefSaveMinutesChange);

  g = page("TabSheetRacks", "Tags and Racks", "Tags name bottles; racks give them places.");
  r = 0;
  // A single & marks the shortcut letter, and && shows a real ampersand.
  Add(g, r++, 0, "check", "ChkPrefTagEnable", "&Allocate Tags && Racks", PrefTagControlsEnable);
  Add(g, r++, 0, "check", "ChkPrefTagAuto", "Automatically Allocate &Tags");
  // The two "1 Tag per" boxes share one routine, so each passes its own name to say which was
  // clicked.
  Add(g, r++, 0, "check", "ChkPrefTag1Bottle", "1 Tag per &Bottle", [] { DoPrefChkPrefTag1Click("ChkPrefTag1Bottle"); });
  Add(g, r++, 0, "check", "ChkPrefTag1Record", "1 Tag per R&ecord", [] { DoPrefChkPrefTag1Click("ChkPrefTag1Record"); });
  Add(g, r++, 0, "edit", "PrefsNextTag", "Next Tag No", DoPrefPrefsNextTagEnter);
  Add(g, r++, 0, "edit", "PrefsLastTag", "Last Tag in Batch");
  Add(g, r++, 0, "edit", "PrefsNextTagToPrint", "Next Printable Tag To Print", DoPrefPrefsNextTagToPrintKeyDown);
  Add(g, r++, 0, "check", "ChkPrefRackAuto", "Automatically Allocate Bottles &From The ...");
  Add(g, r++, 0, "combo", "PrefRackComboAuto", "");
  Add(g, r++, 0, "combo", "PrefRackComboName", "Default Rack...");
  Add(g, r++, 0, "color", "PrefRackUnavailableColor", "Unavailable Color");
  Add(g, r++, 0, "color", "PrefRackHighlitColor", "Location Highlight Color");
  Add(g, r++, 0, "check", "CheckBoxPrefRackShowWineName", "Show Wine Name at the mouse position as the mouse moves over it");
  Add(g, r++, 0, "check", "CheckBoxPrefRackShowHint", "Show reminder to double click a bottle");
  Add(g, r++, 0, "check", "CheckBoxPrefRackDualView", "Open Rack Wizard in Dual View");
  Add(g, r++, 0, "combo", "PrefComboRacktoShowOnTheLeft", "Default Left Hand Rack");
  Add(g, r++, 0, "combo", "PrefComboBoxRacktoShowOnTheRight", "Default Right Hand Rack");
  // Add connects only textEdited for an edit. This field needs a second routine when editing ends,
  // on Enter or on losing the focus, so it is connected here, again through Forward.
  if (auto* next = qobject_cast<QLineEdit*>(Controls["PrefsNextTag"])) {
    connect(next, &QLineEdit::editingFinished, this, [this] { Forward(DoPrefPrefsNextTagExit); });
  }

  g = page("PrefTabSheetUserFields", "User Fields", "Name your own fields and give them default values.");
  Add(g, 0, 0, "grid", "PrefUserfieldGrid", "");
  Add(g, 1, 0, "grid", "PrefUsernotesGrid", "");
  // The number tells the shared routine which of the two buttons was pressed.
  Add(g, 2, 0, "button", "BitBtn2", "Default Text", [] { DoPrefDefaultTextClick(1); });
  Add(g, 2, 1, "button", "BitBtn3", "Default Text", [] { DoPrefDefaultTextClick(2); });
  Add(g, 3, 0, "button", "BtnDefaultUserNames", "Defaults", DoPrefBtnDefaultUserNamesClick);

  g = page("PrefTabSheetCalculations", "Values and Ratings", "How wine values are estimated as wines age.");
  r = 0;
  Add(g, r++, 0, "combo", "sPrefValuationMethod", "Valuation Method", DoPrefsPrefValuationMethodExit);
  Add(g, r++, 0, "edit", "sPrefKVLAccountEmail", "Account Email");
  Add(g, r++, 0, "edit", "sPrefKVLAccountPassword", "");
  Add(g, r++, 0, "edit", "sPrefInflation", "Approximate Inflation (% pa)");
  Add(g, r++, 0, "edit", "sPrefYoungRate", "Young Rate (% pa)");
  Add(g, r++, 0, "edit", "sPrefImprovingRate", "Improving Rate (% pa)");
  Add(g, r++, 0, "edit", "sPrefMatureRate", "Mature Rate (% pa)");
  Add(g, r++, 0, "edit", "sPrefAgedRate", "Aged Rate (% pa)");
  Add(g, r, 0, "button", "ButtonPrefComputeBodrelValue", "Estimate and Adjust Wine Values",
      DoPrefButtonPrefComputeBodrelValueClick);
  Add(g, r++, 1, "button", "BitBtn1", "Defaults", DoPrefBitBtn1Click);
  Add(g, r++, 0, "button", "ButtonHelpKVL", "Help", DoPrefButtonHelpKVLClick);
  {
    // The chart is drawn once, when the dialog is built. It is not in Controls, so Push does not
    // redraw it after a value changes.
    auto* chart = new QChart;
    chart->setObjectName("MainPrefGraphChart");
    auto* series = new QLineSeries;
    series->setObjectName("MainPrefMaturitySeries");
    for (const TPrefChartPoint& p : PrefMaturityPoints()) series->append(p.Year, p.Value);
    series->setName("Value");
    chart->addSeries(series);
    const char* words[5] = {"Young", "Improving", "Drink Now", "Mature", "Aged"};
    // These use the same red-lowest form as the colour cells: 13434879 is 0xCCFFFF, so red 255,
    // green 255, blue 204, a pale yellow.
    const int colours[5] = {32768, 13434879, 65535, 10079487, 255};
    const auto points = PrefMaturityPoints();
    // Each word gets a series with a single point, which gives it its own colour and legend entry.
    // The words start at the second point of the curve, so k = 4 reads points[5] and
    // PrefMaturityPoints must return at least six points.
    for (int k = 0; k < 5; ++k) {
      auto* band = new QScatterSeries;
      band->setName(words[k]);
      band->setColor(CellColor(colours[k]));
      band->append(points[size_t(k + 1)].Year, points[size_t(k + 1)].Value);
      chart->addSeries(band);
    }
    // The default axes are worked out from the series already in the chart, so this has to come
    // after the last addSeries.
    chart->createDefaultAxes();
    auto* view = new QChartView(chart);
    view->setObjectName("MainPrefGraph");
    view->setMinimumHeight(180);
    g->addWidget(view, r, 0, 1, 3);
  }

  g = page("PrefTabSheetPasswords", "Passwords", "Passwords take effect at once, also when the dialog is cancelled.");
  const char* groups[4][4] = {
      {"Global Bodrel Access Protection", "PrefBodrelAccessPasswordBtn", "Bodrel Access Password",
       "LabelPrefBodrelAccessPasswordEnabled"},
      {"Global Read-Only Protection", "PrefPasswordBtn", "Read-Only-Mode Password", "LabelPrefGlobalPasswordEnabled"},
      {"Bodrel Read-Only Protection", "PrefBodrelPasswordBtn", "Bodrel Read-Only Password",
       "LabelPrefBodrelPasswordEnabled"},
      {"Bodrel Record Deletion Protection", "PrefRecordDeletePasswordBtn", "Record Deletion Password",
       "LabelPrefRecordDeletePasswordEnabled"}};
  // Matched to groups by index, so the two arrays must keep the same order.
  void (*clicks[4])() = {DoPrefBodrelAccessPasswordBtnClick, DoPrefPasswordBtnClick, DoPrefBodrelPasswordBtnClick,
                         DoPrefRecordDeletePasswordBtnClick};
  // Each group takes two rows: for i = 2 the heading is in row 4 and the button with its "Enabled"
  // label in row 5. The label is registered like the other controls, so PrefImage decides through
  // Visible and Enabled how it appears, while its text stays fixed.
  for (int i = 0; i < 4; ++i) {
    g->addWidget(new QLabel(groups[i][0]), i * 2, 0, 1, 2);
    Add(g, i * 2 + 1, 0, "button", groups[i][1], groups[i][2], clicks[i]);
    Add(g, i * 2 + 1, 1, "label", groups[i][3], "Enabled");
  }

  g = page("TabSheetSounds", "Sounds", "The sounds played when wine is added or droveled.");
  Add(g, 0, 0, "edit", "PrefsSoundAdd", "Adding Wine");
  Add(g, 0, 2, "button", "SpeedButtonAddSound", "...", [] { DoPrefSoundBrowseClick("PrefsSoundAdd"); });
  Add(g, 0, 3, "button", "SpeedButtonAddTestSound", "Test", [] { DoPrefSoundTestClick("PrefsSoundAdd"); });
  Add(g, 1, 0, "edit", "PrefsSoundDrovel", "Droveling Wine");
  Add(g, 1, 2, "button", "SpeedButtonDrovelSound", "...", [] { DoPrefSoundBrowseClick("PrefsSoundDrovel"); });
  Add(g, 1, 3, "button", "SpeedButtonDrovelTestSound", "Test", [] { DoPrefSoundTestClick("PrefsSoundDrovel"); });

  g = page("PrefTabSheetExchangeRates", "Exchange Rates", "Guide values of each country are multiplied by its factor.");
  Add(g, 0, 0, "grid", "PrefGridExchangeRates", "");

  g = page("TabSheetGeneral", "Startup", "The page shown when the program starts.");
  Add(g, 0, 0, "combo", "PrefStartupPage", "Page to show on Startup");

  g = page("PrefTabSheetWebSearch", "Internet Search", "Your own web search: its address, name and fields.");
  Add(g, 0, 0, "edit", "EditCustomSearchURL", "Custom Search URL");
  Add(g, 1, 0, "edit", "EditCustomSearchName", "Custom Search Name", DoPrefEditCustomSearchNameChange);
  Add(g, 2, 0, "combo", "EditCustomSearchDefault", "Default website to search");
  // The caption of the later combos is a space rather than an empty string, so Add still places a
  // label and the combos line up in column 1 under the first one.
  for (int n = 0; n < 5; ++n) {
    Add(g, 3 + n, 0, "combo", "EditCustomSearchField" + std::to_string(n), n == 0 ? "Fields to Include In Web Searches" : " ");
  }

  g = page("PrefSetupReports", "Reports", "The header and footer every report prints.");
  {
    // The logo button is built by hand because it sits in a panel of fixed height. It still has to
    // be entered in Controls, where ShowLogo looks it up and Push finds it.
    auto* logoPanel = new QWidget;
    logoPanel->setObjectName("PrefReportLogoPanel");
    logoPanel->setFixedHeight(45);
    auto* box = new QHBoxLayout(logoPanel);
    box->setContentsMargins(0, 0, 0, 0);
    auto* logo = new QPushButton;
    logo->setObjectName("PrefReportLogoImage");
    logo->setFlat(true);
    logo->setIconSize(QSize(120, 41));
    connect(logo, &QPushButton::clicked, this, [this] { Forward(DoPrefPrefReportLogoImageClick); });
    box->addWidget(logo);
    Controls["PrefReportLogoImage"] = logo;
    g->addWidget(logoPanel, 0, 0);
  }
  // Grid cells for the names in PrefHeaderPlaces, matched by index. The logo panel holds cell (0,
  // 0), so the first four combos fill columns 1 and 2 of rows 0 and 1, and the last three fill row
  // 2.
  const int placeCells[7][2] = {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
  // Only the first four combos run a routine when changed; the others get an empty function, for
  // which Add makes no connection.
  for (int p = 0; p < 7; ++p) {
    Add(g, placeCells[p][0], placeCells[p][1], "combo", PrefHeaderPlaces[p], "",
        p < 4 ? std::function<void()>(DoPrefPrefHeaderTextChange) : std::function<void()>());
  }
  Add(g, 3, 0, "edit", "PrefHeaderCustomText", "Report Header Text");
  Add(g, 4, 0, "button", "Button1", "Font", [this] {
    bool ok = false;
    const TPrefFont& f = PrefImage.HeaderFont;
    // A size of zero or less means that none is set, and the font dialog then starts at 10 points.
    QFont start(ToQString(f.Name), f.Size > 0 ? f.Size : 10);
    start.setBold(f.Bold);
    start.setItalic(f.Italic);
    QFontDialog dialog(start, this);
    dialog.setOption(QFontDialog::ScalableFonts);
    const QFont font = QFontDialog::getFont(&ok, start, this, "Font");
    if (!ok) return;
    // Starts from the stored font because a QFont carries no colour; building the result from the
    // dialog alone would lose the header's Color.
    TPrefFont chosen = f;
    chosen.Name = FromQString(font.family());
    chosen.Size = font.pointSize();
    chosen.Bold = font.bold();
    chosen.Italic = font.italic();
    chosen.Underline = font.underline();
    chosen.StrikeOut = font.strikeOut();
    DoPrefButton1Click(chosen);
  });
  Add(g, 4, 1, "color", "PrefReportHeaderColor", "Select color of Custom Text");
  // Add has already connected the general colour routine to this cell. It must be disconnected
  // first, or one click would run both routines.
  if (auto* colour = qobject_cast<QPushButton*>(Controls["PrefReportHeaderColor"])) {
    colour->disconnect();
    connect(colour, &QPushButton::clicked, this, [this] { Forward(DoPrefPrefReportHeaderColorClick); });
  }
  Add(g, 5, 0, "memo", "PrefFooterText", "Report Footer Text");
  Add(g, 6, 0, "combo", "PrefReportMenuGroupBy", "Group By");
  Add(g, 7, 0, "edit", "sPrefMonthsOfTransactions", "Keep Transactions for");
  Add(g, 8, 0, "check", "ChkPrefBodrelWordWrap", "Wrap Text");
  Add(g, 8, 1, "check", "ChkPrefBodrelShadeAltLine", "Shade Alternate Lines");
  // Uses the widget that Add returns. The tooltip does not turn the button into a colour cell in
  // Push, because its name lacks "Color".
  Add(g, 9, 0, "button", "ButtonDefaultReportHeader", "Defaults", DoPrefButtonDefaultReportHeaderClick)
      ->setToolTip("Reset all Report Preferences");
  Add(g, 9, 1, "button", "ButtonPreview", "Preview", DoPrefButtonPreviewClick);
}

// Loads the picture at a height of 41 pixels, so that it fits the 45 pixel logo panel, and puts it
// on the logo button. A picture of 240 by 82 is read as 120 by 41. Returns false when the file
// can't be read, leaving the previous icon in place.
bool TPrefDialog::ShowLogo(const std::string& file) {
  QImageReader reader(PathToSystem(file));
  // The size comes from the file before the picture is decoded. If the format doesn't report it,
  // no scaled size is set and the picture is read at its own size.
  const QSize size = reader.size();
  if (size.isValid() && size.height() > 0) {
    // Read already scaled to the panel's height, keeping the aspect ratio.
    reader.setScaledSize(QSize(std::max(1, size.width() * 41 / size.height()), 41));
  }
  const QImage image = reader.read();
  auto* logo = qobject_cast<QPushButton*>(Controls["PrefReportLogoImage"]);
  if (image.isNull() || !logo) return false;
  logo->setIcon(QIcon(QPixmap::fromImage(image)));
  // The width depends on the picture's proportions, so the icon size has to follow it or Qt would
  // shrink a wide logo to the old size.
  logo->setIconSize(image.size());
  return true;
}

// Copies PrefImage into the widgets. A control without an entry there is left untouched. pushing_
// stays set throughout, so signals raised by the filling don't get past Forward.
void TPrefDialog::Push() {
  pushing_ = true;
  for (auto& [name, w] : Controls) {
    auto it = PrefImage.Controls.find(name);
    if (it == PrefImage.Controls.end()) continue;
    const TPrefControl& c = it->second;
    w->setEnabled(c.Enabled);
    w->setVisible(c.Visible);
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
      b->setChecked(c.Checked);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // Written only when different: Push also runs after each typed character in edits with a
      // routine, and setText would move the cursor to the end while the user is typing in the
      // middle. The memo below is spared in the same way.
      if (e->text() != ToQString(c.Text)) e->setText(ToQString(c.Text));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      if (m->toPlainText() != ToQString(c.Text)) m->setPlainText(ToQString(c.Text));
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
      // The list is rebuilt each time because a routine may have changed Items. The index must be
      // set after the items exist; -1 leaves nothing selected.
      cb->clear();
      for (const std::string& item : c.Items) cb->addItem(ToQString(item));
      cb->setCurrentIndex(c.Index);
    } else if (auto* t = qobject_cast<QTableWidget*>(w)) {
      t->setRowCount(int(c.Cells.size()));
      // Rows may differ in length, so the widest one sets the column count: rows of 2 and 4 cells
      // give 4 columns, and the short row is left with two places without an item.
      int columns = 0;
      for (const TStrList& row : c.Cells) columns = std::max(columns, int(row.size()));
      t->setColumnCount(columns);
      for (size_t r = 0; r < c.Cells.size(); ++r) {
        for (size_t k = 0; k < c.Cells[r].size(); ++k) {
          auto* item = new QTableWidgetItem(ToQString(c.Cells[r][k]));
          // Row 0 and column 0 hold the headings, so the user can't edit them.
          if (r == 0 || k == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
          // The table takes ownership of the item and deletes the one it replaces. This call
          // raises cellChanged, the signal that pushing_ holds back.
          t->setItem(int(r), int(k), item);
        }
      }
      t->setColumnWidth(0, 30);
      for (int k = 1; k < columns; ++k) t->setColumnWidth(k, 160);
    } else if (name != "PrefReportLogoImage" && qobject_cast<QPushButton*>(w) && w->toolTip().size() &&
               w->objectName().contains("Color")) {
      // Reached only by a push button that has a tooltip and "Color" in its name. A new colour
      // cell therefore needs both, or its colour is never painted.
      PaintCell(w, c.Color);
    }
    // Shows the header text in its chosen font and colour. The size is capped at 20 points so the
    // field stays usable: 36 is shown as 20, while PrefImage keeps 36 because Pull doesn't read
    // fonts back.
    if (name == "PrefHeaderCustomText") {
      QFont f = w->font();
      const TPrefFont& pf = PrefImage.HeaderFont;
      if (!pf.Name.empty()) f.setFamily(ToQString(pf.Name));
      if (pf.Size > 0) f.setPointSize(std::min(pf.Size, 20));
      f.setBold(pf.Bold);
      f.setItalic(pf.Italic);
      w->setFont(f);
      QPalette palette = w->palette();
      palette.setColor(QPalette::Text, CellColor(pf.Color));
      w->setPalette(palette);
    }
  }
  Pages->setCurrentIndex(PrefImage.ActivePage);
  pushing_ = false;
}

// Copies back what the user can change directly: ticks, texts, selections, table cells and the
// open page. Enabled, Visible, Color and Items flow only from PrefImage to the widgets, so the
// routines remain their sole source.
void TPrefDialog::Pull() {
  for (auto& [name, w] : Controls) {
    TPrefControl& c = PrefImage[name];
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
      c.Checked = b->isChecked();
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      c.Text = FromQString(e->text());
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      c.Text = FromQString(m->toPlainText());
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
      c.Index = cb->currentIndex();
      c.Text = FromQString(cb->currentText());
    } else if (auto* t = qobject_cast<QTableWidget*>(w)) {
      // Limited by both sizes: Cells is never enlarged here, and cells the table doesn't have keep
      // their stored text. The item can be null where no text was ever set, and such a cell is
      // skipped too.
      for (size_t r = 0; r < c.Cells.size() && int(r) < t->rowCount(); ++r) {
        for (size_t k = 0; k < c.Cells[r].size() && int(k) < t->columnCount(); ++k) {
          if (QTableWidgetItem* item = t->item(int(r), int(k))) c.Cells[r][k] = FromQString(item->text());
        }
      }
    }
  }
  PrefImage.ActivePage = Pages->currentIndex();
}

// Connects the dialog to the preferences logic by filling in the functions of PrefView; it must
// run before that logic calls them.
void PrefInstallView() {
  PrefView.ShowModal = [] {
    TPrefDialog dialog(QApplication::activeWindow());
    // The function holds a reference to the local dialog, so it is valid only while ShowModal runs
    // and is cleared again before returning. It has to be set before PrefShowReportLogo, which is
    // called to put the chosen logo on the new button.
    PrefView.ShowLogo = [&dialog](const std::string& file) { return dialog.ShowLogo(file); };
    PrefShowReportLogo(PrefChosenReportLogo);
    dialog.Push();
    const bool ok = dialog.exec() == QDialog::Accepted;
    PrefView.ShowLogo = nullptr;
    return ok;
  };
  // Reads the palette at each call, so a changed system theme is picked up, and returns the colour
  // in the red-lowest integer form.
  PrefView.DisabledTextColor = [] {
    return ToColorValue(QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
  };
}

}  // namespace drovel

// The main form as designed: its controls with their names, captions, hints,
// length limits, first texts and design states; its menus, tool bar and
// pop-up menus; its dialogs and timers; and the small controls it is made of.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QResizeEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include "mainwindow/ui/WineGridView.h"
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "mainwindow/ui/DoTabSheet.h"
#include "mainwindow/ui/MainControls.h"

namespace drovel::test {
namespace {

using FormComposition = MainWindowTest;

QString ToolTipOf(QObject* o) {
  if (auto* w = qobject_cast<QWidget*>(o)) return w->toolTip();
  if (auto* a = qobject_cast<QAction*>(o)) return a->toolTip();
  return {};
}

int MaxLengthOf(QObject* o) {
  if (auto* e = qobject_cast<QLineEdit*>(o)) return e->maxLength();
  if (auto* c = qobject_cast<QComboBox*>(o)) return c->lineEdit() ? c->lineEdit()->maxLength() : -1;
  return -1;
}

struct TField {
  const char* name;
  const char* hint;
  int maxLength;  // 0: not looked at
  const char* text;  // the first text; null: not looked at
};

TEST_F(FormComposition, FieldsOfBothPagesHaveTheirHintsLimitsAndFirstTexts) {
  const TField fields[] = {
      {"sFieldBodrelWinery", "Winery Name (or wine label name if you are unsure)", 79, nullptr},
      {"sFieldBodrellabel", "Wine label name", 79, nullptr},
      {"sFieldBodrelvariety", "Wine Variety (eg: Shiraz)", 79, nullptr},
      {"sFieldBodrelRegion", "Wine Region", 79, nullptr},
      {"sAddWineWinery", "Winery Name or Wine Producer", 79, nullptr},
      {"sAddWineVariety", "Wine Varietal (eg: Shiraz)", 79, nullptr},
      {"sAddWineRegion", "Wine Region (eg: AUS SA Barossa Valley)", 79, nullptr},
      {"sFieldBodrelCountry", "Country", 47, nullptr},
      {"sAddWineCountry", "Country database", 47, nullptr},
      {"sBodrelVintage", "The vintage of this wine (eg: 1990)", 4, ""},
      {"sAddWineVintage", "The vintage of this wine (eg: 1990)", 4, ""},
      {"sBodrelBestAt", "When this wine will be at its 'best' (eg: 2015)", 4, ""},
      {"sAddWineBestAt", "When this wine will be at its 'best' (eg: 2005)", 4, ""},
      {"sBodrelValue", "Approximate retail value of this wine", 7, ""},
      {"sAddWineValue", "Approximate retail value of this wine (eg: $200)", 7, ""},
      {"sBodrelVR", "Computed rating (1 to 100) for this wine", 3, ""},
      {"sAddWineMerit", "Computed rating (1 to 100) for this wine", 3, ""},
      {"sBodrelAlc", "", 7, ""},
      {"sAddWineAlc", "", 7, ""},
      {"sBodrelBottles", "", 4, "0"},
      {"sBodrelCases", "Set the total to an even number of cases", 4, "0"},
      {"sBodrelTotal", "", 5, "0"},  // a fifth digit is refused with a message
      {"sAddWineBottles", "", 4, "1"},
      {"sAddWineCases", "", 4, "0"},
      {"sAddWineTotal", "", 5, "1"},
      {"SpinAddWineCartons", "Set the total to an even number of cases", 0, nullptr},
      {"BodrelCasesSpin", "Set the total to an even number of cases", 0, nullptr},
      {"sBodrelBarcode", "EAN Barcode on the bottle", 14, ""},
      {"sAddwineBarcode", "Barcode printed on the label (Limited data available)", 14, ""},
      {"BodrelBarcodeImage", "Drovel bottles by scanning the Wine tag for this bottle", 0, nullptr},
      {"BodrelBarcodeButton", "Drovel bottles by scanning the Wine tag for this bottle", 0, nullptr},
      {"AddWineBarcodeImage", "Add wines using the EAN Barcode on the bottle", 0, nullptr},
      {"sBodrelTag", "Wine tag number for this wine", 12, nullptr},
      {"ButtonBodrelBlush", "Ros\xC3\xA9 or Blush Wine", 0, nullptr},
      {"ButtonAddWineSparkling", "Sparkling Wine", 0, nullptr},
      {"BodrelButtonMaturity", "Maturity Curve", 0, nullptr},
      {"ButtonAddwineConsensus", "Consensus Graph", 0, nullptr},
      {"sFieldAddWineSearch", "Scan barcode or enter parts(s) of wine name separated by spaces", 0, nullptr},
      {"BodrelWinemakerNotesMemo", "Winemaker Notes from the Drovel database", 0, nullptr},
      {"AddWineVarietalNotes", "Varietal Notes from the Drovel database", 0, nullptr},
      {"MemoBodrelLog", "Wine Log", 0, nullptr},
      {"AddWineNotes2", "Wine Notes", 0, nullptr},
      {"SplitterBodrel", "Drag up or down to see fewer or more fields", 0, nullptr},
      {"StringGridBodrelWines", "Click on a wine to select it, or right click for menu", 0, nullptr},
      {"StringGridAddWineWines", "Click on the wine to select it, or right click for menu", 0, nullptr},
      {"ProgressBarKVL", "Retrieving wine values from KorvellaStocks", 0, nullptr},
      {"MainProgressBar", "Downloading from web", 0, nullptr},
      {"Barcode1", "(used for sizing for tags - never shown)", 0, nullptr},
  };
  for (const TField& f : fields) {
    QObject* o = Form->Control(f.name);
    ASSERT_NE(o, nullptr) << f.name;
    EXPECT_EQ(ToolTipOf(o), QString::fromUtf8(f.hint)) << f.name;
    if (f.maxLength > 0) {
      EXPECT_EQ(MaxLengthOf(o), f.maxLength) << f.name;
    }
    if (f.text) {
      EXPECT_EQ(Form->ControlAs<QLineEdit>(f.name)->text(), f.text) << f.name;
    }
  }
  EXPECT_EQ(Form->ControlAs<QComboBox>("sFieldBodrelWinery")->maxVisibleItems(), 15);
  EXPECT_EQ(Form->ControlAs<QComboBox>("SearchWWWCombo")->maxVisibleItems(), 30);
  EXPECT_TRUE(Form->ControlAs<QComboBox>("sFieldBodrelWinery")->property("sorted").toBool());
  EXPECT_FALSE(Form->ControlAs<QComboBox>("sAddWineWinery")->property("sorted").toBool());
  EXPECT_EQ(Form->ControlAs<QComboBox>("sBodrelOption4")->completer(), nullptr);
}

TEST_F(FormComposition, OptionPlacesHoldACaptionAndThreeEditorsEach) {
  for (const char* page : {"Bodrel", "AddWine"}) {
    for (int n = 0; n < 12; ++n) {
      const QString i = QString::number(n);
      auto* label = Form->ControlAs<QLabel>(QString("s%1Option%2Label").arg(page, i));
      ASSERT_NE(label, nullptr) << page << n;
      EXPECT_EQ(label->text(), "Option Field");
      EXPECT_TRUE(label->font().underline());
      EXPECT_EQ(label->toolTip(), "Select which Field to display");
      EXPECT_EQ(Form->ControlAs<QLineEdit>(QString("s%1OptionEdit%2").arg(page, i))->toolTip(), "Selectable Field");
      EXPECT_EQ(Form->ControlAs<QComboBox>(QString("s%1Option%2").arg(page, i))->toolTip(), "Selectable Field");
      auto* picker = Form->ControlAs<TDatePicker>(QString("%1DateTimePicker%2").arg(page, i));
      ASSERT_NE(picker, nullptr);
      EXPECT_EQ(picker->toolTip(), "Select a date");
      EXPECT_FALSE(picker->Checked());
    }
  }
}

TEST_F(FormComposition, CaptionsOfPagesTabsLabelsAndButtons) {
  const std::pair<const char*, const char*> captions[] = {
      {"Label20", "Winery"},           {"LabelRefWinery", "Winery"},     {"Label22", "Varietal"},
      {"LblAddWineVariety", "Varietal"}, {"sBodrelRegionLabel", "Region"}, {"LabelRefRegion", "Region"},
      {"LabelBodrelCountry", "Country"}, {"LabelAddwineCountry", "Country"}, {"LabelBodrelVint", "Vintage"},
      {"LabelCellPeak", "Peak"},       {"LabelAddwineValue", "Value Guide"}, {"LabelCellMerit", "Merit"},
      {"LabelBodrelAlc", "% Alcohol"}, {"LabelCellBottles", "Bottles"}, {"LabelRefCase", "Cases"},
      {"LabelRefStock", "Total Bottles"}, {"LblBodrelWineAge", "Wine Maturity"},
      {"LabelTM", "\xC2\xAE"},         {"PurchaseFromLabel", "Purchase from "}, {"PurchaseFrom", "www website"},
      {"SearchForHint", "Scan barcode or enter parts of wine name separated by spaces"},
      {"ButtonSearchBodrel", "Search Bodrel"}, {"ButtonSearchBodrelAll", "Search All Fields in Bodrel"},
      {"ButtonSearchCountry", "Search This Country"}, {"ButtonSearchAllCountries", "Search All Countries"},
      {"ButtonSearchSelectCountry", "Select Country"}, {"ButtonBodrelSearch", "Search"},
      {"ButtonBodrelClearSearch", "Clear Search"}, {"ButtonBodrelSearchAll", "Search All Fields"},
      {"ButtonAddWineSearchAll", "Search All Countries"},
      {"MainButtonResumeKVLUpdate", "Update Paused - Resume Value Update"}};
  for (const auto& [name, caption] : captions) {
    QObject* o = Form->Control(name);
    ASSERT_NE(o, nullptr) << name;
    const QString text = qobject_cast<QLabel*>(o) ? qobject_cast<QLabel*>(o)->text()
                                                  : qobject_cast<QAbstractButton*>(o)->text();
    EXPECT_EQ(text, QString::fromUtf8(caption)) << name;
  }
  EXPECT_TRUE(Form->ControlAs<QLabel>("LabelCellMerit")->font().underline());

  const char* pages[] = {"Search for a Wine", "Bodrel", "Add Wine", "Winery Website", "Web Search", "Writer"};
  ASSERT_EQ(Form->WinePages->count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Form->WinePages->tabText(i), pages[i]);
  EXPECT_FALSE(Form->WinePages->isTabVisible(5));
  EXPECT_EQ(Form->WinePages->currentWidget(), Form->TabSheetBodrel) << "the Bodrel page is active at design";

  const char* bodrelTabs[] = {"Search", "Winery", "Winemaker Notes", "Varietal Notes", "Notes 1",
                              "Notes 2", "Log",    "Winery Website",  "Web Search"};
  const char* addWineTabs[] = {"Search", "Winery", "Winemaker Notes", "Varietal Notes",
                               "Notes 1", "Notes 2", "Winery Website", "Web Search"};
  ASSERT_EQ(Form->BodrelNotesPages->count(), 9);
  ASSERT_EQ(Form->AddWineNotesPages->count(), 8);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Form->BodrelNotesPages->tabText(i), bodrelTabs[i]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Form->AddWineNotesPages->tabText(i), addWineTabs[i]);
  EXPECT_EQ(Form->BodrelNotesPages->widget(4)->objectName(), "BodrelNotes1TabSheet");
  EXPECT_EQ(Form->AddWineNotesPages->widget(2)->objectName(), "AddWineWinamekerTabSheet");
}

TEST_F(FormComposition, DesignStatesAreThoseTheProgramReliesOn) {
  for (const char* hidden : {"BodrelButtonMaturity", "ButtonAddwineMaturity", "ProgressBarKVL",
                             "MainButtonResumeKVLUpdate", "MainProgressBar", "PanelBodrelLabel", "sBodrelVariety2015",
                             "sAddWineVariety2015", "sBodrelWinery2015", "BodrelDateTimePicker0"}) {
    EXPECT_TRUE(Form->ControlAs<QWidget>(hidden)->isHidden()) << hidden;
  }
  for (const char* hidden : {"SpeedButtonWWW", "SpeedButtonViewWine", "SpeedButtonUpdate", "SpeedButtonDelete",
                             "SpeedButtonReports", "agsRacks1", "DroveledBodrelLOGfile1"}) {
    EXPECT_FALSE(Form->ControlAs<QAction>(hidden)->isVisible()) << hidden;
  }
  EXPECT_FALSE(Form->ControlAs<QAction>("SpeedButtonUndo")->isEnabled());
  EXPECT_FALSE(Form->ControlAs<QAction>("DroveledBodrelLOGfile1")->isEnabled());
  EXPECT_FALSE(Form->ControlAs<QWidget>("ButtonBodrelConsensus")->isEnabled());
  EXPECT_FALSE(Form->ControlAs<QWidget>("ButtonAddwineConsensus")->isEnabled());
  EXPECT_TRUE(Form->ControlAs<QAction>("MenuBodrelSmallFonts")->isChecked());
  EXPECT_FALSE(Form->ControlAs<QAction>("MainAddwineSmallFonts")->isChecked());

  // Type buttons: any number of them may be down.
  auto* red = Form->ControlAs<QToolButton>("ButtonBodrelRed");
  auto* white = Form->ControlAs<QToolButton>("ButtonBodrelWhite");
  red->click();
  white->click();
  EXPECT_TRUE(red->isChecked());
  EXPECT_TRUE(white->isChecked());
  red->click();
  EXPECT_FALSE(red->isChecked());

  EXPECT_EQ(Form->size(), QSize(1221, 729));
  EXPECT_EQ(Form->MainCoolBar->height(), 33);
  EXPECT_EQ(Form->PanelBottom->height(), 24);
  EXPECT_EQ(Form->PanelKVLProgressBar->width(), 240);
  EXPECT_EQ(Form->PanelProgressBars->width(), 240);
  EXPECT_EQ(Form->SplitterBodrel->handleWidth(), 5);
  EXPECT_EQ(Form->StringGridBodrelWines->columnCount(), 9);
  EXPECT_EQ(Form->StringGridAddWineWines->columnCount(), 8);
  EXPECT_TRUE(Form->StringGridBodrelWines->horizontalHeader()->sectionsMovable());
  EXPECT_EQ(Form->Timer1->interval(), 1000);
  EXPECT_EQ(Form->Timer1Sec->interval(), 1000);
  EXPECT_EQ(Form->Timer0p5Sec->interval(), 500);
}

struct TItem {
  const char* name;
  const char* caption;
  const char* shortcut;
};

void ExpectItems(QMenu* menu, const std::vector<TItem>& items) {
  std::vector<QAction*> actions;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) actions.push_back(a);
  }
  ASSERT_EQ(actions.size(), items.size()) << menu->objectName().toStdString();
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(actions[i]->objectName(), items[i].name);
    EXPECT_EQ(actions[i]->text(), items[i].caption) << items[i].name;
    EXPECT_EQ(actions[i]->shortcut(), QKeySequence(items[i].shortcut)) << items[i].name;
  }
}

TEST_F(FormComposition, MainMenuItemsInTheirOrderWithCaptionsAndShortcuts) {
  std::vector<QString> titles;
  for (QAction* a : Form->menuBar()->actions()) titles.push_back(a->text());
  EXPECT_EQ(titles, (std::vector<QString>{"&Bodrel", "&View", "&Sort", "&Tools", "R&ules", "&Help"}));

  ExpectItems(Form->FileMenu, {{"FileNewItem", "&New Bodrel...", "Ctrl+N"},
                               {"FileOpenItem", "&Open Bodrel...", "Ctrl+O"},
                               {"ReopenBodrelMenu", "&Reopen Bodrel...", ""},
                               {"OpenWebBodrel1", "&Web Bodrel...", ""},
                               {"CloseBodrel1", "&Close Bodrel", ""},
                               {"SaveBodrel1", "&Save Bodrel", "Ctrl+S"},
                               {"xSaveBodrelAs1", "Save Bodrel &As...", ""},
                               {"ExportBodreltoCSVfile1", "&Backup Bodrel to CSV file...", ""},
                               {"ImportBodrel1", "&Import Bodrel from...", ""},
                               {"RestoreBodrel1", "Restore from Backup CS&V File ...", ""},
                               {"ResetDefaultBodrelFolder1", "Set Bodrel &Folder to Factory Default", ""},
                               {"DeleteBodrelItem", "&Delete Bodrel...", ""},
                               {"FilePrintItem", "&Print a Report", "Ctrl+P"},
                               {"PrintBlankTags1", "Print Barcoded &Tags", "Ctrl+T"},
                               {"MenuBodrelSummary", "Bodrel S&ummary", ""},
                               {"FileExitItem", "E&xit", ""}});
  auto* import = Form->ControlAs<QMenu>("ImportBodrel1");
  ExpectItems(import, {{"ImportCSVfile", "&CSV file", ""},
                       {"TABfile", "&TAB file", ""},
                       {"DroveledBodrelLOGfile1", "&Droveled Bodrel LOG file", ""}});
  ExpectItems(Form->MenuView, {{"Bodrel1", "&Bodrel", ""},
                               {"WineClipboard1", "Wine Clipboar&d", ""},
                               {"WineReference1", "Wine &Guide", ""},
                               {"ViewSelectedWineInBrowser", "&Selected Wine In Browser", ""},
                               {"WineryMap1", "Winery Ma&p", ""},
                               {"FoodMatch1", "Match &Food and Wine...", ""},
                               {"BasicFieldsintopofpage1", "&Basic Fields in top of page", ""},
                               {"ExtendedFieldsintopofpage1", "&Extended Fields in top of page", ""},
                               {"Reports1", "&Reports...", ""},
                               {"BodrelContents1", "Bodrel C&ontents Graph", ""},
                               {"AddedtoBodrelGraph1", "Wines &Added to Bodrel Graph", ""},
                               {"DroveledfromBodrelGraph1", "Wines &Droveled from Bodrel Graph", ""},
                               {"AllWinesAddedorDroveledGraph1", "A&ll Wines Added or Droveled Graph", ""},
                               {"BodrelTimelineGraph1", "Bodrel &Timeline Graph", ""},
                               {"MaturityCurveGraph1", "&Maturity Curve Graph", ""},
                               {"Refresh1", "Refres&h", ""}});
  ExpectItems(Form->MenuSort, {{"SortBodrelbyMultipleFields1", "&Sort Bodrel by Multiple Fields..", ""},
                               {"ResortBodrel1", "&Re-Sort Bodrel by ...", ""},
                               {"Winery2", "&Winery", ""},
                               {"Label6", "&Label", ""},
                               {"Varietal1", "&Varietal", ""},
                               {"Region2", "Re&gion", ""},
                               {"Vintage2", "V&intage", ""},
                               {"PeakYear2", "&Peak Year", ""},
                               {"ValueGuide2", "V&alue Guide", ""},
                               {"WineMerit2", "Wi&ne Merit", ""},
                               {"WineType2", "Win&e Type", ""},
                               {"BottlePrice2", "&Bottle Price", ""},
                               {"Purchased2", "Pur&chased", ""},
                               {"otalBottles1", "&Total Bottles", ""},
                               {"UserField1Location1", "&User Field 1 (Location)", ""},
                               {"UserField2BottleSize1", "User &Field 2 (Bottle Size)", ""},
                               {"UserField31", "User Fiel&d 3", ""},
                               {"ag1", "Ta&g", ""}});
  ExpectItems(Form->ControlAs<QMenu>("ResortBodrel1"),
              {{"ReSortMenu1", "&1", ""}, {"ReSortMenu2", "&2", ""}, {"ReSortMenu3", "&3", ""},
               {"ReSortMenu4", "&4", ""}, {"ReSortMenu5", "&5", ""}, {"ReSortMenu6", "&6", ""},
               {"ReSortMenu7", "&7", ""}, {"ReSortMenu8", "&8", ""}, {"ReSortMenu9", "&9", ""},
               {"ClearReSortBodrelList1", "&Clear Re-Sort List", ""}});
  ExpectItems(Form->MenuTools,
              {{"Loadcountrydatabase1", "&Load another country database", ""},
               {"MenuRemoveEntriesWithZeroStock", "&Remove Entries With Zero Stock", ""},
               {"MenuMoveEntriesWithZeroStock", "&Move Entries With Zero Stock To Bodrel ...", ""},
               {"MoveAllEntriestoBodrel1", "Mo&ve All Entries to Bodrel ...", ""},
               {"Recalulatevalueofwinestoajustforinflationandwinematurity1",
                "Recalculate Wine &Values to Adjust For Inflation and Wine Maturity", ""},
               {"UpdateBodrel1", "&Update Bodrel Wine Information From Wine Guide", ""},
               {"Allocate1", "Allocate a Unique &Tag Number to Every Bottle", ""},
               {"AllocateaUniqueRackLocationtoEveryBottle1", "Allocate a Unique Rack &Location to Every Bottle", ""},
               {"AllocateaUniqueSKUtoeachrecord1", "Allocate a Unique S&KU to Each Record", ""},
               {"RemoveRackOrTagInformation", "Remove Bottle Tag or Ra&ck Information ...", ""},
               {"BarcodeWizard", "&Barcode Wizard", ""},
               {"ShowAllOptionalPrompts1", "Show &All Optional Reminders", ""},
               {"HideAllOptionalPrompts1", "&Hide All Optional Reminders", ""},
               {"Preferences1", "&Options", ""}});
  ExpectItems(Form->MenuHelp, {{"HelpContentsItem", "&Contents", ""},
                               {"WhatsNew1", "&Whats New", ""},
                               {"GettingStarted1", "&Getting Started", ""},
                               {"RecreatetheSampleBodrel1", ".. Recreate &the Sample Bodrel", ""},
                               {"HowDoI", ".. How &Do I ...", ""},
                               {"WatchtheVideo", ".. Watch the &Video", ""},
                               {"Glossaryofwineterms1", "Glossar&y of Wine Terms", ""},
                               {"Wineinformation1", "Wine &Information", ""},
                               {"HelpAboutItem", "&About", ""},
                               {"ContactDrovel1", "Contact &Drovel", ""},
                               {"Checkwebforversionupdates", "Chec&k for updated version", ""}});
  // The reopen items are digits until the recent list fills them.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Form->ReopenMenu[i]->text(), QString("&%1").arg(i));
}

TEST_F(FormComposition, PopupMenusInTheirOrder) {
  ExpectItems(Form->MainPopupBodrelMenu,
              {{"AddtoWineClipboard1", "Add to Wine Clipboard", ""},
               {"ClearWineClipboard1", "Clear Wine Clipboard", ""},
               {"ViewWineClipboard1", "View Wine Clipboard", ""},
               {"MenuBodrelSort", "Sort Bodrel by This Column", ""},
               {"MenuBodrelSortby", "Sort Bodrel by ...", ""},
               {"MenuBodrelSmallFonts", "Small Fonts", ""},
               {"MenuBodrelAutofitcolumnwidth", "Autofit This Column Width", ""},
               {"MenuBodrelAutofitallcolumnwidths", "Autofit All Column Widths", ""},
               {"MenuBodrelInsertColumn", "Insert a Column ...", ""},
               {"MenuBodrelChangeColumn", "Change This Column", ""},
               {"MenuBodrelDeleteColumn", "Remove This Column", ""},
               {"MenuBodrelDefaultColumns", "Display Default Columns", ""},
               {"Transfer1bottleto1", "Move 1 Bottle to Bodrel ...", ""},
               {"MenuCopyRecordtoBodrel", "Copy All Bottles in This Record to Bodrel ...", ""},
               {"TransferThisRecordtoBodrel1", "Move All Bottles in This Record to Bodrel ...", ""},
               {"MoveThisRecordtoBodrel1", "Move This Record to Bodrel ...", ""},
               {"MenuBodrelDrovel", "Drovel a Bottle", ""},
               {"MenuBodrelDeleteRecord", "Delete This Record", ""},
               {"agsRacks1", "Tags and Racks", ""},
               {"PrintTagsForSelectedRecords", "Print Bottle Tags For Selected Records ...", ""}});
  ExpectItems(Form->MainPopupAddwineMenu,
              {{"AddtoWineClipboard2", "Add to Wine Clipboard", ""},
               {"ClearWineClipboard2", "Clear Wine Clipboard", ""},
               {"ViewWineClipboard2", "View Wine Clipboard", ""},
               {"MainAddwineSmallFonts", "Small Fonts", ""},
               {"MainAddwineAutofitThisColumnWidth", "Autofit This Column Width", ""},
               {"MainAddwineAutofitAllColumnWidths", "Autofit All Column Widths", ""},
               {"MainAddwineDisplayAllWines", "Display All Wines", ""}});
  ExpectItems(Form->PopupMenuRichEdit, {{"Undo1", "Undo", ""},
                                        {"PopupRichEditCut", "Cut", ""},
                                        {"PopupRichEditCopy", "Copy", ""},
                                        {"PopupRichEditPaste", "Paste", ""},
                                        {"PopupRichEditDelete", "Delete", ""},
                                        {"PopupRichEditSelectAll", "Select All", ""}});
}

TEST_F(FormComposition, ToolBarButtonsLeftToRightWithCaptionsAndHints) {
  struct TButton {
    const char* name;
    const char* caption;  // shown beside the glyph; empty: glyph only
    const char* hint;
  };
  const TButton buttons[] = {
      {"SpeedButtonNew", "", "Create a New Bodrel"},
      {"SpeedButtonOpen", "", "Open an Existing Bodrel"},
      {"SpeedButtonWebBodrel", "", "Web Bodrels"},
      {"MainPictureButton", "", "Link selected wine in Bodrel to image file"},
      {"ExportButton", "", "Backup this bodrel to a CSV file"},
      {"RestoreButton", "", "Restore bodrel from a CSV file"},
      {"PrintButton", "", "Print the current view (Clear all fields to print all wines)"},
      {"SpeedButtonReports", "", "Create or print a report or label"},
      {"RuleBtn", "", "Rules"},
      {"SpeedButtonSort", "", "Sort the bodrel"},
      {"SpeedButtonGraph", "", "Graphs of wines in your bodrel"},
      {"SpeedButtonUndo", "", "Can't Undo"},
      {"SpeedButtonClearMost", "", "Clear most wine selection fields - except Winery Name"},
      {"SpeedButtonClearAll", "Clear", "Clear all fields so you can enter more data"},
      {"SpeedButtonBarcode", "", "Add or Drovel bottles using the Barcode on the bottle, or wine tag"},
      {"SpeedButtonTags", "Tags && Racks", "Wine tags & Rack Locations"},
      {"SpeedButtonViewWine", "", "View Selected Wine In Browser"},
      {"SpeedButtonMap", "", "Winery Map"},
      {"SpeedButtonEmail", "", ""},
      {"SpeedButtonWWW", "", ""},
      {"SpeedButtonDrovelWww", "", ""},
      {"SpeedButtonAddAWine", "Next", "Add a wine to your bodrel"},
      {"SpeedButtonDrovelOrModify", "Drovel", "Drovel or modify a wine in your bodrel"},
      {"SpeedButtonUpdate", "Save", "Save changes to this wine"},
      {"SpeedButtonDelete", "Delete", "Remove this wine"},
  };
  std::vector<QAction*> actions;
  for (QAction* a : Form->MainCoolBar->actions()) {
    if (!a->objectName().isEmpty()) actions.push_back(a);
  }
  ASSERT_EQ(actions.size(), std::size(buttons));
  for (size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(actions[i]->objectName(), buttons[i].name);
    EXPECT_EQ(actions[i]->toolTip(), buttons[i].hint) << buttons[i].name;
    auto* b = qobject_cast<QToolButton*>(Form->MainCoolBar->widgetForAction(actions[i]));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(actions[i]->icon().isNull()) << buttons[i].name << " has a glyph";
    if (buttons[i].caption[0] != '\0') {
      EXPECT_EQ(actions[i]->text(), buttons[i].caption);
      EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << buttons[i].name;
    } else {
      EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << buttons[i].name;
    }
  }
  // The web search sits beside the pages' tabs, under the bar's right end.
  EXPECT_EQ(Form->WinePages->cornerWidget(Qt::TopRightCorner), Form->SearchWWWPanel);
  EXPECT_EQ(Form->SearchWWWPanel->size(), QSize(222, 22));
}

TEST_F(FormComposition, DialogsAreLargeEnoughToShowNameSizeTypeAndDate) {
  EXPECT_EQ(Form->NewDialog->windowTitle(), "Create a new Bodrel");
  EXPECT_EQ(Form->NewDialog->fileMode(), QFileDialog::AnyFile);
  EXPECT_EQ(Form->SaveDialog->windowTitle(), "Save As Bodrel");
  EXPECT_EQ(Form->SaveDialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(Form->SaveDialog->defaultSuffix(), "bxt");
  EXPECT_EQ(Form->SaveDialog->nameFilters(), QStringList{"Bodrel (*.bxt)"});
  for (QFileDialog* d : {Form->OpenDialog, Form->NewDialog, Form->SaveDialog}) {
    EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
    // One question about replacing a file, the program's own.
    EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(d->viewMode(), QFileDialog::Detail);
    EXPECT_GE(d->width(), 900);
    EXPECT_GE(d->height(), 560);
  }
  EXPECT_EQ(Form->PrefColorDialog->currentColor(), QColor(Qt::white));
}

TEST(SmallControls, MultilineButtonTurnsItsWrapCharacterIntoLineBreaks) {
  TSpeedButtonMultiline button;
  button.SetCaption("Suggest~Alternate~Wines");
  button.SetWordWrapChar('~');
  EXPECT_EQ(button.text(), "Suggest~Alternate~Wines") << "no wrapping until it is switched on";
  button.SetWordWrap(true);
  EXPECT_EQ(button.text(), "Suggest\nAlternate\nWines");
  EXPECT_EQ(button.Caption(), "Suggest~Alternate~Wines");
  button.SetWordWrap(false);
  EXPECT_EQ(button.text(), "Suggest~Alternate~Wines");

  button.SetWordWrap(true);
  button.setText("touched");
  button.SetCaption("Suggest~Alternate~Wines");
  EXPECT_EQ(button.text(), "touched") << "an equal caption leaves the shown text alone";
  QResizeEvent resize(QSize(80, 40), button.size());
  QApplication::sendEvent(&button, &resize);
  EXPECT_EQ(button.text(), "Suggest\nAlternate\nWines") << "a resize shows the caption again";

  button.SetWordWrapChar(0);
  EXPECT_EQ(button.WordWrapChar(), ' ');
  EXPECT_FALSE(button.WordWrap());

  TSpeedButtonMultiline fresh;
  fresh.SetWordWrapChar(0);
  EXPECT_EQ(fresh.WordWrapChar(), 0) << "0 on a fresh button is no change";
}

TEST_F(FormComposition, TabSheetOperationsReadAndSetThePages) {
  EXPECT_EQ(TabActivePage(Form->WinePages), Form->TabSheetBodrel);
  EXPECT_EQ(TabActivePageIndex(Form->WinePages), 1);
  EXPECT_FALSE(TabIsVisible(Form->TabSheetWriter));
  TabSetVisible(Form->TabSheetWriter, true);
  EXPECT_TRUE(TabIsVisible(Form->TabSheetWriter));
  EXPECT_EQ(TabPagesOf(Form->ControlAs<QWidget>("BodrelNotes1TabSheet")), Form->BodrelNotesPages);
  EXPECT_EQ(TabPagesOf(Form->sBodrelBottles), nullptr);
  QTabWidget empty;
  EXPECT_EQ(TabActivePage(&empty), nullptr);
}

}  // namespace
}  // namespace drovel::test

/*
 * Builds the main window in code and hands what the user does to the DoMain routines. The
 * constructor makes menus, tool bar, tab pages, bottom panel and dialogs, then indexes the
 * controls by object name and last connects them, since part of the wiring finds its controls
 * through that index. The Bodrel and Add Wine pages come from the same building functions, fed
 * with two tables of names. Qt signals are connected directly; events without a signal go through
 * a table filled by On and read in eventFilter, where a routine can swallow the event.
 */
#include "mainwindow/ui/fMAIN.h"

#include <QToolTip>
#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/SystemPath.h"
#include "common/Text1252.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridCommands.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/ui/DoMainForm.h"
#include "mainwindow/ui/Labels.h"
#include "mainwindow/ui/MainControls.h"
#include "mainwindow/ui/MainGlyphs.h"
#include "mainwindow/ui/WineGridView.h"

namespace drovel {

namespace {

// The object name is more than a label: CollectControls indexes the controls by it and several
// routines receive it to tell which control spoke. With a null parent the new object has no owner
// until a tab widget, layout or splitter adopts it.
template <typename T>
T* Make(QWidget* parent, const QString& name) {
  auto* w = new T(parent);
  w->setObjectName(name);
  return w;
}

QLabel* Caption(QWidget* parent, const QString& name, const QString& text) {
  auto* l = Make<QLabel>(parent, name);
  l->setText(text);
  return l;
}

// Gives the look of a link: underline, hand cursor and hint. It connects nothing; the caller or a
// Wire function has to attach a routine to Clicked.
TClickLabel* Link(QWidget* parent, const QString& name, const QString& text, const QString& hint = {}) {
  auto* l = Make<TClickLabel>(parent, name);
  l->setText(text);
  QFont f = l->font();
  f.setUnderline(true);
  l->setFont(f);
  l->setCursor(Qt::PointingHandCursor);
  l->setToolTip(hint);
  return l;
}

// The text is set before anything is connected, so no change routine runs for it. A width of 0
// leaves the size to the layout.
QLineEdit* Edit(QWidget* parent, const QString& name, const QString& text, int maxLength, const QString& hint,
                int width = 0) {
  auto* e = Make<QLineEdit>(parent, name);
  e->setText(text);
  e->setMaxLength(maxLength);
  e->setToolTip(hint);
  if (width > 0) e->setFixedWidth(width);
  return e;
}

// The combo is made editable before lineEdit() is used, because a combo that is not editable has
// none. NoInsert keeps text typed and confirmed with Enter from being added to the list.
TMainCombo* Combo(QWidget* parent, const QString& name, const QString& hint, int maxLength, bool sorted) {
  auto* c = Make<TMainCombo>(parent, name);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(15);
  c->setToolTip(hint);
  c->lineEdit()->setMaxLength(maxLength);
  // Sorted lists keep their entries in order as they are filled.
  c->setProperty("sorted", sorted);
  return c;
}

// Sets no length limit: the name boxes add theirs of 79 afterwards, and the option edits keep Qt's
// default of 32767.
TLookupEdit* Lookup(QWidget* parent, const QString& name, const QString& hint) {
  auto* e = Make<TLookupEdit>(parent, name);
  e->setToolTip(hint);
  return e;
}

TSpinButton* Spin(QWidget* parent, const QString& name, const QString& hint = {}) {
  auto* s = Make<TSpinButton>(parent, name);
  s->setToolTip(hint);
  return s;
}

// The glyph is painted at MainGlyph's default of 24 pixels and shown at 20; a caller may lower the
// shown size again, as the tag button beside the barcode does with 16.
QToolButton* GlyphButton(QWidget* parent, const QString& name, const QString& glyph, const QString& hint) {
  auto* b = Make<QToolButton>(parent, name);
  b->setIcon(MainGlyph(glyph));
  b->setIconSize(QSize(20, 20));
  b->setAutoRaise(true);
  b->setToolTip(hint);
  return b;
}

QFrame* LinePanel(QWidget* parent, const QString& name) {
  auto* f = Make<QFrame>(parent, name);
  f->setFrameShape(QFrame::VLine);
  f->setFrameShadow(QFrame::Sunken);
  f->setFixedWidth(4);
  return f;
}

// A number box with its spin button beside it.
QWidget* WithSpin(QWidget* parent, QLineEdit* edit, TSpinButton* spin) {
  auto* box = new QWidget(parent);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(1);
  // Edit and spin button were made on another widget; they move into the box, which from then on
  // owns them. The stretch at the end holds the pair to the left when the grid column is wider.
  edit->setParent(box);
  spin->setParent(box);
  h->addWidget(edit);
  h->addWidget(spin);
  h->addStretch();
  return box;
}

// The columns are set before the view is made, because the view's constructor applies the grid's
// widths to the columns it finds. The view has no parent here and is adopted by the page's
// splitter. The grid logic must outlive the view, which keeps a reference to it.
TWineGridView* WineGrid(TWineGrid& logic, const QString& name, int columns, const QString& hint) {
  logic.SetColCount(columns);
  auto* g = new TWineGridView(logic);
  g->setObjectName(name);
  g->setToolTip(hint);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One current row; the rows selected together are painted by the grid's
  // own colouring (the multi-selection of the logic).
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  // Both grids start with movable columns; WireGrid turns this off again for the Add Wine grid and
  // gives the Bodrel grid its handling of a move.
  g->horizontalHeader()->setSectionsMovable(true);
  g->setContextMenuPolicy(Qt::CustomContextMenu);
  g->setMouseTracking(true);
  return g;
}

// A menu item; its triggering runs the routine.
QAction* Item(QMenu* menu, const char* name, const char* caption, void (*routine)(),
              const QKeySequence& shortcut = {}) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(name);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  // The action is both sender and context, so the connection ends with it. The lambda drops the
  // checked flag that triggered carries, since the routines take no arguments.
  QObject::connect(a, &QAction::triggered, a, [routine] { routine(); });
  return a;
}

// A submenu and the action that opens it get the same name. CollectControls stores menus after the
// general pass, so looking the name up gives the menu and not its action.
QMenu* SubMenu(QMenu* menu, const char* name, const char* caption) {
  QMenu* sub = menu->addMenu(QString::fromUtf8(caption));
  sub->setObjectName(name);
  sub->menuAction()->setObjectName(name);
  return sub;
}

void Separator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); }

// The first byte a key press types, in the stored encoding; 0 for none.
char KeyChar(QEvent* event) {
  // The event must be a key event, as the cast is not checked. Arrows, function keys and the like
  // carry no text and give 0, which KeyPress takes as nothing typed and lets through.
  const QString text = static_cast<QKeyEvent*>(event)->text();
  if (text.isEmpty()) return 0;
  const std::string bytes = FromQString(text.left(1));
  return bytes.empty() ? 0 : bytes[0];
}

// Folds Qt's separate sets of modifier keys and mouse buttons into the one bit set the routines
// expect. Several bits can be set at once: a left click with Ctrl held gives ssCtrl and ssLeft.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

// For mouse events alone, as the cast is not checked. On a release buttons() no longer holds the
// button that caused the event, so button() is added to keep it in the result.
TShiftState ShiftOf(QEvent* event) {
  auto* m = static_cast<QMouseEvent*>(event);
  return ShiftOf(m->modifiers(), m->buttons() | m->button());
}

// Reads the name at the moment of the call. The wiring stores the result by value in its lambdas,
// so a control renamed later would still report its old name.
std::string NameOf(const QObject* o) { return FromQString(o->objectName()); }

}  // namespace

// The order matters. CollectControls scans what the Build functions have made, so it follows all
// of them; WireEvents and WireDetailsEvents look some controls up by name, so they follow
// CollectControls. Connecting last also means that texts set and pages chosen during building do
// not reach the connected routines.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  MainInstallView(this);
  setObjectName("MainForm");
  resize(1221, 729);
  setAcceptDrops(true);
  // Without tracking a widget reports mouse moves only while a button is held. The central widget
  // below covers most of the window and needs it too, so that plain moves over it can reach
  // mouseMoveEvent.
  setMouseTracking(true);

  BuildMenus();
  BuildToolBar();
  BuildPopupMenus();

  auto* central = new QWidget(this);
  central->setMouseTracking(true);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);

  WinePages = Make<QTabWidget>(central, "WinePages");
  WinePages->tabBar()->setMouseTracking(true);
  centralLayout->addWidget(WinePages, 1);

  // The web search sits under the right end of the tool bar, beside the tabs.
  SearchWWWPanel = Make<QFrame>(WinePages, "SearchWWWPanel");
  SearchWWWPanel->setFixedSize(222, 22);
  auto* web = new QHBoxLayout(SearchWWWPanel);
  web->setContentsMargins(0, 0, 0, 0);
  web->setSpacing(2);
  SearchWWWButton = Make<QToolButton>(SearchWWWPanel, "SearchWWWButton");
  SearchWWWButton->setAutoRaise(true);
  SearchWWWButton->setIcon(MainGlyph("Search", 16));
  SearchWWWButton->setToolTip("Search for this wine on the internet");
  SearchWWWCombo = Make<QComboBox>(SearchWWWPanel, "SearchWWWCombo");
  SearchWWWCombo->setMaxVisibleItems(30);
  SearchWWWCombo->setMinimumWidth(190);
  SearchWWWCombo->setToolTip(
      "Search for a wine on the internet (You may need to subscribe to the specific site to access their "
      "information)");
  web->addWidget(SearchWWWButton);
  web->addWidget(SearchWWWCombo, 1);
  // As the corner widget it shares the row of the tabs, which is why the panel was fixed to a
  // height of 22 and its glyph drawn at 16.
  WinePages->setCornerWidget(SearchWWWPanel, Qt::TopRightCorner);

  // The order of these calls fixes the tab indexes: 0 search, 1 Bodrel, 2 Add Wine, 3 winery
  // website, 4 web search, 5 writer. The details pages take their own index as argument, and the
  // two calls after the writer page use plain numbers, so a page put in between would shift them.
  BuildSearchPage();
  BuildDetailsPage(1);
  BuildDetailsPage(2);
  TabSheetWineryBrowser = Make<QWidget>(nullptr, "TabSheetWineryBrowser");
  WinePages->addTab(TabSheetWineryBrowser, "Winery Website");
  TabSheetSearchResults = Make<QWidget>(nullptr, "TabSheetSearchResults");
  WinePages->addTab(TabSheetSearchResults, "Web Search");
  BuildWriterPage();
  // The tab is hidden, not removed: the writer page stays in the tab widget at index 5 and its
  // controls can still be found by name.
  WinePages->setTabVisible(5, false);
  // Chosen while currentChanged is still unconnected, so DoMainWinePagesChange does not run for
  // it.
  WinePages->setCurrentIndex(1);

  BuildBottomPanel();
  BuildDialogs();
  // The panel was made without a parent and gets one when the layout joins the window. The pages
  // have stretch 1 and the panel a fixed height, so extra height goes to the pages.
  centralLayout->addWidget(PanelBottom);
  setCentralWidget(central);

  // The timers get an interval and the window as owner here but are not started. Their timeouts
  // are connected in WireEvents.
  Timer1 = Make<QTimer>(nullptr, "Timer1");
  Timer1->setParent(this);
  Timer1->setInterval(1000);
  Timer1Sec = Make<QTimer>(nullptr, "Timer1Sec");
  Timer1Sec->setParent(this);
  Timer1Sec->setInterval(1000);
  Timer0p5Sec = Make<QTimer>(nullptr, "Timer0p5Sec");
  Timer0p5Sec->setParent(this);
  Timer0p5Sec->setInterval(500);

  CollectControls();
  WireEvents();
  WireDetailsEvents();
  LabelRememberDesignedPanel();
}

// The child controls are destroyed by the base class, after this class's own members are gone. A
// filter or a destroyed connection left in place would then reach for events_ when it no longer
// exists, so both are taken off first.
TMainForm::~TMainForm() {
  // The controls go after this part of the form: they must find no table.
  for (auto it = events_.keyBegin(); it != events_.keyEnd(); ++it) {
    (*it)->removeEventFilter(this);
    disconnect(*it, &QObject::destroyed, this, nullptr);
  }
  // Emptied after the loop and not inside it, since the loop walks over the keys of this same
  // table.
  events_.clear();
  // Runs while the controls still stand, as they are destroyed later by the base class.
  DoMainFormDestroy();
  // The installed view is removed if it is this window; another window that has taken the place in
  // the meantime keeps it.
  if (MainForm == this) MainRemoveView();
}

// A step of its own that the constructor does not take: it is meant for a window that is already
// built and wired.
void TMainForm::FormCreate() { DoMainFormCreate(); }

// Searches the bar itself and not the name index, because BuildToolBar needs it before
// CollectControls has run. It gives null for an unknown name, and the callers there use the result
// unchecked, so their names must match the button tables exactly.
QAction* TMainForm::ToolAction(const QString& name) const {
  for (QAction* a : MainCoolBar->actions()) {
    if (a->objectName() == name) return a;
  }
  return nullptr;
}

// Refills the index from scratch; a control made after this call is not found until it runs again.
// In the first pass the first object of a name wins, as Qt's inner widgets may carry names too and
// share them. The passes for menus and tool bar actions insert without that test and replace what
// was stored.
void TMainForm::CollectControls() {
  controls_.clear();
  for (QObject* o : findChildren<QObject*>()) {
    if (!o->objectName().isEmpty() && !controls_.contains(o->objectName())) controls_.insert(o->objectName(), o);
  }
  // A menu is reached by its own name, an action of the tool bar by its
  // button's name.
  for (QMenu* m : findChildren<QMenu*>()) {
    if (!m->objectName().isEmpty()) controls_.insert(m->objectName(), m);
  }
  for (QAction* a : MainCoolBar->actions()) {
    if (!a->objectName().isEmpty()) controls_.insert(a->objectName(), a);
  }
}

// ---- Menus

void TMainForm::BuildMenus() {
  // An ampersand in a caption marks the letter that works with Alt. Menus kept in members are used
  // again by other code of the window; plain items are owned by their menu and reached through
  // their object names.
  FileMenu = menuBar()->addMenu("&Bodrel");
  FileMenu->setObjectName("FileMenu");
  Item(FileMenu, "FileNewItem", "&New Bodrel...", DoMainFileNew, QKeySequence("Ctrl+N"));
  FileOpenItem = Item(FileMenu, "FileOpenItem", "&Open Bodrel...", DoMainFileOpen, QKeySequence("Ctrl+O"));
  ReopenBodrelMenu = SubMenu(FileMenu, "ReopenBodrelMenu", "&Reopen Bodrel...");
  // Ten places numbered 0 to 9, hidden until there is a file to show in them. Each lambda holds
  // its own copy of i, so the fourth place calls DoMainReopenMenuClick(3) whatever its caption is
  // changed to.
  for (int i = 0; i < 10; ++i) {
    ReopenMenu[i] = ReopenBodrelMenu->addAction(QString("&%1").arg(i));
    ReopenMenu[i]->setObjectName(QString("ReopenMenu%1").arg(i));
    ReopenMenu[i]->setVisible(false);
    connect(ReopenMenu[i], &QAction::triggered, this, [i] { DoMainReopenMenuClick(i); });
  }
  Separator(ReopenBodrelMenu, "ReopenLine");
  Item(ReopenBodrelMenu, "ClearBodrelHistory2", "Clear Bodrel History", DoMainClearBodrelHistory2Click);
  Item(FileMenu, "OpenWebBodrel1", "&Web Bodrel...", DoMainOpenWebBodrel1Click);
  Item(FileMenu, "CloseBodrel1", "&Close Bodrel", DoMainCloseBodrel1Click);
  Separator(FileMenu, "FileLine1");
  Item(FileMenu, "SaveBodrel1", "&Save Bodrel", DoMainSaveBodrel1Click, QKeySequence("Ctrl+S"));
  Item(FileMenu, "xSaveBodrelAs1", "Save Bodrel &As...", DoMainFileSaveAs);
  Separator(FileMenu, "FileLine2");
  Item(FileMenu, "ExportBodreltoCSVfile1", "&Backup Bodrel to CSV file...", DoMainExportClick);
  QMenu* import = SubMenu(FileMenu, "ImportBodrel1", "&Import Bodrel from...");
  Item(import, "ImportCSVfile", "&CSV file", DoMainImportCSVfileClick);
  Item(import, "TABfile", "&TAB file", DoMainTABfileClick);
  // Made under its name like the others but both hidden and disabled, so it can neither be seen
  // nor triggered from the menu.
  QAction* log = Item(import, "DroveledBodrelLOGfile1", "&Droveled Bodrel LOG file", DoMainDroveledBodrelLOGfile1Click);
  log->setVisible(false);
  log->setEnabled(false);
  Item(FileMenu, "RestoreBodrel1", "Restore from Backup CS&V File ...", DoMainRestoreBodrel1Click);
  Separator(FileMenu, "FileLine3");
  Item(FileMenu, "ResetDefaultBodrelFolder1", "Set Bodrel &Folder to Factory Default",
       DoMainResetDefaultBodrelFolder1Click);
  Item(FileMenu, "DeleteBodrelItem", "&Delete Bodrel...", DoMainDeleteBodrelItemClick);
  Separator(FileMenu, "FileLine4");
  Item(FileMenu, "FilePrintItem", "&Print a Report", DoMainFilePrint, QKeySequence("Ctrl+P"));
  Item(FileMenu, "PrintBlankTags1", "Print Barcoded &Tags", DoMainPrintBlankTags1Click, QKeySequence("Ctrl+T"));
  Item(FileMenu, "MenuBodrelSummary", "Bodrel S&ummary", DoMainMenuBodrelSummaryClick);
  Separator(FileMenu, "FileLine5");
  FileExitItem = Item(FileMenu, "FileExitItem", "E&xit", DoMainFileExit);

  MenuView = menuBar()->addMenu("&View");
  MenuView->setObjectName("MenuView");
  Item(MenuView, "Bodrel1", "&Bodrel", DoMainBodrel1Click);
  Item(MenuView, "WineClipboard1", "Wine Clipboar&d", DoMainWineClipboard1Click);
  Item(MenuView, "WineReference1", "Wine &Guide", DoMainWineReference1Click);
  Separator(MenuView, "ViewLine1");
  Item(MenuView, "ViewSelectedWineInBrowser", "&Selected Wine In Browser", DoMainViewSelectedWineInBrowserClick);
  Item(MenuView, "WineryMap1", "Winery Ma&p", DoMainWineryMap1Click);
  Item(MenuView, "FoodMatch1", "Match &Food and Wine...", DoMainFoodMatch1Click);
  Separator(MenuView, "ViewLine2");
  Item(MenuView, "BasicFieldsintopofpage1", "&Basic Fields in top of page", DoMainBasicFieldsintopofpage1Click);
  Item(MenuView, "ExtendedFieldsintopofpage1", "&Extended Fields in top of page",
       DoMainExtendedFieldsintopofpage1Click);
  Separator(MenuView, "ViewLine3");
  Item(MenuView, "Reports1", "&Reports...", DoMainReports1Click);
  Separator(MenuView, "ViewLine4");
  Item(MenuView, "BodrelContents1", "Bodrel C&ontents Graph", DoMainBodrelContents1Click);
  Item(MenuView, "AddedtoBodrelGraph1", "Wines &Added to Bodrel Graph", DoMainAddedtoBodrelGraph1Click);
  Item(MenuView, "DroveledfromBodrelGraph1", "Wines &Droveled from Bodrel Graph",
       DoMainDroveledfromBodrelGraph1Click);
  Item(MenuView, "AllWinesAddedorDroveledGraph1", "A&ll Wines Added or Droveled Graph",
       DoMainAllWinesAddedorDroveledGraph1Click);
  Item(MenuView, "BodrelTimelineGraph1", "Bodrel &Timeline Graph", DoMainBodrelTimelineGraph1Click);
  // Made by hand because Item takes routines without arguments. DoMainMaturityCurveGraph1Click is
  // given the name of what called it, as the maturity buttons of the two details pages share it in
  // WireDetailsButtons.
  QAction* maturity = MenuView->addAction("&Maturity Curve Graph");
  maturity->setObjectName("MaturityCurveGraph1");
  connect(maturity, &QAction::triggered, this, [] { DoMainMaturityCurveGraph1Click("MaturityCurveGraph1"); });
  Separator(MenuView, "ViewLine5");
  Item(MenuView, "Refresh1", "Refres&h", DoMainRefresh1Click);

  MenuSort = menuBar()->addMenu("&Sort");
  MenuSort->setObjectName("MenuSort");
  Item(MenuSort, "SortBodrelbyMultipleFields1", "&Sort Bodrel by Multiple Fields..", DoMainMultipleFieldSortClick);
  QMenu* resort = SubMenu(MenuSort, "ResortBodrel1", "&Re-Sort Bodrel by ...");
  // Captions and names count from 1 but the routine counts from 0: the item "&3", named
  // ReSortMenu3, calls DoMainReSortClick(2). The reopen list above starts at 0 in both.
  for (int n = 1; n <= 9; ++n) {
    QAction* a = resort->addAction(QString("&%1").arg(n));
    a->setObjectName(QString("ReSortMenu%1").arg(n));
    connect(a, &QAction::triggered, this, [n] { DoMainReSortClick(n - 1); });
  }
  Separator(resort, "ReSortLine");
  Item(resort, "ClearReSortBodrelList1", "&Clear Re-Sort List", DoMainClearReSortBodrelList1Click);
  Separator(MenuSort, "SortLine1");
  // Name and routine do not follow from each other: Winery2 runs DoMainWinery1Click and ag1 runs
  // DoMainTagClick. The function pointer decides what happens; the name serves for looking the
  // item up, so changing one does not change the other.
  Item(MenuSort, "Winery2", "&Winery", DoMainWinery1Click);
  Item(MenuSort, "Label6", "&Label", DoMainLabel1Click);
  Item(MenuSort, "Varietal1", "&Varietal", DoMainVariety1Click);
  Item(MenuSort, "Region2", "Re&gion", DoMainRegion1Click);
  Item(MenuSort, "Vintage2", "V&intage", DoMainVintage1Click);
  Item(MenuSort, "PeakYear2", "&Peak Year", DoMainPeakYear1Click);
  Item(MenuSort, "ValueGuide2", "V&alue Guide", DoMainValueGuide1Click);
  Item(MenuSort, "WineMerit2", "Wi&ne Merit", DoMainWineMerit1Click);
  Item(MenuSort, "WineType2", "Win&e Type", DoMainWineType1Click);
  Item(MenuSort, "BottlePrice2", "&Bottle Price", DoMainBottlePrice1Click);
  Item(MenuSort, "Purchased2", "Pur&chased", DoMainPurchased1Click);
  Item(MenuSort, "otalBottles1", "&Total Bottles", DoMainTotalBottles1Click);
  Item(MenuSort, "UserField1Location1", "&User Field 1 (Location)", DoMainLocation1Click);
  Item(MenuSort, "UserField2BottleSize1", "User &Field 2 (Bottle Size)", DoMainBottleSize1Click);
  Item(MenuSort, "UserField31", "User Fiel&d 3", DoMainUserField3Click);
  Item(MenuSort, "ag1", "Ta&g", DoMainTagClick);

  MenuTools = menuBar()->addMenu("&Tools");
  MenuTools->setObjectName("MenuTools");
  Item(MenuTools, "Loadcountrydatabase1", "&Load another country database", DoMainLoadcountrydatabase1Click);
  Separator(MenuTools, "ToolsLine1");
  Item(MenuTools, "MenuRemoveEntriesWithZeroStock", "&Remove Entries With Zero Stock",
       DoMainMenuRemoveEntriesWithZeroStockClick);
  Item(MenuTools, "MenuMoveEntriesWithZeroStock", "&Move Entries With Zero Stock To Bodrel ...",
       DoMainMenuMoveEntriesWithZeroStockClick);
  Item(MenuTools, "MoveAllEntriestoBodrel1", "Mo&ve All Entries to Bodrel ...", DoMainMoveAllEntriestoBodrel1Click);
  Item(MenuTools, "Recalulatevalueofwinestoajustforinflationandwinematurity1",
       "Recalculate Wine &Values to Adjust For Inflation and Wine Maturity",
       DoMainRecalulatevalueofwinestoajustforinflationandwinematurity1Click);
  Item(MenuTools, "UpdateBodrel1", "&Update Bodrel Wine Information From Wine Guide", DoMainUpdateBodrel1Click);
  Separator(MenuTools, "ToolsLine2");
  Item(MenuTools, "Allocate1", "Allocate a Unique &Tag Number to Every Bottle", DoMainAllocate1Click);
  Item(MenuTools, "AllocateaUniqueRackLocationtoEveryBottle1", "Allocate a Unique Rack &Location to Every Bottle",
       DoMainAllocateaUniqueRackLocationtoEveryBottle1Click);
  Item(MenuTools, "AllocateaUniqueSKUtoeachrecord1", "Allocate a Unique S&KU to Each Record",
       DoMainAllocateaUniqueSKUtoeachrecord1Click);
  Item(MenuTools, "RemoveRackOrTagInformation", "Remove Bottle Tag or Ra&ck Information ...",
       DoClearTagsShowDialog);
  Separator(MenuTools, "ToolsLine3");
  Item(MenuTools, "BarcodeWizard", "&Barcode Wizard", DoMainBarcodeWizardClick);
  Separator(MenuTools, "ToolsLine4");
  Item(MenuTools, "ShowAllOptionalPrompts1", "Show &All Optional Reminders", DoMainShowAllOptionalPrompts1Click);
  Item(MenuTools, "HideAllOptionalPrompts1", "&Hide All Optional Reminders", DoMainHideAllOptionalPrompts1Click);
  Separator(MenuTools, "ToolsLine5");
  Item(MenuTools, "Preferences1", "&Options", DoMainPreferences1Click);

  // An action placed straight in the menu bar, not a menu: a click on it runs the routine at once
  // and nothing drops down.
  MenuRules = menuBar()->addAction("R&ules");
  MenuRules->setObjectName("MenuRules");
  connect(MenuRules, &QAction::triggered, this, [] { DoMainMenuRulesClick(); });

  MenuHelp = menuBar()->addMenu("&Help");
  MenuHelp->setObjectName("MenuHelp");
  Item(MenuHelp, "HelpContentsItem", "&Contents", DoMainHelpContents);
  Item(MenuHelp, "WhatsNew1", "&Whats New", DoMainWhatsNew1Click);
  Item(MenuHelp, "GettingStarted1", "&Getting Started", DoMainGettingStarted1Click);
  Item(MenuHelp, "RecreatetheSampleBodrel1", ".. Recreate &the Sample Bodrel", DoMainRecreatetheSampleBodrel1Click);
  Item(MenuHelp, "HowDoI", ".. How &Do I ...", DoMainHowDoIClick);
  Item(MenuHelp, "WatchtheVideo", ".. Watch the &Video", DoMainWatchtheVideoClick);
  Separator(MenuHelp, "HelpLine1");
  Item(MenuHelp, "Glossaryofwineterms1", "Glossar&y of Wine Terms", DoMainHelpGlossary);
  Item(MenuHelp, "Wineinformation1", "Wine &Information", DoMainHelpInformation);
  Separator(MenuHelp, "HelpLine2");
  Item(MenuHelp, "HelpAboutItem", "&About", DoMainHelpAbout);
  Item(MenuHelp, "ContactDrovel1", "Contact &Drovel", DoMainContactDrovel1Click);
  Item(MenuHelp, "Checkwebforversionupdates", "Chec&k for updated version", DoMainCheckwebforversionupdatesClick);
}

void TMainForm::BuildPopupMenus() {
  // The window owns the popup menus. The two grid menus are opened in WireGrid, after a routine
  // has prepared them for the place that was clicked.
  MainPopupBodrelMenu = Make<QMenu>(this, "MainPopupBodrelMenu");
  QMenu* b = MainPopupBodrelMenu;
  Item(b, "AddtoWineClipboard1", "Add to Wine Clipboard", DoMainAddtoWineClipboard1Click);
  Item(b, "ClearWineClipboard1", "Clear Wine Clipboard", DoMainClearWineClipboard1Click);
  Item(b, "ViewWineClipboard1", "View Wine Clipboard", DoMainViewWineClipboard1Click);
  Separator(b, "MainPopupBodrelLine1");
  Item(b, "MenuBodrelSort", "Sort Bodrel by This Column", DoMainMenuBodrelSortClick);
  Item(b, "MenuBodrelSortby", "Sort Bodrel by ...", DoMainMenuBodrelSortbyClick);
  Separator(b, "MainPopupBodrelLine2");
  QAction* small = Item(b, "MenuBodrelSmallFonts", "Small Fonts", DoMainMenuBodrelSmallFontsClick);
  // The Bodrel grid's menu starts with Small Fonts ticked, the Add Wine one without. Setting the
  // tick from code does not trigger the action, so the routine does not run here; a click flips
  // the tick first and then runs it.
  small->setCheckable(true);
  small->setChecked(true);
  Item(b, "MenuBodrelAutofitcolumnwidth", "Autofit This Column Width", DoMainMenuBodrelAutofitcolumnwidthClick);
  Item(b, "MenuBodrelAutofitallcolumnwidths", "Autofit All Column Widths",
       DoMainMenuBodrelAutofitallcolumnwidthsClick);
  Separator(b, "MainPopupBodrelLine3");
  Item(b, "MenuBodrelInsertColumn", "Insert a Column ...", DoMainMenuBodrelInsertColumnClick);
  Item(b, "MenuBodrelChangeColumn", "Change This Column", DoMainMenuBodrelChangeColumnClick);
  Item(b, "MenuBodrelDeleteColumn", "Remove This Column", DoMainMenuBodrelDeleteColumnClick);
  Item(b, "MenuBodrelDefaultColumns", "Display Default Columns", DoMainMenuBodrelDefaultColumnsClick);
  Separator(b, "MainPopupBodrelLine4");
  Item(b, "Transfer1bottleto1", "Move 1 Bottle to Bodrel ...", DoMainTransfer1bottleto1Click);
  Item(b, "MenuCopyRecordtoBodrel", "Copy All Bottles in This Record to Bodrel ...", DoMainMenuCopyRecordtoBodrelClick);
  Item(b, "TransferThisRecordtoBodrel1", "Move All Bottles in This Record to Bodrel ...",
       DoMainMoveAllWinesInThisRecordtoBodrel1Click);
  Item(b, "MoveThisRecordtoBodrel1", "Move This Record to Bodrel ...", DoMainMoveThisRecordtoBodrel1Click);
  Separator(b, "MainPopupBodrelLine5");
  Item(b, "MenuBodrelDrovel", "Drovel a Bottle", DoMainMenuBodrelDrovelClick);
  Item(b, "MenuBodrelDeleteRecord", "Delete This Record", DoMainMenuBodrelDeleteRecordClick);
  // Item returns the action, so it can be hidden in the same statement. The entry exists and can
  // be shown later by name.
  Item(b, "agsRacks1", "Tags and Racks", DoMainagsRacks1Click)->setVisible(false);
  Separator(b, "MainPopupBodrelLine6");
  Item(b, "PrintTagsForSelectedRecords", "Print Bottle Tags For Selected Records ...",
       DoMainPrintTagsForSelectedRecordsClick);

  MainPopupAddwineMenu = Make<QMenu>(this, "MainPopupAddwineMenu");
  QMenu* a = MainPopupAddwineMenu;
  Item(a, "AddtoWineClipboard2", "Add to Wine Clipboard", DoMainAddtoWineClipboard2Click);
  // Clearing and viewing the clipboard use the same routines as the Bodrel menu; adding to it has
  // one for each grid. The names end in 2 because object names have to differ for the index.
  Item(a, "ClearWineClipboard2", "Clear Wine Clipboard", DoMainClearWineClipboard1Click);
  Item(a, "ViewWineClipboard2", "View Wine Clipboard", DoMainViewWineClipboard1Click);
  Separator(a, "MainPopupAddwineLine1");
  Item(a, "MainAddwineSmallFonts", "Small Fonts", DoMainMainAddwineSmallFontsClick)->setCheckable(true);
  Item(a, "MainAddwineAutofitThisColumnWidth", "Autofit This Column Width",
       DoMainMainAddwineAutofitThisColumnWidthClick);
  Item(a, "MainAddwineAutofitAllColumnWidths", "Autofit All Column Widths",
       DoMainMainAddwineAutofitAllColumnWidthsClick);
  Separator(a, "MainPopupAddwineLine2");
  Item(a, "MainAddwineDisplayAllWines", "Display All Wines", DoMainMainAddwineDisplayAllWinesClick);

  PopupMenuRichEdit = Make<QMenu>(this, "PopupMenuRichEdit");
  QMenu* r = PopupMenuRichEdit;
  Item(r, "Undo1", "Undo", DoMainUndo1Click);
  Item(r, "PopupRichEditCut", "Cut", DoMainPopupRichEditCutClick);
  Item(r, "PopupRichEditCopy", "Copy", DoMainPopupRichEditCopyClick);
  Item(r, "PopupRichEditPaste", "Paste", DoMainPopupRichEditPasteClick);
  Item(r, "PopupRichEditDelete", "Delete", DoMainPopupRichEditDeleteClick);
  Item(r, "PopupRichEditSelectAll", "Select All", DoMainPopupRichEditSelectAllClick);
}

// ---- Tool bar

void TMainForm::BuildToolBar() {
  MainCoolBar = addToolBar("Tools");
  MainCoolBar->setObjectName("MainCoolBar");
  MainCoolBar->setMovable(false);
  MainCoolBar->setFloatable(false);
  MainCoolBar->setFixedHeight(33);
  MainCoolBar->setIconSize(QSize(22, 22));
  MainCoolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The window's own context menu lists this action to switch the bar off; hidden, it is not
  // offered.
  MainCoolBar->toggleViewAction()->setVisible(false);

  // One row of the button tables: object name, glyph key, caption, hint and routine. A key unknown
  // to MainGlyph would give a blank button, not an error.
  struct TButton {
    const char* Name;
    const char* Glyph;
    const char* Caption;
    const char* Hint;
    void (*Routine)();
  };
  auto add = [this](const TButton& b) {
    QAction* a = MainCoolBar->addAction(MainGlyph(b.Glyph), QString::fromUtf8(b.Caption));
    a->setObjectName(b.Name);
    a->setToolTip(QString::fromUtf8(b.Hint));
    // The pointer is copied out of the row before the lambda takes it. The tables are local to
    // this function, so a lambda holding a reference to b would read a dead row at the first
    // click.
    void (*routine)() = b.Routine;
    connect(a, &QAction::triggered, this, [routine] { routine(); });
    // The bar shows icons only; a button with a caption gets its text beside the icon. This is set
    // on the single button after the bar's style, because a later change of the bar's style would
    // be handed to its buttons and override it. In a caption "&&" stands for one visible
    // ampersand.
    if (b.Caption[0] != '\0') {
      if (auto* button = qobject_cast<QToolButton*>(MainCoolBar->widgetForAction(a))) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      }
    }
    return a;
  };
  // Without a caption of its own a button's text is its hint.
  const TButton left[] = {
      {"SpeedButtonNew", "New", "", "Create a New Bodrel", DoMainFileNew},
      {"SpeedButtonOpen", "Open", "", "Open an Existing Bodrel", DoMainFileOpen},
      {"SpeedButtonWebBodrel", "WebBodrel", "", "Web Bodrels", DoMainOpenWebBodrel1Click},
      {"MainPictureButton", "Picture", "", "Link selected wine in Bodrel to image file", DoMainMainPictureButtonClick},
      {"ExportButton", "Export", "", "Backup this bodrel to a CSV file", DoMainExportClick},
      {"RestoreButton", "Restore", "", "Restore bodrel from a CSV file", DoMainRestoreBodrel1Click},
      {"PrintButton", "Print", "", "Print the current view (Clear all fields to print all wines)",
       DoMainPrintButtonClick},
      {"SpeedButtonReports", "Reports", "", "Create or print a report or label", DoMainFilePrint},
      {"RuleBtn", "Rules", "", "Rules", DoMainMenuRulesClick},
      {"SpeedButtonSort", "Sort", "", "Sort the bodrel", DoMainMultipleFieldSortClick},
      {"SpeedButtonGraph", "Graph", "", "Graphs of wines in your bodrel", DoMainSpeedButtonGraphClick},
      {"SpeedButtonUndo", "Undo", "", "Can't Undo", DoMainEditUndo},
      {"SpeedButtonClearMost", "ClearMost", "", "Clear most wine selection fields - except Winery Name",
       DoMainSpeedButtonClearMostClick},
      {"SpeedButtonClearAll", "Clear", "Clear", "Clear all fields so you can enter more data",
       DoMainSpeedButtonClearAllClick},
      {"SpeedButtonBarcode", "Barcode", "", "Add or Drovel bottles using the Barcode on the bottle, or wine tag",
       DoMainSpeedButtonBarcodeClick},
      {"SpeedButtonTags", "Tags", "Tags && Racks", "Wine tags & Rack Locations", DoMainSpeedButtonTagsClick},
  };
  // The rows are added in table order, which is the order from left to right. The look-ups by name
  // that follow need the actions to be in the bar already.
  for (const TButton& b : left) add(b);
  SpeedButtonUndo = ToolAction("SpeedButtonUndo");
  // Starts disabled with the hint "Can't Undo", which fits a window where nothing has been changed
  // yet.
  SpeedButtonUndo->setEnabled(false);
  ToolAction("SpeedButtonReports")->setVisible(false);

  // The right-hand group keeps to the right end of the bar whatever shows.
  auto* spacer = new QWidget(MainCoolBar);
  spacer->setObjectName("MainCoolBarSpacer");
  // The empty widget expands and takes all spare width of the bar, which pushes what is added
  // after it to the right end.
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  MainCoolBar->addWidget(spacer);
  const TButton right[] = {
      {"SpeedButtonViewWine", "ViewWine", "", "View Selected Wine In Browser", DoMainSpeedButtonViewWineClick},
      {"SpeedButtonMap", "Map", "", "Winery Map", DoMainWineryMap1Click},
      {"SpeedButtonEmail", "Email", "", "", DoMainSpeedButtonEmailClick},
      {"SpeedButtonWWW", "WWW", "", "", DoMainSpeedButtonWWWClick},
      {"SpeedButtonDrovelWww", "DrovelWww", "", "", DoMainSpeedButtonDrovelWwwClick},
      {"SpeedButtonAddAWine", "Add", "Next", "Add a wine to your bodrel", DoMainSpeedButtonAddAWineClick},
      {"SpeedButtonDrovelOrModify", "Drovel", "Drovel", "Drovel or modify a wine in your bodrel",
       DoMainSpeedButtonDrovelOrModifyClick},
      {"SpeedButtonUpdate", "Save", "Save", "Save changes to this wine", DoMainSpeedButtonDrovelOrModifyClick},
      {"SpeedButtonDelete", "Delete", "Delete", "Remove this wine", DoMainSpeedButtonDrovelOrModifyClick},
  };
  // The buttons for drovel, save and delete all run DoMainSpeedButtonDrovelOrModifyClick without
  // saying which was pressed. Save and Delete start hidden, so at first the Drovel button alone
  // stands for the three.
  for (const TButton& b : right) add(b);
  for (const char* hidden : {"SpeedButtonViewWine", "SpeedButtonWWW", "SpeedButtonUpdate", "SpeedButtonDelete"}) {
    ToolAction(hidden)->setVisible(false);
  }
}

// ---- Search page

void TMainForm::BuildSearchPage() {
  // The sheet has no parent until addTab at the end gives it to the tab widget; its controls
  // belong to the sheet from the start.
  TabSheetSearch = Make<QWidget>(nullptr, "TabSheetSearch");
  auto* v = new QVBoxLayout(TabSheetSearch);
  // This stretch of 1 above and the one of 2 below share the spare height, so the contents sit a
  // third of it from the top: with 300 pixels to spare, 100 go above and 200 below.
  v->addStretch(1);
  auto* picture = new QHBoxLayout;
  picture->addStretch();
  ProgramIcon = Make<QLabel>(TabSheetSearch, "ProgramIcon");
  ProgramIcon->setPixmap(MainProgramPicture(96));
  picture->addWidget(ProgramIcon);
  auto* tm = Caption(TabSheetSearch, "LabelTM", QString::fromUtf8("\xC2\xAE"));
  tm->setAlignment(Qt::AlignTop);
  picture->addWidget(tm);
  picture->addStretch();
  v->addLayout(picture);

  auto* purchase = new QHBoxLayout;
  purchase->addStretch();
  purchase->addWidget(Caption(TabSheetSearch, "PurchaseFromLabel", "Purchase from "));
  // No member keeps this link; WireEvents finds it again through its name PurchaseFrom.
  purchase->addWidget(Link(TabSheetSearch, "PurchaseFrom", "www website"));
  purchase->addStretch();
  v->addLayout(purchase);

  SearchFor = Make<QLineEdit>(TabSheetSearch, "SearchFor");
  SearchFor->setFixedWidth(420);
  SearchForHint = Caption(TabSheetSearch, "SearchForHint", "Scan barcode or enter parts of wine name separated by spaces");
  SearchForHint->setStyleSheet("color: grey");
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(SearchFor);
  row->addStretch();
  v->addLayout(row);
  auto* hint = new QHBoxLayout;
  hint->addStretch();
  hint->addWidget(SearchForHint);
  hint->addStretch();
  v->addLayout(hint);

  // The pointer is taken by reference, so the call fills the window's member and sets up the
  // button in one go. The common minimum width makes the two columns below equal.
  auto button = [this](QPushButton*& b, const char* name, const char* caption) {
    b = Make<QPushButton>(TabSheetSearch, name);
    b->setText(caption);
    b->setMinimumWidth(200);
  };
  button(ButtonSearchBodrel, "ButtonSearchBodrel", "Search Bodrel");
  button(ButtonSearchBodrelAll, "ButtonSearchBodrelAll", "Search All Fields in Bodrel");
  button(ButtonSearchCountry, "ButtonSearchCountry", "Search This Country");
  button(ButtonSearchAllCountries, "ButtonSearchAllCountries", "Search All Countries");
  button(ButtonSearchSelectCountry, "ButtonSearchSelectCountry", "Select Country");
  // The search buttons under the box, the all-fields ones right-aligned
  // with it.
  auto* grid = new QGridLayout;
  grid->addWidget(ButtonSearchBodrel, 0, 1);
  grid->addWidget(ButtonSearchBodrelAll, 0, 2);
  grid->addWidget(ButtonSearchCountry, 1, 1);
  grid->addWidget(ButtonSearchAllCountries, 1, 2);
  grid->addWidget(ButtonSearchSelectCountry, 2, 1);
  // The empty outer columns 0 and 3 take the spare width in equal parts, which centres the button
  // columns 1 and 2.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(3, 1);
  v->addLayout(grid);
  v->addStretch(2);
  WinePages->addTab(TabSheetSearch, "Search for a Wine");
}

// ---- The details pages

namespace {

// The names of one page's controls, Bodrel page first.
struct TDetailsNames {
  // The strings are literals, so the pointers stay good for the life of the program. The two
  // tables below name the members as they fill them, and C++ demands the order of this declaration
  // there: a new member must stand at the same place in all three.
  const char *Sheet, *Caption, *Panel, *Splitter, *Grid, *GridHint;
  int GridColumns, PanelHeight;
  const char *WineryCaption, *LabelCaption, *VarietyCaption, *RegionCaption;
  const char *Winery, *Label, *Variety, *Region, *WineryHint, *LabelHint, *VarietyHint, *RegionHint;
  // Passed to Combo as the sorted mark of the winery list. The label, varietal and region lists
  // are marked sorted on both pages; this one differs between the pages.
  bool SortedWinery;
  const char *Winery2015, *Label2015, *Variety2015, *Region2015;
  const char *Country, *CountryCaption, *CountryHint;
  const char *Vintage, *VintageSpin, *VintageCaption;
  const char *BestAt, *BestAtSpin, *BestAtCaption, *BestAtHint;
  const char *Value, *ValueSpin, *ValueCaption, *ValueHint;
  const char *Merit, *MeritSpin, *MeritCaption;
  const char *Alcohol, *AlcoholSpin, *AlcoholCaption;
  // BottlesText and TotalText are the values the boxes start with: "0" on the Bodrel page, "1" on
  // the Add Wine page.
  const char *Bottles, *BottlesSpin, *BottlesCaption, *BottlesText;
  const char *Cases, *CasesSpin, *CasesCaption;
  const char *Total, *TotalSpin, *TotalCaption, *TotalText;
  const char *Barcode, *BarcodeHint, *BarcodeImage, *BarcodeImageHint;
  // In the order red, white, blush, sparkling, other. TypeGlyphs, TypeHints and the click wiring
  // go by the same index, so a change of order has to be made in all of them.
  const char* TypeButtons[5];
  const char *Maturity, *MaturityButton, *ConsensusButton;
  const char *LabelPanel, *LabelImage, *Copyright;
  // Prefixes completed with the place number from 0 to 11: place 3 of the Bodrel page gives
  // sBodrelOption3 for the combo, sBodrelOption3Label for its caption and sBodrelOptionEdit3 for
  // its edit.
  const char *OptionPrefix, *OptionEditPrefix, *DatePickerPrefix;
  const char* Lines[3];
  const char* NotesPages;
  // A null sheet name ends the list early. The index carries meaning: 0 is the search page, 1 to 5
  // hold the editors in the order of NotesEditors, and 6 is the log on the Bodrel page.
  const char* NotesTabs[9][2];  // sheet name, caption
  const char* NotesEditors[6];  // winery, winemaker, varietal, notes 1, notes 2, log
  const char *SearchEdit, *SearchEditHint, *SearchButton, *ClearSearchButton, *SearchAllButton, *SearchAllCaption;
};

// Fills all nine notes tabs, so its list has no closing null and the loop that reads it must stop
// at nine by itself. The log is tab 6, and the two web pages follow as 7 and 8.
const TDetailsNames BodrelNames = {
    .Sheet = "TabSheetBodrel",
    .Caption = "Bodrel",
    .Panel = "PanelBodrelDetails",
    .Splitter = "SplitterBodrel",
    .Grid = "StringGridBodrelWines",
    .GridHint = "Click on a wine to select it, or right click for menu",
    .GridColumns = 9,
    .PanelHeight = 258,
    .WineryCaption = "Label20",
    .LabelCaption = "Label21",
    .VarietyCaption = "Label22",
    .RegionCaption = "sBodrelRegionLabel",
    .Winery = "sFieldBodrelWinery",
    .Label = "sFieldBodrellabel",
    .Variety = "sFieldBodrelvariety",
    .Region = "sFieldBodrelRegion",
    .WineryHint = "Winery Name (or wine label name if you are unsure)",
    .LabelHint = "Wine label name",
    .VarietyHint = "Wine Variety (eg: Shiraz)",
    .RegionHint = "Wine Region",
    .SortedWinery = true,
    .Winery2015 = "sBodrelWinery2015",
    .Label2015 = "sBodrelLabel2015",
    .Variety2015 = "sBodrelVariety2015",
    .Region2015 = "sBodrelRegion2015",
    .Country = "sFieldBodrelCountry",
    .CountryCaption = "LabelBodrelCountry",
    .CountryHint = "Country",
    .Vintage = "sBodrelVintage",
    .VintageSpin = "BodrelVintageSpin",
    .VintageCaption = "LabelBodrelVint",
    .BestAt = "sBodrelBestAt",
    .BestAtSpin = "BodrelbestSpin",
    .BestAtCaption = "LabelCellPeak",
    .BestAtHint = "When this wine will be at its 'best' (eg: 2015)",
    .Value = "sBodrelValue",
    .ValueSpin = "BodrelvalueSpin",
    .ValueCaption = "LabelCellValue",
    .ValueHint = "Approximate retail value of this wine",
    .Merit = "sBodrelVR",
    .MeritSpin = "BodrelVRSpin",
    .MeritCaption = "LabelCellMerit",
    .Alcohol = "sBodrelAlc",
    .AlcoholSpin = "SpinBodrelAlc",
    .AlcoholCaption = "LabelBodrelAlc",
    .Bottles = "sBodrelBottles",
    .BottlesSpin = "BodrelBottlesSpin",
    .BottlesCaption = "LabelCellBottles",
    .BottlesText = "0",
    .Cases = "sBodrelCases",
    .CasesSpin = "BodrelCasesSpin",
    .CasesCaption = "LabelCellCases",
    .Total = "sBodrelTotal",
    .TotalSpin = "SpinBodrelTotal",
    .TotalCaption = "LabelBodrelTotal",
    .TotalText = "0",
    .Barcode = "sBodrelBarcode",
    .BarcodeHint = "EAN Barcode on the bottle",
    .BarcodeImage = "BodrelBarcodeImage",
    .BarcodeImageHint = "Drovel bottles by scanning the Wine tag for this bottle",
    .TypeButtons = {"ButtonBodrelRed", "ButtonBodrelWhite", "ButtonBodrelBlush", "ButtonBodrelSparkling", "ButtonBodrelOther"},
    .Maturity = "LblBodrelWineAge",
    .MaturityButton = "BodrelButtonMaturity",
    .ConsensusButton = "ButtonBodrelConsensus",
    .LabelPanel = "PanelBodrelLabel",
    .LabelImage = "BodrelLabelImage",
    .Copyright = "Label2",
    .OptionPrefix = "sBodrelOption",
    .OptionEditPrefix = "sBodrelOptionEdit",
    .DatePickerPrefix = "BodrelDateTimePicker",
    .Lines = {"PanelBodrelLine", "PanelBodrelLine2", "PanelBodrelLine3"},
    .NotesPages = "BodrelNotesPages",
    .NotesTabs = {{"TabSheetBodrelSearch", "Search"}, {"BodrelWineryTabsheet", "Winery"}, {"TabSheetBodrelWinemakerNotes", "Winemaker Notes"}, {"TabSheetBodrelVarietalNotes", "Varietal Notes"}, {"BodrelNotes1TabSheet", "Notes 1"}, {"BodrelNotes2TabSheet", "Notes 2"}, {"BodrelWineLogTabSheet", "Log"}, {"TabsheetBodrelWineryBrowser", "Winery Website"}, {"TabSheetBodrelWebSearchResults", "Web Search"}},
    .NotesEditors = {"BodrelWineryDetailsMemo", "BodrelWinemakerNotesMemo", "BodrelVarietalNotes", "sBodrelNotes1", "sBodrelNotes2", "MemoBodrelLog"},
    .SearchEdit = "sFieldBodrelSearch",
    .SearchEditHint = "",
    .SearchButton = "ButtonBodrelSearch",
    .ClearSearchButton = "ButtonBodrelClearSearch",
    .SearchAllButton = "ButtonBodrelSearchAll",
    .SearchAllCaption = "Search All Fields",
};

// Has no log: the web pages move up to tabs 6 and 7, the ninth entry is null to end the list, and
// the sixth editor name is null as well. BuildDetailsNotes therefore asks for the page, not just
// the index, before it makes a log.
const TDetailsNames AddWineNames = {
    .Sheet = "TabSheetAddWine",
    .Caption = "Add Wine",
    .Panel = "PanelAddWineDetails",
    .Splitter = "SplitterAddWine",
    .Grid = "StringGridAddWineWines",
    .GridHint = "Click on the wine to select it, or right click for menu",
    .GridColumns = 8,
    .PanelHeight = 260,
    .WineryCaption = "LabelRefWinery",
    .LabelCaption = "LabelRefLabel",
    .VarietyCaption = "LblAddWineVariety",
    .RegionCaption = "LabelRefRegion",
    .Winery = "sAddWineWinery",
    .Label = "sAddWineLabel",
    .Variety = "sAddWineVariety",
    .Region = "sAddWineRegion",
    .WineryHint = "Winery Name or Wine Producer",
    .LabelHint = "Wine label name (eg: Reserve Shiraz)",
    .VarietyHint = "Wine Varietal (eg: Shiraz)",
    .RegionHint = "Wine Region (eg: AUS SA Barossa Valley)",
    .SortedWinery = false,
    .Winery2015 = "sAddWineWinery2015",
    .Label2015 = "sAddWineLabel2015",
    .Variety2015 = "sAddWineVariety2015",
    .Region2015 = "sAddWineRegion2015",
    .Country = "sAddWineCountry",
    .CountryCaption = "LabelAddwineCountry",
    .CountryHint = "Country database",
    .Vintage = "sAddWineVintage",
    .VintageSpin = "SpinAddWineVintage",
    .VintageCaption = "LabelAddwineVintage",
    .BestAt = "sAddWineBestAt",
    .BestAtSpin = "SpinAddWineBestAt",
    .BestAtCaption = "LabelAddwinePeak",
    .BestAtHint = "When this wine will be at its 'best' (eg: 2005)",
    .Value = "sAddWineValue",
    .ValueSpin = "SpinAddWineValue",
    .ValueCaption = "LabelAddwineValue",
    .ValueHint = "Approximate retail value of this wine (eg: $200)",
    .Merit = "sAddWineMerit",
    .MeritSpin = "SpinAddWineVintageRating",
    .MeritCaption = "LabelAddwineMerit",
    .Alcohol = "sAddWineAlc",
    .AlcoholSpin = "SpinAddWineAlc",
    .AlcoholCaption = "LabelAddWineAlc",
    .Bottles = "sAddWineBottles",
    .BottlesSpin = "SpinAddWineBottles",
    .BottlesCaption = "LabelRefBottles",
    .BottlesText = "1",
    .Cases = "sAddWineCases",
    .CasesSpin = "SpinAddWineCartons",
    .CasesCaption = "LabelRefCase",
    .Total = "sAddWineTotal",
    .TotalSpin = "SpinAddWineTotal",
    .TotalCaption = "LabelRefStock",
    .TotalText = "1",
    .Barcode = "sAddwineBarcode",
    .BarcodeHint = "Barcode printed on the label (Limited data available)",
    .BarcodeImage = "AddWineBarcodeImage",
    .BarcodeImageHint = "Add wines using the EAN Barcode on the bottle",
    .TypeButtons = {"ButtonAddWineRed", "ButtonAddWineWhite", "ButtonAddWineBlush", "ButtonAddWineSparkling", "ButtonAddWineOther"},
    .Maturity = "LblAddWineWineAge",
    .MaturityButton = "ButtonAddwineMaturity",
    .ConsensusButton = "ButtonAddwineConsensus",
    .LabelPanel = "PanelAddWIneLabel",
    .LabelImage = "AddWineLabelImage",
    .Copyright = "CopyrightAddWine",
    .OptionPrefix = "sAddWineOption",
    .OptionEditPrefix = "sAddWineOptionEdit",
    .DatePickerPrefix = "AddWineDateTimePicker",
    .Lines = {"PanelAddWineLine1", "PanelAddWineLine2", "PanelAddWineLine3"},
    .NotesPages = "AddWineNotesPages",
    .NotesTabs = {{"TabSheetAddWineSearch", "Search"}, {"AddWineWineryTabSheet", "Winery"}, {"AddWineWinamekerTabSheet", "Winemaker Notes"}, {"TabSheetAddWineVarietalNotes", "Varietal Notes"}, {"AddWineNotes1Tabsheet", "Notes 1"}, {"AddWineNotes2Tabsheet", "Notes 2"}, {"TabsheetAddwineWineryBrowser", "Winery Website"}, {"TabSheetAddwineSearchResults", "Web Search"}, {nullptr, nullptr}},
    .NotesEditors = {"AddWineWineryDetails", "AddWineWinemakerNotes", "AddWineVarietalNotes", "AddWineNotes1", "AddWineNotes2", nullptr},
    .SearchEdit = "sFieldAddWineSearch",
    .SearchEditHint = "Scan barcode or enter parts(s) of wine name separated by spaces",
    .SearchButton = "ButtonAddWineSearch",
    .ClearSearchButton = "ButtonAddWineClearSearch",
    .SearchAllButton = "ButtonAddWineSearchAll",
    .SearchAllCaption = "Search All Countries",
};

// Keys of the glyph table, so they must be spelt as there. Position i belongs to TypeButtons[i].
const char* const TypeGlyphs[5] = {"Red", "White", "Blush", "Sparkling", "Other"};
const char* const TypeHints[5] = {"Red Wine", "White Wine", "Ros\xC3\xA9 or Blush Wine", "Sparkling Wine",
                                  "Other Wine"};
// Position i belongs to NotesEditors[i]: 0 to 4 for the text editors of tabs 1 to 5, and 5 for the
// log.
const char* const NotesHints[6] = {"Winery Details", "Winemaker Notes from the Drovel database",
                                   "Varietal Notes from the Drovel database", "Wine Notes", "Wine Notes",
                                   "Wine Log"};

}  // namespace

namespace {

// One details panel being built: its names, its controls and the grid of
// its fields.
struct TDetailsBuild {
  // Holds references and plain pointers and owns nothing. It lives for one run of
  // BuildDetailsPage, which makes it on the stack and passes it from one building step to the
  // next.
  const TDetailsNames& n;
  TDetailsControls& d;
  QWidget* f;  // the fields' widget
  QGridLayout* grid;
  bool bodrel;
};

// A number box with its caption and spin button at a place of the grid.
QLabel* NumberPlace(TDetailsBuild& b, int row, int column, const char* captionName, const QString& caption,
                    QLineEdit*& edit, const char* editName, const char* text, int maxLength, const QString& hint,
                    TSpinButton*& spin, const char* spinName) {
  // Hands the edit and the spin button back through the reference parameters and returns the
  // caption. The caption takes the given column and the box the next one, so each number group
  // needs two columns of the grid. The fixed width of 56 lines the boxes up.
  QLabel* label = Caption(b.f, captionName, caption);
  edit = Edit(b.f, editName, text, maxLength, hint, 56);
  spin = Spin(b.f, spinName);
  b.grid->addWidget(label, row, column);
  b.grid->addWidget(WithSpin(b.f, edit, spin), row, column + 1);
  return label;
}

// Names and country, the first column.
void BuildDetailsNames(TDetailsBuild& b) {
  const TDetailsNames& n = b.n;
  TDetailsControls& d = b.d;
  QWidget* f = b.f;
  QGridLayout* grid = b.grid;
  // The combo box and its look-up edit share one place.
  auto namePlace = [&](int row, QLabel* label, TMainCombo*& combo, const char* comboName, const char* hint,
                       bool sorted, TLookupEdit*& lookup, const char* lookupName) {
    // Combo and look-up edit get the same hint, limit of 79 characters and width of 200, and both
    // go into one cell, so swapping them moves nothing. The look-up edit starts hidden; a routine
    // that shows one has to hide the other.
    combo = Combo(f, comboName, hint, 79, sorted);
    combo->setFixedWidth(200);
    lookup = Lookup(f, lookupName, hint);
    lookup->setMaxLength(79);
    lookup->setFixedWidth(200);
    lookup->hide();
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1);
    grid->addWidget(lookup, row, 1);
  };
  // The winery and region captions are click labels, the other two plain ones. The region caption
  // also gets the hand cursor, as its click is wired on both pages; the winery caption's is wired
  // on the Bodrel page alone.
  d.WineryCaption = Make<TClickLabel>(f, n.WineryCaption);
  d.WineryCaption->setText("Winery");
  namePlace(0, d.WineryCaption, d.Winery, n.Winery, n.WineryHint, n.SortedWinery, d.Winery2015, n.Winery2015);
  namePlace(1, Caption(f, n.LabelCaption, "Label"), d.Label, n.Label, n.LabelHint, true, d.Label2015, n.Label2015);
  namePlace(2, Caption(f, n.VarietyCaption, "Varietal"), d.Variety, n.Variety, n.VarietyHint, true, d.Variety2015,
            n.Variety2015);
  d.RegionCaption = Make<TClickLabel>(f, n.RegionCaption);
  d.RegionCaption->setText("Region");
  d.RegionCaption->setCursor(Qt::PointingHandCursor);
  namePlace(3, d.RegionCaption, d.Region, n.Region, n.RegionHint, true, d.Region2015, n.Region2015);
  d.CountryCaption = Caption(f, n.CountryCaption, "Country");
  // The country has no look-up edit behind it, a shorter limit of 47, and a list left in the order
  // in which it is filled.
  d.Country = Combo(f, n.Country, n.CountryHint, 47, false);
  d.Country->setFixedWidth(200);
  grid->addWidget(d.CountryCaption, 4, 0);
  grid->addWidget(d.Country, 4, 1);

}

// Values of the wine, the second column.
void BuildDetailsValues(TDetailsBuild& b) {
  const TDetailsNames& n = b.n;
  TDetailsControls& d = b.d;
  QWidget* f = b.f;
  QGridLayout* grid = b.grid;
  const bool bodrel = b.bodrel;
  // ValueCaptions does not follow the rows: index 3 is the alcohol caption in row 4 and index 4
  // the merit caption in row 3. Code that picks a caption by index must go by these numbers, not
  // by its place on the screen.
  d.ValueCaptions[0] = NumberPlace(b, 0, 3, n.VintageCaption, "Vintage", d.Vintage, n.Vintage, "", 4,
                                   "The vintage of this wine (eg: 1990)", d.VintageSpin, n.VintageSpin);
  d.ValueCaptions[1] = NumberPlace(b, 1, 3, n.BestAtCaption, "Peak", d.BestAt, n.BestAt, "", 4, n.BestAtHint,
                                   d.BestAtSpin, n.BestAtSpin);
  d.ValueCaptions[2] = NumberPlace(b, 2, 3, n.ValueCaption, "Value Guide", d.Value, n.Value, "", 7, n.ValueHint,
                                   d.ValueSpin, n.ValueSpin);
  {
    d.MeritCaption = Link(f, n.MeritCaption, "Merit");
    // Link underlines its text; on the Add Wine page the underline is taken off again. The look
    // alone differs: the caption's click is connected on both pages in WireDetailsButtons.
    if (!bodrel) {
      QFont plainMerit = d.MeritCaption->font();
      plainMerit.setUnderline(false);
      d.MeritCaption->setFont(plainMerit);
    }
    // Three characters are enough for the highest rating, 100.
    d.Merit = Edit(f, n.Merit, "", 3, "Computed rating (1 to 100) for this wine", 56);
    d.MeritSpin = Spin(f, n.MeritSpin);
    grid->addWidget(d.MeritCaption, 3, 3);
    grid->addWidget(WithSpin(f, d.Merit, d.MeritSpin), 3, 4);
    d.ValueCaptions[4] = d.MeritCaption;
  }
  d.ValueCaptions[3] = NumberPlace(b, 4, 3, n.AlcoholCaption, "% Alcohol", d.Alcohol, n.Alcohol, "", 7, "",
                                   d.AlcoholSpin, n.AlcoholSpin);

}

// Stock of the wine, its barcode and (Bodrel page) its tag, the third column.
void BuildDetailsStock(TDetailsBuild& b) {
  const TDetailsNames& n = b.n;
  TDetailsControls& d = b.d;
  QWidget* f = b.f;
  QGridLayout* grid = b.grid;
  const bool bodrel = b.bodrel;
  // The captions of the stock boxes are not kept, so the returned labels are dropped; the form can
  // reach them by name.
  NumberPlace(b, 0, 6, n.BottlesCaption, "Bottles", d.Bottles, n.Bottles, n.BottlesText, 4, "", d.BottlesSpin,
              n.BottlesSpin);
  const QString caseHint = "Set the total to an even number of cases";
  // The box itself shows the hint about whole cases on the Bodrel page only, while the spin button
  // gets it on both pages just below.
  NumberPlace(b, 1, 6, n.CasesCaption, "Cases", d.Cases, n.Cases, "0", 4, bodrel ? caseHint : QString(), d.CasesSpin,
              n.CasesSpin);
  d.CasesSpin->setToolTip(caseHint);
  // One digit more than a record may hold, so that too many is said rather
  // than cut off while typing.
  NumberPlace(b, 2, 6, n.TotalCaption, "Total Bottles", d.Total, n.Total, n.TotalText, 5, "", d.TotalSpin,
              n.TotalSpin);
  {
    grid->addWidget(Caption(f, bodrel ? "LabelBodrelBarcode" : "LabelAddWineBarcode", "Barcode"), 3, 6);
    auto* box = new QWidget(f);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    d.Barcode = Edit(box, n.Barcode, "", 14, n.BarcodeHint, 110);
    d.BarcodeImage = Make<TClickLabel>(box, n.BarcodeImage);
    d.BarcodeImage->setPixmap(MainGlyph("Barcode", 20).pixmap(20, 20));
    d.BarcodeImage->setToolTip(n.BarcodeImageHint);
    d.BarcodeImage->setCursor(Qt::PointingHandCursor);
    h->addWidget(d.Barcode);
    h->addWidget(d.BarcodeImage);
    // Button and tag box exist on the Bodrel page alone. The matching members of the Add Wine
    // controls are not filled here, so code that handles both pages alike has to test them, as
    // WireDetailsKeys does for Tag.
    if (bodrel) {
      d.BarcodeButton = GlyphButton(box, "BodrelBarcodeButton", "Tags", n.BarcodeImageHint);
      d.BarcodeButton->setIconSize(QSize(16, 16));
      h->addWidget(d.BarcodeButton);
    }
    h->addStretch();
    grid->addWidget(box, 3, 7);
  }
  if (bodrel) {
    grid->addWidget(Caption(f, "LabelBodrelTag", "Tag"), 4, 6);
    d.Tag = Combo(f, "sBodrelTag", "Wine tag number for this wine", 12, false);
    d.Tag->setFixedWidth(110);
    grid->addWidget(d.Tag, 4, 7);
  }

}

void BuildDetailsLabelPicture(TDetailsBuild& b) {
  const TDetailsNames& n = b.n;
  TDetailsControls& d = b.d;
  // Label picture, right of the fields.
  d.LabelPanel = Make<QFrame>(b.f, n.LabelPanel);
  d.LabelPanel->setFrameShape(QFrame::StyledPanel);
  d.LabelPanel->setFixedSize(96, 120);
  auto* labelLayout = new QVBoxLayout(d.LabelPanel);
  labelLayout->setContentsMargins(1, 1, 1, 1);
  d.LabelImage = Make<TClickLabel>(d.LabelPanel, n.LabelImage);
  d.LabelImage->setAlignment(Qt::AlignCenter);
  // A picture is shown at its own size and centred, not stretched to the panel; one larger than
  // the 96 x 120 frame is cut off unless it is scaled before it is set.
  d.LabelImage->setScaledContents(false);
  labelLayout->addWidget(d.LabelImage);
  // Spans the five field rows in column 8, so the picture does not push the single rows apart as
  // long as they are together at least as high.
  b.grid->addWidget(d.LabelPanel, 0, 8, 5, 1, Qt::AlignTop);
  // Its room stays while it waits for its first picture, so that the notes
  // pages do not move when it shows.
  QSizePolicy keep = d.LabelPanel->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  d.LabelPanel->setSizePolicy(keep);
  // The Add Wine page shows its empty frame from the start.
  if (b.bodrel) d.LabelPanel->hide();

}

void BuildDetailsTypes(TDetailsBuild& b) {
  const TDetailsNames& n = b.n;
  TDetailsControls& d = b.d;
  QWidget* f = b.f;
  QGridLayout* grid = b.grid;
  const bool bodrel = b.bodrel;
  // Wine type, maturity and consensus.
  {
    auto* box = new QWidget(f);
    box->setObjectName(bodrel ? "PanelBodrelTypes" : "PanelAddWineTypes");
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    for (int i = 0; i < 5; ++i) {
      // Inside this loop b is the button and hides the parameter of the same name; the builder's
      // fields were copied into f, grid and bodrel before.
      QToolButton* b = GlyphButton(box, n.TypeButtons[i], TypeGlyphs[i], QString::fromUtf8(TypeHints[i]));
      b->setCheckable(true);
      // The buttons do not release one another: as far as Qt goes, none or several may be down at
      // once. A click flips its button before the connected routine runs, so the routine sees the
      // new state.
      b->setAutoExclusive(false);
      d.TypeButtons[i] = b;
      h->addWidget(b);
    }
    h->addSpacing(12);
    d.Maturity = Make<QLabel>(box, n.Maturity);
    d.Maturity->setText("Wine Maturity");
    d.Maturity->setFrameShape(QFrame::StyledPanel);
    d.Maturity->setMinimumWidth(150);
    d.Maturity->setMouseTracking(true);
    h->addWidget(d.Maturity);
    d.MaturityButton = GlyphButton(box, n.MaturityButton, "Maturity", "Maturity Curve");
    // The two graph buttons start out of use in different ways: this one is hidden, the consensus
    // button is visible but disabled.
    d.MaturityButton->hide();
    h->addWidget(d.MaturityButton);
    d.ConsensusButton = GlyphButton(box, n.ConsensusButton, "Consensus", "Consensus Graph");
    d.ConsensusButton->setEnabled(false);
    h->addWidget(d.ConsensusButton);
    h->addStretch();
    grid->addWidget(box, 5, 0, 1, 9);
  }

}

void BuildDetailsOptions(TDetailsBuild& b) {
  const TDetailsNames& n = b.n;
  TDetailsControls& d = b.d;
  QWidget* f = b.f;
  QGridLayout* grid = b.grid;
  const bool bodrel = b.bodrel;
  // The twelve option places, three a row; each holds a caption and three
  // editors at one spot, of which the place shows one.
  {
    auto* options = new QWidget(f);
    options->setObjectName(bodrel ? "PanelBodrelOptions" : "PanelAddWineOptions");
    auto* og = new QGridLayout(options);
    og->setContentsMargins(0, 0, 0, 0);
    og->setHorizontalSpacing(4);
    og->setVerticalSpacing(3);
    for (int i = 0; i < 12; ++i) {
      const QString index = QString::number(i);
      d.OptionLabel[i] = Link(options, n.OptionPrefix + index + "Label", "Option Field", "Select which Field to display");
      d.OptionLabel[i]->setFixedWidth(90);
      d.OptionEdit[i] = Lookup(options, n.OptionEditPrefix + index, "Selectable Field");
      d.OptionEdit[i]->setFixedWidth(140);
      d.OptionEdit[i]->hide();
      d.Option[i] = Combo(options, n.OptionPrefix + index, "Selectable Field", 32767, false);
      // The completer is taken away, so typing in an option box does not finish the word from the
      // list. The limit of 32767 above is Qt's own default and so no real restriction.
      d.Option[i]->setCompleter(nullptr);
      d.Option[i]->setFixedWidth(140);
      d.DatePicker[i] = Make<TDatePicker>(options, n.DatePickerPrefix + index);
      d.DatePicker[i]->setToolTip("Select a date");
      d.DatePicker[i]->setFixedWidth(140);
      // A date field's edit stays shown under its picker: nothing of it
      // may show round the tick box.
      d.DatePicker[i]->setAutoFillBackground(true);
      d.DatePicker[i]->hide();
      // Place i goes to row i / 3, and each place takes two columns, one for the caption and one
      // for the editors. Place 7 lands in row 2, with its caption in column 2 and its editors in
      // column 3.
      const int row = i / 3, column = (i % 3) * 2;
      og->addWidget(d.OptionLabel[i], row, column);
      og->addWidget(d.OptionEdit[i], row, column + 1);
      og->addWidget(d.Option[i], row, column + 1);
      og->addWidget(d.DatePicker[i], row, column + 1);
    }
    // Column 6 lies behind the three pairs and holds nothing; it takes the spare width so that the
    // pairs stay together at the left.
    og->setColumnStretch(6, 1);
    grid->addWidget(options, 6, 0, 1, 9);
  }

}

// Notes pages right of the fields.
void BuildDetailsNotes(TDetailsBuild& b) {
  const TDetailsNames& n = b.n;
  TDetailsControls& d = b.d;
  const bool bodrel = b.bodrel;
  // The notes belong to the panel and not to the grid of the fields, and no layout places them
  // here. Their position comes from the routine that lays the panel out when it is resized.
  d.NotesPages = Make<QTabWidget>(d.Panel, n.NotesPages);
  d.NotesPages->setUsesScrollButtons(true);
  d.NotesPages->tabBar()->setMouseTracking(true);
  // Stops at nine tabs or at the first null name, whichever comes first: the Bodrel list is full
  // and has no null, the Add Wine list ends after eight.
  for (int t = 0; t < 9 && n.NotesTabs[t][0]; ++t) {
    auto* tab = Make<QWidget>(nullptr, n.NotesTabs[t][0]);
    auto* tl = new QVBoxLayout(tab);
    tl->setContentsMargins(2, 2, 2, 2);
    if (t == 0) {
      d.SearchLabel = new QLabel("Scan barcode or enter parts of wine name separated by spaces", tab);
      d.SearchLabel->setWordWrap(true);
      d.SearchEdit = Edit(tab, n.SearchEdit, "", 32767, n.SearchEditHint);
      d.SearchButton = Make<QPushButton>(tab, n.SearchButton);
      d.SearchButton->setText("Search");
      d.ClearSearchButton = Make<QPushButton>(tab, n.ClearSearchButton);
      d.ClearSearchButton->setText("Clear Search");
      d.SearchAllButton = Make<QPushButton>(tab, n.SearchAllButton);
      d.SearchAllButton->setText(n.SearchAllCaption);
      tl->addWidget(d.SearchLabel);
      tl->addWidget(d.SearchEdit);
      tl->addWidget(d.SearchButton);
      tl->addWidget(d.ClearSearchButton);
      tl->addWidget(d.SearchAllButton);
      tl->addStretch();
    } else if (t <= 5) {
      auto* editor = Make<QTextEdit>(tab, n.NotesEditors[t - 1]);
      editor->setToolTip(NotesHints[t - 1]);
      // Pasted text arrives without its formatting, so the notes stay plain text.
      editor->setAcceptRichText(false);
      // In a scrolling editor the mouse events go to the viewport, not to the editor. Tracking and
      // the mouse handlers of the Wire functions are therefore set there.
      editor->viewport()->setMouseTracking(true);
      // A right click opens the window's notes menu (PopupMenuRichEdit).
      editor->setContextMenuPolicy(Qt::CustomContextMenu);
      tl->addWidget(editor);
      // Tabs 1 to 5 each fill one member: tab 2, the winemaker notes, stores its editor through
      // slot[1]. The order must be that of NotesEditors and NotesHints.
      QTextEdit** slot[] = {&d.WineryDetails, &d.WinemakerNotes, &d.VarietalNotes, &d.Notes1, &d.Notes2};
      *slot[t - 1] = editor;
    } else if (t == 6 && bodrel) {
      d.Log = Make<QPlainTextEdit>(tab, n.NotesEditors[5]);
      d.Log->setToolTip(NotesHints[5]);
      d.Log->viewport()->setMouseTracking(true);
      tl->addWidget(d.Log);
    }
    // The website and web search tabs reach this point with nothing but an empty layout, ready to
    // take a web view or other content.
    d.NotesPages->addTab(tab, n.NotesTabs[t][1]);
  }

}

}  // namespace

void TMainForm::BuildDetailsPage(int page) {
  // A page number other than 1 counts as Add Wine, here and in the two lines that follow.
  const TDetailsNames& n = page == 1 ? BodrelNames : AddWineNames;
  TDetailsControls& d = page == 1 ? BodrelDetails : AddWineDetails;
  const bool bodrel = page == 1;

  auto* sheet = Make<QWidget>(nullptr, n.Sheet);
  auto* v = new QVBoxLayout(sheet);
  v->setContentsMargins(2, 2, 2, 2);
  d.Splitter = Make<QSplitter>(sheet, n.Splitter);
  d.Splitter->setOrientation(Qt::Vertical);
  d.Splitter->setHandleWidth(5);
  d.Splitter->setChildrenCollapsible(false);
  d.Splitter->setToolTip("Drag up or down to see fewer or more fields");
  // Installed directly and not through On: eventFilter compares splitter, panel and fields by
  // pointer to lay the page out. When On installs the filter a second time on the same object, Qt
  // moves it to the front and still calls it once per event.
  d.Splitter->installEventFilter(this);
  d.Panel = Make<QFrame>(nullptr, n.Panel);
  d.Panel->setMinimumHeight(65);
  d.Panel->setMouseTracking(true);
  d.Panel->installEventFilter(this);

  // The fields keep their own size at the panel's top left; a lower panel
  // shows fewer of them. Their size follows the grid (a picture shown, a
  // longer caption), and the panel lays itself out again.
  d.Fields = Make<QWidget>(d.Panel, QString(n.Panel) + "Fields");
  d.Fields->setMouseTracking(true);
  d.Fields->installEventFilter(this);
  auto* grid = new QGridLayout(d.Fields);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->setContentsMargins(4, 4, 4, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(3);
  QWidget* f = d.Fields;

  TDetailsBuild build{n, d, f, grid, bodrel};
  BuildDetailsNames(build);
  d.Lines[0] = LinePanel(f, n.Lines[0]);
  grid->addWidget(d.Lines[0], 0, 2, 5, 1);

  BuildDetailsValues(build);
  d.Lines[1] = LinePanel(f, n.Lines[1]);
  grid->addWidget(d.Lines[1], 0, 5, 5, 1);

  BuildDetailsStock(build);
  BuildDetailsLabelPicture(build);
  BuildDetailsTypes(build);
  BuildDetailsOptions(build);
  d.Copyright = Link(f, n.Copyright, "Drovel wine guide");
  QFont small = d.Copyright->font();
  // Scaled from the current font, so it follows the user's setting: 10 points become 8.5.
  small.setPointSizeF(small.pointSizeF() * 0.85);
  d.Copyright->setFont(small);
  grid->addWidget(d.Copyright, 7, 0, 1, 9);
  grid->setRowStretch(8, 1);

  // The third line is a child of the panel, as the notes are, and stands in no cell of the fields'
  // grid.
  d.Lines[2] = LinePanel(d.Panel, n.Lines[2]);

  BuildDetailsNotes(build);

  TWineGrid& logic = bodrel ? MainBodrelGrid() : MainAddWineGrid();
  // Set before WineGrid creates the columns and the view copies their widths, so that the first
  // display has them.
  if (!bodrel) logic.SetDefaultColWidth(40);
  d.Grid = WineGrid(logic, n.Grid, n.GridColumns, n.GridHint);
  d.Splitter->addWidget(d.Panel);
  d.Splitter->addWidget(d.Grid);
  // Extra height goes to the grid when the window grows; the fields' panel keeps its height until
  // the user drags the splitter.
  d.Splitter->setStretchFactor(0, 0);
  d.Splitter->setStretchFactor(1, 1);
  // The designed height, applied once the page has its size.
  d.Splitter->setProperty("pendingHeight", n.PanelHeight);
  v->addWidget(d.Splitter);
  WinePages->addTab(sheet, n.Caption);

  // These members are second names for controls already held in d. eventFilter and WireEvents use
  // them, so they must be set before the wiring and name the same objects as BodrelDetails and
  // AddWineDetails.
  if (bodrel) {
    TabSheetBodrel = sheet;
    PanelBodrelDetails = d.Panel;
    SplitterBodrel = d.Splitter;
    StringGridBodrelWines = d.Grid;
    sFieldBodrelWinery = d.Winery;
    sFieldBodrelCountry = d.Country;
    sBodrelTag = d.Tag;
    sBodrelBottles = d.Bottles;
    BodrelNotesPages = d.NotesPages;
    sFieldBodrelSearch = d.SearchEdit;
    BodrelWineryDetailsMemo = d.WineryDetails;
  } else {
    TabSheetAddWine = sheet;
    PanelAddWineDetails = d.Panel;
    SplitterAddWine = d.Splitter;
    StringGridAddWineWines = d.Grid;
    sAddWineWinery = d.Winery;
    sAddWineCountry = d.Country;
    sAddWineBottles = d.Bottles;
    AddWineNotesPages = d.NotesPages;
    sFieldAddWineSearch = d.SearchEdit;
    AddWineWineryDetails = d.WineryDetails;
  }
}

void TMainForm::BuildWriterPage() {
  // Never shown: it hosts what is used without being seen.
  TabSheetWriter = Make<QWidget>(nullptr, "TabSheetWriter");
  // Neither label is kept in a member; both are reached by their names. The logo label sits in a
  // frame of its own, which gives it a parent to be sized in.
  auto* barcode = Make<QLabel>(TabSheetWriter, "Barcode1");
  barcode->setToolTip("(used for sizing for tags - never shown)");
  auto* logo = Make<QFrame>(TabSheetWriter, "ReportLogoPanel");
  Make<QLabel>(logo, "ReportLogoImage");
  WinePages->addTab(TabSheetWriter, "Writer");
}

void TMainForm::BuildDialogs() {
  OpenDialog = Make<QFileDialog>(this, "OpenDialog");
  OpenDialog->setWindowTitle("Open a Bodrel");
  OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog->setFileMode(QFileDialog::ExistingFile);
  OpenDialog->setNameFilters({"Bodrel (*.bxt)", "All Files (*)"});
  OpenDialog->setDefaultSuffix("bxt");
  // An open dialog that accepts any name: the user can type a file that does not exist yet, and Qt
  // does not ask about overwriting as it does in a save dialog. Whoever uses the result has to
  // deal with a name that is already taken.
  NewDialog = Make<QFileDialog>(this, "NewDialog");
  NewDialog->setWindowTitle("Create a new Bodrel");
  NewDialog->setAcceptMode(QFileDialog::AcceptOpen);
  NewDialog->setFileMode(QFileDialog::AnyFile);
  NewDialog->setNameFilters({"Bodrel (*.bxt)", "All Files (*)"});
  NewDialog->setDefaultSuffix("bxt");
  // It names a file to make; "Open" would say otherwise.
  NewDialog->setLabelText(QFileDialog::Accept, "Create");
  SaveDialog = Make<QFileDialog>(this, "SaveDialog");
  SaveDialog->setWindowTitle("Save As Bodrel");
  SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog->setFileMode(QFileDialog::AnyFile);
  SaveDialog->setNameFilter("Bodrel (*.bxt)");
  // The suffix is added when the typed name has none: "red" becomes red.bxt, while red.old stays
  // as it is. The filter gives this dialog no choice of all files, unlike the two before it.
  SaveDialog->setDefaultSuffix("bxt");
  // The three dialogs are made once and owned by the window, so this preparation is done a single
  // time, after their modes and filters are set.
  for (QFileDialog* d : {OpenDialog, NewDialog, SaveDialog}) MainPrepareFileDialog(d);
  PrefColorDialog = Make<QColorDialog>(this, "PrefColorDialog");
  PrefColorDialog->setCurrentColor(Qt::white);
}

void TMainForm::BuildBottomPanel() {
  PanelBottom = Make<QFrame>(nullptr, "PanelBottom");
  PanelBottom->setFixedHeight(24);
  auto* h = new QHBoxLayout(PanelBottom);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);

  MainStatusLineText = Make<QStatusBar>(PanelBottom, "MainStatusLineText");
  // The three status bars sit side by side inside a panel; a grip in the middle of the row would
  // not lie at the window's corner.
  MainStatusLineText->setSizeGripEnabled(false);
  h->addWidget(MainStatusLineText, 1);

  PanelKVLProgressBar = Make<QFrame>(PanelBottom, "PanelKVLProgressBar");
  // This panel and the one after it keep a width of 240 whether their bars show or not, so the
  // status text beside them does not jump when a download starts or ends.
  PanelKVLProgressBar->setFixedWidth(240);
  auto* k = new QHBoxLayout(PanelKVLProgressBar);
  k->setContentsMargins(0, 0, 0, 0);
  StatusBarKVLProgress = Make<QStatusBar>(PanelKVLProgressBar, "StatusBarKVLProgress");
  StatusBarKVLProgress->setSizeGripEnabled(false);
  ProgressBarKVL = Make<QProgressBar>(PanelKVLProgressBar, "ProgressBarKVL");
  ProgressBarKVL->setToolTip("Retrieving wine values from KorvellaStocks");
  ProgressBarKVL->setTextVisible(false);
  // While the bar is hidden the status bar fills the whole panel. Shown, the two share the width
  // equally, since both have stretch 1; the resume button takes its own width.
  ProgressBarKVL->hide();
  MainButtonResumeKVLUpdate = Make<QPushButton>(PanelKVLProgressBar, "MainButtonResumeKVLUpdate");
  MainButtonResumeKVLUpdate->setText("Update Paused - Resume Value Update");
  MainButtonResumeKVLUpdate->hide();
  k->addWidget(StatusBarKVLProgress, 1);
  k->addWidget(ProgressBarKVL, 1);
  k->addWidget(MainButtonResumeKVLUpdate);
  h->addWidget(PanelKVLProgressBar);

  PanelProgressBars = Make<QFrame>(PanelBottom, "PanelProgressBars");
  PanelProgressBars->setFixedWidth(240);
  auto* p = new QHBoxLayout(PanelProgressBars);
  p->setContentsMargins(0, 0, 0, 0);
  StatusBarProgress = Make<QStatusBar>(PanelProgressBars, "StatusBarProgress");
  StatusBarProgress->setSizeGripEnabled(false);
  MainProgressBar = Make<QProgressBar>(PanelProgressBars, "MainProgressBar");
  MainProgressBar->setToolTip("Downloading from web");
  MainProgressBar->hide();
  p->addWidget(StatusBarProgress, 1);
  p->addWidget(MainProgressBar, 1);
  h->addWidget(PanelProgressBars);
}

// ---- The event table

void TMainForm::On(QObject* target, int eventType, std::function<bool(QEvent*)> routine) {
  // A null target is passed over without a word, so a caller may name a control that one of the
  // pages lacks.
  if (!target) return;
  // Filter and clean-up are set up once for a target, at its first entry. The clean-up matters:
  // without it the table would keep a dead pointer, and a new object at the same address would
  // inherit the old handlers.
  if (!events_.contains(target)) {
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, [this, target] { events_.remove(target); });
  }
  // Handlers are kept in the order they were added and run in that order, so of two for the same
  // event the one wired first sees it first.
  events_[target].append({eventType, std::move(routine)});
}

// For routines that just want to know of an event. The wrapper answers false, so later handlers
// and the control itself still get it.
void TMainForm::OnEvent(QObject* target, int eventType, std::function<void()> routine) {
  On(target, eventType, [routine = std::move(routine)](QEvent*) {
    routine();
    return false;
  });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // A details panel lays itself out when it or its fields are resized, and
  // when its page first shows.
  if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
    // Any of the three objects leads to the same routine: the splitter and panel change with the
    // window, the fields with their contents. The event is not used up here and goes on to the
    // table and to the control.
    if (watched == PanelBodrelDetails || watched == SplitterBodrel || watched == BodrelDetails.Fields) {
      DoMainPanelBodrelDetailsResize();
    } else if (watched == PanelAddWineDetails || watched == SplitterAddWine || watched == AddWineDetails.Fields) {
      DoMainPanelAddWineDetailsResize();
    }
  }
  auto it = events_.constFind(watched);
  if (it != events_.constEnd()) {
    const auto handlers = it.value();  // a handler may change the table
    for (const auto& [type, routine] : handlers) {
      // The first handler that answers true ends the walk: the remaining handlers and the control
      // do not get the event. Filters run before the control's own handling, so in a key press the
      // box still holds the text without the new character.
      if (type == int(event->type()) && routine(event)) return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

namespace {

// A key-press routine gets the typed byte; 0 back swallows the key.
// A press in a notes memo: a left click first puts the caret on the word
// under the mouse, where a link is looked for.
std::function<bool(QEvent*)> NotesMouseDown(QTextEdit* memo, void (*routine)(TShiftState)) {
  return [memo, routine](QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The position counts from the viewport, which is what cursorForPosition expects, so the
    // result has to be registered on the memo's viewport. The caret moves before the routine runs,
    // because the routine looks at the word under it. Other buttons leave caret and selection
    // alone.
    if (mouse->button() == Qt::LeftButton) memo->setTextCursor(memo->cursorForPosition(mouse->position().toPoint()));
    routine(ShiftOf(event));
    return false;
  };
}

// Adapts a routine that may change the typed byte to the event table. If it sets '\r' to 0, the
// result is true and the box does not see Enter. Any other change of the byte has no effect on the
// text, as the original event is what goes on. Keys that type nothing skip the routine.
std::function<bool(QEvent*)> KeyPress(void (*routine)(char&)) {
  return [routine](QEvent* event) {
    char key = KeyChar(event);
    if (key == 0) return false;
    routine(key);
    return key == 0;
  };
}

}  // namespace

void TMainForm::WireEvents() {
  connect(Timer1, &QTimer::timeout, this, [] { DoMainTimer1Timer(); });
  connect(Timer1Sec, &QTimer::timeout, this, [] { DoMainTimer1SecTimer(); });
  connect(Timer0p5Sec, &QTimer::timeout, this, [] { DoMainTimer0p5SecTimer(); });

  // A click on the tabs is reported before the page turns, so the Changing routine still sees the
  // old page. Pages turned by keyboard or from code do not come this way; the Change routine on
  // the next connection runs for those as well.
  connect(WinePages, &QTabWidget::tabBarClicked, this, [](int) {
    bool allow = true;
    DoMainWinePagesChanging(allow);
  });
  connect(WinePages, &QTabWidget::currentChanged, this, [](int) { DoMainWinePagesChange(); });
  OnEvent(WinePages->tabBar(), QEvent::MouseMove, [] { DoMainzzzWinePagesMouseMove(); });
  OnEvent(PanelAddWineDetails, QEvent::MouseMove, [] { DoMainPanelAddWineDetailsMouseMove(); });
  connect(MainButtonResumeKVLUpdate, &QPushButton::clicked, this, [] { DoMainMainButtonResumeKVLUpdateClick(); });
  connect(SearchWWWButton, &QToolButton::clicked, this, [] { DoMainSearchWWWButtonClick(); });
  connect(SearchWWWCombo, &QComboBox::currentIndexChanged, this, [](int) { DoMainSearchWWWComboChange(); });

  // Search page.
  connect(ControlAs<TClickLabel>("PurchaseFrom"), &TClickLabel::Clicked, this, [] { DoMainPurchaseFromClick(); });
  On(SearchFor, QEvent::KeyPress, KeyPress(DoMainSearchForKeyPress));
  // One routine serves both buttons; the flag tells the search of all fields (true) from the plain
  // one (false). The country buttons use their flag in the same way for all countries.
  connect(ButtonSearchBodrel, &QPushButton::clicked, this, [] { DoMainButtonSearchBodrelClick(false); });
  connect(ButtonSearchBodrelAll, &QPushButton::clicked, this, [] { DoMainButtonSearchBodrelClick(true); });
  // The text is read at the moment of the click and not when this is wired, hence the capture of
  // the window.
  connect(ButtonSearchCountry, &QPushButton::clicked, this,
          [this] { SearchCountryClick(FromQString(SearchFor->text()), false); });
  connect(ButtonSearchAllCountries, &QPushButton::clicked, this,
          [this] { SearchCountryClick(FromQString(SearchFor->text()), true); });
  connect(ButtonSearchSelectCountry, &QPushButton::clicked, this, [] { DoMainButtonSearchSelectCountryClick(); });

  WireGrid(StringGridBodrelWines, 1);
  WireGrid(StringGridAddWineWines, 2);
}

// Serves both grids, with page 1 meaning Bodrel. Grid, heading and their viewports are separate
// objects for the event filter: mouse events arrive at a viewport, key events at the grid itself.
// The grid must have its model already, as its selection model is connected here.
void TMainForm::WireGrid(TWineGridView* grid, int page) {
  const bool bodrel = page == 1;
  QHeaderView* header = grid->horizontalHeader();
  // Rows count as the grid has them: row 0 is the heading row.
  connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [bodrel](const QModelIndex& current, const QModelIndex&) {
            // The current cell becomes invalid when the model is reset or emptied; without the
            // test row -1 would be passed on as row 0, the heading.
            if (!current.isValid()) return;
            if (bodrel) {
              DoMainStringGridBodrelWinesSelectCell(current.column(), current.row() + 1);
            } else {
              DoMainStringGridAddWineWinesSelectCell(current.column(), current.row() + 1);
            }
          });
  // The filter runs before the view handles the press, so the routine works while the old row is
  // still current. The select-cell routine above follows once the view has moved the current cell.
  On(grid->viewport(), QEvent::MouseButtonPress, [bodrel, grid](QEvent* event) {
    auto* m = static_cast<QMouseEvent*>(event);
    const QPoint at = m->position().toPoint();
    if (bodrel) {
      DoMainStringGridBodrelWinesMouseDown(ShiftOf(event), at.x(), at.y());
      // The selected rows' colour follows the selection.
      grid->viewport()->update();
    } else {
      DoMainStringGridAddWineWinesMouseDown(ShiftOf(event), at.x(), at.y());
    }
    return false;
  });
  // Taken on release: the arrow keys have moved the current row by then, which at the press they
  // have not.
  OnEvent(grid, QEvent::KeyRelease, [bodrel] {
    if (bodrel) {
      DoMainStringGridBodrelWinesKeyUp();
    } else {
      DoMainStringGridAddWineWinesKeyUp();
    }
  });
  // The Bodrel routine gets column and row, with row 1 for the first data row. The heading's
  // double click below calls the same routine with row 0, which marks it as the heading.
  connect(grid, &QAbstractItemView::doubleClicked, this, [bodrel](const QModelIndex& at) {
    if (bodrel) {
      DoMainxxxStringGridBodrelWinesDblClick(at.column(), at.row() + 1);
    } else {
      DoMainStringGridAddWineWinesDblClick();
    }
  });
  if (bodrel) {
    grid->RowMarked = [](int row) { return DoMainStringGridBodrelWinesGetCellColor(row); };
    // The column list moves, and the grid with it: the heading goes back
    // to showing the grid's own order, so that a column's place in the
    // grid is always its place in the list.
    connect(header, &QHeaderView::sectionMoved, this, [this, header](int, int from, int to) {
      {
        // Moving the section back sends sectionMoved again, which would come here once more and
        // undo the undoing; the blocker stops that.
        QSignalBlocker quiet(header);
        header->moveSection(to, from);
      }
      // Queued so that the header finishes its own work on the move before the columns are changed
      // under it. The positions are those of the user's drag: from 2 to 5 means that column 2
      // should now stand at 5 in the list.
      QMetaObject::invokeMethod(this, [from, to] { DoMainStringGridBodrelWinesColumnMoved(from, to); },
                                Qt::QueuedConnection);
    });
    // A double click on a heading sorts the bodrel by that column.
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            [](int column) { DoMainxxxStringGridBodrelWinesDblClick(column, 0); });
  } else {
    header->setSectionsMovable(false);
    grid->viewport()->setMouseTracking(true);
    OnEvent(grid->viewport(), QEvent::MouseMove, [] { DoMainStringGridAddWineWinesMouseMove(); });
    On(grid->viewport(), QEvent::ToolTip, [grid](QEvent* event) {
      const auto* help = static_cast<QHelpEvent*>(event);
      // Below the last row rowAt gives -1, and the event is left to the view's own handling.
      // Otherwise the hint is asked for anew each time, with the row counted from 1, and true ends
      // the event so that the grid's fixed hint does not replace it.
      const int row = grid->rowAt(help->pos().y());
      if (row < 0) return false;
      QToolTip::showText(help->globalPos(), ToQString(DoMainStringGridAddWineWinesGridHint(row + 1)), grid);
      return true;
    });
  }
  // The end of a column resize is the release of the mouse on the heading.
  connect(header, &QHeaderView::sectionResized, this, [this](int, int, int) { columnResized_ = true; });
  On(header->viewport(), QEvent::MouseButtonRelease, [this, header, bodrel](QEvent* event) {
    if (!columnResized_) return false;
    columnResized_ = false;
    const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
    // A border is often released a pixel or two to its right, where the next column begins; three
    // pixels back find the column that was dragged. With column 0 being 100 wide and a release at
    // 101, the test at 98 gives column 0. Right of all columns the result is -1 and the last one
    // is taken.
    int column = header->logicalIndexAt(x - 3);
    if (column < 0) column = header->count() - 1;
    if (bodrel) {
      DoMainStringGridBodrelWinesEndColumnSize(column);
    } else {
      DoMainStringGridAddWineWinesEndColumnSize(column);
    }
    return false;
  });
  // The position counts from the viewport, so the viewport and not the grid turns it into a screen
  // place. The preparing routine runs first, while the menu is not yet visible.
  connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, bodrel](const QPoint& at) {
    if (bodrel) {
      DoMainMainPopupBodrelMenuPopup();
      MainPopupBodrelMenu->popup(grid->viewport()->mapToGlobal(at));
    } else {
      DoMainMainAddwinePopupMenu();
      MainPopupAddwineMenu->popup(grid->viewport()->mapToGlobal(at));
    }
  });
}

void TMainForm::WireDetailsEvents() {
  // The order is part of the behaviour, since handlers of one control run as they were wired. A
  // key in the Add Wine country box first asks for a new display and then goes to its key routine;
  // wired the other way round, a swallowed key would not ask.
  WireDetailsKeys();
  WireDetailsChanges();
  WireDetailsQuantities();
  WireDetailsOptions();
  WireDetailsCursors();
  WireDetailsButtons();
  WireDetailsNotes();
  WireDetailsSearch();
}

// Keys in the boxes, and the Add Wine names picked or completed, ask for a display.
void TMainForm::WireDetailsKeys() {
  TDetailsControls& b = BodrelDetails;
  TDetailsControls& a = AddWineDetails;
  for (TDetailsControls* d : {&b, &a}) {
    std::vector<QWidget*> boxes = {d->Winery,  d->Label,  d->Variety, d->Region, d->Winery2015, d->Label2015,
                                   d->Variety2015, d->Region2015, d->Country, d->Vintage, d->BestAt, d->Value,
                                   d->Merit,   d->Alcohol, d->Bottles, d->Cases, d->Total, d->Barcode};
    // The Add Wine page has no tag box, so the pointer is tested before it joins the list.
    if (d->Tag) boxes.push_back(d->Tag);
    for (int i = 0; i < 12; ++i) {
      boxes.push_back(d->Option[i]);
      // The Bodrel page's option edits are left out here; their changes of text are connected in
      // WireDetailsChanges.
      if (d == &a) boxes.push_back(d->OptionEdit[i]);
    }
    for (QWidget* w : boxes) {
      // Press and release both restart the display: at the press the box does not hold the new
      // character yet, at the release it does. Keys that change no text, such as the arrows, count
      // as well.
      OnEvent(w, QEvent::KeyPress, [] { DoMainMainDefaultKeyUpRestartDisplay(); });
      OnEvent(w, QEvent::KeyRelease, [] { DoMainMainDefaultKeyUpRestartDisplay(); });
    }
  }

  // A name picked from an Add Wine list, or a completion accepted, narrows
  // the grid as typing does.
  for (TMainCombo* c : {a.Winery, a.Label, a.Variety, a.Region}) {
    if (!c) continue;
    // A pick with the mouse sends the box no key event, so it needs its own connection. The signal
    // comes from a choice by the user and not from code that changes the index.
    connect(c, &QComboBox::activated, this, [](int) { DoMainMainDefaultKeyUpRestartDisplay(); });
    connect(c, &TMainCombo::ProposalAccepted, this, [] { DoMainMainDefaultKeyUpRestartDisplay(); });
  }
}

// Changes of the shown record and of the boxes with routines of their own.
void TMainForm::WireDetailsChanges() {
  TDetailsControls& b = BodrelDetails;
  TDetailsControls& a = AddWineDetails;
  // Makes a routine with the sender's name stored in it, so one DoMain routine can serve many
  // controls. The name is read now, while wiring, and the control must have it already.
  auto changed = [](QObject* sender) { return [name = NameOf(sender)] { DoMainBodrelDetailsChanged(name, -1); }; };
  for (int i = 0; i < 12; ++i) {
    connect(b.OptionEdit[i], &QLineEdit::textChanged, this, changed(b.OptionEdit[i]));
    connect(b.Option[i], &QComboBox::editTextChanged, this, changed(b.Option[i]));
  }
  // textChanged also fires when the program fills a box, not just when the user types, so
  // DoMainBodrelDetailsChanged is called while a record is being shown too.
  for (QLineEdit* e : {b.Vintage, b.BestAt, b.Value, b.Merit, b.Alcohol, b.Bottles, b.Cases, b.Total}) {
    connect(e, &QLineEdit::textChanged, this, changed(e));
  }
  for (QTextEdit* e : {b.WineryDetails, b.Notes1, b.Notes2}) connect(e, &QTextEdit::textChanged, this, changed(e));
  connect(b.Log, &QPlainTextEdit::textChanged, this, changed(b.Log));
  // A key press is reported besides the change of text, and before it. The winemaker notes are in
  // this list but not in the one above: their change of text has a routine of its own in
  // WireDetailsNotes.
  for (QTextEdit* e : {b.WineryDetails, b.WinemakerNotes, b.Notes1, b.Notes2}) {
    OnEvent(e, QEvent::KeyPress, changed(e));
  }
  // The casts give the list a common type. Winery is a combo and the others are line edits; the
  // test in the loop picks the signal that fits, since the two classes announce an edited text
  // differently.
  for (QWidget* w : {static_cast<QWidget*>(b.Winery), static_cast<QWidget*>(b.Winery2015),
                     static_cast<QWidget*>(b.Label2015), static_cast<QWidget*>(b.Variety2015),
                     static_cast<QWidget*>(b.Region2015)}) {
    const std::string name = NameOf(w);
    auto routine = [name] { DoMainBodrelWineryChange(name); };
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      connect(combo, &QComboBox::editTextChanged, this, routine);
    } else {
      connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, this, routine);
    }
  }
  connect(b.Label, &QComboBox::editTextChanged, this, [] { DoMainsFieldBodrellabelChange("sFieldBodrellabel"); });
  // Two routines, in this order: first the common one shared with the label box, then the
  // varietal's own. Two separate connections would run in the same order, but here it can be seen.
  connect(b.Variety, &QComboBox::editTextChanged, this, [] {
    DoMainsFieldBodrellabelChange("sFieldBodrelvariety");
    DoMainsFieldBodrelvarietyChange("sFieldBodrelvariety");
  });
  connect(b.Region, &QComboBox::editTextChanged, this, [] { DoMainsFieldBodrelRegionChange(); });
  connect(b.Country, &QComboBox::editTextChanged, this, [] { DoMainsFieldBodrelCountryChange(); });
  OnEvent(b.Variety2015, QEvent::FocusOut, [] { DoMainsBodrelVariety2015Exit(); });
  OnEvent(a.Variety2015, QEvent::FocusOut, [] { DoMainsAddWineVariety2015Exit(); });
  connect(a.Country, &QComboBox::editTextChanged, this, [] { DoMainsAddWineCountryChange(); });
  OnEvent(a.Country, QEvent::FocusOut, [] { DoMainsAddWineCountryExit(); });
  On(a.Country, QEvent::KeyPress, KeyPress(DoMainsAddWineCountryKeyPress));
  // Three ways to settle a country: each edit of the text runs the change routine, leaving the box
  // the exit routine, and a pick from the list the select routine. A pick that alters the text
  // runs the change routine too.
  connect(a.Country, &QComboBox::activated, this, [](int) { DoMainsAddWineCountrySelect(); });
  connect(b.Barcode, &QLineEdit::textChanged, this, [] { DoMainsBodrelBarcodeChange(); });
  connect(a.Barcode, &QLineEdit::textChanged, this, [] { DoMainsAddwineBarcodeChange(); });
  On(a.Barcode, QEvent::KeyPress, KeyPress(DoMainsAddwineBarcodeKeyPress));
  connect(b.Tag, &QComboBox::editTextChanged, this, [] { DoMainsBodrelTagChange(); });
  // Opening the list is a callback on the combo and not a signal. It holds one routine, and a
  // second assignment would replace this one.
  b.Tag->OnDropDown = [] { DoMainsBodrelTagDropDown(); };
  On(b.Tag, QEvent::KeyPress, KeyPress(DoMainsBodrelTagKeyPress));
  OnEvent(b.Tag, QEvent::FocusOut, [] { DoMainsBodrelTagExit(); });
}

// Quantities, years and the spin buttons.
void TMainForm::WireDetailsQuantities() {
  TDetailsControls& b = BodrelDetails;
  TDetailsControls& a = AddWineDetails;
  // Bottles, cases and total have their exit routines on focus out, so a half-typed number is not
  // worked on by them. The event goes on to the box, as OnEvent does not swallow it.
  OnEvent(b.Bottles, QEvent::FocusOut, [] { DoMainsBodrelBottlesExit(); });
  OnEvent(b.Cases, QEvent::FocusOut, [] { DoMainsBodrelCasesExit(); });
  OnEvent(b.Total, QEvent::FocusOut, [] { DoMainsBodrelTotalExit(); });
  OnEvent(a.Bottles, QEvent::FocusOut, [] { DoMainsAddWineBottlesExit(); });
  OnEvent(a.Cases, QEvent::FocusOut, [] { DoMainsAddWineCasesExit(); });
  OnEvent(a.Total, QEvent::FocusOut, [] { DoMainsAddWineTotalExit(); });
  OnEvent(a.Vintage, QEvent::FocusOut, [] { DoMainsAddWineVintageExit(); });
  OnEvent(a.BestAt, QEvent::FocusOut, [] { DoMainsAddWineBestAtExit(); });
// Each name in the list is used twice: as text to find the spin button and as part of
// DoMain...UpClick and DoMain...DownClick. An entry must therefore equal the button's object name,
// and both routines must exist or the build fails.
#define DROVEL_WIRE_SPIN(name)                                                                        \
  connect(ControlAs<TSpinButton>(#name), &TSpinButton::UpClick, this, [] { DoMain##name##UpClick(); }); \
  connect(ControlAs<TSpinButton>(#name), &TSpinButton::DownClick, this, [] { DoMain##name##DownClick(); });
  DROVEL_MAIN_SPIN_BUTTONS(DROVEL_WIRE_SPIN)
#undef DROVEL_WIRE_SPIN
}

// The option places: date pickers, drop-downs and captions.
void TMainForm::WireDetailsOptions() {
  TDetailsControls& b = BodrelDetails;
  TDetailsControls& a = AddWineDetails;
// Each entry must be a plain number, because it is pasted into function names and control names as
// well as used as an index. Entry 3 wires DatePicker[3], sBodrelOption3 and the routines with 3 in
// their names. The close-up routine of the Add Wine page gets 20 + n, here 23, so its places do
// not overlap those of the Bodrel page.
#define DROVEL_WIRE_OPTION(n)                                                                                  \
  connect(b.DatePicker[n], &TDatePicker::Changed, this, [] { DoMainBodrelDateTimePicker##n##Change(); });      \
  connect(b.DatePicker[n], &TDatePicker::Entered, this, [] { DoMainBodrelDateTimePicker##n##Enter(); });       \
  connect(a.DatePicker[n], &TDatePicker::Changed, this, [] { DoMainAddWineDateTimePicker##n##Change(); });     \
  connect(a.DatePicker[n], &TDatePicker::Entered, this, [] { DoMainAddWineDateTimePicker##n##Enter(); });      \
  b.Option[n]->OnCloseUp = [] { DoMainsBodrelOptionCloseUp("sBodrelOption" #n, n); };                         \
  a.Option[n]->OnCloseUp = [] { DoMainsAddWineOptionCloseUp("sAddWineOption" #n, 20 + n); };                 \
  connect(b.OptionLabel[n], &TClickLabel::Clicked, this, [] { DoMainsBodrelOption##n##LabelClick(); });       \
  connect(a.OptionLabel[n], &TClickLabel::Clicked, this, [] { DoMainsAddWineOption##n##LabelClick(); });
  DROVEL_MAIN_OPTION_PLACES(DROVEL_WIRE_OPTION)
#undef DROVEL_WIRE_OPTION
}

// The cursor over links and the other page controls.
void TMainForm::WireDetailsCursors() {
  TDetailsControls& b = BodrelDetails;
  TDetailsControls& a = AddWineDetails;
  // Places where a click does something; the twelve option captions of both pages join them in the
  // loop.
  std::vector<QWidget*> links = {b.BarcodeImage, b.LabelImage, a.LabelImage, b.Copyright, a.Copyright};
  for (int i = 0; i < 12; ++i) {
    links.push_back(b.OptionLabel[i]);
    links.push_back(a.OptionLabel[i]);
  }
  for (QWidget* w : links) {
    w->setMouseTracking(true);
    OnEvent(w, QEvent::MouseMove, [] { DoMainHandPointMouseMove(); });
  }
  // The counterpart of the links: neighbours of the link places that run the default mouse
  // routine, so that a cursor changed over a link does not stay when the mouse moves on.
  // ValueCaptions brings both merit captions into this list.
  std::vector<QWidget*> plain = {b.Panel, b.MaturityButton, b.CountryCaption, b.Barcode};
  for (TDetailsControls* d : {&b, &a}) {
    for (QWidget* w : {static_cast<QWidget*>(d->Vintage), static_cast<QWidget*>(d->BestAt),
                       static_cast<QWidget*>(d->Value), static_cast<QWidget*>(d->Merit),
                       static_cast<QWidget*>(d->Alcohol)}) {
      plain.push_back(w);
    }
    for (QLabel* caption : d->ValueCaptions) plain.push_back(caption);
    for (QTextEdit* e : {d->WineryDetails, d->WinemakerNotes, d->VarietalNotes, d->Notes1, d->Notes2}) {
      // The viewport, because that is the object the mouse moves over in a text editor.
      plain.push_back(e->viewport());
    }
  }
  plain.push_back(b.Log->viewport());
  for (QWidget* w : plain) {
    w->setMouseTracking(true);
    OnEvent(w, QEvent::MouseMove, [] { DoMainDefaultMouseMove(); });
  }
}

// Type buttons, captions and pictures.
void TMainForm::WireDetailsButtons() {
  TDetailsControls& b = BodrelDetails;
  TDetailsControls& a = AddWineDetails;
  // The Bodrel buttons have one routine each, bound by index in the order of the names table. The
  // Add Wine buttons below share a routine and are told apart by name, so there the order does not
  // matter.
  connect(b.TypeButtons[0], &QToolButton::clicked, this, [] { DoMainButtonBodrelRedClick(); });
  connect(b.TypeButtons[1], &QToolButton::clicked, this, [] { DoMainButtonBodrelWhiteClick(); });
  connect(b.TypeButtons[2], &QToolButton::clicked, this, [] { DoMainButtonBodrelBlushClick(); });
  connect(b.TypeButtons[3], &QToolButton::clicked, this, [] { DoMainButtonBodrelSparklingClick(); });
  connect(b.TypeButtons[4], &QToolButton::clicked, this, [] { DoMainButtonBodrelOtherClick(); });
  for (QToolButton* t : a.TypeButtons) {
    connect(t, &QToolButton::clicked, this, [name = NameOf(t)] { DoMainButtonAddWineRWSFClick(name); });
  }
  for (TClickLabel* merit : {b.MeritCaption, a.MeritCaption}) {
    connect(merit, &TClickLabel::Clicked, this, [name = NameOf(merit)] { DoMainLabelRatingOrMeritClick(name); });
  }
  connect(b.RegionCaption, &TClickLabel::Clicked, this, [] { DoMainsBodrelRegionLabelClick(); });
  connect(a.RegionCaption, &TClickLabel::Clicked, this, [] { DoMainLabelRefRegionClick(); });
  OnEvent(b.Maturity, QEvent::MouseMove, [] { DoMainLblBodrelWineAgeMouseMove(); });
  OnEvent(a.Maturity, QEvent::MouseMove, [] { DoMainLblAddWineWineAgeMouseMove(); });
  for (QToolButton* m : {b.MaturityButton, a.MaturityButton}) {
    // The same routine as the menu entry for the maturity curve; the name tells it which page or
    // menu asked.
    connect(m, &QToolButton::clicked, this, [name = NameOf(m)] { DoMainMaturityCurveGraph1Click(name); });
  }
  for (QToolButton* c : {b.ConsensusButton, a.ConsensusButton}) {
    connect(c, &QToolButton::clicked, this, [name = NameOf(c)] { DoMainButtonConsensusClick(name); });
  }
  connect(b.BarcodeImage, &TClickLabel::Clicked, this, [] { DoMainBodrelBarcodeImageClick(); });
  connect(b.BarcodeButton, &QToolButton::clicked, this, [] { DoMainImage2Click(); });
  connect(a.BarcodeImage, &TClickLabel::Clicked, this, [] { DoMainAddWineBarcodeImageClick(); });
  connect(b.LabelImage, &TClickLabel::Clicked, this, [] { DoMainBodrelLabelImageClick(); });
  // The press is wired besides the click because it brings the state of the keys and buttons,
  // which Clicked does not pass. As an event filter it runs before the label handles the press
  // itself.
  On(b.LabelImage, QEvent::MouseButtonPress, [](QEvent* event) {
    DoMainBodrelLabelImageMouseDown(ShiftOf(event));
    return false;
  });
  connect(a.LabelImage, &TClickLabel::Clicked, this, [] { DoMainAddWineLabelImageClick(); });
  for (TClickLabel* c : {b.Copyright, a.Copyright}) {
    connect(c, &TClickLabel::Clicked, this, [] { DoMainCopyrightAddWineClick(); });
  }
  connect(b.WineryCaption, &TClickLabel::Clicked, this, [] { DoMainLabel20Click(); });
}

// The notes pages.
void TMainForm::WireDetailsNotes() {
  TDetailsControls& b = BodrelDetails;
  TDetailsControls& a = AddWineDetails;
  connect(b.NotesPages, &QTabWidget::currentChanged, this, [](int) { DoMainBodrelNotesPagesChange(); });
  connect(a.NotesPages, &QTabWidget::currentChanged, this, [](int) { DoMainAddWineNotesPagesChange(); });
  OnEvent(b.NotesPages->tabBar(), QEvent::MouseMove, [] { DoMainBodrelNotesPagesMouseMove(); });
  OnEvent(a.NotesPages->tabBar(), QEvent::MouseMove, [] { DoMainAddWineNotesPagesMouseMove(); });
  // The editors the user writes in. They pass every button on, unlike the notes in the next loop,
  // which take part in this routine on a right click alone.
  for (QTextEdit* e : {b.WineryDetails, b.Notes1, b.Notes2, a.WineryDetails, a.Notes1, a.Notes2}) {
    On(e->viewport(), QEvent::MouseButtonPress, [e, name = NameOf(e)](QEvent* event) {
      // The click acts on the word under the mouse, where the caret goes.
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) e->setTextCursor(e->cursorForPosition(mouse->position().toPoint()));
      DoMainRichEditMouseDownEvent(name, ShiftOf(event));
      return false;
    });
  }
  for (QTextEdit* e : {b.WinemakerNotes, b.VarietalNotes, a.WinemakerNotes, a.VarietalNotes}) {
    On(e->viewport(), QEvent::MouseButtonPress, [name = NameOf(e)](QEvent* event) {
      // A left click in these notes has its own routines, wired below. For a right click both
      // handlers run on the same viewport, this one first.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) DoMainRichEditMouseDownEvent(name, ShiftOf(event));
      return false;
    });
  }
  connect(b.WinemakerNotes, &QTextEdit::textChanged, this, [] { DoMainBodrelWinemakerNotesMemoChange(); });
  On(b.WinemakerNotes, QEvent::KeyPress, KeyPress(DoMainBodrelWinemakerNotesMemoKeyPress));
  // The second handler for this viewport. It sets the caret on a left click and then calls the
  // page's routine with any button.
  On(b.WinemakerNotes->viewport(), QEvent::MouseButtonPress, NotesMouseDown(b.WinemakerNotes, DoMainBodrelWinemakerNotesMemoMouseDown));
  connect(a.WinemakerNotes, &QTextEdit::textChanged, this, [] { DoMainAddWineWinemakerNotesChange(); });
  On(a.WinemakerNotes, QEvent::KeyPress, KeyPress(DoMainAddWineWinemakerNotesKeyPress));
  On(a.WinemakerNotes->viewport(), QEvent::MouseButtonPress, NotesMouseDown(a.WinemakerNotes, DoMainAddWineWinemakerNotesMouseDown));
  OnEvent(b.VarietalNotes->viewport(), QEvent::MouseButtonPress, [] { DoMainBodrelVarietalNotesMouseDown(); });
  OnEvent(a.VarietalNotes->viewport(), QEvent::MouseButtonPress, [] { DoMainAddWineVarietalNotesMouseDown(); });
  // The Bodrel page's winery details are reported at each change of text; those of the Add Wine
  // page when the editor is left.
  OnEvent(a.WineryDetails, QEvent::FocusOut, [] { DoMainAddWineWineryDetailsExit(); });
}

// The search boxes of the pages.
void TMainForm::WireDetailsSearch() {
  TDetailsControls& b = BodrelDetails;
  TDetailsControls& a = AddWineDetails;
  connect(b.SearchEdit, &QLineEdit::textChanged, this, [] { DoMainsFieldBodrelSearchChange(); });
  On(b.SearchEdit, QEvent::KeyPress, KeyPress(DoMainsFieldBodrelSearchKeyPress));
  // The routines get the name of the button that calls them, given here as text; it must be kept
  // in step with the names tables.
  connect(b.SearchButton, &QPushButton::clicked, this, [] { DoMainButtonBodrelSearchClick("ButtonBodrelSearch", false); });
  connect(b.SearchAllButton, &QPushButton::clicked, this,
          [] { DoMainButtonBodrelSearchAllClick("ButtonBodrelSearchAll"); });
  // Press, release and change of text are wired apart because they come at different moments: the
  // press can still be swallowed, the change tells that the text is new, and the release follows
  // when the box is up to date.
  On(a.SearchEdit, QEvent::KeyPress, KeyPress(DoMainsFieldAddWineSearchKeyPress));
  OnEvent(a.SearchEdit, QEvent::KeyRelease, [] { DoMainsFieldAddWineSearchKeyUp(); });
  connect(a.SearchEdit, &QLineEdit::textChanged, this, [] { DoMainsFieldAddWineSearchChange(); });
  connect(a.SearchButton, &QPushButton::clicked, this, [] { SearchClick("ButtonAddWineSearch", false); });
  connect(a.SearchAllButton, &QPushButton::clicked, this,
          [] { DoMainButtonAddWineSearchAllClick("ButtonAddWineSearchAll"); });
  // Clear Search does the same as the Clear button of the tool bar: it clears all fields, not just
  // this search box.
  for (QPushButton* clear : {b.ClearSearchButton, a.ClearSearchButton}) {
    connect(clear, &QPushButton::clicked, this, [] { DoMainSpeedButtonClearAllClick(); });
  }
}

// ---- Window events

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The event comes both when the window gains and when it loses the focus of the desktop; the
  // test of isActiveWindow keeps the gains.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) DoMainFormActivate();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  // The query can refuse by setting the flag to false. The window then stays open and
  // DoMainFormClose is not run, so work that belongs to closing must not be done in the query for
  // a refusal to leave things as they were.
  DoMainFormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  DoMainFormClose();
  event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // A drag that is not accepted here does not lead to a dropEvent. Testing acceptDrops lets the
  // window refuse files for a time by switching that property off.
  if (event->mimeData()->hasUrls() && acceptDrops()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  std::vector<std::string> files;
  for (const QUrl& url : event->mimeData()->urls()) {
    std::string file;
    // Links to the web and names for which PathFromSystemOrRefuse gives an empty text are left
    // out. The drop routine is called with what remains, which can be an empty list.
    if (url.isLocalFile() && !(file = PathFromSystemOrRefuse(url.toLocalFile())).empty()) files.push_back(file);
  }
  DoMainWMDropFiles(files);
  event->acceptProposedAction();
}

// Reached by moves that the control under the mouse has not handled itself, and by moves over bare
// parts of the window.
void TMainForm::mouseMoveEvent(QMouseEvent* event) {
  QMainWindow::mouseMoveEvent(event);
  DoMainFormMouseMove();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  DoMainFormResize();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Lays the window out once more when it appears, since sizes set while it was hidden need not be
  // the final ones.
  DoMainFormResize();
}

// A list, editor or grid that scrolls takes the wheel for itself; what arrives here are turns that
// no child has accepted.
void TMainForm::wheelEvent(QWheelEvent* event) {
  QMainWindow::wheelEvent(event);
  DoMainFormMouseWheel();
}

}  // namespace drovel

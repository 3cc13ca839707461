#include "mainwindow/ui/fMAIN.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "mainwindow/DoMain.h"
#include "mainwindow/ui/DoMainForm.h"
#include "mainwindow/ui/DoMainSearchBoxes.h"
#include "common/Text1252.h"

namespace drovel {

namespace {

QComboBox* NameCombo(const char* name, const char* hint, bool sorted, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(15);
  c->setToolTip(hint);
  c->lineEdit()->setMaxLength(79);
  if (sorted) c->model()->sort(0);
  return c;
}

QLineEdit* Edit(const char* name, const char* text, int maxLength, QWidget* parent) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  e->setMaxLength(maxLength);
  return e;
}

QTableWidget* WineGrid(const char* name, int columns, const char* hint, QWidget* parent) {
  auto* g = new QTableWidget(1, columns, parent);
  g->setObjectName(name);
  g->setToolTip(hint);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  g->horizontalHeader()->setSectionsMovable(true);
  g->setContextMenuPolicy(Qt::CustomContextMenu);
  return g;
}

QAction* Item(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut = {}) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  return a;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  MainInstallView(this);
  setObjectName("MainForm");
  resize(1221, 729);
  setAcceptDrops(true);

  BuildMenus();
  BuildToolBar();

  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);

  WinePages = new QTabWidget(central);
  WinePages->setObjectName("WinePages");
  centralLayout->addWidget(WinePages, 1);

  BuildSearchPage();
  BuildBodrelPage();
  BuildAddWinePage();
  TabSheetWineryBrowser = new QWidget;
  TabSheetWineryBrowser->setObjectName("TabSheetWineryBrowser");
  WinePages->addTab(TabSheetWineryBrowser, "Winery Website");
  TabSheetSearchResults = new QWidget;
  TabSheetSearchResults->setObjectName("TabSheetSearchResults");
  WinePages->addTab(TabSheetSearchResults, "Web Search");
  TabSheetWriter = new QWidget;
  TabSheetWriter->setObjectName("TabSheetWriter");
  WinePages->addTab(TabSheetWriter, "Writer");
  WinePages->setTabVisible(5, false);
  WinePages->setCurrentIndex(1);

  BuildBottomPanel();
  BuildDialogs();
  centralLayout->addWidget(PanelBottom);
  setCentralWidget(central);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [] { DoMainTimer1Timer(); });
  Timer1Sec = new QTimer(this);
  Timer1Sec->setObjectName("Timer1Sec");
  Timer1Sec->setInterval(1000);
  connect(Timer1Sec, &QTimer::timeout, this, [] { DoMainTimer1SecTimer(); });
  Timer0p5Sec = new QTimer(this);
  Timer0p5Sec->setObjectName("Timer0p5Sec");
  Timer0p5Sec->setInterval(500);
  connect(Timer0p5Sec, &QTimer::timeout, this, [] { DoMainTimer0p5SecTimer(); });

  MainConnectSearchBoxes(this);
}

TMainForm::~TMainForm() {
  DoMainFormDestroy();
  if (MainForm == this) MainRemoveView();
}

void TMainForm::FormCreate() { DoMainFormCreate(); }

void TMainForm::BuildMenus() {
  FileMenu = menuBar()->addMenu("&Bodrel");
  FileMenu->setObjectName("FileMenu");
  connect(Item(FileMenu, "FileNewItem", "&New Bodrel...", QKeySequence("Ctrl+N")), &QAction::triggered, this,
          [] { DoMainFileNew(); });
  FileOpenItem = Item(FileMenu, "FileOpenItem", "&Open Bodrel...", QKeySequence("Ctrl+O"));
  connect(FileOpenItem, &QAction::triggered, this, [] { DoMainFileOpen(); });
  ReopenBodrelMenu = FileMenu->addMenu("&Reopen Bodrel...");
  ReopenBodrelMenu->setObjectName("ReopenBodrelMenu");
  for (int i = 0; i < 10; ++i) {
    ReopenMenu[i] = ReopenBodrelMenu->addAction(QString("&%1").arg(i));
    ReopenMenu[i]->setObjectName(QString("ReopenMenu%1").arg(i));
    ReopenMenu[i]->setVisible(false);
    connect(ReopenMenu[i], &QAction::triggered, this, [i] { DoMainReopenMenuClick(i); });
  }
  connect(Item(FileMenu, "CloseBodrel1", "&Close Bodrel"), &QAction::triggered, this,
          [] { DoMainCloseBodrel1Click(); });
  connect(Item(FileMenu, "SaveBodrel1", "&Save Bodrel", QKeySequence("Ctrl+S")), &QAction::triggered, this,
          [] { DoMainSaveBodrel1Click(); });
  connect(Item(FileMenu, "xSaveBodrelAs1", "Save Bodrel &As..."), &QAction::triggered, this,
          [] { DoMainFileSaveAs(); });
  FileMenu->addSeparator();
  connect(Item(FileMenu, "DeleteBodrelItem", "&Delete Bodrel..."), &QAction::triggered, this,
          [] { DoMainDeleteBodrelItemClick(); });
  FileMenu->addSeparator();
  FileExitItem = Item(FileMenu, "FileExitItem", "E&xit");
  connect(FileExitItem, &QAction::triggered, this, [] { DoMainFileExit(); });

  MenuView = menuBar()->addMenu("&View");
  MenuView->setObjectName("MenuView");
  QAction* bodrelPage = Item(MenuView, "Bodrel1", "&Bodrel");
  connect(bodrelPage, &QAction::triggered, this, [this] { WinePages->setCurrentWidget(TabSheetBodrel); });

  MenuSort = menuBar()->addMenu("&Sort");
  MenuSort->setObjectName("MenuSort");
  Item(MenuSort, "SortBodrelbyMultipleFields1", "&Sort Bodrel by Multiple Fields..")->setEnabled(false);

  MenuTools = menuBar()->addMenu("&Tools");
  MenuTools->setObjectName("MenuTools");
  Item(MenuTools, "Preferences1", "&Options")->setEnabled(false);

  MenuRules = menuBar()->addAction("R&ules");
  MenuRules->setObjectName("MenuRules");
  MenuRules->setEnabled(false);

  MenuHelp = menuBar()->addMenu("&Help");
  MenuHelp->setObjectName("MenuHelp");
  QAction* gettingStarted = Item(MenuHelp, "GettingStarted1", "&Getting Started");
  connect(gettingStarted, &QAction::triggered, this,
          [] { MainShowHelpTopic("Getting Started\\Getting Started"); });
}

void TMainForm::BuildToolBar() {
  MainCoolBar = addToolBar("Tools");
  MainCoolBar->setObjectName("MainCoolBar");
  MainCoolBar->setMovable(false);
  MainCoolBar->setFixedHeight(33);
  SpeedButtonUndo = MainCoolBar->addAction("Undo");
  SpeedButtonUndo->setObjectName("SpeedButtonUndo");
  SpeedButtonUndo->setToolTip("Can't Undo");
  SpeedButtonUndo->setEnabled(false);

  auto* spacer = new QWidget(MainCoolBar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  MainCoolBar->addWidget(spacer);

  SearchWWWPanel = new QFrame(MainCoolBar);
  SearchWWWPanel->setObjectName("SearchWWWPanel");
  SearchWWWPanel->setFixedSize(222, 22);
  auto* l = new QHBoxLayout(SearchWWWPanel);
  l->setContentsMargins(0, 0, 0, 0);
  SearchWWWButton = new QToolButton(SearchWWWPanel);
  SearchWWWButton->setObjectName("SearchWWWButton");
  SearchWWWButton->setAutoRaise(true);
  SearchWWWButton->setText("Search");
  SearchWWWButton->setEnabled(false);
  SearchWWWCombo = new QComboBox(SearchWWWPanel);
  SearchWWWCombo->setObjectName("SearchWWWCombo");
  SearchWWWCombo->setMaxVisibleItems(30);
  SearchWWWCombo->setToolTip(
      "Search for a wine on the internet (You may need to subscribe to the specific site to access their "
      "information)");
  l->addWidget(SearchWWWButton);
  l->addWidget(SearchWWWCombo, 1);
  MainCoolBar->addWidget(SearchWWWPanel);
}

void TMainForm::BuildSearchPage() {
  TabSheetSearch = new QWidget;
  TabSheetSearch->setObjectName("TabSheetSearch");
  auto* v = new QVBoxLayout(TabSheetSearch);
  v->addStretch(1);
  ProgramIcon = new QLabel(TabSheetSearch);
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setAlignment(Qt::AlignCenter);
  v->addWidget(ProgramIcon);
  SearchFor = new QLineEdit(TabSheetSearch);
  SearchFor->setObjectName("SearchFor");
  SearchFor->setMaximumWidth(500);
  SearchForHint = new QLabel("Scan barcode or enter parts of wine name separated by spaces", TabSheetSearch);
  SearchForHint->setObjectName("SearchForHint");
  SearchForHint->setStyleSheet("color: grey");
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(SearchFor, 1);
  row->addStretch();
  v->addLayout(row);
  auto* hint = new QHBoxLayout;
  hint->addStretch();
  hint->addWidget(SearchForHint);
  hint->addStretch();
  v->addLayout(hint);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto add = [&](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(caption, TabSheetSearch);
    b->setObjectName(name);
    b->setEnabled(false);
    buttons->addWidget(b);
  };
  add(ButtonSearchBodrel, "ButtonSearchBodrel", "Search Bodrel");
  add(ButtonSearchBodrelAll, "ButtonSearchBodrelAll", "Search All Fields in Bodrel");
  add(ButtonSearchCountry, "ButtonSearchCountry", "Search This Country");
  add(ButtonSearchAllCountries, "ButtonSearchAllCountries", "Search All Countries");
  add(ButtonSearchSelectCountry, "ButtonSearchSelectCountry", "Select Country");
  buttons->addStretch();
  v->addLayout(buttons);
  v->addStretch(2);
  WinePages->addTab(TabSheetSearch, "Search for a Wine");
}

void TMainForm::BuildBodrelPage() {
  TabSheetBodrel = new QWidget;
  TabSheetBodrel->setObjectName("TabSheetBodrel");
  auto* v = new QVBoxLayout(TabSheetBodrel);
  v->setContentsMargins(2, 2, 2, 2);
  SplitterBodrel = new QSplitter(Qt::Vertical, TabSheetBodrel);
  SplitterBodrel->setObjectName("SplitterBodrel");
  SplitterBodrel->setHandleWidth(5);
  SplitterBodrel->setToolTip("Drag up or down to see fewer or more fields");

  PanelBodrelDetails = new QFrame;
  PanelBodrelDetails->setObjectName("PanelBodrelDetails");
  PanelBodrelDetails->setMinimumHeight(65);
  auto* h = new QHBoxLayout(PanelBodrelDetails);
  auto* form = new QFormLayout;
  sFieldBodrelWinery = NameCombo("sFieldBodrelWinery", "Winery Name (or wine label name if you are unsure)", true,
                                 PanelBodrelDetails);
  sFieldBodrellabel = NameCombo("sFieldBodrellabel", "Wine label name", true, PanelBodrelDetails);
  sFieldBodrelvariety = NameCombo("sFieldBodrelvariety", "Wine Variety (eg: Shiraz)", true, PanelBodrelDetails);
  sFieldBodrelRegion = NameCombo("sFieldBodrelRegion", "Wine Region", true, PanelBodrelDetails);
  sFieldBodrelCountry = NameCombo("sFieldBodrelCountry", "Country", false, PanelBodrelDetails);
  sFieldBodrelCountry->lineEdit()->setMaxLength(47);
  sBodrelTag = NameCombo("sBodrelTag", "Wine tag number for this wine", false, PanelBodrelDetails);
  sBodrelTag->lineEdit()->setMaxLength(12);
  sBodrelBottles = Edit("sBodrelBottles", "0", 4, PanelBodrelDetails);
  form->addRow("Winery", sFieldBodrelWinery);
  form->addRow("Label", sFieldBodrellabel);
  form->addRow("Varietal", sFieldBodrelvariety);
  form->addRow("Region", sFieldBodrelRegion);
  form->addRow("Country", sFieldBodrelCountry);
  form->addRow("Bottles", sBodrelBottles);
  form->addRow("Tag", sBodrelTag);
  h->addLayout(form, 1);

  BodrelNotesPages = new QTabWidget(PanelBodrelDetails);
  BodrelNotesPages->setObjectName("BodrelNotesPages");
  auto* searchTab = new QWidget;
  searchTab->setObjectName("TabSheetBodrelSearch");
  auto* sv = new QVBoxLayout(searchTab);
  sv->addWidget(new QLabel("Scan barcode or enter parts of wine name separated by spaces"));
  sFieldBodrelSearch = new QLineEdit(searchTab);
  sFieldBodrelSearch->setObjectName("sFieldBodrelSearch");
  sv->addWidget(sFieldBodrelSearch);
  sv->addStretch();
  BodrelNotesPages->addTab(searchTab, "Search");
  BodrelWineryDetailsMemo = new QTextEdit;
  BodrelWineryDetailsMemo->setObjectName("BodrelWineryDetailsMemo");
  BodrelWineryDetailsMemo->setToolTip("Winery Details");
  BodrelNotesPages->addTab(BodrelWineryDetailsMemo, "Winery");
  h->addWidget(BodrelNotesPages, 1);

  StringGridBodrelWines = WineGrid("StringGridBodrelWines", 9, "Click on a wine to select it, or right click for menu",
                                   nullptr);
  SplitterBodrel->addWidget(PanelBodrelDetails);
  SplitterBodrel->addWidget(StringGridBodrelWines);
  SplitterBodrel->setStretchFactor(1, 1);
  v->addWidget(SplitterBodrel);
  WinePages->addTab(TabSheetBodrel, "Bodrel");
}

void TMainForm::BuildAddWinePage() {
  TabSheetAddWine = new QWidget;
  TabSheetAddWine->setObjectName("TabSheetAddWine");
  auto* v = new QVBoxLayout(TabSheetAddWine);
  v->setContentsMargins(2, 2, 2, 2);
  SplitterAddWine = new QSplitter(Qt::Vertical, TabSheetAddWine);
  SplitterAddWine->setObjectName("SplitterAddWine");
  SplitterAddWine->setHandleWidth(5);
  SplitterAddWine->setToolTip("Drag up or down to see fewer or more fields");

  PanelAddWineDetails = new QFrame;
  PanelAddWineDetails->setObjectName("PanelAddWineDetails");
  PanelAddWineDetails->setMinimumHeight(65);
  auto* h = new QHBoxLayout(PanelAddWineDetails);
  auto* form = new QFormLayout;
  sAddWineWinery = NameCombo("sAddWineWinery", "Winery Name or Wine Producer", false, PanelAddWineDetails);
  sAddWineLabel = NameCombo("sAddWineLabel", "Wine label name", true, PanelAddWineDetails);
  sAddWineVariety = NameCombo("sAddWineVariety", "Wine Varietal (eg: Shiraz)", true, PanelAddWineDetails);
  sAddWineRegion = NameCombo("sAddWineRegion", "Wine Region (eg: AUS SA Barossa Valley)", true, PanelAddWineDetails);
  sAddWineCountry = NameCombo("sAddWineCountry", "Country database", false, PanelAddWineDetails);
  sAddWineCountry->lineEdit()->setMaxLength(47);
  sAddWineBottles = Edit("sAddWineBottles", "1", 4, PanelAddWineDetails);
  form->addRow("Winery", sAddWineWinery);
  form->addRow("Label", sAddWineLabel);
  form->addRow("Varietal", sAddWineVariety);
  form->addRow("Region", sAddWineRegion);
  form->addRow("Country", sAddWineCountry);
  form->addRow("Bottles", sAddWineBottles);
  h->addLayout(form, 1);

  AddWineNotesPages = new QTabWidget(PanelAddWineDetails);
  AddWineNotesPages->setObjectName("AddWineNotesPages");
  auto* searchTab = new QWidget;
  searchTab->setObjectName("TabSheetAddWineSearch");
  auto* sv = new QVBoxLayout(searchTab);
  sv->addWidget(new QLabel("Scan barcode or enter parts of wine name separated by spaces"));
  sFieldAddWineSearch = new QLineEdit(searchTab);
  sFieldAddWineSearch->setObjectName("sFieldAddWineSearch");
  sFieldAddWineSearch->setToolTip("Scan barcode or enter parts(s) of wine name separated by spaces");
  sv->addWidget(sFieldAddWineSearch);
  sv->addStretch();
  AddWineNotesPages->addTab(searchTab, "Search");
  AddWineWineryDetails = new QTextEdit;
  AddWineWineryDetails->setObjectName("AddWineWineryDetails");
  AddWineWineryDetails->setToolTip("Winery Details");
  AddWineNotesPages->addTab(AddWineWineryDetails, "Winery");
  h->addWidget(AddWineNotesPages, 1);

  StringGridAddWineWines = WineGrid("StringGridAddWineWines", 8, "Click on the wine to select it, or right click for menu",
                                    nullptr);
  SplitterAddWine->addWidget(PanelAddWineDetails);
  SplitterAddWine->addWidget(StringGridAddWineWines);
  SplitterAddWine->setStretchFactor(1, 1);
  v->addWidget(SplitterAddWine);
  WinePages->addTab(TabSheetAddWine, "Add Wine");
}

void TMainForm::BuildDialogs() {
  OpenDialog = new QFileDialog(this, "Open a Bodrel");
  OpenDialog->setObjectName("OpenDialog");
  OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog->setFileMode(QFileDialog::ExistingFile);
  OpenDialog->setNameFilter("Bodrel (*.bxt)");
  OpenDialog->setDefaultSuffix("bxt");
}

void TMainForm::BuildBottomPanel() {
  PanelBottom = new QFrame;
  PanelBottom->setObjectName("PanelBottom");
  PanelBottom->setFixedHeight(24);
  auto* h = new QHBoxLayout(PanelBottom);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);

  MainStatusLineText = new QStatusBar(PanelBottom);
  MainStatusLineText->setObjectName("MainStatusLineText");
  MainStatusLineText->setSizeGripEnabled(false);
  h->addWidget(MainStatusLineText, 1);

  PanelKVLProgressBar = new QFrame(PanelBottom);
  PanelKVLProgressBar->setObjectName("PanelKVLProgressBar");
  PanelKVLProgressBar->setFixedWidth(240);
  auto* k = new QHBoxLayout(PanelKVLProgressBar);
  k->setContentsMargins(0, 0, 0, 0);
  StatusBarKVLProgress = new QStatusBar(PanelKVLProgressBar);
  StatusBarKVLProgress->setObjectName("StatusBarKVLProgress");
  StatusBarKVLProgress->setSizeGripEnabled(false);
  ProgressBarKVL = new QProgressBar(PanelKVLProgressBar);
  ProgressBarKVL->setObjectName("ProgressBarKVL");
  ProgressBarKVL->setToolTip("Retrieving wine values from KorvellaStocks");
  ProgressBarKVL->setTextVisible(false);
  ProgressBarKVL->hide();
  MainButtonResumeKVLUpdate = new QPushButton("Update Paused - Resume Value Update", PanelKVLProgressBar);
  MainButtonResumeKVLUpdate->setObjectName("MainButtonResumeKVLUpdate");
  MainButtonResumeKVLUpdate->hide();
  connect(MainButtonResumeKVLUpdate, &QPushButton::clicked, this, [] { DoMainMainButtonResumeKVLUpdateClick(); });
  k->addWidget(StatusBarKVLProgress, 1);
  k->addWidget(ProgressBarKVL, 1);
  k->addWidget(MainButtonResumeKVLUpdate);
  h->addWidget(PanelKVLProgressBar);

  PanelProgressBars = new QFrame(PanelBottom);
  PanelProgressBars->setObjectName("PanelProgressBars");
  PanelProgressBars->setFixedWidth(240);
  auto* p = new QHBoxLayout(PanelProgressBars);
  p->setContentsMargins(0, 0, 0, 0);
  StatusBarProgress = new QStatusBar(PanelProgressBars);
  StatusBarProgress->setObjectName("StatusBarProgress");
  StatusBarProgress->setSizeGripEnabled(false);
  MainProgressBar = new QProgressBar(PanelProgressBars);
  MainProgressBar->setObjectName("MainProgressBar");
  MainProgressBar->setToolTip("Downloading from web");
  MainProgressBar->hide();
  p->addWidget(StatusBarProgress, 1);
  p->addWidget(MainProgressBar, 1);
  h->addWidget(PanelProgressBars);
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) DoMainFormActivate();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  DoMainFormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  DoMainFormClose();
  event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Label pictures are dropped on the Bodrel and Add Wine pages only.
  int page = WinePages->currentIndex();
  if (event->mimeData()->hasUrls() && (page == 1 || page == 2)) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  std::vector<std::string> files;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) files.push_back(FromQString(url.toLocalFile()));
  }
  DoMainWMDropFiles(files);
  event->acceptProposedAction();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  DoMainFormResize();
}

}  // namespace drovel

#pragma once
// The main window. It lays out the controls and forwards every event to the
// main-window logic (DoMain...); it holds no logic of its own. Every control
// carries its name as object name; the ones the window's routines use most
// are members too.
#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;
class QColorDialog;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

namespace drovel {

class TClickLabel;
class TDatePicker;
class TLookupEdit;
class TMainCombo;
class TSpinButton;
class TWineGridView;

// The controls of one details panel (the Bodrel page's or the Add Wine
// page's); the two pages have the same kinds of field at the same places.
struct TDetailsControls {
  QSplitter* Splitter = nullptr;
  QFrame* Panel = nullptr;
  QWidget* Fields = nullptr;  // the fields, at their own size, top left
  TWineGridView* Grid = nullptr;
  TClickLabel* WineryCaption = nullptr;
  TClickLabel* RegionCaption = nullptr;
  TMainCombo* Winery = nullptr;
  TMainCombo* Label = nullptr;
  TMainCombo* Variety = nullptr;
  TMainCombo* Region = nullptr;
  TLookupEdit* Winery2015 = nullptr;
  TLookupEdit* Label2015 = nullptr;
  TLookupEdit* Variety2015 = nullptr;
  TLookupEdit* Region2015 = nullptr;
  QLabel* CountryCaption = nullptr;
  TMainCombo* Country = nullptr;
  QLineEdit* Vintage = nullptr;
  QLineEdit* BestAt = nullptr;
  QLineEdit* Value = nullptr;
  QLineEdit* Merit = nullptr;
  QLineEdit* Alcohol = nullptr;
  QLineEdit* Bottles = nullptr;
  QLineEdit* Cases = nullptr;
  QLineEdit* Total = nullptr;
  QLineEdit* Barcode = nullptr;
  TSpinButton* VintageSpin = nullptr;
  TSpinButton* BestAtSpin = nullptr;
  TSpinButton* ValueSpin = nullptr;
  TSpinButton* MeritSpin = nullptr;
  TSpinButton* AlcoholSpin = nullptr;
  TSpinButton* BottlesSpin = nullptr;
  TSpinButton* CasesSpin = nullptr;
  TSpinButton* TotalSpin = nullptr;
  QLabel* ValueCaptions[5] = {};  // vintage, peak, value, alcohol, merit
  TClickLabel* MeritCaption = nullptr;
  TClickLabel* BarcodeImage = nullptr;
  QToolButton* BarcodeButton = nullptr;  // Bodrel page only
  TMainCombo* Tag = nullptr;             // Bodrel page only
  QToolButton* TypeButtons[5] = {};      // red, white, blush, sparkling, other
  QLabel* Maturity = nullptr;
  QToolButton* MaturityButton = nullptr;
  QToolButton* ConsensusButton = nullptr;
  QFrame* LabelPanel = nullptr;
  TClickLabel* LabelImage = nullptr;
  TClickLabel* Copyright = nullptr;
  TClickLabel* OptionLabel[12] = {};
  TLookupEdit* OptionEdit[12] = {};
  TMainCombo* Option[12] = {};
  TDatePicker* DatePicker[12] = {};
  QFrame* Lines[3] = {};  // the line panels between the groups of fields
  QTabWidget* NotesPages = nullptr;
  QLineEdit* SearchEdit = nullptr;
  QLabel* SearchLabel = nullptr;
  QPushButton* SearchButton = nullptr;
  QPushButton* ClearSearchButton = nullptr;
  QPushButton* SearchAllButton = nullptr;
  QTextEdit* WineryDetails = nullptr;
  QTextEdit* WinemakerNotes = nullptr;
  QTextEdit* VarietalNotes = nullptr;
  QTextEdit* Notes1 = nullptr;
  QTextEdit* Notes2 = nullptr;
  QPlainTextEdit* Log = nullptr;  // Bodrel page only
  bool LaidOut = false;           // the panel has been shown at its size
};

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Runs the creation logic; the program entry calls it once the form exists.
  void FormCreate();

  // A control by its name; null when there is none.
  QObject* Control(const QString& name) const { return controls_.value(name); }
  template <typename T>
  T* ControlAs(const QString& name) const {
    return qobject_cast<T*>(Control(name));
  }
  // The tool-bar action of a button name ("SpeedButtonNew").
  QAction* ToolAction(const QString& name) const;

  // Tool bar and web search.
  QToolBar* MainCoolBar = nullptr;
  QFrame* SearchWWWPanel = nullptr;
  QToolButton* SearchWWWButton = nullptr;
  QComboBox* SearchWWWCombo = nullptr;

  // Pages.
  QTabWidget* WinePages = nullptr;
  QWidget* TabSheetSearch = nullptr;
  QWidget* TabSheetBodrel = nullptr;
  QWidget* TabSheetAddWine = nullptr;
  QWidget* TabSheetWineryBrowser = nullptr;
  QWidget* TabSheetSearchResults = nullptr;
  QWidget* TabSheetWriter = nullptr;

  // Search page.
  QLabel* ProgramIcon = nullptr;
  QLineEdit* SearchFor = nullptr;
  QLabel* SearchForHint = nullptr;
  QPushButton* ButtonSearchBodrel = nullptr;
  QPushButton* ButtonSearchBodrelAll = nullptr;
  QPushButton* ButtonSearchCountry = nullptr;
  QPushButton* ButtonSearchAllCountries = nullptr;
  QPushButton* ButtonSearchSelectCountry = nullptr;

  // The details panels and grids of the Bodrel and Add Wine pages.
  TDetailsControls BodrelDetails;
  TDetailsControls AddWineDetails;
  QFrame* PanelBodrelDetails = nullptr;
  QSplitter* SplitterBodrel = nullptr;
  TWineGridView* StringGridBodrelWines = nullptr;
  QComboBox* sFieldBodrelWinery = nullptr;
  QComboBox* sFieldBodrelCountry = nullptr;
  QComboBox* sBodrelTag = nullptr;
  QLineEdit* sBodrelBottles = nullptr;
  QTabWidget* BodrelNotesPages = nullptr;
  QLineEdit* sFieldBodrelSearch = nullptr;
  QTextEdit* BodrelWineryDetailsMemo = nullptr;
  QFrame* PanelAddWineDetails = nullptr;
  QSplitter* SplitterAddWine = nullptr;
  TWineGridView* StringGridAddWineWines = nullptr;
  QComboBox* sAddWineWinery = nullptr;
  QComboBox* sAddWineCountry = nullptr;
  QLineEdit* sAddWineBottles = nullptr;
  QTabWidget* AddWineNotesPages = nullptr;
  QLineEdit* sFieldAddWineSearch = nullptr;
  QTextEdit* AddWineWineryDetails = nullptr;

  // Bottom panel: status line and the two progress displays.
  QFrame* PanelBottom = nullptr;
  QStatusBar* MainStatusLineText = nullptr;
  QFrame* PanelKVLProgressBar = nullptr;
  QStatusBar* StatusBarKVLProgress = nullptr;
  QProgressBar* ProgressBarKVL = nullptr;
  QPushButton* MainButtonResumeKVLUpdate = nullptr;
  QFrame* PanelProgressBars = nullptr;
  QStatusBar* StatusBarProgress = nullptr;
  QProgressBar* MainProgressBar = nullptr;

  // Menus.
  QMenu* FileMenu = nullptr;
  QMenu* ReopenBodrelMenu = nullptr;
  QAction* ReopenMenu[10] = {};
  QMenu* MenuView = nullptr;
  QMenu* MenuSort = nullptr;
  QMenu* MenuTools = nullptr;
  QAction* MenuRules = nullptr;
  QMenu* MenuHelp = nullptr;
  QAction* FileOpenItem = nullptr;
  QAction* FileExitItem = nullptr;
  QAction* SpeedButtonUndo = nullptr;
  QMenu* MainPopupBodrelMenu = nullptr;
  QMenu* MainPopupAddwineMenu = nullptr;
  QMenu* PopupMenuRichEdit = nullptr;

  // Dialogs.
  QFileDialog* OpenDialog = nullptr;
  QFileDialog* NewDialog = nullptr;
  QFileDialog* SaveDialog = nullptr;
  QColorDialog* PrefColorDialog = nullptr;

  // Timers.
  QTimer* Timer1 = nullptr;
  QTimer* Timer1Sec = nullptr;
  QTimer* Timer0p5Sec = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildPopupMenus();
  void BuildSearchPage();
  void BuildDetailsPage(int page);
  void BuildWriterPage();
  void BuildBottomPanel();
  void BuildDialogs();
  void WireEvents();
  void WireDetailsEvents();
  void WireDetailsKeys();
  void WireDetailsChanges();
  void WireDetailsQuantities();
  void WireDetailsOptions();
  void WireDetailsCursors();
  void WireDetailsButtons();
  void WireDetailsNotes();
  void WireDetailsSearch();
  void WireGrid(TWineGridView* grid, int page);
  // Calls the routine when the object receives an event of the type.
  void On(QObject* target, int eventType, std::function<bool(QEvent*)> routine);
  void OnEvent(QObject* target, int eventType, std::function<void()> routine);
  void CollectControls();

  QHash<QString, QObject*> controls_;
  QHash<QObject*, QList<QPair<int, std::function<bool(QEvent*)>>>> events_;
  bool columnResized_ = false;
};

// The one main form; null before it is created and after it is destroyed.
inline TMainForm* MainForm = nullptr;

}  // namespace drovel

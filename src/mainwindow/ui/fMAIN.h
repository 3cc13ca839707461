#pragma once
// The main window. It lays out the controls and forwards every event to the
// main-window logic (DoMain...); it holds no logic of its own.
#include <QMainWindow>

class QAction;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

namespace drovel {

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Runs the creation logic; the program entry calls it once the form exists.
  void FormCreate();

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

  // Bodrel page.
  QFrame* PanelBodrelDetails = nullptr;
  QSplitter* SplitterBodrel = nullptr;
  QTableWidget* StringGridBodrelWines = nullptr;
  QComboBox* sFieldBodrelWinery = nullptr;
  QComboBox* sFieldBodrellabel = nullptr;
  QComboBox* sFieldBodrelvariety = nullptr;
  QComboBox* sFieldBodrelRegion = nullptr;
  QComboBox* sFieldBodrelCountry = nullptr;
  QComboBox* sBodrelTag = nullptr;
  QLineEdit* sBodrelBottles = nullptr;
  QTabWidget* BodrelNotesPages = nullptr;
  QLineEdit* sFieldBodrelSearch = nullptr;
  QTextEdit* BodrelWineryDetailsMemo = nullptr;

  // Add Wine page.
  QFrame* PanelAddWineDetails = nullptr;
  QSplitter* SplitterAddWine = nullptr;
  QTableWidget* StringGridAddWineWines = nullptr;
  QComboBox* sAddWineWinery = nullptr;
  QComboBox* sAddWineLabel = nullptr;
  QComboBox* sAddWineVariety = nullptr;
  QComboBox* sAddWineRegion = nullptr;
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

  // Dialogs.
  QFileDialog* OpenDialog = nullptr;

  // Timers.
  QTimer* Timer1 = nullptr;
  QTimer* Timer1Sec = nullptr;
  QTimer* Timer0p5Sec = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildSearchPage();
  void BuildBodrelPage();
  void BuildAddWinePage();
  void BuildBottomPanel();
  void BuildDialogs();
};

// The one main form; null before it is created and after it is destroyed.
inline TMainForm* MainForm = nullptr;

}  // namespace drovel

#pragma once
// The routines behind the main form's events: each form handler calls the
// routine named "DoMain" and its own name, passing its arguments on. Where
// one routine serves several controls, `sender` is the control's name.
// Routines whose work arrives with later parts of the program are declared
// here too; they stand in MainStandins.cpp, and their commands stay disabled
// (MainCommands) until then.
#include <string>

#include "mainwindow/TMultiSelectClass.h"

namespace drovel {

// The notes editor on which the notes pop-up menu was last opened.
inline std::string MainPopupRichEdit;

// ---- Window, pages and panels
void DoMainFormMouseMove();
void DoMainFormMouseWheel();
void DoMainIntellimouse1wheel();
void DoMainWinePagesChanging(bool& allowChange);
void DoMainWinePagesChange();
void DoMainzzzWinePagesMouseMove();
void DoMainPanelBodrelDetailsResize();
void DoMainPanelAddWineDetailsResize();
void DoMainPanelAddWineDetailsMouseMove();
void DoMainSearchWWWButtonClick();
void DoMainSearchWWWComboChange();

// ---- Search page
void DoMainPurchaseFromClick();
void DoMainSearchForKeyPress(char& key);
void DoMainButtonSearchBodrelClick(bool allFields);
void SearchCountryClick(const std::string& text, bool allCountries);
void DoMainButtonSearchSelectCountryClick();

// ---- Details panels of both pages
void DoMainMainDefaultKeyUpRestartDisplay();
void DoMainBodrelDetailsChanged(const std::string& sender, int option);
void DoMainBodrelWineryChange(const std::string& sender);
void DoMainsFieldBodrellabelChange(const std::string& sender);
void DoMainsFieldBodrelvarietyChange(const std::string& sender);
void DoMainsFieldBodrelRegionChange();
void DoMainsFieldBodrelCountryChange();
void DoMainsBodrelVariety2015Exit();
void DoMainsAddWineVariety2015Exit();
void DoMainsAddWineCountryChange();
void DoMainsAddWineCountryExit();
void DoMainsAddWineCountryKeyPress(char& key);
void DoMainsAddWineCountrySelect();
void DoMainsBodrelBarcodeChange();
void DoMainsAddwineBarcodeChange();
void DoMainsAddwineBarcodeKeyPress(char& key);
void DoMainsBodrelTagChange();
void DoMainsBodrelTagDropDown();
void DoMainsBodrelTagKeyPress(char& key);
void DoMainsBodrelTagExit();
void DoMainsBodrelBottlesExit();
void DoMainsBodrelCasesExit();
void DoMainsBodrelTotalExit();
void DoMainsAddWineBottlesExit();
void DoMainsAddWineCasesExit();
void DoMainsAddWineTotalExit();
void DoMainsAddWineVintageExit();
void DoMainsAddWineBestAtExit();
// A spin button's step, by the button's name; direction +1 up, -1 down.
void MainSpinButtonClick(const std::string& spin, int direction);
// The date picker of an option place changed or was entered (option index).
void MainDateTimePickerChange(int option);
void MainDateTimePickerEnter(int option);

// The sixteen spin buttons, each with an up and a down routine
// (DoMainBodrelVintageSpinUpClick...).
#define DROVEL_MAIN_SPIN_BUTTONS(X)                                                                          \
  X(BodrelVintageSpin) X(BodrelbestSpin) X(BodrelvalueSpin) X(BodrelVRSpin) X(SpinBodrelAlc)               \
  X(BodrelBottlesSpin) X(BodrelCasesSpin) X(SpinBodrelTotal) X(SpinAddWineVintage) X(SpinAddWineBestAt)    \
  X(SpinAddWineValue) X(SpinAddWineVintageRating) X(SpinAddWineAlc) X(SpinAddWineBottles)                  \
  X(SpinAddWineCartons) X(SpinAddWineTotal)
#define DROVEL_MAIN_DECLARE_SPIN(name) \
  void DoMain##name##UpClick();        \
  void DoMain##name##DownClick();
DROVEL_MAIN_SPIN_BUTTONS(DROVEL_MAIN_DECLARE_SPIN)
#undef DROVEL_MAIN_DECLARE_SPIN

// The twelve option places of each page: their date pickers' change and
// enter routines and their caption labels' click routines
// (DoMainBodrelDateTimePicker0Change, DoMainsAddWineOption3LabelClick...).
#define DROVEL_MAIN_OPTION_PLACES(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11)
#define DROVEL_MAIN_DECLARE_OPTION(n)           \
  void DoMainBodrelDateTimePicker##n##Change();  \
  void DoMainBodrelDateTimePicker##n##Enter();   \
  void DoMainAddWineDateTimePicker##n##Change(); \
  void DoMainAddWineDateTimePicker##n##Enter();  \
  void DoMainsBodrelOption##n##LabelClick();     \
  void DoMainsAddWineOption##n##LabelClick();
DROVEL_MAIN_OPTION_PLACES(DROVEL_MAIN_DECLARE_OPTION)
#undef DROVEL_MAIN_DECLARE_OPTION
void DoMainsBodrelOptionCloseUp(const std::string& sender, int option);
void DoMainsAddWineOptionCloseUp(const std::string& sender, int option);
// The field choice of an option place (option index).
void MainChooseOptionField(int option);
void DoMainHandPointMouseMove();
void DoMainDefaultMouseMove();
void DoMainLabelRefPurchaseMouseMove();
void DoMainButtonBodrelRedClick();
void DoMainButtonBodrelWhiteClick();
void DoMainButtonBodrelSparklingClick();
void DoMainButtonBodrelBlushClick();
void DoMainButtonBodrelOtherClick();
void DoMainButtonAddWineRWSFClick(const std::string& sender);
void DoMainLabelRatingOrMeritClick(const std::string& sender);
void DoMainsBodrelRegionLabelClick();
void DoMainLabelRefRegionClick();
void DoMainLblBodrelWineAgeMouseMove();
void DoMainLblAddWineWineAgeMouseMove();
void DoMainMaturityCurveGraph1Click(const std::string& sender);
void DoMainButtonConsensusClick(const std::string& sender);
void DoMainBodrelBarcodeImageClick();
void DoMainImage2Click();
void DoMainAddWineBarcodeImageClick();
void DoMainBodrelLabelImageClick();
// Shift state with the pressed button.
void DoMainBodrelLabelImageMouseDown(TShiftState shift);
void DoMainAddWineLabelImageClick();
void DoMainCopyrightAddWineClick();
void DoMainLabel20Click();
void DoMainBodrelNotesPagesChange();
void DoMainAddWineNotesPagesChange();
void DoMainBodrelNotesPagesMouseMove();
void DoMainAddWineNotesPagesMouseMove();
void DoMainRichEditMouseDownEvent(const std::string& sender, TShiftState shift);
void DoMainBodrelWinemakerNotesMemoChange();
void DoMainBodrelWinemakerNotesMemoKeyPress(char& key);
void DoMainBodrelWinemakerNotesMemoMouseDown(TShiftState shift);
void DoMainAddWineWinemakerNotesChange();
void DoMainAddWineWinemakerNotesKeyPress(char& key);
void DoMainAddWineWinemakerNotesMouseDown(TShiftState shift);
void DoMainBodrelVarietalNotesMouseDown();
void DoMainAddWineVarietalNotesMouseDown();
void DoMainAddWineWineryDetailsExit();
void DoMainsFieldBodrelSearchChange();
void DoMainsFieldBodrelSearchKeyPress(char& key);
void DoMainButtonBodrelSearchClick(const std::string& sender, bool allFields);
void DoMainButtonBodrelSearchAllClick(const std::string& sender);
void DoMainsFieldAddWineSearchKeyPress(char& key);
void DoMainsFieldAddWineSearchKeyUp();
void DoMainsFieldAddWineSearchChange();
void SearchClick(const std::string& sender, bool allCountries);
void DoMainButtonAddWineSearchAllClick(const std::string& sender);

// ---- Grids
void DoMainStringGridBodrelWinesSelectCell(int column, int row);
void DoMainStringGridBodrelWinesMouseDown(TShiftState shift, int x, int y);
void DoMainStringGridBodrelWinesKeyUp();
// A double click on a cell; row 0 is the heading row.
void DoMainxxxStringGridBodrelWinesDblClick(int column, int row);
// The row is painted in the grid's selection colour.
bool DoMainStringGridBodrelWinesGetCellColor(int row);
void DoMainStringGridBodrelWinesColumnMoved(int from, int to);
// The end of a column resize of a page's grid (1 Bodrel, 2 Add Wine).
void MainGridEndColumnSize(int page, int column);
void DoMainStringGridBodrelWinesEndColumnSize(int column);
void DoMainStringGridAddWineWinesSelectCell(int column, int row);
void DoMainStringGridAddWineWinesMouseDown(TShiftState shift, int x, int y);
void DoMainStringGridAddWineWinesMouseMove();
void DoMainStringGridAddWineWinesKeyUp();
// The tip shown over an Add Wine grid row: where its wine comes from.
std::string DoMainStringGridAddWineWinesGridHint(int row);
void DoMainStringGridAddWineWinesEndColumnSize(int column);
void DoMainStringGridAddWineWinesDblClick();

// ---- Tool bar
void DoMainSpeedButtonDrovelOrModifyClick();
void DoMainMainPictureButtonClick();
void DoMainExportClick();
void DoMainRestoreBodrel1Click();
void DoMainPrintButtonClick();
// The print dialog on a report (empty: the last one used), except while a
// tick of the main timer runs.
void DoMainPrint(const std::string& reportName);
void DoMainFilePrint();
void DoMainMenuRulesClick();
void DoMainMultipleFieldSortClick();
void DoMainSpeedButtonGraphClick();
// The graph buttons' routines, which the View menu's graphs run.
void DoMainSpeedButtonContentsClick();
void DoMainSpeedButtonGanttClick();
void DoMainSpeedButtonAddedClick();
void DoMainSpeedButtonDroveledClick();
void DoMainEditUndo();
void DoMainSpeedButtonClearMostClick();
void DoMainSpeedButtonClearAllClick();
void DoMainSpeedButtonBarcodeClick();
void DoMainSpeedButtonTagsClick();
void DoMainSpeedButtonAddAWineClick();
void DoMainSpeedButtonEmailClick();
void DoMainSpeedButtonWWWClick();
void DoMainSpeedButtonDrovelWwwClick();
void DoMainOpenWebBodrel1Click();
void DoMainSpeedButtonViewWineClick();
void DoMainWineryMap1Click();

// ---- Bodrel menu (the file commands are in DoMain.h)
void DoMainClearBodrelHistory2Click();
void DoMainImportCSVfileClick();
void DoMainTABfileClick();
void DoMainDroveledBodrelLOGfile1Click();
void DoMainResetDefaultBodrelFolder1Click();
void DoMainPrintBlankTags1Click();
void DoMainMenuBodrelSummaryClick();

// ---- View menu
void DoMainBodrel1Click();
void DoMainWineClipboard1Click();
void DoMainWineReference1Click();
void DoMainViewSelectedWineInBrowserClick();
void DoMainFoodMatch1Click();
void DoMainBasicFieldsintopofpage1Click();
void DoMainExtendedFieldsintopofpage1Click();
void DoMainReports1Click();
void DoMainBodrelContents1Click();
void DoMainAddedtoBodrelGraph1Click();
void DoMainDroveledfromBodrelGraph1Click();
void DoMainAllWinesAddedorDroveledGraph1Click();
void DoMainBodrelTimelineGraph1Click();
void DoMainRefresh1Click();

// ---- Sort menu
void DoMainReSortClick(int item);
void DoMainClearReSortBodrelList1Click();
void DoMainWinery1Click();
void DoMainLabel1Click();
void DoMainVariety1Click();
void DoMainRegion1Click();
void DoMainVintage1Click();
void DoMainPeakYear1Click();
void DoMainValueGuide1Click();
void DoMainWineMerit1Click();
void DoMainWineType1Click();
void DoMainBottlePrice1Click();
void DoMainPurchased1Click();
void DoMainTotalBottles1Click();
void DoMainLocation1Click();
void DoMainBottleSize1Click();
void DoMainUserField3Click();
void DoMainTagClick();

// ---- Tools menu
void DoMainLoadcountrydatabase1Click();
void DoMainMenuRemoveEntriesWithZeroStockClick();
void DoMainMenuMoveEntriesWithZeroStockClick();
void DoMainMoveAllEntriestoBodrel1Click();
void DoMainRecalulatevalueofwinestoajustforinflationandwinematurity1Click();
void DoMainUpdateBodrel1Click();
void DoMainAllocate1Click();
void DoMainAllocateaUniqueRackLocationtoEveryBottle1Click();
void DoMainAllocateaUniqueSKUtoeachrecord1Click();
void DoClearTagsShowDialog();
void DoMainBarcodeWizardClick();
void DoMainShowAllOptionalPrompts1Click();
void DoMainHideAllOptionalPrompts1Click();
void DoMainPreferences1Click();

// ---- Help menu
void DoMainHelpContents();
void DoMainWhatsNew1Click();
void DoMainGettingStarted1Click();
void DoMainRecreatetheSampleBodrel1Click();
void DoMainHowDoIClick();
void DoMainWatchtheVideoClick();
void DoMainHelpGlossary();
void DoMainHelpInformation();
void DoMainHelpAbout();
void DoMainContactDrovel1Click();
void DoMainCheckwebforversionupdatesClick();

// ---- Pop-up menus
void DoMainMainPopupBodrelMenuPopup();
void DoMainMainAddwinePopupMenu();
void DoMainAddtoWineClipboard1Click();
void DoMainAddtoWineClipboard2Click();
void DoMainClearWineClipboard1Click();
void DoMainViewWineClipboard1Click();
void DoMainMenuBodrelSortClick();
void DoMainMenuBodrelSortbyClick();
void DoMainMenuBodrelSmallFontsClick();
void DoMainMenuBodrelAutofitcolumnwidthClick();
void DoMainMenuBodrelAutofitallcolumnwidthsClick();
void DoMainMenuBodrelInsertColumnClick();
void DoMainMenuBodrelChangeColumnClick();
void DoMainMenuBodrelDeleteColumnClick();
void DoMainMenuBodrelDefaultColumnsClick();
void DoMainTransfer1bottleto1Click();
void DoMainMenuCopyRecordtoBodrelClick();
void DoMainMoveAllWinesInThisRecordtoBodrel1Click();
void DoMainMoveThisRecordtoBodrel1Click();
void DoMainMenuBodrelDrovelClick();
void DoMainMenuBodrelDeleteRecordClick();
void DoMainagsRacks1Click();
void DoMainPrintTagsForSelectedRecordsClick();
void DoMainMainAddwineSmallFontsClick();
void DoMainMainAddwineAutofitThisColumnWidthClick();
void DoMainMainAddwineAutofitAllColumnWidthsClick();
void DoMainMainAddwineDisplayAllWinesClick();
void DoMainUndo1Click();
void DoMainPopupRichEditCutClick();
void DoMainPopupRichEditCopyClick();
void DoMainPopupRichEditPasteClick();
void DoMainPopupRichEditDeleteClick();
void DoMainPopupRichEditSelectAllClick();

}  // namespace drovel

/*
 * Decides which controls of the main window are visible and enabled, and which captions and hints
 * they carry, from the page, the edit state and the write protection. MainCommandInputsNow gathers
 * the program's state into one struct, and the state functions turn it into a map from control
 * name to wanted state. Apply passes that map through MainApplyCommandRules and hands it to the
 * view. Within a state function a later assignment replaces an earlier one for the same control,
 * so the order of the steps is part of the result.
 */
#include "mainwindow/MainCommandState.h"

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/Init.h"
#include "common/Main.h"
#include "common/SettingsRacks.h"
#include "common/Slots.h"
#include "mainwindow/DoMain.h"

namespace drovel {

namespace {

using K = TMainCommandKind;
// Names the fourth field of the command rows. A row with false there would be refused by
// MainCommandAllowed whatever its kind.
constexpr bool Built = true;

// Shared by the record buttons, the tool bar hints and the Add button, so that they give the same
// reason.
const char WriteProtected[] = "Bodrel is write protected: Reopen the bodrel to make any changes";

// Indexing creates the control's entry on first use. Each helper below writes one field and leaves
// the others as they were, so a control can be built up over several calls.
TMainControlState& Of(TMainControlStates& states, const char* control) { return states[control]; }

void Show(TMainControlStates& s, const char* control, bool visible) { Of(s, control).Visible = visible; }
void Enable(TMainControlStates& s, const char* control, bool enabled) { Of(s, control).Enabled = enabled; }
void Hint(TMainControlStates& s, const char* control, const std::string& hint) { Of(s, control).Hint = hint; }
void Caption(TMainControlStates& s, const char* control, const std::string& caption) {
  Of(s, control).Caption = caption;
}

}  // namespace

// With only ReadOnly set, a sort is refused while creating a new bodrel stays allowed.
// GlobalReadOnly refuses both. Plain commands depend on neither flag.
bool MainCommandAllowed(const TMainCommand& command, const TMainCommandInputs& in) {
  if (!command.Built) return false;
  switch (command.Kind) {
    case K::ChangesBodrel: return !in.ReadOnly && !in.GlobalReadOnly;
    case K::FileLevel: return !in.GlobalReadOnly;
    case K::Plain: return true;
  }
  // Reached only by a kind value outside the three cases, which is allowed like a plain command.
  return true;
}

// The table is built on the first call and kept for the life of the program, so the returned
// reference stays valid. Rows are keyed by control, and several controls may share a handler, as
// the nine ReSortMenu items do. A row added here has its Enabled value written whenever a state is
// applied, so a control whose enabling is managed elsewhere must stay out of the table.
const std::vector<TMainCommand>& MainCommands() {
  static const std::vector<TMainCommand> commands = {
      // Tool bar.
      {"SpeedButtonDrovelOrModify", "DoMainSpeedButtonDrovelOrModifyClick", K::ChangesBodrel, Built},
      {"SpeedButtonNew", "DoMainFileNew", K::FileLevel, Built},
      {"SpeedButtonOpen", "DoMainFileOpen", K::Plain, Built},
      {"MainPictureButton", "DoMainMainPictureButtonClick", K::ChangesBodrel, Built},
      {"ExportButton", "DoMainExportClick", K::Plain, Built},
      {"RestoreButton", "DoMainRestoreBodrel1Click", K::ChangesBodrel, Built},
      {"PrintButton", "DoMainPrintButtonClick", K::Plain, Built},
      {"SpeedButtonReports", "DoMainFilePrint", K::Plain, Built},
      {"RuleBtn", "DoMainMenuRulesClick", K::Plain, Built},
      {"SpeedButtonSort", "DoMainMultipleFieldSortClick", K::ChangesBodrel, Built},
      {"SpeedButtonGraph", "DoMainSpeedButtonGraphClick", K::Plain, Built},
      {"SpeedButtonClearMost", "DoMainSpeedButtonClearMostClick", K::Plain, Built},
      {"SpeedButtonClearAll", "DoMainSpeedButtonClearAllClick", K::Plain, Built},
      {"SpeedButtonBarcode", "DoMainSpeedButtonBarcodeClick", K::ChangesBodrel, Built},
      {"SpeedButtonTags", "DoMainSpeedButtonTagsClick", K::Plain, Built},
      {"SpeedButtonAddAWine", "DoMainSpeedButtonAddAWineClick", K::ChangesBodrel, Built},
      {"SpeedButtonEmail", "DoMainSpeedButtonEmailClick", K::Plain, Built},
      {"SpeedButtonWWW", "DoMainSpeedButtonWWWClick", K::Plain, Built},
      {"SpeedButtonDrovelWww", "DoMainSpeedButtonDrovelWwwClick", K::Plain, Built},
      {"SpeedButtonWebBodrel", "DoMainOpenWebBodrel1Click", K::Plain, Built},
      {"SpeedButtonViewWine", "DoMainSpeedButtonViewWineClick", K::Plain, Built},
      {"SpeedButtonMap", "DoMainWineryMap1Click", K::Plain, Built},
      {"SpeedButtonUpdate", "DoMainSpeedButtonDrovelOrModifyClick", K::ChangesBodrel, Built},
      {"SpeedButtonDelete", "DoMainSpeedButtonDrovelOrModifyClick", K::ChangesBodrel, Built},
      // Bodrel menu.
      {"FileNewItem", "DoMainFileNew", K::FileLevel, Built},
      {"FileOpenItem", "DoMainFileOpen", K::Plain, Built},
      {"ClearBodrelHistory2", "DoMainClearBodrelHistory2Click", K::Plain, Built},
      {"OpenWebBodrel1", "DoMainOpenWebBodrel1Click", K::Plain, Built},
      {"CloseBodrel1", "DoMainCloseBodrel1Click", K::Plain, Built},
      {"SaveBodrel1", "DoMainSaveBodrel1Click", K::Plain, Built},
      {"xSaveBodrelAs1", "DoMainFileSaveAs", K::FileLevel, Built},
      {"ExportBodreltoCSVfile1", "DoMainExportClick", K::Plain, Built},
      {"ImportCSVfile", "DoMainImportCSVfileClick", K::ChangesBodrel, Built},
      {"TABfile", "DoMainTABfileClick", K::ChangesBodrel, Built},
      {"DroveledBodrelLOGfile1", "DoMainDroveledBodrelLOGfile1Click", K::ChangesBodrel, Built},
      {"RestoreBodrel1", "DoMainRestoreBodrel1Click", K::ChangesBodrel, Built},
      {"ResetDefaultBodrelFolder1", "DoMainResetDefaultBodrelFolder1Click", K::Plain, Built},
      {"DeleteBodrelItem", "DoMainDeleteBodrelItemClick", K::FileLevel, Built},
      {"FilePrintItem", "DoMainFilePrint", K::Plain, Built},
      {"PrintBlankTags1", "DoMainPrintBlankTags1Click", K::Plain, Built},
      {"MenuBodrelSummary", "DoMainMenuBodrelSummaryClick", K::Plain, Built},
      {"FileExitItem", "DoMainFileExit", K::Plain, Built},
      // View menu.
      {"Bodrel1", "DoMainBodrel1Click", K::Plain, Built},
      {"WineClipboard1", "DoMainWineClipboard1Click", K::Plain, Built},
      {"WineReference1", "DoMainWineReference1Click", K::Plain, Built},
      {"ViewSelectedWineInBrowser", "DoMainViewSelectedWineInBrowserClick", K::Plain, Built},
      {"WineryMap1", "DoMainWineryMap1Click", K::Plain, Built},
      {"FoodMatch1", "DoMainFoodMatch1Click", K::Plain, Built},
      {"BasicFieldsintopofpage1", "DoMainBasicFieldsintopofpage1Click", K::Plain, Built},
      {"ExtendedFieldsintopofpage1", "DoMainExtendedFieldsintopofpage1Click", K::Plain, Built},
      {"Reports1", "DoMainReports1Click", K::Plain, Built},
      {"BodrelContents1", "DoMainBodrelContents1Click", K::Plain, Built},
      {"AddedtoBodrelGraph1", "DoMainAddedtoBodrelGraph1Click", K::Plain, Built},
      {"DroveledfromBodrelGraph1", "DoMainDroveledfromBodrelGraph1Click", K::Plain, Built},
      {"AllWinesAddedorDroveledGraph1", "DoMainAllWinesAddedorDroveledGraph1Click", K::Plain, Built},
      {"BodrelTimelineGraph1", "DoMainBodrelTimelineGraph1Click", K::Plain, Built},
      {"MaturityCurveGraph1", "DoMainMaturityCurveGraph1Click", K::Plain, Built},
      {"Refresh1", "DoMainRefresh1Click", K::Plain, Built},
      // Sort menu: sorting rewrites the bodrel's order.
      {"SortBodrelbyMultipleFields1", "DoMainMultipleFieldSortClick", K::ChangesBodrel, Built},
      {"ReSortMenu1", "DoMainReSortClick", K::ChangesBodrel, Built},
      {"ReSortMenu2", "DoMainReSortClick", K::ChangesBodrel, Built},
      {"ReSortMenu3", "DoMainReSortClick", K::ChangesBodrel, Built},
      {"ReSortMenu4", "DoMainReSortClick", K::ChangesBodrel, Built},
      {"ReSortMenu5", "DoMainReSortClick", K::ChangesBodrel, Built},
      {"ReSortMenu6", "DoMainReSortClick", K::ChangesBodrel, Built},
      {"ReSortMenu7", "DoMainReSortClick", K::ChangesBodrel, Built},
      {"ReSortMenu8", "DoMainReSortClick", K::ChangesBodrel, Built},
      {"ReSortMenu9", "DoMainReSortClick", K::ChangesBodrel, Built},
      {"ClearReSortBodrelList1", "DoMainClearReSortBodrelList1Click", K::Plain, Built},
      {"Winery2", "DoMainWinery1Click", K::ChangesBodrel, Built},
      {"Label6", "DoMainLabel1Click", K::ChangesBodrel, Built},
      {"Varietal1", "DoMainVariety1Click", K::ChangesBodrel, Built},
      {"Region2", "DoMainRegion1Click", K::ChangesBodrel, Built},
      {"Vintage2", "DoMainVintage1Click", K::ChangesBodrel, Built},
      {"PeakYear2", "DoMainPeakYear1Click", K::ChangesBodrel, Built},
      {"ValueGuide2", "DoMainValueGuide1Click", K::ChangesBodrel, Built},
      {"WineMerit2", "DoMainWineMerit1Click", K::ChangesBodrel, Built},
      {"WineType2", "DoMainWineType1Click", K::ChangesBodrel, Built},
      {"BottlePrice2", "DoMainBottlePrice1Click", K::ChangesBodrel, Built},
      {"Purchased2", "DoMainPurchased1Click", K::ChangesBodrel, Built},
      {"otalBottles1", "DoMainTotalBottles1Click", K::ChangesBodrel, Built},
      {"UserField1Location1", "DoMainLocation1Click", K::ChangesBodrel, Built},
      {"UserField2BottleSize1", "DoMainBottleSize1Click", K::ChangesBodrel, Built},
      {"UserField31", "DoMainUserField3Click", K::ChangesBodrel, Built},
      {"ag1", "DoMainTagClick", K::ChangesBodrel, Built},
      // Tools menu.
      {"Loadcountrydatabase1", "DoMainLoadcountrydatabase1Click", K::Plain, Built},
      {"MenuRemoveEntriesWithZeroStock", "DoMainMenuRemoveEntriesWithZeroStockClick", K::ChangesBodrel, Built},
      {"MenuMoveEntriesWithZeroStock", "DoMainMenuMoveEntriesWithZeroStockClick", K::ChangesBodrel, Built},
      {"MoveAllEntriestoBodrel1", "DoMainMoveAllEntriestoBodrel1Click", K::ChangesBodrel, Built},
      {"Recalulatevalueofwinestoajustforinflationandwinematurity1",
       "DoMainRecalulatevalueofwinestoajustforinflationandwinematurity1Click", K::ChangesBodrel, Built},
      {"UpdateBodrel1", "DoMainUpdateBodrel1Click", K::ChangesBodrel, Built},
      {"Allocate1", "DoMainAllocate1Click", K::ChangesBodrel, Built},
      {"AllocateaUniqueRackLocationtoEveryBottle1", "DoMainAllocateaUniqueRackLocationtoEveryBottle1Click",
       K::ChangesBodrel, Built},
      {"AllocateaUniqueSKUtoeachrecord1", "DoMainAllocateaUniqueSKUtoeachrecord1Click", K::ChangesBodrel, Built},
      {"RemoveRackOrTagInformation", "DoClearTagsShowDialog", K::ChangesBodrel, Built},
      {"BarcodeWizard", "DoMainBarcodeWizardClick", K::ChangesBodrel, Built},
      {"ShowAllOptionalPrompts1", "DoMainShowAllOptionalPrompts1Click", K::Plain, Built},
      {"HideAllOptionalPrompts1", "DoMainHideAllOptionalPrompts1Click", K::Plain, Built},
      {"Preferences1", "DoMainPreferences1Click", K::Plain, Built},
      {"MenuRules", "DoMainMenuRulesClick", K::Plain, Built},
      // Help menu.
      {"HelpContentsItem", "DoMainHelpContents", K::Plain, Built},
      {"WhatsNew1", "DoMainWhatsNew1Click", K::Plain, Built},
      {"GettingStarted1", "DoMainGettingStarted1Click", K::Plain, Built},
      {"RecreatetheSampleBodrel1", "DoMainRecreatetheSampleBodrel1Click", K::Plain, Built},
      {"HowDoI", "DoMainHowDoIClick", K::Plain, Built},
      {"WatchtheVideo", "DoMainWatchtheVideoClick", K::Plain, Built},
      {"Glossaryofwineterms1", "DoMainHelpGlossary", K::Plain, Built},
      {"Wineinformation1", "DoMainHelpInformation", K::Plain, Built},
      {"HelpAboutItem", "DoMainHelpAbout", K::Plain, Built},
      {"ContactDrovel1", "DoMainContactDrovel1Click", K::Plain, Built},
      {"Checkwebforversionupdates", "DoMainCheckwebforversionupdatesClick", K::Plain, Built},
      // The Bodrel grid's pop-up menu.
      {"AddtoWineClipboard1", "DoMainAddtoWineClipboard1Click", K::Plain, Built},
      {"ClearWineClipboard1", "DoMainClearWineClipboard1Click", K::Plain, Built},
      {"ViewWineClipboard1", "DoMainViewWineClipboard1Click", K::Plain, Built},
      {"MenuBodrelSort", "DoMainMenuBodrelSortClick", K::ChangesBodrel, Built},
      {"MenuBodrelSortby", "DoMainMenuBodrelSortbyClick", K::ChangesBodrel, Built},
      {"MenuBodrelSmallFonts", "DoMainMenuBodrelSmallFontsClick", K::Plain, Built},
      {"MenuBodrelAutofitcolumnwidth", "DoMainMenuBodrelAutofitcolumnwidthClick", K::Plain, Built},
      {"MenuBodrelAutofitallcolumnwidths", "DoMainMenuBodrelAutofitallcolumnwidthsClick", K::Plain, Built},
      {"MenuBodrelInsertColumn", "DoMainMenuBodrelInsertColumnClick", K::Plain, Built},
      {"MenuBodrelChangeColumn", "DoMainMenuBodrelChangeColumnClick", K::Plain, Built},
      {"MenuBodrelDeleteColumn", "DoMainMenuBodrelDeleteColumnClick", K::Plain, Built},
      {"MenuBodrelDefaultColumns", "DoMainMenuBodrelDefaultColumnsClick", K::Plain, Built},
      {"Transfer1bottleto1", "DoMainTransfer1bottleto1Click", K::ChangesBodrel, Built},
      {"MenuCopyRecordtoBodrel", "DoMainMenuCopyRecordtoBodrelClick", K::Plain, Built},
      {"TransferThisRecordtoBodrel1", "DoMainMoveAllWinesInThisRecordtoBodrel1Click", K::ChangesBodrel, Built},
      {"MoveThisRecordtoBodrel1", "DoMainMoveThisRecordtoBodrel1Click", K::ChangesBodrel, Built},
      {"MenuBodrelDrovel", "DoMainMenuBodrelDrovelClick", K::ChangesBodrel, Built},
      {"MenuBodrelDeleteRecord", "DoMainMenuBodrelDeleteRecordClick", K::ChangesBodrel, Built},
      {"agsRacks1", "DoMainagsRacks1Click", K::Plain, Built},
      {"PrintTagsForSelectedRecords", "DoMainPrintTagsForSelectedRecordsClick", K::Plain, Built},
      // The Add Wine grid's pop-up menu.
      {"AddtoWineClipboard2", "DoMainAddtoWineClipboard2Click", K::Plain, Built},
      {"ClearWineClipboard2", "DoMainClearWineClipboard1Click", K::Plain, Built},
      {"ViewWineClipboard2", "DoMainViewWineClipboard1Click", K::Plain, Built},
      {"MainAddwineSmallFonts", "DoMainMainAddwineSmallFontsClick", K::Plain, Built},
      {"MainAddwineAutofitThisColumnWidth", "DoMainMainAddwineAutofitThisColumnWidthClick", K::Plain, Built},
      {"MainAddwineAutofitAllColumnWidths", "DoMainMainAddwineAutofitAllColumnWidthsClick", K::Plain, Built},
      {"MainAddwineDisplayAllWines", "DoMainMainAddwineDisplayAllWinesClick", K::Plain, Built},
      // The notes editors' pop-up menu.
      {"Undo1", "DoMainUndo1Click", K::Plain, Built},
      {"PopupRichEditCut", "DoMainPopupRichEditCutClick", K::Plain, Built},
      {"PopupRichEditCopy", "DoMainPopupRichEditCopyClick", K::Plain, Built},
      {"PopupRichEditPaste", "DoMainPopupRichEditPasteClick", K::Plain, Built},
      {"PopupRichEditDelete", "DoMainPopupRichEditDeleteClick", K::Plain, Built},
      {"PopupRichEditSelectAll", "DoMainPopupRichEditSelectAllClick", K::Plain, Built},
      // Buttons of the pages.
      {"ButtonSearchBodrel", "DoMainButtonSearchBodrelClick", K::Plain, Built},
      {"ButtonSearchBodrelAll", "DoMainButtonSearchBodrelClick", K::Plain, Built},
      {"ButtonSearchCountry", "SearchCountryClick", K::Plain, Built},
      {"ButtonSearchAllCountries", "SearchCountryClick", K::Plain, Built},
      {"ButtonSearchSelectCountry", "DoMainButtonSearchSelectCountryClick", K::Plain, Built},
      {"ButtonBodrelSearch", "DoMainButtonBodrelSearchClick", K::Plain, Built},
      {"ButtonBodrelSearchAll", "DoMainButtonBodrelSearchAllClick", K::Plain, Built},
      {"ButtonBodrelClearSearch", "DoMainSpeedButtonClearAllClick", K::Plain, Built},
      {"ButtonAddWineSearch", "SearchClick", K::Plain, Built},
      {"ButtonAddWineSearchAll", "DoMainButtonAddWineSearchAllClick", K::Plain, Built},
      {"ButtonAddWineClearSearch", "DoMainSpeedButtonClearAllClick", K::Plain, Built},
      {"SearchWWWButton", "DoMainSearchWWWButtonClick", K::Plain, Built},
      {"BodrelBarcodeImage", "DoMainBodrelBarcodeImageClick", K::ChangesBodrel, Built},
      {"BodrelBarcodeButton", "DoMainImage2Click", K::ChangesBodrel, Built},
      {"AddWineBarcodeImage", "DoMainAddWineBarcodeImageClick", K::ChangesBodrel, Built},
      {"BodrelButtonMaturity", "DoMainMaturityCurveGraph1Click", K::Plain, Built},
      {"ButtonAddwineMaturity", "DoMainMaturityCurveGraph1Click", K::Plain, Built},
      // The consensus buttons ButtonBodrelConsensus and ButtonAddwineConsensus
      // (DoMainButtonConsensusClick) are no rows here: the pages enable them
      // while the shown wine has a consensus index.
  };
  return commands;
}

// Takes one snapshot of the globals and the controls' texts, so the state functions and the
// command rules that follow judge by the same values. Changes made after this call need a new
// snapshot.
TMainCommandInputs MainCommandInputsNow() {
  TMainCommandInputs in;
  in.Page = MainPageNumber;
  in.EditState = MainBodrelEditState;
  in.GlobalReadOnly = IOBodrelIsGlobalReadOnly();
  // The read-only flag of the bodrel counts only while one is open. The global flag above is taken
  // in either case.
  in.ReadOnly = BodrelIsOpen && IOBodrelIsReadOnly();
  in.BodrelOpen = BodrelIsOpen;
  in.ShownBottles = MainBodrelRecord.Data.Qty;
  const TWineStrings& b = MainBodrelRecord.Wine.Names;
  const TWineStrings& a = MainAddWineRecord.Wine.Names;
  // One filled name is enough here, so a record with just a label counts as having names.
  in.BodrelHasNames = !b.Winery.empty() || !b.Label.empty() || !b.Variety.empty();
  in.AddWineHasNames = !a.Winery.empty() || !a.Label.empty() || !a.Variety.empty();
  const std::string winery = CallUpOr(MainView.ControlText, std::string(), std::string("sAddWineWinery"));
  const std::string variety = CallUpOr(MainView.ControlText, std::string(), std::string("sAddWineVariety2015"));
  // Unlike the name tests above, this needs both the winery and the variety, and it reads the
  // texts in the controls instead of the record. The two can differ, which MainRefreshState uses
  // to choose its hint for the Add button.
  in.AddWineSlotsFilled = !winery.empty() && !variety.empty();
  in.BodrelHasWine = MainBodrelPageHasWine();
  in.TagEnable = TagEnable;
  // The winery's addresses are copied for pages 1 and 2 only, so on other pages the tool bar falls
  // back to the supplier's.
  if (MainPageNumber == 1 || MainPageNumber == 2) {
    in.WineryWeb = MainPageWineryWeb[MainPageNumber];
    in.WineryEmail = MainPageWineryEmail[MainPageNumber];
  }
  in.SupplierEmail = CompanySupportEmail;
  in.SupplierWeb = CompanyWebSite;
  return in;
}

// Chooses a hint and a choice word from the edit state, lets the page and then the write
// protection override them, and derives the three record buttons from the result. On page 1 in
// edit state 1 with 3 bottles the choice is "Drovel". With 0 bottles it is "Delete", and in edit
// state 2 it is "Save". The captions that depend on the page are set last.
TMainControlStates MainRecordButtonsState(const TMainCommandInputs& in) {
  TMainControlStates s;
  std::string hint, choice;
  switch (in.EditState) {
    case 1:
      // A record with no bottles left has nothing to take out, so the button offers to delete it
      // instead.
      if (in.ShownBottles > 0) {
        hint = "Drovel a Bottle";
        choice = "Drovel";
      } else {
        hint = "Delete this wine record";
        choice = "Delete";
      }
      break;
    case 2:
      hint = "Update Details";
      choice = "Save";
      break;
    // No record is shown, so the choice stays empty and the buttons are disabled below.
    default:
      hint = "Click on a wine";
      break;
  }
  const bool recordShown = in.EditState == 1 || in.EditState == 2;
  const bool enabled = in.Page == 1 && recordShown;
  // Outside the Bodrel page the edit state may still be 1 or 2, so its hint and choice are
  // replaced here.
  if (in.Page != 1) {
    hint = "View the Bodrel page to Drovel or Modify wine records";
    choice.clear();
  }
  // Kept apart from enabled because the global protection switches off just the first button here.
  // The Update and Delete buttons are rows of kind ChangesBodrel, so MainApplyCommandRules
  // disables them afterwards.
  bool drovelEnabled = enabled;
  if (in.GlobalReadOnly) {
    hint = WriteProtected;
    drovelEnabled = false;
  }
  for (const char* button : {"SpeedButtonDrovelOrModify", "SpeedButtonUpdate", "SpeedButtonDelete"}) {
    Enable(s, button, enabled);
    Hint(s, button, hint);
  }
  // Must follow the loop, which has just given this button the value without the write protection.
  Enable(s, "SpeedButtonDrovelOrModify", drovelEnabled);
  Caption(s, "SpeedButtonDrovelOrModify", choice);

  // The three conditions exclude each other, so at this point one of the three buttons is visible.
  // An empty choice falls to the Update button: on page 1 with no wine clicked it shows "Save",
  // disabled, with the hint "Click on a wine".
  Show(s, "SpeedButtonDrovelOrModify", choice == "Drovel");
  Show(s, "SpeedButtonDelete", choice == "Delete");
  Show(s, "SpeedButtonUpdate", choice != "Drovel" && choice != "Delete");
  if (choice == "Delete") Caption(s, "SpeedButtonDelete", "Delete");
  if (choice != "Drovel" && choice != "Delete") Caption(s, "SpeedButtonUpdate", "Save");

  // The test for an empty string comes first because the first character is read next. A value
  // starting with a capital D gives "Add" and others give "Next", but page 1 replaces the result
  // by "Add" below.
  std::string addCaption = !in.TagEnable.empty() && in.TagEnable[0] == 'D' ? "Add" : "Next";
  if (in.Page == 0) {
    Show(s, "SpeedButtonAddAWine", true);
    Enable(s, "SpeedButtonAddAWine", true);
  }
  if (in.Page == 2) Caption(s, "SpeedButtonDrovelOrModify", "");
  // The choice is empty on these pages, so the Update button was made visible above. Hiding it
  // here leaves none of the three record buttons showing.
  if (in.Page == 0 || in.Page == 2) {
    Show(s, "SpeedButtonUpdate", false);
    Show(s, "SpeedButtonDelete", false);
  }
  if (in.Page == 1) {
    addCaption = "Add";
    // This replaces the choice as the caption. When the choice is "Save" or "Delete" the button is
    // hidden, so the caption is not seen then.
    Caption(s, "SpeedButtonDrovelOrModify", "Drovel");
  }
  Caption(s, "SpeedButtonAddAWine", addCaption);
  return s;
}

// Builds the state for a full refresh in layers: general settings first, then the record buttons,
// then the Add, Tags, web and picture buttons, which replace earlier values. Moving a block
// changes which value wins. The result is not final, since MainApplyCommandRules may still disable
// commands.
TMainControlStates MainRefreshState(const TMainCommandInputs& in) {
  TMainControlStates s;
  Show(s, "MainCoolBar", true);
  Show(s, "SearchWWWPanel", true);
  Show(s, "SpeedButtonViewWine", true);
  Enable(s, "SpeedButtonViewWine", true);
  Show(s, "ViewSelectedWineInBrowser", true);
  Enable(s, "ViewSelectedWineInBrowser", true);

  const bool clearPages = in.Page == 0 || in.Page == 1 || in.Page == 2 || in.Page == 5;
  Enable(s, "SpeedButtonClearMost", clearPages);
  Enable(s, "SpeedButtonClearAll", clearPages);

  // Either flag is enough to block changes. With a read-only bodrel and no global protection, the
  // buttons in this list are disabled while the New button stays enabled.
  const bool writable = !in.ReadOnly && !in.GlobalReadOnly;
  for (const char* c : {"SpeedButtonBarcode", "AddWineBarcodeImage", "BodrelBarcodeImage", "BodrelBarcodeButton",
                        "MainPictureButton", "RestoreButton", "SpeedButtonSort"}) {
    Enable(s, c, writable);
  }
  Enable(s, "SpeedButtonNew", !in.GlobalReadOnly);
  if (writable) {
    Hint(s, "SpeedButtonBarcode", "Add or Drovel bottles using the Barcode on the bottle, or wine tag");
    Hint(s, "MainPictureButton", "Link selected wine in Bodrel to image file");
    Hint(s, "RestoreButton", "Restore bodrel from a CSV file");
    Hint(s, "SpeedButtonSort", "Sort the bodrel");
    Hint(s, "SpeedButtonNew", "Create a New Bodrel");
  } else {
    for (const char* c : {"SpeedButtonBarcode", "MainPictureButton", "RestoreButton", "SpeedButtonSort",
                          "SpeedButtonNew"}) {
      Hint(s, c, WriteProtected);
    }
  }

  // This assigns whole states and does not merge fields, so anything set earlier for the four
  // buttons it returns would be lost. The Add button is one of them, which is why its enabling and
  // hint are set after this loop.
  for (auto& [control, state] : MainRecordButtonsState(in)) s[control] = state;

  Enable(s, "SpeedButtonTags", true);
  Enable(s, "BodrelBarcodeButton", writable);

  // The Search page offers the button without looking at a record. Pages 1 and 2 need a name in
  // their own record, and on other pages it is off.
  const bool add = in.Page == 0 || (in.Page == 2 && in.AddWineHasNames) || (in.Page == 1 && in.BodrelHasNames);
  std::string addHint;
  if (add) {
    addHint = "Add Wine to Bodrel";
  } else if (in.Page != 2) {
    // The branches are tried in order, so the two below apply to page 2 with no names in its
    // record. If the winery and variety controls still hold text there, the hint is "Wine Saved",
    // otherwise it asks for a wine or those two entries.
    addHint = "View the \"Add Wine\" page to Add new wine records";
  } else if (in.AddWineSlotsFilled) {
    addHint = "Wine Saved";
  } else {
    addHint = "Click on a Wine or enter a Winery Name and Varietal";
  }
  bool addEnabled = add;
  // The global protection overrides both the hint and the enabling chosen above. A bodrel that is
  // merely read-only is handled by MainApplyCommandRules, where this button is of kind
  // ChangesBodrel.
  if (in.GlobalReadOnly) {
    addHint = WriteProtected;
    addEnabled = false;
  }
  // Replaces the value MainRecordButtonsState gave on page 0, where it enables the button without
  // regard to write protection.
  Enable(s, "SpeedButtonAddAWine", addEnabled);
  Hint(s, "SpeedButtonAddAWine", addHint);

  // A negative page counts as the Search page from here on. MainRefreshControls has corrected the
  // number already, but the function can also be given other inputs.
  const int page = in.Page < 0 ? 0 : in.Page;
  // Enabled on each page but visible on page 1 alone.
  Show(s, "SpeedButtonTags", page == 1);

  const bool pageWithWine = page == 1 || page == 2;
  const bool www = pageWithWine && !in.WineryWeb.empty();
  // The two web buttons take turns: the winery's shows when the page's wine has an address, and
  // the supplier's shows otherwise.
  Show(s, "SpeedButtonWWW", www);
  Show(s, "SpeedButtonDrovelWww", !www);
  // The hint carries the address itself: the winery's on pages 1 and 2 when there is one, else the
  // supplier's.
  Hint(s, "SpeedButtonEmail", pageWithWine && !in.WineryEmail.empty() ? in.WineryEmail : in.SupplierEmail);
  Hint(s, "SpeedButtonWWW", www ? in.WineryWeb : std::string());
  Hint(s, "SpeedButtonDrovelWww", in.SupplierWeb);

  // Narrows the value from the loop above: linking a picture also needs the Bodrel page and a wine
  // on it. Placed before that loop, this condition would be overwritten.
  Enable(s, "MainPictureButton", writable && page == 1 && in.BodrelHasWine);
  return s;
}

// Searching the bodrel needs an open one, while the country searches do not depend on it. The
// purchase controls are hidden in either case.
TMainControlStates MainSearchButtonsState(const TMainCommandInputs& in) {
  TMainControlStates s;
  Show(s, "PurchaseFromLabel", false);
  Show(s, "PurchaseFrom", false);
  Enable(s, "ButtonSearchBodrel", in.BodrelOpen);
  Enable(s, "ButtonSearchBodrelAll", in.BodrelOpen);
  for (const char* c : {"ButtonSearchCountry", "ButtonSearchAllCountries", "ButtonSearchSelectCountry"}) {
    Enable(s, c, true);
  }
  return s;
}

// Makes the listed controls visible without looking at the program's state. Enabling is left to
// MainApplyCommandRules, where a command with no value set counts as enabled. Names that are not
// commands, such as the tab sheets, just get their visibility.
TMainControlStates MainAllFeaturesState() {
  TMainControlStates s;
  static const char* const shown[] = {
      // Pages, tabs and page controls.
      "TabSheetBodrel", "TabSheetAddWine", "AddWineWinamekerTabSheet", "AddWineNotes1Tabsheet",
      "AddWineNotes2Tabsheet", "PanelAddWineLine2", "PanelAddWineLine3", "LabelRefCase", "sAddWineCases",
      "SpinAddWineCartons", "LabelRefStock", "sAddWineTotal", "SpinAddWineTotal", "LabelRefBottles",
      "sAddWineBottles", "SpinAddWineBottles",
      // Tool bar.
      "SpeedButtonBarcode", "SpeedButtonNew", "SpeedButtonOpen", "MainPictureButton", "ExportButton",
      "RestoreButton", "RuleBtn", "SpeedButtonUndo", "SpeedButtonSort", "SpeedButtonGraph", "SpeedButtonTags",
      // The Bodrel menu but Exit, the View, Sort and Tools menus.
      "FileNewItem", "FileOpenItem", "ReopenBodrelMenu", "OpenWebBodrel1", "CloseBodrel1", "SaveBodrel1",
      "xSaveBodrelAs1", "ExportBodreltoCSVfile1", "ImportBodrel1", "RestoreBodrel1", "ResetDefaultBodrelFolder1",
      "DeleteBodrelItem", "FilePrintItem", "PrintBlankTags1", "MenuBodrelSummary", "Bodrel1", "WineClipboard1",
      "WineReference1", "ViewSelectedWineInBrowser", "WineryMap1", "FoodMatch1", "BasicFieldsintopofpage1",
      "ExtendedFieldsintopofpage1", "Reports1", "BodrelContents1", "AddedtoBodrelGraph1",
      "DroveledfromBodrelGraph1", "AllWinesAddedorDroveledGraph1", "BodrelTimelineGraph1", "MaturityCurveGraph1",
      "Refresh1", "MenuSort", "Loadcountrydatabase1", "MenuRemoveEntriesWithZeroStock",
      "MenuMoveEntriesWithZeroStock", "MoveAllEntriestoBodrel1",
      "Recalulatevalueofwinestoajustforinflationandwinematurity1", "UpdateBodrel1", "Allocate1",
      "AllocateaUniqueRackLocationtoEveryBottle1", "AllocateaUniqueSKUtoeachrecord1", "RemoveRackOrTagInformation",
      "BarcodeWizard", "ShowAllOptionalPrompts1", "HideAllOptionalPrompts1", "Preferences1"};
  for (const char* c : shown) Show(s, c, true);
  // The option places' labels; which of a place's editors shows is the
  // place's own choice.
  for (int n = 0; n < 12; ++n) s["sAddWineOption" + std::to_string(n) + "Label"].Visible = true;
  Enable(s, "sAddWineCountry", true);
  // The Reports button is the one control this state hides.
  Show(s, "SpeedButtonReports", false);
  return s;
}

// Combines the state's own wish with the command's permission, so a rule can switch a control off
// but cannot switch on one the state disabled. For example, an Update button enabled for edit
// state 2 ends up disabled under global protection, and a menu item the state does not mention
// becomes enabled if its kind allows it. Every row gets a value, so even a small state such as
// that of the search buttons sets the enabling of all commands.
void MainApplyCommandRules(TMainControlStates& states, const TMainCommandInputs& in) {
  for (const TMainCommand& command : MainCommands()) {
    TMainControlState& state = states[command.Control];
    state.Enabled = state.Enabled.value_or(true) && MainCommandAllowed(command, in);
  }
}

namespace {

// Takes the map by value because the rules add an entry for each command the state did not
// mention, and the caller's map should not change. Rules come before the view, so the view
// receives the final values.
void Apply(TMainControlStates states, const TMainCommandInputs& in) {
  MainApplyCommandRules(states, in);
  CallUp(MainView.ApplyControls, states);
}

}  // namespace

// Refreshes the tabs and the general controls in one pass. Nothing happens in unattended mode, or
// while a bodrel row or the winery display is being put up.
void MainRefreshControls() {
  if (UnattendedMode || MainShowingBodrelRow || MainWineryDisplayRunning) return;
  MainSetPagesVisible(true);
  // Must come before the snapshot, which copies the page number.
  if (MainPageNumber < 0) MainPageNumber = 0;
  const TMainCommandInputs in = MainCommandInputsNow();
  Apply(MainRefreshState(in), in);
}

// Applies the record buttons without a full refresh and without the early return of
// MainRefreshControls, so it also works while a row is being shown.
void DoMainEnableDrovelOrUpdateButton() {
  const TMainCommandInputs in = MainCommandInputsNow();
  Apply(MainRecordButtonsState(in), in);
}

void MainSetupSearchButtons() {
  const TMainCommandInputs in = MainCommandInputsNow();
  Apply(MainSearchButtonsState(in), in);
}

// Tabs 0 to 4 follow the flag, while tab 5 is hidden even when the others are shown.
void MainSetPagesVisible(bool show) {
  for (int tab = 0; tab <= 4; ++tab) CallUp(MainView.SetTabVisible, tab, show);
  CallUp(MainView.SetTabVisible, 5, false);
}

// Shows the full set of controls first and then applies the record and search buttons, so their
// narrower choices come last. Both take a fresh snapshot of their own. Without a main form it does
// nothing.
void MainShowAllFeatures() {
  if (!MainFormExists()) return;
  CallUp(MainView.Repaint);
  MainSetPagesVisible(true);
  const TMainCommandInputs in = MainCommandInputsNow();
  Apply(MainAllFeaturesState(), in);
  DoMainEnableDrovelOrUpdateButton();
  MainSetupSearchButtons();
  CallUp(MainView.SetCaption, ProgramTitle);
}

}  // namespace drovel

#pragma once
// The options dialog's logic. Its controls are held as an image (PrefImage):
// the transfers, the close check, the passwords and the page actions work
// on the image, and the form copies it to and from its widgets around every
// call, so the whole dialog runs without a display.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/CommonTypes.h"

namespace drovel {

struct TPrefControl {
  std::string Text;
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;
  TStrList Items;  // a combo's items
  int Index = -1;  // a combo's selection
  int Color = 0;   // a colour cell, 0x00BBGGRR
  std::vector<TStrList> Cells;  // a grid's rows, row 0 the headings
};

struct TPrefFont {
  std::string Name;
  int Size = 0;
  int Color = 0;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};

struct TPrefImage {
  std::map<std::string, TPrefControl> Controls;
  TPrefFont HeaderFont;  // the custom header text's font
  int ActivePage = 0;    // index of the page shown
  TPrefControl& operator[](const std::string& name) { return Controls[name]; }
};
inline TPrefImage PrefImage;

// Dialog state.
inline int PrefDialogCount = 0;
inline bool PrefNextTagEdited = false;
inline bool PrefNextTagToPrintEdited = false;
inline std::string PrefChosenReportLogo;

// The pages in the order of their tabs.
enum TPrefPage {
  PrefPageAddWine, PrefPageBodrel, PrefPageBackup, PrefPageRacks, PrefPageUserFields,
  PrefPageCalculations, PrefPagePasswords, PrefPageSounds, PrefPageExchangeRates,
  PrefPageStartup, PrefPageWebSearch, PrefPageReports
};

// What the logic needs of the form. Empty: no form (the dialog answers as
// one that could not be shown).
struct TPrefView {
  // Shows the dialog modally from PrefImage; true for OK. The form runs
  // PrefCheckUserFieldNames before it closes.
  std::function<bool()> ShowModal;
  // The desktop's colour of disabled text.
  std::function<int()> DisabledTextColor;
  // Shows a logo in the report page; false when the file does not decode.
  std::function<bool(const std::string& file)> ShowLogo;
};
inline TPrefView PrefView;

// ---- Transfer

// The yes/no check boxes: how a setting ticks its box and how the box is
// stored. Rows marked shared move with PrefTransferCheckBoxes.
enum class TPrefTick { YesNo, NotN, IsY };
struct TPrefCheckRow {
  const char* Control;
  std::string* Setting;
  TPrefTick Tick;
  bool Shared;
};
const std::vector<TPrefCheckRow>& PrefCheckRows();
bool PrefTicked(TPrefTick tick, const std::string& setting);

// The print option check boxes: control, flag, bodrel (else guide) flags.
struct TPrefFlagRow {
  const char* Control;
  int Flag;
  bool Bodrel;
};
const std::vector<TPrefFlagRow>& PrefFlagRows();

enum class TPrefDirection { ToDialog, ToSettings };

bool PrefShowOptionsDialog(int page);
void PrefSettingsToDialog();
void PrefDialogToSettings();
void PrefTransferCheckBoxes(TPrefDirection direction);
void PrefUserFieldGridsToDialog();
// The close query: false keeps the dialog open (one problem mended and
// told per attempt).
bool PrefCheckUserFieldNames();

// Defaults buttons.
void DoPrefButnPrefBodrelDispDefaultsClick();
void DoPrefBtnPrefAddWineDefaultsClick();
void DoPrefBitBtn1Click();
void DoPrefBtnDefaultUserNamesClick();

// ---- Passwords

void DoPrefBodrelAccessPasswordBtnClick();
void DoPrefPasswordBtnClick();
void DoPrefBodrelPasswordBtnClick();
void DoPrefRecordDeletePasswordBtnClick();
void PrefPasswordLabels();

// ---- Reports page

inline const TStrList PrefHeaderItems = {"",          "Bodrel",      "Custom Text", "Date",
                                         "Date-Time", "Page Number", "Report Name", "Time"};
// The header places' controls, in the order of ReportHeaderPlaces.
inline const char* const PrefHeaderPlaces[7] = {"PrefHeaderTopCentre",    "PrefHeaderTopRight",
                                                 "PrefHeaderMidCentre",    "PrefHeaderMidRight",
                                                 "PrefHeaderBottomLeft",   "PrefHeaderBottomCentre",
                                                 "PrefHeaderBottomRight"};
void PrefReportPageToDialog();
void PrefHeaderLayoutRules();
void PrefShowReportLogo(const std::string& file);
void DoPrefPrefHeaderTextChange();
void DoPrefPrefReportLogoImageClick();
void DoPrefPrefReportHeaderColorClick();
void DoPrefButtonDefaultReportHeaderClick();
void DoPrefButtonPreviewClick();
// The custom text took a font from the font dialog.
void DoPrefButton1Click(const TPrefFont& chosen);

// ---- Page actions

// A file chosen in a file dialog (the form's own open dialog or one made
// for the call); empty when cancelled.
std::string PrefChooseFile(const std::string& title, const std::string& folder, const std::string& extension,
                           const std::string& filter, bool formsOwnDialog);

void DoPrefColorCellClick(const std::string& cell);
void DoPrefButtonBackupFolderBrowseClick();
void DoPrefButtonPrefAddwineBrowseClick();
void DoPrefButtonWineHtmlBrowseClick();
void DoPrefSoundBrowseClick(const std::string& box);
void DoPrefSoundTestClick(const std::string& box);
void PrefTagControlsEnable();
void DoPrefChkPrefTag1Click(const std::string& clicked);
void DoPrefPrefsNextTagEnter();
void DoPrefPrefsNextTagExit();
void DoPrefPrefsNextTagToPrintKeyDown();
void DoPrefsPrefSaveMinutesChange();
void DoPrefPrefGridExchangeRatesEditCellDone(int row);
void DoPrefEditCustomSearchNameChange();
void DoPrefDefaultTextClick(int notes);
void PrefValuesPageToDialog();
void DoPrefsPrefValuationMethodExit();
void DoPrefButtonHelpKVLClick();
void DoPrefButtonPrefComputeBodrelValueClick();
void DoPrefButtonPrefSendWineNamesClick();

// The seven points of a wine's life on the Values page: date (days since
// the epoch of QDate's Julian day), value and colour.
struct TPrefChartPoint {
  double Year;  // decimal year
  double Value;
  int Color;
};
std::vector<TPrefChartPoint> PrefMaturityPoints();

// The Tools command that recalculates every wine's value.
void MainRecalculateValues();

}  // namespace drovel

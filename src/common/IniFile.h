#pragma once
// The settings: one global per key of "Drovel.ini", read at start-up and
// written when the program closes. Flags are the texts "Y" and "N" (an empty
// text counts as not set); lists are string lists kept as one comma line.
// Every key's section, spelling, form and default stand in the key table
// of IniFile.cpp; a setting holds its default once IniInitRegVariables has
// run, which the start-up does before it reads the file.
// Lists that the field-name catalogue fills (the grid columns, column widths,
// option slots and user-field captions) are declared in FieldNames.h.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/CommonTypes.h"

namespace drovel {

// ---- Section "Program"

// "Version" and "Build" as read are IniStoredVersion and IniStoredBuild (Init.h).
inline int MainLastPage = 0;                            // "Page": last of the pages 0..2 shown
inline std::string ActiveBodrel;                        // "Active Bodrel" (read only; written empty)
inline TStrList RecentBodrels;                          // "Recent Bodrels", at most 9 names

inline std::string PrinterName;                         // "Printer"
inline std::string TagPageOrientation;                  // "Tag Page Orientation"
inline std::string TagPageSize;                         // "Tag Page Size"
inline int PrinterOrientation = 0;                      // "Printer Orientation"
inline std::string PrinterPageSize;                     // "Printer Page Size"
inline std::string PrinterUnits;                        // "Printer mm or Inches"
inline std::string PrinterCustomWidth;                  // "Printer Custom Width(mm)"
inline std::string PrinterCustomHeight;                 // "Printer Custom Height(mm)"
inline std::string PrinterCustomTopMargin;              // "Printer Custom Top Margin(mm)"
inline std::string PrinterCustomBottomMargin;           // "Printer Custom Bottom Margin(mm)"
inline std::string PrinterCustomLeftMargin;             // "Printer Custom Left Margin(mm)"
inline std::string PrinterCustomRightMargin;            // "Printer Custom Right Margin(mm)"
inline std::string PrinterTopMargin;                    // "Printer Top Margin(mm)"
inline std::string PrinterBottomMargin;                 // "Printer Bottom Margin(mm)"
inline std::string PrinterLeftMargin;                   // "Printer Left Margin(mm)"
inline std::string PrinterRightMargin;                  // "Printer Right Margin(mm)"
inline std::string PrinterLeftIndent;                   // "Printer Left Indent(mm)"
inline std::string PrinterRightIndent;                  // "Printer Right Indent(mm)"

// The item printed at each place of a report header, in the order top
// centre, top right, mid centre, mid right, bottom left, bottom centre,
// bottom right ("Report Header Top Centre" ...).
inline std::array<std::string, 7> ReportHeaderPlaces;
inline std::string ReportHeaderFontName;                // "Report Header Font Name"
inline std::string ReportHeaderFontSize;                // "Report Header Font Size"
inline int ReportHeaderFontColor;                       // "Report Header Font Color"
inline std::string ReportHeaderFontBold;                // "Report Header Font Bold"
inline std::string ReportHeaderFontItalic;              // "Report Header Font Italic"
inline std::string LastReportName;                      // "Report Name"
inline std::string ReportMenuGroupBy;                   // "Report Menu Group By"
inline std::string ReportHeaderText;                    // "Report Header Text"
inline std::string ReportFooterText;                    // "Report Footer Text", "\n" for line breaks
inline std::string ReportLogo;                          // "Report Logo"
inline std::string HtmlWineTemplate;                    // "Html Wine Template"
inline std::string HtmlWinelistHeader;                  // "Html Winelist Header"
inline std::string HtmlWinelistBody;                    // "Html Winelist Body"
inline std::string HtmlWinelistFooter;                  // "Html Winelist Footer"
inline std::string SoundAddWine;                        // "Sound Add Wine"; "-" no sound
inline std::string SoundDrovelWine;                     // "Sound Drovel Wine"; "-" no sound

inline std::string CreateSampleBodrel;                  // "Create Sample Bodrel"
inline std::string MainModeLetters;                     // "Configuration": "A" or "C"
inline std::string PromptStates;                        // "Prompts": letter n, state of reminder n
inline std::string TagDefaultFieldsPrintable;           // "Tag Default Fields Printable"
inline std::string TagDefaultFieldsAdhesive;            // "Tag Default Fields Adhesive"
inline std::string PreviousPrintedTag;                  // "Previous Printed Tag"
inline std::string PrintTagsByDefault;                  // "Print Tags By Default"
inline std::string TagPageTopOffsetPrintable;           // "Tag Page Top Offset Printable"
inline std::string TagPageLeftOffsetPrintable;          // "Tag Page Left Offset Printable"
inline std::string TagPageTopOffsetAdhesive;            // "Tag Page Top Offset Adhesive"
inline std::string TagPageLeftOffsetAdhesive;           // "Tag Page Left Offset Adhesive"

// Colours are platform colour values, 0x00BBGGRR.
inline int BodrelColor;                                 // "Bodrel Color"
inline int AlternateBodrelColor;                        // "Alternate Bodrel Color"
inline int ReferenceColor;                              // "Reference Color"
inline std::string RackShown;                           // "Rack": the rack last shown
inline std::string RackAllocationName;                  // "Rack Allocation Name"
inline std::string RackAllocation;                      // "Rack Allocation"
inline int RackLocationColor;                           // "Rack Location Color"
inline int RackUnavailableColor;                        // "Rack Unavailable Color"
inline int RackHighlitColor;                            // "Rack Highlit Color", as chosen
// The highlight as the racks draw it and its two lighter shades, made from
// "Rack Highlit Color" by IniAdjustColors.
inline std::array<int, 3> RackHighlitColors{};
inline std::string RackShowHint;                        // "Rack Show Hint"
inline std::string RackShowWineNames;                   // "Rack Show Wine Names"
inline std::string RackShowWineNamesNow;                // set "Y" whenever the settings are read
inline std::string RackDualView;                        // "Rack Dual View"
inline std::string RackRightRack;                       // "Rack Right Rack"
inline std::string RackLeftRack;                        // "Rack Left Rack"
inline std::string AlternateBodrel;                     // "Alternate Bodrel"
inline std::string AlternateBodrelEnabled;              // "Alternate Bodrel Enabled"
inline std::string CopyBarcodeToSKU;                    // "Copy Barcode To SKU"
inline std::string AutoClearAddWineFieldsOnEntry;       // "Auto Clear All Add Wine Fields"
inline std::string AutoClearAddWineFields;              // "Auto Clear All Add Wine Fields After Add"
inline std::string AutoClearBodrelFieldsOnEntry;        // "Auto Clear All Bodrel Fields"
inline std::string AutoClearBodrelFieldsAfterDrovel;    // "Auto Clear All Bodrel Fields After Drovel"
inline std::string AutoClearBodrelFieldsAfterModify;    // "Auto Clear All Bodrel Fields After Modify"
inline std::string AutosizeAddWineColumns;              // "Autosize Addwine Columns": "N1", "Y1", ...
inline std::string AutosizeAddWineColumnsOnStartup;     // "Autosize AddWine Columns On Startup"
inline std::string AutosizeBodrelColumns;               // "Autosize Bodrel Columns"
inline std::string AutosizeBodrelColumnsOnStartup;      // "Autosize Bodrel Columns On Startup"
inline std::string IniStartPage;                        // "Start Page"
inline std::string DrovelAppendNoteTo;                  // "Drovel Append Note To"
inline std::string DrovelAppendNoteText;                // "Drovel Append Note Text"
inline std::string ContributeWineNames;                 // "Contribute Wine Names"

// Passwords that are only checked hold their salted hash (IniPasswordHash);
// check an entry with IniPasswordMatches.
inline std::string GlobalReadOnlyPassword;              // "Password"
inline std::string BodrelAccessPassword;                // "Access Password"
inline std::string RecordDeletionPassword;              // "Record Deletion Password"
// Passwords sent to a server are held as typed.
inline std::string WebPassword;                         // "Web Bodrel Account Password"
inline std::string WebUserName;                         // "Web Bodrel Account Name"
inline std::string WebUserEmail;                        // "Web Bodrel Account Email"

inline std::string BodrelHideZeroStock;                 // "Bodrel Hide Zero Stock"
inline std::string BodrelShowValue;                     // "Bodrel Show Value"
inline std::string SelectPartiallyEnteredTags;          // "Select Partially Entered Tags"
inline std::string HideDecimalsAbove;                   // "Hide Decimals Above"
inline std::string BodrelAutosaveEnabled;               // "Bodrel Autosave Enabled"
inline std::string IOBodrelAutosaveMinutes;             // "Bodrel Autosave Minutes"
inline int BodrelAutosaveSeconds;                       // the minutes times 60
inline std::string WwwSearch;                           // "www Search"
inline std::string DefaultBodrelPage;                   // "Default Bodrel Page": notes tab after a pick
inline std::string DefaultAddWinePage;                  // "Default Add Wine Page"
inline std::string RackColumnsAlpha;                    // "Rack Columns Alpha"
inline std::string RackRowsAlpha;                       // "Rack Rows Alpha"
inline std::string RackDualColumns;                     // "Rack Dual Columns"
inline std::string RackDualRows;                        // "Rack Dual Rows"
inline std::string TagEnable;                           // "Tag Enable"
inline std::string TagNext;                             // "Tag Next"
inline std::string TagLast;                             // "Tag Last"
inline std::string TagPerBottle;                        // "Tag Per Bottle"
inline TStrList ReSortList;                             // "ReSort By"
inline std::string ReSortAddToList;                     // "ReSort Add To List"
inline TStrList SortByList;                             // "Sort By"
inline TStrList ReportTemplateLines;                    // "Report Templates"
inline TStrList RuleLines;                              // "Rule Table"
// The one-line form of the factory "[ Heading ]" report definition.
inline std::string ReportHeadingDefinition;
inline std::string WebUpdateLastCheck;                  // "Date Checked For Update"
inline std::string ContributeLastCheck;                 // "Date Checked For Contribute"
inline std::string WebUpdateState;                      // "Update State"
inline std::string RestorePlusCodedBodrel;              // "Restore Plus Coded Bodrel"

// Main window placement; State 1 is maximised.
inline int IniFormState = 0;                            // "Form State"
inline int IniFormTop = 0;                              // "Form Top"
inline int IniFormLeft = 0;                             // "Form Left"
inline int IniFormWidth = 0;                            // "Form Width"
inline int IniFormHeight = 0;                           // "Form Height"
inline int ScanFormTop = 0;                             // "ScanForm Top"
inline int ScanFormLeft = 0;                            // "ScanForm Left"
inline std::string GraphTopLeftHeightWidth;             // "Graph TopLeftHeightWidth"
inline int IniBodrelDetailsHeight;                      // "Bodrel Details Height"
inline int IniWineDetailsHeight;                        // "Wine Details Height"
inline int RackWizardState = 0;                         // "Rack Wizard State"
inline int RackWizardTop = 0;                           // "Rack Wizard Top"
inline int RackWizardLeft = 0;                          // "Rack Wizard Left"
inline int RackWizardWidth = 0;                         // "Rack Wizard Width"
inline int RackWizardHeight = 0;                        // "Rack Wizard Height"
inline std::string SpeedBarcode;                        // "Speed Barcode"
inline std::string MultiBodrels;                        // "Multi Bodrels"
inline std::string MultiBodrelEnabled;                  // "Multi Bodrel Enabled"
inline std::string KVLAccountEmail;                     // "KVL Account Email"
inline std::string KVLPassword;                         // "KVL Password", held as typed
inline std::string RatingOrMerit;                       // "KVL Rating or Merit"
inline std::string KVLAutoEnable;                       // "KVL Auto Enable": "E" estimates values
inline std::string KVLImages;                           // "KVL Images"
inline std::string CustomSearchURL;                     // "Custom Search URL"
inline std::string CustomSearchName;                    // "Custom Search Name"
inline std::string CustomInstallFolderSetting;          // "Custom Install Folder"
inline TStrList CustomSearchFieldNames;                 // "Custom Search Field Names"

// ---- Section "Bodrel"

inline std::string BodrelFileName;                      // "Bodrel": the bodrel opened at start

// Print option flags of bodrel reports.
inline TPrintOptions BodrelPrintOptions{};              // "Print Options", "Print Vintages"
inline bool BodrelPrintWordWrap = false;                // bodrel flag 26, for the options dialog

// The valuation block: "Calculate" and the value estimation factors.
inline TValuation Valuation;
inline double ValueRange = 0;                           // "Value Range"
inline std::string AutoBackupBodrel;                    // "Automatically Backup Bodrel"
inline std::string AutoBackupBodrelOnClose;             // "Automatically Backup Bodrel On Close"
inline std::string BackupNewFileDaily;                  // "Backup New File Daily": "Y,5"
inline std::string BackupDirectory;                     // "Backup Directory"
inline int IniBodrelNotesPageIndex = 0;                 // "Notes Page Index"
inline std::string RegionFormat;                        // "Region Format": "C", "S", "R" or empty
inline int MonthsOfTransactions;                        // "Months of Transactions"

// ---- Section "Reference"

inline std::string UserCountry;                         // "Country": code of the user's country
inline double InflationFactor = 0;                      // "Inflation Factor"
inline double ImproveFactor = 0;                        // "Improve Factor"
inline int IniRunCount = 0;                             // "Run": settings writes so far, up to 30000
inline int MaxWines = 0;                                // "MaxWines"
inline int MaxVintages = 0;                             // "Max Vintages"
inline TPrintOptions GuidePrintOptions{};               // "Print Options", "Print Vintages"
// The widths of the first ten guide-grid columns, in step with the first ten
// of GuideColumnWidths ("Column Widths").
inline std::array<int, 10> GuideColumnWidthTable{};
inline int IniReferenceNotesPageIndex = 0;              // "Notes Page Index"

// The key under which the shipped "VARIETALNOTES.HXT" is scrambled; the
// guide generator writes it with the default.
constexpr int VarietalNotesKeyDefault = 20190722;
inline int VarietalNotesKey = VarietalNotesKeyDefault;  // "Varietal Notes Key"

// ---- Shared lists created at start-up

inline TStrList SearchSiteList;                         // "DrovelSearchWww.csv": name,address
inline TStrList FontNameList;

// ---- The settings file

// Set while a pass runs; a nested pass does nothing.
inline bool IniPassRunning = false;

// One key of a pass: the text to keep for the setting (see the .cpp).
std::string IniReadWriteKey(const std::string& section, const std::string& key, const std::string& value);
// A non-empty read path reads every setting from it; otherwise every setting
// is written to the write path.
void IniReadWriteIniFile(const std::string& readPath, const std::string& writePath);

// How a key's value stands in the file. Texts are stored trimmed; the
// Y/N, letter, integer and number texts are texts that the program reads
// in those forms.
enum class TIniForm : uint8_t {
  Fixed,  // the program's own text (name, version), written whatever was read
  Text,
  Path,   // a text; "\" in it reads as "/"
  YesNo,
  Letters,
  IntegerText,
  NumberText,
  Integer,
  Number,  // two decimals with "."
  Colour,  // decimal, 0x00BBGGRR
  List,    // one comma line
  PathList,
  PrintLetters,  // 32 letters Y or N of the print option flags
  CheckedPassword,
  ServerPassword,
};

// One key of the settings file, its value when the file does not hold it
// (before the rules that a pass applies after reading it) as the file
// would hold it.
struct TIniKey {
  std::string Section;
  std::string Key;
  TIniForm Form = TIniForm::Text;
  std::string Default;
};
// Every key of a pass, in its order; keys read twice are listed twice.
std::vector<TIniKey> IniKeys();

// The default groups.
void IniInitRegVariables();
void IniResetDefaults();
void IniProgramDefaults();
void IniValuationDefaults();
void IniPrinterDefaults();
void IniPrinterMarginDefaults();
void IniPrinterCustomDefaults();
void IniBackupDefaults();
void IniSettingsBlockReset();
// The places, font, footer and logo of the report header.
void IniReportHeaderDefaults();

// Keeps alike colour settings apart and makes the highlight shades. Running
// it again changes nothing.
void IniAdjustColors();
// A colour cut to its low 24 bits.
void IniAdjustColorOne(int& color);
void IniSetIfEmpty(std::string& variable, const std::string& defaultText);

// ---- Passwords

// The stored form of passwords that are sent to a server: the text (two
// passwords joined as a comma line) repeated four times and scrambled.
std::string IniPasswordsJoin(const std::string& first, const std::string& second);
std::string IniPasswordToStored(const std::string& first, const std::string& second);
std::string IniPasswordFromStored(const std::string& stored);

// Passwords that are only checked are kept as a salted PBKDF2 hash in
// hexadecimal digits. Case and everything but letters and digits are
// ignored, as the password boxes do; an empty password gives an empty hash.
std::string IniPasswordHash(const std::string& password);
bool IniPasswordIsHash(const std::string& stored);
// True when the entry is the password behind the hash; an empty hash
// matches only an empty entry.
bool IniPasswordMatches(const std::string& hash, const std::string& entered);
// What of a password counts: its letters and digits, upper-cased.
std::string IniPasswordKey(const std::string& password);
// A typed password must hold a letter or a digit: one of signs alone would
// hash to nothing and silently become no password. An empty entry (no
// password) is acceptable.
bool IniPasswordAcceptable(const std::string& typed);
inline const std::string IniPasswordRefusal =
    "A password needs at least one letter or digit; signs alone are not taken.\r\n\r\n"
    "The password was not changed.";

// The text of the settings file with every key whose name holds
// "password", in any section, written empty: the only form in which the
// settings may leave their file (a bodrel's or a backup's "Config"
// section, a crash report).
std::string IniSettingsTextWithoutPasswords();
bool IniIsPasswordKey(const std::string& section, const std::string& key);
// Writes that text to a private file of its own (the temporary folder,
// mode 0600) for a report to attach; its name, empty when it could not be
// written.
std::string IniWritePasswordFreeCopy();

// Builds the first-run sample bodrel when "Create Sample Bodrel" is "Y" and
// finishes the first run after installation.
void IniCreateSampleBodrel();

}  // namespace drovel

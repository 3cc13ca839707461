#pragma once
// Settings: The main window: its place, pages, grids, colours and clearing.
// One global per key of "Drovel.ini"; the key table of IniFile.cpp gives
// each its section, spelling, form and default (IniFile.h has the routines).
#include <array>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// "Version" and "Build" as read are IniStoredVersion and IniStoredBuild (Init.h).
inline int MainLastPage = 0;                            // "Page": last of the pages 0..2 shown

// Colours are platform colour values, 0x00BBGGRR.
inline int BodrelColor;                                 // "Bodrel Color"

inline int AlternateBodrelColor;                        // "Alternate Bodrel Color"
inline int ReferenceColor;                              // "Reference Color"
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
inline std::string DefaultBodrelPage;                   // "Default Bodrel Page": notes tab after a pick
inline std::string DefaultAddWinePage;                  // "Default Add Wine Page"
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
inline std::string SpeedBarcode;                        // "Speed Barcode"
inline int IniBodrelNotesPageIndex = 0;                 // "Notes Page Index"
// The widths of the first ten guide-grid columns, in step with the first ten
// of GuideColumnWidths ("Column Widths").
inline std::array<int, 10> GuideColumnWidthTable{};

inline int IniReferenceNotesPageIndex = 0;              // "Notes Page Index"
inline TStrList FontNameList;

}  // namespace drovel

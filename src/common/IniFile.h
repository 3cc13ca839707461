#pragma once
// The settings: one global per key of "Drovel.ini", read at start-up and
// written when the program closes.
#include <string>
#include <vector>

namespace drovel {

using TStrList = std::vector<std::string>;

// Section "Program".
inline std::string IniStartPage = "Search";            // "Start Page"
inline int IniLastPage = 0;                             // "Page"
inline std::string WwwSearch;                           // "www Search"
inline std::string CustomSearchURL;                     // "Custom Search URL"
inline std::string CustomSearchName;                    // "Custom Search Name"
inline std::string IniCreateSampleBodrelFlag = "Y";     // "Create Sample Bodrel"
inline int IniFormState = 0;                            // "Form State"
inline int IniFormTop = 0;                              // "Form Top"
inline int IniFormLeft = 0;                             // "Form Left"
inline int IniFormWidth = 0;                            // "Form Width"
inline int IniFormHeight = 0;                           // "Form Height"
inline int IniBodrelDetailsHeight = 0;                  // "Bodrel Details Height"
inline int IniWineDetailsHeight = 0;                    // "Wine Details Height"
inline std::string PromptStates;                        // "Prompts"
inline std::string KVLAccountEmail;                     // "KVL Account Email"
inline std::string KVLAutoEnable;                       // "KVL Auto Enable"

// Section "Bodrel".
inline std::string BodrelFileName;                      // "Bodrel"
inline int IniBodrelNotesPageIndex = 0;                 // "Notes Page Index"
inline std::string IniAutoBackupBodrel = "Y";           // "Automatically Backup Bodrel"
inline std::string IniAutoBackupBodrelOnClose = "Y";    // "Automatically Backup Bodrel On Close"

// Section "Reference".
inline std::string UserCountry = "USA";                 // "Country"
inline int IniRunCount = 0;                             // "Run"
inline int IniReferenceNotesPageIndex = 0;              // "Notes Page Index"

// Shared lists created at start-up.
inline TStrList SearchSiteList;
inline TStrList CustomSearchFieldNames;
inline TStrList RecentBodrels;                          // "Recent Bodrels"
inline TStrList FontNameList;

void IniInitRegVariables();
void IniProgramDefaults();
// A non-empty read path reads the settings from it; otherwise the settings
// are written to the write path.
void IniReadWriteIniFile(const std::string& readPath, const std::string& writePath);

}  // namespace drovel

namespace drovel {
// Keeps alike colour settings apart; run once by the background start-up.
void IniAdjustColors();
// Builds the first-run sample bodrel when "Create Sample Bodrel" is "Y".
void IniCreateSampleBodrel();
}  // namespace drovel

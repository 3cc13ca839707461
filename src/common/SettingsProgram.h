#pragma once
// Settings: Section "Program": the program's other settings (accounts, modes, sorting, searches, update and contribution dates).
// One global per key of "Drovel.ini"; the key table of IniFile.cpp gives
// each its section, spelling, form and default (IniFile.h has the routines).
#include <array>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

inline std::string ActiveBodrel;                        // "Active Bodrel" (read only; written empty)
inline TStrList RecentBodrels;                          // "Recent Bodrels", at most 9 names
inline std::string SoundAddWine;                        // "Sound Add Wine"; "-" no sound
inline std::string SoundDrovelWine;                     // "Sound Drovel Wine"; "-" no sound
inline std::string CreateSampleBodrel;                  // "Create Sample Bodrel"
inline std::string MainModeLetters;                     // "Configuration": "A" or "C"
inline std::string PromptStates;                        // "Prompts": letter n, state of reminder n
inline std::string AlternateBodrel;                     // "Alternate Bodrel"
inline std::string AlternateBodrelEnabled;              // "Alternate Bodrel Enabled"
inline std::string CopyBarcodeToSKU;                    // "Copy Barcode To SKU"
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
inline std::string HideDecimalsAbove;                   // "Hide Decimals Above"
inline std::string BodrelAutosaveEnabled;               // "Bodrel Autosave Enabled"
inline std::string IOBodrelAutosaveMinutes;             // "Bodrel Autosave Minutes"
inline int BodrelAutosaveSeconds;                       // the minutes times 60
inline std::string WwwSearch;                           // "www Search"
inline TStrList ReSortList;                             // "ReSort By"
inline std::string ReSortAddToList;                     // "ReSort Add To List"
inline TStrList SortByList;                             // "Sort By"
inline TStrList RuleLines;                              // "Rule Table"
inline std::string WebUpdateLastCheck;                  // "Date Checked For Update"
inline std::string ContributeLastCheck;                 // "Date Checked For Contribute"
inline std::string WebUpdateState;                      // "Update State"
inline std::string RestorePlusCodedBodrel;              // "Restore Plus Coded Bodrel"
inline std::string MultiBodrels;                        // "Multi Bodrels"
inline std::string MultiBodrelEnabled;                  // "Multi Bodrel Enabled"
inline std::string KVLAccountEmail;                     // "KVL Account Email"
inline std::string KVLPassword;                         // "KVL Password", held as typed
inline std::string RatingOrMerit;                       // "KVL Rating or Merit"
inline std::string KVLAutoEnable;                       // "KVL Auto Enable": "E" estimates values
inline std::string KVLImages;                           // "KVL Images"
inline std::string CustomSearchURL;                     // "Custom Search URL"
inline std::string CustomSearchName;                    // "Custom Search Name"
inline std::string MapService;                          // "Map Service": the public map's site
inline std::string CustomInstallFolderSetting;          // "Custom Install Folder"
inline TStrList CustomSearchFieldNames;                 // "Custom Search Field Names"
inline TStrList SearchSiteList;                         // "DrovelSearchWww.csv": name,address

}  // namespace drovel

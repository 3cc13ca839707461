#pragma once
// Settings: Racks, tags and their allocation.
// One global per key of "Drovel.ini"; the key table of IniFile.cpp gives
// each its section, spelling, form and default (IniFile.h has the routines).
#include <array>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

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
inline std::string SelectPartiallyEnteredTags;          // "Select Partially Entered Tags"
inline std::string RackColumnsAlpha;                    // "Rack Columns Alpha"
inline std::string RackRowsAlpha;                       // "Rack Rows Alpha"
inline std::string RackDualColumns;                     // "Rack Dual Columns"
inline std::string RackDualRows;                        // "Rack Dual Rows"
inline std::string TagEnable;                           // "Tag Enable"
inline std::string TagNext;                             // "Tag Next"
inline std::string TagLast;                             // "Tag Last"
inline std::string TagPerBottle;                        // "Tag Per Bottle"
inline int RackWizardState = 0;                         // "Rack Wizard State"
inline int RackWizardTop = 0;                           // "Rack Wizard Top"
inline int RackWizardLeft = 0;                          // "Rack Wizard Left"
inline int RackWizardWidth = 0;                         // "Rack Wizard Width"
inline int RackWizardHeight = 0;                        // "Rack Wizard Height"

}  // namespace drovel

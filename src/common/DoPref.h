#pragma once
// The options dialog's logic: the defaults it shares with the settings file.

namespace drovel {

// The report header settings back to their defaults ("Report Header Text"
// keeps its value).
void PrefReportHeaderDefaults();
void PrefResetBodrelPrintOptions();
void PrefResetGuidePrintOptions();
// Both print option resets, then the report header defaults.
void PrefResetOptionDefaults();

// The tag settings as other subsystems test them.
bool PrefTagsEnabled();       // "Tag Enable" does not begin with "D"
bool PrefTagAutoAllocate();   // "Tag Enable" holds a "Y"
bool PrefRackAutoAllocate();  // "Rack Allocation" begins with "Y"
bool PrefTagPerBottle();      // "Tag Per Bottle" holds a "Y"

}  // namespace drovel

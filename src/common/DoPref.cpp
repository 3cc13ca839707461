/*
 * Resets the print options and answers yes-or-no questions about the tag and rack settings,
 * working directly on the shared settings variables.
 */
#include "common/DoPref.h"

#include <initializer_list>

#include "common/IniFile.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsRacks.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// Slots in neither list keep their value, as slot 9 may in both resets. PrintVintagesSlot is
// written last, so it ends at 1 whatever the lists say.
void SetFlags(TPrintOptions& options, std::initializer_list<int> set, std::initializer_list<int> cleared) {
  for (int k : set) options[size_t(k)] = 1;
  for (int k : cleared) options[size_t(k)] = 0;
  options[PrintVintagesSlot] = 1;
}

}  // namespace

void PrefReportHeaderDefaults() { IniReportHeaderDefaults(); }

void PrefResetBodrelPrintOptions() {
  SetFlags(BodrelPrintOptions, {0, 1, 2, 3, 4, 5, 6, 8, 25}, {7, 13, 14, 15, 16, 17, 18, 23, 24, 26, 27});
}

void PrefResetGuidePrintOptions() {
  SetFlags(GuidePrintOptions, {0, 1, 2, 3, 4, 5, 6, 25}, {7, 14, 15, 19, 20, 26, 27});
}

void PrefResetOptionDefaults() {
  PrefResetBodrelPrintOptions();
  PrefResetGuidePrintOptions();
  PrefReportHeaderDefaults();
}

bool PrefTagsEnabled() { return StrFirstCharUpper(TagEnable) != 'D'; }
// Case matters here, and the "Y" may stand anywhere; an empty setting gives false.
bool PrefTagAutoAllocate() { return TagEnable.find('Y') != std::string::npos; }
bool PrefRackAutoAllocate() { return !RackAllocation.empty() && RackAllocation[0] == 'Y'; }
bool PrefTagPerBottle() { return TagPerBottle.find('Y') != std::string::npos; }

}  // namespace drovel

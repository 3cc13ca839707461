#pragma once
// Reports and HTML pages as the settings and storage reach them, filled by
// the reports (ReportsInstallSlots).
#include <string>

#include "common/Slots.h"

namespace drovel {

struct TReportsSlots : TSlotGroup {
  TReportsSlots() : TSlotGroup("reports") {}

  DROVEL_SLOT(DoHtmlDefaultPaths, void());
  // The selected wine shown in the browser as a filled wine page.
  DROVEL_SLOT(DoHtmlViewSelectedWine, void());
  DROVEL_SLOT(DoReportListReportDefinition, void(const std::string& name, std::string& definition));
};
inline TReportsSlots ReportsSlots;

}  // namespace drovel

#pragma once
// Reports and HTML pages as the settings and storage reach them, filled by
// the reports (ReportsInstallSlots).
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"
#include "common/Slots.h"

namespace drovel {

struct TReportsSlots : TSlotGroup {
  TReportsSlots() : TSlotGroup("reports") {}

  DROVEL_SLOT(DoHtmlDefaultPaths, void());
  // Prints (or previews) a report definition over a record and data lines.
  DROVEL_SLOT(DoReportPrintReport, void(const std::string& definition, const TBodrel& record, const TStrList& data,
                                        bool preview));
  DROVEL_SLOT(DoReportListReportDefinition, void(const std::string& name, std::string& definition));
};
inline TReportsSlots ReportsSlots;

}  // namespace drovel

#pragma once
// Reports and HTML pages as the settings and storage reach them, filled by
// the reports (ReportsInstallSlots).
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"
#include "common/Slots.h"

namespace drovel {

class TListBodrel;

struct TReportsSlots : TSlotGroup {
  TReportsSlots() : TSlotGroup("reports") {}

  DROVEL_SLOT(DoHtmlDefaultPaths, void());
  // The selected wine shown in the browser as a filled wine page.
  DROVEL_SLOT(DoHtmlViewSelectedWine, void());
  // Prints (or previews) a report definition over a record and data lines.
  DROVEL_SLOT(DoReportPrintReport, void(const std::string& definition, const TBodrel& record, const TStrList& data,
                                        bool preview));
  DROVEL_SLOT(DoReportListReportDefinition, void(const std::string& name, std::string& definition));
  // Prints comma lines as the list report of that name; empty: nothing.
  DROVEL_SLOT(DoReportPrintListLines, void(const std::string& name, const TStrList& lines));
  // The print dialog on a report (empty: the last one used), over the given
  // records or, without them, the open bodrel.
  DROVEL_SLOT(DoPrintShowPrintDialog, void(const std::string& reportName, const TListBodrel* records));
  // The graph window, modal; returns when it closes.
  DROVEL_SLOT(GraphShowGraph, void(const std::string& name, char axis, char measure, bool fromGuide,
                                   const TWineFilter& filter));
};
inline TReportsSlots ReportsSlots;

}  // namespace drovel

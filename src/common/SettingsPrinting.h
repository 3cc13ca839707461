#pragma once
// Settings: Printing, reports, tags on paper and HTML pages.
// One global per key of "Drovel.ini"; the key table of IniFile.cpp gives
// each its section, spelling, form and default (IniFile.h has the routines).
#include <array>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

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
inline std::string TagDefaultFieldsPrintable;           // "Tag Default Fields Printable"
inline std::string TagDefaultFieldsAdhesive;            // "Tag Default Fields Adhesive"
inline std::string PreviousPrintedTag;                  // "Previous Printed Tag"
inline std::string PrintTagsByDefault;                  // "Print Tags By Default"
inline std::string TagPageTopOffsetPrintable;           // "Tag Page Top Offset Printable"
inline std::string TagPageLeftOffsetPrintable;          // "Tag Page Left Offset Printable"
inline std::string TagPageTopOffsetAdhesive;            // "Tag Page Top Offset Adhesive"
inline std::string TagPageLeftOffsetAdhesive;           // "Tag Page Left Offset Adhesive"
inline TStrList ReportTemplateLines;                    // "Report Templates"
// The one-line form of the factory "[ Heading ]" report definition.
inline std::string ReportHeadingDefinition;

// Print option flags of bodrel reports.
inline TPrintOptions BodrelPrintOptions{};              // "Print Options", "Print Vintages"

inline bool BodrelPrintWordWrap = false;                // bodrel flag 26, for the options dialog
inline TPrintOptions GuidePrintOptions{};               // "Print Options", "Print Vintages"

}  // namespace drovel

#pragma once
// Reading and setting the main window's page controls, one step each.
class QTabWidget;
class QWidget;

namespace drovel {

// The active tab sheet; null when no page is active.
QWidget* TabActivePage(const QTabWidget* pages);
int TabActivePageIndex(const QTabWidget* pages);
// Whether the sheet's tab shows in its page control.
bool TabIsVisible(const QWidget* sheet);
void TabSetVisible(QWidget* sheet, bool visible);
// The page control that holds a sheet; null for any other widget.
QTabWidget* TabPagesOf(const QWidget* sheet);

}  // namespace drovel

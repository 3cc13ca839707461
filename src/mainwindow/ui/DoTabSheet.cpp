/*
 * Finds the page control two parents above a sheet and reads or changes its tab there; a null or
 * foreign widget gives null, false, -1 or no action.
 */
#include "mainwindow/ui/DoTabSheet.h"

#include <QTabWidget>

namespace drovel {

QWidget* TabActivePage(const QTabWidget* pages) { return pages ? pages->currentWidget() : nullptr; }

int TabActivePageIndex(const QTabWidget* pages) { return pages ? pages->currentIndex() : -1; }

QTabWidget* TabPagesOf(const QWidget* sheet) {
  // A sheet lies in the page control's stack, which lies in the control.
  QWidget* stack = sheet ? sheet->parentWidget() : nullptr;
  auto* pages = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  // Being a grandchild is not enough: the control must also list the sheet as a page.
  return pages && pages->indexOf(const_cast<QWidget*>(sheet)) >= 0 ? pages : nullptr;
}

bool TabIsVisible(const QWidget* sheet) {
  QTabWidget* pages = TabPagesOf(sheet);
  return pages && pages->isTabVisible(pages->indexOf(const_cast<QWidget*>(sheet)));
}

void TabSetVisible(QWidget* sheet, bool visible) {
  if (QTabWidget* pages = TabPagesOf(sheet)) pages->setTabVisible(pages->indexOf(sheet), visible);
}

}  // namespace drovel

// Stand-ins for work that other parts of the program bring.
#include "pages/PagesStandins.h"

#include "bodrel/BodrelIO.h"
#include "common/IniFile.h"
#include "mainwindow/MainStandins.h"

namespace drovel {

std::string PagesBodrelChoiceList(int) { return std::string(); }
std::string PagesVarietalNotes(const std::string&, int, bool) { return std::string(); }
bool PagesTagEditTags(TBodrel&, int, int, int, int, const std::string&, int) { return true; }
void PagesFireRules(const std::string&, int) {}
bool PagesRuleMovedWine() { return false; }
void PagesSortBodrel() {
  if (!SortByList.empty()) DoSortByApply(SortByList.front(), SortByList);
}
void PagesRedisplayBodrelGrid() { BgndDisplayTask(1); }
void PagesRefreshShownRecordRow() {}
std::string PagesGridCell(int, int, int) { return std::string(); }
int PagesGridRowCount(int) { return 0; }
int PagesGridColumnOfHeading(int, const std::string&) { return -1; }
void PagesGridSelectRow(int, int) {}

}  // namespace drovel

namespace drovel {
bool PagesGridMouseToCell(int, int, int, int&, int&) { return false; }
}  // namespace drovel

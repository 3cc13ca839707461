#include "pages/PagesWinery.h"

#include "bodrel/BodrelIO.h"
#include "bodrel/RecordHelpers.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/Usefull.h"
#include "guide/RefDetails.h"
#include "guide/RefFind.h"
#include "guide/RefRecords.h"
#include "guide/RefVarietal.h"
#include "guide/RefWinemakerNotes.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/MainCommandState.h"
#include "mainwindow/WineGrid.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesLinks.h"
#include "pages/PagesView.h"

namespace drovel {

namespace {

constexpr const char* VarietalHeading = "Varietal Notes:";

// The update lock is held twice and the running flag set while the
// details are displayed, so that neither the page's change events nor the
// command state act on the half-filled page.
class TWineryDisplayScope {
 public:
  TWineryDisplayScope() {
    MainUpdateLock += 2;
    MainWineryDisplayRunning = true;
  }
  ~TWineryDisplayScope() {
    MainWineryDisplayRunning = false;
    MainRefreshControls();
    MainUpdateLock -= 2;
  }
  TWineryDisplayScope(const TWineryDisplayScope&) = delete;
  TWineryDisplayScope& operator=(const TWineryDisplayScope&) = delete;
};

std::string WineryDetails(const TBodrel& r) {
  std::string details = IOBodrelGetWineryDetails(std::string(), r);
  if (!StrTrim(details).empty()) return details;
  LogTrace("============= ReadWineryDetails");
  details = RefWineryDetailsText(r, false);
  if (StrTrim(details).empty()) {
    TBodrel named = r;
    IOBodrelStripLeadingYear(named.Wine.Names.Winery);
    if (named.Wine.Names.Winery != r.Wine.Names.Winery) details = RefWineryDetailsText(named, false);
  }
  return details;
}

// The record's notes without the varietal notes a pick adds to them.
std::string OwnNotes(const TBodrel& r) {
  const std::string variety = StrDecodeLine(r.Wine.Names.Variety);
  std::string notes = RefRemoveVarietalNotes(r.Data.WinemakerNotes, variety, r.Wine.TypeBits);
  for (;;) {
    const std::string before = notes;
    notes = StrTrim(notes);
    if (notes.size() >= 2 && notes.compare(notes.size() - 2, 2, "/n") == 0) notes.resize(notes.size() - 2);
    if (notes == before) break;
  }
  return notes;
}

std::string WinemakerNotes(const TBodrel& r) {
  std::string notes = OwnNotes(r);
  if (notes.empty()) {
    TWineFilter filter = IOBodrelMakeNamesFilter(r);
    filter.Wine.TypeBits = r.Wine.TypeBits;
    notes = LoadWinemakerNotes(filter);
  }
  if (StrFindText(StrDecodeLine(notes), VarietalHeading) == std::string::npos) {
    const std::string varietal =
        StrTrim(RefVarietalNotesWithHeading(StrDecodeLine(r.Wine.Names.Variety), r.Wine.TypeBits));
    if (!varietal.empty()) notes += (notes.empty() ? "" : "/n/n") + varietal;
  }
  return notes;
}

}  // namespace

void BgndDisplayBodrelWinery() {
  // A display asked for from a message served by a running one waits for
  // the next display task.
  if (MainWineryDisplayRunning) return;
  LogTrace(">BgndDisplayBodrelWinery");
  {
    TWineryDisplayScope scope;
    // Another country's guide serves this wine only: the user's is back
    // before the page is used again.
    TRefCountryKeeper keeper;
    const TBodrel r = MainBodrelRecord;
    const auto going = [] { return !BgndWineryStop; };
    std::string country, details;
    bool busy = false;
    if (going()) country = RefCountryOfWine(r);
    if (going()) {
      busy = !StrSameText(country, UserCountry);
      if (busy) MainBusyOn();
      // The notes and the rating line come from the wine's guide too, even
      // when the bodrel keeps its own details of the winery.
      keeper.Load(country);
      details = WineryDetails(r);
    }
    if (going()) {
      MemoSetTextWithLinks(details, "BodrelWineryDetailsMemo");
      MainBodrelRememberBox("BodrelWineryDetailsMemo");
      LogTrace("============= Winery Details Displayed");
      const std::string notes = WinemakerNotes(r);
      if (!notes.empty()) {
        MemoSetTextWithLinks(notes, "BodrelWinemakerNotesMemo");
        MainBodrelRememberWinemakerNotes(r.Data.WinemakerNotes);
      }
      LogTrace("============= Winemake Notes Displayed");
      MainPageWineryWeb[1] = MainFindWebAddress(details);
      MainPageWineryEmail[1] = MainFindEmailAddress(details);
    }
    if (going()) {
      TBodrel guide = r;
      const bool found = RefConsensusIndexOfKVLIDorBarcode(guide) > 0;
      PageSetEnabled("ButtonBodrelConsensus", found && RefGetConsensusIndex(guide.Wine) != 0);
    }
    if (going()) {
      MainRefreshButtons();
      if (busy) MainBusyOff();
      busy = false;
      MainWineryShown = true;
      if (MainPageWineryWeb[1].empty()) MainBgndClearRequests();
    }
    if (busy) MainBusyOff();
  }
  if (AutosizeBodrelColumns == "N1" && MainPageNumber == 1) {
    GridAutoFitAllColumns(&MainBodrelGrid());
    AutosizeBodrelColumns = "N";
  }
  LogTrace("<BgndDisplayBodrelWinery");
}

void BgndResetWineryDetails() {
  PageSetEnabled("ButtonBodrelConsensus", false);
  MainWineryShown = false;
  MainRequestDisplayIfFree();
}

}  // namespace drovel

/*
 * Makes the guide reachable through GuideSlots. The order matters: BodrelInstallSlots runs and the
 * containers are made before the first slot is filled, so a caller that finds a slot set also
 * finds the containers there.
 */
#include "guide/GuideInstall.h"

#include "bodrel/BodrelIO.h"
#include "common/GuideSlots.h"

#include "guide/RefClean.h"
#include "guide/RefDetails.h"
#include "guide/RefFind.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"
#include "guide/RefRegions.h"
#include "guide/RefValue.h"
#include "guide/RefVarietal.h"

namespace drovel {

void GuideResetState() {
  RefCreateContainers();
  RefCleanCacheClear();
  RefDetailsReset();
  RefVarietalNotesClear();
}

void GuideInstallSlots() {
  static int installed = 0;
  // A refused repeat returns before GuideResetState, which would otherwise empty containers
  // already in use.
  if (!SlotsInstallOnce(installed)) return;
  BodrelInstallSlots();
  GuideResetState();
  TGuideSlots& u = GuideSlots;
  u.RefInitData = RefInitData;
  u.RefCleanWineName = [](TBodrel& record, bool search) { RefCleanWineName(record, search); };
  u.RefRegionWithoutCountry = RefRegionWithoutCountry;
  u.RefSubRegion = RefSubRegion;
  u.RefMainRegion = RefMainRegion;
  u.RefWineRegion = RefWineRegion;
  u.RefRegionForDisplay = RefRegionForDisplay;
  u.RefWineIDToBodrel = [](uint32_t id, int year, TBodrel& record) { return RefWineIDToBodrel(id, year, record); };
  u.RefWineryHxtIndex = RefWineryHxtIndex;
  u.RefConsensusText = RefConsensusText;
  u.RefConsensusNumber = RefConsensusNumber;
  u.RefWineryDetailItem = RefWineryDetailItem;
  u.RefWineryNotes = RefWineryNotes;
  u.RefWineNotes = RefWineNotes;
  u.RefWineryBlurb = RefWineryBlurb;
  u.RefWineryDetailsText = RefWineryDetailsText;
  u.RefFoodGroupsOfVarietal = RefFoodGroupsOfVarietal;
  u.RefFindExactWine = RefFindExactWine;
  // The slot and its function differ in name here, so a search for RefEstimateValue alone does not
  // lead to the code that runs.
  u.RefEstimateValue = RefEstimateRecordValue;
  u.RefRemoveVarietalNotes = RefRemoveVarietalNotes;
}

}  // namespace drovel

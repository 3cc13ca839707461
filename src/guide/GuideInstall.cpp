#include "guide/GuideInstall.h"

#include "common/GuideSlots.h"

#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"
#include "guide/RefRegions.h"

namespace drovel {

void GuideInstallSlots() {
  RefCreateContainers();
  TGuideSlots& u = GuideSlots;
  u.RefInitData = RefInitData;
  u.RefRegionWithoutCountry = RefRegionWithoutCountry;
  u.RefSubRegion = RefSubRegion;
  u.RefMainRegion = RefMainRegion;
  u.RefWineRegion = RefWineRegion;
  u.RefRegionForDisplay = RefRegionForDisplay;
  u.RefWineIDToBodrel = [](uint32_t id, int year, TBodrel& record) { return RefWineIDToBodrel(id, year, record); };
  u.RefWineryHxtIndex = RefWineryHxtIndex;
  u.RefConsensusText = RefConsensusText;
  u.RefConsensusNumber = RefConsensusNumber;
}

}  // namespace drovel

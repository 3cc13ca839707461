#pragma once
// The reference wine guide as lower code reads it, filled by the guide
// (GuideInstallSlots). Empty: the guide has nothing, and region texts are
// shown as stored.
#include <cstdint>
#include <string>

#include "common/DrovelTypes.h"
#include "common/Slots.h"

namespace drovel {

struct TGuideSlots : TSlotGroup {
  TGuideSlots() : TSlotGroup("guide") {}

  // Loads the guide of a country.
  DROVEL_SLOT(RefInitData, void(const std::string& code));
  DROVEL_SLOT(RefRegionWithoutCountry, std::string(const std::string& region));
  DROVEL_SLOT(RefSubRegion, std::string(const std::string& region));
  DROVEL_SLOT(RefMainRegion, std::string(const std::string& region));
  DROVEL_SLOT(RefWineRegion, std::string(const TBodrel& record));
  DROVEL_SLOT(RefRegionForDisplay, std::string(const TBodrel& record));
  DROVEL_SLOT(RefWineryDetailItem, std::string(const TBodrel& record, int item));
  // The winery's notes in the guide's winery-details file; empty when it
  // has no entry for the winery.
  DROVEL_SLOT(RefWineryNotes, std::string(const TBodrel& record));
  // The wine's notes at its notes position in the guide.
  DROVEL_SLOT(RefWineNotes, std::string(const TBodrel& record));
  DROVEL_SLOT(RefWineryBlurb, std::string(const TBodrel& record));
  DROVEL_SLOT(RefFoodGroupsOfVarietal, std::string(const std::string& variety));
  // The consensus list: the entry at a number, and the number of a text
  // (appended when new; 0 for an empty text).
  DROVEL_SLOT(RefConsensusText, std::string(uint32_t number));
  DROVEL_SLOT(RefConsensusNumber, uint32_t(const std::string& text));
  // The guide wine of a wine-guide id in a vintage (0: the latest); false
  // and the blank record when there is none.
  DROVEL_SLOT(RefWineIDToBodrel, bool(uint32_t id, int vintage, TBodrel& record));
  // The guide wine with the filter's winery, label and variety; the guide
  // index, 0 when none (the record is then blank).
  DROVEL_SLOT(RefFindExactWine, int(TBodrel& record, const TWineFilter& filter));
  // Rewrites the wine's names into the guide's spelling; empty: as given.
  DROVEL_SLOT(RefCleanWineName, void(TBodrel& record, bool search));
  // Today's estimated value from the record's guide part and vintage bytes;
  // force ignores the valuation setting. Empty: no estimate.
  DROVEL_SLOT(RefEstimateValue, float(const TBodrel& record, bool force));
  // The winery's position in the guide's winery-details file. Empty: 0.
  DROVEL_SLOT(RefWineryHxtIndex, int(int wineryNumber));
  // The guide's details text of the wine's winery (clean: without the
  // guide's own notes); empty: none.
  DROVEL_SLOT(RefWineryDetailsText, std::string(const TBodrel& record, bool clean));
  // The winemaker notes without the guide's varietal notes of the variety;
  // empty: as given.
  DROVEL_SLOT(RefRemoveVarietalNotes,
              std::string(const std::string& notes, const std::string& variety, int typeBits));
};
inline TGuideSlots GuideSlots;

}  // namespace drovel

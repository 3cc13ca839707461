/*
 * Turns a wine record into search conditions by copying its fields into a filter that is blanked
 * first, so whatever the caller's filter held is lost. The full form calls the basic form before
 * its own assignments, because that call would wipe them. It ends by dropping three conditions
 * again when the wine has a name to search by.
 */
#include "common/MainFilters.h"

#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/LineCodec.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

constexpr int UserField2ID = 13;

}  // namespace

void MainRecordToFilterBasic(const TBodrel& record, TWineFilter& filter) {
  filter = BlankFilter;
  const TWineStrings& n = record.Wine.Names;
  filter.Wine.Names = {n.Winery, n.Label, n.Variety, std::string()};
  filter.Data.CountryCode = record.Data.CountryCode.substr(0, 3);
  filter.Wine.Vintage = filter.Wine.GuideVintage = record.Wine.Vintage;
  filter.Wine.TypeBits = record.Wine.TypeBits;
  // Compared in upper case, so the caption "Bottle size" matches too.
  if (StrUpperCase(FieldCaptionByID(UserField2ID)) == "BOTTLE SIZE") {
    filter.Data.UserFields[1] = record.Data.UserFields[1];
  }
}

void MainRecordToFilter(const TBodrel& record, TWineFilter& filter) {
  MainRecordToFilterBasic(record, filter);
  const TWinedata& w = record.Wine;
  const TBodrelData& d = record.Data;
  TWinedata& fw = filter.Wine;
  TBodrelData& fd = filter.Data;
  // Only the slot's answer is encoded; with the slot empty the record's region is copied as it is.
  fw.Names.Region = GuideSlots.RefRegionForDisplay ? StrEncodeLine(GuideSlots.RefRegionForDisplay(record))
                                                   : w.Names.Region;
  fw.Vintage = w.Vintage;
  fw.Best = w.Best;
  fw.Merit = w.Merit;
  fw.Alcohol = w.Alcohol;
  fw.RatingByte = w.RatingByte;
  fw.RefRating = w.RefRating;
  fw.GuideMerit = w.GuideMerit;
  fw.Value = w.Value;
  fd.Qty = d.Qty;
  fd.Price = d.Price;
  fd.ActualCost = d.ActualCost;
  fd.Barcode = d.Barcode;
  fd.SKU = d.SKU;
  fd.SelectedTag = d.SelectedTag;
  fd.UserFields = d.UserFields;
  fd.RackNames = d.RackNames;
  fd.RackCols = d.RackCols;
  fd.RackRows = d.RackRows;
  const TWineStrings& n = fw.Names;
  // Region does not count as a name: a record with nothing but a region keeps these three
  // conditions.
  if (!n.Winery.empty() || !n.Label.empty() || !n.Variety.empty()) {
    fw.Merit = 0;
    fw.GuideMerit = 0;
    fw.Value = 0;
  }
}

}  // namespace drovel

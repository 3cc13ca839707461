// Filters built from a wine record.
#include <gtest/gtest.h>

#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/MainFilters.h"
#include "common/Slots.h"

namespace drovel {
namespace {

// Nearly every field gets a value of its own, such as 92, 90 and 91 for the three merits and
// ratings, so a value copied into the wrong field shows up.
TBodrel FullRecord() {
  TBodrel r = BlankBodrel;
  r.Wine.Names = {"Hill Estate", "Reserve", "Shiraz", "AUS SA Kelvor Hills"};
  r.Wine.Vintage = 10;
  r.Wine.Best = 18;
  r.Wine.Merit = 92;
  r.Wine.Alcohol = 145;
  r.Wine.RatingByte = 7;
  r.Wine.RefRating = 90;
  r.Wine.GuideMerit = 91;
  r.Wine.Value = 40;
  r.Wine.TypeBits = TypeRed;
  r.Data.CountryCode = "AUS";
  r.Data.Qty = 3;
  r.Data.Price = 30;
  r.Data.ActualCost = 28;
  r.Data.Barcode = "9300000000017";
  r.Data.SKU = "S1";
  r.Data.SelectedTag = "T2";
  r.Data.UserFields[0] = "Cellar";
  r.Data.UserFields[1] = "750 ml";
  r.Data.RackNames = "Main";
  return r;
}

class MainFilters : public ::testing::Test {
 protected:
  void SetUp() override {
    IniInitFieldNames();
    // The basic filter chooses user fields by caption, so the tests need the default captions.
    IniDefaultUserFieldCaptions();
  }
  // Takes out the region function a test has set, so the next test starts without a guide.
  void TearDown() override { SlotsReset(); }
};

TEST_F(MainFilters, TheBasicFilterNamesTheWine) {
  TWineFilter f;
  MainRecordToFilterBasic(FullRecord(), f);
  // The region is left out although the record has one.
  EXPECT_EQ(f.Wine.Names, (TWineStrings{"Hill Estate", "Reserve", "Shiraz", ""}));
  EXPECT_EQ(f.Data.CountryCode, "AUS");
  EXPECT_EQ(f.Wine.Vintage, 10);
  EXPECT_EQ(f.Wine.GuideVintage, 10);
  EXPECT_EQ(f.Wine.TypeBits, TypeRed);
  EXPECT_EQ(f.Wine.Best, YearByteNone) << "no peak condition";
  EXPECT_EQ(f.Data.Qty, 0);
  EXPECT_EQ(f.Data.UserFields[1], "750 ml") << "User Field 2 is captioned Bottle Size";
  // The field is copied for its caption, not its position. The filter still holds "750 ml" from
  // the first call, so the empty result also shows that old values are overwritten.
  UserFieldCaptions[1] = "Cork";
  MainRecordToFilterBasic(FullRecord(), f);
  EXPECT_EQ(f.Data.UserFields[1], "");
}

TEST_F(MainFilters, TheFullFilterTakesEveryCondition) {
  // Stands in for the guide, which turns the stored region into the one on display.
  GuideSlots.RefRegionForDisplay = [](const TBodrel&) { return std::string("Kelvor Hills"); };
  TWineFilter f;
  MainRecordToFilter(FullRecord(), f);
  EXPECT_EQ(f.Wine.Names.Region, "Kelvor Hills") << "as the region setting shows it";
  EXPECT_EQ(f.Wine.Best, 18);
  EXPECT_EQ(f.Wine.Alcohol, 145);
  EXPECT_EQ(f.Wine.RatingByte, 7);
  EXPECT_EQ(f.Wine.RefRating, 90);
  EXPECT_EQ(f.Data.Qty, 3);
  EXPECT_FLOAT_EQ(f.Data.Price, 30);
  EXPECT_FLOAT_EQ(f.Data.ActualCost, 28);
  EXPECT_EQ(f.Data.Barcode, "9300000000017");
  EXPECT_EQ(f.Data.SKU, "S1");
  EXPECT_EQ(f.Data.SelectedTag, "T2");
  EXPECT_EQ(f.Data.UserFields[0], "Cellar");
  EXPECT_EQ(f.Data.UserFields[1], "750 ml");
  EXPECT_EQ(f.Data.RackNames, "Main");
  EXPECT_EQ(f.Wine.Merit, 0) << "a named wine sets no merit or value condition";
  EXPECT_EQ(f.Wine.GuideMerit, 0);
  EXPECT_FLOAT_EQ(f.Wine.Value, 0);

  // The region shown is plain text; the filter holds it as records store
  // it, so that it finds the record it came from.
  GuideSlots.RefRegionForDisplay = [](const TBodrel&) { return std::string("C\xF4te R\xF4tie"); };
  MainRecordToFilter(FullRecord(), f);
  // Byte F4 is 244, hence the escape &#244; in the stored form.
  EXPECT_EQ(f.Wine.Names.Region, "C&#244;te R&#244;tie");
  // Without a guide the stored region stands.
  GuideSlots.RefRegionForDisplay = nullptr;
  MainRecordToFilter(FullRecord(), f);
  EXPECT_EQ(f.Wine.Names.Region, "AUS SA Kelvor Hills");

  TBodrel unnamed = FullRecord();
  // Merit and value become conditions only when there are no names to search by; the same record
  // with names gave 0 for both.
  unnamed.Wine.Names = {};
  MainRecordToFilter(unnamed, f);
  EXPECT_EQ(f.Wine.Merit, 92);
  EXPECT_FLOAT_EQ(f.Wine.Value, 40);
}

}  // namespace
}  // namespace drovel

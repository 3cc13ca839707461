#pragma once
// A fixed day (1 July 2015, so today is the decimal year 2015.5), the field
// catalogue with its default captions, one rack with lettered columns, four
// countries, and a full sample wine.
#include <gtest/gtest.h>

#include <QDateTime>

#include "bodrel/BodrelIO.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/DrovelTypes.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "bodrel/RackLabels.h"
#include "common/Slots.h"

namespace drovel::test {

// Columns A, B, ... and numbered rows, depth 1.
inline const std::string MainRackLine = "Main,\"ooooo,ooooo\",Y,N,1";

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DateSetClockForTests(QDateTime(QDate(2015, 7, 1), QTime(12, 0)));
    IniSetDates();
    IniInitFieldNames();
    IniInitRegVariables();  // the settings as the start-up has them before reading the file
    IniDefaultUserFieldCaptions();
    RackLines = {MainRackLine};
    RackInvalidateCache();
    BodrelChanged = false;
    CountryNames = {"Australia", "France", "New Zealand", "United States"};
    CountryCodes = {"AUS", "FRA", "NZL", "USA"};
  }
  void TearDown() override {
    DateSetClockForTests(std::nullopt);
    SlotsReset();
    RackLines.clear();
    RackInvalidateCache();
    CountryNames.clear();
    CountryCodes.clear();
  }


 public:
  // 2010 Hill Estate Reserve Shiraz, best 2016, 6 bottles (4 a case), two
  // of them tagged and placed in the rack "Main".
  static TBodrel SampleRecord() {
    TBodrel r = BlankBodrel;
    r.RecordID = 5;
    r.Wine.Names = {"Hill Estate", "Reserve", "Shiraz", "AUS Barossa"};
    r.Wine.Vintage = r.Wine.GuideVintage = 10;
    r.Wine.Best = 16;
    r.Wine.Merit = 90;
    r.Wine.RefRating = 100;
    r.Wine.GuideMerit = 90;
    r.Wine.Alcohol = 135;
    r.Wine.RatingByte = 0x80 | 77;
    r.Wine.TypeBits = TypeRed;
    r.Wine.Value = 12.5f;
    r.Wine.RefYr = 14;
    r.Wine.Mr = 7;
    r.Wine.Spectator = 91;
    r.Wine.Calden = 92;
    r.Wine.Morvik = 93;
    r.Wine.KvlWineID = 4321;
    r.Wine.DrovelID = 12345;
    r.Wine.VintageCount = 1;
    TBodrelData& d = r.Data;
    d.Qty = 6;
    d.QtyPerCase = 4;
    d.Purchased = "1 Mar 2012";
    d.DateAdded = "2 Mar 2012";
    d.DateDroveled = "3 Mar 2013";
    d.Price = 20;
    d.ActualCost = 10;
    d.Modified = "4 Apr 2014";
    d.TasteNext = "2016";
    d.CountryCode = "AUS";
    d.Barcode = "9300001,9300002";
    d.SKU = "SKU-1";
    for (int i = 0; i < 10; ++i) d.UserFields[size_t(i)] = "UF" + std::to_string(i + 1);
    d.Www = "www.hill.com,2019";
    d.Tags = "A1,,B2";
    d.RackNames = "Main,Main";
    d.RackCols = "3,4";
    d.RackRows = "2,2";
    d.Contributed = "Y";
    d.DateValued = "5 May 2015";
    d.KvlCurrency = "AUD";
    d.UserNotes1 = "Line one\r\nLine two";
    d.UserNotes2 = "Second";
    d.WinemakerNotes = "Maker notes";
    d.Image = "label.jpg";
    d.Log = "Added";
    r.WineryNotes = "Winery text";
    r.WineNotes = "Wine text";
    return r;
  }
};

}  // namespace drovel::test

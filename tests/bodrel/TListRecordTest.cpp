/*
 * Checks a wine record held as a list of text fields: how it converts to and from the fixed record
 * and the CSV line, and how it works out fields when they are read. Data enters through the
 * setters, FromOldRecord or CsvToList and leaves through the getters, ToCsv or ToOldRecord, and
 * the round-trip tests judge one form by turning it back into another. Bottle lists depend on the
 * bottle count, so the tests set the count before the lists.
 */
#include <gtest/gtest.h>

#include "bodrel/BodrelFields.h"
#include "bodrel/TListRecordClass.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/SettingsBodrel.h"
#include "RecordFixture.h"
#include "TestSupport.h"

namespace drovel::test {
namespace {

using ListRecord = RecordTest;

const std::string File = "/data/home.bxt";

// Round trips compare fixed records through this line, so a difference in a field outside
// RecordLineFieldIDs does not show here and needs a check of its own.
std::string LineOf(const TBodrel& record) { return IOBodrelRecordToCsvLine(File, record, RecordLineFieldIDs.data()); }

TEST_F(ListRecord, BottleListsPadToTheBottleCount) {
  TListRecord r;
  r.SetQtyInt(3);
  r.SetTags("A1");
  EXPECT_EQ(r.GetBottleTag(0), "A1");
  EXPECT_EQ(r.GetBottleTag(1), "");
  EXPECT_EQ(r.GetBottleTag(2), "");
  // Three bottles with one tag give one text and two empty entries, hence two separators.
  EXPECT_EQ(r.GetTags(), "A1;;");
  const std::string line = r.ToCsv();
  TStrList fields;
  StrCsvToList(line, fields);
  EXPECT_EQ(fields[rfi::Tags], "A1;;");

  // Lists are never cut when the bottle count falls.
  r.SetQtyInt(1);
  EXPECT_EQ(r.GetTags(), "A1;;");
}

// A line from a file may claim any bottle count: the lists pad to no more
// bottles than a record can hold.
TEST_F(ListRecord, AClaimOfABillionBottlesPadsToWhatARecordHolds) {
  TListRecord r;
  r.SetQtyInt(999'999'999);
  r.SetTags("A1");
  EXPECT_EQ(r.GetBottleTag(1), "");
  // The count is capped at 32767, the largest value of a 16-bit signed number. That many entries
  // need 32766 separators, so the text is the two characters of "A1" plus 32766 semicolons.
  EXPECT_EQ(r.GetTags().size(), std::string("A1").size() + 32766);
  EXPECT_EQ(r.GetBottleStr(rfi::RackColumnRowList, 0), "");
}

TEST_F(ListRecord, BottleListFieldsSplitAtCommasOrSemicolons) {
  for (const std::string text : {"A1,B2", "A1;B2"}) {
    TListRecord r;
    r.SetQtyInt(2);
    // SetFieldStr takes the text apart into the bottle list, accepting either separator. Reading
    // the field back gives semicolons in both cases.
    r.SetFieldStr(rfi::Tags, text);
    EXPECT_EQ(r.GetBottleTag(1), "B2") << text;
    EXPECT_EQ(r.GetStr(rfi::Tags), "A1;B2") << text;
  }
  TListRecord r;
  r.SetQtyInt(2);
  r.SetBottleRackName(1, "Main");
  EXPECT_EQ(r.GetStr(rfi::RackNames), ";Main");
  // SetStr replaces only the field's text and leaves the bottle list alone. The next change to a
  // bottle writes the text again from the list, which is why "Main" for bottle 1 comes back below.
  r.SetStr(rfi::RackNames, "ignored until the list changes");
  EXPECT_EQ(r.GetStr(rfi::RackNames), "ignored until the list changes");
  r.SetBottleRackName(0, "Side");
  EXPECT_EQ(r.GetStr(rfi::RackNames), "Side;Main");
}

TEST_F(ListRecord, FixedRecordRoundTripKeepsMeritAndRating) {
  TBodrel source = SampleRecord();
  source.Wine.Merit = 8;
  source.Wine.RefRating = 90;
  source.Wine.GuideMerit = 0;
  TListRecord r;
  // The source is not just read: its GuideMerit of 0 is filled in from Merit, 8, during the
  // conversion.
  r.FromOldRecord(source);
  EXPECT_EQ(source.Wine.GuideMerit, 8);
  EXPECT_EQ(r.GetStr(rfi::HiddenMerit), "8");
  EXPECT_EQ(r.GetStr(rfi::HiddenRatingByte), std::to_string(0x80 | 77));
  // The visible merit comes from RefRating, 90, not from Merit. The 8 and the raw rating byte
  // travel in the hidden entries, so that ToOldRecord can restore them exactly.
  EXPECT_EQ(r.GetMerit(), "90");
  EXPECT_EQ(r.GetWineType(), "R");
  EXPECT_EQ(r.GetValue(), "12.50");
  EXPECT_EQ(r.GetAlcohol(), "13.5");
  EXPECT_EQ(r.GetQtyPerCase(), "4");
  EXPECT_EQ(r.GetDrovelID(), "12345");
  EXPECT_EQ(r.GetBottleRackCol(1), "4");
  EXPECT_EQ(r.GetUserNotes1(), "Line one\r\nLine two");

  TBodrel back;
  r.ToOldRecord(back);
  EXPECT_EQ(back.Wine.Merit, 8);
  EXPECT_EQ(back.Wine.RatingByte, 0x80 | 77);
  EXPECT_EQ(back.Wine.RefRating, 90);
  // GuideMerit is set from the visible merit on the way back, so it becomes 90 and not the 8 that
  // the source ended with.
  EXPECT_EQ(back.Wine.GuideMerit, 90);
  EXPECT_EQ(back.Wine.VintageCount, 1);
  EXPECT_EQ(back.Wine.Names, source.Wine.Names);
  EXPECT_EQ(back.Wine.Vintage, 10);
  EXPECT_EQ(back.Wine.GuideVintage, 10);
  EXPECT_EQ(back.Wine.Best, 16);
  // Alcohol is kept in tenths in the fixed record, so 13.5 becomes 135.
  EXPECT_EQ(back.Wine.Alcohol, 135);
  EXPECT_EQ(back.Wine.RefYr, 14);
  EXPECT_EQ(back.Wine.DrovelID, 12345u);
  EXPECT_EQ(back.Wine.KvlWineID, 4321u);
  EXPECT_EQ(back.Data.Qty, 6);
  EXPECT_EQ(back.Data.UserFields, source.Data.UserFields);
  EXPECT_EQ(back.Data.UserNotes1, source.Data.UserNotes1);
  EXPECT_EQ(back.Data.SelectedTag, "A1");
  EXPECT_EQ(back.Data.KvlCurrency, "");
  EXPECT_EQ(IOBodrelGetField(File, back, fid::Tags), "A1;;B2");
  EXPECT_EQ(LineOf(back), LineOf(source));
}

TEST_F(ListRecord, LineToListToFixedToLineKeepsTheLine) {
  TBodrel source = SampleRecord();
  source.Wine.Names.Winery = "Ch\xE2teau Hill";
  // The line break, comma and quotes test the escaping: unescaped, they would split the line or
  // shift the fields after them.
  source.Data.UserNotes2 = "Two\r\nlines, \"quoted\"";
  source.Data.Log = "1 Jan 2015 Added 6\r\n2 Feb 2015 Droveled 1";
  const std::string line = LineOf(source);

  TListRecord list;
  list.CsvToList(line);
  EXPECT_EQ(list.GetWinery(), "Ch\xE2teau Hill");
  EXPECT_EQ(list.GetBottleTag(2), "B2");
  EXPECT_EQ(list.GetDrovelID(), "AU12345");
  TBodrel fixed;
  list.ToOldRecord(fixed);
  // The list holds the raw byte E2, and the fixed record holds the same character as a numeric
  // entity, since E2 is 226. Both forms write the same line, as the comparison below shows.
  EXPECT_EQ(fixed.Wine.Names.Winery, "Ch&#226;teau Hill");
  EXPECT_EQ(fixed.Wine.DrovelID, 12345u);
  EXPECT_EQ(fixed.Data.CountryCode, "AUS");
  // A stored line carries no hidden merit, so Merit takes the visible 90 here, unlike the trip
  // through FromOldRecord, which kept 8.
  EXPECT_EQ(fixed.Wine.Merit, 90);
  // Without the hidden entries the rating byte comes from Average Rating.
  EXPECT_EQ(fixed.Wine.RatingByte, 77);
  EXPECT_EQ(LineOf(fixed), line);

  TListRecord again;
  again.CsvToList(list.ToCsv());
  EXPECT_EQ(again.ToCsv(), list.ToCsv());
}

TEST_F(ListRecord, AlcoholRoundsToTheEvenTenthAndOutsideTheByteReadsAsUnknown) {
  TListRecord r;
  TBodrel fixed;
  // Halves go to the even tenth: 12.45 is 124.5 tenths and becomes 124, 12.35 is 123.5 and also
  // becomes 124. 26.0 would need 260, more than a byte holds, and gives 0. The fixed record is
  // reused, so the empty text at the end also has to overwrite the 124 before it.
  for (auto [text, tenths] : {std::pair{"26.0", 0}, {"25", 250}, {"-3", 0}, {"12.45", 124}, {"12.25", 122}, {"12.35", 124}, {"", 0}}) {
    r.SetAlcohol(text);
    r.ToOldRecord(fixed);
    EXPECT_EQ(fixed.Wine.Alcohol, tenths) << text;
  }
}

TEST_F(ListRecord, AWineGuideIdentifierBeyondItsBitsLinksNoWine) {
  TListRecord r;
  TBodrel fixed;
  // The identifier has 24 bits, so 16777215 is the largest that fits. Cutting 16777217 to its low
  // bits would give 1, another wine, so it becomes 0 instead. Leading country letters are ignored.
  for (auto [text, id] : {std::pair{"AU16777215", 16777215u}, {"AU16777216", 0u}, {"16777217", 0u}, {"12", 12u}}) {
    r.SetDrovelID(text);
    r.ToOldRecord(fixed);
    EXPECT_EQ(fixed.Wine.DrovelID, id) << text << ": never the wine of its low 24 bits";
  }
}

TEST_F(ListRecord, FieldIndexOfID) {
  // Several IDs can lead to one index, as 4 and 170 do, so the mapping cannot be turned round. IDs
  // without a field give -1.
  const std::pair<int, int> cases[] = {{274, -1}, {-1, -1}, {10, 81}, {4, 3}, {170, 3}, {124, 16}, {215, 66},
                                       {216, 58}, {245, 50}, {273, 49}, {9, 54}, {166, 71}, {164, 53}};
  for (auto [id, index] : cases) EXPECT_EQ(TListRecord::xIDToRecordFieldIndex(id), index) << id;
  // This variant gives rfi::Empty in place of -1, an index that GetStr accepts and reads as empty
  // text.
  EXPECT_EQ(RecordFieldIndexOfID(274), rfi::Empty);
}

TEST_F(ListRecord, NotesAreCutOnceWithOneMessage) {
  TListRecord r;
  r.SetWinery("Hill");
  const std::string longNotes(12000, 'n');
  r.SetUserNotes1(longNotes);
  r.SetUserNotes2(longNotes);
  r.SetWinemakerNotes(longNotes);
  // The expected dialog is set up before the call and only once, although three notes are too
  // long: one message covers them all.
  Dialogs().Expect("Your notes for Hill have been truncated to 10,000 characters", mrOk);
  r.LimitNotesSize();
  EXPECT_EQ(r.GetUserNotes1().size(), 10000u);
  EXPECT_EQ(r.GetUserNotes2().size(), 10000u);
  EXPECT_EQ(r.GetWinemakerNotes().size(), 10000u);
  r.LimitNotesSize();  // nothing left to cut: no message
}

TEST_F(ListRecord, ComputedFields) {
  TListRecord r;
  TBodrel source = SampleRecord();
  r.FromOldRecord(source);
  r.SetQtyInt(25);
  r.SetQtyPerCaseInt(12);
  // 25 bottles at 12 to a case make 2 full cases and 1 loose bottle.
  EXPECT_EQ(r.GetStr(rfi::Cases), "2");
  EXPECT_EQ(r.GetStr(rfi::Bottles), "1");
  // With no case size a bottle counts as a case of its own, giving 25 cases and no loose bottles,
  // and the division by zero is avoided.
  r.SetQtyPerCaseInt(0);
  EXPECT_EQ(r.GetQtyPerCase(), "");
  EXPECT_EQ(r.GetStr(rfi::Cases), "25");
  EXPECT_EQ(r.GetStr(rfi::Bottles), "0");

  r.SetQtyInt(6);
  EXPECT_EQ(r.GetStr(rfi::TotalValue), "75.00");
  EXPECT_EQ(r.GetStr(rfi::TotalPrice), "120.00");
  EXPECT_EQ(r.GetStr(rfi::TotalActualCost), "60.00");
  // The gain is measured against the actual cost, not the price: 75.00 - 60.00 = 15.00.
  EXPECT_EQ(r.GetStr(rfi::TotalGain), "15.00");
  EXPECT_EQ(r.sWineName(), "2010 Hill Estate Reserve Shiraz");
  EXPECT_EQ(r.GetStr(rfi::Names), "Hill Estate Reserve Shiraz");
  EXPECT_EQ(r.GetStr(rfi::TypeLetter), "R");
  r.SetWineType("");
  EXPECT_EQ(r.GetStr(rfi::TypeLetter), "F");
  EXPECT_EQ(r.GetStr(rfi::Maturity), "Drink Now");
  EXPECT_EQ(r.GetStr(rfi::MaturityCode), "D");
  EXPECT_EQ(r.GetStr(rfi::EstTasteNext), "2015");
  EXPECT_EQ(r.GetStr(rfi::EstHoldUntil), "2014");
  EXPECT_EQ(r.GetStr(rfi::EstDrinkBy), "2018");
  EXPECT_EQ(r.GetBottleStr(rfi::Tag, 2), "B2");
  EXPECT_EQ(r.GetBottleStr(rfi::RackColumn, 1), "4");
  // The rack line is itself CSV and is returned as one item of a CSV list, so it is quoted as a
  // whole and its own quotes are doubled.
  EXPECT_EQ(r.GetStr(rfi::Racks), "\"Main,\"\"ooooo,ooooo\"\",Y,N,1\"");
  EXPECT_EQ(r.GetStr(rfi::Empty), "");
  EXPECT_EQ(r.GetStr(rfi::BodrelWww), "www.hill.com");

  // Rack places: the name proper-cased and given once, labels in the rack's style.
  r.SetRackNames("main,main,side");
  r.SetRackCols("3,4,1");
  r.SetRackRows("2,2,5");
  // The single place describes the first bottle only. The lists further down cover all three and
  // leave out the rack name for the second bottle, which is in the same rack as the first.
  EXPECT_EQ(r.GetStr(rfi::RackColumnRow), "Main:C-2");
  EXPECT_EQ(r.GetStr(rfi::RackRowColumn), "Main:2-C");
  EXPECT_EQ(r.GetStr(rfi::RackColumnRowList), "Main:C-2;D-2;Side:A-5");
  EXPECT_EQ(r.GetStr(rfi::RackRowColumnList), "Main:2-C;2-D;Side:5-A");
}

TEST_F(ListRecord, TypedAccessors) {
  TListRecord r;
  r.SetQtyInt(0);
  EXPECT_EQ(r.GetQty(), "");
  r.SetRecordIDInt(12);
  EXPECT_EQ(r.GetRecordIDInt(), 12);
  r.SetRefYrInt(0);
  EXPECT_EQ(r.GetRefYr(), "");
  r.SetVintage("9");
  EXPECT_EQ(r.GetVintageByte(), 9);
  r.SetVintage("95");
  // The byte counts years from 2000, and the two-digit 95 is read as 1995, hence -5.
  EXPECT_EQ(r.GetVintageByte(), -5);
  r.SetBestByte(YearByteNone);
  EXPECT_EQ(r.GetBest(), "");
  r.SetBestByte(20);
  EXPECT_EQ(r.GetBest(), "2020");
  r.SetWineTypeBits(TypeWhite | TypeBlush);
  // The list keeps a single type letter, so of the two bits set only white survives, and the blush
  // bit is gone when the bits are read back.
  EXPECT_EQ(r.GetWineType(), "W");
  EXPECT_EQ(r.GetWineTypeBits(), TypeWhite);
  // Scores of 50 and 68 read as 0, the same as text that is no number, so 0 does not mean that the
  // field is empty.
  for (auto [merit, value] : {std::pair{"90", 90}, {"50", 0}, {"68", 0}, {"x", 0}}) {
    r.SetMerit(merit);
    EXPECT_EQ(r.GetMeritInt(), value) << merit;
  }
  r.SetPriceFloat(0);
  EXPECT_EQ(r.GetPrice(), "");
  r.SetValueFloat(7.5);
  EXPECT_EQ(r.GetValue(), "7.50");
  r.SetDrovelID("US987");
  EXPECT_EQ(r.GetDrovelIDInt(), 987u);
  r.SetLog("one/ntwo~three");
  // In the log text "/n" stands for a full line break and "~" for a lone carriage return. The
  // decoded text also ends up in the global CurrentLogText.
  EXPECT_EQ(r.GetLog(), "one\r\ntwo\rthree");
  EXPECT_EQ(CurrentLogText, "one\r\ntwo\rthree");
}

TEST_F(ListRecord, CopyFromNormalisesThroughTheLine) {
  TListRecord source;
  source.SetWinery("Hill");
  source.SetQtyInt(2);
  source.SetBottleTag(1, "T2");
  TListRecord copy;
  copy.SetWinery("stale");
  // The copy takes over the whole source: the stale winery is replaced, and the tag stays with
  // bottle 1 behind an empty entry for bottle 0.
  copy.CopyFrom(source);
  EXPECT_EQ(copy.GetWinery(), "Hill");
  EXPECT_EQ(copy.GetBottleTag(1), "T2");
  EXPECT_EQ(copy.GetStr(rfi::Tags), ";T2");
}

TEST_F(ListRecord, RegionFollowsTheRegionFormat) {
  TListRecord r;
  r.SetRegion("FR Bordeaux - Pauillac");
  // The guide functions are replaced by fixed answers, so the cases below test only which of them
  // each format selects.
  GuideSlots.RefRegionWithoutCountry = [](const std::string&) { return std::string("Bordeaux - Pauillac"); };
  GuideSlots.RefSubRegion = [](const std::string&) { return std::string("Pauillac"); };
  GuideSlots.RefMainRegion = [](const std::string&) { return std::string("Bordeaux"); };
  const std::pair<const char*, const char*> cases[] = {
      {"C", "FR Bordeaux - Pauillac"}, {"S", "Pauillac"}, {"R", "Bordeaux"}, {"", "Bordeaux - Pauillac"}};
  for (auto [format, shown] : cases) {
    RegionFormat = format;
    EXPECT_EQ(r.GetStr(rfi::Region), shown) << format;
    // GetRegion gives the stored text whatever the format; only GetStr applies it.
    EXPECT_EQ(r.GetRegion(), "FR Bordeaux - Pauillac");
  }
  RegionFormat.clear();
}

}  // namespace
}  // namespace drovel::test

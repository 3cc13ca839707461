/*
 * Drives a record's fields by number: IOBodrelSetField puts a text into a TBodrel,
 * IOBodrelGetField turns the stored value back into text, and the checks pin down both the text
 * and the stored member. Most tests start from a new SampleRecord, so an expected value that no
 * write explains comes from that record or from the fixture. Racks, the current image path, the
 * log text and the changed flag are globals, and a write to a field can reach them. Whoever
 * assigns RackLines directly must call RackInvalidateCache before reading a rack label. The later
 * tests take whole records through their CSV line and back with the same field numbers.
 */
#include <gtest/gtest.h>

#include <set>

#include "bodrel/BodrelFields.h"
#include "common/CommonTypes.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/LineCodec.h"
#include "common/SettingsReference.h"
#include "RecordFixture.h"

namespace drovel::test {
namespace {

using Fields = RecordTest;

// Fields 269 and 270 read this back as Home.bxt, without the folder and with a capital.
const std::string File = "/data/home.bxt";

// Item k of the record's own winery details, as a guide that has no
// details of its own would answer.
void GuideAnswersRecordDetails() {
  GuideSlots.RefWineryDetailItem = [](const TBodrel& r, int item) {
    // The details are kept as one encoded CSV line, so the line is decoded first and the item is
    // then picked from the decoded text.
    return StrCsvGetItem(item, StrDecodeLine(r.WineryDetailItems));
  };
}

// The two texts differ where a field tidies, computes or ignores what it is given: 239 takes
// "1.5l" and reads "1500ml".
struct Row {
  int id;
  std::string written;  // the text written to the field
  std::string read;     // what the field reads afterwards
};

// Every field number: what a write of the text does, seen through a read of
// the same field. Fields without a meaning read empty; computed fields and
// fields that are only read ignore the write.
std::vector<Row> Rows() {
  // A rack line can hold commas of its own, so each one becomes a single CSV item before the list
  // goes to field 214.
  const std::string racks = StrListToCsv({MainRackLine, "Side"});
  // Neighbouring meanings follow different rules, so a row cannot be copied from a similar one: 82
  // turns a 0 into 12 while 181 keeps it, 7 trims its blanks while 173 keeps them, and 53 drops a
  // minus sign. Columns written as 1;2 to field 205 read A;B, the letters of the main rack.
  std::vector<Row> rows = {
      {0, "2012", "2012"}, {1, "2018", "2018"}, {2, "85", "2"}, {3, "30", "30.00"},
      {4, "New Winery", "New Winery"}, {5, "Old Vines", "Old Vines"}, {6, "Grenache", "Grenache"},
      {7, "  AUS Clare  ", "AUS Clare"}, {8, "7", "7"}, {9, "x", "Drink Now"}, {10, "x", ""},
      {11, "9.3E+12", "9300000000000"}, {12, "1 Jul 2015", "1 Jul 2015"}, {13, "1.5 l", "1.5 l"},
      {14, "White", "White"}, {15, "x", "Line one/nLine two"}, {16, "Bin 4", "Bin 4"},
      {17, "1 Jan 2011", "1 Jan 2011"}, {18, "25", "25.00"}, {19, "x", ""}, {20, "x", ""}, {21, "x", ""},
      {22, "x", ""}, {23, "A9", "A9"}, {24, "1E+3", "1000"}, {25, "x", ""}, {26, "x", ""}, {27, "x", ""},
      {28, "x", "120.00"}, {29, "x", "75.00"}, {30, "x", "15.00"}, {31, "2017", "2017"}, {32, "x", ""},
      {33, "Street 1", "Street 1"}, {34, "Town", "Town"}, {35, "x", "Australia"}, {36, "x", ""},
      {37, "nop", "nop"}, {38, "Ann Maker", "Ann Maker"}, {39, "1901", "1901"}, {40, "5000", "5000"},
      {41, "9-5", "9-5"}, {42, "555 1234", "555 1234"}, {43, "555 9999", "555 9999"},
      {44, "info @hill.com", "info@hill.com"}, {45, "www. hill.com", "www.hill.com"}, {46, "Y", "Y"},
      {47, "40", "40"}, {48, "c1", "c1"}, {49, "g", "g"}, {50, "ca", "ca"},
      {51, "sales @ hill.com", "sales@hill.com"}, {52, "x", "Winery text"}, {53, "-14.5", "14.5"},
      {54, "2013", "2013"}, {55, "8", "8"}, {56, "Sig", "Sig"}, {57, "PO Box 1", "PO Box 1"}, {58, "U", "U"},
      {70, "88", "88"}, {71, "S", "S"}, {72, "x", ""}, {73, "x", "Wine text"}, {74, "x", "Wine text"},
      {75, "Clare", "Clare"}, {76, "Valley", "AUS Barossa Valley"}, {77, "UF4x", "UF4x"},
      {78, "UF5x", "UF5x"}, {79, "UF6x", "UF6x"}, {80, "2014", "2014"}, {81, "2022", "2022"},
      {82, "0", "12"}, {83, "x", "1"}, {84, "x", "2"}, {85, "9", "9"}, {86, "x", "2015"}, {87, "x", "2014"},
      {88, "x", "2018"}, {101, "42", "42"}, {102, "2011", "2015"}, {103, "88", "88"}, {104, "13.5", "13.5"},
      {105, "a/nb", "a/nb"}, {106, "pic.jpg", "label.jpg"}, {107, "x/ny", "x\r\ny"}, {141, "30", ""},
      {148, "x", "6"}, {151, "L1", ""}, {152, "750 ml", ""}, {153, "L2", ""}, {154, "1 l", ""},
      {155, "U3", ""}, {160, "2019", "2019"}, {161, "0", ""}, {162, "0", "12"}, {163, "40", "40.00"},
      {166, "x", "2010 Hill Estate Reserve Shiraz"}, {167, "43", "43"}, {168, "2013", "2013"},
      {169, "2011", "2011"}, {170, "W2", "W2"}, {171, "L2", "L2"}, {172, "V2", "V2"}, {173, " R2 ", " R2 "},
      {174, "USA", "United States"}, {175, "W", "W"}, {176, "90", "90"}, {177, "15", "15.00"},
      {178, "2020", "2020"}, {179, "12.5", "12.5"}, {180, "3", "3"}, {181, "0", "0"},
      {182, "111,222", "111,222"}, {193, "n1/nn2", "n1/nn2"}, {194, "6 Jun 2015", "6 Jun 2015"},
      {195, "9.99", "9.99"}, {196, "x/ny", "x/ny"}, {197, "img.png", "img.png"}, {198, "log", "log"},
      {199, "7 Jun 2015", "7 Jun 2015"}, {200, "2018", "2018"}, {201, "2019", "2019"}, {202, "2025", "2025"},
      {203, "T1;T2", "T1;T2"}, {204, "Main;Main", "Main;Main"}, {205, "1;2", "A;B"}, {206, "3;4", "3;4"},
      {207, "N", "N"}, {208, "99", "99"}, {209, "8 Jun 2015", "8 Jun 2015"}, {210, "Maker 2", "Maker 2"},
      {211, "SKU-2", "SKU-2"}, {212, "8", "8.00"}, {213, "USD", "USD"}, {214, racks, racks},
      {215, "Z9", "Z9"}, {216, " Cellar ", "Cellar"}, {217, "2", "B"}, {218, "5", "5"},
      {219, "Side,oo", "Side,oo"}, {220, "x", ""}, {221, "x", ""}, {222, "www.new.com,2020", "www.new.com"},
      {223, " www.new.com,2020 ", "www.new.com,2020"}, {224, "x", "www.hill.com"}, {225, "x", "1"},
      {238, "NZL", "NZL"}, {239, "1.5l", "1500ml"}, {240, "x", "Hill Estate Reserve Shiraz"},
      {241, "80", "80"}, {242, "81", "81"}, {243, "82", "82"}, {244, "x", ""}, {245, "AU777", "AU777"},
      {249, "x", "Main:2-C;2-D"}, {250, "x", "Main:2-C"}, {251, "x", "Main:C-2;D-2"}, {252, "x", "Main:C-2"},
      {253, "x", "60.00"}, {254, "x", ""}, {257, "x", "2010 Hill Estate Reserve Shiraz"},
      {267, "9 Jun 2015", "9 Jun 2015"}, {268, "10 Jun 2015", "10 Jun 2015"}, {269, "x", "Home.bxt"},
      {270, "x", "Home.bxt"}, {271, "x", "Shiraz"}, {272, "x", "Australia AUS Barossa"}, {273, "200", "72"}};
  for (int id = 183; id <= 192; ++id) rows.push_back({id, "User " + std::to_string(id), "User " + std::to_string(id)});
  // Number 92 addresses a tag by its position: BottleLists writes it and finds the text as tag 3
  // of field 215, counted from 0.
  for (int id = 89; id <= 100; ++id) rows.push_back({id, "T" + std::to_string(id), "T" + std::to_string(id)});
  // Names without a field behind them.
  for (int id : {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
                 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136,
                 137, 138, 139, 140, 142, 143, 144, 145, 146, 147, 149, 150, 156, 157, 158, 159, 164, 165, 226,
                 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 246, 247, 248, 255, 256, 258, 259, 260,
                 261, 262, 263, 264, 265, 266, 274}) {
    rows.push_back({id, "x", ""});
  }
  return rows;
}

TEST_F(Fields, EveryFieldNumberWritesAndReadsBack) {
  GuideAnswersRecordDetails();
  const std::vector<Row> rows = Rows();
  std::set<int> seen;
  // With no number twice and as many numbers as FieldIDCount, the table covers 0 to 274 without a
  // gap. When the count grows, the check below fails until the new number has a row.
  for (const Row& row : rows) EXPECT_TRUE(seen.insert(row.id).second) << "twice in the table: " << row.id;
  EXPECT_EQ(seen.size(), size_t(FieldIDCount));

  for (const Row& row : rows) {
    // Rows 214 and 219 rewrite the global rack list, so each row begins with the main rack alone
    // and an empty cache. Otherwise rows 249 to 252, which read bottle positions in that rack's
    // style, would depend on the rows before them.
    RackLines = {MainRackLine};
    RackInvalidateCache();
    TBodrel record = SampleRecord();
    IOBodrelSetField(File, record, row.id, row.written);
    EXPECT_EQ(IOBodrelGetField(File, record, row.id), row.read) << "field " << row.id;
  }
}

TEST_F(Fields, WritesThatLandElsewhere) {
  TBodrel r = SampleRecord();
  // Fields 141, 152 and 155 read empty in the table whatever is written, so only the members they
  // fill can show that the write arrived.
  IOBodrelSetField(File, r, 141, "30");
  EXPECT_FLOAT_EQ(r.Wine.Value, 30);
  IOBodrelSetField(File, r, 152, "750 ml");
  IOBodrelSetField(File, r, 155, "U3");
  EXPECT_EQ(r.Data.UserFields[1], "750 ml");
  EXPECT_EQ(r.Data.UserFields[2], "U3");

  // Writing and reading 106 use different places: the write sets the global path, the read gives
  // the record's own image.
  IOBodrelSetField(File, r, 106, "pic.jpg");
  EXPECT_EQ(CurrentImagePath, "pic.jpg");
  EXPECT_EQ(r.Data.Image, "label.jpg");
  // On the way in, /n becomes CR LF and ~ a lone CR.
  IOBodrelSetField(File, r, 107, "one/ntwo~three");
  EXPECT_EQ(CurrentLogText, "one\r\ntwo\rthree");

  // The vintage goes to the guide vintage too; Value stamps Ref Yr.
  IOBodrelSetField(File, r, 169, "2012");
  // The year 2012 is held as 12.
  EXPECT_EQ(r.Wine.GuideVintage, 12);
  // The sample record's Ref Yr is 2014, so reading 2015 shows that this write replaced it with the
  // current year.
  IOBodrelSetField(File, r, 177, "18");
  EXPECT_EQ(IOBodrelGetField(File, r, 168), "2015");

  // Average Rating keeps the top bit of its byte.
  IOBodrelSetField(File, r, 273, "5");
  // The rating has the lower seven bits, so 5 gives 0x85 here. In the table 200 does not fit and
  // reads 72, which is 200 less 128.
  EXPECT_EQ(r.Wine.RatingByte, 0x80 | 5);

  // Merit 2 and 70 also fill an empty guide merit; 176 never does.
  r.Wine.GuideMerit = 0;
  // The order of these writes matters: 176 comes while the guide merit is still 0 and leaves it
  // so, 70 then fills it with 85, and 2 finds it filled and changes only the merit.
  IOBodrelSetField(File, r, 176, "80");
  EXPECT_EQ(r.Wine.GuideMerit, 0);
  IOBodrelSetField(File, r, 70, "85");
  EXPECT_EQ(r.Wine.GuideMerit, 85);
  IOBodrelSetField(File, r, 2, "95");
  EXPECT_EQ(r.Wine.GuideMerit, 85);
  EXPECT_EQ(r.Wine.Merit, 95);
}

TEST_F(Fields, NumberRules) {
  TBodrel r = SampleRecord();
  IOBodrelSetField(File, r, 82, "0");
  EXPECT_EQ(r.Data.QtyPerCase, 12);
  IOBodrelSetField(File, r, 181, "0");
  // With 0 per case there are no full cases, so 83 reads 0 and 84 gives the whole quantity of 6.
  // The untouched sample reads 1 and 2 in the table.
  EXPECT_EQ(r.Data.QtyPerCase, 0);
  EXPECT_EQ(IOBodrelGetField(File, r, 162), "");
  EXPECT_EQ(IOBodrelGetField(File, r, 83), "0");
  EXPECT_EQ(IOBodrelGetField(File, r, 84), "6");

  // Alcohol is held in tenths, 14.5 as 145. Field 53 drops the minus sign, while 179 turns a
  // negative text into 0. Too high a value also becomes 0, as 26 does, but 25.04 still rounds to
  // 250 and is kept.
  IOBodrelSetField(File, r, 53, "-14.5");
  EXPECT_EQ(r.Wine.Alcohol, 145);
  IOBodrelSetField(File, r, 179, "-14.5");
  EXPECT_EQ(r.Wine.Alcohol, 0);
  IOBodrelSetField(File, r, 179, "26");
  EXPECT_EQ(r.Wine.Alcohol, 0);
  IOBodrelSetField(File, r, 104, "25.04");
  EXPECT_EQ(r.Wine.Alcohol, 250);

  // Ref Yr: 102 reads this year whatever is stored; 168 reads "0" for none.
  IOBodrelSetField(File, r, 168, "");
  EXPECT_EQ(IOBodrelGetField(File, r, 168), "0");
  // The same missing year reads as an empty text here.
  EXPECT_EQ(IOBodrelGetField(File, r, 54), "");
  EXPECT_EQ(IOBodrelGetField(File, r, 102), "2015");

  // Merit points: 70 wants a value; 176 hides 68 and anything below 51.
  r.Wine.Merit = 90;
  r.Wine.Value = 0;
  EXPECT_EQ(IOBodrelGetField(File, r, 70), "");
  EXPECT_EQ(IOBodrelGetField(File, r, 176), "90");
  r.Wine.Merit = 68;
  EXPECT_EQ(IOBodrelGetField(File, r, 176), "");
  r.Wine.Merit = 50;
  EXPECT_EQ(IOBodrelGetField(File, r, 176), "");

  // Money: no decimals above "Hide Decimals Above".
  r.Wine.Value = 123456.78f;
  // The fixture's limit lies between the two values: 123456.78 is above it and is rounded to a
  // whole number, 99999 is not and keeps its two decimals.
  EXPECT_EQ(IOBodrelGetField(File, r, 177), "123457");
  r.Wine.Value = 99999;
  EXPECT_EQ(IOBodrelGetField(File, r, 177), "99999.00");
  r.Wine.Value = 0;
  // A value of 0 counts as no value and reads empty, not as 0.00.
  EXPECT_EQ(IOBodrelGetField(File, r, 177), "");

  // A rating of 0 reads the average rating instead.
  r.Wine.RefRating = 0;
  EXPECT_EQ(IOBodrelGetField(File, r, 103), "77");
}

// A tie goes to the even tenth: 12.25 is 122.5 tenths and gives 122, 12.35 is 123.5 and gives 124.
// Texts such as 12.35 have no exact binary form, so a change of number type or of the order of the
// arithmetic can tip a tie the wrong way. At the upper end 25.05 falls to 250 and is kept, while
// 25.15 becomes 0.
TEST_F(Fields, AlcoholRoundsHalfTenthsToTheEvenTenth) {
  struct Case {
    const char* text;
    int magnitude;  // fields 53 and 104 take the magnitude
    // Differs from the magnitude only for -12.25, which 179 stores as 0 and the other two fields
    // as 122.
    int signed179;
  } cases[] = {
      {"12.25", 122, 122}, {"12.35", 124, 124}, {"12.15", 122, 122}, {"12.05", 120, 120}, {"12.45", 124, 124},
      {"12.26", 123, 123}, {"12.24", 122, 122}, {"0.15", 2, 2},      {"0.05", 0, 0},      {"-12.25", 122, 0},
      {"25.05", 250, 250}, {"25.15", 0, 0},
  };
  for (const Case& c : cases) {
    for (int id : {53, 104, 179}) {
      TBodrel r = SampleRecord();
      IOBodrelSetField(File, r, id, c.text);
      EXPECT_EQ(r.Wine.Alcohol, id == 179 ? c.signed179 : c.magnitude) << "field " << id << ": " << c.text;
    }
  }
}

TEST_F(Fields, EmptyRecordBlanksItsDatesAndNames) {
  TBodrel r = BlankBodrel;
  r.Data.Modified = "1 Jan 2015";
  r.Wine.TypeBits = TypeRed;
  // The date and the type are both set by now, but a record without names counts as empty and
  // hides them. Giving it a winery name is enough to make the same stored values readable.
  EXPECT_EQ(IOBodrelGetField(File, r, 12), "");
  EXPECT_EQ(IOBodrelGetField(File, r, 175), "");
  EXPECT_EQ(IOBodrelGetField(File, r, 180), "0");
  r.Wine.Names.Winery = "W";
  EXPECT_EQ(IOBodrelGetField(File, r, 12), "1 Jan 2015");
  EXPECT_EQ(IOBodrelGetField(File, r, 175), "R");
}

TEST_F(Fields, BottleLists) {
  TBodrel r = SampleRecord();
  IOBodrelSetField(File, r, 203, "T1;T2");
  // Semicolons separate the tags in the field's text, commas in the stored list.
  EXPECT_EQ(r.Data.Tags, "T1,T2");
  EXPECT_EQ(IOBodrelGetField(File, r, 203), "T1;T2");
  // Quotes and commas are accepted too, and the empty items at the end do not show in the read.
  IOBodrelSetField(File, r, 203, "'T1',T2,,");
  EXPECT_EQ(IOBodrelGetField(File, r, 203), "T1;T2");

  // Reading a tag past the end of the list extends it.
  EXPECT_EQ(IOBodrelGetField(File, r, 215, 4), "");
  // Position 4 needs five items, so three empty ones now follow T2.
  EXPECT_EQ(r.Data.Tags, "T1,T2,,,");
  // A read through a const record cannot extend the list: position 7 reads empty and the tags stay
  // as they were.
  const TBodrel fixed = r;
  EXPECT_EQ(IOBodrelGetField(File, fixed, 215, 7), "");
  EXPECT_EQ(fixed.Data.Tags, "T1,T2,,,");
  EXPECT_EQ(IOBodrelGetField(File, r, 215, -1), "");

  IOBodrelSetField(File, r, 215, "T6", 5);
  // Empty tags between two filled ones keep their places, since a tag belongs to a bottle by its
  // position.
  EXPECT_EQ(IOBodrelGetField(File, r, 203), "T1;T2;;;;T6");
  // A number in exponent form is turned into plain digits for a tag as well.
  IOBodrelSetField(File, r, 92, "4E+2");
  EXPECT_EQ(IOBodrelGetField(File, r, 215, 3), "400");

  // Column and row labels take the style of the bottle's own rack.
  RackLines = {MainRackLine, "Side,\"oooo,oooo\",N,N,2"};
  // The racks were assigned directly, so labels cached for the former list must go before the next
  // read.
  RackInvalidateCache();
  r.Data.RackNames = "Main,Side";
  r.Data.RackCols = "3,3";
  r.Data.RackRows = "2,4";
  // Positions are held as plain numbers, and the rack chooses how they look: column 3 is C in Main
  // and 3 in Side. In Side two stored rows share one number, F before B, so row 4 reads 2 B and
  // row 5 reads 3 F.
  EXPECT_EQ(IOBodrelGetField(File, r, 217, 0), "C");
  EXPECT_EQ(IOBodrelGetField(File, r, 217, 1), "3");
  EXPECT_EQ(IOBodrelGetField(File, r, 218, 1), "2 B");
  EXPECT_EQ(IOBodrelGetField(File, r, 205), "C;3");
  EXPECT_EQ(IOBodrelGetField(File, r, 206), "2;2 B");
  // Column 0 stands for no column. It reads empty, and field 249 then leaves out the dash as well,
  // giving Side:3 F.
  IOBodrelSetField(File, r, 217, "0", 1);
  EXPECT_EQ(IOBodrelGetField(File, r, 217, 1), "");
  IOBodrelSetField(File, r, 218, "5", 1);
  EXPECT_EQ(IOBodrelGetField(File, r, 218, 1), "3 F");
  EXPECT_EQ(IOBodrelGetField(File, r, 249), "Main:2-C;Side:3 F");
}

TEST_F(Fields, RackDefinitionsThroughTheRecord) {
  TBodrel r = SampleRecord();
  // Racks belong to the whole bodrel, so this write through one record replaces the global list
  // and marks the bodrel as changed.
  IOBodrelSetField(File, r, 214, StrListToCsv({MainRackLine, "Side,\"oo,oo\""}));
  EXPECT_EQ(RackLines, (TStrList{MainRackLine, "Side,\"oo,oo\""}));
  EXPECT_TRUE(BodrelChanged);
  EXPECT_EQ(IOBodrelGetField(File, r, 219, 1), "Side,\"oo,oo\"");
  // Position 2 is one past the two racks there, so the write adds a third.
  IOBodrelSetField(File, r, 219, "Third", 2);
  EXPECT_EQ(RackLines.size(), 3u);
}

TEST_F(Fields, ChangedFlagIsLeftAloneWhileALineIsParsed) {
  TBodrel r = SampleRecord();
  // While this flag is set, a write does not count as an edit, so filling a record from its line
  // leaves the bodrel unchanged. The flag is global and has to return to false, or real edits
  // would go unmarked too.
  IOBodrelParsingLine = true;
  IOBodrelSetField(File, r, 208, "77");
  EXPECT_FALSE(BodrelChanged);
  IOBodrelParsingLine = false;
  IOBodrelSetField(File, r, 209, "1 Jan 2015");
  EXPECT_TRUE(BodrelChanged);
}

TEST_F(Fields, CountryAndWineIds) {
  TBodrel r = SampleRecord();
  // A code and a country name are both accepted, but the record holds the three-letter code, and
  // field 35 turns it back into the name.
  IOBodrelSetField(File, r, 174, "USA");
  EXPECT_EQ(r.Data.CountryCode, "USA");
  IOBodrelSetField(File, r, 174, "New Zealand");
  EXPECT_EQ(r.Data.CountryCode, "NZL");
  EXPECT_EQ(IOBodrelGetField(File, r, 35), "New Zealand");
  EXPECT_EQ(IOBodrelGetField(File, r, 238), "NZL");
  IOBodrelSetField(File, r, 238, "NZLX");
  EXPECT_EQ(r.Data.CountryCode, "NZL");

  r.Data.CountryCode = "USA";
  // The prefix is the first two letters of the country code: USA and 12345 read US12345. A write
  // accepts that prefix in either case and strips it, takes bare digits as they are, and stores 0
  // when the prefix belongs to another country.
  EXPECT_EQ(IOBodrelGetField(File, r, 245), "US12345");
  IOBodrelSetField(File, r, 245, "us55");
  EXPECT_EQ(r.Wine.DrovelID, 55u);
  IOBodrelSetField(File, r, 245, "FR55");
  EXPECT_EQ(r.Wine.DrovelID, 0u);
  IOBodrelSetField(File, r, 245, "17");
  EXPECT_EQ(r.Wine.DrovelID, 17u);
  // One letter is too short to make a prefix, so the field reads empty although the ID is still
  // 17.
  r.Data.CountryCode = "U";
  EXPECT_EQ(IOBodrelGetField(File, r, 245), "");
  // Without a country in the record there is nothing to compare XY with, and the write fills in
  // the user's own country.
  r.Data.CountryCode.clear();
  IOBodrelSetField(File, r, 245, "XY900");
  EXPECT_EQ(r.Data.CountryCode, UserCountry.substr(0, 3));
}

TEST_F(Fields, BottleSize) {
  // Litres are multiplied out, so 1.5 l reads 1500ml, and certain large sizes get a suffix. A text
  // that is no measure, such as Magnum, passes through unchanged.
  const std::pair<const char*, const char*> reads[] = {
      {"1.5 l", "1500ml"}, {"3 l", "3000ml-J\xE9r"}, {"750 ml", "750ml"}, {"6l", "6000ml-Imp"},
      {"9 l", "9000ml-Sal"}, {"4.5 l", "4500ml-R\xE9h"}, {"Magnum", "Magnum"}};
  TBodrel r = SampleRecord();
  for (auto [stored, read] : reads) {
    // Set in the member itself, so that the spacing rules of a write play no part in these reads.
    r.Data.UserFields[1] = stored;
    EXPECT_EQ(IOBodrelGetField(File, r, 239), read) << stored;
  }
  // Single blanks only, however the size was typed.
  const std::pair<const char*, const char*> writes[] = {
      {"750 ml", "750 ml"}, {"750ml", "750 ml"}, {"1.5l", "1.5 l"}, {"375  ml ", "375 ml"}};
  for (auto [typed, stored] : writes) {
    IOBodrelSetField(File, r, 239, typed);
    EXPECT_EQ(r.Data.UserFields[1], stored) << typed;
  }
}

TEST_F(Fields, TextsAreStoredEncodedAndReadDecoded) {
  TBodrel r = SampleRecord();
  IOBodrelSetField(File, r, 170, "Ch\xE2teau");
  // Texts use one byte per character: 0xE2 is 226, which gives the stored code &#226;.
  EXPECT_EQ(r.Wine.Names.Winery, "Ch&#226;teau");
  EXPECT_EQ(IOBodrelGetField(File, r, 170), "Ch\xE2teau");

  // The tab and CR at the end are dropped, and the double quotes stay in the record. The read
  // shows them as single quotes, so writing back what was read would alter the note.
  IOBodrelSetField(File, r, 196, "caf\xE9 \"best\"/nsecond line\t\r");
  EXPECT_EQ(r.Data.UserNotes1, "caf&#233; \"best\"\r\nsecond line");
  EXPECT_EQ(IOBodrelGetField(File, r, 196), "caf\xE9 'best'/nsecond line");
}

TEST_F(Fields, NotesLineForm) {
  EXPECT_EQ(IOBodrelNotesToLine("a\r\nb\rc \"q\""), "a/nb~c 'q'");
  // Coded control characters count like typed ones: &#009; becomes a tab and &#013;&#010; a line
  // break, while the CRs and the tab at the end are removed.
  EXPECT_EQ(IOBodrelNotesFromLine("a/nb~c&#009;d&#013;&#010;e\r\t\r"), "a\r\nb\rc\td\r\ne");
}

TEST_F(Fields, LineWritesAndReadsBack) {
  TBodrel r = SampleRecord();
  r.Data.UserNotes1 = "Rich, \"dark\"\r\nLong finish";
  const std::string line = IOBodrelRecordToCsvLine(File, r, RecordLineFieldIDs.data());
  TStrList items;
  StrCsvToList(line, items);
  ASSERT_EQ(items.size(), size_t(RecordLineFieldCount));
  EXPECT_EQ(items[0], "5");
  EXPECT_EQ(items[1], "2014");
  EXPECT_EQ(items[9], "90");
  // The middle bottle has no tag, and its empty place is kept.
  EXPECT_EQ(items[31], "A1;;B2");
  // Columns as stored; only reading gives them in the rack's letters.
  EXPECT_EQ(items[33], "3;4");
  EXPECT_EQ(items[24], "Rich, 'dark'\r\nLong finish");
  EXPECT_EQ(items[7], "Australia");
  EXPECT_EQ(items[50], "AU12345");

  TBodrel back;
  IOBodrelRecordFromCsv(back, line);
  // The line already holds single quotes in place of the note's double ones, so a second pass
  // changes nothing more. Comparing the note with the first record would fail, which is why its
  // text is spelled out below.
  EXPECT_EQ(IOBodrelRecordToCsvLine(File, back, RecordLineFieldIDs.data()), line);
  EXPECT_EQ(back.Data.Tags, "A1,,B2");
  EXPECT_EQ(IOBodrelGetField(File, back, fid::RackCols), "C;D");
  EXPECT_EQ(back.Wine.RefYr, 14);  // not today's year, though Value was written after it
  EXPECT_EQ(back.Wine.Names, r.Wine.Names);
  EXPECT_EQ(back.Data.UserNotes1, "Rich, 'dark'\r\nLong finish");
  // The guide vintage is filled along with the vintage, as after a write to field 169.
  EXPECT_EQ(back.Wine.GuideVintage, r.Wine.Vintage);

  TBodrel quick;
  TStrList texts;
  StrCsvToList(line, texts);
  // The quick list goes over the same columns but leaves out the notes, the log and the web
  // address, while the names are still filled.
  IOBodrelRecordFromFields(quick, RecordLineQuickFieldIDs.data(), texts);
  EXPECT_TRUE(quick.Data.UserNotes1.empty());
  EXPECT_TRUE(quick.Data.Log.empty());
  EXPECT_TRUE(quick.Data.Www.empty());
  EXPECT_EQ(quick.Wine.Names.Winery, "Hill Estate");
}

// Names as a user types them: whatever bytes they hold come back from the
// record line as they were, in the stored form and read through the field.
TEST_F(Fields, TypedNamesSurviveTheRecordLine) {
  // Many of these hold characters with a meaning elsewhere: commas and quotes shape the CSV line,
  // and ~ and /n stand for line breaks in notes. In a name they must come back literally.
  for (const std::string typed :
       {"O'Neil", "\"Big\" Red", "Tilde~Hill", "~", "Slash/nName", "/n/n", "Back\\slash~/n", "Tab\tHere",
        "Ctl\x01\x1F", "Line\r\nBreak", "Lone\rCR", "Ch\xE2teau \xE9t\xE9", "Plus+One", "Semi;colon, comma",
        "Trailing ", " leading", "Quote\"", "'"}) {
    TBodrel r = SampleRecord();
    for (int id : {170, 171, 172, 183}) IOBodrelSetField(File, r, id, typed);
    const std::string line = IOBodrelRecordToCsvLine(File, r, RecordLineFieldIDs.data());
    TBodrel back;
    IOBodrelRecordFromCsv(back, StrEncodeLine(line));  // as the bodrel's lines hold it
    EXPECT_EQ(back.Wine.Names, r.Wine.Names) << typed;
    EXPECT_EQ(back.Data.UserFields[0], r.Data.UserFields[0]) << typed;
    for (int id : {170, 171, 172, 183}) EXPECT_EQ(IOBodrelGetField(File, back, id), typed) << typed << " " << id;
    // The notes share the line with the names, so a badly quoted name would shift or damage them.
    EXPECT_EQ(back.Data.UserNotes1, r.Data.UserNotes1) << typed;
  }
}

TEST_F(Fields, ShortLinesReadTheMissingFieldsEmpty) {
  TBodrel r;
  // The line stops after the winery, its fourth item. The quantity then comes out as 0 and the
  // tags as an empty text, with no error.
  IOBodrelRecordFromCsv(r, "3,2012,2010,Hill");
  EXPECT_EQ(r.RecordID, 3);
  EXPECT_EQ(r.Wine.Names.Winery, "Hill");
  EXPECT_EQ(r.Wine.RefYr, 12);
  EXPECT_EQ(r.Data.Qty, 0);
  EXPECT_TRUE(r.Data.Tags.empty());
}

TEST_F(Fields, HeaderAndColumns) {
  // A caption set by the user replaces the default one of the first user field, found in column
  // 16.
  UserFieldCaptions[0] = "Cellar";
  const std::string header = IOBodrelFieldCaptionsCsv(RecordLineFieldIDs.data(), fid::EndExport);
  TStrList names;
  StrCsvToList(header, names);
  ASSERT_EQ(names.size(), size_t(RecordLineFieldCount));
  EXPECT_EQ(names[0], "2005Record ID");
  EXPECT_EQ(names[16], "Cellar");
  EXPECT_EQ(names[43], "Winemaker Notes");
  EXPECT_EQ(IOBodrelColumnOfFieldID(fid::RecordID), 0);
  EXPECT_EQ(IOBodrelColumnOfFieldID(fid::DrovelID), 50);
  // A result of 0 is ambiguous: it is the real column of the Record ID, and fid::Winery gives it
  // too, although the line carries the winery's name in column 3.
  EXPECT_EQ(IOBodrelColumnOfFieldID(fid::Winery), 0);
}

}  // namespace
}  // namespace drovel::test

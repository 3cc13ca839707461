/*
 * Checks the fixed catalogue in which a field's ID is its index in FieldNameList, together with
 * the captions a user can give to the user fields. Lookups run from name or caption to ID and from
 * ID to name or caption, and the list helpers apply them to whole columns or sets. A name may also
 * be stored with the prefix "2005", so one plain name can lead to a prefixed entry. The catalogue,
 * the captions and the column lists are globals, which the fixture or the test itself fills before
 * use.
 */
#include <gtest/gtest.h>

#include "common/Csv.h"
#include "common/FieldNames.h"
#include "TestSupport.h"

namespace drovel {
namespace {

class FieldNames : public ::testing::Test {
 protected:
  // The captions are global and some tests overwrite them, so they are put back before each test.
  void SetUp() override {
    IniInitFieldNames();
    IniDefaultUserFieldCaptions();
  }
};

TEST_F(FieldNames, CatalogueShape) {
  ASSERT_EQ(FieldNameList.size(), size_t(FieldIDCount));
  ASSERT_EQ(FieldNameListUpper.size(), size_t(FieldIDCount));
  const std::pair<int, const char*> anchors[] = {
      {0, "Vintage"},      {9, "Maturity"},      {59, "2"},           {70, "Merit"},
      {89, "Tag 1"},       {114, "Vinot\xE9 Number"}, {148, "+/-"}, {164, "EndExport"},
      {167, "2005Record ID"}, {193, "2005User Notes 2"}, {196, "2005User Notes 1"}, {210, "Winemaker Notes"},
      {223, "www."},       {245, "DrovelID"},    {256, "Food Suggestions Include Blends"},
      {273, "Average Rating"}, {274, "end-names"}};
  for (auto [id, name] : anchors) EXPECT_EQ(FieldNameByID(id), name) << id;
  // The upper-case list folds accented letters too: the byte E9 becomes C9. Lookups of "VINOT\xC9
  // COUNTRY" depend on that.
  EXPECT_EQ(FieldNameListUpper[114], "VINOT\xC9 NUMBER");
  EXPECT_EQ(FieldNameByID(-1), "");
  EXPECT_EQ(FieldNameByID(275), "");
}

// FieldIDByName ignores case, accepts captions and finds names stored with the "2005" prefix:
// "Record ID" gives 167, stored as "2005Record ID". An unprefixed entry with a lower ID wins, so
// "Winery" gives 4 while "2005Winery" gives 170.
TEST_F(FieldNames, LookupByName) {
  const std::pair<const char*, int> cases[] = {
      {"merit", 70},          {"MERIT", 70},        {"Winery", 4},         {"winery", 4},
      {"Record ID", 167},     {"Tags", 203},        {"Location", 16},      {"bottle size", 13},
      {"User Notes 1", 196},  {"User Notes 2", 193}, {"Notes", 15},         {"Rating", 103},
      {"Log", 107},           {"Value", 3},          {"2005Winery", 170},   {"vinot\xE9 number", 114},
      {"VINOT\xC9 COUNTRY", 115}, {"User Field 7", 189}, {"", -1},          {"No Such Field", -1}};
  for (auto [name, id] : cases) EXPECT_EQ(FieldIDByName(name), id) << name;

  EXPECT_EQ(FieldIDByExactName("Winery"), 4);
  EXPECT_EQ(FieldIDByExactName("winery"), -1);
  EXPECT_EQ(FieldIDByExactName("Tags"), 203);
  // "Merit" stands at both 2 and 70. The exact lookup takes the first, whereas FieldIDByName
  // answers 70.
  EXPECT_EQ(FieldIDByExactName("Merit"), 2);
  EXPECT_EQ(FieldIDByExactName(""), -1);
}

// Works out the expected ID by a plain scan: the lowest entry with the same upper-case name, or
// with that name behind "2005". Adding a duplicate name to the catalogue therefore must not change
// which ID its earlier twin gets.
TEST_F(FieldNames, EveryNameFindsItsLowestID) {
  for (int id = 0; id < FieldIDCount; ++id) {
    const std::string& name = FieldNameList[size_t(id)];
    int first = id;
    for (int j = 0; j < id; ++j) {
      if (FieldNameListUpper[size_t(j)] == FieldNameListUpper[size_t(id)] ||
          FieldNameListUpper[size_t(j)] == "2005" + FieldNameListUpper[size_t(id)]) {
        first = j;
        break;
      }
    }
    // The one exception to the lowest ID: "Merit" is sent from 2 to 70.
    if (first == 2) first = 70;
    EXPECT_EQ(FieldIDByName(name), first) << name;
  }
}

TEST_F(FieldNames, CaptionsTranslate) {
  // Caption slots 0 to 9 belong to User Field 1 to 10, slots 10 and 11 to User Notes 1 and 2. So
  // slot 2 leads to ID 24 and slot 10 to ID 196.
  UserFieldCaptions[2] = "Cellar Book";
  UserFieldCaptions[10] = "Tasting";
  EXPECT_EQ(FieldIDByName("cellar book"), 24);
  EXPECT_EQ(FieldIDByName("Tasting"), 196);
  EXPECT_EQ(FieldNameFromCaption("TASTING"), "2005User Notes 1");
  EXPECT_EQ(FieldNameFromCaption("Something"), "Something");
  EXPECT_EQ(FieldNameFromCaption(""), "");

  EXPECT_EQ(FieldCaptionByID(16), "Location");
  // IDs 16 and 183 are both User Field 1, so both show the caption of slot 0.
  EXPECT_EQ(FieldCaptionByID(183), "Location");
  EXPECT_EQ(FieldCaptionByID(185), "Cellar Book");
  EXPECT_EQ(FieldCaptionByID(193), "User Notes 2");
  EXPECT_EQ(FieldCaptionByID(4), "Winery");

  EXPECT_EQ(FieldNameWithCaptionByID(16), "User Field 1 (Location)");
  EXPECT_EQ(FieldNameWithCaptionByID(189), "User Field 7 (User Field 7)");
  EXPECT_EQ(FieldNameWithCaptionByID(183), "User Field 1");
  EXPECT_EQ(FieldNameWithCaptionByID(196), "User Notes 1 (Tasting)");
  EXPECT_EQ(FieldNameWithCaptionByID(170), "Winery");
}

TEST_F(FieldNames, UserFieldNameForms) {
  const std::pair<const char*, const char*> strip[] = {
      {"User Field 3 (Cellar)", "User Field 3"},
      {"User Field 10 (Cellar)", "User Field 10"},
      {"User Notes 2", "User Notes 2"},
      {"Winery", "Winery"}};
  for (auto [in, out] : strip) EXPECT_EQ(FieldStripUserCaption(in), out) << in;

  // The prefix, an outdated caption and trailing blanks are dropped before the current caption is
  // added. "User Field 11" has no caption slot and stays as it is.
  const std::pair<const char*, const char*> withCaption[] = {
      {"User Field 1", "User Field 1 (Location)"},
      {"2005User Field 2 (old caption)", "User Field 2 (Bottle Size)"},
      {"User Field 10", "User Field 10 (User Field 10)"},
      {"2005User Notes 1", "User Notes 1 (User Notes 1)"},
      {"User Field 11", "User Field 11"},
      {"User Field ", "User Field"},
      {"2005Winery ", "Winery"}};
  for (auto [in, out] : withCaption) EXPECT_EQ(FieldUserNameWithCaption(in), out) << in;

  TStrList names{"Location", "User Field 3 (x)", "Winery", "Bottle Size"};
  FieldNormaliseNames(names);
  EXPECT_EQ(names, (TStrList{"User Field 1", "User Field 3", "Winery", "User Field 2"}));

  TStrList display{"User Field 1", "winery", "Text: Hello", "Nonsense"};
  // A name that is neither a field nor a "Text:" entry becomes an empty string instead of being
  // removed, so the other columns keep their positions.
  FieldDisplayNames(display);
  EXPECT_EQ(display, (TStrList{"Location", "Winery", "Text: Hello", ""}));
}

TEST_F(FieldNames, CsvOfIDs) {
  // The text starts with an empty entry. Leading -1 values are skipped, but a -1 after a name ends
  // the list, so ID 6 is not written.
  EXPECT_EQ(FieldNamesCsvOfIDs({-1, -1, 4, 5, -1, 6}), ",Winery,Label");
  EXPECT_EQ(FieldNamesCsvOfIDs({}), "");
  EXPECT_EQ(FieldNamesCsvOfIDs({0, 124}), ",Vintage,Bin(s)");
}

TEST_F(FieldNames, DefaultSetsNameCatalogueFields) {
  const std::pair<const std::string*, bool> sets[] = {
      {&FieldSetChoice, true},  {&FieldSetBarcode, true},           {&FieldSetTransactions, true},
      {&FieldSetDefaultColumns, true}, {&FieldSetSearch, false},   {&FieldSetMenu, false},
      {&FieldSetTransactionReport, false}, {&FieldSetRackContents, false}};
  for (auto [set, emptyFirst] : sets) {
    TStrList names;
    StrCsvToList(*set, names);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front().empty(), emptyFirst) << *set;
    // Sets that open with an empty entry are checked from index 1, since the exact lookup answers
    // -1 for an empty name.
    for (size_t i = emptyFirst ? 1 : 0; i < names.size(); ++i) {
      EXPECT_GE(FieldIDByExactName(names[i]), 0) << names[i];
    }
  }
  TStrList choice;
  StrCsvToList(FieldSetChoice, choice);
  EXPECT_EQ(choice.size(), 52u);
}

TEST_F(FieldNames, Defaults) {
  EXPECT_EQ(UserFieldCaptions.size(), 12u);
  EXPECT_EQ(UserFieldCaptions[2], "User Field 3");
  EXPECT_EQ(UserFieldCaptions[11], "User Notes 2");
  EXPECT_EQ(UserFieldDefaults, (TStrList{"", "750 ml", "", "", "", "", "", "", "", "", "", ""}));
  // "Location" with its line end takes 10 characters and "Bottle Size" with a carriage return 12,
  // which makes 22.
  EXPECT_EQ(UserFieldCaptionsText.substr(0, 22), "Location\r\nBottle Size\r");

  IniDefaultBodrelColumns();
  EXPECT_EQ(BodrelGridColumns, (TStrList{"", "Vintage", "Peak", "Merit", "Value", "Winery", "Label", "Variety",
                                         "Region", "Stock", "Rack Row-Column"}));
  ASSERT_EQ(BodrelColumnWidths.size(), 20u);
  EXPECT_EQ(BodrelColumnWidths[0], "48");
  EXPECT_EQ(BodrelColumnWidths[8], "40");
  EXPECT_EQ(BodrelColumnWidths[19], "40");
  EXPECT_EQ(GuideColumnWidths[8], "80");
  EXPECT_EQ(GuideColumnWidths[4], "160");

  IniInitSearchColumns();
  EXPECT_EQ(SearchGridColumns.size(), 9u);
  EXPECT_EQ(SearchGridColumns.back(), "Country");

  // A short list is grown to 40 slots. A filled slot is left alone, an empty one gets its default,
  // and slots 13 and 33 have none.
  OptionSlotFieldNames = {"Winery", ""};
  IniDefaultOptionSlotFields();
  ASSERT_EQ(OptionSlotFieldNames.size(), 40u);
  EXPECT_EQ(OptionSlotFieldNames[0], "Winery");  // a filled slot stays
  EXPECT_EQ(OptionSlotFieldNames[1], "Price");
  EXPECT_EQ(OptionSlotFieldNames[12], "2005User Field 9");
  EXPECT_EQ(OptionSlotFieldNames[13], "");
  EXPECT_EQ(OptionSlotFieldNames[20], "User Field 1");
  EXPECT_EQ(OptionSlotFieldNames[32], "2005User Field 9");
  EXPECT_EQ(OptionSlotFieldNames[33], "");
}

}  // namespace
}  // namespace drovel

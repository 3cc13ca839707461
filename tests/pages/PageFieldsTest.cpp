// Field places, option places, box conversions, the spin rule and the
// barcode check.
#include <cmath>

#include "PagesFixture.h"
#include "bodrel/DropdownLists.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/RulesSlots.h"
#include "pages/PagesSpin.h"

namespace drovel::test {
namespace {

// Alcohol is read in tenths with the sign dropped and held to 250, so "-13.5" gives 135 and "30"
// gives 250. An amount keeps its sign and stops at 9999999. Text that is no finite number gives 0
// from both.
TEST(PageConversions, BoxesNeverGiveInfOrNaNAndKeepTheirBounds) {
  struct Case {
    std::string Text;
    int Alcohol;  // tenths
    float Amount;
  };
  for (const Case& c : std::vector<Case>{{"13.5", 135, 13.5f},
                                         {"-13.5", 135, -13.5f},
                                         {"30", 250, 30},
                                         {"$12.50*", 0, 12.5f},
                                         {"1e400", 0, 0},
                                         {"nan", 0, 0},
                                         {"1e300", 250, 9999999},
                                         {"abc", 0, 0}}) {
    SCOPED_TRACE(c.Text);
    // An Alcohol of 0 in a row means it is not checked, unless the text is one of the three whose
    // result really is 0. Only "$12.50*" is skipped this way; a new row expecting 0 must be named
    // here too.
    if (c.Alcohol || c.Text == "abc" || c.Text == "nan" || c.Text == "1e400") {
      EXPECT_EQ(PageAlcoholTenths(c.Text), c.Alcohol);
    }
    const float amount = PageAmount(c.Text);
    EXPECT_TRUE(std::isfinite(amount));
    EXPECT_FLOAT_EQ(amount, c.Amount);
  }
  // Stock is held between 0 and 32767, the largest signed 16-bit number, even when the typed count
  // is far longer.
  EXPECT_EQ(PageStock("-3"), 0);
  EXPECT_EQ(PageStock("99999999999"), 32767);
}

// The Add Wine box holds merit to 0 to 100. The Bodrel box keeps an exact 0 as no merit and lifts
// other low values to 50, so "30" and "-5" both become 50 there.
TEST(PageConversions, MeritBoxesOfTheTwoPagesDiffer) {
  struct Case {
    std::string Text;
    int AddWine, Bodrel;
  };
  for (const Case& c : std::vector<Case>{{"30", 30, 50}, {"0", 0, 0}, {"120", 100, 100}, {"-5", 0, 50}, {"85", 85, 85}}) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(PageAddWineMerit(c.Text), c.AddWine);
    EXPECT_EQ(PageBodrelMerit(c.Text), c.Bodrel);
  }
}

// Commas and semicolons part the tags of a record's bottles, so each one typed becomes a blank;
// otherwise one tag would later be read as several.
TEST(PageConversions, TypedTagsLoseTheBottleSeparators) {
  EXPECT_EQ(PageTagText("A1,B2;C3"), "A1 B2 C3");
  EXPECT_EQ(PageTagText(" T7 "), "T7");
}

// The byte is turned back into a year before comparing, so the century chosen is checked without
// tying the test to the byte's coding. An empty box has a value of its own, not a year.
TEST(PageConversions, YearBoxesTakeTwoDigitYears) {
  EXPECT_EQ(IOBodrelByteToYear(PageYearByte("95")), 1995);
  EXPECT_EQ(IOBodrelByteToYear(PageYearByte("05")), 2005);
  EXPECT_EQ(PageYearByte(""), YearByteNone);
}

// Min and Max both 0 stand for no bounds, as "n/a" still gives 15.00. The step is added before the
// bounds are applied: 0.2 less 0.5 falls below 0.5 and is lifted to it. A step of 0.5 gives two
// decimals, a whole step none. The twenty-digit number is first cut to 1000000000, then stepped by
// 5.
TEST(SpinRule, StepsBoundsDefaultsAndMarks) {
  struct Case {
    std::string Text;
    double Min, Max, Def, Step;
    std::string Result;
    bool Written;
  };
  // Fixes Qt's default locale before the cases, so that text formatted through it does not follow
  // the machine's decimal separator. The setting stays for the tests that run later in the same
  // process.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  for (const Case& c : std::vector<Case>{
           {"", 1875, 2026, 2025, 1, "2025", true},         // empty: the default, no step
           {"n/a", 0, 0, 15, 0.5, "15.00", true},
           {"$12.50", 0, 0, 15, 0.5, "13.00", true},        // dollar dropped, two decimals
           {"25*", 1, 100, 75, 5, "30*", true},              // the estimate mark stays
           {"2026", 1875, 2026, 2025, 1, "2026", true},     // at the maximum
           {"3", 0.5, 25, 12, -0.5, "2.50", true},
           {"0.2", 0.5, 25, 12, -0.5, "0.50", true},        // below the minimum
           {"abc", 0, 999, 0, 1, "0", false},               // no number, default 0 is not written
           {"abc", 1, 100, 75, 5, "75", true},
           {"1e400", 0, 0, 15, 0.5, "15.00", true},         // exponents are no number here
           {"12,5", 0, 0, 15, 0.5, "13.00", true},          // either separator
           {"99999999999999999999", 0, 0, 15, 5, "1000000005", true},
           {"5000", 0, 9999, 0, 1, "5001", true}}) {         // a large stock is never cut
    SCOPED_TRACE(c.Text + " step " + std::to_string(c.Step));
    // Starts as false for each case, so a call that leaves the flag alone counts as not written
    // and no case inherits the answer of the one before.
    bool written = false;
    EXPECT_EQ(MainSpinText(c.Text, c.Min, c.Max, c.Def, c.Step, written), c.Result);
    EXPECT_EQ(written, c.Written);
  }
}

// The last digit must bring the weighted sum of the others, weights 3 and 1 alternating from the
// right, up to a multiple of ten. For 4006381333931 the sum is 89, so the check digit is 1 and an
// ending of 2 fails. An empty code passes, since a wine need not have one.
TEST(Barcodes, CheckDigitsAndDigitsOnly) {
  struct Case {
    std::string Code;
    bool Valid;
  };
  for (const Case& c : std::vector<Case>{{"", true},
                                         {"4006381333931", true},
                                         {"4006381333932", false},
                                         {"036000291452", true},
                                         {"96385074", true},
                                         {"12345", false},
                                         {"Penfolds", false},  // eight letters: a name, never a code
                                         {"0000000000000", true},
                                         {"40063813339 1", false}}) {
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(MainBarcodeValid(c.Code), c.Valid);
  }
  // Blanks within a code are dropped, while a lone "0" counts as no code at all and becomes empty.
  EXPECT_EQ(MainBarcodeNormalise("036000 291452"), "036000291452");
  EXPECT_EQ(MainBarcodeNormalise("0"), "");
}

class FieldPlaces : public PagesTest {};

// A date shows the edit and its picker, a drop-down shows the combo instead of the edit. The fake
// controls start visible, so a hidden one proves that the field wrote to it.
TEST_F(FieldPlaces, VisibilityRuleAndDeferredUpdates) {
  TField f("E", "C", "D");
  f.SetIsDate(true);
  EXPECT_TRUE(C("E").Visible);
  EXPECT_TRUE(C("D").Visible);
  EXPECT_FALSE(C("C").Visible);
  f.SetVisible(false);
  EXPECT_FALSE(C("E").Visible || C("D").Visible || C("C").Visible);
  f.SetVisible(true);
  EXPECT_TRUE(C("E").Visible && C("D").Visible);
  // Between BeginUpdate and EndUpdate the field only notes its new settings; EndUpdate then puts
  // the kind, visibility and enabled state on the controls together.
  f.BeginUpdate();
  f.SetIsDropDown(true);
  f.SetEnabled(false);
  EXPECT_TRUE(C("E").Visible);  // nothing shows before EndUpdate
  f.EndUpdate();
  EXPECT_FALSE(C("E").Visible);
  EXPECT_TRUE(C("C").Visible);
  EXPECT_FALSE(C("C").Enabled);
}

TEST_F(FieldPlaces, CsvWrittenOnlyWhenItChangesAndAddIfUnique) {
  TField f("E", "", "");
  f.SetCsv("a,b");
  f.SetCsv("a,b");
  // The fixture counts each call that sets items, even with equal ones, so a count of 1 shows that
  // the field itself held back the second write.
  EXPECT_EQ(ItemWrites["E"], 1);
  TField g("G", "", "");
  // A result of -1 means the value was added, here with a capital first letter. A value already
  // there gives its index whatever its case: 1, because the blank entry holds index 0.
  EXPECT_EQ(g.AddIfUnique("shiraz"), -1);
  EXPECT_EQ(C("G").Items, (TStrList{"", "Shiraz"}));
  EXPECT_EQ(g.AddIfUnique("SHIRAZ"), 1);
  EXPECT_EQ(C("G").Items.size(), 2u);
}

TEST_F(FieldPlaces, OptionIndexesAndLabels) {
  // The Bodrel places run from 0 and the Add Wine places from 20, so 23 is Add Wine place 3 and 31
  // is its place 11. Indexes between the two pages, below 0 or past 31 give null, or an empty
  // label, and callers must check for that.
  EXPECT_EQ(MainOptionSlot(12), nullptr);
  EXPECT_EQ(MainOptionSlot(19), nullptr);
  EXPECT_EQ(MainOptionSlot(32), nullptr);
  EXPECT_EQ(MainOptionSlot(-1), nullptr);
  EXPECT_EQ(MainOptionSlot(3)->Field, "sBodrelOptionEdit3");
  EXPECT_EQ(MainOptionSlot(23)->Combo, "sAddWineOption3");
  EXPECT_EQ(MainOptionLabel(31), "sAddWineOption11Label");
  EXPECT_EQ(MainOptionLabel(12), "");
}

TEST_F(FieldPlaces, OptionKindsCaptionsAndRepeatedFields) {
  // Blanks the places that the set-up filled with default fields, so that only the names given
  // here count. The forty entries cover both pages' indexes.
  OptionSlotFieldNames.assign(40, "");
  OptionSlotFieldNames[0] = "Bottles/Case";
  OptionSlotFieldNames[1] = "Drink By";
  OptionSlotFieldNames[2] = "Rack Row-Column";
  OptionSlotFieldNames[3] = "Price";
  OptionSlotFieldNames[4] = "Price";
  OptionSlotFieldNames[20] = "Price";
  MainBodrelRecord = Wine("Alpha", "Reserve", "Shiraz", 2, 20);
  MainBodrelRecord.Data.DrinkBy = "2030";
  MainRefreshOptionFields();
  EXPECT_TRUE(FieldBodrelOption[0].IsDropDown());
  EXPECT_EQ(C("sBodrelOption0").Items, (TStrList{"", "1", "3", "6", "12"}));
  EXPECT_TRUE(FieldBodrelOption[1].IsDate());
  EXPECT_TRUE(C("BodrelDateTimePicker1").Visible);
  EXPECT_TRUE(C("sBodrelOptionEdit1").Visible);  // the date shows as text beside its picker
  EXPECT_EQ(T("sBodrelOption2Label"), "Rack R-C");
  EXPECT_TRUE(FieldBodrelOption[3].Enabled());
  EXPECT_FALSE(FieldBodrelOption[4].Enabled());  // the same field twice: edited in its first place
  EXPECT_TRUE(C("sBodrelOption4").Visible);
  EXPECT_TRUE(FieldAddWineOption[0].Enabled());  // the other page counts on its own
  // The disabled repeat still shows the value, so both places must read the same.
  EXPECT_EQ(T("sBodrelOptionEdit3"), T("sBodrelOptionEdit4"));
}

TEST_F(FieldPlaces, ChoosingAFieldKeepsItUnlessTheChoiceIsEmpty) {
  OptionSlotFieldNames.assign(40, "");
  OptionSlotFieldNames[5] = "Price";
  PagesView.PickField = [](const std::string&, const std::string& list, const std::string& caption) {
    EXPECT_EQ(caption, "Select Field To Display");
    EXPECT_NE(list.find("Rack Row-Column List"), std::string::npos);
    return std::string("SKU");
  };
  PagesChooseOptionField(5);
  EXPECT_EQ(OptionSlotFieldNames[5], "SKU");
  // An empty answer stands for a choice not made, so the "SKU" stored by the first call has to
  // survive it.
  PagesView.PickField = [](const std::string&, const std::string&, const std::string&) {
    return std::string();
  };
  PagesChooseOptionField(5);
  EXPECT_EQ(OptionSlotFieldNames[5], "SKU");
}

TEST_F(FieldPlaces, UserField3KeepsItsBlanksWhileTypedAndExpandsANumber) {
  OptionSlotFieldNames.assign(40, "");
  OptionSlotFieldNames[3] = "User Field 3";
  // Puts back a record whose User Field 3 is empty and shows it, so that each name is typed from
  // the start.
  auto shown = [&] {
    MainBodrelRecord = Wine("Alpha", "Reserve", "Shiraz", 2, 20);
    MainRefreshOptionFields();
  };
  const struct {
    std::string Typed, Stored;
  } names[] = {
      {"one two three", "one two three"},
      {"Cadeau d'H\xe9l\xe8ne", "Cadeau d'H&#233;l&#232;ne"},
  };
  for (const auto& c : names) {
    SCOPED_TRACE(c.Typed);
    shown();
    // Each keystroke reads the page, which shows the record's field again.
    for (char letter : c.Typed) {
      // The letter is added to what the page shows now, not to the text typed so far. If the read
      // trimmed "one " to "one", the next letter would make "onet" and the comparison below would
      // fail.
      FieldBodrelOption[3].SetText(FieldBodrelOption[3].Text() + letter);
      MainReadBodrelPage(false);
    }
    EXPECT_EQ(FieldBodrelOption[3].Text(), c.Typed);
    // The record holds accented letters as numeric references, byte E9 as &#233;, while the box
    // goes on showing the letter itself.
    EXPECT_EQ(MainBodrelRecord.Data.UserFields[2], c.Stored);
  }
  // A number a spreadsheet wrote in exponent form, pasted.
  shown();
  FieldBodrelOption[3].SetText("5.01E+12");
  MainReadBodrelPage(false);
  EXPECT_EQ(MainBodrelRecord.Data.UserFields[2], "5010000000000");
  // The digits must be on the page too, or the next read would start again from the exponent text.
  EXPECT_EQ(FieldBodrelOption[3].Text(), "5010000000000");
}

TEST_F(FieldPlaces, ChoiceLists) {
  // The leading comma makes the first entry blank, so a choice can be undone. A date field answers
  // with a marker word instead of a list.
  EXPECT_EQ(MainFieldChoiceList(fid::WineType), ",Red,White,Blush,Sparkling,Other");
  EXPECT_EQ(MainFieldChoiceList(fid::BottlesPerCase), ",1,3,6,12");
  EXPECT_EQ(MainFieldChoiceList(fid::Purchased), "Date_Field");
  EXPECT_EQ(MainFieldChoiceList(fid::SKU), " ,");
  // The bodrel's values in use, a value holding a comma kept whole.
  IOBodrelResetDropdownLists();
  EXPECT_EQ(MainFieldChoiceList(fid::RackName), " ,") << "only the blank entry";
  for (const char* rack : {"Main", "Cellar, left"}) MainListAddUnique(DropdownLists[DropdownRackNames], rack);
  // "Main" went in first but comes out last, so the list is sorted, not kept in order of arrival.
  EXPECT_EQ(MainFieldChoiceList(fid::RackName), ",\"Cellar, left\",Main");
}

TEST_F(FieldPlaces, SpinButtonsOfThePages) {
  T("sAddWineBestAt") = "";
  PagesSpinButtonClick("SpinAddWineBestAt", -1);
  EXPECT_EQ(T("sAddWineBestAt"), "2020");  // empty: the current year less one
  T("sBodrelValue") = "100";
  // The step depends on the value: 5 at 100, but 0.50 at 20, which also brings in the two
  // decimals.
  MainBodrelValueStep(1);
  EXPECT_EQ(T("sBodrelValue"), "105");
  T("sBodrelValue") = "20";
  MainBodrelValueStep(1);
  EXPECT_EQ(T("sBodrelValue"), "20.50");
  T("sAddWineVintage") = "2021";
  PagesSpinButtonClick("SpinAddWineVintage", 1);
  EXPECT_EQ(T("sAddWineVintage"), "2021");  // not past the current year
  MainAddWineRecord.Data.Qty = 12;
  T("sAddWineBottles") = "30";
  T("sAddWineCases") = "1";
  // One case of 12 and 30 loose bottles make 42, which is then shown carried over as 3 cases and 6
  // bottles.
  MainAddWineBottlesToStock();
  EXPECT_EQ(MainAddWineRecord.Data.Qty, 42);
  EXPECT_EQ(T("sAddWineCases"), "3");
  EXPECT_EQ(T("sAddWineBottles"), "6");
  MainAddWineRecord.Data.Qty = 5000;
  // The step starts from the record's count, since only that was set to 5000 and not the box.
  // Large stock goes on counting.
  PagesSpinButtonClick("SpinAddWineTotal", 1);
  EXPECT_EQ(MainAddWineRecord.Data.Qty, 5001);
}

TEST_F(FieldPlaces, DatePickerWritesTheSlotsText) {
  OptionSlotFieldNames.assign(40, "");
  OptionSlotFieldNames[21] = "Purchased";
  MainRefreshOptionFields();
  // Entering the picker of an empty date opens it on today and leaves the
  // field empty: only a date chosen fills it.
  MainDatePickerEnter(21);
  EXPECT_EQ(T("sAddWineOptionEdit1"), "");
  EXPECT_EQ(C("AddWineDateTimePicker1").Date, QDate(2021, 3, 15));
  C("AddWineDateTimePicker1").Date = QDate(2020, 2, 3);
  // Setting the fake control's date raises no event, so the change handler is called here as the
  // window would call it.
  MainAddWineDatePickerChange(21);
  EXPECT_EQ(T("sAddWineOptionEdit1"), "03 Feb 2020");
}

}  // namespace
}  // namespace drovel::test

namespace drovel::test {
namespace {

// A vintage step takes the guide's best year of the wine in the new
// vintage; without one the best year only follows the step.
TEST_F(FieldPlaces, VintageStepTakesTheGuidesBestYear) {
  MainRefreshOptionFields();
  std::vector<int> searched;
  int guideBest = 2024;
  // Stands in for the record search. It answers only guide searches for this winery and notes each
  // vintage asked for, also when it then finds nothing. guideBest is captured by reference, so
  // changing it below changes later answers.
  RulesSlots.IOBodrelSearch = [&](const std::string&, TBodrel& found, const TSearchCallback&, TWineFilter& filter,
                                  int, int, int, int source) {
    if (source != SearchSourceGuide) return 0;
    // The grid's own display of the guide wines searches too.
    if (StrDecodeLine(filter.Wine.Names.Winery) != "Ch\xE2teau Alpha") return 0;
    searched.push_back(IOBodrelByteToYear(filter.Wine.Vintage));
    if (guideBest == 0) return 0;
    found = BlankBodrel;
    found.Wine.Best = PageYearByte(std::to_string(guideBest));
    return 1;
  };
  T("sAddWineWinery") = "Ch\xE2teau Alpha";
  T("sAddWineVintage") = "2015";
  T("sAddWineBestAt") = "2020";
  PagesSpinButtonClick("SpinAddWineVintage", 1);
  EXPECT_EQ(T("sAddWineVintage"), "2016");
  EXPECT_EQ(T("sAddWineBestAt"), "2024");
  EXPECT_EQ(MainAddWineRecord.Wine.Best, PageYearByte("2024"));
  ASSERT_FALSE(searched.empty());
  // The first search must already use the stepped vintage, 2016; with 2015 the best year found
  // would belong to the old vintage.
  EXPECT_EQ(searched.front(), 2016);

  // From here the guide finds nothing, so the best year shown, 2024, moves with the vintage step
  // of -1 to 2023.
  guideBest = 0;
  PagesSpinButtonClick("SpinAddWineVintage", -1);
  EXPECT_EQ(T("sAddWineVintage"), "2015");
  EXPECT_EQ(T("sAddWineBestAt"), "2023") << "no best year in the guide: the box follows the step";
}

}  // namespace
}  // namespace drovel::test

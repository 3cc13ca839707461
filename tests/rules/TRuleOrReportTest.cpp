// Rule and report definitions: the nested CSV form, element, option and
// setup access, column editing, the lists of definitions, the factory and
// pseudo reports, both tag layouts, element access by one number and the
// completion of the lists when the settings are read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/SettingsRacks.h"
#include "RulesFixture.h"
#include "common/Csv.h"
#include "common/Init.h"
#include "common/TextFiles.h"

namespace drovel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The tests build definitions with FromCsv, DefaultReport or single setters, then read them back
// through the getters or as a line of text. A definition is one CSV line: elements 0 to 6 belong
// to rules and reports alike, and element 7 holds the report part, itself a list whose element 1
// is the setup and element 4 the columns. Saved definitions live in the global lists RuleLines and
// ReportTemplateLines, whose first line is a heading. The DoRule functions reach the same elements
// in plain text by one number. The last tests read a whole settings file and check how the lists
// are completed.
const std::string RuleLine = "Cellar Out,Y,\"\"\"Stock,<,1,And\"\"\",\"Droveled,Home.bxt\",\"Move wine,Old.bxt\",,---";

// Starts each test with two lists that hold just their heading, so the first definition saved
// makes the size 2 and has index 1.
class Definitions : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    RuleLines = {RuleHeaderLine};
    TRuleOrReport heading;
    heading.DefaultReport("[ Heading ]");
    // The heading is built as a definition of its own and stored as text, like the other lines of
    // the list.
    ReportTemplateLines = {heading.ToCsv()};
  }
  // Undoes one level of quoting; items that are lists themselves come back as text and can be
  // split again.
  static TStrList Items(const std::string& text) {
    TStrList items;
    StrCsvToList(text, items);
    return items;
  }
};

TEST_F(Definitions, NestedLineRoundTrip) {
  TRuleOrReport report;
  report.DefaultReport("[ Rack Contents ]");
  report.SetSetupElement(0, "M");
  // Setup had one element so far, so elements 1 to 6 are filled with empty ones: "M,,,,,,,3".
  report.SetSetupElement(7, "3");
  report.SetReportElement(5, "Winery,Up");
  const std::string line = report.ToCsv();
  // Quotes double with each level. A column is quoted once in the field list, twice in the report
  // part and four times in the whole line; the first column shows six, because the list's own
  // opening quote, doubled, stands before it.
  EXPECT_EQ(line,
            "[ Rack Contents ],Y,\"\"\"Stock,>,0,And\"\"\",,,,---,\"Report Rack Contents,\"\"M,,,,,,,3\"\",10,NNNYNY,"
            "\"\"\"\"\"\"Rack Name,92\"\"\"\",\"\"\"\"Rack Column,85\"\"\"\",\"\"\"\"Rack Row,70\"\"\"\",\"\"\"\"Wine "
            "Name,500\"\"\"\"\"\",\"\"Winery,Up\"\"\"");

  TRuleOrReport back;
  back.FromCsv(line);
  EXPECT_EQ(back.ToCsv(), line);
  EXPECT_EQ(back.GetElement(0), "[ Rack Contents ]");
  EXPECT_EQ(back.GetReportElement(0), "Report Rack Contents");
  EXPECT_EQ(back.GetSetupElement(7), "3");
  EXPECT_EQ(back.iReportFieldCount(), 4);
  // Types of the built-in kinds are negative numbers; -6 is the one for rack contents.
  EXPECT_EQ(back.iReportType(), -6);
  EXPECT_THAT(Items(back.GetElement(2)), ElementsAre("Stock,>,0,And"));
}

// Reading past the end of a line gives an empty text, or N for an option, and does not lengthen
// the line: ToCsv writes back just the two elements that were read.
TEST_F(Definitions, ShortLinesReadMissingElementsAsEmpty) {
  TRuleOrReport rule;
  rule.FromCsv("Only a name,Y");
  EXPECT_EQ(rule.GetElement(5), "");
  EXPECT_EQ(rule.GetElement(7), "");
  EXPECT_EQ(rule.GetElement(9), "");
  EXPECT_EQ(rule.GetReportElement(3), "");
  EXPECT_EQ(rule.GetSetupElement(12), "");
  EXPECT_EQ(rule.GetOption(2), "N");
  EXPECT_EQ(rule.ToCsv(), "Only a name,Y") << "the lists as they stand";
  rule.FromCsv(RuleLine);
  EXPECT_EQ(rule.ToCsv(), RuleLine);
  EXPECT_EQ(Items(rule.GetElement(4)), (TStrList{"Move wine", "Old.bxt"}));
}

// A new definition has six empty elements and the mark "---" at index 6. Its type is -1, the same
// as for an unknown kind, and an edited column of -1 means that none is being edited.
TEST_F(Definitions, NewDefinition) {
  TRuleOrReport definition;
  EXPECT_EQ(definition.GetElement(6), "---");
  EXPECT_EQ(definition.iReportType(), -1);
  EXPECT_EQ(definition.SelectedColumn(), 0);
  EXPECT_EQ(definition.EditedColumn(), -1);
  EXPECT_EQ(definition.ToCsv(), ",,,,,,---");
  EXPECT_THAT(definition.FactoryReportNameList(),
              ElementsAre("[ Inventory Check ]", "[ Inventory Value ]", "[ Menu ]", "[ Rack Contents ]",
                          "[ Tag Inventory ]", "[ Tags Not Yet Printed ]", "[ Wines Added ]", "[ Wines Droveled ]"));
  // Names are compared in any case. Names in round brackets form a group of their own, apart from
  // the square-bracketed factory reports.
  EXPECT_TRUE(definition.IsFactoryReport("[ menu ]"));
  EXPECT_TRUE(definition.IsFactoryCustomReport("( bodrel summary )"));
  EXPECT_FALSE(definition.IsFactoryCustomReport("[ Menu ]"));
}

TEST_F(Definitions, ElementsAndTheReportPart) {
  TRuleOrReport definition;
  // An index with no element is ignored, so the definition stays as it was.
  definition.SetElement(9, "ignored");
  definition.SetElement(3, "Added,Home.bxt");
  EXPECT_EQ(definition.GetElement(3), "Added,Home.bxt");
  // Setting element 7 takes the text apart, so the kind, setup and columns can be read separately
  // at once.
  definition.SetElement(7, "Report Wine Tags,\"I,10,20\",12,NY,\"Tag,Vintage\"");
  EXPECT_EQ(definition.iReportType(), -4);
  EXPECT_EQ(definition.GetSetupElement(0), "I");
  EXPECT_EQ(definition.iReportFieldCount(), 2);
  // A kind written as a digit is the type itself: "1" gives type 1.
  definition.SetReportElement(0, "1");
  EXPECT_EQ(definition.iReportType(), 1);
  definition.SetReportElement(1, "M,5");
  EXPECT_EQ(definition.GetSetupElement(1), "5");
  definition.SetReportElement(4, "Winery");
  EXPECT_EQ(definition.iReportFieldCount(), 1);
  // Put together again from its parts; the setup is quoted because it contains a comma, the single
  // column is not.
  EXPECT_EQ(definition.GetElement(7), "1,\"M,5\",12,NY,Winery");
}

// The words are recognised with or without "Report" in front, but "wine tags" in small letters is
// not. Kinds that are not recognised count as -1, the same as bodrel contents.
TEST_F(Definitions, ReportTypes) {
  for (const auto& [kind, type] : std::vector<std::pair<std::string, int>>{
           {"Report Bodrel Transactions", -2}, {"Bodrel Menu", -3}, {"Report Wine Tags", -4},
           {"Bodrel Record Labels", -5}, {"Report Rack Contents", -6}, {"List Report", -7}, {"0", 0}, {"1", 1},
           {"Report Bodrel Contents", -1}, {"wine tags", -1}, {"", -1}}) {
    TRuleOrReport definition;
    definition.SetReportElement(0, kind);
    EXPECT_EQ(definition.iReportType(), type) << kind;
  }
}

TEST_F(Definitions, OptionsAndSetup) {
  TRuleOrReport definition;
  definition.SetReportElement(3, "NNN");
  // Options count from 1 and are single letters. Setting the seventh of "NNN" first fills places 4
  // to 6 with N and stores the letter in upper case.
  definition.SetOption(7, "y");
  EXPECT_EQ(definition.GetReportElement(3), "NNNNNNY");
  EXPECT_EQ(definition.GetOption(7), "Y");
  // Past the last letter an option reads as N, and an empty text is stored as N too.
  EXPECT_EQ(definition.GetOption(8), "N");
  definition.SetOption(1, "");
  EXPECT_EQ(definition.GetOption(1), "N");

  // Elements 11 and 12 exclude each other: a Y in one clears the other, so the later Y wins.
  definition.SetSetupElement(12, "Y");
  definition.SetSetupElement(11, "Y");
  EXPECT_EQ(definition.GetSetupElement(12), "");
  definition.SetSetupElement(12, "N");
  EXPECT_EQ(definition.GetSetupElement(11), "Y") << "N leaves the other alone";
  // Element 12 is the last of the setup, so 13 is not stored.
  definition.SetSetupElement(13, "X");
  EXPECT_EQ(definition.GetSetupElement(13), "");
}

// A transactions report counts as tags only while option 6 is Y; for the tag kind the option makes
// no difference.
TEST_F(Definitions, TagsAreForTagTypesAndTransactionsWithOptionSix) {
  TRuleOrReport definition;
  definition.SetReportElement(0, "Report Bodrel Transactions");
  EXPECT_FALSE(definition.IsReportTags());
  definition.SetOption(6, "Y");
  EXPECT_TRUE(definition.IsReportTags());
  definition.SetReportElement(0, "Report Wine Tags");
  definition.SetOption(6, "N");
  EXPECT_TRUE(definition.IsReportTags());
}

// The next number is the last printed tag plus one, 1041 giving 1042, and stays empty if that tag
// is no number. The barcoded report takes TagNext as it stands: PreviousPrintedTag is still "abc"
// at that point and cannot be the source of 2000.
TEST_F(Definitions, NextTagToPrint) {
  PreviousPrintedTag = "1041";
  TagNext = "2000";
  TRuleOrReport definition;
  definition.DefaultReport("[ Tags Not Yet Printed ]");
  EXPECT_TRUE(definition.IsReportEnableNextTagToPrint());
  EXPECT_EQ(definition.sReportNextTagToPrint(), "1042");
  PreviousPrintedTag = "abc";
  EXPECT_EQ(definition.sReportNextTagToPrint(), "");
  definition.DefaultReport("[ Tag Inventory ]");
  EXPECT_EQ(definition.sReportNextTagToPrint(), "");
  definition.DefaultReport("( Print Barcoded Tags )");
  definition.SetReportElement(0, "Report Wine Tags");
  EXPECT_EQ(definition.sReportNextTagToPrint(), "2000");
  definition.DefaultReport("[ Menu ]");
  EXPECT_EQ(definition.sReportNextTagToPrint(), "") << "not a tag report";
}

TEST_F(Definitions, ColumnEditing) {
  TRuleOrReport report;
  report.DefaultReport("[ Inventory Value ]");  // Stock, Price, Value, Wine Name
  // Copies the column into an edit copy. The item setters change the copy, and selecting another
  // column writes it back.
  report.ReportFieldSelect(1);
  EXPECT_EQ(report.GetSelectedField(), "Price,51");
  report.SetSelectedFieldItem(1, "60");
  // Item 2 did not exist and is filled in empty, which gives the two commas in "Price,60,,R".
  report.SetSelectedFieldItem(3, "R");
  EXPECT_EQ(report.GetSelectedFieldItem(3), "R");
  EXPECT_EQ(report.GetSelectedField(), "Price,60,,R");
  report.ReportFieldSelect(2);  // the edit copy goes back into its column
  EXPECT_EQ(report.GetSelectedField(), "Value,51");
  EXPECT_THAT(Items(report.GetReportElement(4)), ElementsAre("Stock,51", "Price,60,,R", "Value,51", "Wine Name,500"));
  report.SetSelectedField("Total Value,80");
  EXPECT_EQ(report.GetSelectedFieldItem(0), "Total Value");
  // There is no column 9, so nothing is selected. The column being edited is still remembered, and
  // the deletion with -1 below depends on that.
  report.ReportFieldSelect(9);
  EXPECT_EQ(report.SelectedColumn(), -1);
  EXPECT_EQ(report.GetSelectedField(), "");
  // An empty name adds a column called New Field.
  report.ReportFieldAdd("");
  report.ReportFieldAdd("Region");
  EXPECT_EQ(report.iReportFieldCount(), 6);
  report.ReportFieldDelete(-1);  // the column being edited: Total Value
  // Indexes move up after a deletion, but column 0 is still Stock, as the column removed before
  // stood behind it.
  report.ReportFieldDelete(0);
  EXPECT_THAT(Items(report.GetReportElement(4)), ElementsAre("Price,60,,R", "Wine Name,500", "New Field", "Region"));
  EXPECT_EQ(report.EditedColumn(), -1);
}

TEST_F(Definitions, ColumnEntries) {
  // A font size of 0 becomes 10. The letter L is put in after the height, and the font style at
  // the end stays empty.
  EXPECT_EQ(TRuleOrReport::MakeColumnEntry("Tag", 33, 68, 102, 247, "Barcode:", 0), "Tag,33,68,L,102,247,Barcode:,10,");
  // Without a field name there is no entry at all, whatever the other values are.
  EXPECT_EQ(TRuleOrReport::MakeColumnEntry("", 33, 68, 102, 247, "Arial", 9), "");
}

// Each case checks the whole definition made for a name: kind, options, filter and columns. A name
// that is not built in, such as "My Own", gets the contents report with the same values as the
// inventory check. The marker for the last printed tag stays in the filter as text and is replaced
// when a TListFilter is made from it.
TEST_F(Definitions, FactoryDefinitions) {
  struct Case {
    const char* name;
    const char* kind;
    const char* options;
    std::vector<std::string> filter;
    std::vector<std::string> columns;
  };
  const std::vector<std::string> stock = {"Stock,>,0,And"};
  const std::vector<std::string> tags = {"Tag,100",   "Vintage,51", "Peak,37",     "Merit,34",  "Value,43",
                                         "Winery,258", "Label,183", "Variety,276", "Region,190"};
  for (const Case& c : std::vector<Case>{
           {"[ Menu ]", "Report Bodrel Menu", "NNNNNN", stock, {"Wine Name,500", "Region,190"}},
           {"[ Inventory Check ]", "Report Bodrel Contents", "NNNYNN", stock, {"Stock,39", "Wine Name,500"}},
           {"[ Wines Droveled ]", "Report Bodrel Transactions", "NNNNNN", {"Stock,<,0,And"}, {"Stock,39", "Wine Name,500"}},
           {"[ Tags Not Yet Printed ]", "Report Wine Tags", "NNNNNY", {"Stock,>,0,And", "Tag,>,[Last-Tag-Printed],And"}, tags},
           {"( Print Barcoded Tags )", "Report Bodrel Transactions", "NNNNNYY", stock, tags},
           {"My Own", "Report Bodrel Contents", "NNNYNN", stock, {"Stock,39", "Wine Name,500"}},
       }) {
    TRuleOrReport report;
    report.DefaultReport(c.name);
    EXPECT_EQ(report.GetElement(0), c.name);
    EXPECT_EQ(report.GetElement(1), "Y");
    EXPECT_EQ(report.GetElement(6), "---");
    EXPECT_EQ(report.GetReportElement(0), c.kind) << c.name;
    EXPECT_EQ(report.GetReportElement(2), "10");
    EXPECT_EQ(report.GetReportElement(3), c.options) << c.name;
    EXPECT_EQ(report.GetReportElement(1), "");
    EXPECT_EQ(Items(report.GetElement(2)), c.filter) << c.name;
    EXPECT_EQ(Items(report.GetReportElement(4)), c.columns) << c.name;
  }
  TRuleOrReport inventory;
  inventory.DefaultReport("[ Tag Inventory ]");
  EXPECT_EQ(inventory.iReportFieldCount(), 11);
  // An empty name gives back the blank definition, with nothing left of the one before.
  inventory.DefaultReport("");
  EXPECT_EQ(inventory.ToCsv(), ",,,,,,---");
}

// The heading has the shape of a definition: seven plain elements and then a report part of six,
// so the code that splits lines can read it like the rest.
TEST_F(Definitions, HeadingDefinition) {
  TRuleOrReport heading;
  heading.DefaultReport("[ Heading ]");
  const TStrList top = Items(heading.ToCsv());
  EXPECT_THAT(TStrList(top.begin(), top.begin() + 7),
              ElementsAre("Name", "Enabled", "Filter", "Event", "ToDo", "Reserved", "---"));
  EXPECT_THAT(Items(top[7]), ElementsAre("Report Type", "Setup(Units,H,W,GapH,GapW)", "Font", "Options",
                                         "Field Lists(Name,Width,Align,Left,Top,Fontname,Fontsize,FontStyle)",
                                         "Sort List"));
}

// Making a factory tag report clears both stored layouts as a side effect. Code that needs a
// stored layout afterwards has to keep it or put it back, which later tests check.
TEST_F(Definitions, TagReportsResetTheStoredLayouts) {
  TagDefaultFieldsPrintable = "printable";
  TagDefaultFieldsAdhesive = "adhesive";
  TRuleOrReport report;
  report.DefaultReport("[ Tags Not Yet Printed ]");
  EXPECT_EQ(TagDefaultFieldsPrintable, "");
  EXPECT_EQ(TagDefaultFieldsAdhesive, "");
}

// ---- Tag and label sheets

TEST_F(Definitions, PrintableTagLayout) {
  // A reset lays out the whole sheet in millimetres, although inches were asked for, and replaces
  // the eleven factory columns with seven that have positions.
  TRuleOrReport report;
  report.DefaultReport("[ Tag Inventory ]");
  PrinterUnits = "Inches";
  report.ReportSetTagLayout("Inches");
  EXPECT_EQ(PrinterUnits, "mm") << "factory columns have no height: the layout is reset";
  EXPECT_EQ(report.iReportType(), -4);
  EXPECT_EQ(report.GetReportElement(3), "NNNNNY");
  EXPECT_EQ(report.GetSetupElement(0), "M");
  EXPECT_EQ(report.GetSetupElement(6), "24.50");
  // Marks the printable sheet; element 11 stands for the adhesive one.
  EXPECT_EQ(report.GetSetupElement(12), "Y");
  EXPECT_EQ(report.iReportFieldCount(), 7);
  report.ReportFieldSelect(6);
  EXPECT_EQ(report.GetSelectedField(), "Tag,111,68,L,53,223,Arial,18");
}

TEST_F(Definitions, AdhesiveLabelLayout) {
  TRuleOrReport report;
  // This choice decides which of the two layouts a reset gives, and it is still set afterwards.
  report.SetSetupElement(11, "Y");
  report.ReportFieldAdd("Tag");  // no height: the layout is reset
  report.ReportSetTagLayout("mm");
  EXPECT_EQ(report.GetSetupElement(1), "20.00");
  EXPECT_EQ(report.GetSetupElement(8), "14");
  EXPECT_EQ(report.GetSetupElement(11), "Y");
  EXPECT_EQ(report.iReportFieldCount(), 6);
  report.ReportFieldSelect(1);
  EXPECT_EQ(report.GetSelectedField(), "Vintage,53,68,L,8,0,MS Sans Serif,10");
}

// Both columns carry a height, the third item, so neither the setup nor the printer's units change
// and the "mm" passed in has no effect.
TEST_F(Definitions, LayoutLeftAloneUnlessAColumnLacksAHeight) {
  TRuleOrReport report;
  report.SetReportElement(1, "I,30,40");
  report.SetReportElement(4, "\"Winery,100,20\",\"Label,100,20\"");
  PrinterUnits = "Inches";
  report.ReportSetTagLayout("mm");
  EXPECT_EQ(report.GetSetupElement(1), "30");
  EXPECT_EQ(PrinterUnits, "Inches");
  // A name alone has no height. Adding it makes the same call replace the setup and the two good
  // columns as well.
  report.ReportFieldAdd("Tag");
  report.ReportSetTagLayout("mm");
  EXPECT_EQ(report.GetSetupElement(1), "72.00") << "one column without a height resets the whole layout";
  EXPECT_EQ(report.iReportFieldCount(), 7);
}

// The column has a height, so no reset takes place and just the empty units are filled in. Their
// first letter is stored in upper case: "MM" gives M and "Inches" gives I.
TEST_F(Definitions, EmptySetupTakesTheUnitsGiven) {
  TRuleOrReport report;
  report.SetReportElement(4, "\"Winery,100,20\"");
  report.SetReportElement(1, ",10");
  report.ReportSetTagLayout("MM");
  EXPECT_EQ(report.GetSetupElement(0), "M");
  report.SetSetupElement(0, "");
  report.ReportSetTagLayout("Inches");
  EXPECT_EQ(report.GetSetupElement(0), "I");
}

TEST_F(Definitions, AResetLayoutIsSavedAsItsOwnSheet) {
  // DefaultReport on its own would clear this text, so it shows whether reading and saving the
  // other sheet leave it alone.
  TagDefaultFieldsAdhesive = "the user's labels";
  TRuleOrReport report;
  report.ReadReport("( Print Barcoded Tags )");
  EXPECT_EQ(report.iReportType(), -5);
  EXPECT_EQ(report.GetReportElement(3), "NNNNNYY") << "the barcode option stays";
  // Goes into the stored layout of the printable sheet and not into the list of reports.
  report.SaveReport("( Print Barcoded Tags )");
  EXPECT_EQ(TagDefaultFieldsAdhesive, "the user's labels");
  EXPECT_THAT(TagDefaultFieldsPrintable, HasSubstr("( Print Barcoded Tags )"));
  EXPECT_EQ(ReportTemplateLines.size(), 1u) << "pseudo reports are not listed";
}

// The stored layout for the chosen sheet is taken over whole, then named and given options 6 and
// 7. "Labels" is no factory name and was stored with NNNYNN, so the options checked below are set
// by the call.
TEST_F(Definitions, StoredTagDefinitionOfOneRecord) {
  TRuleOrReport stored;
  stored.DefaultReport("Labels");
  stored.SetSetupElement(12, "Y");
  stored.SetReportElement(2, "14");
  TagDefaultFieldsPrintable = stored.ToCsv();
  TagDefaultFieldsAdhesive = "the user's labels";

  TRuleOrReport report;
  // Selects the printable sheet, and with it the stored text that is read.
  report.SetSetupElement(12, "Y");
  report.ReportSetTagOneRecord();
  EXPECT_EQ(report.GetElement(0), TempTagReportName);
  EXPECT_EQ(report.GetReportElement(2), "14");
  EXPECT_EQ(report.GetReportElement(3), "NNNNNYY");

  // With nothing stored the call makes a transactions report of its own and keeps the name already
  // set, here "( Selected Tags )".
  TagDefaultFieldsPrintable.clear();
  report.SetElement(0, "( Selected Tags )");
  report.ReportSetTagOneRecord();
  EXPECT_EQ(report.GetElement(0), "( Selected Tags )");
  EXPECT_EQ(report.GetReportElement(0), "Report Bodrel Transactions");
  EXPECT_EQ(TagDefaultFieldsAdhesive, "the user's labels") << "the other sheet's layout stays";
}

// ---- The lists

TEST_F(Definitions, SavedAndReadByName) {
  TRuleOrReport rule;
  rule.FromCsv(RuleLine);
  // The name is not in the list yet, so the line is added behind the heading, and the change is
  // noted in BodrelChanged.
  rule.SaveRule("Cellar Out");
  ASSERT_EQ(RuleLines.size(), 2u);
  EXPECT_TRUE(BodrelChanged);
  rule.SetElement(1, "N");
  rule.Save("cellar out");
  ASSERT_EQ(RuleLines.size(), 2u) << "replaced, not added";
  EXPECT_EQ(StrCsvGetItem(1, RuleLines[1]), "N");

  TRuleOrReport read;
  read.ReadRule("CELLAR OUT");
  EXPECT_EQ(read.GetElement(1), "N");
  // A line without an element 7 is a rule; having a report part is what makes a report.
  EXPECT_FALSE(read.IsReport());
  // An unknown rule name clears what was read before and keeps just the name.
  read.ReadRule("Unknown");
  EXPECT_EQ(read.ToCsv(), "Unknown,,,,,,---");
}

// The heading's first element is "Name", so a search by name would find it if it were not skipped.
// A rule that really has that name gets a line of its own, and deleting it must leave the heading
// in place.
TEST_F(Definitions, TheHeaderLineIsNeverADefinition) {
  TRuleOrReport rule;
  EXPECT_EQ(rule.IndexOf("Name"), -1);
  rule.FromCsv("Name,Y");
  rule.SaveRule("Name");
  EXPECT_EQ(RuleLines[0], RuleHeaderLine);
  EXPECT_EQ(RuleLines.size(), 2u);
  rule.Delete("Name", false);
  EXPECT_THAT(RuleLines, ElementsAre(RuleHeaderLine));

  // An empty list has no heading to skip, so saving has to write one before the first rule.
  RuleLines.clear();
  rule.FromCsv("First,Y");
  rule.SaveRule("First");
  EXPECT_THAT(RuleLines, ElementsAre(RuleHeaderLine, "First,Y")) << "a new list gets its header first";
}

TEST_F(Definitions, ReportsReadBackWithPseudoNames) {
  TRuleOrReport report;
  report.DefaultReport("[ Menu ]");
  report.SaveReport("[ Menu ]");
  ASSERT_EQ(ReportTemplateLines.size(), 2u);

  TRuleOrReport read;
  read.ReadReport("[ menu ]");
  EXPECT_EQ(read.iReportType(), -3);
  // These names in round brackets are not looked up in the list. They change the type number
  // alone: the kind still reads as the menu's text while the type is -7, then 1, then 0.
  read.ReadReport("( Bodrel Summary )");
  EXPECT_EQ(read.iReportType(), -7);
  read.ReadReport("( Add Wine Page View )");
  EXPECT_EQ(read.iReportType(), 1);
  read.ReadReport("( Bodrel Page View )");
  EXPECT_EQ(read.iReportType(), 0);
  EXPECT_EQ(read.GetReportElement(0), "Report Bodrel Menu") << "the rest of the definition as it was";
  // Unlike ReadRule, an unknown report name does not clear the definition: the name is set and the
  // menu's columns stay.
  read.ReadReport("Not There");
  EXPECT_EQ(read.GetElement(0), "Not There");
  EXPECT_THAT(Items(read.GetReportElement(4)), ElementsAre("Wine Name,500", "Region,190"));

  // Saving the menu above set the flag, so it is cleared before the page view is saved.
  BodrelChanged = false;
  read.SaveReport("( Bodrel Page View )");
  EXPECT_EQ(ReportTemplateLines.size(), 2u);
  EXPECT_FALSE(BodrelChanged) << "saving a page view changes nothing";
}

// Adding the same name twice leaves one line. Deleting matches the name in any case, and the
// heading cannot be deleted by its name.
TEST_F(Definitions, AddAndDelete) {
  TRuleOrReport definitions;
  definitions.Add("Extra", true);
  definitions.Add("Extra", true);
  EXPECT_EQ(ReportTemplateLines.size(), 2u);
  BodrelChanged = false;
  definitions.Delete("extra", true);
  EXPECT_EQ(ReportTemplateLines.size(), 1u);
  EXPECT_TRUE(BodrelChanged);
  EXPECT_FALSE(RuleDeleteDefinitionFrom(ReportTemplateLines, "Name"));
}

// ---- Element access by one number

TEST_F(Definitions, ElementsByNumber) {
  // Numbers 0 to 7 are the main elements, 10 to 15 those of the report part and 20 to 32 those of
  // the setup, so 27 is setup element 7. The gaps between, such as 8 and 9, stand for nothing.
  TRuleOrReport report;
  report.DefaultReport("[ Inventory Value ]");
  report.SetSetupElement(7, "3");
  const std::string line = report.ToCsv();
  EXPECT_EQ(DoRuleGetElement(0, line), "[ Inventory Value ]");
  EXPECT_EQ(DoRuleGetElement(10, line), "Report Bodrel Contents");
  EXPECT_EQ(DoRuleGetElement(13, line), "NNNYNN");
  EXPECT_EQ(DoRuleGetElement(27, line), "3");
  EXPECT_EQ(DoRuleGetElement(8, line), "");
  EXPECT_EQ(DoRuleGetElement(31, line), "");

  // Setup ended at element 7, so element 8 is filled in empty. The other parts must come back
  // unchanged.
  std::string changed = DoRuleSetElement(29, line, "2");
  EXPECT_EQ(DoRuleGetElement(29, changed), "2");
  EXPECT_EQ(DoRuleGetElement(27, changed), "3");
  EXPECT_EQ(DoRuleGetElement(14, changed), DoRuleGetElement(14, line));
  EXPECT_EQ(DoRuleSetElement(9, line, "x"), line) << "no such element";
}

TEST_F(Definitions, SettingAnElementFillsEveryLevel) {
  // Starts from an empty text, so the calls have to create the report part and the setup inside it
  // as they go. Number 29, for example, lengthens the setup from five elements to ten.
  std::string definition;
  for (const auto& [n, text] : std::vector<std::pair<int, std::string>>{
           {0, "Bodrel Summary"}, {1, "Y"}, {6, "---"}, {10, "List Report"}, {13, "NNNNNNN"}, {23, "0"}, {24, "0"},
           {29, "3"}, {2, ""}, {15, ""}}) {
    definition = DoRuleSetElement(n, definition, text);
  }
  TRuleOrReport report;
  report.FromCsv(definition);
  EXPECT_EQ(report.GetElement(0), "Bodrel Summary");
  EXPECT_EQ(report.iReportType(), -7);
  EXPECT_EQ(report.GetOption(7), "N");
  EXPECT_EQ(report.GetSetupElement(9), "3");
  EXPECT_EQ(report.GetElement(6), "---");
  EXPECT_EQ(report.GetSetupElement(3), "0");

  // A number that stands for a whole list replaces that list: 7 the report part, 11 the setup,
  // whose items can then be read from 20 on.
  const std::string whole = DoRuleSetElement(7, definition, "Report Wine Tags");
  EXPECT_EQ(DoRuleGetElement(7, whole), "Report Wine Tags");
  const std::string setup = DoRuleSetElement(11, definition, "I,1,2");
  EXPECT_EQ(DoRuleGetElement(20, setup), "I");
  EXPECT_EQ(DoRuleGetElement(22, setup), "2");
}

// ---- The settings read

class SettingsRead : public RulesTest {
 protected:
  // The folders are set up before the file names are made from them, and the country table is
  // written before the settings are read.
  void SetUp() override {
    RulesTest::SetUp();
    UtilSetProgramPaths();
    UtilResetDataFolders();
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(RefFolder + "Country.txt", "Australia,AUS,1.0\r\nUnited,USA,1.0\r\n");
  }
  static void Read(const std::string& program) {
    // The test's text is added to the same section, so it needs no section line of its own. The
    // first setting turns the sample offer off, which would otherwise ask a question.
    WriteFile(IniFileName, "[Program]\r\nCreate Sample Bodrel=N\r\n" + program);
    IniFileExists = true;
    IniInitRegVariables();
    // The file to read comes first and the file to write second; an empty name leaves that half
    // out.
    IniReadWriteIniFile(IniFileName, "");
  }
  static TStrList Names(const TStrList& lines) {
    TStrList names;
    for (const std::string& line : lines) names.push_back(StrCsvGetItem(0, line));
    return names;
  }
};

// With nothing stored, both lists are filled from the factory definitions, and the file that the
// factory rule uses is created along with it.
TEST_F(SettingsRead, FirstStartGetsTheHeadingAndEveryFactoryReport) {
  Read("");
  EXPECT_THAT(Names(ReportTemplateLines),
              ElementsAre("Name", "[ Inventory Check ]", "[ Inventory Value ]", "[ Menu ]", "[ Rack Contents ]",
                          "[ Tag Inventory ]", "[ Tags Not Yet Printed ]", "[ Wines Added ]", "[ Wines Droveled ]"));
  EXPECT_EQ(ReportTemplateLines[0], ReportHeadingDefinition);
  EXPECT_THAT(Names(RuleLines), ElementsAre("Name", "[ Previous Wines ]"));
  EXPECT_EQ(RuleLines[0], RuleHeaderLine);
  EXPECT_EQ(DoRuleGetElement(1, RuleLines[1]), "N") << "the factory rule starts disabled";
  EXPECT_TRUE(FileExists(BodrelsFolder + "Previous Wines.bxt"));
}

TEST_F(SettingsRead, ListsAreCompletedNotDuplicated) {
  TRuleOrReport mine;
  mine.DefaultReport("Mine");
  // Puts the name of a factory report into a filter, where it is found as text in the line.
  mine.SetElement(2, "\"\"\"Winery,Contains,[ Menu ],And\"\"\"");
  const std::string old = "Name,Enabled,Filter,NA1,NA2,Reserved,Mark,\"Report Type,Setup(Units,H,W,GapH,GapW),Font\"";
  // Holds a heading with older titles, a report of the user's and a factory report that no longer
  // exists. The rule table below has no heading at all.
  const std::string list = StrListToCsv({old, mine.ToCsv(), "\"[ Tags Added ]\",Y"});
  Read("Report Templates=" + list + "\r\nRule Table=" + StrListToCsv({"Rule One,Y"}) + "\r\n");
  const TStrList names = Names(ReportTemplateLines);
  EXPECT_EQ(ReportTemplateLines[0], ReportHeadingDefinition) << "the old header is replaced";
  EXPECT_EQ(std::count(names.begin(), names.end(), "[ Menu ]"), 0) << "a filter that mentions it keeps it out";
  EXPECT_EQ(std::count(names.begin(), names.end(), "[ Tags Added ]"), 0) << "obsolete";
  EXPECT_EQ(std::count(names.begin(), names.end(), "[ Rack Contents ]"), 1);
  EXPECT_THAT(Names(RuleLines), ElementsAre("Name", "Rule One", "[ Previous Wines ]"))
      << "a definition keeps its place after the header";
  EXPECT_EQ(RuleLines[1], "Rule One,Y");
  const size_t count = ReportTemplateLines.size();
  // Writes the completed lists out and reads them in again; a second completion must find nothing
  // to add.
  IniReadWriteIniFile("", IniFileName);
  IniReadWriteIniFile(IniFileName, "");
  EXPECT_EQ(ReportTemplateLines.size(), count);
  EXPECT_EQ(RuleLines.size(), 3u) << "the factory rule is added once";
}

// Completing the list makes the factory tag reports, which clears the stored layouts, so the
// values read from the file have to outlast that step.
TEST_F(SettingsRead, StoredTagLayoutsSurviveTheCompletion) {
  Read("Tag Default Fields Printable=P\r\nTag Default Fields Adhesive=A\r\n");
  EXPECT_EQ(TagDefaultFieldsPrintable, "P");
  EXPECT_EQ(TagDefaultFieldsAdhesive, "A");
  const TStrList names = Names(ReportTemplateLines);
  // Shows that a tag report was really made during this read; without it the two checks above
  // would prove little.
  EXPECT_NE(std::find(names.begin(), names.end(), "[ Tags Not Yet Printed ]"), names.end());
}

}  // namespace
}  // namespace drovel::test

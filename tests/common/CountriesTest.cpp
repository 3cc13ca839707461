// The country table, the country lookups, the reference file paths and the
// reseller text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/Countries.h"
#include "common/GuideSlots.h"
#include "common/SettingsReference.h"
#include "common/Utils.h"
#include "TestSupport.h"

namespace drovel {
namespace {

using ::testing::ElementsAre;
using test::RunLogWrote;
using test::WriteFile;

// Fixture that gives each test fresh program paths and data folders and a user country of USA.
// Tables are written to COUNTRY.TXT and read back with IniLoadCountryTable, so the lookups run on
// lists the real loader filled. The lists, UserCountry and RefFilePaths are globals, which is why
// tests set what they rely on.
class Countries : public ::testing::Test {
 protected:
  void SetUp() override {
    UtilSetProgramPaths();
    UtilResetDataFolders();
    UserCountry = "USA";
  }
  // The selection test puts a lambda into GuideSlots that refers to a vector local to that test,
  // so the slot must not outlive it.
  void TearDown() override { SlotsReset(); }
  static void Load(const std::string& text) {
    WriteFile(RefFolder + "COUNTRY.TXT", text);
    IniLoadCountryTable();
  }
  // Covers the different places a rate can come from: AUS has it in the fourth field, NZL and USA
  // in the third, and ZAF has none and gets 1.0. Names holding a blank are quoted, since a bare
  // blank would split them.
  static void LoadStandard() {
    Load("Australia,AUS,,1.25\r\n\"New Zealand\",NZL,2.5\r\n\"South Africa\",ZAF\r\n\"United States\",USA,1.0\r\n");
  }
};

TEST_F(Countries, TableReadsNamesCodesAndRates) {
  Load("Australia,AUS,,1.25\n"             // an empty third field: the fourth is the rate
       "Chile,CHL,2.5\n"                   // three fields: the third
       "\"South Africa\",ZAF\n"            // two fields: 1.0
       "France FRA 0.4\n"                  // blanks separate too; a rate below 1 keeps its value
       "Peru,PER,none\n"                   // not a number: 1.0
       "New Zealand,NZL,1.1\n"             // a blank without quotes splits the name
       "Australia\n"                       // a known name alone is passed over
       "\"Cote \"\"d\"\" Or\",CDO,3\n"
       "\n"
       "Italy,ITA,1.0\n");                 // after the first empty line nothing is read
  // The three lists run in parallel, one entry per accepted line. The unquoted New Zealand line
  // has four fields, New, Zealand, NZL and 1.1, so the second becomes the code and the fourth the
  // rate.
  EXPECT_THAT(CountryNames, ElementsAre("Australia", "Chile", "South Africa", "France", "Peru", "New", "Cote \"d\" Or"));
  EXPECT_THAT(CountryCodes, ElementsAre("AUS", "CHL", "ZAF", "FRA", "PER", "Zealand", "CDO"));
  // Rates are kept as text, so 3 stays "3"; a missing or unreadable one is stored as "1.0".
  EXPECT_THAT(CountryRates, ElementsAre("1.25", "2.5", "1.0", "0.4", "1.0", "1.1", "3"));
}

// Nowhere is not a name read before, so its line stops the reading and Italy is lost. In the test
// above, a lone Australia was already listed and reading went on after it.
TEST_F(Countries, LineOfOneFieldEndsTheTable) {
  Load("Australia,AUS\r\nNowhere\r\nItaly,ITA\r\n");
  EXPECT_THAT(CountryCodes, ElementsAre("AUS"));
}

// Without a file the lists keep their old entries instead of being emptied, yet the path of the
// table is set all the same.
TEST_F(Countries, MissingTableChangesNothing) {
  CountryNames = {"Kept"};
  IniLoadCountryTable();
  EXPECT_THAT(CountryNames, ElementsAre("Kept"));
  EXPECT_EQ(RefFilePaths.CountryTxt, RefFolder + "COUNTRY.TXT");
}

// The lookups differ in what they accept. IniValidCountryCode takes a code in either case, also at
// the start of a longer text, so "ZAF Cape wines" gives ZAF, but no name and no leading blanks.
// IniCountryCodeOrBlank and IniCountryCodeOf take a whole code or name with blanks around it; when
// nothing matches, the first gives an empty text and the second the user's country.
TEST_F(Countries, Lookups) {
  LoadStandard();
  // Differs from the last fallback, AUS, so a result of NZL can only come from the user's country.
  UserCountry = "NZL";
  struct Case {
    const char* text;
    const char* valid;
    const char* name;
    const char* codeOrBlank;
    const char* codeOf;
  } cases[] = {
      {"ZAF", "ZAF", "South Africa", "ZAF", "ZAF"},
      {"zaf", "ZAF", "South Africa", "ZAF", "ZAF"},
      {"ZAF Cape wines", "ZAF", "South Africa", "", "NZL"},
      {"South Africa", "NZL", "New Zealand", "ZAF", "ZAF"},
      {"south africa", "NZL", "New Zealand", "ZAF", "ZAF"},
      {"Atlantis", "NZL", "New Zealand", "", "NZL"},
      {"  AUS  ", "NZL", "Australia", "AUS", "AUS"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IniValidCountryCode(c.text), c.valid) << c.text;
    EXPECT_EQ(IniCountryNameOf(c.text), c.name) << c.text;
    EXPECT_EQ(IniCountryCodeOrBlank(c.text), c.codeOrBlank) << c.text;
    EXPECT_EQ(IniCountryCodeOf(c.text), c.codeOf) << c.text;
  }
  // XYZ is not in the table, so the user's country cannot serve as the fallback either.
  UserCountry = "XYZ";
  EXPECT_EQ(IniValidCountryCode("Atlantis"), "AUS") << "neither listed: the fallback code";
  EXPECT_EQ(IniCountryNameOf("Atlantis"), "Australia");
  CountryCodes = {"NZL"};
  CountryNames = {"New Zealand"};
  EXPECT_EQ(IniCountryNameOf("Atlantis"), "") << "not even the fallback is listed";
}

TEST_F(Countries, ExchangeRateAndFilePathsFollowTheCode) {
  LoadStandard();
  // The lower-case code still finds the NZL row and its rate of 2.5.
  IniSetRefFilePaths("nzl");
  EXPECT_DOUBLE_EQ(ExchangeRate, 2.5);
  EXPECT_EQ(RefFilePaths.WineRef, RefFolder + "NZLWINE.REF") << "the file name upper-cased, the folder as it stands";
  EXPECT_EQ(RefFilePaths.Winy4Dat, RefFolder + "NZLWINY4.DAT");
  EXPECT_EQ(RefFilePaths.VarietyIni, RefFolder + "VARIETY.INI");
  EXPECT_EQ(RefFilePaths.SearchWwwCsv, RefFolder + "DROVELSEARCHWWW.CSV");
  // Entry 0 is Australia, the first line of the table. The loader's check of the text does not
  // apply here; the rate is judged when it is put to use.
  CountryRates[0] = "0.0005";
  IniSetRefFilePaths("AUS");
  EXPECT_DOUBLE_EQ(ExchangeRate, 1.0) << "a rate too small to use";
  UserCountry = "?";
  // Corrects UserCountry itself before building the paths, so both end up on USA.
  IniSetUserRefFilePaths();
  EXPECT_EQ(UserCountry, "USA");
  EXPECT_EQ(RefFilePaths.LablDat, RefFolder + "USALABL.DAT");
}

// The code becomes part of a file name, so being listed is not enough: it must also consist of
// letters and digits. A refused code gives an empty path, which callers must expect.
TEST_F(Countries, OnlyAListedCodeOfLettersAndDigitsReachesAPath) {
  Load("(None),--,1.0\r\nAustralia,AUS,1.0\r\n\"Bad Code\",../x,1.0\r\nTest,T1,1.0\r\n");
  struct Case {
    const char* code;
    std::string path;
  } cases[] = {
      {"AUS", RefFolder + "AUSWINE.REF"},
      {"aus", RefFolder + "AUSWINE.REF"},
      {"T1", RefFolder + "T1WINE.REF"},
      {"NZ", ""},       // not listed
      {"--", ""},       // listed, but no file name
      {"../x", ""},     // listed, and would leave the folder
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IniRefFilePath(c.code, "wine.ref"), c.path) << c.code;
    IniSetRefFilePaths(c.code);
    EXPECT_EQ(RefFilePaths.WineRef, c.path) << c.code;
    EXPECT_EQ(RefFilePaths.CountryTxt, RefFolder + "COUNTRY.TXT") << "shared files stay whatever the code";
  }
  IniSetRefFilePaths("XYZ");
  EXPECT_DOUBLE_EQ(ExchangeRate, 1.0) << "an unlisted code";
  EXPECT_TRUE(RefFilePaths.LablDat.empty());
  EXPECT_TRUE(RefFilePaths.TypeDat.empty());
}

// Text is first resolved to a code and then compared with the current country. "South Africa" and
// "zaf" both resolve to ZAF, the country already chosen, so neither loads; the slot receives the
// resolved code, NZL for "nzl".
TEST_F(Countries, SelectingACountryLoadsItsGuideOnlyWhenItChanges) {
  LoadStandard();
  std::vector<std::string> loaded;
  GuideSlots.RefInitData = [&](const std::string& code) { loaded.push_back(code); };
  UserCountry = "ZAF";
  IniSelectCountry("South Africa");
  IniSelectCountry("zaf");
  IniSelectCountry("Australia");
  IniSelectCountry("nzl");
  EXPECT_THAT(loaded, ElementsAre("AUS", "NZL"));
}

// The read without a file must come first: it shows the built-in details and that nothing was
// logged, which could not be told once the file has been opened.
TEST_F(Countries, ResellerTextOrTheMakersDetails) {
  IniSetUserRefFilePaths();
  IniReadReseller();
  EXPECT_EQ(CompanyName, "Drovel Pty Ltd");
  EXPECT_FALSE(CompanyOrderPage.empty());
  EXPECT_TRUE(ResellerLinkCaption.empty());
  EXPECT_FALSE(RunLogWrote("Init: Open")) << "a missing file is no event";

  // The meaning of a line lies in its position: name, web site, support address, order page, link
  // caption, link address. A seventh line has no effect.
  WriteFile(RefFolder + "RESELLER.TXT",
            "Cellar Friends\r\nwww.cellarfriends.example\r\nhelp@cellarfriends.example\r\n"
            "https://cellarfriends.example/buy\r\nOur shop\r\nhttps://cellarfriends.example/\r\nignored\r\n");
  IniReadReseller();
  EXPECT_EQ(CompanyName, "Cellar Friends");
  EXPECT_EQ(CompanyWebSite, "www.cellarfriends.example");
  EXPECT_EQ(CompanySupportEmail, "help@cellarfriends.example");
  EXPECT_EQ(CompanyOrderPage, "https://cellarfriends.example/buy");
  EXPECT_EQ(ResellerLinkCaption, "Our shop");
  EXPECT_EQ(ResellerLinkAddress, "https://cellarfriends.example/");
  EXPECT_TRUE(RunLogWrote("Init: Open " + RefFolder + "RESELLER.TXT"));
  EXPECT_TRUE(RunLogWrote("Init: Close " + RefFolder + "RESELLER.TXT"));
}

}  // namespace
}  // namespace drovel

// Web links of a wine: the web search address, the winery's map query and
// the address opener.
#include <gtest/gtest.h>

#include <QUrl>

#include <string>
#include <vector>

#include "bodrel/BodrelFields.h"
#include "common/Countries.h"
#include "common/Desktop.h"
#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/IniFile.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/Text1252.h"
#include "common/Utils.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/WebLinks.h"
#include "TestSupport.h"

namespace drovel {
namespace {

// Turns wine records into web search addresses and map queries and compares the results with exact
// strings. The fixture fills the global field names, search fields and country lists before each
// test, because the functions under test take them from there and not as arguments. It also
// replaces Desktop.OpenUrl with a recorder, so an address that would reach the browser lands in
// Opened, in the order asked. Wine() and Set() build the records through the same field look-up by
// name.
class WebLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    IniInitFieldNames();
    IniInitRegVariables();
    IniDefaultUserFieldCaptions();
    // The order here is the order of the words that TESTWINE stands for: 2012, Smith, Old Vine &
    // Co, Shiraz. Region is not in the list, which is why its placeholder comes out blank in the
    // search test.
    CustomSearchFieldNames = {"Vintage", "Winery", "Label", "Variety", ""};
    CountryNames = {"Australia", "France", "New Zealand"};
    CountryCodes = {"AUS", "FRA", "NZL"};
    // The wines below name no country, so the Australia that ends their map queries comes from
    // this code, paired by position with the names above.
    UserCountry = "AUS";
    Desktop.OpenUrl = [this](const QUrl& url) {
      // FullyEncoded keeps the percent escapes; the default form of toString may decode some of
      // them for display, and the comparison would then miss an encoding mistake.
      Opened.push_back(FromQString(url.toString(QUrl::FullyEncoded)));
      return true;
    };
  }
  // The recorder captures this fixture, which is destroyed after the test, so it must not stay
  // installed.
  void TearDown() override { Desktop.OpenUrl = nullptr; }

  static TBodrel Wine(const std::string& vintage, const std::string& winery, const std::string& label,
                      const std::string& variety) {
    TBodrel wine = BlankBodrel;
    Set(wine, "Vintage", vintage);
    Set(wine, "Winery", winery);
    Set(wine, "Label", label);
    Set(wine, "Variety", variety);
    return wine;
  }
  static void Set(TBodrel& wine, const std::string& field, const std::string& value) {
    IOBodrelSetField(std::string(), wine, FieldIDByName(field), value);
  }
  std::vector<std::string> Opened;
};

// Matching ignores case and a trailing full stop, as ESTATE and "Co." show, and the spaces left
// behind are trimmed and closed up. A name made of nothing but such words becomes empty.
TEST_F(WebLinks, CompanyWordsLeaveTheWinerysOwnName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Smith Estate Wines", "Smith"},
      {"Hill Vineyards and Winery", "Hill"},
      {"ESTATE of Mind Co.", "of Mind"},
      {"Wine and Co Inc", ""},
      // Only whole words go.
      {"Cobaw Ridge Winemakers", "Cobaw Ridge Winemakers"},
      {"  Bodrels   Road  Ltd ", "Road"},
  };
  for (const auto& [winery, left] : cases) {
    SCOPED_TRACE(winery);
    EXPECT_EQ(MainWineryWithoutCompanyWords(winery), left);
  }
}

// Placeholders work bare or in brackets, with or without dashes, and in either case of letters.
// The ampersand of the label must become %26, or it would end the query parameter; a host without
// www gets it when the template has no scheme.
TEST_F(WebLinks, SearchAddressCarriesTheWineEncodedForTheAddress) {
  const TBodrel wine = Wine("2012", "Smith Estate Wines", "Old Vine & Co", "Shiraz");
  struct TCase {
    const char* Template;
    const char* Address;
  };
  const TCase cases[] = {
      {"https://www.google.com/search?q=[TESTWINE]",
       "https://www.google.com/search?q=2012+Smith+Old+Vine+%26+Co+Shiraz"},
      // "?&" closes up; placeholders of fields outside the search go; a plain
      // http address of a www site opens as http anyway.
      {"http://www.nutz.example/find?&wine=[-Winery-] [Label]&year=[-vintage-]&r=[Region]",
       "www.nutz.example/find?wine=Smith+Old+Vine+%26+Co&year=2012&r="},
      {"search.example/?q=TESTWINE", "www.search.example/?q=2012+Smith+Old+Vine+%26+Co+Shiraz"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Template);
    EXPECT_EQ(MainWebSearchAddress(wine, c.Template), c.Address);
  }
}

// The byte E9 is an e acute in Windows-1252 and must go out as its UTF-8 pair C3 A9. The blank
// vintage and variety add no stray plus signs.
TEST_F(WebLinks, SearchValuesArePercentEncodedNotHtmlEscaped) {
  const TBodrel wine = Wine("", "Caf\xE9 \"Noir\"", "<b>Blanc</b>", "");
  EXPECT_EQ(MainWebSearchAddress(wine, "https://s.example/?q=[TESTWINE]"),
            "https://s.example/?q=Caf%C3%A9+%22Noir%22+%3Cb%3EBlanc%3C%2Fb%3E");
}

TEST_F(WebLinks, HttpsStaysHttpsWhenOpened) {
  // An entry is the site's name, a comma and its template. The name is matched without regard to
  // case, so "google" finds the first one.
  SearchSiteList = {"Google,https://www.google.com/search?q=[TESTWINE]", "Other,http://other.example/?q=[TESTWINE]"};
  WwwSearch = "google";
  ASSERT_TRUE(MainWebSearchOpen(Wine("2012", "Smith", "", "")));
  WwwSearch = "Unknown site";
  ASSERT_TRUE(MainWebSearchOpen(Wine("2012", "Smith", "", ""))) << "Google stands in for a site without a template";
  EXPECT_FALSE(MainWebSearchOpen(BlankBodrel)) << "a wine without names is not searched";
  MainOpenUrl("www.hill.example");
  MainOpenUrl("https://hill.example/a");
  EXPECT_EQ(Opened, (std::vector<std::string>{"https://www.google.com/search?q=2012+Smith",
                                              "https://www.google.com/search?q=2012+Smith", "http://www.hill.example",
                                              "https://hill.example/a"}));
}

// Commas are dropped, the parts are joined by single spaces, and the country is added only when
// the text does not already name it.
TEST_F(WebLinks, MapQueryFromAddressLinesRegionOrMapAddress) {
  struct TCase {
    const char* Name;
    const char* A1;
    const char* A2;
    const char* Region;
    const char* Query;
  };
  const TCase cases[] = {
      {"address lines", "12 Vine Rd, Tanunda", "SA 5352", "Barossa", "12 Vine Rd Tanunda SA 5352 Australia"},
      {"a closed winery uses the region", "Closed", "", "Barossa Valley", "Barossa Valley Australia"},
      {"closed on the second line", "12 Vine Rd", "(Closed 2010)", "Barossa", "Barossa Australia"},
      {"no lines", "", "", "Marlborough", "Marlborough Australia"},
      {"the country already named", "1 Main St", "Sydney Australia", "", "1 Main St Sydney Australia"},
  };
  // The address lines are items 2 and 3 of the winery's details.
  std::string a1, a2;
  // The strings are captured by reference, so assigning a1 and a2 before a call changes what the
  // winery's details answer.
  GuideSlots.RefWineryDetailItem = [&a1, &a2](const TBodrel&, int item) {
    return item == 2 ? a1 : item == 3 ? a2 : std::string();
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBodrel wine = Wine("2012", "Smith", "", "");
    a1 = c.A1;
    a2 = c.A2;
    Set(wine, "Brief Region", c.Region);
    EXPECT_EQ(MainWineryMapQuery(wine), c.Query);
  }
  // A user field captioned "Map Address" holding an address wins.
  UserFieldCaptions[0] = "Map Address";
  TBodrel mapped = Wine("2012", "Smith", "", "");
  a1 = "12 Vine Rd";
  // "User Field 1" is the field whose caption is at index 0. Its address beats the winery's own
  // line in a1.
  Set(mapped, "User Field 1", "5 Hill Rd, Napa");
  EXPECT_EQ(MainWineryMapQuery(mapped), "5 Hill Rd Napa Australia");
  MapService = "https://maps.example/";
  // The caption is still "Map Address", but this wine's field is blank, so the query falls back to
  // the winery's lines and, as those say closed, to the region.
  TBodrel wine = Wine("2012", "Smith", "", "");
  a1 = "Closed";
  Set(wine, "Brief Region", "Caf\xE9 Hill");
  EXPECT_EQ(MainWineryMapAddress(wine), "https://maps.example/maps/place/Caf%C3%A9+Hill+Australia");
}


// An address asked of the browser while a display runs (a click served
// inside a fill) waits for the display to end, the three latest kept; a
// page shown without a winery site drops them.
TEST_F(WebLinks, AddressesAskedDuringADisplayOpenAfterItUnlessDropped) {
  MainDisplaying = true;
  for (const char* site : {"www.one.example", "www.two.example", "www.three.example", "www.four.example"})
    MainOpenUrl(site);
  MainBgndServeBrowserRequests();
  EXPECT_TRUE(Opened.empty()) << "nothing while the display runs";
  MainDisplaying = false;
  MainBgndServeBrowserRequests();
  EXPECT_EQ(Opened, (std::vector<std::string>{"http://www.two.example", "http://www.three.example",
                                              "http://www.four.example"}));
  MainBgndServeBrowserRequests();
  EXPECT_EQ(Opened.size(), 3u) << "each opened once";

  Opened.clear();
  // The lock alone, with MainDisplaying false, is enough to make an address wait.
  MainDisplayLock = 1;
  MainOpenUrl("www.winery.example");
  MainDisplayLock = 0;
  MainBgndClearRequests();
  MainBgndServeBrowserRequests();
  EXPECT_TRUE(Opened.empty());
  MainOpenUrl("www.winery.example");
  EXPECT_EQ(Opened, std::vector<std::string>{"http://www.winery.example"}) << "no display: opened at once";
}

}  // namespace
}  // namespace drovel

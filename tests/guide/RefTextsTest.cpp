// Region texts, winery letters, the wine-guide identifier as text and the
// mapped file reader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/SettingsBodrel.h"
#include "common/SettingsReference.h"
#include "guide/MappedFile.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRegions.h"
#include "GuideFixture.h"

namespace drovel::test {
namespace {

// Checks how region texts are split and completed, how winery initials map to ranges of guide
// wines, how guide lists are read and redirected, how wine identifiers are turned into text and
// back, and how a file is mapped into memory. The tests write small data files into RefFolder and
// then call the reading function, so a file must exist before the call that loads it. SetUp gives
// them all the same country table, whose codes decide which leading word of a region counts as its
// country. Several tests also set the shared settings UserCountry and RegionFormat, which the
// functions read besides their arguments.
class RefTexts : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    // A row gives a name, a code and a number. Names with a blank inside are quoted here and the
    // others are bare, so both spellings are read. The first row stands for no country, and its
    // "--" is not stripped from a region.
    WriteFile(RefFolder + "COUNTRY.TXT",
              "(None),--,1.0\r\nAustralia,AUS,1.0\r\nFrance,FR,1.0\r\n\"New Zealand\",NZ,1.0\r\n"
              "\"United States\",USA,1.0\r\n");
    IniLoadCountryTable();
  }
};

TEST_F(RefTexts, RegionWithoutCountry) {
  struct Case {
    const char* region;
    const char* without;
    const char* sub;
    const char* main;
  } cases[] = {
      {"AUS  SA Barossa Valley", "Barossa Valley", "Barossa Valley", "Barossa Valley"},
      {"USA San Luis Obispo", "San Luis Obispo", "San Luis Obispo", "San Luis Obispo"},
      {"USA Bay Harbour", "Bay Harbour", "Bay Harbour", "Bay Harbour"},
      {"USA CA Sorrel Valley", "Sorrel Valley", "Sorrel Valley", "Sorrel Valley"},
      {"FR Bordeaux - Pauillac", "Bordeaux - Pauillac", "Pauillac", "Bordeaux"},
      {"FR UNKNOWN", "", "", ""},
      {"AUS UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"},
      {"NZ Kereru Bay", "Kereru Bay", "Kereru Bay", "Kereru Bay"},  // not one of the short-state countries
      {"XX Somewhere Else", "XX Somewhere Else", "XX Somewhere Else", "XX Somewhere Else"},
      {"-- First Row", "-- First Row", "-- First Row", "-- First Row"},  // the table's first row counts for none
      {"AUS", "", "", ""},
      {"", "", "", ""},
  };
  // The country code goes first, and for some countries a short state code after it: "USA CA
  // Sorrel Valley" gives "Sorrel Valley", while "San" and "Bay" stay because they are ordinary
  // words. What remains is split at " - ", so "Bordeaux - Pauillac" has the main region "Bordeaux"
  // and the sub-region "Pauillac"; without a dash both are the whole text.
  for (const Case& c : cases) {
    EXPECT_EQ(RefRegionWithoutCountry(c.region), c.without) << c.region;
    EXPECT_EQ(RefSubRegion(c.region), c.sub) << c.region;
    EXPECT_EQ(RefMainRegion(c.region), c.main) << c.region;
  }
}

TEST_F(RefTexts, FullRegionAndRegionForDisplay) {
  WriteFile(RefFolder + "AUSREGN.DAT",
            guidegen::ListFile({"", "AUS SA Kelvor Hills - Ashby Flat", "AUS SA Kelvor Hills", "AUS VIC Kelvor Coast",
                                "AUS SA Ch\xE2teau Flat"}));
  // Differs from the record's country, so the results below show that the record's own code is the
  // one used.
  UserCountry = "USA";
  TBodrel r = BlankBodrel;
  r.Data.CountryCode = "NZ";
  EXPECT_EQ(RefFullRegion(r), "NZ Unknown");
  EXPECT_EQ(RefRegionForDisplay(r), "") << "nothing to show without a region";

  r.Data.CountryCode = "AUS";
  r.Wine.Names.Region = "Kelvor Hills";
  // Two lines hold both words, "AUS SA Kelvor Hills" and the same with " - Ashby Flat". Taking the
  // shorter avoids claiming a sub-region that nobody typed.
  EXPECT_EQ(RefFullRegion(r), "AUS SA Kelvor Hills") << "the shortest line holding the region's words";
  // The list file stores the letter as the single byte E2 (226) and the record has it as "&#226;".
  // The two must compare equal, and the answer uses the second form.
  r.Wine.Names.Region = "ch&#226;teau flat";
  EXPECT_EQ(RefFullRegion(r), "AUS SA Ch&#226;teau Flat");
  r.Wine.Names.Region = "Nowhere";
  // A region that no line matches is returned as typed, without a country in front.
  EXPECT_EQ(RefFullRegion(r), "Nowhere");
  r.Wine.Names.Region = "FR Bordeaux";
  EXPECT_EQ(RefFullRegion(r), "FR Bordeaux") << "a region that names its country stays";

  r.Wine.Names.Region = "AUS SA Kelvor Hills - Ashby Flat";
  const std::pair<const char*, const char*> formats[] = {{"C", "AUS SA Kelvor Hills - Ashby Flat"},
                                                         {"S", "Ashby Flat"},
                                                         {"R", "Kelvor Hills"},
                                                         {"", "Kelvor Hills - Ashby Flat"}};
  for (const auto& [format, shown] : formats) {
    // "C" shows the full text with country and state, "S" the part after the dash, "R" the part
    // before it, and an empty format everything but the country and state.
    RegionFormat = format;
    EXPECT_EQ(RefRegionForDisplay(r), shown) << format;
  }
  RegionFormat.clear();
  EXPECT_EQ(RefWineRegion(r), "Kelvor Hills - Ashby Flat");
  EXPECT_EQ(RefWineSubRegion(r), "Ashby Flat");
  EXPECT_EQ(RefWineMainRegion(r), "Kelvor Hills");
}

// A guide whose wineries begin with the characters that the letter rule
// must place: digits and quotes count as A, letters above Z as Z.
TEST_F(RefTexts, LetterRanges) {
  // Entry 0 is only a placeholder, because winery numbers start at 1. The names are already in the
  // order the letter rule expects, with case ignored, so "brook" stands before "Brown".
  const std::vector<std::string> wineries = {"-", "1st Fleet", "Abbey", "Abbot", "brook", "Brown", "[Odd]", "zed"};
  std::string winy1, records;
  for (const std::string& w : wineries) winy1 += guidegen::ScrambledListLine(w);
  // One wine for each winery, so wine numbers and winery numbers are the same: entries 1 to 7 make
  // the seven records asserted below.
  for (uint16_t n = 1; n < wineries.size(); ++n) {
    guidegen::TGuideRecord r;
    r.Winery = n;
    records += guidegen::CompressRecord(guidegen::PackRecord(r));
  }
  WriteFile(RefFolder + "USAWINY1.DAT", winy1);
  WriteFile(RefFolder + "USAWINE.REF", records);
  WriteFile(RefFolder + "USAVINT.DAT", guidegen::VintageMapHeader(2019));
  WriteFile(RefFolder + "USALABL.DAT", "\r\n");
  // Reads the files written above, so it has to come after all of them.
  RefInitData("USA");
  ASSERT_EQ(RefRecords, 7);
  struct Case {
    const char* name;
    int first, end;
  } cases[] = {
      {"Apple", 0, 4},           // wines 1..3: first 1 minus 1, last 3 plus 1
      {"\"Quoted\"", 0, 4},      // below A
      {"Bramble", 3, 6},         // lower and upper case alike
      {"Cellar", 0, 7},          // no wines: the whole guide
      {"Zinc", 5, 7},            // wines 6 and 7; the end never passes the last wine
      {"\xC9lan", 5, 7},         // an accented capital is above Z
      {"", 0, 7},
  };
  // Both ends lie just outside the range. "Bramble" covers wines 4 and 5 and gives 3 and 6. For
  // "Zinc", wines 6 and 7 would give 5 and 8, but the end is held at 7, the last wine. A letter
  // without wines gives 0 and 7, so that a caller searches everything instead of nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(RefFirstIndexOfLetter(c.name), c.first) << c.name;
    EXPECT_EQ(RefEndIndexOfLetter(c.name), c.end) << c.name;
  }
}

TEST_F(RefTexts, TypeDatNamingTheSharedListRedirectsIt) {
  WriteFile(RefFolder + "VARIETY.INI", guidegen::ListFile({"Header", "Shiraz", "Gew\xFCrztraminer"}));
  const std::string typeDat = RefFolder + "AUSTYPE.DAT";
  TRefStringList list;
  // The first line names the shared list despite other capitals and blanks around it, so
  // VARIETY.INI is read in place of this file and "Ignored" never appears.
  WriteFile(typeDat, guidegen::ListFile({"  variety.ini ", "Ignored"}));
  list.RefDataSource("AUS", typeDat, "VARIETY.INI");
  // The first line of a list file is no entry: it becomes an empty text at position 0, so real
  // entries start at 1. Bytes above ASCII are stored as character numbers, here FC as "&#252;".
  EXPECT_THAT(list.StringList(), ::testing::ElementsAre("", "Shiraz", "Gew&#252;rztraminer"));
  EXPECT_TRUE(RunLogWrote("< TRef: " + RefFolder + "VARIETY.INI"));

  WriteFile(typeDat, guidegen::ListFile({"WINETYPE.DAT", "Merlot"}));
  // The same object is loaded again and its old lines are replaced, not added to.
  list.RefDataSource("NZ", typeDat, "VARIETY.INI");
  EXPECT_THAT(list.StringList(), ::testing::ElementsAre("", "Merlot")) << "any other first line keeps the file";
  EXPECT_TRUE(list.RefDatafileRead());

  TRefStringList plain;
  plain.RefDataSource("AUS", RefFolder + "AUSBARC.DAT", "");
  EXPECT_THAT(plain.StringList(), ::testing::ElementsAre("")) << "a missing file: one empty line";
  // A position outside the list, too high or negative, gives an empty text, so callers need no
  // check of their own.
  EXPECT_EQ(plain.Line(5), "");
  EXPECT_EQ(plain.Line(-1), "");
}

TEST_F(RefTexts, WineIdentifierAsText) {
  struct Case {
    const char* text;
    uint32_t id;
  } cases[] = {
      {"au1234", 1234},        {"AU1234", 1234},      {"NZ1234", 0},     {"1234", 1234},
      {"16777215", 16777215},  {"16777216", 0},       {"AU16777217", 0}, {"99999999999", 0},
      {"-5", 0},               {"", 0},               {"12", 12},
  };
  for (const Case& c : cases) {
    TBodrel r = BlankBodrel;
    r.Data.CountryCode = "AUS";
    // A number set beforehand shows that a refused text clears the identifier and does not leave
    // the old one standing.
    r.Wine.DrovelID = 77;
    // Letters in front must fit the record's country: "au1234" fits AUS, "NZ1234" does not and
    // gives 0. Digits alone are accepted. The largest identifier is 16777215, or 2^24 - 1, and one
    // more gives 0.
    RefSetWineIDText(r, c.text);
    EXPECT_EQ(r.Wine.DrovelID, c.id) << c.text;
  }
  TBodrel r = BlankBodrel;
  UserCountry = "NZ";
  RefSetWineIDText(r, "nz99");
  EXPECT_EQ(r.Data.CountryCode, "NZ") << "a record without a country takes the user's";
  EXPECT_EQ(RefWineIDText(r), "NZ99");
  r.Data.CountryCode = "N";
  // The text starts with two letters of the country code, so a code of one letter yields no text
  // even though the identifier 99 is still set.
  EXPECT_EQ(RefWineIDText(r), "");

  TWinedata w;
  // Values that do not fit 24 bits must become 0 and not be cut down: keeping only the low bits of
  // 2^24 + 5 would leave 5, the number of another wine.
  for (int64_t id : {int64_t(1) << 24, int64_t(-3), (int64_t(1) << 24) + 5}) {
    RefSetWineID(w, id);
    EXPECT_EQ(RefGetWineID(w), 0u) << id;
    RefSetConsensusIndex(w, id);
    EXPECT_EQ(RefGetConsensusIndex(w), 0u) << id;
  }
  RefSetWineID(w, 0xFFFFFF);
  EXPECT_EQ(RefGetWineID(w), 0xFFFFFFu);
}

TEST_F(RefTexts, MappedFile) {
  const std::string path = RefFolder + "bytes.bin";
  // The explicit length 4 keeps the zero byte inside the text; without it the string would end
  // after "ab". The mapped size must count that byte too.
  WriteFile(path, std::string("ab\0c", 4));
  {
    TMappedFile file(path);
    ASSERT_EQ(file.Size, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data), 4), std::string("ab\0c", 4));
  }
  // The mapping above has gone out of scope by now, so the file can be written again under the
  // same path.
  WriteFile(path, "");
  {
    TMappedFile empty(path);
    EXPECT_EQ(empty.Size, 0);
    // An empty file is no error, but it has no bytes to point at. Code that uses Data must look at
    // Size first.
    EXPECT_EQ(empty.Data, nullptr);
  }
  std::filesystem::create_directories(RefFolder + "folder");
  // A folder counts as missing just as an absent file does, and the message repeats the path
  // exactly as given.
  for (const std::string& missing : {RefFolder + "folder", RefFolder + "none.bin", std::string("x")}) {
    try {
      TMappedFile file(missing);
      // Reached only when the constructor did not throw, which would otherwise let the test pass
      // unnoticed.
      ADD_FAILURE() << missing;
    } catch (const EMappedFileMissing& e) {
      EXPECT_EQ(std::string(e.what()), "File \"" + missing + "\" does not exist.");
    }
  }
}

}  // namespace
}  // namespace drovel::test

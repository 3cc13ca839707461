// Matching typed names to the guide: company words, variety texts, the
// cleaning rules and every way of finding a guide wine.
#include <gtest/gtest.h>

#include "GuideFixture.h"
#include "common/LineCodec.h"
#include "guide/RefClean.h"
#include "guide/RefCompany.h"
#include "guide/RefFind.h"
#include "guide/RefVariety.h"

namespace drovel::test {
namespace {

// Checks name cleaning and wine lookup against one small made AUS guide, written anew in SetUp. A
// test builds a record with Named, hands it to a cleaning or finding function, and compares the
// changed names or the returned index with what the guide holds. Expected indexes come from
// IndexOf, because the guide's order is not the order of the table below. The cleaning remembers
// the names it cleaned last and skips work when it meets them again, so tests that depend on a
// full cleaning call RefCleanCacheClear first.
class NameMatch : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    // The rows are chosen to compete with each other. "Home Block" belongs to two wineries, so the
    // label alone can name neither; "Tallow Block" has two varieties, so only the variety tells
    // them apart; "Unrated" has an empty rating text; and the Tern Bay label ends in its own
    // variety. Changing a row can take away the case that a test further down depends on.
    guide_ = WriteHandGuide(
        "AUS", {
                   {"Smith Winery", "Home Block", "Shiraz"},
                   {"Jones", "Estate", "Riesling", {}, "", {{2012, 2016, 90, 88}}, TypeWhite},
                   {"Brown Family Winery", "Old Vine", "Grenache"},
                   {"J B Smiths", "Reserve", "Shiraz"},
                   {"Domaine Carrel", "Cuvee", "Pinot Noir"},
                   {"Red Gum", "Creek", "Merlot"},
                   {"VineCrest", "Top", "Merlot"},
                   {"Smith's Vineyard", "Hill", "Chardonnay"},
                   {"Kelvor Estate", "Ridge", "Shiraz"},
                   {"Quell Hill Estate", "Tallow Block", "Shiraz", {"0123456789012"}},
                   {"Quell Hill Estate", "Tallow Block", "Cabernet Sauvignon", {"111111111111,222222222222"}},
                   {"Quell Hill Estate", "Unrated", "Shiraz", {"5012345678900"}, ""},
                   {"Ashdale Wines", "Home Block", "Merlot", {}, "", {}},
                   {"Pell Estate", "Pell Reserve", "Merlot"},
                   {"Tern Bay Wines", "Quarry Block Syrah", "Syrah"},
               });
  }
  // The guide index of a made wine.
  int IndexOf(const std::string& winery, const std::string& label, const std::string& variety) const {
    // The search starts at 1 because entry 0 is no wine. A wine that is not in the guide gives -1,
    // which is also what several lookups return for no hit, so a test whose expected index must be
    // real asserts that it is above 0.
    for (size_t i = 1; i < guide_.Wines.size(); ++i) {
      const guidegen::TMadeWine& w = guide_.Wines[i];
      if (w.Winery == winery && w.Label == label && w.Variety == variety) return int(i);
    }
    return -1;
  }
  // Starts from a copy of BlankBodrel, so that whatever is not given here stays blank. Type 0
  // means untyped, which lets the cleaning choose a type; the region stays empty and so does not
  // narrow a match.
  static TBodrel Named(const std::string& winery, const std::string& label, const std::string& variety,
                       uint8_t type = 0, const std::string& country = "AUS") {
    TBodrel r = BlankBodrel;
    // The order is winery, label, variety, region.
    r.Wine.Names = {winery, label, variety, ""};
    r.Wine.TypeBits = type;
    r.Data.CountryCode = country;
    return r;
  }
  guidegen::TMadeGuide guide_;
};

TEST_F(NameMatch, CompanyWords) {
  const struct {
    const char* Typed;
    const char* Found;
  } cases[] = {
      {"Smith", "Smith Winery"},          // a company word appended
      {"smith winery", "Smith Winery"},   // the name itself, proper-cased
      {"Jones Wines", "Jones"},           // a company word dropped
      {"Carrel", "Domaine Carrel"},       // a company word put in front
      {"Brown Family Vineyards and Winery", "Brown Family Winery"},  // the pair table
      {"J.B. Smith", "J B Smiths"},       // the dotted form with "s"
      {"Vine Crest", "VineCrest"},        // blanks dropped
      {"Winery Red  Gum", "Red Gum"},     // a run of blanks left by the word collapses
      {"Nowhere Cellars", ""},
      {"", ""},
  };
  // The answer is the guide's own spelling, or an empty text when no variation of the typed name
  // is a guide winery. "Nowhere Cellars" stays without a hit even after its company word is
  // dropped.
  for (const auto& c : cases) EXPECT_EQ(RefWineryCompanyMatch(c.Typed), c.Found) << c.Typed;
  // One attempt with one given word: "Smith" and "Winery" make "Smith Winery", which the guide
  // holds. With an empty word the attempt is the typed name itself, and the last argument decides
  // whether that counts as a find.
  EXPECT_EQ(RefWineryCompanyTry("Smith", "Winery", false), "Smith Winery");
  EXPECT_EQ(RefWineryCompanyTry("Smith Winery", "", false), "") << "the name itself only when allowed";
}

// Type and country take part in the result, not just the text. "Shiraz Blend" turns into "Red
// Blend" for a red wine but stays as typed when the type is 0, and plain "Red" becomes "Rouge" for
// a French red.
TEST_F(NameMatch, VarietyTexts) {
  const struct {
    const char* Variety;
    uint8_t Type;
    const char* Country;
    const char* Clean;
  } cases[] = {
      {"Cab Sav, Merlot", 0, "AUS", "Cabernet Sauvignon, Merlot"},
      {"Shiraz Cabernet", 0, "AUS", "Shiraz, Cabernet"},
      {"Cabernet/Merlot", 0, "AUS", "Cabernet, Merlot"},
      {"Red", TypeRed, "FR", "Rouge"},
      {"White", TypeWhite, "FR", "Blanc"},
      {"Red Wine", TypeRed, "FR", "Red Blend"},
      {"Shiraz Blend", TypeRed, "AUS", "Red Blend"},
      {"Shiraz Blend", 0, "AUS", "Shiraz Blend"},
      {"lacrosse", 0, "AUS", "LaCrosse"},
      {"Shiraz 2010", 0, "AUS", "Shiraz"},
      {"Chadonnay", 0, "AUS", "Chardonnay"},
      {"Pinot    Noir", 0, "AUS", "Pinot Noir"},
      {"Gew&#252;rztraminer", 0, "AUS", "Gewurztraminer"},
      {",Merlot,", 0, "AUS", "Merlot"},
  };
  for (const auto& c : cases) {
    TBodrel r = Named("W", "L", c.Variety, c.Type, c.Country);
    // The record is changed in place. "W" and "L" only fill the winery and label.
    RefCleanVariety(r);
    EXPECT_EQ(r.Wine.Names.Variety, c.Clean) << c.Variety;
  }
}

// Each row runs the whole cleaning, so a row shows its rule together with those that follow it.
// For "Kelvor Ridge Shiraz" of Kelvor Ridge Wines, the winery's words and then the variety are
// taken out of the label, which leaves it empty. "Australia Shiraz" keeps "Shiraz" because the
// variety there is Merlot. With an empty label, "Reserve Shiraz" in the variety is split into
// label "Reserve" and variety "Shiraz".
TEST_F(NameMatch, CleaningRules) {
  const struct {
    const char* Winery;
    const char* Label;
    const char* Variety;
    const char* CleanWinery;
    const char* CleanLabel;
    const char* CleanVariety;
  } cases[] = {
      {"Margaux, Chateau", "", "", "Chateau Margaux", "", ""},                      // W3
      {"Smith, Inc", "", "", "Smith, Inc", "", ""},                                 // W3 keeps a legal form
      {"Ch. Latour", "", "", "Chateau Latour", "", ""},                             // W4
      {"Tallow Creek Pty Ltd", "", "", "Tallow Creek", "", ""},                     // W4
      {"Chateau Vane Gr Cru", "", "", "Chateau Vane", "", ""},                      // W5
      {"Hill Estate", "Shiraz Reserve", "Shiraz", "Hill Estate", "Reserve", "Shiraz"},  // L7
      {"Kelvor Ridge Wines", "Kelvor Ridge Shiraz", "Shiraz", "Kelvor Ridge Wines", "", "Shiraz"},  // L6, L7
      {"Moss Bank Wines", "Oakblock Shiraz", "Grenache", "Moss Bank Wines", "Oak Block Shiraz", "Grenache"},  // L8
      {"Moss Bank Wines", "Super Tuscan Rsrv", "", "Moss Bank Wines", "Reserve", ""},  // L9
      {"Moss Bank Wines", "Oak Ridge Me Doc", "", "Moss Bank Wines", "Oakridge Medoc", ""},  // L10
      {"Moss Bank Wines", "\"Gold\" Reserve -", "", "Moss Bank Wines", "Gold Reserve", ""},  // L13
      {"Moet", "Dom Perignon", "", "Moet", "Dom Perignon", ""},                     // W2 spares it
      {"Moss Bank Wines", "Australia Shiraz", "Merlot", "Moss Bank Wines", "Shiraz", "Merlot"},  // L2
      {"Moss Bank Wines", "", "Reserve Shiraz", "Moss Bank Wines", "Reserve", "Shiraz"},  // F2
      {"Moss Bank Wines", "", "Late Harvest", "Moss Bank Wines", "Late Harvest", ""},  // F2: the whole variety
      {"Moss Bank Wines", "Cellar Select", "cab sav/merlot", "Moss Bank Wines", "Cellar Select",
       "Cabernet Sauvignon, Merlot"},  // V1, V3
  };
  for (const auto& c : cases) {
    // Keeps the rows independent: names left over from the row before must not cut the cleaning
    // short.
    RefCleanCacheClear();
    TBodrel r = Named(c.Winery, c.Label, c.Variety);
    // Search is off, so that the result comes from the cleaning rules and not from a guide winery
    // that happens to fit.
    RefCleanWineName(r, false);
    EXPECT_EQ(r.Wine.Names.Winery, c.CleanWinery) << c.Winery << " / " << c.Label;
    EXPECT_EQ(r.Wine.Names.Label, c.CleanLabel) << c.Winery << " / " << c.Label;
    EXPECT_EQ(r.Wine.Names.Variety, c.CleanVariety) << c.Winery << " / " << c.Label;
  }
}

TEST_F(NameMatch, CleaningSetsTheTypeOfAnUntypedWineFromItsLabel) {
  // A word in the label decides the type, for example "Sparkling" in "Sparkling Brut". This
  // happens only while TypeBits is 0; the second half of the loop gives the same label to a wine
  // typed as TypeOther.
  for (const auto& [label, type] : {std::pair{"Sparkling Brut", TypeSparkling}, std::pair{"White Reserve", TypeWhite},
                                    std::pair{"Red Reserve", TypeRed}}) {
    TBodrel r = Named("Moss Bank Wines", label, "");
    RefCleanWineName(r, false);
    EXPECT_EQ(r.Wine.TypeBits, type) << label;
    r = Named("Moss Bank Wines", label, "", TypeOther);
    RefCleanWineName(r, false);
    EXPECT_EQ(r.Wine.TypeBits, TypeOther) << "a typed wine keeps its type";
  }
}

TEST_F(NameMatch, TheSearchFindsTheGuidesSpellingOfAWinery) {
  const struct {
    const char* Typed;
    const char* Label;
    const char* Found;
  } cases[] = {
      {"Smiths Vineyard", "Hill", "Smith's Vineyard"},  // an apostrophe put in
      {"Kelvor", "Ridge", "Kelvor Estate"},             // by company words
      {"Tallow Block", "", "Quell Hill Estate"},        // a label typed as the winery
  };
  for (const auto& c : cases) {
    // The same typed name is cleaned twice, first with search and then without, to show that only
    // the search puts the guide's winery in its place.
    TBodrel r = Named(c.Typed, c.Label, "Shiraz");
    RefCleanWineName(r, true);
    EXPECT_EQ(r.Wine.Names.Winery, c.Found) << c.Typed;
    // The added blank makes this text differ from the one just cleaned, and the expected name
    // shows that it is trimmed off again. The last pass leaves "Tallow Block" as the winery
    // cleaned last, which the check after the loop builds on.
    TBodrel unsearched = Named(std::string(c.Typed) + " ", c.Label, "Shiraz");
    RefCleanWineName(unsearched, false);
    EXPECT_EQ(unsearched.Wine.Names.Winery, StrProperCase(c.Typed)) << "without search the name stays";
  }
  // The winery cleaned last is not searched for again.
  TBodrel typed = Named("Tallow Block", "", "Merlot");
  RefCleanWineName(typed, true);
  EXPECT_EQ(typed.Wine.Names.Winery, "Tallow Block");
  RefCleanCacheClear();
  // With the memory cleared the search does run. The typed winery is recognised as a label of
  // Quell Hill Estate and moves into Label, although the guide has no Merlot under that label, so
  // the variety plays no part in this step.
  RefCleanWineName(typed, true);
  EXPECT_EQ(typed.Wine.Names.Label, "Tallow Block");
  // A label of two wineries names neither.
  TBodrel shared = Named("Home Block", "", "Merlot");
  // Smith Winery and Ashdale Wines both have a "Home Block". Only Ashdale's is a Merlot, yet the
  // variety does not break the tie, and the typed text stays where it was.
  RefCleanWineName(shared, true);
  EXPECT_EQ(shared.Wine.Names.Winery, "Home Block");
  EXPECT_EQ(shared.Wine.Names.Label, "");
}

// Cleaning normally takes the winery's words out of the label, so "Pell Reserve" of Pell Estate
// becomes "Reserve". The full label is kept only when the search is on and the guide holds that
// winery, label and variety; an empty variety fits any of them.
TEST_F(NameMatch, ALabelTheGuideHoldsKeepsTheWinerysWords) {
  const struct {
    const char* Variety;
    bool Search;
    const char* Label;
  } cases[] = {
      {"Merlot", true, "Pell Reserve"},
      {"", true, "Pell Reserve"},  // no variety: any of the winery's
      {"Shiraz", true, "Reserve"},  // another wine
      {"Merlot", false, "Reserve"},
  };
  for (const auto& c : cases) {
    RefCleanCacheClear();
    TBodrel r = Named("Pell Estate", "Pell Reserve", c.Variety);
    RefCleanWineName(r, c.Search);
    EXPECT_EQ(r.Wine.Names.Label, c.Label) << c.Variety << (c.Search ? " searched" : "");
  }
  RefCleanCacheClear();
  TBodrel elsewhere = Named("Pell Estate", "Pell Reserve", "Merlot");
  // A region that is given must agree with the guide wine's region, while the empty one in the
  // rows above did not narrow the match.
  elsewhere.Wine.Names.Region = "AUS Other Valley";
  RefCleanWineName(elsewhere, true);
  EXPECT_EQ(elsewhere.Wine.Names.Label, "Reserve") << "the guide's wine is of another region";
}

TEST_F(NameMatch, ASecondCallWithTheResultDoesNoWork) {
  TBodrel r = Named("Margaux, Chateau", "Shiraz Reserve", "Shiraz");
  RefCleanWineName(r, false);
  // A copy is needed because the cleaning overwrites the names in the record. Here they are
  // "Chateau Margaux", "Reserve" and "Shiraz".
  const TWineStrings clean = r.Wine.Names;
  RefCleanWineName(r, false);
  // Equal names alone do not prove that the work was skipped, since cleaning clean names could
  // give the same result. The capitals below do prove it: they come back untouched until the
  // memory is cleared.
  EXPECT_EQ(r.Wine.Names, clean);
  // The same names in capitals are taken as clean: not even proper-cased.
  TBodrel shouted = Named(StrUpperCase(clean.Winery), StrUpperCase(clean.Label), StrUpperCase(clean.Variety));
  RefCleanWineName(shouted, false);
  EXPECT_EQ(shouted.Wine.Names.Winery, "CHATEAU MARGAUX");
  RefCleanCacheClear();
  RefCleanWineName(shouted, false);
  EXPECT_EQ(shouted.Wine.Names.Winery, "Chateau Margaux");
}

TEST_F(NameMatch, TypedTextsOfAnyBytesAreCleanedQuietly) {
  // Covers control bytes, a character number far out of range, a long run of one letter, blanks
  // only, punctuation only, and bytes above ASCII. Each text is used for winery, label and variety
  // at once.
  for (const std::string& text : {std::string("\"&#\x01\x7F''\\\\"), std::string(300, 's'), std::string("   "),
                                  std::string("&#999999999999;"), std::string("-,.,-"), std::string("\xFF\x80")}) {
    TBodrel r = Named(text, text, text);
    RefCleanWineName(r, true);
    RefCleanVariety(r);
    // Cleaning may lengthen a label, as "Rsrv" becoming "Reserve" shows, so the limit is generous
    // but still tied to the input: three blanks allow 3 * 8 + 16 = 40 bytes.
    EXPECT_LE(r.Wine.Names.Label.size(), 8 * text.size() + 16);
  }
}

TEST_F(NameMatch, IdentifiersAndWineryNumbers) {
  const int tallow = IndexOf("Quell Hill Estate", "Tallow Block", "Shiraz");
  // The index is used to build a guide wine next, so the test stops here if the wine is not in the
  // guide.
  ASSERT_GT(tallow, 0);
  const TBodrel wine = GuideWine(tallow);
  EXPECT_EQ(RefIndexOfWineID(wine.Wine.DrovelID), tallow);
  EXPECT_EQ(RefIndexOfWineID(0), -1) << "record 0 carries identifier 0";
  // A winery number stands for all wines of the winery. The lookup gives the first in guide order,
  // the Cabernet Sauvignon, and not the Shiraz that the number was taken from.
  EXPECT_EQ(RefIndexOfWineryNumber(wine.Wine.WineryNumber), IndexOf("Quell Hill Estate", "Tallow Block",
                                                                     "Cabernet Sauvignon"));
  EXPECT_EQ(RefIndexOfWineryNumber(999), -1);
  EXPECT_EQ(RefIndexOfKVLID(424242), -1);
}

TEST_F(NameMatch, Barcodes) {
  const int shiraz = IndexOf("Quell Hill Estate", "Tallow Block", "Shiraz");
  const int cabernet = IndexOf("Quell Hill Estate", "Tallow Block", "Cabernet Sauvignon");
  const int unrated = IndexOf("Quell Hill Estate", "Unrated", "Shiraz");
  const struct {
    const char* Barcode;
    int Index;
  } cases[] = {
      {"0123456789012", shiraz},   // stored with a leading zero, asked with it
      {"123456789012", shiraz},    // and without
      {"111111111111", cabernet},  // either barcode of a line
      {"222222222222", cabernet},
      {"05012345678900", unrated},  // asked with a zero the guide does not hold
      {"5012345678900", unrated},
      {"12345", -1},
      {"0000", -1},
      {"abc", -1},
      {"", -1},
  };
  // Leading zeros count on neither side, so "0123456789012" and "123456789012" are the same code.
  // "0000" has nothing left without its zeros and finds no wine. A guide line may hold two codes
  // parted by a comma, and either one leads to it.
  for (const auto& c : cases) EXPECT_EQ(RefIndexOfBarcode(c.Barcode), c.Index) << c.Barcode;
}

TEST_F(NameMatch, ExactNames) {
  const int tallow = IndexOf("Quell Hill Estate", "Tallow Block", "Shiraz");
  EXPECT_EQ(RefFindNameIndex("Quell Hill Estate", "Tallow Block", "Shiraz"), tallow);
  EXPECT_EQ(RefFindNameIndex("QUELL HILL ESTATE", "tallow block", "shiraz"), tallow) << "case does not count";
  // No hit is 0 here, unlike the -1 of the barcode and identifier lookups, so callers cannot share
  // one test for failure.
  EXPECT_EQ(RefFindNameIndex("Quell Hill Estate", "Tallow Block", "Merlot"), 0);
  EXPECT_EQ(RefFindNameIndex("Quell Hill Estate", "No Such Label", "Shiraz"), 0);
  // The winery must be given in full: this lookup does not try company words, so "Quell Hill" does
  // not reach "Quell Hill Estate".
  EXPECT_EQ(RefFindNameIndex("Quell Hill", "Tallow Block", "Shiraz"), 0);

  TBodrel found;
  TWineFilter filter = BlankFilter;
  filter.Wine.Names = {"Quell Hill Estate", "Tallow Block", "Shiraz", ""};
  EXPECT_EQ(RefFindExactWine(found, filter), tallow);
  EXPECT_EQ(found.Wine.Names.Label, "Tallow Block");
  filter.Wine.Names.Variety = "Merlot";
  EXPECT_EQ(RefFindExactWine(found, filter), 0);
  // A miss also resets the output record, which still held the Shiraz from the call before.
  EXPECT_EQ(found, BlankBodrel);

  std::vector<int> list;
  EXPECT_GT(RefWineryRecordList("quell hill estate", list), 0);
  // The three are the Shiraz and the Cabernet Sauvignon of "Tallow Block" and the "Unrated"
  // Shiraz; having no rating does not keep a wine off this list. For an unknown winery the list is
  // emptied, so no earlier entries remain.
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(RefWineryRecordList("Nobody", list), -1);
  EXPECT_TRUE(list.empty());
}

TEST_F(NameMatch, BlendOrVariety) {
  // A comma marks several varieties, and certain words such as "Rouge" or "Sparkling" stand for a
  // blend on their own. "Blend" must be a whole word: "Blended" is returned unchanged.
  for (const auto& [variety, blend] :
       {std::pair{"Shiraz, Cabernet", "Blend"}, std::pair{"Red Blend", "Blend"}, std::pair{"Rouge", "Blend"},
        std::pair{"Sparkling", "Blend"}, std::pair{"Shiraz", "Shiraz"}, std::pair{"Blended", "Blended"}}) {
    EXPECT_EQ(RefBlendOrVariety(variety), blend) << variety;
  }
}

TEST_F(NameMatch, CleanedNamesFindARatedWine) {
  const int tallow = IndexOf("Quell Hill Estate", "Tallow Block", "Shiraz");
  // The typed winery lacks "Estate" and its capitals, and is still matched after cleaning. The
  // next two rows fail for other reasons: the "Unrated" wine is in the guide but has no rating,
  // and "Shiraz, Merlot" does not count as the guide's Shiraz.
  EXPECT_EQ(RefIndexOfFuzzy(Named("quell hill", "Tallow Block", "Shiraz")), tallow);
  EXPECT_EQ(RefIndexOfFuzzy(Named("Quell Hill Estate", "Unrated", "Shiraz")), -1) << "no rating line";
  EXPECT_EQ(RefIndexOfFuzzy(Named("Quell Hill Estate", "Tallow Block", "Shiraz, Merlot")), -1) << "a blend";
}

TEST_F(NameMatch, ARatedWineWhoseGuideLabelHoldsItsVarietyIsFoundAsTypedInAnyCase) {
  // The shipped guides hold labels that end in their variety; cleaning
  // takes the variety out, so the cleaned label alone never finds them.
  TBodrel cleaned = Named("Tern Bay Wines", "Quarry Block Syrah", "Syrah");
  RefCleanWineName(cleaned, true);
  // Shows why the lookup must also try the label as typed: "Quarry Block" is not the guide's
  // "Quarry Block Syrah".
  EXPECT_EQ(cleaned.Wine.Names.Label, "Quarry Block");
  const int quarry = IndexOf("Tern Bay Wines", "Quarry Block Syrah", "Syrah");
  ASSERT_GT(quarry, 0);
  const struct {
    const char *Winery, *Label, *Variety;
  } typed[] = {
      {"Tern Bay Wines", "Quarry Block Syrah", "Syrah"},
      {"TERN BAY WINES", "QUARRY BLOCK SYRAH", "SYRAH"},
      {"tern bay", "quarry block syrah", "syrah"},
  };
  for (const auto& t : typed) {
    // The rows differ in little more than case, and names that differ only in case can be taken as
    // already clean, so each row starts afresh.
    RefCleanCacheClear();
    EXPECT_EQ(RefIndexOfFuzzy(Named(t.Winery, t.Label, t.Variety)), quarry) << t.Label;
  }
}

TEST_F(NameMatch, ConsensusLookupByIdentifierBarcodeAndNames) {
  const int tallow = IndexOf("Quell Hill Estate", "Tallow Block", "Shiraz");
  const TBodrel guideWine = GuideWine(tallow);
  const uint32_t consensus = guideWine.Wine.ConsensusNumber;
  ASSERT_GT(consensus, 0u);

  // Label and variety disagree with the guide on purpose. The identifier is enough as long as the
  // winery agrees, and the variety typed here is replaced by the guide's.
  TBodrel byId = Named("Quell Hill Estate", "Anything", "Syrah");
  byId.Wine.DrovelID = guideWine.Wine.DrovelID;
  EXPECT_EQ(RefConsensusIndexOfKVLIDorBarcode(byId), tallow);
  EXPECT_EQ(byId.Wine.Names.Variety, "Shiraz") << "the guide's variety";
  EXPECT_EQ(byId.Wine.ConsensusNumber, consensus);

  // An identifier of another winery's wine is not taken: the barcode is.
  TBodrel otherWinery = Named("Ashdale Wines", "Home Block", "Merlot");
  otherWinery.Wine.DrovelID = guideWine.Wine.DrovelID;
  // No barcode is given, and the names lead to Ashdale's own wine, which has no rating, so nothing
  // is left to find.
  EXPECT_EQ(RefConsensusIndexOfKVLIDorBarcode(otherWinery), -1);
  EXPECT_EQ(otherWinery.Wine.ConsensusNumber, 0u);
  TBodrel byBarcode = Named("Quell Hill Estate", "", "");
  // The identifier belongs to Ashdale Wines while the winery is Quell Hill Estate, so it is passed
  // over and the barcode decides. The barcode is asked without the leading zero that the guide
  // stores.
  byBarcode.Wine.DrovelID = GuideWine(IndexOf("Ashdale Wines", "Home Block", "Merlot")).Wine.DrovelID;
  byBarcode.Data.Barcode = "123456789012";
  EXPECT_EQ(RefConsensusIndexOfKVLIDorBarcode(byBarcode), tallow);
  EXPECT_EQ(byBarcode.Wine.ConsensusNumber, consensus);

  // With neither identifier nor barcode the lookup falls back on the names, including the company
  // word that is not typed here.
  TBodrel byNames = Named("Quell Hill", "Tallow Block", "Shiraz");
  EXPECT_EQ(RefConsensusIndexOfKVLIDorBarcode(byNames), tallow);

  TBodrel nothing = Named("Nobody", "Nothing", "Shiraz");
  // A leftover number is set first, to show that a failed lookup clears it instead of leaving a
  // rating that belongs to another wine.
  nothing.Wine.ConsensusNumber = 3;
  EXPECT_EQ(RefConsensusIndexOfKVLIDorBarcode(nothing), -1);
  EXPECT_EQ(nothing.Wine.ConsensusNumber, 0u) << "the rating text is emptied";
}

}  // namespace
}  // namespace drovel::test

// A guide put aside by loading another country is taken back without
// reading its files again, exactly as a load from its files gives it; a
// file changed, removed or added since, a line added to its lists, or a
// file written just before it was read makes the next load read it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "GuideFixture.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"

namespace drovel::test {
namespace {

using guidegen::TMadeGuide;
using guidegen::TTypeFile;

// Everything a guide load fills, its lazily read lists read.
struct TGuideSnapshot {
  std::string Country;
  int32_t Records = 0, VintageCount = 0;
  int GuideYear = 0;
  std::vector<TGuideRecordBytes> Wines;
  std::vector<uint8_t> VintageMap;
  TStrList Labels, LabelDropDown, Varieties, Barcodes, Consensus, Regions;
  TStrList WineryNames, WineryRegions, WineryDetails, WineryYears;
  std::array<int, 26> First{}, Last{};
  std::string WineRef;
  int LabelNumber = 0;
  bool operator==(const TGuideSnapshot&) const = default;
};

TGuideSnapshot Snapshot() {
  TGuideSnapshot s;
  s.Country = UserCountry;
  s.Records = RefRecords;
  s.VintageCount = RefVintageCount;
  s.GuideYear = RefGuideYear;
  s.Wines = RefWines;
  s.VintageMap = RefVintageMap;
  s.Labels = RefLabels;
  s.LabelDropDown = RefLabelDropDown;
  s.Varieties = RefVarieties.StringList();
  s.Barcodes = RefBarcodes.StringList();
  s.Consensus = RefConsensus.StringList();
  s.Regions = RefRegions.StringList();
  s.WineryNames = RefWineryData.sWineryName();
  s.WineryRegions = RefWineryData.siWineryRegion();
  s.WineryDetails = RefWineryData.siWineryILText();
  s.WineryYears = RefWineryData.siWineryDataYr();
  s.First = RefLetterFirst;
  s.Last = RefLetterLast;
  s.WineRef = RefFilePaths.WineRef;
  s.LabelNumber = RefLabels.size() > 3 ? RefLabelNumber(RefLabels[3]) : -1;
  return s;
}

// What a load straight from the files gives, nothing kept.
TGuideSnapshot ReadFromFiles(const std::string& code) {
  GuideResetState();
  RefInitData(code);
  return Snapshot();
}

class KeptGuide : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    // The files are written by the test itself, just before they are read.
    RefGuideSettleNanoseconds = 0;
  }
  void TearDown() override {
    RefGuideSettleNanoseconds = settle_;
    GuideTest::TearDown();
  }

 private:
  const int64_t settle_ = RefGuideSettleNanoseconds;
};

TEST_F(KeptGuide, AGuidePutAsideIsTakenBackAsItsFilesHoldIt) {
  WriteGuide("USA", 120, TTypeFile::None);
  WriteGuide("AUS", 80, TTypeFile::Redirect, 9);
  const TGuideSnapshot usa = ReadFromFiles("USA");
  const TGuideSnapshot aus = ReadFromFiles("AUS");
  ASSERT_NE(usa, aus);

  GuideResetState();
  RefInitData("USA");
  const int usaLoad = RefLoadCount;
  RefInitData("AUS");
  const int ausLoad = RefLoadCount;
  EXPECT_GT(ausLoad, usaLoad);
  EXPECT_EQ(Snapshot(), aus);
  for (int round = 0; round < 3; ++round) {
    RefInitData("USA");
    EXPECT_EQ(RefLoadCount, usaLoad) << "taken back, not read";
    EXPECT_EQ(Snapshot(), usa);
    RefInitData("AUS");
    EXPECT_EQ(RefLoadCount, ausLoad);
    EXPECT_EQ(Snapshot(), aus);
  }
  // Loading the loaded country again reads nothing either.
  RefInitData("AUS");
  EXPECT_EQ(RefLoadCount, ausLoad);
  EXPECT_EQ(Snapshot(), aus);

  // A third country puts the first one out of the two kept.
  WriteGuide("NZ", 40);
  RefInitData("NZ");
  RefInitData("USA");
  EXPECT_GT(RefLoadCount, ausLoad) << "USA was put aside before AUS and NZ";
  EXPECT_EQ(Snapshot(), usa);
}

// Every file a guide reads, at its load or on the first use of a list,
// changed while the guide was put aside (with its lists read before or
// not): the guide is read again and is what its files now hold.
TEST_F(KeptGuide, AGuideWhoseFileChangedIsReadAgain) {
  guidegen::TMakeOptions other;
  other.Code = "USA";
  other.Wines = 90;
  other.Seed = 11;
  other.TypeFile = TTypeFile::Own;
  const guidegen::TFiles changed = guidegen::GuideFiles(guidegen::MakeGuide(other));

  struct TCase {
    std::string Name;
    std::function<void()> Change;
  };
  const auto replace = [&](const std::string& file) {
    return TCase{"changed " + file, [&changed, file] { WriteFile(RefFolder + file, changed.at(file)); }};
  };
  const auto remove = [](const std::string& file) {
    return TCase{"removed " + file, [file] { std::filesystem::remove(RefFolder + file); }};
  };
  const std::vector<TCase> cases = {
      replace("USAWINE.REF"),  replace("USAVINT.DAT"),  replace("USALABL.DAT"),  replace("USAWINY1.DAT"),
      replace("USAWINY2.DAT"), replace("USAWINY3.DAT"), replace("USAWINY4.DAT"), replace("USAREGN.DAT"),
      replace("USABARC.DAT"),  replace("USACONS.DAT"),  remove("USABARC.DAT"),   remove("USALABL.DAT"),
      {"added USATYPE.DAT", [&] { WriteFile(RefFolder + "USATYPE.DAT", changed.at("USATYPE.DAT")); }},
      {"changed VARIETY.INI", [&] { WriteFile(RefFolder + "VARIETY.INI", changed.at("USATYPE.DAT")); }},
  };
  const guidegen::TFiles shared = guidegen::SharedFiles();
  for (const TCase& c : cases) {
    for (const bool listsRead : {false, true}) {
      SCOPED_TRACE(c.Name + (listsRead ? ", lists read" : ", lists not read"));
      WriteFiles(shared);
      WriteGuide("USA", 120, TTypeFile::None);
      WriteGuide("AUS", 80, TTypeFile::Own, 9);
      GuideResetState();
      RefInitData("USA");
      const int usaLoad = RefLoadCount;
      const TGuideSnapshot before = listsRead ? Snapshot() : TGuideSnapshot{};
      RefInitData("AUS");
      c.Change();
      RefInitData("USA");
      EXPECT_NE(RefLoadCount, usaLoad) << "read again";
      const TGuideSnapshot now = Snapshot();
      const TGuideSnapshot fromFiles = ReadFromFiles("USA");
      EXPECT_EQ(now, fromFiles);
      if (listsRead) {
        EXPECT_NE(now, before) << "the change shows in the guide";
      }
      std::filesystem::remove(RefFolder + "USATYPE.DAT");
    }
  }
}

// A list with a line added in memory no longer holds what its file holds:
// the guide is read again, without the line once another country's lists
// were read meanwhile.
TEST_F(KeptGuide, AListWithAnAddedLineIsNotKept) {
  WriteGuide("USA", 60);
  WriteGuide("AUS", 60, TTypeFile::Own, 9);
  const TGuideSnapshot usa = ReadFromFiles("USA");
  const int load = RefLoadCount;
  const uint32_t added = RefConsensusNumber("9,9,9,9,9");
  ASSERT_EQ(added, usa.Consensus.size());
  RefInitData("AUS");
  Snapshot();
  RefInitData("USA");
  EXPECT_NE(RefLoadCount, load);
  EXPECT_EQ(Snapshot(), usa);
}

// Files written shortly before the load may be written again unseen within
// the same tick of the clock: their guide is read again every time.
TEST_F(KeptGuide, FreshlyWrittenFilesAreReadEveryTime) {
  RefGuideSettleNanoseconds = 60LL * 1000000000;
  WriteGuide("USA", 60);
  WriteGuide("AUS", 60, TTypeFile::Own, 9);
  RefInitData("USA");
  const int usaLoad = RefLoadCount;
  RefInitData("AUS");
  RefInitData("USA");
  EXPECT_GT(RefLoadCount, usaLoad + 1);
}

TEST_F(KeptGuide, ForgettingTheKeptGuidesReadsThemAgain) {
  WriteGuide("USA", 60);
  WriteGuide("AUS", 60, TTypeFile::Own, 9);
  for (const std::function<void()>& forget : std::vector<std::function<void()>>{RefForgetKeptGuides, GuideResetState}) {
    GuideResetState();
    RefInitData("USA");
    const TGuideSnapshot usa = Snapshot();
    const int usaLoad = RefLoadCount;
    RefInitData("AUS");
    forget();
    RefInitData("USA");
    EXPECT_GT(RefLoadCount, usaLoad + 1);
    EXPECT_EQ(Snapshot(), usa);
  }
}

}  // namespace
}  // namespace drovel::test

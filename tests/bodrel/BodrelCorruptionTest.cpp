// The corruption check warns about records in memory that lost their wine
// name, and changes nothing.
#include <gtest/gtest.h>

#include "BodrelFixture.h"
#include "common/Main.h"

namespace drovel::test {
namespace {

using Corruption = BodrelTest;

const std::string Home = "/data/home.bxt";

TBodrel Nameless(int i, const TWineStrings& names) {
  TBodrel r = BodrelTest::Wine(i);
  r.Wine.Names = names;
  return r;
}

TEST_F(Corruption, SoundBodrelShowsNothing) {
  OpenInMemory(Home, Wines(30));
  IOBodrelCheckCorruption();
  EXPECT_TRUE(Dialogs().Shown.empty());
  EXPECT_TRUE(RunLogWrote("  Corruption Check Done"));
  EXPECT_EQ(MainStatusLine, "");
}

TEST_F(Corruption, NamesTheFirstAndTheLastBlankRecord) {
  std::vector<TBodrel> wines = Wines(14);
  for (int i : {4, 9, 12}) wines[size_t(i - 1)] = Nameless(i, {});
  OpenInMemory(Home, wines);
  const TStrList before = BodrelLines;
  Dialogs().Expect("Record 4+12 of Home.bxt\r\nhas a blank wine name and will be removed the next time you open", mrOk);
  IOBodrelCheckCorruption();
  EXPECT_EQ(BodrelLines, before);
  EXPECT_FALSE(BodrelChanged);

  // Reported again until the bodrel is opened again.
  Dialogs().Expect("Record 4+12 of Home.bxt", mrOk);
  IOBodrelCheckCorruption();
}

TEST_F(Corruption, ARecordChangedSinceTheLastCheckIsLookedAtAgain) {
  OpenInMemory(Home, Wines(5));
  IOBodrelCheckCorruption();
  // A line that loses its name, and gets it back, each change reported as
  // storage reports it.
  const std::string sound = BodrelLines[3];
  BodrelLines[3] = StoredLine(Nameless(3, {}));
  IOBodrelSetChanged();
  Dialogs().Expect("Record 3 of Home.bxt", mrOk);
  IOBodrelCheckCorruption();
  BodrelLines[3] = sound;
  IOBodrelSetChanged();
  IOBodrelCheckCorruption();
  EXPECT_EQ(Dialogs().Shown.size(), 1u);
}

TEST_F(Corruption, BlanksOnlyAndARegionAloneCountAsNoName) {
  // Codes that read as blanks and line breaks count as blanks too; a name
  // of digits is a name.
  OpenInMemory(Home, {Wine(1), Nameless(2, {" ", "  ", " ", ""}), Nameless(3, {"", "", "", "AUS Barossa"}),
                      Nameless(4, {"1924", "", "", ""}), Nameless(5, {"&#032;", "\r\n", "&#009;&#010;", "AUS"})});
  Dialogs().Expect("Record 2+5 of Home.bxt", mrOk);
  IOBodrelCheckCorruption();
}

TEST_F(Corruption, NothingOpenNothingChecked) {
  BodrelLines = {"header", ""};
  IOBodrelCheckCorruption();
  EXPECT_TRUE(Dialogs().Shown.empty());
}

}  // namespace
}  // namespace drovel::test

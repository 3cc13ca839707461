// The start-up task offers the loaded guide's names in the Add Wine boxes
// and the countries in both country boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>

#include "MadeGuide.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "common/Countries.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/GuideInstall.h"
#include "guide/RefInit.h"

using namespace drovel;
using namespace drovel::test;

namespace {

// Keeps the box's own order and any repeats, so a comparison with the result checks sequence and
// duplicates as well as content.
std::vector<std::string> Items(QComboBox* box) {
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(FromQString(box->itemText(i)));
  return items;
}

class GuideChoices : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    GuideInstallSlots();
    guidegen::TMakeOptions options;
    options.Code = "USA";
    options.Wines = 150;
    Guide = LoadMadeGuide(options);
  }
  // The made guide as generated; the expected names below are read from it, not written out by
  // hand.
  guidegen::TMadeGuide Guide;
};

TEST_F(GuideChoices, StartupTaskFillsTheAddWineBoxes) {
  // Typed before the task runs, so the later check proves that filling the list does not replace
  // the edit text.
  Form->sAddWineWinery->setEditText("Typed Winery");
  MainBgndInit(false);

  std::vector<std::string> wineries = {""};
  // Entry 0 of the guide's wineries is skipped, because the empty string already takes its place
  // at the head of the list.
  for (size_t n = 1; n < Guide.Wineries.size(); ++n) wineries.push_back(Guide.Wineries[n].Name);
  EXPECT_EQ(Items(Form->sAddWineWinery), wineries) << "decoded, an empty entry first";
  EXPECT_EQ(FromQString(Form->sAddWineWinery->currentText()), "Typed Winery") << "what was typed stays";

  std::vector<std::string> varieties;
  for (const std::string& v : Guide.Varieties) {
    if (v.find(',') == std::string::npos) varieties.push_back(v);
  }
  EXPECT_EQ(Items(Form->ControlAs<QComboBox>("sAddWineVariety")), varieties) << "varieties written as lists are not offered";

  const std::vector<std::string> regions = Items(Form->ControlAs<QComboBox>("sAddWineRegion"));
  // With at least three entries the order check below runs at least once, comparing entries 1 and
  // 2.
  ASSERT_GT(regions.size(), 2u);
  EXPECT_EQ(regions[0], "");
  for (size_t i = 1; i < regions.size(); ++i) {
    // Searching back from position 0 can match only at the start, so a region is refused for a
    // leading "USA " and not for one further on.
    EXPECT_EQ(regions[i].rfind("USA ", 0), std::string::npos) << regions[i];
    if (i > 1) {
      // Strictly less on upper-cased names, so two regions that differ only in case fail as
      // repeats.
      EXPECT_LT(StrUpperCase(regions[i - 1]), StrUpperCase(regions[i])) << "sorted, each once";
    }
  }

  EXPECT_EQ(Items(Form->sAddWineCountry), CountryNames);
  EXPECT_EQ(Items(Form->sFieldBodrelCountry), CountryNames);
  EXPECT_EQ(FromQString(Form->sAddWineCountry->currentText()), "United States");
  EXPECT_TRUE(RunLogWrote("> bgndinit:01.1 " + RefFolder + "USATYPE.DAT"));
}

}  // namespace

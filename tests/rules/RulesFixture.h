#pragma once
// The storage fixture (folders of their own, a fixed day, the field
// catalogue, four countries) with the rules' slots filled, and filters
// made from condition lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../bodrel/StorageFixture.h"
#include "bodrel/RecordHelpers.h"
#include "common/Main.h"
#include "rules/DoRule.h"
#include "rules/SearchGuide.h"

namespace drovel::test {

class RulesTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    RulesInstallSlots();
    ValueRange = 0.2;
    IOBodrelClearFoodMatchCache();
    SearchResumeState = TSearchResumeState();
    SearchRefusedCalls = 0;
    MainDisplayPending = false;
  }
  void TearDown() override {
    IOBodrelClearFoodMatchCache();
    SearchGuideReader.reset();
    MainDisplayPending = false;
    StorageTest::TearDown();
  }

 public:
  // A blank filter with the condition lines.
  static TWineFilter LinesFilter(const std::vector<std::string>& lines) {
    TWineFilter filter = BlankFilter;
    filter.Conditions = std::make_shared<TStrList>(lines.begin(), lines.end());
    return filter;
  }
  // A blank filter naming a winery and label.
  static TWineFilter Named(const std::string& winery, const std::string& label = "") {
    TWineFilter filter = BlankFilter;
    filter.Wine.Names.Winery = winery;
    filter.Wine.Names.Label = label;
    return filter;
  }
  // The first guide match from the start, of the latest vintages.
  static int First(TWineFilter filter, TBodrel& result, int vintages = 1) {
    return IOBodrelFindNext("", result, nullptr, filter, 0, SearchWholeFile, vintages, SearchSourceGuide);
  }
  // The vintages of the guide matches reported through a callback, as
  // years.
  static std::vector<int> ReportedVintages(TWineFilter filter, int vintages) {
    std::vector<int> years;
    TBodrel result;
    IOBodrelFindNext(
        "", result, [&](TBodrel& m) { years.push_back(IOBodrelByteToYear(m.Wine.Vintage)); }, filter, 0,
        SearchWholeFile, vintages, SearchSourceGuide);
    return years;
  }
};

}  // namespace drovel::test

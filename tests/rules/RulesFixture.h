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
};

}  // namespace drovel::test

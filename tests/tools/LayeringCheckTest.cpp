// The layering check over a small made-up tree: each rule, broken once,
// is named with its file and line; what the order allows passes.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "LayeringCheck.h"

namespace drovel::layering {
namespace {

namespace fs = std::filesystem;

// Each test writes a few source files under a temporary src folder and runs the check over them
// with the table from SetUp.
class LayeringCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // trees.
    root_ = fs::temp_directory_path() / ("layering-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a tree under the same name, and its files
    // would add findings.
    fs::remove_all(root_);
    // low <- mid <- high <- top; "High" slots are filled by high.
    table_.BuildsOn = {{"low", {}}, {"mid", {"low"}}, {"high", {"mid"}}, {"top", {"high"}}};
    table_.SlotOwners = {{"High", "high"}};
  }
  void TearDown() override { fs::remove_all(root_); }

  // The stream is a temporary that closes at the end of its statement, so the file is complete on
  // disk before Check reads it.
  void Write(const std::string& file, const std::string& text) {
    const fs::path path = root_ / "src" / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::vector<std::string> Check() { return CheckLayering(root_ / "src", table_); }

  fs::path root_;
  TLayeringTable table_;
};

TEST_F(LayeringCheck, WhatTheOrderAllowsPasses) {
  Write("low/a.h", "#pragma once\n");
  Write("mid/b.cpp", "#include \"low/a.h\"\n#include \"mid/b.h\"\n#include <QtCore/QString>\n");
  // high lists only mid, yet may include low, because what mid builds on counts too. The slot
  // named in the comment must not be taken for a call.
  Write("high/c.cpp", "#include \"low/a.h\"\n// HighSlots.Do() named in a comment\n");
  // The owner of a slot may assign it; only calling it from there is a breach.
  Write("high/install.cpp", "void Install() { HighSlots.Do = [] {}; }\n");
  // mid lies below high and cannot call it directly, so handing the slot to CallUp and comparing
  // it with nullptr both pass.
  Write("mid/calls.cpp", "void F() { CallUp(HighSlots.Do); if (HighSlots.Do == nullptr) {} }\n");
  // Files in a ui folder may include form headers and widget headers, which are breaches in the
  // logic files of the next test.
  Write("high/ui/form.cpp", "#include \"mid/ui/x.h\"\n#include \"high/ui/form.h\"\n#include <QtWidgets/QWidget>\n");
  // The table has no subsystem named other, so this include breaks no rule.
  Write("top/d.cpp", "#include \"other/free.h\"\n");
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(LayeringCheck, EachBreachIsNamedWithItsFileAndLine) {
  Write("mid/up.cpp", "#include \"low/a.h\"\n#include \"high/c.h\"\n");
  Write("mid/form.cpp", "#include \"mid/ui/view.h\"\n");
  // Being in a ui folder lifts the ban on form headers but not the order of the subsystems: mid
  // still may not reach up to top.
  Write("mid/ui/view.cpp", "#include \"top/ui/w.h\"\n");
  Write("low/widget.h", "#pragma once\n#include <QtGui/QColor>\n");
  Write("high/self.cpp", "\nint F() { return CallUpOr(HighSlots.Count, 0); }\n");
  // top does not own the slot but builds on high, so it too must call directly.
  Write("top/linked.cpp", "void G() { HighSlots.Do(); }\n");
  const std::vector<std::string> expected = {
      "src/high/self.cpp:2: calls HighSlots.Count, a slot of high, which high links: call it directly",
      "src/low/widget.h:2: a logic file includes a widget header",
      "src/mid/form.cpp:1: a logic file includes the form header \"mid/ui/view.h\"",
      "src/mid/ui/view.cpp:1: mid includes \"top/ui/w.h\" of top, which mid does not build on",
      "src/mid/up.cpp:2: mid includes \"high/c.h\" of high, which mid does not build on",
      "src/top/linked.cpp:1: calls HighSlots.Do, a slot of high, which top links: call it directly",
  };
  std::vector<std::string> found = Check();
  // The expected list is in sorted order, so the test does not depend on the order in which the
  // files are visited.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
}

TEST(LayeringTable, ArgumentsAreReadOrRefused) {
  TLayeringTable table;
  std::string reason;
  EXPECT_TRUE(ParseTableArgument("--subsystem", "reports:rules,racks", table, reason));
  // Nothing after the colon is valid and means a subsystem that builds on no other.
  EXPECT_TRUE(ParseTableArgument("--subsystem", "common:", table, reason));
  EXPECT_TRUE(ParseTableArgument("--slots", "Guide=guide", table, reason));
  EXPECT_EQ(table.BuildsOn["reports"], (std::vector<std::string>{"rules", "racks"}));
  EXPECT_TRUE(table.BuildsOn["common"].empty());
  EXPECT_EQ(table.SlotOwners["Guide"], "guide");
  // Refused are a value without its separator, a slot with an empty name and an unknown option.
  for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
           {"--subsystem", "nocolon"}, {"--slots", "Guide"}, {"--slots", "=guide"}, {"--other", "x"}}) {
    EXPECT_FALSE(ParseTableArgument(option, value, table, reason)) << option << " " << value;
    EXPECT_FALSE(reason.empty());
  }
}

}  // namespace
}  // namespace drovel::layering

#pragma once
// A main form with the folders settled and every upcall recorded, so that
// the scheduler and the lifecycle can be driven tick by tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mainwindow/DoMain.h"
#include "mainwindow/ui/DoMainForm.h"
#include "mainwindow/ui/fMAIN.h"

namespace drovel::test {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs ticks of Timer1 and returns the calls recorded during them.
  void Tick(int count = 1);
  // The tick (counted from the first Tick call) on which a call was recorded; -1 when never.
  int TickOf(const std::string& call) const;
  int CountOf(const std::string& call) const;

  std::unique_ptr<TMainForm> Form;
  int TickNumber = 0;
  std::vector<std::pair<int, std::string>> Calls;
};

}  // namespace drovel::test

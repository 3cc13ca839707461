#include <gtest/gtest.h>

#include <QTimer>

#include <stdexcept>

#include "TestSupport.h"
#include "common/DoConfirm.h"
#include "common/GuideSlots.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/RulesSlots.h"
#include "common/Slots.h"
#include "common/Utils.h"

namespace drovel {
namespace {

TEST(Slots, TheStartupLogNamesTheSlotsStillEmptyByOwner) {
  SlotsReset();
  GuideSlots.RefInitData = [](const std::string&) {};
  LogReset();
  SlotsLogEmpty();
  EXPECT_TRUE(test::RunLogWrote("Slots still empty (rules): IOBodrelSearch IOBodrelFindNext"));
  EXPECT_TRUE(test::RunLogWrote("Slots still empty (guide): RefRegionWithoutCountry"));
  EXPECT_TRUE(test::RunLogWrote("Slots still empty (pages): IniBuildSampleBodrel"));
  EXPECT_FALSE(test::RunLogWrote(" RefInitData"));

  SlotsReset();
  EXPECT_FALSE(GuideSlots.RefInitData);
  EXPECT_EQ(CallUpOr(RulesSlots.IOBodrelEstimateMatchCount, -1), -1);
}

// An exception that escapes the message loop is never taken for a normal
// end: it is logged, the user is told, and the program ends with a failure.
TEST(MessageLoop, AnEscapedExceptionIsLoggedReportedAndFails) {
  struct TCase {
    std::function<int()> Loop;
    int Result;
    const char* Logged;
  };
  const TCase cases[] = {
      {[]() -> int { throw std::runtime_error("grid index 7 out of range"); }, 1,
       "Unhandled exception: grid index 7 out of range"},
      {[]() -> int { throw 42; }, 1, "Unhandled exception: an unknown exception"},
      {[] { return 0; }, 0, nullptr},
      {[] { return 3; }, 3, nullptr},
  };
  for (const TCase& c : cases) {
    LogReset();
    if (c.Logged) test::Dialogs().Expect("could not handle and must close", mrOk);
    EXPECT_EQ(IniRunMessageLoop(c.Loop), c.Result);
    if (c.Logged) {
      EXPECT_TRUE(test::RunLogWrote(c.Logged)) << c.Logged;
    }
  }
}

// An exception escaping a handler while a long operation pumps the
// window's messages ends the program as one escaping the loop would, and
// the run log says what was running.
TEST(MessagePump, AnEscapedExceptionIsReportedAndEndsTheProgram) {
  LogReset();
  MainStatusLine = "Sorting the bodrel";
  QTimer::singleShot(0, [] { throw std::runtime_error("a handler failed"); });
  test::Dialogs().Expect("could not handle and must close", mrOk);
  UtilProcessMessages(true);
  EXPECT_TRUE(test::RunLogWrote("Exception while Sorting the bodrel: a handler failed"));
  EXPECT_TRUE(UtilAppTerminating());
}

}  // namespace
}  // namespace drovel

// The exit command and the progress displays as the main window runs them.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

#include "common/DoConfirm.h"
#include "common/Main.h"
#include "MainWindowFixture.h"
#include "common/Neighbours.h"
#include "common/Progress.h"
#include "TestSupport.h"
#include "common/Utils.h"

using namespace drovel;
using namespace drovel::test;

namespace {

using MainWindowServices = MainWindowTest;

// rfind with start position 0 can match only at the very beginning, so this is a starts-with test.
// The result is signed because -1 stands for no match; with several matches the first index is
// returned.
long IndexOfPrefix(const std::vector<std::string>& texts, const std::string& prefix) {
  auto it = std::find_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
  return it == texts.end() ? -1 : it - texts.begin();
}

TEST_F(MainWindowServices, ExitStoppedAtTheSaveQuestionClosesNothing) {
  MainReady = true;
  // Edit state 2 is what brings up the save question here. The answer has to be queued before the
  // exit command, which shows the question while it runs.
  MainBodrelEditState = 2;
  Dialogs().Expect("Do you want to save these changes before you exit?", mrCancel);
  DoMainFileExit();
  EXPECT_EQ(IndexOfPrefix(LoggedTexts(), "> Close Query"), -1);
  EXPECT_EQ(CountOf("WebWaitForQueue"), 0);
  EXPECT_TRUE(MainReady);
  EXPECT_FALSE(UtilAppTerminating());
}

TEST_F(MainWindowServices, ExitAsksFirstThenClosesAndEnds) {
  MainReady = true;
  MainBodrelEditState = 2;
  Dialogs().Expect("Do you want to save these changes before you exit?", mrNo);
  DoMainFileExit();
  std::vector<std::string> log = LoggedTexts();
  long question = IndexOfPrefix(log, "ConfirmYesNo: Displayed Wine has not yet been saved!");
  long query = IndexOfPrefix(log, "> Close Query");
  // Both indexes must be known to be found before they are compared: a missing question would be
  // -1, which is less than any real index, and the order check below would pass without proof.
  ASSERT_NE(question, -1);
  ASSERT_NE(query, -1);
  EXPECT_LT(question, query);
  EXPECT_EQ(log.back(), "CLOSE");
  // Twice around the bodrel's close at exit, once by the window itself.
  EXPECT_EQ(CountOf("WebWaitForQueue"), 3);
  EXPECT_FALSE(MainReady);
  EXPECT_TRUE(UtilAppTerminating());
}

TEST_F(MainWindowServices, TheProgressRunDrivesTheBottomBar) {
  MainReady = true;
  MainProgressBarInit(9, 0, 200, "Sorting", "Sorting Records", true);
  EXPECT_FALSE(Form->MainProgressBar->isHidden());
  EXPECT_EQ(Form->MainProgressBar->maximum(), 200);
  EXPECT_EQ(Form->MainProgressBar->toolTip(), "Sorting Records");
  EXPECT_EQ(Form->StatusBarProgress->currentMessage(), " Sorting");
  MainProgressBarStep(9, 120, true);
  EXPECT_EQ(Form->MainProgressBar->value(), 120);
  MainProgressBarDone(9, true);
  EXPECT_TRUE(Form->MainProgressBar->isHidden());
  EXPECT_EQ(Form->StatusBarProgress->currentMessage(), "");
}

TEST_F(MainWindowServices, ResumingAPausedValueUpdateKeepsTheStorageDepth) {
  KVLThreadRunning = true;
  MainValueRetrievalProgress(3);
  // The depth is set to a known value before the updates, so the check after the click shows that
  // pausing and resuming leave it at 1. The 301 calls are enough to bring the resume button up.
  TraceDepth = 1;
  for (int i = 0; i < 301; ++i) MainShowWineValuesProgress();
  EXPECT_FALSE(Form->MainButtonResumeKVLUpdate->isHidden());
  Form->MainButtonResumeKVLUpdate->click();
  EXPECT_TRUE(Form->MainButtonResumeKVLUpdate->isHidden());
  EXPECT_EQ(TraceDepth, 1);
  EXPECT_EQ(MainValueUpdateStall, 0);
}

}  // namespace

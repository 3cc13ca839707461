/*
 * Runs IniInitialiseVariables once against a prepared program folder and checks what it leaves
 * behind. The day text follows the fixed clock, the two search sites land in SearchSiteList, and
 * the old Drovel.ini moves to ConfigFolder with its text unchanged.
 */
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/Init.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "TestSupport.h"

namespace drovel {
namespace {

using test::ReadFile;
using test::RunLogWrote;
using test::WriteFile;

TEST(InitFiles, LoadsTheSearchSitesAndMovesOldSettings) {
  DateSetClockForTests(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
  const std::string program = UtilProgramFolderOverride;
  WriteFile(program + "Ref/DROVELSEARCHWWW.CSV",
            "Google,\"https://www.google.com/search?q=[words]\"\r\nWine&#43;Search,https://example.com/?q=[words]\r\n");
  WriteFile(program + "Ref/Drovel.ini", "[Program]\r\nCreate Sample Bodrel=N\r\nOld Key=3\r\n[Reference]\r\nRun=3\r\n");
  // The list is shared state, so sites left in it earlier could upset the count of two.
  SearchSiteList.clear();

  IniInitialiseVariables();

  EXPECT_EQ(TodayText, "15 Dec 2026");
  ASSERT_EQ(SearchSiteList.size(), 2u);
  EXPECT_EQ(SearchSiteList[1], "Wine&#43;Search,https://example.com/?q=[words]");
  EXPECT_TRUE(RunLogWrote("Init: Loaded " + program + "Ref/DROVELSEARCHWWW.CSV"));

  EXPECT_EQ(IniRunCount, 3) << "the moved file is the one read";
  EXPECT_FALSE(FirstRun);
  EXPECT_EQ(ReadFile(ConfigFolder + "Drovel.ini"),
            "[Program]\r\nCreate Sample Bodrel=N\r\nOld Key=3\r\n[Reference]\r\nRun=3\r\n");
  EXPECT_FALSE(FileExists(program + "Ref/Drovel.ini"));
  EXPECT_TRUE(RunLogWrote("Init: " + program + "Ref/Drovel.ini deleted "));
  // Lets go of the fixed time, which would otherwise reach later tests in the same process.
  DateSetClockForTests(std::nullopt);
}

}  // namespace
}  // namespace drovel

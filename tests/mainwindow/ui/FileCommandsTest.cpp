#include <gtest/gtest.h>

#include <filesystem>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/Main.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "common/TextFiles.h"
#include "common/Utils.h"

namespace drovel {
namespace {

using test::Dialogs;
using test::ReadFile;
using test::TestRoot;
using test::WriteFile;

class FileCommands : public test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    IniInitFieldNames();
    IniDefaultUserFieldCaptions();
    CreateSampleBodrel = "N";
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
    bodrel = BodrelsFolder + "Home.bxt";
    MainFileDialogHook = [this](const TMainFileDialog& dialog) {
      dialogs.push_back(dialog.Title);
      return answer;
    };
  }
  void TearDown() override {
    MainFileDialogHook = nullptr;
    MainWindowTest::TearDown();
  }
  // Home.bxt holds one wine and is open.
  void OpenHome() {
    TBodrel r = BlankBodrel;
    r.RecordID = 1;
    r.Wine.Names = {"Hill", "Reserve", "Shiraz", "AUS Barossa"};
    r.Data.Qty = 2;
    BodrelLines = {StrEncodeLine(IOBodrelFieldHeaderLine()),
                   StrEncodeLine(IOBodrelRecordToCsvLine(bodrel, r, RecordLineFieldIDs.data()))};
    OpenBodrelFile = BodrelFileName = bodrel;
    BodrelIsOpen = true;
    BodrelOpenFailed = false;
    BodrelFormatLetter = "C";
    BodrelChanged = true;
  }
  std::string bodrel, answer;
  std::vector<std::string> dialogs;
};

TEST_F(FileCommands, SaveWritesTheBodrelAndSaysSo) {
  OpenHome();
  DoMainSaveBodrel1Click();
  EXPECT_NE(ReadFile(bodrel).find("Hill"), std::string::npos);
  EXPECT_EQ(MainStatusLine, bodrel + " saved");
  EXPECT_FALSE(BodrelChanged);

  // While a save or a sort holds the lock the command only says so.
  MainLockEnter(MainSaveLock);
  Dialogs().Expect("", mrOk);
  DoMainSaveBodrel1Click();
  MainLockLeave(MainSaveLock);
  EXPECT_EQ(Dialogs().Shown.back().ReminderNumber, 85);
}

TEST_F(FileCommands, CloseSavesAndForgetsTheBodrel) {
  OpenHome();
  ActiveBodrel = bodrel;
  DoMainCloseBodrel1Click();
  EXPECT_FALSE(BodrelIsOpen);
  EXPECT_EQ(BodrelFileName, "");
  EXPECT_EQ(ActiveBodrel, "");
  EXPECT_NE(ReadFile(bodrel).find("Hill"), std::string::npos);
}

TEST_F(FileCommands, SaveAsTakesTheNewName) {
  OpenHome();
  answer = BodrelsFolder + "Copy.bxt";
  DoMainFileSaveAs();
  EXPECT_EQ(dialogs, std::vector<std::string>{"Save as Bodrel"});
  EXPECT_NE(ReadFile(answer).find("Hill"), std::string::npos);
  EXPECT_EQ(BodrelFileName, answer);
  EXPECT_EQ(RecentBodrels.front(), answer);
  EXPECT_EQ(MainStatusLine, answer + " saved");

  answer = BodrelsFolder + "My.Wines.bxt";
  Dialogs().Expect("You cannot have a decimal place", mrOk);
  DoMainFileSaveAs();
  EXPECT_FALSE(test::FileExists(answer));

  answer = BodrelsFolder + "www.cellar.bxt";
  Dialogs().Expect("Web Bodrel names can only contain Alpha-numeric characters.", mrOk);
  DoMainFileSaveAs();
  EXPECT_FALSE(test::FileExists(answer));

  // A cancelled dialog does nothing.
  answer.clear();
  DoMainFileSaveAs();
}

TEST_F(FileCommands, DeleteRefusesTheOpenBodrelAndRemovesAnother) {
  OpenHome();
  DoMainSaveBodrel1Click();
  answer = bodrel;
  Dialogs().Expect("It is the current open bodrel", mrOk);
  DoMainDeleteBodrelItemClick();
  EXPECT_TRUE(test::FileExists(bodrel));

  const std::string other = BodrelsFolder + "Other.bxt";
  WriteFile(other, "DrovelBodrel\r\n");
  WriteFile(BodrelsFolder + "Other.log", "log");
  answer = other;
  Dialogs().Expect("Pressing OK will PERMANANTLY remove " + other, mrOk);
  DoMainDeleteBodrelItemClick();
  EXPECT_FALSE(test::FileExists(other));
  EXPECT_FALSE(test::FileExists(BodrelsFolder + "Other.log"));
  // The bodrel that was open is open again.
  EXPECT_TRUE(BodrelIsOpen);
  EXPECT_EQ(OpenBodrelFile, bodrel);

  // Cancelled at the question: the file stays.
  WriteFile(other, "DrovelBodrel\r\n");
  Dialogs().Expect("Pressing OK will PERMANANTLY remove", mrCancel);
  DoMainDeleteBodrelItemClick();
  EXPECT_TRUE(test::FileExists(other));
}

TEST_F(FileCommands, NewRefusesBadNamesAndCreatesAGoodOne) {
  answer = BodrelsFolder + "My.Wines.bxt";
  Dialogs().Expect("You cannot have a decimal place", mrOk);
  DoMainFileNew();
  answer = BodrelsFolder + "Wine Clipboard.bxt";
  Dialogs().Expect("Sorry, you cannot create clipboard wines as a normal bodrel.", mrOk);
  DoMainFileNew();
  answer = BodrelsFolder + ".bxt";
  Dialogs().Expect("Your bodrel filename cannot be blank", mrOk);
  DoMainFileNew();
  EXPECT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(dialogs.front(), "Create a New Bodrel");

  answer = BodrelsFolder + "Cellar_2";
  DoMainFileNew();
  EXPECT_TRUE(test::FileExists(BodrelsFolder + "Cellar 2.bxt"));
  EXPECT_TRUE(test::FileExists(BodrelsFolder + "Cellar 2.log"));
}

TEST_F(FileCommands, TheWindowStaysWhenChangesCannotBeSaved) {
  OpenHome();
  WriteFile(bodrel + "/blocker", "x");
  Dialogs().Expect("Unable to save " + bodrel, mrOk);
  Dialogs().Expect("Unable to save " + bodrel, mrOk);
  Dialogs().Expect("Home.bxt could not be saved.", mrNo);
  bool canClose = true;
  DoMainFormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_FALSE(MainCloseRequested);
  EXPECT_TRUE(BodrelIsOpen);
  EXPECT_TRUE(BodrelChanged);
  std::filesystem::remove_all(bodrel);
}

}  // namespace
}  // namespace drovel

/*
 * Drives the autosave tick by hand and checks what it does to the countdowns, the files, the web
 * errors and the synchronisation queue. The fixture opens a changed bodrel that has no file on
 * disk yet, so the file's mere existence shows that a save took place.
 */
#include <gtest/gtest.h>

#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/OnlineSlots.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "StorageFixture.h"

namespace drovel {
namespace {

using test::Dialogs;

class Autosave : public test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    bodrel = BodrelsFolder + "Home.bxt";
    IniFileName = ConfigFolder + "Drovel.ini";
    test::WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
    OpenState(bodrel, {Wine("Hill", "Reserve", "Shiraz", 2, 10)});
    BodrelChanged = true;
    // Five minutes give the 300 seconds from which the tests expect the countdown to restart.
    IOBodrelAutosaveMinutes = "5";
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) IOBodrelAutosaveTick();
  }
  std::string bodrel;
};

TEST_F(Autosave, SavesWhenTheCountdownRunsOut) {
  // A start of 3 lasts through one tick and saves on the second; a start of 2, as used below, runs
  // out on the first.
  BodrelAutosaveSeconds = 3;
  Ticks(1);
  EXPECT_FALSE(test::FileExists(bodrel));
  Ticks(1);
  EXPECT_TRUE(test::FileExists(bodrel));
  EXPECT_TRUE(test::FileExists(TempFolder + "Local_Copy of Home.csv"));
  EXPECT_EQ(BodrelAutosaveSeconds, 300);
}

TEST_F(Autosave, WhatHoldsItBack) {
  BodrelAutosaveSeconds = 0;  // "Bodrel Autosave Minutes" 0
  Ticks(5);
  EXPECT_FALSE(test::FileExists(bodrel));

  BodrelAutosaveSeconds = 2;
  BodrelImporting = true;
  Ticks(5);
  // Five ticks would be more than enough to run out from 2, so the unchanged value shows that an
  // import freezes the countdown instead of just skipping the save.
  EXPECT_EQ(BodrelAutosaveSeconds, 2);
  BodrelImporting = false;

  MainLockEnter(MainSaveLock);
  Ticks(5);
  MainLockLeave(MainSaveLock);
  EXPECT_EQ(BodrelAutosaveSeconds, 2);
  EXPECT_TRUE(test::RunLogHolds("Main Save blocked"));

  // Switched off: the countdown runs, nothing is written.
  BodrelAutosaveEnabled = "N";
  Ticks(1);
  EXPECT_EQ(BodrelAutosaveSeconds, 300);
  EXPECT_FALSE(test::FileExists(bodrel));
  // The change still counts as unsaved, although the countdown has started again.
  EXPECT_TRUE(BodrelChanged);
  BodrelAutosaveEnabled.clear();
}

TEST_F(Autosave, WebErrorsOnePerTickAndTheSynchronisation) {
  // With autosave off, the ticks are left with the web errors. The message shown is the text after
  // the fifth comma, and the third tick has no dialog to expect.
  BodrelAutosaveSeconds = 0;
  WebErrorList = {"a,b,c,d,e,First problem", "a,b,c,d,e,Second problem"};
  Dialogs().Expect("Error while communicating via the internet : First problem", mrOk);
  Ticks(1);
  Dialogs().Expect("Second problem\r\n\r\nPlease try again later", mrOk);
  Ticks(1);
  Ticks(1);

  std::vector<std::string> queued;
  OnlineSlots.WebQueueCommand = [&](const std::string& command, const std::string& file, const std::string&) {
    queued.push_back(command + " " + file);
  };
  // A countdown of 2 runs out in one tick, which queues a single SYNC for the open bodrel and
  // starts again from 60.
  BodrelSyncCountdown = 2;
  Ticks(1);
  EXPECT_EQ(queued, std::vector<std::string>{"SYNC " + bodrel});
  EXPECT_EQ(BodrelSyncCountdown, 60);
}

}  // namespace
}  // namespace drovel

/*
 * Builds a main form whose outgoing calls land in a list, and takes it down again. SetUp settles
 * the folders before writing the country file into one of them, then fills the slots, runs the
 * initialization and creates the form; TearDown undoes the last three in reverse. Tick numbers the
 * timer calls, and the recorders stamp that number on each entry for TickOf and CountOf to search.
 */
#include "MainWindowFixture.h"

#include "bodrel/BodrelIO.h"
#include "common/Init.h"
#include "TestSupport.h"
#include "common/OnlineSlots.h"
#include "common/PagesSlots.h"
#include "common/RacksSlots.h"
#include "common/RulesSlots.h"
#include "common/Utils.h"

namespace drovel::test {

void MainWindowTest::SetUp() {
  IniSetDates();
  UtilSetProgramPaths();
  UtilSetDataFolders();
  WriteFile(RefFolder + "COUNTRY.TXT", "Australia,AUS,1.0\r\n\"United States\",USA,1.0\r\n");
  // Each slot gets a copy that points back to this fixture, so the slots must not be called once
  // it is gone.
  auto record = [this](const std::string& name) { Calls.emplace_back(TickNumber, name); };
  OnlineSlots.WebStartThread = [record] { record("WebStartThread"); };
  PagesSlots.MainInfoContributeCheck = [record] { record("ContributeCheck"); };
  OnlineSlots.WebUpdateStartupCheck = [record] { record("UpdateCheck"); };
  RacksSlots.DoScanTick = [record] { record("ScanTick"); };
  RacksSlots.DoScanProcessServerFiles = [record] { record("ScanFiles"); };
  RulesSlots.DoRuleRefreshDialog = [record](bool) { record("RuleRefresh"); };
  PagesSlots.MainReadBodrelPage = [record](bool) { record("ReadBodrelPage"); };
  PagesSlots.MainReadAddWinePage = [record](bool) { record("ReadAddWinePage"); };
  OnlineSlots.DoWebWaitForQueue = [record] { record("WebWaitForQueue"); };
  OnlineSlots.KVLThreadTick = [record] { record("KVLThreadTick"); };
  BodrelInstallSlots();
  DoMainInitialization();
  Form = std::make_unique<TMainForm>();
}

void MainWindowTest::TearDown() {
  Form.reset();
  DoMainFinalization();
  SlotsReset();
}

void MainWindowTest::Tick(int count) {
  for (int i = 0; i < count; ++i) {
    // Raised before the timer routine, so the first tick is 1 and calls recorded before any tick
    // carry 0.
    ++TickNumber;
    DoMainTimer1Timer();
  }
}

int MainWindowTest::TickOf(const std::string& call) const {
  for (const auto& [tick, name] : Calls) {
    if (name == call) return tick;
  }
  return -1;
}

int MainWindowTest::CountOf(const std::string& call) const {
  int n = 0;
  for (const auto& entry : Calls) n += entry.second == call;
  return n;
}

}  // namespace drovel::test

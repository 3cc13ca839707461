/*
 * Runs the main window's start, timer and shutdown in a test, with the calls into other parts
 * replaced by recorders. SetUp fills Upcalls before initialization, so calls made while starting
 * are noted too. Tick then drives the timer by hand, and TickOf and CountOf answer from the list
 * of calls. TearDown goes the other way: form, finalization, then the upcalls.
 */
#include "MainWindowFixture.h"

#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "TestSupport.h"
#include "common/Upcalls.h"
#include "common/Utils.h"

namespace drovel::test {

void MainWindowTest::SetUp() {
  IniSetDates();
  UtilSetProgramPaths();
  UtilSetDataFolders();
  WriteFile(RefFolder + "COUNTRY.TXT", "Australia,AUS,1.0\r\n\"United States\",USA,1.0\r\n");
  auto record = [this](const std::string& name) { Calls.emplace_back(TickNumber, name); };
  Upcalls.WebStartThread = [record] { record("WebStartThread"); };
  Upcalls.MainInfoContributeCheck = [record] { record("ContributeCheck"); };
  Upcalls.WebUpdateStartupCheck = [record] { record("UpdateCheck"); };
  Upcalls.DoScanTick = [record] { record("ScanTick"); };
  Upcalls.DoScanProcessServerFiles = [record] { record("ScanFiles"); };
  Upcalls.DoRuleRefreshDialog = [record](bool) { record("RuleRefresh"); };
  Upcalls.MainReadBodrelPage = [record](bool) { record("ReadBodrelPage"); };
  Upcalls.MainReadAddWinePage = [record](bool) { record("ReadAddWinePage"); };
  Upcalls.AddWineGridSelectFilterNextTick = [record] { record("AddWineGridFilter"); };
  Upcalls.DoWebWaitForQueue = [record] { record("WebWaitForQueue"); };
  Upcalls.KVLThreadTick = [record] { record("KVLThreadTick"); };
  DoMainInitialization();
  Form = std::make_unique<TMainForm>();
}

void MainWindowTest::TearDown() {
  Form.reset();
  DoMainFinalization();
  // The recorders hold a pointer to this fixture, so they are dropped after the last code that may
  // call them.
  Upcalls = TUpcalls{};
}

void MainWindowTest::Tick(int count) {
  for (int i = 0; i < count; ++i) {
    // Counted up before the timer runs, so a call is filed under the tick that made it.
    ++TickNumber;
    DoMainTimer1Timer();
  }
}

// Gives the tick of the first such call, or -1 when there was none.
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

#pragma once
// Scanning without its form: the wine pages of the pages fixture, a form
// whose fields live in a map, the scan state reset, the batch folders of
// the test, and bodrel files of tagged wines.
#include <map>
#include <string>
#include <vector>

#include "../pages/PagesFixture.h"
#include "RacksFixture.h"
#include "bodrel/BodrelCopy.h"
#include "bodrel/BodrelSave.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "racks/DoScan.h"

namespace drovel::test {

class ScanTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    RacksInstallSlots();
    ScanQueue.clear();
    ScanQueueDone = 0;
    ScanLog.clear();
    ScanProgress = TScanProgress();
    ScanFormOpen = true;
    ScanTestOnly = false;
    ScanTagsRacksAllowed = true;
    MultiBodrels.clear();
    MultiBodrelEnabled.clear();
    MainScanFilesCountdown = MainScanTickCountdown = 0;
    ScanView = TScanView();
    ScanView.Text = [this](const std::string& n) { return Form[n].Text; };
    ScanView.SetText = [this](const std::string& n, const std::string& t) { Form[n].Text = t; };
    ScanView.Checked = [this](const std::string& n) { return Form[n].Checked; };
    ScanView.SetChecked = [this](const std::string& n, bool c) { Form[n].Checked = c; };
    ScanView.Enabled = [this](const std::string& n) { return Form[n].Enabled; };
    ScanView.SetEnabled = [this](const std::string& n, bool e) { Form[n].Enabled = e; };
    ScanView.SetVisible = [this](const std::string& n, bool v) { Form[n].Visible = v; };
    ScanView.SetHint = [this](const std::string& n, const std::string& h) { Form[n].Hint = h; };
    ScanView.SetItems = [this](const std::string& n, const TStrList& i) { Form[n].Items = i; };
    ScanView.SetFocus = [this](const std::string& n) { FormFocus = n; };
    ScanView.SetCaption = [this](const std::string& c) { Caption = c; };
    ScanView.Close = [this] { Closed = true; };
    UtilForceFolder(ServerFolder);
  }
  void TearDown() override {
    ScanView = TScanView();
    ScanFormOpen = false;
    ScanQueue.clear();
    ScanLog.clear();
    PagesTest::TearDown();
  }

 public:
  // A wine whose bottles carry the tags (one bottle each), with the SKU.
  static TBodrel Tagged(const std::string& winery, const std::string& tags, const std::string& sku = "") {
    TStrList list;
    StrSplitToList(',', tags, list);
    TBodrel r = Wine(winery, "Reserve", "Shiraz", int(list.size()), 10);
    r.Data.Tags = tags;
    r.Data.RackNames = r.Data.RackCols = r.Data.RackRows = std::string();
    r.Data.SKU = sku;
    return r;
  }
  static int Stock(int n) { return Stored(n).Data.Qty; }

  // Writes the bodrel file and makes it the open bodrel.
  static void OpenFile(const std::string& path, const std::vector<TBodrel>& records) {
    RacksTest::WriteBodrelFile(path, records, {});
    ASSERT_TRUE(BodrelUserOpenBodrel(path));
  }
  // The stock of record n of a bodrel file as stored on disk.
  static int FileStock(const std::string& path, int n) {
    const std::shared_ptr<const TBodrelCopy> copy = IOBodrelCopyOf(path, false);
    if (!copy || n > copy->RecordCount()) return -1;
    TBodrel r = BlankBodrel;
    IOBodrelCopyRecord(*copy, n, r);
    return r.Data.Qty;
  }

  static void Queue(const std::string& tag) {
    TBodrel r = BlankBodrel;
    IOBodrelSetField(std::string(), r, fid::Tag, tag);
    DoScanEnqueue(std::string(), r, "Drovel");
  }
  static void WorkQueue() {
    while (ScanQueueDone < int(ScanQueue.size())) DoScanProcessQueue();
  }

  static std::string Input() { return ServerFolder + "Drovel.txt"; }
  static std::string Working() { return ServerFolder + "Droveling.txt"; }
  static std::string Results() { return ProcessedFolder + "Droveled.txt"; }

  std::map<std::string, TFakeControl> Form;
  std::string FormFocus, Caption;
  bool Closed = false;
};

}  // namespace drovel::test

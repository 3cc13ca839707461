// Arbitrary bytes as a batch file of codes, worked by one pass against a
// small bodrel of tagged wines with SKUs; and every line of them read as a
// line of the scan queue. A pass writes one result line per code, leaves
// no input behind and never takes a stock below 0; a queue line read and
// written again reads back as the same tag and action.
#include <cstdint>

#include "FuzzSupport.h"
#include "bodrel/BodrelFields.h"
#include "common/Main.h"
#include "common/SettingsBodrel.h"
#include "racks/DoScan.h"
#include "racks/RacksInstall.h"
#include "rules/DoRule.h"

using namespace drovel;

namespace {

TStrList Records() {
  TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  const char* tags[] = {"0012,T2", "T3", ""};
  const char* skus[] = {"S1", "T3", "S1"};
  for (int i = 1; i <= 3; ++i) {
    TBodrel r = BlankBodrel;
    r.RecordID = int16_t(i);
    r.Wine.Names = {"Winery " + std::to_string(i), "Label", "Shiraz", "AUS Barossa"};
    r.Wine.TypeBits = TypeRed;
    r.Data.Tags = tags[i - 1];
    r.Data.SKU = skus[i - 1];
    r.Data.Qty = int16_t(i == 1 ? 2 : 1);
    lines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine("", r, RecordLineFieldIDs.data())));
  }
  return lines;
}

void QueueLineReadsBack(const std::string& line) {
  TBodrel first, second, third;
  std::string action, again, last;
  DoScanParseQueueLine(line, first, action);
  DoScanParseQueueLine(DoScanQueueLine("", first, action), second, again);
  DoScanParseQueueLine(DoScanQueueLine("", second, again), third, last);
  if (again != last || IOBodrelGetField("", second, fid::Tag) != IOBodrelGetField("", third, fid::Tag))
    fuzz::Broken("a queue line does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  RulesInstallSlots();
  RacksInstallSlots();
  ServerFolder = fuzz::Folder() + "Server/";
  ProcessedFolder = ServerFolder + "Processed/";
  UtilForceFolder(ServerFolder);
  UtilForceFolder(ProcessedFolder);
  ScanFormOpen = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::string file = fuzz::Folder() + "Scan.bxt";
  if (!FileExists(file)) FileWriteText(file, "");
  fuzz::ForgetOpenBodrel();
  BodrelLines = Records();
  OpenBodrelFile = BodrelFileName = file;
  BodrelIsOpen = true;
  BodrelOpenFailed = false;
  ScanLog.clear();

  const std::string results = ProcessedFolder + "Droveled.txt";
  FileDeleteIfExists(results);
  FileDeleteIfExists(ServerFolder + "Droveling.txt");
  fuzz::WriteBytes(ServerFolder + "Drovel.txt", bytes.data(), bytes.size());
  DoScanProcessServerFiles();

  if (FileExists(ServerFolder + "Drovel.txt") || FileExists(ServerFolder + "Droveling.txt"))
    fuzz::Broken("a worked batch file was left");
  std::string written;
  FileReadBytes(results, written);
  if (FileSplitLines(written).size() != FileSplitLines(bytes).size()) fuzz::Broken("not one result line per code");
  for (int n = 1; n <= 3; ++n) {
    TBodrel r;
    IOBodrelReadRecord("", r, n);
    if (r.Data.Qty < 0) fuzz::Broken("a stock went below 0");
  }

  for (const std::string& line : FileSplitLines(bytes)) QueueLineReadsBack(line);
  QueueLineReadsBack(bytes);
  fuzz::ForgetOpenBodrel();
  return 0;
}

// Arbitrary bytes opened as a bodrel, a bottle taken out, saved with its
// log and opened again: the records read back are those that were saved
// (but the ones whose names the first open trimmed to nothing, which an
// open removes), and nothing of the save is left beside the files. Every
// dialog is answered at once (a damaged bodrel is repaired).
#include <cstdint>

#include "bodrel/BodrelIO.h"
#include "common/ListFile.h"
#include "common/TextFiles.h"
#include "FuzzSupport.h"
#include "racks/RacksInstall.h"

using namespace drovel;

namespace {

void Forget() {
  LogDropUnsavedEntries();
  LogCloseLogfile();
  fuzz::ForgetOpenBodrel();
}

// Every record as a read gives it, notes included.
std::vector<TBodrel> Records() {
  std::vector<TBodrel> records;
  TBodrel work;
  const int count = IOBodrelRecordCount("", work);
  for (int n = 1; n <= count; ++n) {
    TBodrel r;
    IOBodrelRecordFromLine("", r, n, true);
    records.push_back(r);
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  RacksInstallSlots();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Forget();
  const std::string file = fuzz::Folder() + "input.bxt";
  const std::string folder = fuzz::Folder();
  for (const char* side : {"input.lok", "input.log", "Prewrite input.bxt", "Previous input.bxt", "Prewrite input.log",
                           "Previous input.log", "input.bxt.damaged"}) {
    FileDeleteIfExists(folder + side);
  }
  FileDeleteIfExists(LogFileName());
  fuzz::WriteBytes(file, reinterpret_cast<const char*>(data), size);

  if (!BodrelUserOpenBodrel(file) || IOBodrelIsReadOnly()) return 0;
  TBodrel work;
  if (IOBodrelRecordCount("", work) > 0) {
    TBodrel record, changed;
    IOBodrelReadRecord("", record, 1);
    changed = record;
    changed.Data.Qty = int16_t(changed.Data.Qty > 0 ? changed.Data.Qty - 1 : 1);
    IOBodrelModifyRecord("", changed, 1, record, "", "*", false);
  }
  IOBodrelSetChanged();
  if (!IOBodrelSave(true) || BodrelChanged) return 0;
  std::vector<TBodrel> saved = Records();
  std::erase_if(saved, [](const TBodrel& r) {
    const TWineStrings& names = r.Wine.Names;
    return names.Winery.empty() && names.Label.empty() && names.Variety.empty() && names.Region.empty();
  });
  for (size_t i = 0; i < saved.size(); ++i) saved[i].RecordID = int16_t(i + 1);
  const TStrList savedLog = LogLines;

  Forget();
  if (!BodrelUserOpenBodrel(file)) fuzz::Broken("a saved bodrel did not open");
  if (Records() != saved) fuzz::Broken("the records read back are not those saved");
  if (LogLines.size() != savedLog.size()) fuzz::Broken("the log read back lost or gained entries");
  for (const char* side : {"Prewrite input.bxt", "Previous input.bxt", "Prewrite input.log", "Previous input.log"}) {
    if (FileExists(folder + side)) fuzz::Broken("a side file of the save was left");
  }
  return 0;
}

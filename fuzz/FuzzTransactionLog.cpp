// Arbitrary bytes as the transaction log beside a small bodrel, and, after
// a line "=====", as the journal a save cut short left beside it: the
// open's completion or taking back of that save, the conversion of an old
// log and the pruning, reading the entries, the monthly totals, and a
// take-out saved with its entry. Every dialog is answered at once. A save
// that wrote the log leaves in it, read again, the lines it had in memory.
#include <cstdint>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/TextFiles.h"
#include "FuzzSupport.h"
#include "racks/RacksInstall.h"

using namespace drovel;

namespace {

const std::string Separator = "\n=====\n";
std::string BodrelBytes;

std::string Bodrel() { return fuzz::Folder() + "input.bxt"; }
std::string Log() { return fuzz::Folder() + "input.log"; }

// The lines as the file holds them once decoded, as a flush writes them.
TStrList AsWritten(const TStrList& lines) {
  TStrList out;
  for (const std::string& line : lines) {
    if (!line.empty()) out.push_back(StrDecodeLine(StrCsvTrimEnd(line)));
  }
  return out;
}

TStrList Decoded(const TStrList& lines) {
  TStrList out;
  for (const std::string& line : lines) out.push_back(StrDecodeLine(line));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  RacksInstallSlots();
  fuzz::WriteThreeWines(Bodrel());
  BodrelBytes = fuzz::ReadBack(Bodrel());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ForgetBodrelAndLog();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find(Separator);
  const std::string logBytes = input.substr(0, split);
  const std::string folder = fuzz::Folder();
  for (const char* side : {"input.lok", "Prewrite input.bxt", "Previous input.bxt", "Prewrite input.log",
                           "Previous input.log", "Prewrite input.log.unused", "input.bxt.damaged"}) {
    FileDeleteIfExists(folder + side);
  }
  FileDeleteIfExists(LogFileName());
  fuzz::WriteBytes(Bodrel(), BodrelBytes.data(), BodrelBytes.size());
  fuzz::WriteBytes(Log(), logBytes.data(), logBytes.size());
  if (split != std::string::npos) {
    const std::string journal = input.substr(split + Separator.size());
    fuzz::WriteBytes(folder + "Prewrite input.log", journal.data(), journal.size());
  }

  if (!BodrelUserOpenBodrel(Bodrel())) fuzz::Broken("the bodrel did not open");
  const int count = LogEntryCount(Bodrel());
  for (int n = 1; n <= count && n <= 200; ++n) {
    TBodrel entry;
    LogReadEntry(Bodrel(), entry, n);
  }
  TLogMonthTable table;
  LogMonthlyTotals('V', '-', table);
  LogOpenLogfile(Bodrel());

  TBodrel record, changed;
  IOBodrelReadRecord("", record, 2);
  changed = record;
  changed.Data.Qty = int16_t(changed.Data.Qty - 1);
  IOBodrelModifyRecord("", changed, 2, record, "", "*", false);
  IOBodrelSave(true);
  if (LogLoadedFileName.empty() || LogSavedCount != int(LogLines.size())) return 0;

  const TStrList written = AsWritten(LogLines);
  fuzz::ForgetBodrelAndLog();
  if (!LogOpenLogfile(Bodrel())) fuzz::Broken("the log written could not be read");
  if (Decoded(LogLines) != written) fuzz::Broken("the log read back is not what was written");
  if (FileExists(folder + "Prewrite input.log")) fuzz::Broken("a journal was left beside the log");
  return 0;
}

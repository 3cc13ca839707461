// Arbitrary bytes as the transaction log of a bodrel with an access password
// whose key is held: the input's own bytes (first byte even), or the
// program's own sealed log with the input's lines put between its lines
// (odd), so that sealed, damaged, plain and foreign lines meet the reader.
// The log takes only entries sealed with the bodrel's own key: every entry
// loaded is one the program wrote. The open never changes the log.
#include <cstdint>
#include <cstdio>
#include <set>

#include "bodrel/BodrelCipher.h"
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

std::string BodrelBytes;
TStrList SealedLines;              // the program's own log, as stored
std::set<std::string> OwnEntries;  // its entries, opened

std::string BodrelFile() { return fuzz::Folder() + "input.bxt"; }
std::string LogFile() { return fuzz::Folder() + "input.log"; }


}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  RacksInstallSlots();
  fuzz::WriteThreeWines(BodrelFile());
  if (!BodrelUserOpenBodrel(BodrelFile())) fuzz::Broken("the seed bodrel did not open");
  if (!IOBodrelSetAccessPassword("Fuzz Password 1")) fuzz::Broken("no password");
  for (int n = 1; n <= 3; ++n) fuzz::SetBottles(n, n);
  if (!IOBodrelSave(true)) fuzz::Broken("the save failed");
  for (size_t n = 1; n < LogLines.size(); ++n) OwnEntries.insert(StrCsvTrimEnd(LogLines[n]));
  IOBodrelClose();
  BodrelBytes = fuzz::ReadBack(BodrelFile());
  std::string name;
  StrListLoadSingle(LogFile(), name, SealedLines);
  SealedLines.insert(SealedLines.begin(), name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string bytes;
  if (data[0] & 1) {
    // The input's lines between the program's own.
    const TStrList planted = FileSplitLines(input);
    for (size_t n = 0; n < SealedLines.size() || n < planted.size(); ++n) {
      if (n < SealedLines.size()) bytes += SealedLines[n] + "\r\n";
      if (n < planted.size()) bytes += planted[n] + "\r\n";
    }
  } else {
    bytes = input;
  }
  fuzz::ForgetBodrelAndLog();
  fuzz::RemoveInputFiles();
  fuzz::WriteBytes(BodrelFile(), BodrelBytes.data(), BodrelBytes.size());
  fuzz::WriteBytes(LogFile(), bytes.data(), bytes.size());

  TBodrel work;
  if (!IOBodrelEnsureOpen(BodrelFile(), work, false)) fuzz::Broken("the bodrel did not open");
  if (LogLoadedFileName == LogFile()) {
    for (size_t n = 1; n < LogLines.size(); ++n) {
      if (LogLines[n].empty()) continue;
      if (!OwnEntries.count(LogLines[n])) {
        std::fprintf(stderr, "entry %zu: %s\n", n, LogLines[n].c_str());
        fuzz::Broken("an entry the program did not seal was taken");
      }
    }
  }
  if (fuzz::ReadBack(LogFile()) != bytes) fuzz::Broken("the open changed the log");
  return 0;
}

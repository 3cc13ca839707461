// Arbitrary bytes opened as a bodrel with an access password whose key is
// held: after a fixed header (first byte even) or as the whole file (odd),
// so that sealed lines, damaged sealed lines, lines of earlier builds and
// foreign headers all meet the open. The open never changes the file, never
// keeps a sealed line in memory, and reads nothing of a file whose key is not
// held.
#include <cstdint>
#include <cstdlib>

#include "bodrel/BodrelCipher.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/Logger.h"
#include "common/TextFiles.h"
#include "FuzzSupport.h"

using namespace drovel;

namespace {

// The stored hash of "Fuzz Password 1", fixed so that seeds stay valid.
const std::string Hash =
    "PBKDF2-SHA256:100000:0F1E2D3C4B5A69788796A5B4C3D2E1F0:"
    "08836E4F498A4F09D8BCD9039FD7F1BBAFB4C86A93C5E449A2E201B1B0BE8B56";

std::string HeaderLine() { return IOBodrelHeaderLine("", Hash) + "\r\n"; }

// A sealed bodrel of two wines, the part after the header line: a seed.
void WriteSeed(const char* path) {
  TStrList lines{IOBodrelFieldHeaderLine()};
  for (int i = 1; i <= 2; ++i) {
    TBodrel r = BlankBodrel;
    r.RecordID = int16_t(i);
    r.Wine.Names = {"Winery " + std::to_string(i), "Label", "Shiraz", "AUS Barossa"};
    r.Data.Qty = int16_t(i);
    lines.push_back(IOBodrelScrambleLine(i, IOBodrelRecordToCsvLine("", r, RecordLineFieldIDs.data()), Hash));
  }
  const TStrList log{BodrelLogSeeLogfile}, none;
  const std::string file = fuzz::Folder() + "seed.bxt";
  Str8ListsSaveToFile(file, 8, BodrelFileLists(IOBodrelHeaderLine("", Hash), lines, {&log, &none, &none, &none, &none, &none}),
                      ConfigSectionName, "[Program]\r\n");
  const std::string bytes = fuzz::ReadBack(file);
  const std::string rest = "\x02" + bytes.substr(bytes.find("\r\n") + 2);
  fuzz::WriteBytes(path, rest.data(), rest.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  if (!IOBodrelUnlockAccess(Hash, "Fuzz Password 1")) fuzz::Broken("the fixed password does not unlock");
  if (const char* seed = std::getenv("DROVEL_FUZZ_WRITE_SEED")) WriteSeed(seed);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string file = fuzz::Folder() + "input.bxt";
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string bytes = (data[0] & 1) ? rest : HeaderLine() + rest;
  fuzz::WriteBytes(file, bytes.data(), bytes.size());
  for (const char* side : {"input.lok", "input.log", "input.bxt.damaged"}) FileDeleteIfExists(fuzz::Folder() + side);
  FileDeleteIfExists(LogFileName());

  fuzz::ForgetOpenBodrel();

  TBodrel work;
  const bool opened = IOBodrelEnsureOpen(file, work, false);
  if (fuzz::ReadBack(file) != bytes) fuzz::Broken("the open changed the file");
  const std::string access = StrCsvGetItem(1, IOBodrelReadHeaderPasswords(file));
  if (opened && !IOBodrelAccessUnlocked(access)) fuzz::Broken("a bodrel opened without its key");
  if (!opened) {
    if (BodrelIsOpen || !BodrelLines.empty()) fuzz::Broken("a refused open kept lines");
    return 0;
  }
  for (size_t n = 1; n < BodrelLines.size(); ++n) {
    if (IOBodrelIsEncryptedText(BodrelLines[n])) fuzz::Broken("a sealed line stayed sealed in memory");
  }
  const int count = IOBodrelRecordCount("", work);
  for (int n = 1; n <= count && n <= 32; ++n) {
    TBodrel r;
    if (!IOBodrelReadRecord("", r, n)) fuzz::Broken("a record of an open bodrel could not be read");
  }
  return 0;
}

// Arbitrary bytes opened as a bodrel: the format checks, the sections, the
// consistency pass, damaged files, record reads and writes and the
// corruption check (encrypted lines have FuzzEncryptedBodrel). Every dialog
// is answered at once. The open never changes the file it reads, and what
// it keeps is consistent.
#include <cstdint>

#include "bodrel/BodrelIO.h"
#include "common/Logger.h"
#include "common/TextFiles.h"
#include "FuzzSupport.h"
#include "racks/RacksInstall.h"

using namespace drovel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  // The open enters every rack line and record into the rack occupancy.
  RacksInstallSlots();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::Folder() + "input.bxt";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteBytes(file, bytes.data(), bytes.size());
  FileDeleteIfExists(fuzz::Folder() + "input.lok");
  FileDeleteIfExists(file + ".damaged");
  FileDeleteIfExists(LogFileName());

  fuzz::ForgetOpenBodrel();

  const bool opened = BodrelUserOpenBodrel(file);
  if (fuzz::ReadBack(file) != bytes) fuzz::Broken("the open changed the file");
  if (!opened) {
    if (BodrelIsOpen || !BodrelLines.empty() || !OpenBodrelFile.empty()) fuzz::Broken("a refused open kept state");
    return 0;
  }
  TBodrel work;
  const int count = IOBodrelRecordCount("", work);
  if (count < 0 || size_t(count) + 1 != BodrelLines.size()) fuzz::Broken("record count and lines disagree");
  for (int n = 1; n <= count && n <= 64; ++n) {
    TBodrel r;
    if (!IOBodrelReadRecord("", r, n)) fuzz::Broken("a record of an open bodrel could not be read");
    if (r.RecordID != int16_t(n) && PendingRecord.Number != n) fuzz::Broken("a record kept another number");
    if (r.Data.Barcode.find('\'') != std::string::npos) fuzz::Broken("a barcode kept an apostrophe");
  }
  IOBodrelCheckCorruption();
  if (count > 0) {
    TBodrel r;
    IOBodrelReadRecord("", r, 1);
    r.Data.Qty = int16_t(r.Data.Qty + 1);
    IOBodrelWriteRecord("", r, 1, true);
    IOBodrelFlushPendingRecord();
    TStrList fields;
    IOBodrelReadLineFields(1, fields, false);
  }
  IOBodrelSetFieldHeader("", work);
  IOBodrelDeleteLastRecord("", work);
  if (fuzz::ReadBack(file) != bytes) fuzz::Broken("reading and changing records wrote the file");
  return 0;
}

// Arbitrary bytes as another bodrel file than the current one: the
// copy of its records, a search of it and the Add Wine grid's alternate
// rows. Every dialog is answered at once. The file is never changed,
// locked or opened as the bodrel.
#include <cstdint>

#include "bodrel/BodrelCopy.h"
#include "bodrel/BodrelIO.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "FuzzSupport.h"
#include "mainwindow/GridDisplay.h"
#include "rules/DoRule.h"
#include "rules/RecordSearch.h"

using namespace drovel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  RulesInstallSlots();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string openBefore = OpenBodrelFile;
  const std::string file = fuzz::Folder() + "other.bxt";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteBytes(file, bytes.data(), bytes.size());
  FileDeleteIfExists(fuzz::Folder() + "other.lok");
  IOBodrelForgetCopies();

  const std::shared_ptr<const TBodrelCopy> copy = IOBodrelCopyOf(file);
  if (copy) {
    if (copy->RecordCount() > BodrelCapacity) fuzz::Broken("a copy holds more than a bodrel can");
    for (int n = 0; n <= copy->RecordCount() + 1 && n <= 64; ++n) {
      TBodrel r;
      IOBodrelCopyRecord(*copy, n, r);
    }
  }
  TWineFilter filter = BlankFilter;
  TBodrel result;
  int matches = 0;
  IOBodrelFindNext(file, result, [&](TBodrel&) { ++matches; }, filter, 0, 100, 1, SearchSourceBodrel);
  AlternateBodrel = file;
  IOBodrelDisplayAlternateWines(BlankFilter, 50, &MainAddWineGrid());

  if (fuzz::ReadBack(file) != bytes) fuzz::Broken("reading the other file changed it");
  if (FileExists(fuzz::Folder() + "other.lok")) fuzz::Broken("the other file was locked");
  if (OpenBodrelFile != openBefore) fuzz::Broken("the open bodrel changed");
  return 0;
}

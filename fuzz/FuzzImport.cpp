// Arbitrary bytes imported as a CSV file of another program, a tab file
// and a backup, and counted as a restore counts a backup: every import
// ends, leaves no import running, and gives record lines of one line each
// within a bodrel's capacity.
#include <cstdint>

#include "FuzzSupport.h"
#include "bodrel/ListBodrel.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/Restore.h"
#include "common/SettingsBodrel.h"

using namespace drovel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  BodrelFileName = fuzz::Folder() + "input.bxt";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::Folder() + "input.csv";
  fuzz::WriteBytes(path, reinterpret_cast<const char*>(data), size);
  size_t lineEnds = 1;
  for (size_t i = 0; i < size; ++i) lineEnds += data[i] == '\n' || data[i] == '\r';

  for (const char* kind : {"CSV", "Tab", "RestoreCSV"}) {
    for (bool quiet : {true, false}) {
      TListBodrel list;
      // Everything but the configuration, which would rewrite the settings.
      list.ImportFromFile(path, kind, "YYYYYYYYYNYY", std::string(), 100, quiet);
      if (BodrelImporting) fuzz::Broken("an import still running");
      if (list.Count() > BodrelCapacity + 1) fuzz::Broken("more records than a bodrel holds");
      if (size_t(list.LastImport.DataLines) > lineEnds) fuzz::Broken("more data lines than lines");
      TStrList lines;
      list.ToCsvList(lines);
      for (const std::string& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos) fuzz::Broken("a record line of two lines");
      }
    }
  }
  const int count = DoRestoreCountRecords(path);
  if (count < 0 || size_t(count) > lineEnds) fuzz::Broken("a count beyond the file's lines");
  int scanned = 0;
  DoRestoreScan(path, scanned);
  if (scanned > count) fuzz::Broken("the options count more records than the count");
  fuzz::ForgetBodrelAndLog();
  fuzz::RemoveInputFiles();
  return 0;
}

// Arbitrary bytes as the shared winery details file, read into the details
// in memory, one winery's details set and the list saved: every line kept
// has a key, a file that could not be read is left as it was, and one that
// was read holds the list as memory has it after the save.
#include <cstdint>

#include "common/Countries.h"
#include "common/Csv.h"
#include "common/LineCodec.h"
#include "common/SettingsBodrel.h"
#include "common/Usefull.h"
#include "FuzzSupport.h"

using namespace drovel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  WineriesFolder = fuzz::Folder() + "Wineries/";
  BackupDirectory = fuzz::Folder() + "Backups";
  UtilForceFolder(WineriesFolder);
  CountryNames = {"Australia", "France"};
  CountryCodes = {"AUS", "FRA"};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string shared = IOBodrelWineriesFile();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteBytes(shared, bytes.data(), bytes.size());
  WineryDetailsLines.clear();
  WineryDetailsChanged = false;
  IOBodrelReadWineries();
  for (const std::string& line : WineryDetailsLines) {
    if (StrTrim(StrCsvGetItem(0, line)).empty()) fuzz::Broken("a line without a key was kept");
  }
  TBodrel wine = BlankBodrel;
  wine.Wine.Names.Winery = "Hill";
  wine.Wine.Names.Region = "AUS Barossa";
  IOBodrelSetWineryDetails("", wine, "Up the road\r\n+\\ \xE9", false);
  WineryDetailsChanged = true;
  IOBodrelSaveWineries();

  if (WineriesReadOnly) {
    if (fuzz::ReadBack(shared) != bytes) fuzz::Broken("an unreadable file was written");
    return 0;
  }
  const TStrList saved = WineryDetailsLines;
  WineryDetailsLines.clear();
  IOBodrelReadWineries();
  if (WineriesReadOnly) fuzz::Broken("the saved file did not read");
  // The file keeps the texts, not always their stored form ("+" comes back
  // as its entity).
  if (WineryDetailsLines.size() != saved.size()) fuzz::Broken("the saved file reads back other lines");
  for (size_t i = 0; i < saved.size(); ++i) {
    if (StrDecodeLine(WineryDetailsLines[i]) != StrDecodeLine(saved[i])) fuzz::Broken("a saved line reads back otherwise");
  }
  return 0;
}

// Arbitrary rack lines and record lines: racks read from their definition
// lines, labels parsed, the open bodrel's racks rebuilt from the records
// twice. What a rebuild writes reads back as the same rack, is never a
// line that an open would drop, and a second rebuild writes it again.
//
// Input: lines; those before a line "--" are rack lines, those after it
// record lines (without "--", every line is both).
#include <cstdint>
#include <cstdio>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackLabels.h"
#include "common/Csv.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/SettingsBodrel.h"
#include "common/TextFiles.h"
#include "FuzzSupport.h"
#include "racks/TRacks.h"

using namespace drovel;

namespace {

TStrList Lines(const std::string& bytes) {
  TStrList lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const TStrList lines = Lines(std::string(reinterpret_cast<const char*>(data), size));
  TStrList racks, records;
  bool split = false;
  for (const std::string& line : lines) {
    if (line == "--" && !split) {
      split = true;
      continue;
    }
    (split ? records : racks).push_back(line);
  }
  if (!split) records = racks;

  for (const std::string& line : racks) {
    TBodrelRack rack;
    rack.CSV2Rack(line);
    TRack shown;
    RackReadDefinitionLine(shown, line);
    RackLabelToIndex(line);
    TStrList items;
    StrCsvToList(line, items);
    for (const std::string& item : items) RackLabelToIndex(item);
    if (rack.GetRowCount() > RackSizeLimit || rack.GetColCount() > RackSizeLimit) fuzz::Broken("rack too large");
  }

  // The open bodrel: its file must exist for the rebuild.
  const std::string file = fuzz::Folder() + "Racks.bxt";
  if (!FileExists(file)) FileWriteText(file, "");
  RackLines = racks;
  BodrelLines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
  BodrelLines.insert(BodrelLines.end(), records.begin(), records.end());
  OpenBodrelFile = BodrelFileName = file;
  BodrelIsOpen = true;
  BodrelOpenFailed = false;
  PendingRecord = TPendingRecord();
  RackInvalidateCache();

  // The open's way in: the lines, then the records.
  BodrelRacksClear();
  for (const std::string& line : RackLines) BodrelRacksAddLine(line);
  for (int n = 1; n < int(BodrelLines.size()) && n <= 64; ++n) RackAddRecordLineToRackList(BodrelLines[size_t(n)], {});

  const TStrList first = RackGenerateRacklist("");
  for (const std::string& line : first) {
    if (StrCsvGetItem(1, line).empty()) fuzz::Broken("a rebuilt rack line has no layout");
    TBodrelRack rack;
    rack.CSV2Rack(line);
    if (rack.Rack2CSV() != line) {
      std::fprintf(stderr, "[%s]\n[%s]\n", line.c_str(), rack.Rack2CSV().c_str());
      fuzz::Broken("a rebuilt rack line does not read back");
    }
  }
  if (RackGenerateRacklist("") != first) fuzz::Broken("a second rebuild changed the rack lines");
  return 0;
}

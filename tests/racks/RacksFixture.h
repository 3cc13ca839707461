#pragma once
// The racks and tags with their slots installed, a fixed day, the field
// catalogue, the test's own folders, and bodrels of wines whose bottles
// carry tags and rack places, held in memory or written as files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../bodrel/StorageFixture.h"
#include "common/Neighbours.h"
#include "racks/DoTag.h"
#include "racks/RacksInstall.h"
#include "racks/TRacks.h"

namespace drovel::test {

class RacksTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    IniFileName = ConfigFolder + "Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
    RackLines.clear();
    RackInvalidateCache();
    RacksInstallSlots();
  }
  void TearDown() override {
    StorageTest::TearDown();
    RackLines.clear();
    RackInvalidateCache();
    BodrelRacks.Clear();
  }

 public:
  // A wine of the type with the per-bottle lists as given (stored form).
  static TBodrel Wine(int i, int bottles, const std::string& tags, const std::string& names = "",
                      const std::string& columns = "", const std::string& rows = "", int typeBits = TypeRed) {
    TBodrel r = BlankBodrel;
    r.RecordID = int16_t(i);
    r.Wine.Names = {"Winery " + std::to_string(i), "Label " + std::to_string(i), "Shiraz", "AUS Barossa"};
    r.Wine.Vintage = r.Wine.GuideVintage = 10;
    r.Wine.TypeBits = uint8_t(typeBits);
    r.Data.Qty = int16_t(bottles);
    r.Data.CountryCode = "AUS";
    r.Data.Tags = tags;
    r.Data.RackNames = names;
    r.Data.RackCols = columns;
    r.Data.RackRows = rows;
    return r;
  }

  static std::string StoredLine(const TBodrel& record) {
    return StrEncodeLine(IOBodrelRecordToCsvLine(std::string(), record, RecordLineFieldIDs.data()));
  }

  // Line 0 and the records' lines, numbered from 1.
  static TStrList RecordLines(const std::vector<TBodrel>& records) {
    TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
    for (size_t i = 0; i < records.size(); ++i) {
      TBodrel r = records[i];
      r.RecordID = int16_t(i + 1);
      lines.push_back(StoredLine(r));
    }
    return lines;
  }

  // The records as the lines of the open bodrel file, as an open leaves
  // them (the file itself is not written).
  static void OpenInMemory(const std::string& file, const std::vector<TBodrel>& records) {
    SetOpenBodrel(file, RecordLines(records));
  }

  // A bodrel file of the current build with the records and rack lines.
  static void WriteBodrelFile(const std::string& path, const std::vector<TBodrel>& records, const TStrList& racks) {
    const TStrList lines = RecordLines(records);
    const TStrList log = {BodrelLogSeeLogfile}, none;
    ASSERT_TRUE(Str8ListsSaveToFile(path, 8,
                                    {TListOut{IOBodrelHeaderLine("", ""), &lines},
                                     TListOut{BodrelLogSectionName, &log},
                                     TListOut{WineryDetailsSectionName, &none}, TListOut{RacksSectionName, &racks},
                                     TListOut{RulesSectionName, &none}, TListOut{ReportTemplatesSectionName, &none},
                                     TListOut{BackupsSectionName, &none}},
                                    ConfigSectionName, "[Program]\r\n"));
  }

  // The "Racks" section of a bodrel file.
  static TStrList FileRackLines(const std::string& path) {
    std::vector<std::string> names(8);
    std::vector<TStrList> lists(8);
    std::vector<TListIn> sections;
    for (size_t k = 0; k < 8; ++k) sections.push_back(TListIn{&names[k], &lists[k]});
    StrListLoad(path, sections, nullptr, nullptr, false, false, false);
    return lists[3];
  }

  static TBodrel Read(int n) {
    TBodrel r;
    IOBodrelReadRecord("", r, n);
    return r;
  }
};

}  // namespace drovel::test

#pragma once
// An open bodrel for the storage tests: records of small wines, held in
// memory as an open bodrel would hold them, or written as a bodrel file in
// the test's own folder.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "OpenState.h"
#include "RecordFixture.h"
#include "TestSupport.h"

namespace drovel::test {

class BodrelTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    RackLines.clear();
    RackInvalidateCache();
    BodrelsFolder = TestRoot() + "/bodrels/";
    TempFolder = TestRoot() + "/temp/";
    UtilForceFolder(BodrelsFolder);
    UtilForceFolder(TempFolder);
  }

 public:
  // A small wine: winery "Winery <i>", label "Label <i>", variety "Shiraz",
  // region "AUS Barossa", vintage 2010, <i> bottles.
  static TBodrel Wine(int i) {
    TBodrel r = BlankBodrel;
    r.RecordID = int16_t(i);
    r.Wine.Names = {"Winery " + std::to_string(i), "Label " + std::to_string(i), "Shiraz", "AUS Barossa"};
    r.Wine.Vintage = r.Wine.GuideVintage = 10;
    r.Wine.TypeBits = TypeRed;
    r.Data.Qty = int16_t(i);
    r.Data.CountryCode = "AUS";
    return r;
  }

  // A record's line as the open bodrel holds it.
  static std::string StoredLine(const TBodrel& record) {
    return StrEncodeLine(IOBodrelRecordToCsvLine(std::string(), record, RecordLineFieldIDs.data()));
  }

  // The records held as the lines of the open bodrel <file>, as if it had
  // just been opened.
  static void OpenInMemory(const std::string& file, const std::vector<TBodrel>& records) {
    TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
    for (const TBodrel& r : records) lines.push_back(StoredLine(r));
    SetOpenBodrel(file, std::move(lines));
  }

  // Bodrel file text: the header line, line 0 and the record lines as given,
  // and the other sections, as a save writes them.
  static void WriteBodrelFile(const std::string& path, const std::string& header, const TStrList& recordLines,
                              const TStrList& racks = {}, const TStrList& backups = {}) {
    TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
    lines.insert(lines.end(), recordLines.begin(), recordLines.end());
    const TStrList log = {BodrelLogSeeLogfile}, none;
    ASSERT_TRUE(Str8ListsSaveToFile(path, 8,
                                    {TListOut{header, &lines}, TListOut{BodrelLogSectionName, &log},
                                     TListOut{WineryDetailsSectionName, &none}, TListOut{RacksSectionName, &racks},
                                     TListOut{RulesSectionName, &none}, TListOut{ReportTemplatesSectionName, &none},
                                     TListOut{BackupsSectionName, &backups}},
                                    ConfigSectionName, "[Program]\r\n"));
  }

  static std::vector<TBodrel> Wines(int count) {
    std::vector<TBodrel> wines;
    for (int i = 1; i <= count; ++i) wines.push_back(Wine(i));
    return wines;
  }
};

// Files by name, with their bytes.
using TFiles = std::map<std::string, std::string>;

// "Home.bxt" in the test's own bodrels folder, with a settings file for
// the saves to copy.
class HomeBodrelTest : public BodrelTest {
 protected:
  void SetUp() override {
    BodrelTest::SetUp();
    IniFileName = TestRoot() + "/Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
    Home = BodrelsFolder + "Home.bxt";
    Lock = BodrelsFolder + "Home.lok";
  }

 public:
  // The bodrel's and its log's files with their side files ("Prewrite
  // Home.log", "Previous Home.bxt"...), and those put back instead; not the
  // backup that a rewrite of the log leaves beside it.
  TFiles Files() const {
    TFiles files;
    for (const std::string& name : FileListFolder(BodrelsFolder)) {
      if (name.starts_with("Backup of ")) continue;
      if (name.ends_with("Home.bxt") || name.ends_with("Home.log")) files[name] = ReadFile(BodrelsFolder + name);
    }
    return files;
  }
  void PutFiles(const TFiles& files) const {
    for (const auto& [name, bytes] : Files()) FileDeleteIfExists(BodrelsFolder + name);
    for (const auto& [name, bytes] : files) WriteFile(BodrelsFolder + name, bytes);
  }

  std::string Home, Lock;
};

}  // namespace drovel::test

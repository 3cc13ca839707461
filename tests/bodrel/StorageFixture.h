#pragma once
// An open bodrel for the storage tests: folders of their own, a fixed day
// (15 March 2021), the field catalogue, four countries, and bodrels made
// from a few sample wines.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <string>
#include <vector>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/Clock.h"
#include "common/CommonTypes.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/DrovelTypes.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "OpenState.h"
#include "bodrel/RackLabels.h"
#include "TestSupport.h"
#include "common/Slots.h"
#include "common/Utils.h"

namespace drovel::test {

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DateSetClockForTests(QDateTime(QDate(2021, 3, 15), QTime(12, 0)));
    UtilSetDataFolders();
    IniSetDates();
    IniInitFieldNames();
    IniInitRegVariables();  // the settings as the start-up has them before reading the file
    IniDefaultUserFieldCaptions();
    CountryNames = {"Australia", "France", "New Zealand", "United States"};
    CountryCodes = {"AUS", "FRA", "NZL", "USA"};
    RackLines = {"Main,\"ooooo,ooooo\",Y,N,1"};
    RackInvalidateCache();
  }
  void TearDown() override {
    DateSetClockForTests(std::nullopt);
    SlotsReset();
    CountryNames.clear();
    CountryCodes.clear();
  }

 public:
  // A red wine of the given names with bottles, value and a tag per bottle
  // ("T1", "T2", ...) in the rack "Main".
  static TBodrel Wine(const std::string& winery, const std::string& label, const std::string& variety, int bottles,
                      float value, int typeBits = TypeRed) {
    TBodrel r = BlankBodrel;
    r.Wine.Names = {winery, label, variety, "AUS Barossa"};
    r.Wine.Vintage = r.Wine.GuideVintage = 15;
    r.Wine.TypeBits = uint8_t(typeBits);
    r.Wine.Value = value;
    r.Data.Qty = int16_t(bottles);
    r.Data.Price = value;
    r.Data.CountryCode = "AUS";
    r.Data.Modified = "1 Jan 2021";
    r.Data.DateAdded = "1 Jan 2021";
    r.Data.UserFields[0] = "Cellar";
    r.Data.SKU = "SKU-" + winery.substr(0, 1);
    std::string tags, racks, cols, rows;
    for (int b = 0; b < bottles; ++b) {
      const std::string sep = b ? "," : "";
      tags += sep + "T" + std::to_string(b + 1);
      racks += sep + "Main";
      cols += sep + std::string(1, char('A' + b % 5));
      rows += sep + std::to_string(b / 5 + 1);
    }
    r.Data.Tags = tags;
    r.Data.RackNames = racks;
    r.Data.RackCols = cols;
    r.Data.RackRows = rows;
    return r;
  }

  // The stored line of a record as the open bodrel holds it.
  static std::string StoredLine(TBodrel record, int n) {
    record.RecordID = int16_t(n);
    return StrEncodeLine(IOBodrelRecordToCsvLine(std::string(), record, RecordLineFieldIDs.data()));
  }

  // Makes the records the open bodrel named file, as an open leaves it.
  static void OpenState(const std::string& file, const std::vector<TBodrel>& records) {
    TStrList lines = {IOBodrelFieldHeaderLine()};
    for (size_t i = 0; i < records.size(); ++i) lines.push_back(StoredLine(records[i], int(i) + 1));
    SetOpenBodrel(file, std::move(lines));
  }

  // The entries of a log file, without its name and header lines.
  static TStrList LogEntries(const std::string& logFile) {
    TStrList lines;
    std::string name = "Bodrel Log";
    StrListLoadSingle(logFile, name, lines);
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
  }

  static std::string Column(const std::string& line, int n) { return StrCsvGetItem(n, line); }
};

}  // namespace drovel::test

/*
 * Puts the globals that grid tests read into a known state, then builds records and lays them into
 * the globals of the open bodrel as encoded lines, so no file has to exist. SetUp runs before each
 * test, and TearDown releases the clock, the fill marker and the slots. A test calls OpenInMemory
 * after SetUp with records from Wine, fills a grid and reads it back through RowTexts. The state
 * is shared by the whole process, so a derived fixture has to call the base SetUp and TearDown.
 */
#pragma once
// Wine grids filled from small bodrels held in memory, without a window.
#include <gtest/gtest.h>

#include <QDateTime>

#include <string>
#include <vector>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/Main.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/SettingsWindow.h"
#include "common/Slots.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "TestSupport.h"

namespace drovel::test {

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Noon on 1 July 2015 is pinned ahead of the Ini calls, so whatever they take from this clock
    // is the same on each run.
    DateSetClockForTests(QDateTime(QDate(2015, 7, 1), QTime(12, 0)));
    IniSetDates();
    IniInitFieldNames();
    IniInitRegVariables();
    IniDefaultUserFieldCaptions();
    CountryNames = {"Australia", "France", "New Zealand", "United States"};
    CountryCodes = {"AUS", "FRA", "NZL", "USA"};
    BodrelColor = 0xEEEEEE;
    HideDecimalsAbove = "1000";
    CreateSampleBodrel = "N";
    MainDisplayPending = false;
    GridFillServed = nullptr;
    // Seven pixels a character, whatever the font.
    MainBodrelGrid().TextWidth = [](const std::string& text) { return int(text.size()) * 7; };
    // Copies the function set just above, so it has to come after that assignment.
    MainAddWineGrid().TextWidth = MainBodrelGrid().TextWidth;
  }
  void TearDown() override {
    DateSetClockForTests(std::nullopt);
    GridFillServed = nullptr;
    SlotsReset();
  }

 public:
  // Winery "Winery <i>", label "Label <i>", the variety and type given.
  static TBodrel Wine(int i, const std::string& variety = "Shiraz", uint8_t type = TypeRed, int qty = 1) {
    // Starting from the blank record keeps the fields not set below at their blank values.
    TBodrel r = BlankBodrel;
    r.RecordID = int16_t(i);
    r.Wine.Names = {"Winery " + std::to_string(i), "Label " + std::to_string(i), variety, "Barossa"};
    r.Wine.Vintage = r.Wine.GuideVintage = 10;
    r.Wine.TypeBits = type;
    r.Wine.Value = 20;
    r.Data.Qty = int16_t(qty);
    r.Data.CountryCode = "AUS";
    return r;
  }
  static void OpenInMemory(const std::vector<TBodrel>& records) {
    // The heading takes index 0, so the first record stands at index 1.
    TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
    for (const TBodrel& r : records) {
      lines.push_back(StrEncodeLine(IOBodrelRecordToCsvLine(std::string(), r, RecordLineFieldIDs.data())));
    }
    BodrelLines = std::move(lines);
    OpenBodrelFile = BodrelFileName = TestRoot() + "/Grid.bxt";
    BodrelIsOpen = true;
    BodrelOpenFailed = false;
    BodrelFormatLetter = "C";
    BodrelChanged = false;
    PendingRecord = TPendingRecord();
  }
  // The texts of a grid row.
  static std::vector<std::string> RowTexts(TWineGrid& grid, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < grid.ColCount(); ++c) texts.push_back(grid.Cell(c, row));
    return texts;
  }
};

}  // namespace drovel::test

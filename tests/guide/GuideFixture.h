#pragma once
// A private Ref folder with the shared reference files, the country table
// read and the guide's slots installed; small guides are made by the
// generator's own writer.
#include <gtest/gtest.h>

#include <string>

#include "GuideMaker.h"
#include "TestSupport.h"
#include "common/Countries.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/Neighbours.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Slots.h"
#include "common/Utils.h"
#include "guide/GuideInstall.h"
#include "guide/RefRecords.h"

namespace drovel::test {

class GuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IniSetDates();
    UtilSetProgramPaths();
    UtilResetDataFolders();
    UserCountry = "USA";
    GuideInstallSlots();
    WriteFiles(guidegen::SharedFiles());
    IniLoadCountryTable();
    IniReadReseller();
  }
  void TearDown() override { SlotsReset(); }

  static void WriteFiles(const guidegen::TFiles& files) {
    for (const auto& [name, bytes] : files) WriteFile(RefFolder + name, bytes);
  }
  // A small made-up guide of a country, written into the Ref folder.
  static guidegen::TMadeGuide WriteGuide(const std::string& code, int wines,
                                         guidegen::TTypeFile typeFile = guidegen::TTypeFile::Own,
                                         uint64_t seed = 7) {
    guidegen::TMakeOptions options;
    options.Code = code;
    options.Wines = wines;
    options.TypeFile = typeFile;
    options.Seed = seed;
    guidegen::TMadeGuide guide = guidegen::MakeGuide(options);
    WriteFiles(guidegen::GuideFiles(guide));
    return guide;
  }
  static TBodrel GuideWine(int n, int year = 0) {
    TBodrel record;
    RefRecordToBodrel(n, year, record);
    return record;
  }
};

}  // namespace drovel::test

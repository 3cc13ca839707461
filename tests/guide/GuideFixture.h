#pragma once
// A private Ref folder with the shared reference files, the country table
// read and the guide's slots installed; small guides are made by the
// generator's own writer (MadeGuides, for fixtures of other suites too).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/Countries.h"
#include "common/Init.h"
#include "common/Neighbours.h"
#include "common/SettingsReference.h"
#include "common/Slots.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/GuideInstall.h"
#include "guide/RefInit.h"
#include "guide/RefRecords.h"
#include "GuideMaker.h"
#include "TestSupport.h"

namespace drovel::test {

// Small guides written into the Ref folder.
struct MadeGuides {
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
  // One wine of a hand-made guide.
  struct THandWine {
    std::string Winery, Label, Variety;
    std::vector<std::string> Barcodes = {};
    std::string Consensus = "1,2,3,2,1";
    std::vector<guidegen::TMadeVintage> Vintages = {{2010, 2018, 92, 90}};
    uint8_t Type = TypeRed;
    float Value = 20;
    uint32_t Kvl = 0;
    std::string Notes = {};
  };
  // A guide of exactly these wines in the Ref folder, loaded. Every winery
  // has details (its name, and the items given for it), every wine is in
  // region 1 ("<code> Test Valley" unless given).
  static guidegen::TMadeGuide WriteHandGuide(const std::string& code, const std::vector<THandWine>& wines,
                                             const std::map<std::string, std::map<int, std::string>>& details = {},
                                             const std::string& region = {}) {
    guidegen::TMadeGuide g;
    g.Options.Code = code;
    g.Options.TypeFile = guidegen::TTypeFile::Own;
    g.Regions = {"", region.empty() ? code + " Test Valley" : region};
    g.Varieties = {""};
    std::vector<guidegen::TMadeWinery> wineries;
    std::vector<guidegen::TMadeWine> made;
    for (const THandWine& h : wines) {
      auto winery = std::find_if(wineries.begin(), wineries.end(), [&](const auto& w) { return w.Name == h.Winery; });
      if (winery == wineries.end()) {
        guidegen::TMadeWinery w;
        w.Name = h.Winery;
        w.Region = 1;
        w.Items[0] = h.Winery;
        if (auto d = details.find(h.Winery); d != details.end()) {
          for (const auto& [item, text] : d->second) w.Items[item] = text;
        }
        wineries.push_back(w);
        winery = wineries.end() - 1;
      }
      if (std::find(g.Varieties.begin(), g.Varieties.end(), h.Variety) == g.Varieties.end()) {
        g.Varieties.push_back(h.Variety);
      }
      guidegen::TMadeWine w;
      w.Winery = h.Winery;
      w.Label = h.Label;
      w.Variety = h.Variety;
      w.WineryIndex = int(winery - wineries.begin());
      w.Vintages = h.Vintages;
      w.Barcodes = h.Barcodes;
      w.Consensus = h.Consensus;
      w.Notes = h.Notes;
      w.Record.TypeBits = h.Type;
      w.Record.Value = h.Value;
      w.Record.Rating = w.Record.GuideMerit = 90;
      w.Record.ValueYear = int8_t(g.Options.GuideYear - 2000);
      w.Record.KvlID = h.Kvl;
      made.push_back(w);
    }
    guidegen::LayOutGuide(g, wineries, made, 500000, [] { return 0u; });
    WriteFiles(guidegen::GuideFiles(g));
    GuideInstallSlots();
    // Other files under the same country: nothing of the guide before.
    GuideResetState();
    RefInitData(code);
    return g;
  }
  static TBodrel GuideWine(int n, int year = 0) {
    TBodrel record;
    RefRecordToBodrel(n, year, record);
    return record;
  }
};

class GuideTest : public ::testing::Test, public MadeGuides {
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
};

}  // namespace drovel::test

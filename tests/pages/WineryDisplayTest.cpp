// The winery details and winemaker notes of the wine shown on the Bodrel
// page, displayed by the Bodrel grid's display task after a pick: from the
// guide of the user's country or of the wine's own, the record's own notes
// kept, the winery's addresses and the consensus button.
#include <gtest/gtest.h>

#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "GuideMaker.h"
#include "PagesFixture.h"
#include "common/Countries.h"
#include "common/LineCodec.h"
#include "common/RulesSlots.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/GuideInstall.h"
#include "guide/RefFind.h"
#include "guide/RefInit.h"
#include "guide/RefWinemakerNotes.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/MainCommandState.h"
#include "mainwindow/WineGrid.h"
#include "pages/PagesPick.h"
#include "pages/PagesWinery.h"

namespace drovel::test {
namespace {

using TSearchSignature = int(const std::string&, TBodrel&, const TSearchCallback&, TWineFilter&, int, int, int, int);

// A web and a mail address of known domains for every winery with details
// (the made-up guide's own end in ".example", which no finder takes).
std::string WebOf(const guidegen::TMadeWinery& w) {
  std::string slug;
  for (char c : w.Name)
    if (std::isalnum(static_cast<unsigned char>(c))) slug += char(std::tolower(static_cast<unsigned char>(c)));
  return slug + ".com";
}

class WineryDisplay : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    UtilSetProgramPaths();
    UtilSetDataFolders();
    GuideInstallSlots();
    IniDefaultBodrelColumns();
    MainStartCountdown = 0;
    MainPageNumber = 1;
    AutosizeBodrelColumns = "N";
    MainBodrelGrid().TextWidth = [](const std::string& text) { return int(text.size()) * 7; };
    guidegen::TFiles files = guidegen::SharedFiles();
    for (const char* code : {"AUS", "USA"}) {
      guidegen::TMakeOptions options;
      options.Code = code;
      options.Wines = 120;
      guidegen::TMadeGuide guide = guidegen::MakeGuide(options);
      for (guidegen::TMadeWinery& w : guide.Wineries) {
        if (!w.HasDetails) continue;
        w.Items[16] = "www." + WebOf(w);
        w.Items[6] = "cellar@" + WebOf(w);
      }
      files.merge(guidegen::GuideFiles(guide));
      (std::string(code) == "AUS" ? Aus : Usa) = guide;
    }
    for (const auto& [name, bytes] : files) WriteFile(RefFolder + name, bytes);
    IniLoadCountryTable();
    RefInitData("USA");
  }
  void TearDown() override {
    BgndWineryStop = false;
    MainWineryShown = false;
    PagesTest::TearDown();
  }

  // A guide wine as a bodrel record: the guide's names, region and type at
  // its latest vintage, in its country.
  static TBodrel FromGuide(const guidegen::TMadeWine& made, const std::string& code) {
    TBodrel r = BlankBodrel;
    EXPECT_GT(RefFindExactNames(r, made.Winery, made.Label, made.Variety), 0) << made.Winery;
    r.Data.CountryCode = code;
    r.Data.Qty = 2;
    r.Data.WinemakerNotes.clear();
    return r;
  }
  // The first wine of the guide that passes the test.
  template <class F>
  static const guidegen::TMadeWine& Pick(const guidegen::TMadeGuide& g, F test) {
    for (size_t n = 1; n < g.Wines.size(); ++n)
      if (test(g.Wines[n], g.Wineries[size_t(g.Wines[n].WineryIndex)])) return g.Wines[n];
    ADD_FAILURE() << "no such wine in the made-up guide";
    return g.Wines[1];
  }
  static bool HasVarietalNotes(const guidegen::TMadeWine& w) {
    for (const guidegen::TVarietalNote& n : guidegen::VarietalNotes())
      if (w.Variety == n.Variety) return true;
    return false;
  }
  // A wine whose winery has details, and notes on its variety.
  const guidegen::TMadeWine& Detailed(const guidegen::TMadeGuide& g, bool consensus = true) {
    return Pick(g, [&](const guidegen::TMadeWine& w, const guidegen::TMadeWinery& winery) {
      return winery.HasDetails && !w.Notes.empty() && HasVarietalNotes(w) && w.Consensus.empty() != consensus;
    });
  }
  const guidegen::TMadeWinery& WineryOf(const guidegen::TMadeGuide& g, const guidegen::TMadeWine& w) {
    return g.Wineries[size_t(w.WineryIndex)];
  }

  // Fills the Bodrel grid, picks a row as a click does and runs the display
  // task that follows.
  void PickRow(int row) {
    if (MainBodrelEditState == 0) BgndDisplayTask(1);
    MainBodrelDisplayWineFromRow(row, std::string());
    ASSERT_EQ(MainBodrelEditState, 1);
    EXPECT_FALSE(MainWineryShown);
    BgndDisplayTask(1);
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  guidegen::TMadeGuide Aus, Usa;
};

TEST_F(WineryDisplay, GuideDetailsAndNotesOfAPickedWine) {
  const guidegen::TMadeWine& made = Detailed(Usa);
  const guidegen::TMadeWinery& winery = WineryOf(Usa, made);
  Open({FromGuide(made, "USA")});
  PickRow(1);

  const std::string details = T("BodrelWineryDetailsMemo");
  EXPECT_EQ(details.rfind(winery.Name + "\r\n", 0), 0u) << details;
  EXPECT_NE(details.find("www." + WebOf(winery)), std::string::npos) << details;
  EXPECT_EQ(MainPageWineryWeb[1], "www." + WebOf(winery));
  EXPECT_EQ(MainPageWineryEmail[1], "cellar@" + WebOf(winery));

  const std::string notes = T("BodrelWinemakerNotesMemo");
  EXPECT_EQ(notes.rfind(made.Notes, 0), 0u) << notes;
  EXPECT_EQ(Count(notes, "Varietal Notes:"), 1u) << notes;
  EXPECT_EQ(notes.find("/n"), std::string::npos) << notes;

  EXPECT_TRUE(MainWineryShown);
  EXPECT_FALSE(MainWineryDisplayRunning);
  EXPECT_EQ(MainUpdateLock, 0);
  EXPECT_TRUE(C("ButtonBodrelConsensus").Enabled);
}

// The user's own details of the winery come before the guide's, and their
// web address is the one the winery button opens.
TEST_F(WineryDisplay, TheBodrelsOwnDetailsComeFirst) {
  const guidegen::TMadeWine& made = Detailed(Usa);
  const TBodrel wine = FromGuide(made, "USA");
  IOBodrelSetWineryDetails("", wine, "Visited in May\r\nwww.ownvisit.com", false);
  Open({wine});
  PickRow(1);
  const std::string details = T("BodrelWineryDetailsMemo");
  EXPECT_EQ(details.rfind("Visited in May\r\nwww.ownvisit.com", 0), 0u) << details;
  EXPECT_EQ(details.find(WineryOf(Usa, made).Name), std::string::npos) << details;
  EXPECT_EQ(MainPageWineryWeb[1], "www.ownvisit.com");
}

// A take-out stores the wine, which empties the notes memos with the
// bodrel's caption; the next display brings the details back.
TEST_F(WineryDisplay, DetailsComeBackAfterATakeOut) {
  const guidegen::TMadeWine& made = Detailed(Usa);
  TBodrel wine = FromGuide(made, "USA");
  wine.Data.Qty = 3;
  Open({wine});
  PickRow(1);
  const std::string details = T("BodrelWineryDetailsMemo");
  ASSERT_FALSE(details.empty());
  Dialogs().Expect("droveled", mrOk);
  MainDrovelOrModify(true, true, false);
  ASSERT_EQ(Stored(1).Data.Qty, 2);
  BgndDisplayTask(1);
  EXPECT_EQ(T("BodrelWineryDetailsMemo"), details);
}

// The record's own notes stay; the varietal notes the pick added are shown
// once, not once per display.
TEST_F(WineryDisplay, OwnNotesKeptWithVarietalNotesOnce) {
  const guidegen::TMadeWine& made = Detailed(Usa);
  TBodrel r = FromGuide(made, "USA");
  r.Data.WinemakerNotes = "Bought at the cellar door./nDecant an hour.";
  Open({r});
  for (int display = 0; display < 2; ++display) {
    SCOPED_TRACE(display);
    PickRow(1);
    const std::string notes = T("BodrelWinemakerNotesMemo");
    EXPECT_EQ(notes.rfind("Bought at the cellar door.\r\nDecant an hour.\r\n", 0), 0u) << notes;
    EXPECT_EQ(notes.find(made.Notes), std::string::npos) << "the guide's notes stay out";
    EXPECT_EQ(Count(notes, "Varietal Notes:"), 1u) << notes;
  }
}

// A wine of another country's guide gets that guide's details; the user's
// guide and country are back afterwards, so the Add Wine page keeps
// finding its wines.
TEST_F(WineryDisplay, WineOfAnotherCountrysGuide) {
  RefInitData("AUS");
  const guidegen::TMadeWine& made = Detailed(Aus);
  const TBodrel aussie = FromGuide(made, "AUS");
  RefInitData("USA");
  const int loads = RefLoadCount;
  Open({aussie});
  PickRow(1);

  EXPECT_EQ(T("BodrelWineryDetailsMemo").rfind(WineryOf(Aus, made).Name + "\r\n", 0), 0u)
      << T("BodrelWineryDetailsMemo");
  EXPECT_EQ(T("BodrelWinemakerNotesMemo").rfind(made.Notes, 0), 0u) << T("BodrelWinemakerNotesMemo");
  EXPECT_EQ(MainPageWineryWeb[1], "www." + WebOf(WineryOf(Aus, made)));
  EXPECT_TRUE(MainWineryShown);

  EXPECT_EQ(UserCountry, "USA");
  EXPECT_EQ(RefLoadCount, loads + 2) << "the wine's guide once, the user's again";
  const guidegen::TMadeWine& home = Usa.Wines[1];
  TBodrel found = BlankBodrel;
  EXPECT_GT(RefFindExactNames(found, home.Winery, home.Label, home.Variety), 0);
}

// Showing the wine again takes both guides back without reading them, and
// shows the same; a guide file of the wine's country changed meanwhile is
// read again.
TEST_F(WineryDisplay, AnotherCountrysGuideIsKeptBetweenDisplays) {
  const int64_t settle = RefGuideSettleNanoseconds;
  RefGuideSettleNanoseconds = 0;  // the fixture wrote the guides just now
  RefInitData("AUS");
  const guidegen::TMadeWine& made = Detailed(Aus);
  const TBodrel aussie = FromGuide(made, "AUS");
  RefInitData("USA");
  Open({aussie});
  PickRow(1);
  const std::string details = T("BodrelWineryDetailsMemo"), notes = T("BodrelWinemakerNotesMemo");
  const int usaLoad = RefLoadCount;
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed" : "unchanged");
    // Written again as it was: a write is what is seen, not its bytes.
    if (changed) WriteFile(RefFolder + "AUSLABL.DAT", ReadFile(RefFolder + "AUSLABL.DAT"));
    const int loadsBefore = RefLoadCount;
    MainBodrelEditState = 0;
    PickRow(1);
    EXPECT_EQ(T("BodrelWineryDetailsMemo"), details);
    EXPECT_EQ(T("BodrelWinemakerNotesMemo"), notes);
    EXPECT_EQ(UserCountry, "USA");
    EXPECT_EQ(RefLoadCount, usaLoad) << "the user's guide taken back";
    RefInitData("AUS");
    EXPECT_EQ(RefLoadCount > loadsBefore, changed) << "the wine's guide read again only when changed";
    RefInitData("USA");
  }
  RefGuideSettleNanoseconds = settle;
}

// A wine the guide does not know: no details, no consensus, and the
// display still ends cleanly.
TEST_F(WineryDisplay, ConsensusButtonFollowsTheGuideRecord) {
  struct TCase {
    const char* Name;
    bool Consensus;
  } const cases[] = {{"rated", true}, {"not rated", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MainBodrelEditState = 0;
    MainBodrelRecord = BlankBodrel;  // a cleared page lists every wine
    const guidegen::TMadeWine& made = Detailed(Usa, c.Consensus);
    Open({FromGuide(made, "USA")});
    C("ButtonBodrelConsensus").Enabled = !c.Consensus;
    PickRow(1);
    EXPECT_EQ(C("ButtonBodrelConsensus").Enabled, c.Consensus);
  }
  MainBodrelEditState = 0;
  MainBodrelRecord = BlankBodrel;
  TBodrel unknown = Wine("Nowhere Cellars", "Mystery", "Shiraz", 1, 10);
  unknown.Data.CountryCode = "USA";
  unknown.Wine.Names.Region = "USA CA Nowhere";
  Open({unknown});
  C("ButtonBodrelConsensus").Enabled = true;
  PickRow(1);
  EXPECT_FALSE(C("ButtonBodrelConsensus").Enabled);
  EXPECT_EQ(T("BodrelWineryDetailsMemo"), "");
  EXPECT_EQ(MainPageWineryWeb[1], "");
  EXPECT_TRUE(MainWineryShown);
}

// Picking another row forgets the shown details and asks for a display,
// which shows the new wine's.
TEST_F(WineryDisplay, AnotherRowPickedResetsTheDetails) {
  const guidegen::TMadeWine& first = Detailed(Usa);
  const guidegen::TMadeWine& second = Pick(Usa, [&](const guidegen::TMadeWine& w, const guidegen::TMadeWinery& y) {
    return y.HasDetails && w.WineryIndex != first.WineryIndex && !w.Consensus.empty();
  });
  Open({FromGuide(first, "USA"), FromGuide(second, "USA")});
  PickRow(1);
  ASSERT_TRUE(MainWineryShown);
  ASSERT_TRUE(C("ButtonBodrelConsensus").Enabled);

  MainDisplayCountdown = 0;
  const int row = BodrelGridRowRecord(1) == 2 ? 1 : 2;
  MainBodrelDisplayWineFromRow(row, std::string());
  EXPECT_FALSE(MainWineryShown);
  EXPECT_FALSE(C("ButtonBodrelConsensus").Enabled);
  EXPECT_EQ(T("BodrelWineryDetailsMemo"), "");
  EXPECT_GT(MainDisplayCountdown, 0);

  BgndDisplayTask(1);
  EXPECT_TRUE(MainWineryShown);
  EXPECT_EQ(T("BodrelWineryDetailsMemo").rfind(WineryOf(Usa, second).Name + "\r\n", 0), 0u);
}

// The guide's notes of a wine named by a filter: the wine's own, else its
// winery's when only the winery is known, else none.
TEST_F(WineryDisplay, WinemakerNotesLookedUpByNames) {
  const guidegen::TMadeWine& made = Detailed(Usa);
  const guidegen::TMadeWine& plain = Pick(Usa, [](const guidegen::TMadeWine&, const guidegen::TMadeWinery& w) {
    return !w.Notes.empty();
  });
  struct TCase {
    const char* Name;
    std::string Winery, Label, Variety, Expected;
  } const cases[] = {
      {"the wine", made.Winery, made.Label, made.Variety, made.Notes},
      {"another label of the winery", plain.Winery, "No Such Label", plain.Variety, WineryOf(Usa, plain).Notes},
      {"an unknown winery", "Nowhere Cellars", "Mystery", "Shiraz", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWineFilter filter = BlankFilter;
    filter.Wine.Names = {StrEncodeLine(c.Winery), StrEncodeLine(c.Label), StrEncodeLine(c.Variety), ""};
    const std::string notes = StrDecodeLine(LoadWinemakerNotes(filter));
    if (c.Expected.empty())
      EXPECT_EQ(notes, "");
    else
      EXPECT_EQ(notes.rfind(c.Expected, 0), 0u) << notes;
  }
  EXPECT_EQ(UserCountry, "USA");
}

// A display asked for while one runs (from a message it serves) does not
// start a second one inside it.
TEST_F(WineryDisplay, NoSecondDisplayInsideARunningOne) {
  Open({FromGuide(Detailed(Usa), "USA")});
  BgndDisplayTask(1);
  MainBodrelDisplayWineFromRow(1, std::string());
  MainWineryDisplayRunning = true;
  PagesSlots.BgndStartWineryDisplay();
  EXPECT_EQ(T("BodrelWineryDetailsMemo"), "");
  EXPECT_FALSE(MainWineryShown);
  EXPECT_EQ(MainUpdateLock, 0);
  MainWineryDisplayRunning = false;
}

// The stop flag of the program's end: a display asked for then does
// nothing, and one that is running skips what is left.
TEST_F(WineryDisplay, StopFlagSkipsTheRemainingSteps) {
  const guidegen::TMadeWine& made = Detailed(Usa);
  Open({FromGuide(made, "USA")});
  BgndDisplayTask(1);
  MainBodrelDisplayWineFromRow(1, std::string());

  BgndWineryStop = true;
  BgndDisplayBodrelWinery();
  EXPECT_EQ(T("BodrelWineryDetailsMemo"), "");
  EXPECT_FALSE(MainWineryShown);
  EXPECT_FALSE(MainWineryDisplayRunning);
  EXPECT_EQ(MainUpdateLock, 0);

  // Stopped by the consensus look-up, after the memos are filled.
  std::function search = static_cast<const std::function<TSearchSignature>&>(RulesSlots.IOBodrelSearch);
  RulesSlots.IOBodrelSearch = [search](const std::string& file, TBodrel& result, const TSearchCallback& callback,
                                       TWineFilter& filter, int start, int count, int perWine, int source) {
    BgndWineryStop = true;
    return search(file, result, callback, filter, start, count, perWine, source);
  };
  C("ButtonBodrelConsensus").Enabled = false;
  PagesSlots.BgndStartWineryDisplay();
  EXPECT_NE(T("BodrelWineryDetailsMemo"), "") << "the start clears the flag";
  EXPECT_FALSE(MainWineryShown);
  EXPECT_FALSE(MainWineryDisplayRunning);
  EXPECT_EQ(MainUpdateLock, 0);
}

}  // namespace
}  // namespace drovel::test

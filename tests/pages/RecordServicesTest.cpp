// The main window's services on the page records: the saved and last
// filters, drinking years shifted with the vintage, a record written back
// from the tags and racks dialog, and dropped label pictures.
#include <gtest/gtest.h>

#include "../guide/GuideFixture.h"
#include "PagesFixture.h"
#include "bodrel/Undo.h"
#include "common/FieldNames.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "pages/PagesSpin.h"
#include "pages/PagesStandins.h"
#include "pages/RecordServices.h"

namespace drovel::test {
namespace {

// Both halves must match, so two filters for the same wine that differ only in a stock field such
// as Qty count as different.
bool SameFilter(const TWineFilter& a, const TWineFilter& b) { return a.Wine == b.Wine && a.Data == b.Data; }

// Runs the record services on the pages fixture and collects each traced event as its text, a
// space and its number, such as "Added 2". Tests can then compare the whole list and catch an
// extra event as well as a missing one.
class RecordServices : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    PagesFireRulesTrace = [this](const std::string& event, int n) { Events.push_back(event + " " + std::to_string(n)); };
  }
  // The trace captures this test object, so it must be gone before the object is. The saved filter
  // and the read-only flag are globals and would otherwise carry over into the next test.
  void TearDown() override {
    PagesFireRulesTrace = nullptr;
    MainSavedFilter.reset();
    BodrelReadOnlyFlag = false;
    PagesTest::TearDown();
  }
  std::vector<std::string> Events;
};

// ---- Saved and last filters.

TEST_F(RecordServices, ASavedFilterStandsForBothPagesUntilCleared) {
  MainBodrelRecord = Wine("Alpha", "Reserve", "Shiraz", 3, 10);
  MainAddWineRecord = Wine("Beta", "Estate", "Merlot", 2, 20);
  TWineFilter saved = BlankFilter;
  // The winery and quantity match neither page's record, so a filter equal to this one can only
  // have come from the saved filter.
  saved.Wine.Names.Winery = "Saved";
  saved.Data.Qty = 1;
  MainSavedFilter = saved;

  TWineFilter bodrel, add;
  MainBodrelPageFilter(bodrel);
  EXPECT_TRUE(SameFilter(bodrel, saved));
  MainAddWinePageFilter(add);
  EXPECT_TRUE(SameFilter(add, saved));
  EXPECT_TRUE(SameFilter(MainLastFilter, saved));
  // The page's own filter is kept for when the saved one goes.
  EXPECT_EQ(PageFilters[2].Wine.Names.Winery, "Beta");

  MainClearSavedFilter();
  EXPECT_FALSE(MainSavedFilter.has_value());
  // Clearing also blanks the last filter. It stays blank until a page builds its filter again, as
  // the calls below do from the two untouched records.
  EXPECT_TRUE(SameFilter(MainLastFilter, BlankFilter));
  MainBodrelPageFilter(bodrel);
  EXPECT_EQ(bodrel.Wine.Names.Winery, "Alpha");
  MainAddWinePageFilter(add);
  EXPECT_EQ(add.Wine.Names.Winery, "Beta");
  EXPECT_EQ(MainLastFilter.Wine.Names.Winery, "Beta");
}

TEST_F(RecordServices, TheBasicFiltersNameTheWineOnly) {
  MainAddWineRecord = Wine("Beta", "Estate", "Merlot", 2, 20);
  // A user field is carried into the basic filter, while the region and the bottle count of 2 are
  // left out.
  MainAddWineRecord.Data.UserFields[3] = "Gift";
  TWineFilter f;
  MainAddWinePageFilterBasic(f);
  EXPECT_EQ(f.Wine.Names.Region, "");
  EXPECT_EQ(f.Data.Qty, 0);
  EXPECT_EQ(f.Data.UserFields[3], "Gift");
  EXPECT_TRUE(SameFilter(MainLastFilter, f));
  EXPECT_TRUE(SameFilter(PageFilters[2], f));

  MainBodrelRecord = Wine("Alpha", "Reserve", "Shiraz", 3, 10);
  // The filter still holds the Beta conditions from above, so the blank region and zero quantity
  // also show that nothing is left over from an earlier use.
  MainBodrelRecordToFilter(f);
  EXPECT_EQ(f.Wine.Names.Winery, "Alpha");
  EXPECT_EQ(f.Wine.Names.Region, "");
  EXPECT_EQ(f.Data.CountryCode, "AUS");
  EXPECT_EQ(f.Data.Qty, 0);

  // A nonzero number is put in first so that the zero afterwards proves a reset. The saved filter
  // is blank but present, and the search reset must drop even that.
  MainBodrelRecord.Wine.KvlWineID = 77;
  MainSavedFilter = BlankFilter;
  MainClearBodrelSearch();
  EXPECT_EQ(MainBodrelRecord.Wine.KvlWineID, 0u);
  EXPECT_FALSE(MainSavedFilter.has_value());
  MainAddWineRecord.Wine.KvlWineID = 78;
  MainClearAddWinePriceId();
  EXPECT_EQ(MainAddWineRecord.Wine.KvlWineID, 0u);
}

// The shown wine's own filter: its region in the stored form the records
// hold, its rating, its selected tag; a named wine sets no merit or value.
TEST_F(RecordServices, TheBodrelPageFilterTakesTheShownWinesConditions) {
  MainBodrelRecord = Wine("Alpha", "Reserve", "Shiraz", 3, 10);
  // The country prefix "FRA " is expected to be cut off, while the character entities stay encoded
  // as they are in the records.
  MainBodrelRecord.Wine.Names.Region = "FRA C&#244;te R&#244;tie";
  MainBodrelRecord.Wine.RefRating = 90;
  // Both merits are given real values so that the zeros below show they were left out, not that
  // they were missing from the record.
  MainBodrelRecord.Wine.GuideMerit = 91;
  MainBodrelRecord.Wine.Merit = 92;
  MainBodrelRecord.Data.SelectedTag = "T2";
  TWineFilter f;
  MainBodrelPageFilter(f);
  EXPECT_EQ(f.Wine.Names.Region, "C&#244;te R&#244;tie");
  EXPECT_EQ(f.Wine.RefRating, 90);
  EXPECT_EQ(f.Data.SelectedTag, "T2");
  EXPECT_EQ(f.Wine.Merit, 0);
  EXPECT_EQ(f.Wine.GuideMerit, 0);
  EXPECT_FLOAT_EQ(f.Wine.Value, 0);
}

// ---- Drinking years follow the vintage.

TEST_F(RecordServices, DrinkingYearsMoveWithARealVintageOnly) {
  // Each row moves the years by the new vintage minus the old: 2010 to 2012 adds 2, so 2020
  // becomes 2022, and 2012 to 2010 turns 2016 into 2014. With no vintage on either side, or an
  // unchanged one, nothing moves. Blank text and words such as "soon" stay as they are, even when
  // another field in the same row shifts.
  struct Case {
    int OldVintage, NewVintage;  // 0: none
    const char *HoldUntil, *DrinkBy, *TasteNext;
    int Best;  // 0: none; the same on both records
    const char *WantHold, *WantDrinkBy, *WantTaste;
    int WantBest;
  } cases[] = {
      {2010, 2012, "", "2020", "2015", 2018, "", "2022", "2017", 2020},
      {2012, 2010, "2016", "2020", "", 0, "2014", "2018", "", 0},
      {0, 2012, "2016", "2020", "2015", 2018, "2016", "2020", "2015", 2018},
      {2012, 0, "2016", "2020", "2015", 2018, "2016", "2020", "2015", 2018},
      {2010, 2010, "2016", "2020", "2015", 2018, "2016", "2020", "2015", 2018},
      {2010, 2011, "soon", "n/a", "2015", 0, "soon", "n/a", "2016", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.OldVintage) + " to " + std::to_string(c.NewVintage) + " " + c.DrinkBy);
    // Zero stands for no year in the table and has to become the none marker instead of going
    // through the year conversion.
    auto year = [](int y) { return y ? IOBodrelYearToByte(y) : YearByteNone; };
    TBodrel previous = Wine("Alpha", "Reserve", "Shiraz", 1, 10);
    previous.Wine.Vintage = year(c.OldVintage);
    previous.Wine.Best = year(c.Best);
    previous.Data.HoldUntil = c.HoldUntil;
    previous.Data.DrinkBy = c.DrinkBy;
    previous.Data.TasteNext = c.TasteNext;
    // The new record starts as a copy in which only the vintage differs, so any other change after
    // the call comes from the shift.
    TBodrel record = previous;
    record.Wine.Vintage = year(c.NewVintage);
    MainShiftDrinkYears(record, previous);
    EXPECT_EQ(IOBodrelGetField(std::string(), record, fid::HoldUntil2005), c.WantHold);
    EXPECT_EQ(IOBodrelGetField(std::string(), record, fid::DrinkBy2005), c.WantDrinkBy);
    EXPECT_EQ(IOBodrelGetField(std::string(), record, fid::TasteNext2005), c.WantTaste);
    EXPECT_EQ(record.Wine.Best, year(c.WantBest));
  }
}

// ---- A record written back from the tags and racks dialog.

TEST_F(RecordServices, AChangedRecordFiresTheEventOfItsStock) {
  // The stored wine has 3 bottles. Saving 2 is a drop, 5 is a rise and 3 is a plain change, and
  // the number in the event is the record's, not the bottle count.
  struct Case {
    int Bottles;
    const char* Event;
  } cases[] = {{2, "Droveled 2"}, {5, "Added 2"}, {3, "Modified 2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Event);
    // Every round starts again from 3 bottles, and the list is emptied because it still holds the
    // previous round's event.
    Open({Wine("Alpha", "Reserve", "Shiraz", 2, 10), Wine("Beta", "Estate", "Merlot", 3, 20)});
    Events.clear();
    MainLastRackRecord = 0;
    TBodrel r = Stored(2);
    r.Data.Qty = int16_t(c.Bottles);
    r.Data.Tags = "X1";
    ASSERT_TRUE(MainSaveChangedRecord(std::string(), r, 2));
    EXPECT_EQ(Stored(2).Data.Qty, c.Bottles);
    EXPECT_EQ(Column(Stored(2).Data.Tags, 0), "X1");
    EXPECT_EQ(Stored(2).Data.Modified, "15 Mar 2021");
    EXPECT_EQ(Events, std::vector<std::string>{c.Event});
    EXPECT_EQ(MainLastRackRecord, 2);
    // The save must leave an undo step that points at the record it wrote.
    EXPECT_EQ(UndoStep.Kind, UndoSave);
    EXPECT_EQ(UndoStep.RecordNumber, 2);
  }
}

TEST_F(RecordServices, ARecordThatMovedIsFoundAndNamed) {
  Open({Wine("Alpha", "Reserve", "Shiraz", 2, 10), Wine("Beta", "Estate", "Merlot", 3, 20),
        Wine("Gamma", "Hill", "Syrah", 4, 30)});
  // Gamma is read from record 3 but saved with number 2, so the save has to find the record by its
  // wine. Trusting the number would overwrite Beta.
  TBodrel gamma = Stored(3);
  gamma.Data.Tags = "G1";
  // The dialog was opened on record 2; Gamma now stands at 3.
  ASSERT_TRUE(MainSaveChangedRecord(std::string(), gamma, 2));
  EXPECT_EQ(Stored(2).Wine.Names.Winery, "Beta");
  EXPECT_EQ(Stored(2).Data.Tags, Wine("Beta", "Estate", "Merlot", 3, 20).Data.Tags);
  EXPECT_EQ(Column(Stored(3).Data.Tags, 0), "G1");
  // The last rack record and the event both carry the number where the wine was found, 3, and not
  // the 2 that was passed in.
  EXPECT_EQ(MainLastRackRecord, 3);
  EXPECT_EQ(Events, std::vector<std::string>{"Modified 3"});

  // A wine no record holds is written nowhere.
  TBodrel gone = Wine("Omega", "None", "Grenache", 1, 5);
  MainLastRackRecord = 0;
  // Record 1 exists but holds another wine, so the save must fail without overwriting it, adding a
  // record or touching the last rack record.
  EXPECT_FALSE(MainSaveChangedRecord(std::string(), gone, 1));
  EXPECT_EQ(Records(), 3);
  EXPECT_EQ(Stored(1).Wine.Names.Winery, "Alpha");
  EXPECT_EQ(MainLastRackRecord, 0);
}

// ---- Dropped label pictures.

std::string JpegBytes() { return std::string("\xFF\xD8\xFF\xE0", 4) + std::string(60, 'j'); }
// Like the other picture makers, this gives only the format's opening bytes and 60 filler letters.
// That is enough to recognise the type, but there is no image to decode.
std::string PngBytes() { return std::string("\x89PNG\r\n\x1A\n", 8) + std::string(60, 'p'); }
std::string GifBytes() { return "GIF89a" + std::string(60, 'g'); }
std::string BmpBytes() { return "BM" + std::string(60, 'b'); }

TEST_F(RecordServices, APictureDroppedOnTheBodrelPageIsLinkedToItsWine) {
  // Name and content must both pass. The extension is matched in any case, as b.JPEG shows; JPEG
  // bytes under .tif or no extension are refused, and so is a .png or .jpg whose content is wrong
  // or empty.
  struct Case {
    const char* Name;
    std::string Bytes;
    bool Linked;
  } cases[] = {
      {"a.jpg", JpegBytes(), true},     {"b.JPEG", JpegBytes(), true},  {"c.png", PngBytes(), true},
      {"d.gif", GifBytes(), true},      {"e.bmp", BmpBytes(), true},    {"f.tif", JpegBytes(), false},
      {"g", JpegBytes(), false},        {"h.png", "not a picture", false}, {"i.jpg", std::string(), false},
      {"missing.jpg", std::string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Open({Wine("Alpha", "Reserve", "Shiraz", 2, 10)});
    Events.clear();
    ShowBodrel(1);
    const std::string picture = TestRoot() + "/" + c.Name;
    // i.jpg is written as an empty file while missing.jpg is never created, so the two refusals
    // cover different failures.
    if (std::string(c.Name) != "missing.jpg") WriteFile(picture, c.Bytes);
    if (!c.Linked) Dialogs().Expect("You can drop BMP, GIF, JPEG or PNG image files", mrOk);
    MainLinkLabelImage(picture);
    EXPECT_EQ(Stored(1).Data.Image, c.Linked ? picture : "");
    EXPECT_EQ(Events, c.Linked ? std::vector<std::string>{"Linked to a label 1"} : std::vector<std::string>{});
    // A link reaches the stored record and also the page: the shown record, the picture path and
    // the edit state must all follow.
    if (c.Linked) {
      EXPECT_EQ(MainLabelPicturePath, picture);
      EXPECT_EQ(MainBodrelRecord.Data.Image, picture);
      EXPECT_EQ(MainBodrelEditState, 1);
    }
  }
}

TEST_F(RecordServices, ALinkNeedsAWineAndAWritableBodrel) {
  Open({Wine("Alpha", "Reserve", "Shiraz", 2, 10)});
  const std::string picture = TestRoot() + "/a.jpg";
  WriteFile(picture, JpegBytes());
  // No wine has been shown yet, so even a good picture on a writable bodrel is refused.
  Dialogs().Expect("Please select a wine before you drop the image", mrOk);
  MainLinkLabelImage(picture);

  ShowBodrel(1);
  // Set only once a wine is shown, so that the drop gets past the missing wine check and is
  // stopped by the read-only one.
  BodrelReadOnlyFlag = true;
  Dialogs().Expect("Sorry, This Bodrel is Read-Only", mrOk);
  MainLinkLabelImage(picture);
  EXPECT_EQ(Stored(1).Data.Image, "");
  EXPECT_TRUE(Events.empty());
}

// Adds a small hand-made USA guide and makes page 2 current, the page whose drops are stored as
// guide label files. The second guide wine has slashes and dots in its names to test how file
// names are built.
class LabelDrop : public RecordServices, public MadeGuides {
 protected:
  void SetUp() override {
    RecordServices::SetUp();
    UtilSetProgramPaths();
    UtilSetDataFolders();
    UserCountry = "USA";
    WriteFiles(guidegen::SharedFiles());
    IniLoadCountryTable();
    WriteHandGuide("USA", {{"Oak Ridge", "Reserve", "Merlot"}, {"Bad/..Name", "A/B", "Zinfandel"}});
    MainPageNumber = 2;
  }
  // Puts a wine on the page with no vintage of either kind. Three empty names stand for no wine
  // chosen.
  void Page(const std::string& winery, const std::string& label, const std::string& variety) {
    MainAddWineRecord = BlankBodrel;
    MainAddWineRecord.Wine.Names = {winery, label, variety, ""};
    MainAddWineRecord.Wine.Vintage = MainAddWineRecord.Wine.GuideVintage = YearByteNone;
  }
};

TEST_F(LabelDrop, AJpegDroppedOnTheAddWinePageBecomesItsGuideWinesLabel) {
  const std::string picture = TestRoot() + "/label.jpg";
  WriteFile(picture, JpegBytes());
  Page("Oak Ridge", "Reserve", "Merlot");
  MainDropLabelImage(picture);
  // The file name is the country, winery, label and variety joined by spaces, always under the
  // images folder.
  const std::string target = ImagesFolder + "USA Oak Ridge Reserve Merlot.jpg";
  EXPECT_EQ(ReadFile(target), JpegBytes());
  EXPECT_EQ(MainPagePictureFile[2], target);

  // A second drop keeps the first picture.
  const std::string other = TestRoot() + "/other.jpg";
  // One extra byte makes this picture differ from the first, so an overwrite would show when the
  // target is read back.
  WriteFile(other, JpegBytes() + "x");
  Dialogs().Expect(target + " already exists. Delete old file before dropping a new label image", mrOk);
  MainDropLabelImage(other);
  EXPECT_EQ(ReadFile(target), JpegBytes());
}

TEST_F(LabelDrop, NamesFromTheGuideStayInsideTheImagesFolder) {
  const std::string picture = TestRoot() + "/label.jpg";
  WriteFile(picture, JpegBytes());
  Page("Bad/..Name", "A/B", "Zinfandel");
  MainDropLabelImage(picture);
  // Each slash becomes an underscore while the dots stay, giving "Bad_..Name" and "A_B". A slash
  // left in would make part of the name a folder and put the file somewhere else.
  ASSERT_EQ(FileNameFolder(MainPagePictureFile[2]), ImagesFolder);
  EXPECT_EQ(FileNameOnly(MainPagePictureFile[2]), "USA Bad_..Name A_B Zinfandel.jpg");
  EXPECT_EQ(ReadFile(MainPagePictureFile[2]), JpegBytes());
}

TEST_F(LabelDrop, OnlyAReadableJpegOfANamedWineIsTaken) {
  // This page takes JPEG only, so the PNG that the other page would link is refused here. As
  // there, a .jpg name does not help when the content is something else.
  struct Case {
    const char* Name;
    std::string Bytes;
    const char* Message;
  } cases[] = {
      {"a.png", PngBytes(), "You can only drop JPEG image files"},
      {"b.jpg", "text", "You can only drop JPEG image files"},
      {"missing.jpg", "", "You can only drop JPEG image files"},
  };
  Page("Oak Ridge", "Reserve", "Merlot");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string picture = TestRoot() + "/" + c.Name;
    // Empty bytes mean the file is not written, so missing.jpg names a path with nothing behind
    // it.
    if (!std::string(c.Bytes).empty()) WriteFile(picture, c.Bytes);
    Dialogs().Expect(c.Message, mrOk);
    MainDropLabelImage(picture);
  }
  // The picture is now a good JPEG and only the wine is missing, so the message must change to the
  // one about selecting a wine.
  Page("", "", "");
  const std::string picture = TestRoot() + "/c.jpg";
  WriteFile(picture, JpegBytes());
  Dialogs().Expect("Please select a wine before you drop the image", mrOk);
  MainDropLabelImage(picture);
  // Checked after all four refusals: none of them may have left a label file for the wine that was
  // on the page.
  EXPECT_FALSE(FileExists(ImagesFolder + "USA Oak Ridge Reserve Merlot.jpg"));
}

}  // namespace
}  // namespace drovel::test

// The single controls of the wine pages: type buttons, tag box, the Add
// Wine country box, barcode boxes, variety fields, merit captions and the
// label picture of the shown record.
#include <gtest/gtest.h>

#include "../guide/GuideFixture.h"
#include "PagesFixture.h"
#include "common/SettingsProgram.h"
#include "mainwindow/MainEvents.h"
#include "pages/PagesFieldHandlers.h"
#include "pages/PagesStandins.h"

namespace drovel::test {
namespace {

// Joins the wine pages with guides written for the test. What the handlers report outwards is
// caught in two members: the rule events as text with their record number, and the last opaque
// setting of each picture by its name.
class FieldHandlers : public PagesTest, public MadeGuides {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    PagesFireRulesTrace = [this](const std::string& event, int n) { Events.push_back(event + " " + std::to_string(n)); };
    PagesView.SetOpaque = [this](const std::string& n, bool opaque) { Opaque[n] = opaque; };
    // These are globals that the handlers under test read and change. Arming the deferred call
    // with 0 cancels one left over from an earlier test, which would otherwise run on this test's
    // first tick.
    MainTagPickedFromList = MainTagTyped = false;
    MainTypedBarcode.clear();
    MainRunAfterDelay(0, nullptr);
    MainDisplayCountdown = 0;
  }
  // The trace hook captures the fixture and the dialog hooks capture locals of a test body, so
  // both are removed before a later test could call them. A read-only flag left set would make
  // later link attempts fail.
  void TearDown() override {
    PagesFireRulesTrace = nullptr;
    MainFileDialogHook = nullptr;
    BodrelReadOnlyFlag = false;
    MainRunAfterDelay(0, nullptr);
    PagesTest::TearDown();
  }
  // Record 1 of the open bodrel shown on the Bodrel page.
  void ShowOne(const TBodrel& wine) {
    Open({wine});
    ShowBodrel(1);
    // The page's country is kept apart from the record, and the file name of an unlinked wine's
    // picture begins with it, so it is set here to match the wine.
    MainPageCountry[1] = wine.Data.CountryCode;
  }
  // The user's country and the Add Wine country box as the start-up fills
  // them, with guides of the United States and Australia in the Ref folder.
  void Countries(const std::string& user) {
    // The order matters: the folders are set before files are written into them, and the country
    // files and both guides are there before the user's country is loaded. The country box is
    // filled last, as it shows the names from the table.
    UtilSetProgramPaths();
    UtilSetDataFolders();
    WriteFiles(guidegen::SharedFiles());
    IniLoadCountryTable();
    WriteHandGuide("AUS", {{"Hill Estate", "Reserve", "Shiraz"}});
    WriteHandGuide("USA", {{"Oak Ridge", "Reserve", "Merlot"}});
    RefInitData(user);
    C("sAddWineCountry").Items = CountryNames;
    T("sAddWineCountry") = IniCountryNameOf(user);
  }
  // The handlers take the key by reference, which a literal cannot bind to. The copy made here is
  // what they may change, and the change is dropped.
  void Key(void (*routine)(char&), char key) { routine(key); }

  std::vector<std::string> Events;
  std::map<std::string, bool> Opaque;
};

// ---- Type buttons.

TEST_F(FieldHandlers, WithoutARecordTypeButtonsFilterTogetherWithARecordOnlyOneStaysDown) {
  // A button's state is set before its handler is called, since the handler works from the new
  // state. Without a record the buttons are a filter, so red and white may both be down and no
  // edit is counted.
  C("ButtonBodrelRed").Checked = true;
  DoMainButtonBodrelRedClick();
  C("ButtonBodrelWhite").Checked = true;
  DoMainButtonBodrelWhiteClick();
  EXPECT_TRUE(C("ButtonBodrelRed").Checked);
  EXPECT_TRUE(C("ButtonBodrelWhite").Checked);
  EXPECT_EQ(MainBodrelEditState, 0);
  EXPECT_GT(MainDisplayCountdown, 0) << "the grid is listed again by the buttons";

  ShowOne(Wine("Alpha", "Reserve", "Shiraz", 2, 10, TypeRed));
  // A made-up link to the price service, there to show that a changed type drops it: the id must
  // be 0 after the click. The new type reaches the record only when the page is read back into it.
  MainBodrelRecord.Wine.KvlWineID = 77;
  ASSERT_TRUE(C("ButtonBodrelRed").Checked);
  C("ButtonBodrelSparkling").Checked = true;
  DoMainButtonBodrelSparklingClick();
  for (const char* b : {"ButtonBodrelRed", "ButtonBodrelWhite", "ButtonBodrelBlush", "ButtonBodrelOther"})
    EXPECT_FALSE(C(b).Checked) << b;
  EXPECT_TRUE(C("ButtonBodrelSparkling").Checked);
  EXPECT_EQ(MainBodrelEditState, 2);
  EXPECT_EQ(MainBodrelRecord.Wine.KvlWineID, 0u);
  MainBodrelPageToRecord(true);
  EXPECT_EQ(MainBodrelRecord.Wine.TypeBits, TypeSparkling);

  // A button raised again leaves the others as they are.
  C("ButtonBodrelSparkling").Checked = false;
  DoMainButtonBodrelSparklingClick();
  EXPECT_FALSE(C("ButtonBodrelRed").Checked);
}

// ---- Tag box.

TEST_F(FieldHandlers, ATagPickedFromTheListNamesTheBottleWhileTypingOverItRenamesIt) {
  // The shown tag says which bottle is meant, apart from the text in the box. Opening the list
  // marks the next text as a pick, and a pick becomes the shown tag; text without a pick is a new
  // name for the same bottle. The edit state is 1 for a wine shown unchanged and 2 once it is
  // edited.
  ShowOne(Wine("Alpha", "Reserve", "Shiraz", 2, 10));
  MainBodrelShownTag = "A1";

  // Escape and Tab are no typing.
  for (char key : {char(27), char(9)}) Key(DoMainsBodrelTagKeyPress, key);
  EXPECT_FALSE(MainTagTyped);
  EXPECT_EQ(MainBodrelEditState, 1);

  // Picked from the list, then typed over: the picked tag is the bottle's.
  DoMainsBodrelTagDropDown();
  T("sBodrelTag") = "B2";
  // The handler runs while the box still holds the picked text, so the tag taken is B2, without
  // the key being typed. The pick is used up by this, and the next key is plain typing.
  Key(DoMainsBodrelTagKeyPress, 'x');
  EXPECT_EQ(MainBodrelShownTag, "B2");
  EXPECT_TRUE(MainTagTyped);
  EXPECT_FALSE(MainTagPickedFromList);
  EXPECT_EQ(MainBodrelEditState, 2);

  // Typed without a pick: the shown tag stays, the text is a new name.
  T("sBodrelTag") = "B2x";
  Key(DoMainsBodrelTagKeyPress, 'y');
  EXPECT_EQ(MainBodrelShownTag, "B2");

  // Picked and left: the picked tag.
  DoMainsBodrelTagDropDown();
  T("sBodrelTag") = "C3";
  DoMainsBodrelTagExit();
  EXPECT_EQ(MainBodrelShownTag, "C3");
  // The list was not opened again, so D4 is no pick and leaving the box keeps C3.
  T("sBodrelTag") = "D4";
  DoMainsBodrelTagExit();
  EXPECT_EQ(MainBodrelShownTag, "C3");
}

// ---- The Add Wine country box.

TEST_F(FieldHandlers, LeavingTheCountryBoxLoadsTheCountryItNamesOrBegins) {
  // The country loaded beforehand, the text typed, then the text and the country expected after
  // leaving the box.
  struct Case {
    std::string Loaded, Typed, Box, Country;
  };
  // Case does not matter, and a name may be cut short: "us" and "Austr" are enough. An unlisted
  // name stays in the box but switches nothing, and neither does an empty box.
  for (const Case& c : std::vector<Case>{{"AUS", "us", "United States", "USA"},
                                         {"AUS", "USA", "United States", "USA"},
                                         {"USA", "Austr", "Australia", "AUS"},
                                         {"AUS", "Narnia", "Narnia", "AUS"},
                                         {"AUS", "", "", "AUS"}}) {
    SCOPED_TRACE(c.Typed);
    Countries(c.Loaded);
    MainAddWineRecord = Wine("Kept", "Estate", "Merlot", 1, 5);
    MainDisplayAddWinePageRecord();
    T("sAddWineCountry") = c.Typed;
    DoMainsAddWineCountryExit();
    EXPECT_EQ(T("sAddWineCountry"), c.Box);
    EXPECT_EQ(UserCountry, c.Country);
    EXPECT_EQ(MainAddWineRecord.Wine.Names.Winery, "Kept") << "the page keeps its wine";
    // Only the cases that switch the country are checked for this, as the others have no new code
    // to give to the wine.
    if (c.Country != c.Loaded) EXPECT_EQ(MainAddWineRecord.Data.CountryCode, c.Country);
  }
}

TEST_F(FieldHandlers, TheLoadedCountryOrAnEmptyBoxChangesNothing) {
  Countries("USA");
  MainAddWineRecord = Wine("Kept", "Estate", "Merlot", 1, 5);
  // Serves as a witness: the id would not survive the page being read or the country reloaded.
  // Change, selection and the Enter key are all tried, each with the loaded country's name, an
  // empty text and blanks only.
  MainAddWineRecord.Wine.KvlWineID = 12;
  for (const std::string& text : {std::string("United States"), std::string(), std::string("  ")}) {
    SCOPED_TRACE("[" + text + "]");
    T("sAddWineCountry") = text;
    DoMainsAddWineCountryChange();
    DoMainsAddWineCountrySelect();
    char enter = 13;
    DoMainsAddWineCountryKeyPress(enter);
    EXPECT_EQ(UserCountry, "USA");
    EXPECT_EQ(MainAddWineRecord.Wine.KvlWineID, 12u) << "nothing was read or reloaded";
  }
  {
    // The scope holds the update lock until its closing brace, so the handler sees a page being
    // filled, not a user choosing Australia.
    TMainLockScope fill(MainUpdateLock);
    T("sAddWineCountry") = "Australia";
    DoMainsAddWineCountryChange();
  }
  EXPECT_EQ(UserCountry, "USA") << "the page showing a wine of another country switches no guide";
  // An unlisted name switches nothing, even called directly.
  MainSelectCountry("Narnia");
  EXPECT_EQ(UserCountry, "USA");
}

TEST_F(FieldHandlers, TheCountryCommandLoadsOnlyANewlyChosenCountry) {
  Countries("USA");
  int asked = 0;
  std::string choice = "AUS";
  // Stands in for the dialog, which sets the user's country itself and returns true when a choice
  // was made. The second command gets AUS again: it asks, as the count of 2 shows, but the country
  // stays as it is.
  PagesView.ChooseCountry = [&] {
    ++asked;
    UserCountry = choice;
    return true;
  };
  MainPageNumber = 0;
  DoMainLoadcountrydatabase1Click();
  EXPECT_EQ(UserCountry, "AUS");
  EXPECT_EQ(T("sAddWineCountry"), "Australia");

  DoMainButtonSearchSelectCountryClick();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(UserCountry, "AUS");

  PagesView.ChooseCountry = nullptr;  // no screen: cancelled
  DoMainLoadcountrydatabase1Click();
  EXPECT_EQ(UserCountry, "AUS");
}

// ---- Barcodes.

TEST_F(FieldHandlers, TheBarcodeIndicatorShowsAWrongCheckDigitOrAnyOtherCharacter) {
  struct Case {
    std::string Code;
    bool Valid;
  };
  ShowOne(Wine("Alpha", "Reserve", "Shiraz", 2, 10));
  // In 4006381333931 the first twelve digits, weighted 1 and 3 in turn, give 20 + 3 * 23 = 89, so
  // the check digit is 1; with a 2 the total would be 91, no multiple of 10. The length must be
  // that of a known code as well, which rules out 12345. Nothing is trimmed, so a blank in front
  // or a line end behind makes a right number wrong, while an empty box counts as right.
  for (const Case& c : std::vector<Case>{{"", true},
                                         {"4006381333931", true},   // EAN-13
                                         {"4006381333932", false},  // last digit changed
                                         {"96385074", true},        // EAN-8
                                         {"036000291452", true},    // UPC-A
                                         {"10036000291459", true},  // GTIN-14
                                         {"12345", false},
                                         {"40063813339a1", false},
                                         {" 4006381333931", false},
                                         {"4006381333931\n", false}}) {
    SCOPED_TRACE(c.Code);
    T("sBodrelBarcode") = c.Code;
    DoMainsBodrelBarcodeChange();
    // The picture turns opaque for a wrong code and its hint changes along with it.
    EXPECT_EQ(Opaque["BodrelBarcodeImage"], !c.Valid);
    EXPECT_EQ(C("BodrelBarcodeImage").Hint,
              c.Valid ? "EAN/UPC Barcode on the bottle" : "Incorrect check digit in EAN/UPC Barcode");
  }
  EXPECT_EQ(MainBodrelEditState, 2) << "a barcode typed is an edit";

  // While the program fills the page the indicator still follows the box,
  // but nothing counts as an edit.
  MainBodrelEditState = 1;
  T("sBodrelBarcode") = "4006381333932";
  {
    TMainLockScope fill(MainUpdateLock);
    DoMainsBodrelBarcodeChange();
  }
  EXPECT_TRUE(Opaque["BodrelBarcodeImage"]);
  EXPECT_EQ(MainBodrelEditState, 1);
}

TEST_F(FieldHandlers, AScannersBurstIntoTheAddWineBoxIsHandledOnceAtTheTickAfterItsLastCharacter) {
  const std::string code = "4006381333931";
  // Each character comes as it does from the keyboard: first the key, then the longer text in the
  // box, then the change. The key handler gathers the code and the change only arms the deferred
  // call again, so one tick after the last character handles the whole code, not thirteen parts of
  // it.
  for (char digit : code) {
    char key = digit;
    DoMainsAddwineBarcodeKeyPress(key);
    T("sAddwineBarcode") += digit;
    DoMainsAddwineBarcodeChange();
  }
  EXPECT_EQ(MainTypedBarcode, code);
  EXPECT_EQ(MainAddWineEditState, 0) << "nothing while the characters come";
  EXPECT_EQ(C("AddWineBarcodeImage").Hint, "");
  MainDeferredCallTick();
  EXPECT_EQ(MainAddWineEditState, 1);
  EXPECT_EQ(C("AddWineBarcodeImage").Hint, "EAN/UPC Barcode on the bottle");
  MainAddWineEditState = 0;
  for (int i = 0; i < 5; ++i) MainDeferredCallTick();
  EXPECT_EQ(MainAddWineEditState, 0) << "handled once";

  // The program filling the box is no scan.
  {
    TMainLockScope fill(MainUpdateLock);
    // A fill by the program must arm no deferred call, which the delay of 0 shows.
    DoMainsAddwineBarcodeChange();
  }
  EXPECT_EQ(MainDelayTicks, 0);

  char backspace = 8;
  // Backspace takes the last character off the gathered code, and on an empty code it must do
  // nothing, not cut below zero length.
  DoMainsAddwineBarcodeKeyPress(backspace);
  EXPECT_EQ(MainTypedBarcode, code.substr(0, code.size() - 1));
  MainTypedBarcode.clear();
  DoMainsAddwineBarcodeKeyPress(backspace);
  EXPECT_EQ(MainTypedBarcode, "");
}

// ---- Varieties.

TEST_F(FieldHandlers, OnlyAChangedVarietyUnlinksTheWineFromTheGuideAndThePriceService) {
  struct Case {
    std::string Typed, Tidied;
    bool Linked;
  };
  // Leaving the field tidies the list, dropping the comma at the end and putting a blank after the
  // one between. Only a different variety sets the two ids, 4321 for the guide and 55 for the
  // price service, back to 0; leaving the field with the same one keeps both.
  for (const Case& c : std::vector<Case>{{"Shiraz", "Shiraz", true}, {"Shiraz,Viognier,", "Shiraz, Viognier", false}}) {
    SCOPED_TRACE(c.Typed);
    MainAddWineRecord = Wine("Alpha", "Reserve", "Shiraz", 1, 5);
    MainAddWinePageShowNames(MainAddWineRecord);
    RefSetWineID(MainAddWineRecord.Wine, 4321);
    MainAddWineRecord.Wine.KvlWineID = 55;
    FieldAddWineVariety.SetText(c.Typed);
    DoMainsAddWineVariety2015Exit();
    EXPECT_EQ(FieldAddWineVariety.Text(), c.Tidied);
    EXPECT_EQ(RefGetWineID(MainAddWineRecord.Wine), c.Linked ? 4321u : 0u);
    EXPECT_EQ(MainAddWineRecord.Wine.KvlWineID, c.Linked ? 55u : 0u);
  }

  // The same rule on the Bodrel page, where the change handler applies it. Its first call comes
  // with the record's own variety, so a change event alone does not unlink the wine.
  ShowOne(Wine("Alpha", "Reserve", "Shiraz", 2, 10));
  RefSetWineID(MainBodrelRecord.Wine, 4321);
  MainBodrelRecord.Wine.KvlWineID = 55;
  T("sFieldBodrelvariety") = "Shiraz";
  DoMainsFieldBodrelvarietyChange("sFieldBodrelvariety");
  EXPECT_EQ(RefGetWineID(MainBodrelRecord.Wine), 4321u);
  T("sFieldBodrelvariety") = "Merlot";
  FieldBodrelVariety.SetText("Merlot");
  DoMainsFieldBodrelvarietyChange("sFieldBodrelvariety");
  EXPECT_EQ(RefGetWineID(MainBodrelRecord.Wine), 0u);
  EXPECT_EQ(MainBodrelRecord.Wine.KvlWineID, 0u);
}

// ---- Merit captions.

TEST_F(FieldHandlers, TheMeritCaptionSwitchesBothPagesAndRedisplaysTheCurrentOne) {
  std::string offered, answer = "Rating";
  // Stands in for the choice dialog and notes what it was offered. An empty answer means
  // cancelled, and then the setting and both captions stay as they are.
  PagesView.PickField = [&](const std::string& current, const std::string& choices, const std::string& caption) {
    offered = current + "|" + choices + "|" + caption;
    return answer;
  };
  T("LabelAddwineMerit") = T("LabelCellMerit") = "Merit";
  MainAddWineRecord = Wine("Beta", "Estate", "Merlot", 1, 5);
  MainBodrelRecord = Wine("Alpha", "Reserve", "Shiraz", 2, 10);
  // The click comes from the Bodrel page's label while page 2 is current. Both captions must
  // follow the setting, but only the Add Wine page is filled again, so Beta appears and the Bodrel
  // winery box stays empty although its record holds Alpha.
  MainPageNumber = 2;
  DoMainLabelRatingOrMeritClick("LabelCellMerit");
  EXPECT_EQ(offered, "Merit|Rating,Merit|Display Wine Merit or Consensus Rating");
  EXPECT_EQ(RatingOrMerit, "Rating");
  EXPECT_EQ(T("LabelAddwineMerit"), "Rating");
  EXPECT_EQ(T("LabelCellMerit"), "Rating");
  EXPECT_EQ(FieldAddWineWinery.Text(), "Beta");
  EXPECT_EQ(FieldBodrelWinery.Text(), "") << "only the current page is shown again";

  answer.clear();  // cancelled
  DoMainLabelRatingOrMeritClick("LabelAddwineMerit");
  EXPECT_EQ(RatingOrMerit, "Rating");
  EXPECT_EQ(T("LabelCellMerit"), "Rating");
}

// ---- Label pictures.

TEST_F(FieldHandlers, ALabelIsLinkedToTheShownWineAndUnlinkedWhenTheDialogIsCancelled) {
  ShowOne(Wine("Alpha", "Reserve", "Shiraz", 2, 10));
  std::string chosen;
  TMainFileDialog seen;
  // Hands back whatever the test last put in chosen, and an empty name means that the dialog was
  // cancelled. The request is kept so that its title and folder can be checked.
  MainFileDialogHook = [&](const TMainFileDialog& d) {
    seen = d;
    return TMainFileChoice(chosen);
  };
  // Cancelled without a linked picture: nothing to ask.
  DoMainMainPictureButtonClick();
  EXPECT_EQ(seen.Title, "Open a Label");
  EXPECT_EQ(seen.Folder, ImagesFolder);
  EXPECT_TRUE(Events.empty());

  // The extension is accepted in capitals. The link goes straight into the stored record, so the
  // edit state stays 1 and no save is pending.
  chosen = TestRoot() + "/label.PNG";
  DoMainMainPictureButtonClick();
  EXPECT_EQ(Stored(1).Data.Image, chosen);
  EXPECT_EQ(MainPagePictureFile[1], chosen);
  EXPECT_EQ(Events, std::vector<std::string>{"Linked to a label 1"});
  EXPECT_EQ(MainBodrelEditState, 1);

  // Only the last extension counts, and it must be complete: "/label.jpg.exe" and "/label.jp" are
  // refused like a text file or a name without any. A refusal leaves the earlier link in place.
  for (const char* name : {"/notes.txt", "/label.jpg.exe", "/label", "/label.jp"}) {
    chosen = TestRoot() + name;
    Dialogs().Expect("Linked file must be an image file", mrOk);
    DoMainMainPictureButtonClick();
  }
  EXPECT_EQ(Stored(1).Data.Image, TestRoot() + "/label.PNG");

  chosen.clear();
  // With a picture linked, a cancelled file dialog leads to a question. Cancel keeps the link;
  // only OK removes it.
  Dialogs().Expect("Press OK to clear this label", mrCancel);
  DoMainMainPictureButtonClick();
  EXPECT_EQ(Stored(1).Data.Image, TestRoot() + "/label.PNG");
  Dialogs().Expect("Press OK to clear this label", mrOk);
  DoMainMainPictureButtonClick();
  EXPECT_EQ(Stored(1).Data.Image, "");
  EXPECT_EQ(Events, (std::vector<std::string>{"Linked to a label 1", "Unlinked from a label 1"}));
  // Without a link the page falls back to a name made from the country, winery, label and variety,
  // inside the images folder.
  EXPECT_EQ(MainPagePictureFile[1], ImagesFolder + "AUS Alpha Reserve Shiraz.jpg");
}

// On a read-only bodrel the message comes in place of the file dialog, so the count stays 0. Once
// it is writable a left click still does nothing, and the right click opens the dialog and links
// the picture.
TEST_F(FieldHandlers, LinkingNeedsAWritableBodrelAndARightClickOnAShownWine) {
  ShowOne(Wine("Alpha", "Reserve", "Shiraz", 2, 10));
  int dialogs = 0;
  MainFileDialogHook = [&](const TMainFileDialog&) {
    ++dialogs;
    return TMainFileChoice(TestRoot() + "/label.jpg");
  };
  BodrelReadOnlyFlag = true;
  Dialogs().Expect("Sorry, This Bodrel is Read-Only", mrOk);
  DoMainBodrelLabelImageMouseDown(ssRight);
  EXPECT_EQ(dialogs, 0);
  BodrelReadOnlyFlag = false;

  DoMainBodrelLabelImageMouseDown(ssLeft);
  EXPECT_EQ(dialogs, 0);
  DoMainBodrelLabelImageMouseDown(ssRight);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Stored(1).Data.Image, TestRoot() + "/label.jpg");
}

TEST_F(FieldHandlers, AnUnlinkedWinesPictureNameStaysInsideTheImagesFolder) {
  TBodrel wine = Wine("../../x", "a/b\\c", "Shiraz", 2, 10);
  // A link is needed at the start, because a cancelled dialog asks about clearing only when there
  // is one. After the OK the name is built from the winery, label and country, which here hold
  // separators and dots.
  wine.Data.Image = "/elsewhere/label.jpg";
  ShowOne(wine);
  MainPageCountry[1] = "..";
  MainFileDialogHook = [](const TMainFileDialog&) { return TMainFileChoice(); };
  Dialogs().Expect("Press OK to clear this label", mrOk);
  DoMainMainPictureButtonClick();
  // The folder must be exactly the images folder; the checks of the bare name mean nothing
  // otherwise, so the test stops here if it is not.
  ASSERT_EQ(FileNameFolder(MainPagePictureFile[1]), ImagesFolder);
  const std::string name = FileNameOnly(MainPagePictureFile[1]);
  EXPECT_EQ(name.find('/'), std::string::npos);
  EXPECT_EQ(name.find('\\'), std::string::npos);
  // Searching backwards from position 0 can only match at the very start, so this says that the
  // name does not begin with two dots.
  EXPECT_NE(name.rfind("..", 0), 0u);
}

}  // namespace
}  // namespace drovel::test

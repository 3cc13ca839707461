// Searches, web links, label pictures, links in notes, wine pages and
// sounds through the real widgets: the Search page's box and buttons, the
// web search and map of a picked wine, its label and the label window, a
// link clicked in its winery notes, and the wine shown as a page.
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

#include "MainRoadFixture.h"

#include "bodrel/RackBottleLists.h"
#include "common/Desktop.h"
#include "common/SettingsPrinting.h"
#include "mainwindow/Labels.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/ui/Labels.h"
#include "mainwindow/ui/MainControls.h"
#include "mainwindow/ui/WineGridView.h"
#include "pages/PagesLinks.h"

namespace drovel::test {
namespace {

// Fixture for tests that drive the real window over a bodrel of three wines. Wine 0 has the label
// photograph, wine 1 a word only in a user field, and wine 2 two bottle tags, so a search can be
// shown to pick exactly one. Wines keeps the records as built, which lets tests find their rows by
// name, and addresses sent to the desktop are collected in Opened instead of reaching a browser.
class SoundsRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    StartAsRunning();
    // Returning true reports the address as opened. The lambda holds this, so TearDown has to drop
    // it before the fixture goes.
    Desktop.OpenUrl = [this](const QUrl& url) {
      Opened.push_back(FromQString(url.toString(QUrl::FullyEncoded)));
      return true;
    };
    SearchSiteList = {"Google,https://www.google.com/search?q=[TESTWINE]"};
    WwwSearch = "Google";
    MapService = "https://maps.example";
    // A label photograph of the first wine, and the default picture.
    Label = ImagesFolder + "hill label.jpg";
    // 600 by 800 gives the aspect of 0.75 that the label test measures on the panel.
    Photo(Label, 600, 800, QColor(150, 30, 40));
    Photo(ImagesFolder + LabelDefaultPicture, 60, 80, QColor(220, 220, 220));
    Cellar = TestRoot() + "/Searches.bxt";
    TStrList lines;
    for (size_t i = 0; i < 3; ++i) {
      // Picks guide wines 3, 7 and 11. Wine 0 is therefore Guide.Wines[3], whose winery the search
      // box test types.
      const guidegen::TMadeWine& made = Guide.Wines[3 + 4 * i];
      TBodrel r = BlankBodrel;
      r.RecordID = int16_t(i + 1);
      r.Wine.Names = {StrEncodeLine(made.Winery), StrEncodeLine(made.Label), StrEncodeLine(made.Variety), "USA Napa"};
      // The vintages are 2011, 2012 and 2013; the web search test relies on 2011 for wine 0.
      r.Wine.Vintage = r.Wine.GuideVintage = IOBodrelYearToByte(2011 + int(i));
      r.Wine.TypeBits = TypeRed;
      r.Data.Qty = 2;
      r.Data.CountryCode = "USA";
      if (i == 0) r.Data.Image = StrEncodeLine(Label);
      // The leading zeros matter: a test types 4712 and must still reach the tag 004712.
      if (i == 2) DoTagSetBottleTags(r, {"004711", "004712"});
      // This word is in none of the wine's names, so a search limited to names misses it.
      if (i == 1) r.Data.UserFields[0] = "Marzipan shelf";
      Wines.push_back(r);
      lines.push_back(BodrelTest::StoredLine(r));
    }
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), lines);
    OpenOnBodrelPage(Cellar);
  }
  // Runs after a failed assertion too. The label hook refers to locals of a test body that has
  // already ended, so both hooks are cleared before the base class tears down.
  void TearDown() override {
    Desktop.OpenUrl = nullptr;
    ImageFormExecHook = nullptr;
    MainRoad::TearDown();
  }
  // A failed save ends only this helper, not SetUp, because a fatal assertion returns just from
  // the function it stands in.
  static void Photo(const std::string& file, int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(ToQString(file), "JPG"));
  }
  // Hides the base class's RowOf, hence the qualified call here and in the barcode test. The
  // record holds encoded names and the grid is matched on decoded ones. The tests read 0 as not
  // listed, since row 0 is the heading.
  int RowOf(size_t wine) {
    const TWineStrings& n = Wines[wine].Wine.Names;
    return MainRoad::RowOf(MainBodrelGrid(), StrDecodeLine(n.Winery), StrDecodeLine(n.Label));
  }
  void ClickWine(size_t wine) {
    IOBodrelRefreshBodrelGrid();
    RunTicks();
    ClickListedWine(Wines[wine]);
  }
  // Fails on an action the window has disabled, since a user could not pick it from the menu
  // either.
  void Choose(const char* action) {
    QAction* a = Form->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
    RunTicks();
  }
  // The text is set directly and only Return is sent as a key, so the search starts from the key
  // handling and not from typing.
  void TypeIntoSearchPage(const std::string& text) {
    MainShowPage(MainPageToTab(0), false);
    RunTicks();
    Form->SearchFor->setText(ToQString(text));
    QTest::keyClick(Form->SearchFor, Qt::Key_Return);
    RunTicks();
  }
  std::string Cellar, Label;
  std::vector<TBodrel> Wines;
  std::vector<std::string> Opened;
};

TEST_F(SoundsRoad, EnterInTheSearchBoxSearchesOnlyForACodeTheBodrelHolds) {
  // Taken before the search, as the grid's size has to be the same afterwards.
  const int rowsBefore = MainBodrelGrid().RowCount();
  // A word does nothing: the page and the grids stay.
  TypeIntoSearchPage(Guide.Wines[3].Winery);
  EXPECT_EQ(Form->WinePages->currentWidget(), Form->TabSheetSearch);
  EXPECT_EQ(MainBodrelGrid().RowCount(), rowsBefore);
  // A bottle's tag, typed without its leading zeros, finds its wine in the
  // bodrel.
  TypeIntoSearchPage("4712");
  EXPECT_EQ(Form->WinePages->currentWidget(), Form->TabSheetBodrel);
  EXPECT_GT(RowOf(2), 0);
  // Wine 0 was listed on opening, so 0 here shows that the grid was narrowed and not just scrolled
  // or reordered.
  EXPECT_EQ(RowOf(0), 0) << "only the wine holding the tag is listed";
  EXPECT_EQ(FromQString(Form->sFieldBodrelSearch->text()), "4712");
}

TEST_F(SoundsRoad, SearchAllFieldsFindsWhatTheNamesDoNot) {
  MainShowPage(MainPageToTab(0), false);
  Form->SearchFor->setText("marzipan");
  // The answer is scripted before the click because the message comes up while the click is
  // handled. An empty script afterwards proves that it was shown.
  Dialogs().Expect("No matching wines found in your bodrel.", mrOk);
  Form->ButtonSearchBodrel->click();
  RunTicks();
  EXPECT_TRUE(Dialogs().Script.empty());
  EXPECT_EQ(Form->WinePages->currentWidget(), Form->TabSheetSearch) << "back to the Search page";
  // The same text now succeeds through the user field of wine 1, which gives the count of 1 in the
  // status line.
  Form->ButtonSearchBodrelAll->click();
  RunTicks();
  EXPECT_EQ(Form->WinePages->currentWidget(), Form->TabSheetBodrel);
  EXPECT_GT(RowOf(1), 0);
  EXPECT_EQ(RowOf(0), 0);
  EXPECT_EQ(MainStatusLine, "1 matching wines");
}

TEST_F(SoundsRoad, SearchAllCountriesWithABarcodeLooksTheWineUp) {
  const guidegen::TMadeWine* coded = nullptr;
  // Starts at the second guide wine and stops at the first that has a barcode.
  for (size_t i = 1; i < Guide.Wines.size() && !coded; ++i)
    if (!Guide.Wines[i].Barcodes.empty()) coded = &Guide.Wines[i];
  ASSERT_NE(coded, nullptr) << "the made guide has barcodes";
  std::string barcode = coded->Barcodes[0];
  // Keeps the part before the first comma, so "123,4" becomes "123". Without a comma find gives
  // npos and the whole text stays.
  barcode = barcode.substr(0, barcode.find(','));
  MainShowPage(MainPageToTab(0), false);
  Form->SearchFor->setText(ToQString(barcode));
  Form->ButtonSearchAllCountries->click();
  RunTicks();
  EXPECT_EQ(Form->WinePages->currentWidget(), Form->TabSheetAddWine);
  TWineGrid& grid = MainAddWineGrid();
  EXPECT_EQ(grid.Cell(GridColumnOfHeading(&grid, 0, "Country"), 0), "Country");
  // Row 1 is the first below the heading, so the wine with the code heads the result.
  EXPECT_EQ(MainRoad::RowOf(grid, coded->Winery, coded->Label), 1);
  EXPECT_EQ(StrDecodeLine(MainAddWineRecord.Wine.Names.Winery), coded->Winery) << "the one hit is looked up";
  EXPECT_TRUE(Form->ButtonSearchAllCountries->isEnabled());

  // A word nobody made finds nothing and says so.
  Dialogs().Expect("No matching wines found.", mrOk);
  MainShowPage(MainPageToTab(0), false);
  Form->SearchFor->setText("zzqqxx");
  Form->ButtonSearchAllCountries->click();
  RunTicks();
  EXPECT_TRUE(Dialogs().Script.empty());
}

TEST_F(SoundsRoad, PickedWineShowsItsLabelAndTheLabelWindowFitsTheScreen) {
  ClickWine(0);
  RunTicks(4);
  QFrame* panel = Form->ControlAs<QFrame>("PanelBodrelLabel");
  QLabel* picture = Form->ControlAs<QLabel>("BodrelLabelImage");
  ASSERT_TRUE(panel && picture);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(picture->pixmap().isNull());
  EXPECT_EQ(FromQString(picture->toolTip()), "Click to display label");
  // 600 / 800 is 0.75, and the tolerance accepts 0.70 to 0.80 to leave room for rounding and the
  // frame.
  EXPECT_NEAR(double(panel->width()) / panel->height(), 0.75, 0.05) << "the photograph's aspect";

  // A click on the picture opens the label window.
  std::string shownFile;
  QSize windowSize;
  // File and size are copied out here and checked after the click, when the form itself is no
  // longer at hand.
  ImageFormExecHook = [&](TImageForm& form) {
    shownFile = form.File;
    windowSize = form.size();
    Shot(&form, "label-window");
  };
  // Emits the signal itself instead of sending a mouse event. The checks below need the hook to
  // have run by the time this returns.
  emit Form->ControlAs<TClickLabel>("BodrelLabelImage")->Clicked();
  EXPECT_EQ(shownFile, Label);
  const TScreenInfo screen = DesktopScreen();
  EXPECT_LE(windowSize.width(), screen.AvailWidth);
  EXPECT_LE(windowSize.height(), screen.AvailHeight);

  // The picture's file removed: the default shows and the page loses it.
  std::remove(Label.c_str());
  // The file is deleted first, so the ticks that follow the mark look for a picture that no longer
  // exists.
  BgndMarkNewLabel();
  MainPageShownPicture[1] = LabelNewDisplayed;
  RunTicks(4);
  EXPECT_EQ(MainPagePictureFile[1], "");
  EXPECT_EQ(FromQString(picture->toolTip()), "Right click to select a label file");
}

TEST_F(SoundsRoad, LinksInTheWineryNotesAreUnderlinedAndOpenOnAClick) {
  ClickWine(0);
  QTextEdit* memo = Form->BodrelWineryDetailsMemo;
  // Each /n starts a new line, giving four text blocks: block 1 is the street and block 2 the web
  // address.
  MemoSetTextWithLinks("Hill Estate/n12 Vine Rd/nwww.hill-estate.com.au/ncellar@hill-estate.com.au",
                       "BodrelWineryDetailsMemo");
  Form->BodrelNotesPages->setCurrentWidget(Form->ControlAs<QWidget>("BodrelWineryTabsheet"));
  RunTicks(2);
  Shot(Form.get(), "bodrel-label-and-links");
  const QTextBlock web = memo->document()->findBlockByNumber(2);
  ASSERT_EQ(web.text().toStdString(), "www.hill-estate.com.au");
  QTextCursor at(web);
  // Three characters in, the cursor is inside the address. Its format is that of the character
  // before it, and the click below lands on the link and not at its edge.
  at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
  EXPECT_TRUE(at.charFormat().fontUnderline());
  EXPECT_FALSE(QTextCursor(memo->document()->findBlockByNumber(1)).charFormat().fontUnderline());

  // A click on the address opens it; a click on a plain word opens nothing.
  QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect(at).center());
  QTextCursor plain(memo->document()->findBlockByNumber(1));
  plain.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
  QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect(plain).center());
  EXPECT_EQ(Opened, std::vector<std::string>{"http://www.hill-estate.com.au"});
}

TEST_F(SoundsRoad, WebSearchMapAndWinePageOfThePickedWine) {
  ClickWine(0);
  const TWineStrings& names = Wines[0].Wine.Names;
  Form->SearchWWWButton->click();
  RunTicks();
  ASSERT_EQ(Opened.size(), 1u);
  // rfind with position 0 tests for a prefix. The wine takes the place of [TESTWINE], starting
  // with the vintage 2011 of wine 0.
  EXPECT_EQ(Opened[0].rfind("https://www.google.com/search?q=2011+", 0), 0u) << Opened[0];

  Choose("WineryMap1");
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[1].rfind("https://maps.example/maps/place/", 0), 0u) << Opened[1];

  // The page is filled into the private pages folder and opened there.
  WriteFile(TemplatesFolder + "Sample Wine Template.html", "<h1>[-Winery-]</h1><p>[-Vintage-] [-Label-]</p>");
  // The folder in this setting does not hold the template, which was written to TemplatesFolder.
  // The test passes only if the file name alone decides.
  HtmlWineTemplate = "/somewhere/else/Sample Wine Template.html";
  Choose("ViewSelectedWineInBrowser");
  const std::string page = PagesFolder + "Sample Wine Template.html";
  ASSERT_TRUE(FileExists(page));
  // The stored winery is decoded and then escaped for HTML, so a name with an ampersand would
  // still match.
  EXPECT_NE(ReadFile(page).find("<h1>" + StrHtmlEscape(StrDecodeLine(names.Winery)) + "</h1>"), std::string::npos);
  ASSERT_EQ(Opened.size(), 3u);
  EXPECT_EQ(Opened[2], FromQString(QUrl::fromLocalFile(ToQString(page)).toString(QUrl::FullyEncoded)));

  // A template that is not there is said, and nothing opens.
  HtmlWineTemplate = "Missing.html";
  Dialogs().Expect("Cannot find template file at", mrOk);
  Choose("ViewSelectedWineInBrowser");
  EXPECT_TRUE(Dialogs().Script.empty());
  // Still the three addresses from before: search, map and page.
  EXPECT_EQ(Opened.size(), 3u);
}

}  // namespace
}  // namespace drovel::test

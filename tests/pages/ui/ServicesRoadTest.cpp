// The window's record services through the real widgets: the Tools menu's
// refresh from the guide answered in its dialog, a picture dropped on the
// window linked to the picked wine, and the country choice.
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "MainRoadFixture.h"

#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "guide/RefRecords.h"
#include "guide/ui/fLoadCountry.h"
#include "mainwindow/ui/WineGridView.h"
#include "pages/ui/fDlgUpdate.h"

namespace drovel::test {
namespace {

// Runs three record services on a bodrel of three guide wines: the refresh from the guide, the
// picture drop and the country choice. SetUp fills Wines and Peaks side by side, so one index
// gives both a wine as written and the peak year the guide holds for it. The wines are stored
// without a peak, which gives the refresh something to fill in. Opening may reorder the records,
// so tests go through Stored and ClickWine, which find a wine by its names and not by its number.
// Exec hooks answer the dialogs.
class ServicesRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    StartAsRunning();
    Cellar = TestRoot() + "/Cave.bxt";
    TStrList lines;
    for (size_t i = 1; i < Guide.Wines.size() && Wines.size() < 3; ++i) {
      const guidegen::TMadeWine& made = Guide.Wines[i];
      // Takes the first vintage from 2005 on whose best year lies one to nine years after it: 2008
      // with 2014 fits, 2008 with 2018 does not. Wines without such a vintage are passed over.
      const auto v = std::find_if(made.Vintages.begin(), made.Vintages.end(),
                                  [](const guidegen::TMadeVintage& y) { return y.Year >= 2005 && y.Best > y.Year && y.Best - y.Year < 10; });
      if (v == made.Vintages.end()) continue;
      TBodrel r = BlankBodrel;
      r.RecordID = int16_t(Wines.size() + 1);
      r.Wine.Names = {StrEncodeLine(made.Winery), StrEncodeLine(made.Label), StrEncodeLine(made.Variety), "USA Napa"};
      r.Wine.Vintage = r.Wine.GuideVintage = IOBodrelYearToByte(v->Year);
      r.Wine.Best = YearByteNone;
      r.Wine.TypeBits = TypeRed;
      r.Data.Qty = 3;
      r.Data.CountryCode = "USA";
      Wines.push_back(r);
      TBodrel inGuide = BlankBodrel;
      // The expected peak comes from the program's own reading of the guide record, converted to a
      // year as the stored one is later.
      RefRecordToBodrel(int(i), v->Year, inGuide);
      Peaks.push_back(IOBodrelByteToYear(inGuide.Wine.Best));
      lines.push_back(BodrelTest::StoredLine(r));
    }
    // Tests index the three wines directly, so a guide with too few fitting ones has to stop here.
    ASSERT_EQ(Wines.size(), 3u);
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), lines);
    OpenOnBodrelPage(Cellar);
    // As the tab change notes the page the user is on.
    MainLastPage = 1;
  }
  void TearDown() override {
    DlgUpdateExecHook = nullptr;
    LoadCountryExecHook = nullptr;
    MainRoad::TearDown();
  }
  // The stored record of a wine, wherever the open's sort put it.
  TBodrel Stored(size_t wine) const {
    TBodrel work;
    const int count = IOBodrelRecordCount(std::string(), work);
    for (int n = 1; n <= count; ++n) {
      TBodrel r = BlankBodrel;
      IOBodrelReadRecord(std::string(), r, n);
      // All the names must agree; the stock, peak and picture may have changed since the wine was
      // written.
      if (r.Wine.Names == Wines[wine].Wine.Names) return r;
    }
    ADD_FAILURE() << "wine " << wine << " is not stored";
    return BlankBodrel;
  }
  void ClickWine(size_t wine) {
    const TWineStrings& n = Wines[wine].Wine.Names;
    const int row = RowOf(MainBodrelGrid(), StrDecodeLine(n.Winery), StrDecodeLine(n.Label));
    // RowOf gives 0 for a wine that is not listed. Grid rows count the heading as row 0 but model
    // rows do not, hence the row - 1 below.
    ASSERT_GT(row, 0) << "wine " << wine << " is listed";
    TWineGridView* g = Form->StringGridBodrelWines;
    const QRect cell = g->visualRect(g->model()->index(row - 1, 4));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    RunTicks();
  }
  void Drop(const std::string& file) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(ToQString(file))});
    // A drag enters the window before it drops. Both events are sent synchronously, so the mime
    // data on the stack outlives their handling.
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &enter);
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &drop);
    RunTicks();
  }

  std::string Cellar;
  std::vector<TBodrel> Wines;
  std::vector<int> Peaks;
};

TEST_F(ServicesRoad, TheToolsMenuRefreshesEveryWineFromTheGuide) {
  int shown = 0;
  DlgUpdateExecHook = [&](TDlgUpdate& form) {
    ++shown;
    EXPECT_FALSE(form.LabelBodrelWine->text().isEmpty());
    // The dialog may open on any of the three wines, so its guide peak need only be one of those
    // expected.
    EXPECT_NE(std::find(Peaks.begin(), Peaks.end(), form.sReferencePeak->text().toInt()), Peaks.end());
    EXPECT_TRUE(form.sBodrelPeak->text().isEmpty());
    EXPECT_FALSE(form.MemoReferenceWineryDetails->toPlainText().isEmpty());
    form.show();
    QApplication::processEvents();
    Shot(&form, "update-dialog");
    form.CheckBoxBarcode->click();
    EXPECT_EQ(form.CheckBoxBarcode->toolTip().toStdString(),
              "Ignore this field - keep existing Barcode information in bodrel - do not check for updates");
    // One answer covers all the wines, which is why the dialog is shown once while three are
    // updated.
    form.ButtonChangeAll->click();
  };
  Dialogs().Expect("3 wines updated", mrOk);
  QAction* a = Form->findChild<QAction*>("UpdateBodrel1");
  ASSERT_NE(a, nullptr);
  // Brings the menu item's enabled state up to date before it is checked.
  MainRefreshButtons();
  RunTicks();
  ASSERT_TRUE(a->isEnabled());
  a->trigger();
  RunTicks();
  EXPECT_EQ(shown, 1);
  for (size_t n = 0; n < 3; ++n) EXPECT_EQ(IOBodrelByteToYear(Stored(n).Wine.Best), Peaks[n]) << n;
  EXPECT_EQ(UserCountry, "USA");
}

TEST_F(ServicesRoad, APictureDroppedOnTheBodrelPageIsLinkedToThePickedWine) {
  const std::string text = TestRoot() + "/notes.txt", picture = TestRoot() + "/label.png";
  WriteFile(text, "a note");
  // Only the PNG signature is real and the rest is filler, so linking must not depend on the
  // picture being decodable.
  WriteFile(picture, std::string("\x89PNG\r\n\x1A\n", 8) + std::string(40, 'p'));
  // Each message is scripted just before the drop that causes it. The first drop comes before any
  // wine is picked and must be refused for that reason, although the file is a picture.
  Dialogs().Expect("Please select a wine before you drop the image", mrOk);
  Drop(picture);
  ClickWine(1);
  Dialogs().Expect("You can drop BMP, GIF, JPEG or PNG image files", mrOk);
  Drop(text);
  // The refused text file must leave the picked wine without a picture, so the link checked next
  // can come only from the last drop.
  EXPECT_EQ(Stored(1).Data.Image, "");
  Drop(picture);
  EXPECT_EQ(Stored(1).Data.Image, picture);
  EXPECT_EQ(Stored(0).Data.Image, "");
  EXPECT_EQ(MainLabelPicturePath, picture);
}

TEST_F(ServicesRoad, TheCountryDialogListsTheCountriesAndTakesOne) {
  LoadCountryExecHook = [](TLoadCountryDlg& form) {
    EXPECT_GT(form.sInitCountry->count(), 1);
    form.show();
    // The box lists country names, while the setting checked below receives the code, here AUS for
    // Australia.
    form.sInitCountry->setCurrentIndex(form.sInitCountry->findText("Australia"));
    QApplication::processEvents();
    Shot(&form, "country-dialog");
    form.OKBtn->click();
  };
  EXPECT_TRUE(DoInitCountryDialog());
  EXPECT_EQ(UserCountry, "AUS");
}

}  // namespace
}  // namespace drovel::test

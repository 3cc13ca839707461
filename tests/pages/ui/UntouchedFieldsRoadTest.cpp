// What the pages show is not always what is stored: a region without its
// country code, notes with the varietal notes after them, a country name
// for its code, the guide's winery details. Through the real widgets, a
// wine shown, saved, left by Tab and taken out keeps every field nobody
// edited byte for byte.
#include <set>

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QTest>

#include "MainRoadFixture.h"

#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelFields.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"

namespace drovel::test {
namespace {

// The item of a record line in the column of a field.
std::vector<std::string> Items(const std::string& line) {
  std::vector<std::pair<size_t, size_t>> spans;
  StrCsvItemSpans(line, RecordLineFieldCount, spans);
  std::vector<std::string> items(RecordLineFieldCount);
  for (size_t i = 0; i < spans.size(); ++i) items[i] = line.substr(spans[i].first, spans[i].second - spans[i].first);
  return items;
}
std::string Join(const std::vector<std::string>& items) {
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) line += (i ? "," : "") + items[i];
  return line;
}
size_t Column(int field) { return size_t(IOBodrelColumnOfFieldID(field)); }
size_t Column(const char* name) { return Column(FieldIDByName(name)); }

class UntouchedFields : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    StartAsRunning();
    Cellar = TestRoot() + "/Cave.bxt";
    // A guide wine with notes of its own ending in line breaks.
    TBodrel guide = MadeRecord(0, 6);
    guide.Data.WinemakerNotes = "Deep fruit, long finish./n/n";
    // A wine imported from a country without a guide, its type and rating
    // left empty by the file it came from.
    TBodrel german = BlankBodrel;
    german.Wine.Names = {"Weingut Sch&#246;n", "Kabinett", "Riesling", "Mosel"};
    german.Wine.Vintage = german.Wine.GuideVintage = IOBodrelYearToByte(2019);
    german.Data.Qty = 4;
    // A wine typed by hand, of a variety with varietal notes.
    TBodrel typed = BlankBodrel;
    typed.Wine.Names = {"Domaine Roux", "Vieilles Vignes", "Gamay", "Beaujolais"};
    typed.Wine.Vintage = typed.Wine.GuideVintage = IOBodrelYearToByte(2020);
    typed.Wine.TypeBits = TypeRed;
    typed.Data.Qty = 3;
    german.RecordID = 2;
    typed.RecordID = 3;
    TStrList lines;
    for (const TBodrel& r : {guide, german, typed}) lines.push_back(BodrelTest::StoredLine(r));
    std::vector<std::string> items = Items(lines[1]);
    items[Column(174)] = "Germany";
    items[Column("2005Wine Type")] = "";
    items[Column("Average Rating")] = "";
    lines[1] = Join(items);
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), lines);
    OpenOnBodrelPage(Cellar);
    Lines = BodrelLines;
    ASSERT_EQ(Lines.size(), 4u);
  }

  void Pick(size_t wine) {
    TBodrel r = BlankBodrel;
    IOBodrelReadRecord(std::string(), r, int(wine + 1));
    ClickListedWine(r);
    ASSERT_EQ(MainBodrelRecordNo, int(wine + 1));
  }
  // Keys typed into a box as the system delivers them: to the window, on
  // to the box with the focus.
  void TypeInto(const char* name, const std::string& text) {
    QWidget* box = Form->ControlAs<QWidget>(name);
    ASSERT_NE(box, nullptr) << name;
    QApplication::setActiveWindow(Form.get());
    box->setFocus();
    QApplication::processEvents();
    QTest::keyClick(Form->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const char c : text) QTest::keyClick(Form->windowHandle(), c);
    QApplication::processEvents();
  }
  void TypeLocation(const std::string& text) { TypeInto("sBodrelOption0", text); }
  // The record lines as a fresh open of the file reads them.
  TStrList Reopened() {
    MainCloseBodrel();
    OpenOnBodrelPage(Cellar);
    return BodrelLines;
  }
  // Line n holds what it held but in the columns named.
  void ExpectUnchangedBut(const TStrList& now, size_t n, const std::set<size_t>& columns) {
    const std::vector<std::string> before = Items(Lines[n]), after = Items(now[n]);
    for (size_t c = 0; c < before.size(); ++c) {
      if (columns.count(c)) continue;
      EXPECT_EQ(after[c], before[c]) << "record " << n << ", " << FieldNameByID(RecordLineFieldIDs[c]);
    }
  }

  std::string Cellar;
  TStrList Lines;
};

TEST_F(UntouchedFields, AWineShownAndSavedAgainAndAgainStaysAsStored) {
  // Shown and the file saved: nothing changes.
  for (size_t wine : {0, 1, 2}) {
    Pick(wine);
    PressCtrlS();
    EXPECT_EQ(MainBodrelEditState, 1) << "wine " << wine;
  }
  EXPECT_TRUE(Dialogs().Shown.empty()) << Dialogs().Shown.front().Text;
  TStrList now = Reopened();
  for (size_t n = 1; n < Lines.size(); ++n) EXPECT_EQ(now[n], Lines[n]) << "record " << n;
  // One field edited and saved, again and again: that field, the date
  // changed and the history change; no other.
  for (int round = 0; round < 3; ++round) {
    for (size_t wine : {0, 1, 2}) {
      Pick(wine);
      TypeLocation("Rack " + std::to_string(round));
      RunTicks();
      ASSERT_EQ(MainBodrelEditState, 2) << "wine " << wine;
      Press("SpeedButtonDrovelOrModify");
      RunTicks();
      PressCtrlS();
    }
  }
  now = Reopened();
  const std::set<size_t> changes = {Column(fid::RefYr), Column("2005User Field 1"), Column(fid::Modified2005),
                                    Column(fid::Log2005)};
  for (size_t n = 1; n < Lines.size(); ++n) {
    ExpectUnchangedBut(now, n, changes);
    EXPECT_EQ(Items(now[n])[Column("2005User Field 1")], "Rack 2") << "record " << n;
  }
  // Neither the bodrel nor the shared file took the guide's details over.
  EXPECT_TRUE(WineryDetailsLines.empty());
  EXPECT_FALSE(FileExists(IOBodrelWineriesFile()) && !FileReadAllText(IOBodrelWineriesFile()).empty());
}

TEST_F(UntouchedFields, TabThroughTheFieldsChangesNothing) {
  for (size_t wine : {0, 1, 2}) {
    Pick(wine);
    Form->ControlAs<QWidget>("sBodrelVintage")->setFocus();
    for (int i = 0; i < 40; ++i) {
      QWidget* at = QApplication::focusWidget();
      QTest::keyClick(at, Qt::Key_Tab);
      QApplication::processEvents();
      ASSERT_EQ(MainBodrelEditState, 1) << "wine " << wine << ", leaving " << (at ? at->objectName().toStdString() : "");
    }
    RunTicks();
    EXPECT_EQ(MainBodrelEditState, 1) << "wine " << wine;
  }
  // Moving on to another wine asks nothing: none was changed.
  Pick(0);
  EXPECT_TRUE(Dialogs().Shown.empty()) << Dialogs().Shown.front().Text;
}

TEST_F(UntouchedFields, ATakeOutChangesTheStockDatesAndHistoryOnly) {
  ConfirmDrovelExecHook = [](TConfirmDrovelForm& form) { form.accept(); };
  for (size_t wine : {0, 1, 2}) {
    Pick(wine);
    Dialogs().Expect("One bottle of", mrOk);
    Press("SpeedButtonDrovelOrModify");
    RunTicks();
  }
  const TStrList now = Reopened();
  const std::set<size_t> changes = {Column(fid::RefYr), Column("2005Qty"), Column(fid::Modified2005),
                                    Column(fid::Log2005), Column("Date Droveled")};
  for (size_t n = 1; n < Lines.size(); ++n) {
    ExpectUnchangedBut(now, n, changes);
    EXPECT_EQ(StrToIntClamped(Items(now[n])[Column("2005Qty")]) + 1,
              StrToIntClamped(Items(Lines[n])[Column("2005Qty")]))
        << "record " << n;
  }
  EXPECT_EQ(Items(now[1])[Column(fid::Region2005)], "USA Napa");
  EXPECT_EQ(Items(now[2])[Column(174)], "Germany");
}

TEST_F(UntouchedFields, ACountryTheListLacksIsStoredAsTyped) {
  Pick(2);
  auto* country = Form->ControlAs<QComboBox>("sFieldBodrelCountry");
  ASSERT_NE(country, nullptr);
  country->setFocus();
  country->setEditText("France");
  QTest::keyClick(country, Qt::Key_Tab);
  RunTicks();
  PressCtrlS();
  const TStrList now = Reopened();
  EXPECT_EQ(Items(now[3])[Column(174)], "France");
  // And it is shown as it is stored.
  Pick(2);
  EXPECT_EQ(FromQString(country->currentText()), "France");
  Pick(1);
  EXPECT_EQ(FromQString(country->currentText()), "Germany");
}

// A wine typed by hand keeps the notes typed for it: the varietal notes
// the page shows for its variety are not stored with it.
TEST_F(UntouchedFields, AWineTypedByHandStoresNoVarietalNotes) {
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  RunTicks();
  const std::pair<const char*, const char*> boxes[] = {
      {"sAddWineWinery", "Clos Neuf"}, {"sAddWineLabel", "Premier"}, {"sAddWineVariety2015", "Gamay"}};
  // The variety is typed in its look-up edit, as the started window shows it.
  Form->ControlAs<QWidget>("sAddWineVariety")->hide();
  Form->ControlAs<QWidget>("sAddWineVariety2015")->show();
  for (const auto& [name, text] : boxes) {
    TypeInto(name, text);
    QTest::keyClick(Form->windowHandle(), Qt::Key_Tab);
    RunTicks();
  }
  EXPECT_NE(FromQString(Form->ControlAs<QTextEdit>("AddWineVarietalNotes")->toPlainText()), "")
      << "the page shows the variety's notes";
  Form->ControlAs<QLineEdit>("sAddWineTotal")->setText("2");
  Form->ControlAs<QToolButton>("ButtonAddWineRed")->setChecked(true);
  Dialogs().Expect("2 bottles of", mrOk);
  Press("SpeedButtonAddAWine");
  RunTicks();
  TBodrel added = BlankBodrel;
  ASSERT_EQ(IOBodrelRecordCount(std::string(), added), 4);
  IOBodrelReadRecord(std::string(), added, 4);
  EXPECT_EQ(StrDecodeLine(added.Wine.Names.Variety), "Gamay");
  EXPECT_EQ(StrFindText(added.Data.WinemakerNotes, "Varietal Notes"), std::string::npos) << added.Data.WinemakerNotes;
}

// Notes typed after the varietal notes the page shows are the wine's own;
// the varietal notes between are still not stored.
TEST_F(UntouchedFields, NotesTypedAfterTheVarietalNotesAreKeptWithoutThem) {
  Pick(2);
  auto* memo = Form->ControlAs<QTextEdit>("BodrelWinemakerNotesMemo");
  ASSERT_NE(memo, nullptr);
  ASSERT_NE(StrFindText(FromQString(memo->toPlainText()), "Varietal Notes"), std::string::npos)
      << "the memo shows the variety's notes";
  QApplication::setActiveWindow(Form.get());
  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  QApplication::processEvents();
  QTest::keyClick(Form->windowHandle(), Qt::Key_Return);
  for (const char c : std::string("Tasted 2024")) QTest::keyClick(Form->windowHandle(), c);
  RunTicks();
  ASSERT_EQ(MainBodrelEditState, 2);
  Press("SpeedButtonDrovelOrModify");
  RunTicks();
  PressCtrlS();
  Reopened();
  TBodrel r = BlankBodrel;
  IOBodrelReadRecord(std::string(), r, 3);
  EXPECT_EQ(StrTrim(StrReplacedExact(r.Data.WinemakerNotes, "/n", " ")), "Tasted 2024");
}

}  // namespace
}  // namespace drovel::test

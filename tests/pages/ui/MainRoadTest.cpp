// The daily road on the main form: a bodrel opened, a guide wine added with
// its bottles, shown on the Bodrel page, one bottle taken out through the
// confirmation, a note changed and the bodrel saved; the file read back and
// the transaction log agree.
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "MainRoadFixture.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "common/ReportsSlots.h"
#include <QPushButton>

#include "../../rules/ForwardingGuideReader.h"

namespace drovel::test {
namespace {

TEST_F(MainRoad, AddTakeOutChangeAndSave) {
  const std::string file = MakeBodrel();
  MainOpenBodrelByName(file);
  ASSERT_TRUE(BodrelIsOpen);

  // The guide wine found by a search and picked from its Add Wine row is
  // left on the page.
  const guidegen::TMadeWine& wine = Guide.Wines[1];
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  BgndDisplaySearch(wine.Winery);
  TWineGrid& addGrid = MainAddWineGrid();
  const int row = RowOf(addGrid, wine.Winery, wine.Label);
  ASSERT_GT(row, 0) << "the searched wine is listed";
  MainAddWineDisplayFromGrid(row);
  EXPECT_EQ(FromQString(Form->sAddWineWinery->currentText()), wine.Winery);
  EXPECT_EQ(FromQString(Form->ControlAs<QComboBox>("sAddWineLabel")->currentText()), wine.Label);
  Form->ControlAs<QLineEdit>("sAddWineVintage")->setText("2015");
  Form->ControlAs<QLineEdit>("sAddWineTotal")->setText("6");
  Form->ControlAs<QToolButton>("ButtonAddWineRed")->setChecked(true);
  MainReadAddWinePage(true);
  Shot(Form.get(), "add-wine-page");

  Dialogs().Expect("6 bottles of", mrOk);
  Press("SpeedButtonAddAWine");
  ASSERT_EQ(IOBodrelRecordCount(std::string(), MainBodrelRecord), 2);

  // Shown on the Bodrel page and in the Bodrel grid.
  MainShowPage(MainPageToTab(1), false);
  MainPageNumber = 1;
  EXPECT_EQ(BodrelGridStock(wine), "6");
  MainBodrelDisplayRecord(2, std::string());
  EXPECT_EQ(FromQString(Form->sFieldBodrelWinery->currentText()), wine.Winery);
  EXPECT_EQ(FromQString(Form->ControlAs<QLineEdit>("sBodrelTotal")->text()), "6");
  Shot(Form.get(), "bodrel-page");

  // One bottle out through the confirmation, with a refused date first.
  int shown = 0;
  ConfirmDrovelExecHook = [&](TConfirmDrovelForm& form) {
    ++shown;
    Shot(&form, "take-out-confirmation");
    form.sDlgFieldValue->setText("soon");
    form.accept();
    EXPECT_EQ(form.result(), 0) << "no date: the form stays open";
    form.sDlgFieldValue->setText("14 Mar 2021");
    form.accept();
  };
  Dialogs().Expect("valid date", mrOk);
  Dialogs().Expect("One bottle of", mrOk);
  Press("SpeedButtonDrovelOrModify");
  EXPECT_EQ(shown, 1);
  TBodrel stored = BlankBodrel;
  IOBodrelReadRecord(std::string(), stored, 2);
  EXPECT_EQ(stored.Data.Qty, 5);
  EXPECT_EQ(stored.Data.DateDroveled, "14 Mar 2021");
  EXPECT_EQ(FromQString(Form->ControlAs<QLineEdit>("sBodrelTotal")->text()), "5");
  EXPECT_EQ(BodrelGridStock(wine), "5");

  // A note changed and saved with the same button.
  Form->ControlAs<QTextEdit>("sBodrelNotes1")->setPlainText("Great with lamb");
  MainBodrelPageEdited();
  ASSERT_EQ(MainBodrelEditState, 2);
  Press("SpeedButtonDrovelOrModify");
  IOBodrelReadRecord(std::string(), stored, 2);
  EXPECT_EQ(stored.Data.UserNotes1, "Great with lamb");
  EXPECT_EQ(stored.Data.Qty, 5);

  DoMainSaveBodrel1Click();
  MainCloseBodrel();
  const std::string bytes = ReadFile(file);
  EXPECT_NE(bytes.find("Great with lamb"), std::string::npos);
  EXPECT_NE(bytes.find(wine.Winery), std::string::npos);

  // The log holds the add and the take-out of the wine.
  TStrList log;
  std::string name = "Bodrel Log";
  StrListLoadSingle(LogLogfileName(file), name, log);
  int entries = 0;
  for (const std::string& line : log) entries += line.find(wine.Winery) != std::string::npos;
  EXPECT_GE(entries, 2);

  // Reopened, the record reads back as saved.
  MainOpenBodrelByName(file);
  IOBodrelReadRecord(std::string(), stored, 2);
  EXPECT_EQ(stored.Data.Qty, 5);
  EXPECT_EQ(stored.Data.UserNotes1, "Great with lamb");
}

TEST_F(MainRoad, FieldSelectionDialogChoosesAnOptionField) {
  FldSelectExecHook = [](TDlgFieldSelect& d) {
    Shot(&d, "field-selection");
    EXPECT_EQ(d.windowTitle(), "Select Field To Display");
    const int sku = d.sFldFields->findText("SKU");
    EXPECT_GE(sku, 0);
    d.sFldFields->setCurrentIndex(sku);
    return true;
  };
  PagesChooseOptionField(25);
  EXPECT_EQ(OptionSlotFieldNames[25], "SKU");
  EXPECT_EQ(FromQString(Form->ControlAs<QLabel>("sAddWineOption5Label")->text()), "SKU");
}

TEST(FieldSelectDialog, FreeTextAndNotesModes) {
  FldSelectExecHook = [](TDlgFieldSelect& d) {
    EXPECT_TRUE(d.sFldText->isVisibleTo(&d));
    EXPECT_FALSE(d.sFldFields->isVisibleTo(&d));
    EXPECT_EQ(d.sFldText->text(), "Default");
    d.sFldText->setText("Mine");
    return true;
  };
  EXPECT_EQ(FldSelectPickFieldOrText("", "Text:Default", "Caption", true), "Text:Mine");
  FldSelectExecHook = [](TDlgFieldSelect& d) {
    EXPECT_TRUE(d.FieldNotesDetails->isVisibleTo(&d));
    EXPECT_EQ(d.FieldNotesDetails->toPlainText(), "a\nb");
    d.FieldNotesDetails->setPlainText("c\nd");
    return true;
  };
  EXPECT_EQ(FldSelectEditNotes("a/nb", "Notes"), "c/nd");
  FldSelectExecHook = [](TDlgFieldSelect&) { return false; };
  EXPECT_EQ(FldSelectEditNotes("a/nb", "Notes"), "a/nb");
  // A second pick while one is open gives the current value at once.
  FldSelectExecHook = [](TDlgFieldSelect&) {
    EXPECT_EQ(FldSelectPickField("Price", ",SKU", "x"), "Price");
    return false;
  };
  EXPECT_EQ(FldSelectPickField("Price", ",SKU,2005User Field 7", "x"), "");
  FldSelectExecHook = nullptr;
}

TEST_F(MainRoad, AGuideWinePickedFromTheAddWineGridFillsThePage) {
  IniInitSearchColumns();
  const guidegen::TMadeWine& wine = Guide.Wines[1];
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  BgndDisplaySearch(wine.Winery + " " + wine.Label);
  TWineGrid& grid = MainAddWineGrid();
  int row = 0;
  for (int r = 1; r < grid.RowCount() && row == 0; ++r) {
    if (grid.Cell(4, r) == wine.Winery && grid.Cell(5, r) == wine.Label) row = r;
  }
  ASSERT_GT(row, 0) << "the search lists the wine";
  const std::string vintage = grid.Cell(0, row);
  ASSERT_FALSE(vintage.empty());

  MainAddWineLookUpRow(row, std::string());
  EXPECT_EQ(FromQString(Form->sAddWineWinery->currentText()), wine.Winery);
  EXPECT_EQ(FromQString(Form->ControlAs<QComboBox>("sAddWineLabel")->currentText()), wine.Label);
  EXPECT_EQ(FromQString(Form->ControlAs<QLineEdit>("sAddWineVintage")->text()), vintage);
  EXPECT_EQ(StrDecodeLine(MainAddWineRecord.Wine.Names.Winery), wine.Winery);
  EXPECT_EQ(IOBodrelByteToYearText(MainAddWineRecord.Wine.Vintage), vintage);
}


namespace drovel::test {
namespace {

// A guide wine's notes as the pages keep them: its own notes first, the
// notes on its variety after their heading; nothing for a wine the guide
// does not hold.
TEST_F(MainRoad, GuideWineNotesJoinTheWineAndItsVariety) {
  std::set<std::string> noted;
  for (const guidegen::TVarietalNote& n : guidegen::VarietalNotes()) noted.insert(n.Variety);
  int withNotes = 0, withVarietal = 0;
  for (size_t n = 1; n < Guide.Wines.size(); ++n) {
    const guidegen::TMadeWine& made = Guide.Wines[n];
    const std::string notes = StrDecodeLine(MainGuideWineNotes(int(n)));
    if (!made.Notes.empty()) {
      ++withNotes;
      EXPECT_EQ(notes.rfind(made.Notes, 0), 0u) << n << ": " << notes;
    }
    if (noted.count(made.Variety)) {
      ++withVarietal;
      EXPECT_NE(notes.find("Varietal Notes:\r\n\r\n" + made.Variety + ":"), std::string::npos) << n;
    }
    EXPECT_EQ(notes, StrTrim(notes)) << n;
  }
  EXPECT_GT(withNotes, 0);
  EXPECT_GT(withVarietal, 0);
  EXPECT_EQ(MainGuideWineNotes(int(Guide.Wines.size()) + 5), "");
  EXPECT_EQ(MainGuideWineNotes(-1), "");
}

}  // namespace
}  // namespace drovel::test

namespace drovel::test {
namespace {

// The Add Wine grid filled from the guide and from an alternate bodrel
// kept in another file: the label choices a winery gives, a wine found by
// its typed barcode, the alternate wines after the guide's and their pick.
class AddWineFill : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    IniInitSearchColumns();
    Cellar = MakeBodrel();
    MainOpenBodrelByName(Cellar);
    ASSERT_TRUE(BodrelIsOpen);
    MainShowPage(MainPageToTab(2), false);
    MainPageNumber = 2;
    MainStartCountdown = 0;
    MainAddWineRecord = BlankBodrel;
    ReferenceColor = 0xF0F0F0;
    AlternateBodrelColor = 0x123456;
    AlternateBodrelEnabled = "Y";
    Other = TestRoot() + "/Other.bxt";
  }
  void TearDown() override {
    AlternateBodrel.clear();
    AlternateBodrelEnabled.clear();
    MainRoad::TearDown();
  }

  // The alternate bodrel's file with these wines.
  void WriteOther(std::vector<TBodrel> wines) {
    TStrList lines;
    for (size_t i = 0; i < wines.size(); ++i) {
      wines[i].RecordID = int16_t(i + 1);
      lines.push_back(BodrelTest::StoredLine(wines[i]));
    }
    BodrelTest::WriteBodrelFile(Other, IOBodrelHeaderLine("", ""), lines);
    AlternateBodrel = Other;
  }
  static TBodrel OtherWine(const std::string& winery, const std::string& label, const std::string& barcode = "") {
    TBodrel r = BlankBodrel;
    r.Wine.Names = {winery, label, "Shiraz", "AUS Barossa"};
    r.Wine.Vintage = r.Wine.GuideVintage = 12;
    r.Wine.TypeBits = TypeRed;
    r.Data.Qty = 3;
    r.Data.Price = 30;
    r.Data.Barcode = barcode;
    r.Data.Tags = "T1,T2,T3";
    r.Data.RackNames = "Left,Left,Left";
    r.Data.CountryCode = "AUS";
    return r;
  }
  // A guide winery with at least two labels of its own.
  std::string WineryWithLabels(size_t least) const {
    std::map<std::string, std::set<std::string>> labels;
    for (size_t n = 1; n < Guide.Wines.size(); ++n) labels[Guide.Wines[n].Winery].insert(Guide.Wines[n].Label);
    for (const auto& [winery, own] : labels)
      if (own.size() >= least) return winery;
    return std::string();
  }
  std::vector<std::string> Items(const char* box) const {
    std::vector<std::string> items;
    auto* combo = Form->ControlAs<QComboBox>(box);
    for (int i = 0; combo && i < combo->count(); ++i) items.push_back(FromQString(combo->itemText(i)));
    return items;
  }
  std::string Text(const char* edit) const {
    if (auto* line = Form->ControlAs<QLineEdit>(edit)) return FromQString(line->text());
    if (auto* combo = Form->ControlAs<QComboBox>(edit)) return FromQString(combo->currentText());
    if (auto* label = Form->ControlAs<QLabel>(edit)) return FromQString(label->text());
    return "(no such control)";
  }

  std::string Cellar, Other;
};

// A winery typed on the page lists its guide wines, and the status counts
// them, not the guide's records searched.
TEST_F(AddWineFill, AWineryTypedListsItsWinesAndCountsThem) {
  const std::string winery = WineryWithLabels(2);
  ASSERT_FALSE(winery.empty());
  MainAddWineRecord.Wine.Names.Winery = winery;
  const int shown = BgndDisplayRefWines(500);
  ASSERT_GT(shown, 1);
  TWineGrid& grid = MainAddWineGrid();
  const int column = GridColumnOfHeading(&grid, 0, "Winery");
  for (int r = 1; r < grid.RowCount(); ++r) EXPECT_EQ(grid.Cell(column, r), winery) << r;
  EXPECT_EQ(MainStatusLine, std::to_string(shown) + " matching wines");
}

// A guide wine without a peak gets one estimated, and the caption says so.
TEST_F(AddWineFill, APickWithoutAPeakShowsAnEstimatedOne) {
  const guidegen::TMadeWine* wine = nullptr;
  for (size_t n = 1; n < Guide.Wines.size() && !wine; ++n) {
    const auto& vintages = Guide.Wines[n].Vintages;
    if (!vintages.empty() && vintages.back().Best == 0) wine = &Guide.Wines[n];
  }
  if (!wine) GTEST_SKIP() << "every wine of the made guide has a peak";
  MainAddWineRecord.Wine.Names.Winery = wine->Winery;
  MainAddWineRecord.Wine.Names.Label = wine->Label;
  ASSERT_GT(BgndDisplayRefWines(500), 0);
  MainAddWineLookUpRow(1, std::string());
  EXPECT_NE(Text("sAddWineBestAt"), "");
  EXPECT_EQ(Text("LabelAddwinePeak"), "Peak* ");
}

TEST_F(AddWineFill, AWineryOffersTheLabelsOfItsGuideWinesElseTheGuidesWholeList) {
  const std::string winery = WineryWithLabels(2);
  ASSERT_FALSE(winery.empty());
  Form->ControlAs<QLineEdit>("sAddWineLabel2015")->setText("Res");
  MainAddWineRecord.Wine.Names.Winery = winery;
  EXPECT_GT(BgndDisplayRefWines(500), 0);
  const std::vector<std::string> items = Items("sAddWineLabel");
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0], "");
  EXPECT_EQ(TStrList(items.begin(), items.end()), RefSortedIgnoringCase(items)) << "sorted";
  EXPECT_EQ(std::set<std::string>(items.begin(), items.end()).size(), items.size()) << "each once";
  for (size_t n = 1; n < Guide.Wines.size(); ++n) {
    if (Guide.Wines[n].Winery != winery) continue;
    EXPECT_NE(std::find(items.begin(), items.end(), Guide.Wines[n].Label), items.end()) << Guide.Wines[n].Label;
  }
  EXPECT_EQ(Text("sAddWineLabel2015"), "");

  // Only a winery named without a label rebuilds the list.
  MainAddWineRecord.Wine.Names.Winery = "Qzx";
  BgndDisplayRefWines(500);
  MainAddWineRecord.Wine.Names.Winery = winery;
  MainAddWineRecord.Wine.Names.Label = items[1];
  BgndDisplayRefWines(500);
  EXPECT_EQ(Items("sAddWineLabel"), items) << "a label named leaves the list as it was";
}

TEST_F(AddWineFill, AWineryOfOneLabelOffersThatLabelAndLabelsAreOfferedWhole) {
  // A winery and variety that only one label of the guide holds.
  const auto holds = [](const std::string& text, const std::string& part) {
    return StrFindText(text, part) != std::string::npos;
  };
  std::string winery, variety, label;
  for (size_t n = 1; n < Guide.Wines.size() && winery.empty(); ++n) {
    const guidegen::TMadeWine& wine = Guide.Wines[n];
    std::set<std::string> labels;
    for (size_t m = 1; m < Guide.Wines.size(); ++m) {
      const guidegen::TMadeWine& w = Guide.Wines[m];
      if ((holds(w.Winery, wine.Winery) || holds(w.Label, wine.Winery)) && holds(w.Variety, wine.Variety))
        labels.insert(w.Label);
    }
    if (labels.size() == 1) std::tie(winery, variety, label) = std::tie(wine.Winery, wine.Variety, wine.Label);
  }
  ASSERT_FALSE(winery.empty());
  MainAddWineRecord.Wine.Names.Winery = winery;
  MainAddWineRecord.Wine.Names.Variety = variety;
  EXPECT_GT(BgndDisplayRefWines(500), 0);
  EXPECT_EQ(Items("sAddWineLabel"), (std::vector<std::string>{"", label}));

  // Labels with commas and accents are offered whole.
  MainAddWineSetLabelChoices(RefSortedIgnoringCase({"", "Ros\xe9 Reserve", "Ab, Cd"}));
  EXPECT_EQ(Items("sAddWineLabel"), (std::vector<std::string>{"", "Ab, Cd", "Ros\xe9 Reserve"}));
}

TEST_F(AddWineFill, ABarcodeTypedWithoutTheGuidesLeadingZerosFillsThePage) {
  // The guide holds the first barcode of a wine with two leading zeros.
  size_t k = 1;
  while (k < Guide.Wines.size() && Guide.Wines[k].Record.Barcode == 0) ++k;
  ASSERT_LT(k, Guide.Wines.size());
  std::string& line = Guide.BarcodeLines[Guide.Wines[k].Record.Barcode];
  const std::string typed = StrCsvGetItem(0, line);
  line = "00" + line;
  for (const auto& [name, bytes] : guidegen::GuideFiles(Guide)) WriteFile(RefFolder + name, bytes);
  RefInitData("USA");
  const guidegen::TMadeWine& wine = Guide.Wines[k];

  struct TCase {
    const char* winery;  // in the Add Wine winery box
    bool fills;
  };
  for (const TCase& c : {TCase{"Someone", false}, TCase{"", true}}) {
    Form->sAddWineWinery->setEditText(QString::fromLatin1(c.winery));
    MainAddWineRecord = BlankBodrel;
    MainAddWineRecord.Data.Barcode = typed;
    MainAddWineRecord = BlankBodrel;
    MainAddWineRecord.Data.Barcode = typed;
    MainDisplayCountdown = 3;
    EXPECT_EQ(BgndDisplayRefWines(500), 1) << c.winery;
    EXPECT_TRUE(RunLogWrote("Only 1 wine displayed - by entering a barcode"));
    EXPECT_EQ(StrDecodeLine(MainAddWineRecord.Wine.Names.Label), c.fills ? wine.Label : "") << c.winery;
    EXPECT_EQ(MainDisplayCountdown, c.fills ? 0 : 3) << c.winery;
  }
  EXPECT_EQ(FromQString(Form->sAddWineWinery->currentText()), wine.Winery);
  EXPECT_EQ(MainAddWineRecord.Data.Barcode, typed);
  EXPECT_EQ(Text("sAddwineBarcode"), typed);
}

TEST_F(AddWineFill, AnotherFilesWinesFollowTheGuidesAndAPickTakesItsStockPart) {
  const std::string winery = WineryWithLabels(1);
  WriteOther({OtherWine(winery, "Cellar Pick"), OtherWine("Zed", "Other")});
  MainAddWineRecord.Wine.Names.Winery = winery;
  const int guide = BgndDisplayRefWines(500);
  ASSERT_GT(guide, 0);
  TWineGrid& grid = MainAddWineGrid();
  EXPECT_EQ(MainAddWineGuideRows, guide);
  ASSERT_EQ(grid.RowCount(), guide + 2) << "the guide's rows, then the one wine of the other file";
  EXPECT_EQ(grid.Cell(5, guide + 1), "Cellar Pick");
  EXPECT_EQ(grid.CellColor(5, guide + 1), 0x123456);
  EXPECT_EQ(grid.CellColor(4, guide), 0xF0F0F0);
  EXPECT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar)) << "the open bodrel stays open";

  MainAddWineRecord.Data.Qty = 2;
  MainAddWineLookUpRow(guide + 1, std::string());
  const TBodrel& add = MainAddWineRecord;
  EXPECT_EQ(StrDecodeLine(add.Wine.Names.Label), "Cellar Pick");
  EXPECT_EQ(add.Data.Qty, 2) << "the page's stock";
  EXPECT_EQ(add.Data.Price, 30) << "the other record's stock part";
  EXPECT_EQ(add.Data.Tags, "") << "the other record's tags stay there";
  EXPECT_EQ(add.Data.RackNames, "");
  EXPECT_EQ(Text("sAddWineLabel"), "Cellar Pick");
  EXPECT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar));
  EXPECT_EQ(IOBodrelRecordCount(std::string(), MainBodrelRecord), 1);
}

TEST_F(AddWineFill, WithoutAGuideMatchABarcodeOfTheOtherFileMakesItsWineTheAddWineWine) {
  WriteOther({OtherWine("Nowhere Cellars", "Solo", "555000111"), OtherWine("Nowhere Cellars", "Duo", "555000222")});
  MainAddWineRecord.Wine.Names.Winery = "Nowhere Cellars";
  EXPECT_EQ(BgndDisplayRefWines(500), 2);
  EXPECT_EQ(MainAddWineGuideRows, 0);
  EXPECT_EQ(MainAddWineGrid().Cell(5, 2), "Duo");

  MainAddWineRecord.Data.Qty = 4;
  MainAddWineRecord.Data.Barcode = "555000111";
  MainAddWineRecord.Data.Barcode = "555000111";
  // A display asked for meanwhile: nothing changes until it runs.
  MainDisplayPending = true;
  EXPECT_EQ(BgndDisplayRefWines(500), 0);
  EXPECT_EQ(MainAddWineGrid().Cell(5, 2), "Duo");
  EXPECT_EQ(MainAddWineRecord.Wine.Names.Label, "");
  MainDisplayPending = false;
  MainDisplayCountdown = 3;
  EXPECT_EQ(BgndDisplayRefWines(500), 1);
  const TBodrel& add = MainAddWineRecord;
  EXPECT_EQ(StrDecodeLine(add.Wine.Names.Label), "Solo");
  EXPECT_EQ(add.Data.Qty, 4);
  EXPECT_EQ(add.Data.Tags, "");
  EXPECT_EQ(FromQString(Form->sAddWineWinery->currentText()), "Nowhere Cellars");
  EXPECT_EQ(MainDisplayCountdown, 0);
}

TEST_F(AddWineFill, AMissingOrDamagedOtherFileAddsNoRowsAndNoMessage) {
  const std::string winery = WineryWithLabels(1);
  MainAddWineRecord.Wine.Names.Winery = winery;
  AlternateBodrel = Other;  // not there
  const size_t dialogs = Dialogs().Shown.size();
  const int guide = BgndDisplayRefWines(500);
  EXPECT_EQ(MainAddWineGrid().RowCount(), guide + 1);
  for (const char* bytes : {"\x01\x02\x03", "DrovelBodrel,2019,1,,\r\n\"unclosed", ""}) {
    WriteFile(Other, bytes);
    for (int keystroke = 0; keystroke < 3; ++keystroke) {
      EXPECT_EQ(BgndDisplayRefWines(500), guide);
      EXPECT_EQ(MainAddWineGrid().RowCount(), guide + 1);
      BgndDisplaySearch(winery);
      EXPECT_EQ(GridDataRowCount(&MainAddWineGrid()), MainAddWineGuideRows);
    }
  }
  EXPECT_EQ(Dialogs().Shown.size(), dialogs);
  EXPECT_TRUE(RunLogWrote("Bodrel copy: " + Other));
}

TEST_F(AddWineFill, TheSearchBoxAddsTheOtherFilesHitsAfterTheGuides) {
  const std::string winery = WineryWithLabels(1);
  WriteOther({OtherWine(winery, "Cellar Pick"), OtherWine("Zed", "Other")});
  BgndDisplaySearch(winery);
  TWineGrid& grid = MainAddWineGrid();
  const int guide = MainAddWineGuideRows;
  ASSERT_GT(guide, 0);
  ASSERT_EQ(grid.RowCount(), guide + 2);
  EXPECT_EQ(grid.Cell(5, guide + 1), "Cellar Pick");
  EXPECT_EQ(grid.CellColor(5, guide + 1), 0x123456);
  EXPECT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar));

  AlternateBodrelEnabled = "N";
  BgndDisplaySearch(winery);
  EXPECT_EQ(grid.RowCount(), guide + 1);
}


// The guide wines a typed winery (a part of one, in any case) lists, and
// the labels it offers, are every wine of the guide whose winery holds the
// text and, when a variety is typed too, whose variety holds it: one pass
// over the guide gives both.
TEST_F(AddWineFill, TypedTextListsEveryGuideWineItNamesAndOffersTheirLabels) {
  AlternateBodrelEnabled = "N";
  const auto holds = [](const std::string& text, const std::string& part) {
    return StrFindText(text, part) != std::string::npos;
  };
  const auto plain = [](const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
  };
  // Parts of winery names that no label holds, the whole first winery in
  // capitals, and a part with a part of a variety.
  std::vector<std::pair<std::string, std::string>> typed;
  for (size_t n = 1; n < Guide.Wines.size() && typed.size() < 3; n += 7) {
    const std::string part = StrLowerCase(Guide.Wines[n].Winery.substr(1, 4));
    bool inLabel = false;
    for (size_t m = 1; m < Guide.Wines.size(); ++m) inLabel |= holds(Guide.Wines[m].Label, part);
    if (!inLabel && plain(part)) typed.emplace_back(part, "");
  }
  ASSERT_FALSE(typed.empty());
  ASSERT_TRUE(plain(Guide.Wines[1].Winery) && plain(Guide.Wines[1].Variety));
  typed.emplace_back(StrUpperCase(Guide.Wines[1].Winery), "");
  typed.emplace_back(typed.front().first, StrLowerCase(Guide.Wines[1].Variety.substr(0, 3)));
  for (const auto& [winery, variety] : typed) {
    std::vector<std::pair<std::string, std::string>> wines;
    TStrList labels = {""};
    for (size_t n = 1; n < Guide.Wines.size(); ++n) {
      const guidegen::TMadeWine& w = Guide.Wines[n];
      if (!holds(w.Winery, winery) || !holds(w.Variety, variety)) continue;
      wines.emplace_back(w.Winery, w.Label);
      if (std::none_of(labels.begin(), labels.end(), [&](const std::string& l) { return StrSameText(l, w.Label); }))
        labels.push_back(w.Label);
    }
    MainAddWineRecord = BlankBodrel;
    MainAddWineRecord.Wine.Names.Winery = StrEncodeLine(winery);
    MainAddWineRecord.Wine.Names.Variety = StrEncodeLine(variety);
    EXPECT_EQ(BgndDisplayRefWines(500), int(wines.size())) << winery << " / " << variety;
    TWineGrid& grid = MainAddWineGrid();
    const int w = GridColumnOfHeading(&grid, 0, "Winery"), l = GridColumnOfHeading(&grid, 0, "Label");
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 1; r <= GridDataRowCount(&grid); ++r) rows.emplace_back(grid.Cell(w, r), grid.Cell(l, r));
    EXPECT_EQ(rows, wines) << winery << " / " << variety;
    EXPECT_EQ(Items("sAddWineLabel"), RefSortedIgnoringCase(labels)) << winery << " / " << variety;
  }
}

// The records of the guide the search looks at, counted.
class TCountingReader : public TForwardingGuideReader {
 public:
  using TForwardingGuideReader::TForwardingGuideReader;
  int Looked = 0;

  bool NameNumbers(int n, TNameNumbers& numbers) override {
    ++Looked;
    return TForwardingGuideReader::NameNumbers(n, numbers);
  }
};

// A key typed in the winery box while the guide is scanned for the text
// before it stops the scan; the display of the new text runs next.
TEST_F(AddWineFill, AKeyTypedWhileTheGuideIsScannedStopsTheScan) {
  AlternateBodrelEnabled = "N";
  auto counting = std::make_shared<TCountingReader>(SearchGuideReader);
  const std::shared_ptr<TSearchGuideReader> installed = SearchGuideReader;
  SearchGuideReader = counting;

  // Letters in every winery: the whole guide would be read.
  MainAddWineRecord.Wine.Names.Winery = "e";
  QWidget* box = Form->ControlAs<QWidget>("sAddWineWinery");
  ASSERT_NE(box, nullptr);
  QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s"));
  MainDisplayPending = false;
  BgndDisplayRefWines(500);
  EXPECT_TRUE(MainDisplayPending);
  EXPECT_LT(counting->Looked, counting->RecordCount() / 2);

  MainDisplayPending = false;
  MainAddWineRecord.Wine.Names.Winery = "es";
  EXPECT_GT(BgndDisplayRefWines(500), 0);
  SearchGuideReader = installed;
}

// The single controls of the pages driven through their widgets.
TEST_F(MainRoad, TypeButtonsBarcodeIndicatorLabelPictureAndMeritCaptionThroughTheirWidgets) {
  StartAsRunning();
  OpenOnBodrelPage(MakeBodrel());
  MainBodrelDisplayRecord(1, std::string());
  ASSERT_EQ(MainBodrelEditState, 1);
  auto* red = Form->ControlAs<QToolButton>("ButtonBodrelRed");
  auto* white = Form->ControlAs<QToolButton>("ButtonBodrelWhite");
  red->setChecked(true);
  white->click();
  EXPECT_TRUE(white->isChecked());
  EXPECT_FALSE(red->isChecked()) << "a shown record has one type";
  EXPECT_EQ(MainBodrelEditState, 2);
  MainBodrelEditState = 1;

  auto* barcode = Form->ControlAs<QLineEdit>("sBodrelBarcode");
  QWidget* indicator = Form->ControlAs<QWidget>("BodrelBarcodeImage");
  barcode->setText("4006381333932");
  EXPECT_TRUE(indicator->property("Opaque").toBool());
  EXPECT_EQ(indicator->toolTip(), "Incorrect check digit in EAN/UPC Barcode");
  barcode->setText("4006381333931");
  EXPECT_FALSE(indicator->property("Opaque").toBool());
  EXPECT_EQ(indicator->toolTip(), "EAN/UPC Barcode on the bottle");

  // A right click on the label picture links a chosen picture.
  const std::string picture = TestRoot() + "/label.png";
  MainFileDialogHook = [&](const TMainFileDialog& d) {
    EXPECT_EQ(d.Title, "Open a Label");
    return TMainFileChoice(picture);
  };
  QTest::mousePress(Form->ControlAs<QWidget>("BodrelLabelImage"), Qt::RightButton);
  MainFileDialogHook = nullptr;
  TBodrel stored = BlankBodrel;
  IOBodrelReadRecord(std::string(), stored, 1);
  EXPECT_EQ(stored.Data.Image, picture);

  // The merit caption offers "Rating" and "Merit".
  FldSelectExecHook = [](TDlgFieldSelect& d) {
    const int rating = d.sFldFields->findText("Rating");
    EXPECT_GE(rating, 0);
    d.sFldFields->setCurrentIndex(rating);
    return true;
  };
  QTest::mouseClick(Form->ControlAs<QWidget>("LabelCellMerit"), Qt::LeftButton);
  EXPECT_EQ(RatingOrMerit, "Rating");
  EXPECT_EQ(FromQString(Form->ControlAs<QLabel>("LabelAddwineMerit")->text()), "Rating");
  RatingOrMerit = "Merit";
}

TEST_F(MainRoad, TheAddWineCountryBoxSwitchesTheGuideAndAScanIsReadOnce) {
  guidegen::TMakeOptions options;
  options.Code = "AUS";
  options.Wines = 40;
  const guidegen::TMadeGuide aus = guidegen::MakeGuide(options);
  for (const auto& [name, bytes] : guidegen::GuideFiles(aus)) WriteFile(RefFolder + name, bytes);
  StartAsRunning();
  OpenOnBodrelPage(MakeBodrel());
  MainBgndInit(false);  // the start-up work fills the country box
  MainShowPage(MainPageToTab(2), false);
  MainPageNumber = 2;
  RunTicks();
  QComboBox* country = Form->sAddWineCountry;
  ASSERT_GE(country->findText("Australia"), 0);

  country->setEditText("Austr");
  QTest::keyClick(country, Qt::Key_Return);
  EXPECT_EQ(UserCountry, "AUS");
  EXPECT_EQ(FromQString(country->currentText()), "Australia");
  EXPECT_EQ(FromQString(Form->ButtonSearchCountry->text()), "Search Australia");

  country->setEditText("us");
  QTest::keyClick(country, Qt::Key_Tab);
  EXPECT_EQ(UserCountry, "USA");
  EXPECT_EQ(FromQString(country->currentText()), "United States");

  // A scanner's burst into the barcode box is read once, when it ends.
  auto* barcode = Form->ControlAs<QLineEdit>("sAddwineBarcode");
  barcode->setFocus();
  MainAddWineEditState = 0;
  QTest::keyClicks(barcode, "4006381333931");
  EXPECT_EQ(MainTypedBarcode, "4006381333931");
  EXPECT_EQ(MainAddWineEditState, 0);
  RunTicks(2);
  EXPECT_EQ(MainAddWineEditState, 1);
  EXPECT_EQ(Form->ControlAs<QWidget>("AddWineBarcodeImage")->toolTip(), "EAN/UPC Barcode on the bottle");
}

}  // namespace
}  // namespace drovel::test

// The window's print, graph and notes commands on an open bodrel, through
// the form's own buttons and menus.
TEST_F(MainRoad, WindowCommandsPrintGraphAndPasteOnTheShownWine) {
  std::vector<std::string> printed, graphs;
  ReportsSlots.DoPrintShowPrintDialog = [&printed](const std::string& report, const TListBodrel*) {
    printed.push_back(report);
  };
  ReportsSlots.GraphShowGraph = [&graphs](const std::string& name, char, char, bool fromGuide,
                                          const TWineFilter& filter) {
    graphs.push_back(name + " " + StrDecodeLine(filter.Wine.Names.Winery) + (fromGuide ? " guide" : ""));
  };
  StartAsRunning();
  OpenOnBodrelPage(MakeBodrel());
  Press("PrintButton");
  EXPECT_EQ(printed, std::vector<std::string>{"( Bodrel Page View )"});

  // No wine shown yet: the Bodrel page's maturity curve asks for one.
  Dialogs().Expect("Please select a wine first", mrOk);
  Form->ControlAs<QAction>("MaturityCurveGraph1")->trigger();
  EXPECT_TRUE(graphs.empty());

  TBodrel listed = BlankBodrel;
  listed.Wine.Names = {"Hill Estate", "Reserve", "Shiraz", "AUS Barossa"};
  ClickListedWine(listed);
  ASSERT_EQ(StrDecodeLine(MainBodrelRecord.Wine.Names.Winery), "Hill Estate");
  Press("SpeedButtonGraph");
  Form->ControlAs<QAction>("BodrelTimelineGraph1")->trigger();
  EXPECT_EQ(graphs, (std::vector<std::string>{"Contents Hill Estate", "Gantt Hill Estate"}));

  // The View menu's Bodrel item on the Bodrel page says so.
  Dialogs().Expect("You are already viewing your bodrel page.", mrOk);
  Form->ControlAs<QAction>("Bodrel1")->trigger();

  // Rich text pasted into the notes through their menu arrives plain.
  QTextEdit* notes = Form->ControlAs<QTextEdit>("sBodrelNotes1");
  notes->clear();
  QTest::mouseClick(notes->viewport(), Qt::RightButton, {}, QPoint(4, 4));
  ASSERT_TRUE(Form->PopupMenuRichEdit->isVisible());
  auto* data = new QMimeData;
  data->setHtml("<p>Open <b>two hours</b> before</p>");
  QGuiApplication::clipboard()->setMimeData(data);
  Form->ControlAs<QAction>("PopupRichEditPaste")->trigger();
  Form->PopupMenuRichEdit->hide();
  EXPECT_EQ(notes->toPlainText().toStdString(), "Open two hours before");
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());
  EXPECT_TRUE(Dialogs().Script.empty());
}

}  // namespace
}  // namespace drovel::test

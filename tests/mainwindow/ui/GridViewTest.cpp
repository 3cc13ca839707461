// The wine grid views and the sort dialog as they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "bodrel/SortBy.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/SettingsWindow.h"
#include "common/WindowSlots.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/ui/fSortBy.h"
#include "mainwindow/ui/WineGridView.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"

namespace drovel::test {
namespace {

class GridView : public ::testing::Test {
 protected:
  void SetUp() override {
    IniInitFieldNames();
    IniInitRegVariables();
    IniDefaultUserFieldCaptions();
    BodrelColor = 0xEEEEEE;
  }
  void TearDown() override { SlotsReset(); }
};

TEST_F(GridView, ShowsTheGridsTextsColoursAndWidths) {
  TWineGridView view(MainBodrelGrid());
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  view.setFont(font);
  const std::string list = "Winery,Variety,Stock";
  IOBodrelMapGridColumns(&view.Grid(), list);
  IOBodrelGridHeadings(&view.Grid(), list);
  TListBodrel wines;
  for (int bits : {TypeRed, TypeWhite}) {
    TListRecord r;
    r.SetWinery("Estate " + std::to_string(bits));
    r.SetVariety("Blend");
    r.SetWineTypeBits(bits);
    r.SetQtyInt(bits);
    wines.Add(r, bits);
  }
  ListBodrelDisplayAllWines(wines, &view.Grid());
  QAbstractItemModel* model = view.model();
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Variety");
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), "Estate 1");
  EXPECT_EQ(model->data(model->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(128, 0, 0));
  EXPECT_EQ(model->data(model->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 255));
  EXPECT_EQ(model->data(model->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
  EXPECT_EQ(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xEE, 0xEE, 0xEE));

  // Autofit measures with the view's own font.
  GridAutoFitColumn(0, &view.Grid());
  const QFontMetrics metrics(view.font());
  const int margins = view.Grid().TextWidth("");
  EXPECT_GT(margins, 0);
  const int widest = std::max({metrics.horizontalAdvance("Winery"), metrics.horizontalAdvance("Estate 1"),
                               metrics.horizontalAdvance("Estate 2")});
  EXPECT_EQ(view.Grid().ColWidth(0), widest + margins + 6);
  EXPECT_EQ(view.horizontalHeader()->sectionSize(0), view.Grid().ColWidth(0));
  // Widths: the grid's hold through refills, and the user's drag reaches it.
  view.Grid().SetColWidth(0, 150);
  IOBodrelGridHeadings(&view.Grid(), list);
  EXPECT_EQ(view.horizontalHeader()->sectionSize(0), 150);
  view.horizontalHeader()->resizeSection(2, 90);
  EXPECT_EQ(view.Grid().ColWidth(2), 90);
}

TEST_F(GridView, MouseToCellCountsTheHeadingRow) {
  TWineGridView view(MainBodrelGrid());
  view.resize(400, 300);
  view.show();
  IOBodrelMapGridColumns(&view.Grid(), "Winery,Stock");
  IOBodrelGridHeadings(&view.Grid(), "Winery,Stock");
  view.Grid().AppendRows({{{"A"}, {"1"}}});
  int column = -1, row = -1;
  const QRect cell = view.visualRect(view.model()->index(1, 1));
  ASSERT_TRUE(GridMouseToCell(&view.Grid(), cell.center().x(), cell.center().y(), column, row));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 2);
  EXPECT_FALSE(GridMouseToCell(&view.Grid(), 5, 290, column, row));
}

TEST_F(GridView, TheSortDialogShowsAndGivesBackTheDescription) {
  TSortByDialogImage image;
  image.Choices = {FieldUserNameWithCaption("Winery"), FieldUserNameWithCaption("Stock")};
  image.Fields[0] = image.Choices[1];
  image.Descending[0] = true;
  image.ApplyMode = "Always";
  image.AddToList = false;
  image.AddToListEnabled = false;
  TSortByForm form;
  form.Load(image);
  EXPECT_EQ(form.windowTitle(), "Sort By Multiple Fields");
  EXPECT_EQ(form.Rows[0]->title(), "Sort Bodrel by");
  EXPECT_EQ(form.Rows[5]->title(), "Then by");
  EXPECT_TRUE(form.ApplyWhenChanged->isHidden());
  EXPECT_FALSE(form.AddToList->isEnabled());
  EXPECT_EQ(form.Fields[0]->currentText().toStdString(), image.Choices[1]);
  EXPECT_TRUE(form.Descending[0]->isChecked());
  EXPECT_TRUE(form.Ascending[1]->isChecked());
  form.Fields[1]->setCurrentIndex(1);
  TSortByDialogImage back;
  form.Store(back);
  EXPECT_EQ(back.Fields[1], image.Choices[0]);
  EXPECT_EQ(back.ApplyMode, "Always");
  form.ClearRows();
  form.Store(back);
  EXPECT_EQ(back.Fields[0], "");
  EXPECT_FALSE(back.Descending[0]);

  image.Title = "Report sort";
  TSortByForm titled;
  titled.Load(image);
  EXPECT_EQ(titled.Rows[0]->title(), "Report sort");
  EXPECT_TRUE(titled.HelpButton->isHidden());
}

TEST_F(GridView, TheDialogRunsModallyAndOkReturnsTheChoice) {
  TSortByDialogImage image;
  image.Choices = {"Winery", "Stock"};
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* form = dynamic_cast<TSortByForm*>(w);
      if (!form || !form->isVisible()) continue;
      form->Fields[0]->setCurrentIndex(2);
      form->OkButton->click();
    }
  });
  ASSERT_TRUE(SortByDialogShow(image));
  EXPECT_EQ(image.Fields[0], "Stock");
}

class FormGrids : public MainWindowTest {};

TEST_F(FormGrids, TheFormsGridsAreViewsOfTheLogicGrids) {
  EXPECT_EQ(&Form->StringGridBodrelWines->Grid(), &MainBodrelGrid());
  EXPECT_EQ(&Form->StringGridAddWineWines->Grid(), &MainAddWineGrid());
  EXPECT_EQ(Form->StringGridBodrelWines->columnCount(), MainBodrelGrid().ColCount());
}

}  // namespace
}  // namespace drovel::test

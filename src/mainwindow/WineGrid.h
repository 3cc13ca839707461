#pragma once
// The wine grids of the main window as the logic sees them: a table of
// texts whose row 0 holds the column headings, with a background and a
// font colour per cell and a width per column. The grid owns a table model
// (rows 1.. as data rows, row 0 as the header) that a view shows; fills and
// tests work on the grid alone, without any window.
//
// Changes between BeginUpdate and EndUpdate reach the view once, at the
// end; outside them each change reaches it at once.
#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/CommonTypes.h"

namespace drovel {

// Colours are 0x00BBGGRR; GridColorNone leaves the view's default.
constexpr int32_t GridColorNone = -1;
// The model's roles for the colours (values as above, absent for none).
constexpr int GridBackgroundRole = Qt::UserRole + 1;
constexpr int GridFontColorRole = Qt::UserRole + 2;

struct TGridCell {
  std::string Text;
  int32_t Color = GridColorNone;
  int32_t FontColor = GridColorNone;
};
using TGridRow = std::vector<TGridCell>;

class TWineGrid;

class TWineGridModel : public QAbstractTableModel {
 public:
  explicit TWineGridModel(TWineGrid& grid) : grid_(grid) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  friend class TWineGrid;
  TWineGrid& grid_;
};

class TWineGrid {
 public:
  explicit TWineGrid(std::string name);
  ~TWineGrid();
  TWineGrid(const TWineGrid&) = delete;
  TWineGrid& operator=(const TWineGrid&) = delete;

  const std::string& Name() const { return name_; }
  TWineGridModel* Model() { return model_.get(); }

  // Rows include the heading row 0.
  int RowCount() const { return int(rows_.size()); }
  void SetRowCount(int rows);
  int ColCount() const { return colCount_; }
  void SetColCount(int columns);

  std::string Cell(int column, int row) const;
  void SetCell(int column, int row, const std::string& text);
  int32_t CellColor(int column, int row) const;
  int32_t CellFontColor(int column, int row) const;
  void SetCellColors(int column, int row, int32_t color, int32_t fontColor);
  void SetRowColor(int row, int32_t color);
  const TGridRow& Row(int row) const;
  void SetRow(int row, TGridRow cells);
  // Appends rows after the last one (one batch reaches the view at once).
  void AppendRows(std::vector<TGridRow> rows);
  void ClearRow(int row);

  // Inserts an empty column before the index; removes one (cells and
  // widths move with their columns).
  void InsertColumn(int column);
  void RemoveColumn(int column);
  // Moves a column (cells and width) so that it stands at the place "to".
  void MoveColumn(int from, int to);
  void InsertRow(int row);
  void RemoveRow(int row);

  int ColWidth(int column) const;
  void SetColWidth(int column, int width);
  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int width) { defaultColWidth_ = width; }
  int RowHeight(int row) const;
  void SetRowHeight(int row, int height);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int height) { defaultRowHeight_ = height; }

  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updates_ > 0; }

  int CurrentRow() const { return currentRow_; }
  void SelectRow(int row);

  // The view's part: the width it gives a column and the row it selects,
  // the cell under a point, and the width of a text in the grid's font.
  std::function<void(int column, int width)> ViewColumnWidth;
  std::function<void(int row)> ViewSelectRow;
  std::function<bool(int x, int y, int& column, int& row)> ViewCellAt;
  std::function<int(const std::string& text)> TextWidth;
  // The view took a width itself (the user dragged a column's edge).
  void ViewColumnResized(int column, int width);

 private:
  void Reset(const std::function<void()>& change);
  void Changed(int column, int row);
  void FitColumns(TGridRow& row) const;

  std::string name_;
  std::unique_ptr<TWineGridModel> model_;
  std::vector<TGridRow> rows_;
  std::vector<int> widths_;
  std::vector<int> heights_;
  int colCount_ = 0;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 18;
  int updates_ = 0;
  int currentRow_ = 1;
};

// The Bodrel page's and the Add Wine page's wine grids.
TWineGrid& MainBodrelGrid();
TWineGrid& MainAddWineGrid();
// The page's grid (1 Bodrel, 2 Add Wine), else null.
TWineGrid* MainPageGrid(int page);

}  // namespace drovel

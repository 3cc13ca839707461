/*
 * Holds the cells of a wine grid and presents them to a Qt view through a table model. Grid row 0
 * is the heading, so grid row n is model row n - 1, and the model reports the heading as header
 * data. Changes to the cells go through TWineGrid, which tells the model about them. Between
 * BeginUpdate and EndUpdate single notices are held back and one model reset covers them all.
 */
#include "mainwindow/WineGrid.h"

#include <algorithm>

#include "common/Text1252.h"

namespace drovel {

int TWineGridModel::rowCount(const QModelIndex& parent) const {
  // The heading is not counted. A valid parent has no children, since the table is flat.
  return parent.isValid() ? 0 : std::max(0, grid_.RowCount() - 1);
}

int TWineGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.ColCount();
}

QVariant TWineGridModel::data(const QModelIndex& index, int role) const {
  // During an update the cells may be half changed, so the view gets nothing until the reset ends.
  if (!index.isValid() || grid_.Updating()) return {};
  const int row = index.row() + 1;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return ToQString(grid_.Cell(index.column(), row));
    case GridBackgroundRole: {
      const int32_t c = grid_.CellColor(index.column(), row);
      // An empty value tells the view that the cell has no colour of its own.
      return c == GridColorNone ? QVariant() : QVariant(c);
    }
    case GridFontColorRole: {
      const int32_t c = grid_.CellFontColor(index.column(), row);
      return c == GridColorNone ? QVariant() : QVariant(c);
    }
    default:
      return {};
  }
}

QVariant TWineGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return ToQString(grid_.Cell(section, 0));
  return section + 1;
}

TWineGrid::TWineGrid(std::string name) : name_(std::move(name)), model_(std::make_unique<TWineGridModel>(*this)) {
  colCount_ = 1;
  // A new grid has its heading and one blank row, each of one column.
  rows_.assign(2, TGridRow(1));
}

TWineGrid::~TWineGrid() = default;

void TWineGrid::Reset(const std::function<void()>& change) {
  // BeginUpdate has already opened a reset, and a second one must not be nested in it.
  if (updates_ > 0) {
    change();
    return;
  }
  model_->beginResetModel();
  change();
  model_->endResetModel();
}

void TWineGrid::Changed(int column, int row) {
  if (updates_ > 0 || row < 1) {
    // The heading has no model index, so its change is announced as header data.
    if (row == 0 && updates_ == 0) emit model_->headerDataChanged(Qt::Horizontal, column, column);
    return;
  }
  const QModelIndex at = model_->index(row - 1, column);
  emit model_->dataChanged(at, at);
}

void TWineGrid::FitColumns(TGridRow& row) const { row.resize(size_t(colCount_)); }

void TWineGrid::SetRowCount(int rows) {
  // The heading row always remains.
  rows = std::max(1, rows);
  if (rows == RowCount()) return;
  Reset([&] {
    rows_.resize(size_t(rows), TGridRow(size_t(colCount_)));
    // The current row moves up to the last one left: row 9 becomes 3 when the grid shrinks to 4
    // rows. With the heading alone it stays at 1.
    if (currentRow_ >= rows) currentRow_ = std::max(1, rows - 1);
  });
}

void TWineGrid::SetColCount(int columns) {
  columns = std::max(1, columns);
  if (columns == colCount_) return;
  Reset([&] {
    colCount_ = columns;
    for (TGridRow& row : rows_) row.resize(size_t(columns));
  });
}

std::string TWineGrid::Cell(int column, int row) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= colCount_) return std::string();
  return rows_[size_t(row)][size_t(column)].Text;
}

void TWineGrid::SetCell(int column, int row, const std::string& text) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= colCount_) return;
  rows_[size_t(row)][size_t(column)].Text = text;
  Changed(column, row);
}

int32_t TWineGrid::CellColor(int column, int row) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= colCount_) return GridColorNone;
  return rows_[size_t(row)][size_t(column)].Color;
}

int32_t TWineGrid::CellFontColor(int column, int row) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= colCount_) return GridColorNone;
  return rows_[size_t(row)][size_t(column)].FontColor;
}

void TWineGrid::SetCellColors(int column, int row, int32_t color, int32_t fontColor) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= colCount_) return;
  TGridCell& cell = rows_[size_t(row)][size_t(column)];
  cell.Color = color;
  cell.FontColor = fontColor;
  Changed(column, row);
}

void TWineGrid::SetRowColor(int row, int32_t color) {
  for (int c = 0; c < colCount_; ++c) SetCellColors(c, row, color, CellFontColor(c, row));
}

const TGridRow& TWineGrid::Row(int row) const {
  // Rows out of range share this empty row, so callers must check its size before they index it. A
  // reference to a real row lasts only until the rows are changed.
  static const TGridRow none;
  return row >= 0 && row < RowCount() ? rows_[size_t(row)] : none;
}

void TWineGrid::SetRow(int row, TGridRow cells) {
  if (row < 0 || row >= RowCount()) return;
  // Every stored row must have colCount_ cells, because Cell checks the column against that count
  // and not against the row.
  FitColumns(cells);
  rows_[size_t(row)] = std::move(cells);
  if (updates_ == 0 && row > 0) {
    emit model_->dataChanged(model_->index(row - 1, 0), model_->index(row - 1, std::max(0, colCount_ - 1)));
  }
}

void TWineGrid::AppendRows(std::vector<TGridRow> rows) {
  if (rows.empty()) return;
  for (TGridRow& r : rows) FitColumns(r);
  const int first = RowCount() - 1;  // model row of the first new row
  // Qt wants the range, with its last row included, before the rows are added. With 5 grid rows
  // and 3 new ones it is model rows 4 to 6.
  if (updates_ == 0) model_->beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
  for (TGridRow& r : rows) rows_.push_back(std::move(r));
  if (updates_ == 0) model_->endInsertRows();
}

void TWineGrid::ClearRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  SetRow(row, TGridRow(size_t(colCount_)));
}

void TWineGrid::InsertColumn(int column) {
  // A column equal to the count is allowed and appends at the right.
  column = std::clamp(column, 0, colCount_);
  Reset([&] {
    for (TGridRow& row : rows_) row.insert(row.begin() + column, TGridCell());
    ++colCount_;
    // The width list may be shorter than the grid; columns past its end take the default width and
    // need no entry.
    if (size_t(column) <= widths_.size()) widths_.insert(widths_.begin() + column, defaultColWidth_);
  });
}

void TWineGrid::RemoveColumn(int column) {
  if (column < 0 || column >= colCount_ || colCount_ <= 1) return;
  Reset([&] {
    for (TGridRow& row : rows_) row.erase(row.begin() + column);
    --colCount_;
    if (size_t(column) < widths_.size()) widths_.erase(widths_.begin() + column);
  });
}

void TWineGrid::MoveColumn(int from, int to) {
  if (from < 0 || to < 0 || from >= colCount_ || to >= colCount_ || from == to) return;
  // Rotates the stretch between the two places. In A B C D, moving 3 to 1 gives A D B C, and
  // moving 1 to 3 gives A C D B.
  const auto move = [from, to](auto& list) {
    if (from > to) {
      std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    } else {
      std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    }
  };
  Reset([&] {
    for (TGridRow& row : rows_) move(row);
    // The list is filled up first, as the rotation may reach the last column.
    if (widths_.size() < size_t(colCount_)) widths_.resize(size_t(colCount_), defaultColWidth_);
    move(widths_);
  });
}

void TWineGrid::InsertRow(int row) {
  // Row 1 is the lowest place, so the heading stays on top.
  row = std::clamp(row, 1, RowCount());
  Reset([&] { rows_.insert(rows_.begin() + row, TGridRow(size_t(colCount_))); });
}

void TWineGrid::RemoveRow(int row) {
  // The heading and one row below it are kept.
  if (row < 1 || row >= RowCount() || RowCount() <= 2) return;
  Reset([&] { rows_.erase(rows_.begin() + row); });
}

int TWineGrid::ColWidth(int column) const {
  if (column < 0 || column >= colCount_) return 0;
  return size_t(column) < widths_.size() ? widths_[size_t(column)] : defaultColWidth_;
}

void TWineGrid::SetColWidth(int column, int width) {
  if (column < 0 || column >= colCount_ || width < 0) return;
  if (widths_.size() <= size_t(column)) widths_.resize(size_t(column) + 1, defaultColWidth_);
  widths_[size_t(column)] = width;
  // Passes the width on to the view. ViewColumnResized takes the opposite way and does not call
  // back, so the two cannot chase each other.
  if (ViewColumnWidth) ViewColumnWidth(column, width);
}

void TWineGrid::ViewColumnResized(int column, int width) {
  if (column < 0 || column >= colCount_ || width < 0) return;
  if (widths_.size() <= size_t(column)) widths_.resize(size_t(column) + 1, defaultColWidth_);
  widths_[size_t(column)] = width;
}

int TWineGrid::RowHeight(int row) const {
  if (row < 0 || row >= RowCount()) return 0;
  // A stored height of 0 stands for the default, which is also what SetRowHeight puts into the
  // gaps it fills.
  return size_t(row) < heights_.size() && heights_[size_t(row)] > 0 ? heights_[size_t(row)] : defaultRowHeight_;
}

void TWineGrid::SetRowHeight(int row, int height) {
  if (row < 0 || row >= RowCount() || height < 0) return;
  if (heights_.size() <= size_t(row)) heights_.resize(size_t(row) + 1, 0);
  heights_[size_t(row)] = height;
}

void TWineGrid::BeginUpdate() {
  // Calls may be nested; the outermost pair alone begins and ends the reset.
  if (updates_++ == 0) model_->beginResetModel();
}

void TWineGrid::EndUpdate() {
  // A call without a matching BeginUpdate is ignored, so the count cannot fall below zero.
  if (updates_ == 0) return;
  if (--updates_ == 0) model_->endResetModel();
}

void TWineGrid::SelectRow(int row) {
  currentRow_ = row;
  if (ViewSelectRow) ViewSelectRow(row);
}

TWineGrid& MainBodrelGrid() {
  // Created on the first call and then shared by all callers.
  static TWineGrid grid("StringGridBodrelWines");
  return grid;
}

TWineGrid& MainAddWineGrid() {
  static TWineGrid grid("StringGridAddWineWines");
  return grid;
}

TWineGrid* MainPageGrid(int page) {
  if (page == 1) return &MainBodrelGrid();
  if (page == 2) return &MainAddWineGrid();
  // Other pages have no grid, so callers must expect null.
  return nullptr;
}

}  // namespace drovel

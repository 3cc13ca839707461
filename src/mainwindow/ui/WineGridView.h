#pragma once
// The view of a wine grid: a QTableView over the grid's model, painting the
// cells' colours and keeping the grid's column widths. The grid (logic)
// stays the owner of texts, colours and widths; the view only shows them
// and reports what the user does to them.
#include <QIdentityProxyModel>
#include <QTableView>

#include <functional>

#include "mainwindow/WineGrid.h"

namespace drovel {

class TWineGridView;

// Turns the grid's colour roles into the brushes a view paints; a row the
// view marks is painted in the selection colours.
class TWineGridColors : public QIdentityProxyModel {
 public:
  explicit TWineGridColors(const TWineGridView& view) : view_(view) {}
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const TWineGridView& view_;
};

class TWineGridView : public QTableView {
 public:
  explicit TWineGridView(TWineGrid& grid, QWidget* parent = nullptr);
  ~TWineGridView() override;

  TWineGrid& Grid() { return grid_; }
  // Data rows and columns, as the grid's model has them.
  int rowCount() const { return grid_.Model()->rowCount(); }
  int columnCount() const { return grid_.Model()->columnCount(); }

  // Rows (1 = first data row) painted in the selection colours besides the
  // current one.
  std::function<bool(int row)> RowMarked;

 private:
  void ApplyWidths();

  TWineGrid& grid_;
  TWineGridColors colors_;
  bool applying_ = false;
};

// 0x00BBGGRR as a colour.
QColor GridColorToQColor(int32_t color);

}  // namespace drovel

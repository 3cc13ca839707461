#pragma once
// The view of a wine grid: a QTableView over the grid's model, painting the
// cells' colours and keeping the grid's column widths. The grid (logic)
// stays the owner of texts, colours and widths; the view only shows them
// and reports what the user does to them.
#include <QIdentityProxyModel>
#include <QTableView>

#include "mainwindow/WineGrid.h"

namespace drovel {

// Turns the grid's colour roles into the brushes a view paints.
class TWineGridColors : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override;
};

class TWineGridView : public QTableView {
 public:
  explicit TWineGridView(TWineGrid& grid, QWidget* parent = nullptr);
  ~TWineGridView() override;

  TWineGrid& Grid() { return grid_; }
  // Data rows and columns, as the grid's model has them.
  int rowCount() const { return grid_.Model()->rowCount(); }
  int columnCount() const { return grid_.Model()->columnCount(); }

 private:
  void ApplyWidths();

  TWineGrid& grid_;
  TWineGridColors colors_;
  bool applying_ = false;
};

// 0x00BBGGRR as a colour.
QColor GridColorToQColor(int32_t color);

}  // namespace drovel

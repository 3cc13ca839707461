/*
 * Connects a wine grid with its table view both ways. The grid pushes widths, row choices and
 * measuring questions through callbacks that the view installs, and the view reports the user's
 * column resizes back; the applying_ flag keeps the view's own width changes from being reported
 * as the user's. Colours pass through a proxy model. Rows count from 1 in the grid and from 0 in
 * Qt.
 */
#include "mainwindow/ui/WineGridView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include "common/Text1252.h"

namespace drovel {

// Red is the low byte: 0x000000FF gives pure red, and the top byte is ignored.
QColor GridColorToQColor(int32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QVariant TWineGridColors::data(const QModelIndex& index, int role) const {
  // A marked row's selection colours win over the cell's own.
  if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && view_.RowMarked &&
      view_.RowMarked(index.row() + 1)) {
    const QPalette& palette = view_.palette();
    return role == Qt::BackgroundRole ? palette.brush(QPalette::Highlight) : palette.brush(QPalette::HighlightedText);
  }
  if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
    const QVariant c = QIdentityProxyModel::data(index, role == Qt::BackgroundRole ? GridBackgroundRole
                                                                                    : GridFontColorRole);
    // No colour from the grid leaves the choice to the view's default painting.
    if (!c.isValid()) return {};
    return GridColorToQColor(c.toInt());
  }
  return QIdentityProxyModel::data(index, role);
}

TWineGridView::TWineGridView(TWineGrid& grid, QWidget* parent) : QTableView(parent), grid_(grid), colors_(*this) {
  colors_.setSourceModel(grid_.Model());
  setModel(&colors_);
  QHeaderView* header = horizontalHeader();
  grid_.ViewColumnWidth = [this](int column, int width) {
    applying_ = true;
    horizontalHeader()->resizeSection(column, width);
    applying_ = false;
  };
  grid_.ViewSelectRow = [this](int row) {
    if (row >= 1 && row <= rowCount()) selectRow(row - 1);
  };
  grid_.ViewCellAt = [this](int x, int y, int& column, int& row) {
    const QModelIndex at = indexAt(QPoint(x, y));
    // Outside the cells the column may still be found by x alone; the row is then -1.
    column = at.isValid() ? at.column() : columnAt(x);
    row = at.isValid() ? at.row() + 1 : -1;
    return at.isValid();
  };
  // A cell's text needs the style's margins besides its own width.
  grid_.TextWidth = [this](const std::string& text) {
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return QFontMetrics(font()).horizontalAdvance(ToQString(text)) + margin;
  };
  setWordWrap(false);
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (!applying_) grid_.ViewColumnResized(column, width);
  });
  // A reset or new columns give the view default sizes: the grid's widths
  // hold.
  connect(grid_.Model(), &QAbstractItemModel::modelReset, this, [this] { ApplyWidths(); });
  connect(grid_.Model(), &QAbstractItemModel::columnsInserted, this, [this] { ApplyWidths(); });
  ApplyWidths();
}

// The grid must still exist here: its callbacks hold this view and are emptied before it goes.
TWineGridView::~TWineGridView() {
  grid_.ViewColumnWidth = nullptr;
  grid_.ViewSelectRow = nullptr;
  grid_.ViewCellAt = nullptr;
  grid_.TextWidth = nullptr;
}

void TWineGridView::ApplyWidths() {
  applying_ = true;
  for (int c = 0; c < grid_.ColCount(); ++c) horizontalHeader()->resizeSection(c, grid_.ColWidth(c));
  verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  applying_ = false;
}

}  // namespace drovel

/*
 * Draws one rack view on a scroll area and turns mouse actions into calls on its cells. The scroll
 * bars count from 0 while LeftCol and TopRow count from 1, and each scroll or resize copies the
 * bar values into the view, where painting and hit testing read them. Column 0 and row 0 are the
 * fixed label strips, so rack cells run from 1 to Cols - 1 and Rows - 1. A press records the
 * starting cell, moves paint or place bottles, and a release drops the bottle being moved,
 * possibly on the other view. A timer scrolls the view while the button is held near an edge.
 */
#include "racks/ui/RackViewWidget.h"

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "common/DoConfirm.h"
#include "common/SettingsRacks.h"
#include "common/Text1252.h"
#include "racks/Rack.h"
#include "racks/TagDialog.h"
#include "racks/TagDialogControls.h"
#include "racks/ui/fTagDialog.h"

namespace drovel {

namespace {

// 0x00BBGGRR as stored.
QColor Colour(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QColor Background(const TRackCell& cell) {
  // The highlight takes precedence over the state. Here and for unavailable cells a stored 0
  // counts as not set, so black cannot be chosen; the highlight then falls back to 0x00FFFF, which
  // is yellow in this byte order.
  if (cell.Highlit) return Colour(RackHighlitColors[0] ? RackHighlitColors[0] : 0x00FFFF);
  switch (cell.State) {
    case TCellState::Unavailable: return Colour(RackUnavailableColor ? RackUnavailableColor : 0x404040);
    case TCellState::ThisWine: return Colour(RackThisWineCellColor);
    case TCellState::OtherWine: return Colour(RackOtherWineCellColor);
    default: return Colour(RackEmptyCellColor);
  }
}

TRackViewWidget* ViewWidgetAt(const QPoint& global) {
  // The widget found under the mouse is as a rule the viewport, a child of the view, so the search
  // climbs the parents. Null when the point is over no rack view.
  for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget())
    if (auto* view = dynamic_cast<TRackViewWidget*>(w)) return view;
  return nullptr;
}

}  // namespace

TRackViewWidget::TRackViewWidget(TRackView& view, QWidget* parent) : QAbstractScrollArea(parent), view_(view) {
  // Without tracking, moves arrive only while a button is down, and the hover text and hand cursor
  // need them at all times.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  horizontalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setSingleStep(1);
  edgeTimer_ = new QTimer(this);
  edgeTimer_->setInterval(80);
  connect(edgeTimer_, &QTimer::timeout, this, [this] { EdgeScroll(); });
}

// Only whole cells count as visible. With a viewport 346 wide, (346 - 46) / 30 gives 10 columns;
// at Cols 21 the bar runs from 0 to 10, and at its end LeftCol is 11, showing columns 11 to 20.
void TRackViewWidget::UpdateRange() {
  const int visibleCols = std::max(1, (viewport()->width() - LabelWidth) / CellWidth);
  const int visibleRows = std::max(1, (viewport()->height() - LabelHeight) / CellHeight);
  horizontalScrollBar()->setRange(0, std::max(0, view_.Cols - 1 - visibleCols));
  verticalScrollBar()->setRange(0, std::max(0, view_.Rows - 1 - visibleRows));
  horizontalScrollBar()->setPageStep(visibleCols);
  verticalScrollBar()->setPageStep(visibleRows);
  // Read back after setRange, which may have pulled the value into a smaller range. An outdated
  // LeftCol could point past the grid.
  view_.LeftCol = horizontalScrollBar()->value() + 1;
  view_.TopRow = verticalScrollBar()->value() + 1;
  viewport()->update();
}

void TRackViewWidget::CellAt(const QPoint& pos, int& c, int& r) const {
  // With LeftCol 5, x = 110 gives (110 - 46) / 30 + 5 = 7.
  c = pos.x() < LabelWidth ? 0 : (pos.x() - LabelWidth) / CellWidth + view_.LeftCol;
  r = pos.y() < LabelHeight ? 0 : (pos.y() - LabelHeight) / CellHeight + view_.TopRow;
  // Leaving the grid in one direction voids both indexes, so callers can test c alone for outside.
  if (pos.x() < 0 || pos.y() < 0 || c >= view_.Cols || r >= view_.Rows) c = r = -1;
}

// The reverse of CellAt: with LeftCol 5, column 7 starts at 46 + 2 * 30 = 106. A cell scrolled out
// of sight gets a rectangle outside the cell area.
QRect TRackViewWidget::CellRect(int c, int r) const {
  const int x = c == 0 ? 0 : LabelWidth + (c - view_.LeftCol) * CellWidth;
  const int y = r == 0 ? 0 : LabelHeight + (r - view_.TopRow) * CellHeight;
  return QRect(x, y, c == 0 ? LabelWidth : CellWidth, r == 0 ? LabelHeight : CellHeight);
}

void TRackViewWidget::ScrollToCell(int c, int r) {
  // Brings the cell to the top left as far as the range allows; setValue limits the rest.
  horizontalScrollBar()->setValue(std::max(0, c - 1));
  verticalScrollBar()->setValue(std::max(0, r - 1));
}

void TRackViewWidget::ScrollToWineBottles() {
  int minC = 0, minR = 0, maxC = 0, maxR = 0;
  for (int r = 1; r < view_.Rows; ++r)
    for (int c = 1; c < view_.Cols; ++c) {
      if (view_.At(c, r).State != TCellState::ThisWine) continue;
      // 0 means nothing found yet, which works because real cells start at 1.
      minC = minC ? std::min(minC, c) : c;
      minR = minR ? std::min(minR, r) : r;
      maxC = std::max(maxC, c);
      maxR = std::max(maxR, r);
    }
  // No bottle of this wine in the rack, so the scroll position stays.
  if (maxC == 0) return;
  const int visibleCols = std::max(1, (viewport()->width() - LabelWidth) / CellWidth);
  const int visibleRows = std::max(1, (viewport()->height() - LabelHeight) / CellHeight);
  // Moves only if the leftmost or rightmost bottle is out of sight, and then puts the leftmost
  // first. A spread wider than the viewport still loses its right end.
  if (maxC >= view_.LeftCol + visibleCols || minC < view_.LeftCol) horizontalScrollBar()->setValue(minC - 1);
  if (maxR >= view_.TopRow + visibleRows || minR < view_.TopRow) verticalScrollBar()->setValue(minR - 1);
}

// The whole viewport is repainted instead of its pixels being shifted, since the label strips must
// stay in place while the cells move.
void TRackViewWidget::scrollContentsBy(int, int) {
  view_.LeftCol = horizontalScrollBar()->value() + 1;
  view_.TopRow = verticalScrollBar()->value() + 1;
  viewport()->update();
}

void TRackViewWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateRange();
}

void TRackViewWidget::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QRect area = viewport()->rect();
  // The extra column covers one cut off at the edge; the limit of Cols - 1 keeps At inside the
  // grid.
  const int lastCol = std::min(view_.Cols - 1, view_.LeftCol + (area.width() - LabelWidth) / CellWidth + 1);
  const int lastRow = std::min(view_.Rows - 1, view_.TopRow + (area.height() - LabelHeight) / CellHeight + 1);
  // Empty cells share one fill and the grid lines are drawn at once, and
  // the window's background fills only what the cells leave: a large rack
  // costs what its visible part costs.
  const QRect cells(LabelWidth, LabelHeight, std::max(0, lastCol - view_.LeftCol + 1) * CellWidth,
                    std::max(0, lastRow - view_.TopRow + 1) * CellHeight);
  const QBrush window = palette().window();
  p.fillRect(QRect(0, 0, area.width(), LabelHeight), window);
  p.fillRect(QRect(0, LabelHeight, LabelWidth, area.height()), window);
  p.fillRect(QRect(cells.right() + 1, LabelHeight, area.width(), area.height()), window);
  p.fillRect(QRect(LabelWidth, cells.bottom() + 1, cells.width(), area.height()), window);
  // The strips go down before the cells and lines, on the background just filled.
  DrawStrip(p, true, view_.LeftCol, lastCol);
  DrawStrip(p, false, view_.TopRow, lastRow);
  if (!cells.isEmpty()) p.fillRect(cells, Colour(RackEmptyCellColor));
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int r = view_.TopRow; r <= lastRow; ++r) {
    for (int c = view_.LeftCol; c <= lastCol; ++c) {
      const TRackCell& cell = view_.At(c, r);
      // The shared fill already covers plain empty cells. A highlighted empty cell still needs its
      // own colour.
      if (cell.State == TCellState::Empty && !cell.Highlit) continue;
      // Leaves the last pixel column and row to the grid lines, so a 30 by 26 cell is filled 29 by
      // 25.
      const QRect box = CellRect(c, r).adjusted(0, 0, -1, -1);
      p.fillRect(box, Background(cell));
      if (cell.State != TCellState::ThisWine && cell.State != TCellState::OtherWine) continue;
      const QColor symbol = Colour(RackCellFontColor(std::string(1, cell.Letter)));
      const int s = std::min(box.width(), box.height());
      // This wine gets a filled disc and other wines a smaller ring. From the shorter side of 25
      // the diameters are 16 and 12.
      if (cell.State == TCellState::ThisWine) {
        const int d = s * 2 / 3;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(symbol);
        p.drawEllipse(QRect(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
      } else {
        const int d = s / 2;
        p.setPen(QPen(symbol, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
      }
    }
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  // Grid lines as one-pixel fills: the raster engine fills spans far
  // faster than it strokes lines, and a large rack shows many of them.
  const QColor line(0x70, 0x70, 0x70);
  for (int c = view_.LeftCol; c <= lastCol + 1; ++c) {
    // The - 1 puts the line on the last pixel of the cell before it; the loop runs one past
    // lastCol to close the right side.
    const int x = LabelWidth + (c - view_.LeftCol) * CellWidth - 1;
    p.fillRect(QRect(x, cells.top(), 1, cells.height()), line);
  }
  for (int r = view_.TopRow; r <= lastRow + 1; ++r) {
    const int y = LabelHeight + (r - view_.TopRow) * CellHeight - 1;
    p.fillRect(QRect(cells.left(), y, cells.width(), 1), line);
  }
}

void TRackViewWidget::DrawStrip(QPainter& p, bool columns, int first, int last) {
  // Lists what the label texts depend on: rack "Cellar" with letter columns, number rows, depth 2
  // and cells 5 to 12 gives "CellarAN2:5:12". A sideways scroll changes only the column key, so
  // the row strip is reused.
  const std::string key = view_.sRackName + (view_.bColAlpha ? "A" : "N") + (view_.bRowAlpha ? "A" : "N") +
                          std::to_string(view_.iRowDepth) + ":" + std::to_string(first) + ":" + std::to_string(last);
  QPixmap& strip = columns ? columnStrip_ : rowStrip_;
  std::string& stripKey = columns ? columnKey_ : rowKey_;
  const QSize size = columns ? QSize(LabelWidth + (last - first + 1) * CellWidth, LabelHeight)
                             : QSize(LabelWidth, LabelHeight + (last - first + 1) * CellHeight);
  if (key != stripKey || strip.size() != size) {
    strip = QPixmap(size.expandedTo(QSize(1, 1)));
    strip.fill(palette().window().color());
    QPainter sp(&strip);
    QFont labelFont = font();
    labelFont.setPointSize(8);
    sp.setFont(labelFont);
    sp.setPen(palette().windowText().color());
    for (int k = first; k <= last; ++k) {
      const QRect box = columns ? QRect(LabelWidth + (k - first) * CellWidth, 0, CellWidth, LabelHeight)
                                : QRect(0, LabelHeight + (k - first) * CellHeight, LabelWidth, CellHeight);
      DrawLabel(sp, box, columns ? RackColumnLabel(view_, k) : RackRowLabel(view_, k));
    }
    stripKey = key;
  }
  p.drawPixmap(0, 0, strip);
}

void TRackViewWidget::DrawLabel(QPainter& p, const QRect& box, const std::string& text) {
  auto at = labels_.find(text);
  if (at == labels_.end()) {
    // Keeps the cache from growing without end. Clearing is harmless here, as the iterator is set
    // anew by the emplace that follows.
    if (labels_.size() > 4096) labels_.clear();
    at = labels_.emplace(text, QStaticText(ToQString(text))).first;
    // Lays the text out in the painter's font now, so that the size used for centring below
    // belongs to that font.
    at->second.prepare(QTransform(), p.font());
  }
  const QSizeF size = at->second.size();
  p.drawStaticText(QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2), at->second);
}

void TRackViewWidget::mousePressEvent(QMouseEvent* event) {
  // A double-click whose action is still queued must not start a drag or paint as well.
  if (doubleClickPending_) return;
  int c, r;
  CellAt(event->position().toPoint(), c, r);
  lastCol_ = c;
  lastRow_ = r;
  // Noted before DoTagRackMouseDown, which may change the cell; a later drag asks whether it began
  // on an empty one.
  pressedEmpty_ = c > 0 && r > 0 && view_.At(c, r).State == TCellState::Empty;
  if (event->button() == Qt::RightButton) {
    if (c <= 0 || r <= 0) return;
    if (TagDialogForm) TagDialogForm->ShowHover(this, event->position().toPoint(), c, r);
    const std::string text = DoTagHoverText(view_, c, r);
    // The first line of the hover text is left out; a text of one line opens no message.
    const size_t cut = text.find('\n');
    if (cut != std::string::npos && RackShowsWineNames()) ConfirmOKText(text.substr(cut + 1));
    return;
  }
  // Labels, with c or r 0, pass on to the rack code; only points outside the grid stop here.
  if (event->button() != Qt::LeftButton || c < 0) return;
  DoTagRackMouseDown(view_, c, r);
  if (TagState.MovingBottle >= 0) {
    viewport()->setCursor(Qt::ClosedHandCursor);
    if (TagDialogForm) TagDialogForm->SetGridHints(3);
  }
  edgeTimer_->start();
}

void TRackViewWidget::mouseMoveEvent(QMouseEvent* event) {
  doubleClickPending_ = false;
  lastPos_ = event->position().toPoint();
  int c, r;
  CellAt(lastPos_, c, r);
  // While a bottle is moved the closed hand set by the press stays.
  if (TagState.MovingBottle < 0) viewport()->setCursor(c > 0 && r > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (TagDialogForm) {
    if (c > 0 && r > 0)
      TagDialogForm->ShowHover(this, lastPos_, c, r);
    else
      TagDialogForm->HideHover();
  }
  // Many moves fall within one cell; comparing with the last cell makes each cell entered act
  // once.
  if (!(event->buttons() & Qt::LeftButton) || c <= 0 || r <= 0 || (c == lastCol_ && r == lastRow_)) return;
  lastCol_ = c;
  lastRow_ = r;
  // Dragging over empty cells places the bottles still without a place,
  // or paints with the chosen paint.
  if (TagState.MovingBottle >= 0) return;
  if (TagState.Paint == TPaintMode::ThisWine) {
    // Placing needs a drag begun on an empty cell, an empty cell now and a bottle still without a
    // place, so it stops by itself when the last bottle is placed.
    if (pressedEmpty_ && view_.At(c, r).State == TCellState::Empty && RackLastBottleUnlocated() &&
        TagDialogRecord.Data.Qty > 0)
      DoTagSetRackCell(view_, c, r, TPaintMode::ThisWine, true, false, false, true);
  } else {
    DoTagSetRackCell(view_, c, r, TagState.Paint, true, false, false, true);
  }
}

void TRackViewWidget::EdgeScroll() {
  // The timer asks for the button state itself, so scrolling also ends when this view gets no
  // release event.
  if (!(QApplication::mouseButtons() & Qt::LeftButton)) {
    edgeTimer_->stop();
    return;
  }
  const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
  // Comes to 7 pixels, as 30 / 4 is below 20.
  const int margin = std::min(20, CellWidth / 4);
  // With two views the left one does not scroll at its right edge, which a drag towards the right
  // view has to cross.
  if (pos.x() > viewport()->width() - margin && !(view_.bLeftView && TagState.TwoViews))
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 1);
  if (pos.x() < LabelWidth + margin && pos.x() >= 0)
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 1);
  if (pos.y() > viewport()->height() - margin) verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
  if (pos.y() < LabelHeight + margin && pos.y() >= 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
}

void TRackViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  edgeTimer_->stop();
  viewport()->unsetCursor();
  if (TagDialogForm) {
    TagDialogForm->SetGridHints(1);
    if (!RackShowsWineNames()) TagDialogForm->HideHover();
  }
  // The clean-up above runs for any release; only a left release with a bottle in hand goes on to
  // a drop.
  if (TagState.MovingBottle < 0 || event->button() != Qt::LeftButton) return;
  // A drag may end over the other view.
  TRackViewWidget* target = ViewWidgetAt(event->globalPosition().toPoint());
  // Qt sends the release to the view that was pressed, so the target is looked up by position.
  // Over no view the drop stays with this one, where CellAt may give -1.
  if (!target) target = this;
  int c, r;
  target->CellAt(target->viewport()->mapFromGlobal(event->globalPosition().toPoint()), c, r);
  DoTagRackMouseUp(target->View(), c, r);
}

void TRackViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  int c, r;
  CellAt(event->position().toPoint(), c, r);
  // A double-click on a column or row label passes; the corner and points outside do not.
  if (c < 0 || (c == 0 && r == 0)) return;
  if (view_.bLeftView) doubleClickPending_ = true;
  // The action waits until the click's own handling has ended.
  QTimer::singleShot(0, this, [this, c, r] {
    doubleClickPending_ = false;
    RackSetActiveView(!view_.bLeftView);
    RackGridDblClick(view_, c, r);
  });
}

}  // namespace drovel

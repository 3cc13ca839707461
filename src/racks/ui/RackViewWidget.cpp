#include "racks/ui/RackViewWidget.h"

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include "common/SettingsRacks.h"
#include "common/Text1252.h"
#include "racks/Rack.h"
#include "racks/TagDialog.h"

namespace drovel {

namespace {

// 0x00BBGGRR as stored.
QColor Colour(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QColor Background(const TRackCell& cell) {
  if (cell.Highlit) return Colour(RackHighlitColors[0] ? RackHighlitColors[0] : 0x00FFFF);
  switch (cell.State) {
    case TCellState::Unavailable: return Colour(RackUnavailableColor ? RackUnavailableColor : 0x404040);
    case TCellState::ThisWine: return Colour(RackThisWineCellColor);
    case TCellState::OtherWine: return Colour(RackOtherWineCellColor);
    default: return Colour(RackEmptyCellColor);
  }
}

TRackViewWidget* ViewWidgetAt(const QPoint& global) {
  for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget())
    if (auto* view = dynamic_cast<TRackViewWidget*>(w)) return view;
  return nullptr;
}

}  // namespace

TRackViewWidget::TRackViewWidget(TRackView& view, QWidget* parent) : QAbstractScrollArea(parent), view_(view) {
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

void TRackViewWidget::UpdateRange() {
  const int visibleCols = std::max(1, (viewport()->width() - LabelWidth) / CellWidth);
  const int visibleRows = std::max(1, (viewport()->height() - LabelHeight) / CellHeight);
  horizontalScrollBar()->setRange(0, std::max(0, view_.Cols - 1 - visibleCols));
  verticalScrollBar()->setRange(0, std::max(0, view_.Rows - 1 - visibleRows));
  horizontalScrollBar()->setPageStep(visibleCols);
  verticalScrollBar()->setPageStep(visibleRows);
  view_.LeftCol = horizontalScrollBar()->value() + 1;
  view_.TopRow = verticalScrollBar()->value() + 1;
  viewport()->update();
}

void TRackViewWidget::CellAt(const QPoint& pos, int& c, int& r) const {
  c = pos.x() < LabelWidth ? 0 : (pos.x() - LabelWidth) / CellWidth + view_.LeftCol;
  r = pos.y() < LabelHeight ? 0 : (pos.y() - LabelHeight) / CellHeight + view_.TopRow;
  if (pos.x() < 0 || pos.y() < 0 || c >= view_.Cols || r >= view_.Rows) c = r = -1;
}

QRect TRackViewWidget::CellRect(int c, int r) const {
  const int x = c == 0 ? 0 : LabelWidth + (c - view_.LeftCol) * CellWidth;
  const int y = r == 0 ? 0 : LabelHeight + (r - view_.TopRow) * CellHeight;
  return QRect(x, y, c == 0 ? LabelWidth : CellWidth, r == 0 ? LabelHeight : CellHeight);
}

void TRackViewWidget::ScrollToCell(int c, int r) {
  horizontalScrollBar()->setValue(std::max(0, c - 1));
  verticalScrollBar()->setValue(std::max(0, r - 1));
}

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
  p.fillRect(area, palette().window());
  const int lastCol = std::min(view_.Cols - 1, view_.LeftCol + (area.width() - LabelWidth) / CellWidth + 1);
  const int lastRow = std::min(view_.Rows - 1, view_.TopRow + (area.height() - LabelHeight) / CellHeight + 1);
  QFont labelFont = font();
  labelFont.setPointSize(8);
  p.setFont(labelFont);
  p.setPen(palette().windowText().color());
  for (int c = view_.LeftCol; c <= lastCol; ++c)
    p.drawText(CellRect(c, 0), Qt::AlignCenter, ToQString(RackColumnLabel(view_, c)));
  for (int r = view_.TopRow; r <= lastRow; ++r)
    p.drawText(CellRect(0, r), Qt::AlignCenter, ToQString(RackRowLabel(view_, r)));
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int r = view_.TopRow; r <= lastRow; ++r) {
    for (int c = view_.LeftCol; c <= lastCol; ++c) {
      const TRackCell& cell = view_.At(c, r);
      const QRect box = CellRect(c, r).adjusted(0, 0, -1, -1);
      p.fillRect(box, Background(cell));
      p.setPen(QColor(0x70, 0x70, 0x70));
      p.drawRect(box);
      if (cell.State != TCellState::ThisWine && cell.State != TCellState::OtherWine) continue;
      const QColor symbol = Colour(RackCellFontColor(std::string(1, cell.Letter)));
      const int s = std::min(box.width(), box.height());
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
}

void TRackViewWidget::mousePressEvent(QMouseEvent* event) {
  if (doubleClickPending_) return;
  int c, r;
  CellAt(event->position().toPoint(), c, r);
  lastCol_ = c;
  lastRow_ = r;
  pressedEmpty_ = c > 0 && r > 0 && view_.At(c, r).State == TCellState::Empty;
  if (event->button() == Qt::RightButton) {
    const std::string text = DoTagHoverText(view_, c, r);
    if (!text.empty()) QToolTip::showText(event->globalPosition().toPoint(), ToQString(text), this);
    return;
  }
  if (event->button() != Qt::LeftButton || c < 0) return;
  DoTagRackMouseDown(view_, c, r);
  if (TagState.MovingBottle >= 0) viewport()->setCursor(Qt::ClosedHandCursor);
  edgeTimer_->start();
}

void TRackViewWidget::mouseMoveEvent(QMouseEvent* event) {
  doubleClickPending_ = false;
  lastPos_ = event->position().toPoint();
  int c, r;
  CellAt(lastPos_, c, r);
  if (c > 0 && r > 0) {
    const std::string text = DoTagHoverText(view_, c, r);
    setToolTip(ToQString(text));
  }
  if (!(event->buttons() & Qt::LeftButton) || c <= 0 || r <= 0 || (c == lastCol_ && r == lastRow_)) return;
  lastCol_ = c;
  lastRow_ = r;
  // Dragging over empty cells places the bottles still without a place,
  // or paints with the chosen paint.
  if (TagState.MovingBottle >= 0) return;
  if (TagState.Paint == TPaintMode::ThisWine) {
    if (pressedEmpty_ && view_.At(c, r).State == TCellState::Empty && RackLastBottleUnlocated() &&
        TagDialogRecord.Data.Qty > 0)
      DoTagSetRackCell(view_, c, r, TPaintMode::ThisWine, true, false, false, true);
  } else {
    DoTagSetRackCell(view_, c, r, TagState.Paint, true, false, false, true);
  }
}

void TRackViewWidget::EdgeScroll() {
  if (!(QApplication::mouseButtons() & Qt::LeftButton)) {
    edgeTimer_->stop();
    return;
  }
  const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
  const int margin = std::min(20, CellWidth / 4);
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
  if (TagState.MovingBottle < 0 || event->button() != Qt::LeftButton) return;
  // A drag may end over the other view.
  TRackViewWidget* target = ViewWidgetAt(event->globalPosition().toPoint());
  if (!target) target = this;
  int c, r;
  target->CellAt(target->viewport()->mapFromGlobal(event->globalPosition().toPoint()), c, r);
  DoTagRackMouseUp(target->View(), c, r);
}

void TRackViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  int c, r;
  CellAt(event->position().toPoint(), c, r);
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

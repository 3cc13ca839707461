#pragma once
// One rack view of the tags and racks dialog: the cell model of a TRackView
// drawn with QPainter on a scroll area, only the visible cells painted, the
// mouse mapped to cells by index.
#include <QAbstractScrollArea>
#include <QPixmap>
#include <QStaticText>

#include <string>
#include <unordered_map>

#include "racks/RackView.h"

class QPainter;
class QTimer;

namespace drovel {

class TRackViewWidget : public QAbstractScrollArea {
 public:
  TRackViewWidget(TRackView& view, QWidget* parent = nullptr);
  TRackView& View() { return view_; }
  // The scroll range after the grid's size changed.
  void UpdateRange();
  // The cell under a viewport position: column and row with 0 for the
  // labels, -1 outside the grid.
  void CellAt(const QPoint& pos, int& c, int& r) const;
  // The cell's rectangle in viewport coordinates.
  QRect CellRect(int c, int r) const;
  void ScrollToCell(int c, int r);
  // Scrolls so that the edited wine's bottles show, when they do not.
  void ScrollToWineBottles();

  static constexpr int CellWidth = 30;
  static constexpr int CellHeight = 26;
  static constexpr int LabelWidth = 46;
  static constexpr int LabelHeight = 22;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  TRackView& view_;
  QTimer* edgeTimer_;
  QPoint lastPos_;
  int lastCol_ = -1, lastRow_ = -1;
  bool pressedEmpty_ = false;
  bool doubleClickPending_ = false;
  // Laid-out label texts and the two label strips as last drawn, kept
  // between repaints while the rack, its label style and the scroll stay.
  std::unordered_map<std::string, QStaticText> labels_;
  QPixmap columnStrip_, rowStrip_;
  std::string columnKey_, rowKey_;
  void DrawStrip(QPainter& p, bool columns, int first, int last);
  void EdgeScroll();
  void DrawLabel(QPainter& p, const QRect& box, const std::string& text);
};

}  // namespace drovel

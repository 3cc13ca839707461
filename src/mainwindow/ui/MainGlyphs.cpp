/*
 * Paints the button pictures with QPainter instead of loading image files. A table maps a glyph's
 * name to a lambda; MainGlyph looks the name up, scales a painter from the 24-unit grid to the
 * wanted pixel size and runs the lambda, while MainProgramPicture draws the glass without a
 * look-up. The helpers leave their pen and brush set on the painter, so what a lambda draws after
 * a helper inherits them unless it sets its own.
 */
#include "mainwindow/ui/MainGlyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace drovel {

namespace {

// Each glyph is drawn on a 24 x 24 grid.
using TDraw = std::function<void(QPainter&)>;

const QColor Ink(55, 55, 70);
const QColor Wine(128, 20, 45);
const QColor Paper(250, 250, 245);
const QColor Sky(40, 110, 190);
const QColor Leaf(40, 140, 70);

// Sets the pen and leaves the brush alone. The width is in grid units and scales with the painter:
// 1.6 becomes about 1.07 pixels in a 16-pixel glyph. Round caps reach half a width past a line's
// ends.
void Pen(QPainter& p, const QColor& c, qreal width = 1.6) {
  p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The slope from (15, 3) to (19, 7) is the cut corner, and closing the path draws the left edge.
// The pen is left at Ink, 1.6 wide, so callers set another before adding their mark.
void Page(QPainter& p) {
  Pen(p, Ink);
  p.setBrush(Paper);
  QPainterPath path;
  path.moveTo(6, 3);
  path.lineTo(15, 3);
  path.lineTo(19, 7);
  path.lineTo(19, 21);
  path.lineTo(6, 21);
  path.closeSubpath();
  p.drawPath(path);
}

// Rim, two mirrored curves meeting at (12, 13), stem and foot. The stem stops at 19 and the foot
// lies at 20; the thickness and round caps of the 1.6 wide pen close that gap.
void Glass(QPainter& p, const QColor& fill) {
  Pen(p, Ink);
  p.setBrush(Qt::NoBrush);
  QPainterPath bowl;
  bowl.moveTo(7, 3);
  bowl.lineTo(17, 3);
  bowl.cubicTo(17, 11, 15, 13, 12, 13);
  bowl.cubicTo(9, 13, 7, 11, 7, 3);
  p.setBrush(fill);
  p.drawPath(bowl);
  p.drawLine(QPointF(12, 13), QPointF(12, 19));
  p.drawLine(QPointF(8, 20), QPointF(16, 20));
}

// The head is two strokes of 5 units from the tip, each turned 35 degrees off the line running
// back to the start. For an arrow from (12, 17) to (12, 7) that line points down, at 270 degrees,
// so the strokes lie at 305 and 235. The two points must differ, or there is no direction to turn.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  Pen(p, c, 2.2);
  p.drawLine(from, to);
  QLineF line(to, from);
  QLineF a = line;
  a.setAngle(line.angle() + 35);
  a.setLength(5);
  QLineF b = line;
  b.setAngle(line.angle() - 35);
  b.setLength(5);
  p.drawLine(a);
  p.drawLine(b);
}

// Has no fill, so a picture drawn before it stays visible through it; ViewWine relies on this to
// lay the globe over the glass.
void Globe(QPainter& p, const QColor& c) {
  Pen(p, c);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(12, 12), 8, 8);
  p.drawEllipse(QPointF(12, 12), 3.5, 8);
  p.drawLine(QPointF(4, 12), QPointF(20, 12));
}

// Built at the first call and kept for the life of the program, so the returned reference stays
// good. The keys are case-sensitive and must match the names the window asks for.
const QHash<QString, TDraw>& Drawings() {
  static const QHash<QString, TDraw> drawings = {
      {"New",
       [](QPainter& p) {
         Page(p);
         Pen(p, Leaf, 2.2);
         p.drawLine(QPointF(12, 9), QPointF(12, 17));
         p.drawLine(QPointF(8, 13), QPointF(16, 13));
       }},
      {"Open",
       [](QPainter& p) {
         Pen(p, Ink);
         p.setBrush(QColor(235, 200, 110));
         p.drawRect(QRectF(3, 7, 18, 13));
         p.drawRect(QRectF(3, 5, 7, 3));
       }},
      {"WebBodrel", [](QPainter& p) { Globe(p, Sky); }},
      {"Picture",
       [](QPainter& p) {
         Pen(p, Ink);
         p.setBrush(Paper);
         p.drawRect(QRectF(3, 5, 18, 14));
         p.setBrush(Leaf);
         QPolygonF hill{{4, 18}, {10, 10}, {15, 16}, {17, 13}, {20, 18}};
         p.drawPolygon(hill);
       }},
      {"Export",
       [](QPainter& p) {
         Page(p);
         Arrow(p, {12, 17}, {12, 7}, Leaf);
       }},
      {"Restore",
       [](QPainter& p) {
         Page(p);
         Arrow(p, {12, 7}, {12, 17}, Sky);
       }},
      {"Print",
       [](QPainter& p) {
         Pen(p, Ink);
         p.setBrush(Paper);
         p.drawRect(QRectF(7, 3, 10, 6));
         p.setBrush(QColor(200, 200, 205));
         p.drawRect(QRectF(3, 9, 18, 8));
         p.setBrush(Paper);
         p.drawRect(QRectF(7, 14, 10, 7));
       }},
      {"Reports",
       [](QPainter& p) {
         Page(p);
         Pen(p, Ink, 1.2);
         for (int y = 9; y <= 17; y += 4) p.drawLine(QPointF(8, y), QPointF(17, y));
       }},
      {"Rules",
       [](QPainter& p) {
         Pen(p, Ink);
         for (int y = 6; y <= 18; y += 6) {
           p.setBrush(Wine);
           p.drawEllipse(QPointF(6, y), 1.8, 1.8);
           p.drawLine(QPointF(10, y), QPointF(20, y));
         }
       }},
      {"Sort",
       [](QPainter& p) {
         Arrow(p, {8, 20}, {8, 4}, Ink);
         Arrow(p, {16, 4}, {16, 20}, Wine);
       }},
      {"Graph",
       [](QPainter& p) {
         Pen(p, Ink);
         p.drawLine(QPointF(3, 21), QPointF(21, 21));
         p.setBrush(Wine);
         // The bars differ in height but all end on the base line: 12 + 9, 6 + 15 and 9 + 12 each
         // give 21.
         p.drawRect(QRectF(5, 12, 3, 9));
         p.setBrush(Sky);
         p.drawRect(QRectF(10.5, 6, 3, 15));
         p.setBrush(Leaf);
         p.drawRect(QRectF(16, 9, 3, 12));
       }},
      {"Undo",
       [](QPainter& p) {
         Pen(p, Ink, 2.2);
         p.setBrush(Qt::NoBrush);
         // Angles count in sixteenths of a degree, counter-clockwise from three o'clock. The arc
         // starts at the top (90) and runs 250 degrees clockwise to -160, left and slightly below
         // the middle; the gap at the upper left takes the arrow.
         p.drawArc(QRectF(6, 6, 13, 13), 90 * 16, -250 * 16);
         Arrow(p, {10, 6.5}, {5, 9}, Ink);
       }},
      {"ClearMost",
       [](QPainter& p) {
         Pen(p, Ink);
         p.setBrush(QColor(240, 170, 170));
         QPolygonF eraser{{4, 16}, {12, 6}, {20, 12}, {13, 20}, {8, 20}};
         p.drawPolygon(eraser);
       }},
      {"Clear",
       [](QPainter& p) {
         Pen(p, Wine, 2.6);
         p.drawLine(QPointF(6, 6), QPointF(18, 18));
         p.drawLine(QPointF(18, 6), QPointF(6, 18));
       }},
      {"Barcode",
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(Ink);
         const qreal bars[][2] = {{3, 1.5}, {6, 1}, {8, 2.5}, {12, 1}, {14, 2}, {17.5, 1}, {19.5, 1.5}};
         for (const auto& bar : bars) p.drawRect(QRectF(bar[0], 4, bar[1], 16));
       }},
      {"Tags",
       [](QPainter& p) {
         Pen(p, Ink);
         p.setBrush(QColor(245, 225, 150));
         QPolygonF tag{{3, 12}, {9, 5}, {21, 5}, {21, 19}, {9, 19}};
         p.drawPolygon(tag);
         p.setBrush(Paper);
         p.drawEllipse(QPointF(8.5, 12), 1.6, 1.6);
       }},
      {"Add",
       [](QPainter& p) {
         Glass(p, Wine);
         Pen(p, Leaf, 2.2);
         p.drawLine(QPointF(18, 14), QPointF(18, 22));
         p.drawLine(QPointF(14, 18), QPointF(22, 18));
       }},
      {"Drovel", [](QPainter& p) { Glass(p, Wine); }},
      {"Save",
       [](QPainter& p) {
         Pen(p, Ink);
         p.setBrush(Sky);
         p.drawRect(QRectF(4, 4, 16, 16));
         p.setBrush(Paper);
         p.drawRect(QRectF(7, 4, 10, 6));
       }},
      {"Delete",
       [](QPainter& p) {
         Pen(p, Ink);
         p.setBrush(QColor(210, 210, 215));
         p.drawRect(QRectF(7, 7, 10, 14));
         p.drawLine(QPointF(5, 6), QPointF(19, 6));
         p.drawLine(QPointF(10, 4), QPointF(14, 4));
       }},
      {"Email",
       [](QPainter& p) {
         Pen(p, Ink);
         p.setBrush(Paper);
         p.drawRect(QRectF(3, 6, 18, 12));
         p.drawLine(QPointF(3, 6), QPointF(12, 13));
         p.drawLine(QPointF(21, 6), QPointF(12, 13));
       }},
      {"WWW", [](QPainter& p) { Globe(p, Leaf); }},
      {"DrovelWww",
       [](QPainter& p) {
         Globe(p, Sky);
         Pen(p, Wine, 2);
         p.setBrush(Wine);
         p.drawEllipse(QPointF(17, 17), 3, 3);
       }},
      {"ViewWine",
       [](QPainter& p) {
         Glass(p, Wine);
         Globe(p, Sky);
       }},
      {"Map",
       [](QPainter& p) {
         Pen(p, Ink);
         p.setBrush(Wine);
         QPainterPath pin;
         pin.moveTo(12, 21);
         pin.cubicTo(5, 12, 6, 4, 12, 4);
         pin.cubicTo(18, 4, 19, 12, 12, 21);
         p.drawPath(pin);
         p.setBrush(Paper);
         p.drawEllipse(QPointF(12, 10), 2.5, 2.5);
       }},
      {"Search",
       [](QPainter& p) {
         Pen(p, Ink, 2);
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QPointF(10, 10), 6, 6);
         // The lens edge on the diagonal is at 10 + 6 x 0.707, about 14.24, so the handle starts
         // just outside it.
         p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
       }},
      {"Maturity",
       [](QPainter& p) {
         Pen(p, Wine, 2);
         p.setBrush(Qt::NoBrush);
         QPainterPath curve;
         curve.moveTo(3, 20);
         curve.cubicTo(8, 2, 14, 2, 21, 16);
         p.drawPath(curve);
       }},
      {"Consensus",
       [](QPainter& p) {
         Pen(p, Ink);
         p.setBrush(QColor(245, 200, 60));
         for (int x : {6, 12, 18}) p.drawEllipse(QPointF(x, 12), 2.6, 2.6);
       }},
      {"Red", [](QPainter& p) { Glass(p, QColor(150, 20, 40)); }},
      {"White", [](QPainter& p) { Glass(p, QColor(240, 225, 140)); }},
      {"Blush", [](QPainter& p) { Glass(p, QColor(245, 150, 170)); }},
      {"Sparkling",
       [](QPainter& p) {
         Glass(p, QColor(245, 235, 180));
         Pen(p, Ink, 1);
         for (const QPointF& at : {QPointF(10, 6), QPointF(13, 9), QPointF(11, 11)}) p.drawEllipse(at, 0.8, 0.8);
       }},
      {"Other", [](QPainter& p) { Glass(p, QColor(170, 120, 80)); }},
  };
  return drawings;
}

}  // namespace

// An unknown name still gives an icon of the wanted size, fully transparent, and no error.
QIcon MainGlyph(const QString& name, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  auto it = Drawings().find(name);
  if (it != Drawings().end()) {
    // The painter lives in this block so that it is finished before the pixmap is copied into the
    // icon.
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dividing by 24.0 keeps the fraction: size 20 gives 0.833, where whole numbers would give 0.
    painter.scale(size / 24.0, size / 24.0);
    it.value()(painter);
  }
  return QIcon(pixmap);
}

QPixmap MainProgramPicture(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 24.0, size / 24.0);
  Glass(painter, Wine);
  return pixmap;
}

}  // namespace drovel

// Writes the program's own pictures into the Images folder: the report
// logo ("droveled.jpg") and the about window's picture ("AboutDrovel.png").
// "Droveled.png", shown when a chosen logo cannot be read, is the default
// label picture of the shipped data.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstring>

namespace {

// A wine glass with a dark red fill, and the name beside it when wide.
QImage Logo(int width, int height, bool withName) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(withName ? QColor(255, 255, 255) : QColor(0, 0, 0, 0));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double h = height * 0.9, top = height * 0.05;
  const double cx = withName ? height * 0.45 : width / 2.0;
  const double bowl = h * 0.32;
  QPainterPath glass;
  glass.moveTo(cx - bowl, top);
  glass.lineTo(cx + bowl, top);
  glass.cubicTo(cx + bowl, top + h * 0.45, cx + bowl * 0.3, top + h * 0.55, cx + h * 0.03, top + h * 0.58);
  glass.lineTo(cx + h * 0.03, top + h * 0.92);
  glass.lineTo(cx + bowl * 0.8, top + h);
  glass.lineTo(cx - bowl * 0.8, top + h);
  glass.lineTo(cx - h * 0.03, top + h * 0.92);
  glass.lineTo(cx - h * 0.03, top + h * 0.58);
  glass.cubicTo(cx - bowl * 0.3, top + h * 0.55, cx - bowl, top + h * 0.45, cx - bowl, top);
  p.setPen(QPen(QColor(90, 20, 40), std::max(1.0, height / 40.0)));
  p.setBrush(QColor(235, 235, 240));
  p.drawPath(glass);
  QPainterPath wine;
  wine.addRect(cx - bowl, top + h * 0.22, bowl * 2, h * 0.4);
  p.setBrush(QColor(128, 0, 32));
  p.setPen(Qt::NoPen);
  p.drawPath(wine.intersected(glass));
  if (withName) {
    QFont font("Serif");
    font.setPixelSize(int(height * 0.42));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(128, 0, 32));
    p.drawText(QRectF(height * 0.95, 0, width - height, height), Qt::AlignVCenter | Qt::AlignLeft,
               "The Droveled Bodrel");
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
    std::fprintf(stderr, "usage: %s --out <Images folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(folder);
  bool ok = Logo(480, 96, true).convertToFormat(QImage::Format_RGB32).save(folder + "/droveled.jpg", "JPG", 90);
  ok = Logo(128, 128, false).save(folder + "/AboutDrovel.png", "PNG") && ok;
  return ok ? 0 : 1;
}

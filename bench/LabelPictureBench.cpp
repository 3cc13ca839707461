// A label picture of 24 megapixels (a camera's JPEG) shown at the label
// panel's size, against a full decode of the same file.
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <random>

#include "BenchFolder.h"
#include "BenchProgram.h"
#include "BenchRatios.h"
#include "common/SystemPath.h"
#include "mainwindow/ui/Labels.h"

namespace drovel {
namespace {

// A photograph-like picture: shaded areas with fine noise, so that the
// JPEG holds as much detail as a camera's.
std::string MakeLabelPhoto() {
  const std::string file = bench::PrivateFolder() + "/label-24mp.jpg";
  QImage image(6000, 4000, QImage::Format_RGB32);
  std::mt19937 random(2019);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int noise = int(random() % 24);
      line[x] = qRgb((x / 24 + noise) % 256, (y / 16 + noise) % 256, ((x + y) / 40 + noise) % 256);
    }
  }
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 30));
  painter.drawEllipse(1000, 600, 4000, 2800);
  painter.end();
  image.save(PathToSystem(file), "JPG", 90);
  return file;
}

}  // namespace
}  // namespace drovel

int main(int argc, char** argv) {
  using namespace drovel;
  bench::TProgram program(argc, argv);
  const std::string file = MakeLabelPhoto();
  const QSize panel(96, 120);
  bench::Pairs(
      "Label picture at the panel's size", "6000 x 4000 JPEG",
      {[&] { bench::DoNotOptimize(ImageLoadScaled(file, panel).width()); }},
      {[&] {
        QImageReader reader(PathToSystem(file));
        reader.setAllocationLimit(LabelDecodeLimitMB);
        bench::DoNotOptimize(reader.read().width());
      }},
      bench::RatioAtMost(0.5), bench::TRounds{5, 21, 6000});
  return 0;
}

// Writes the shipped data of our own that is not a guide: the two sounds,
// the default label pictures, the wine page and wine-list templates and the
// search sites of the web search box.
// Usage: drovel_make_shipdata --out <program folder>
#include <QColor>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Missing parent folders are created first. If that fails, opening the file fails too and is
// reported there. A write that takes fewer bytes than given also counts as a failure.
bool Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// WAV numbers are little-endian. Taking them apart with shifts gives the same bytes on any host.
void Put16(QByteArray& out, uint16_t v) {
  out.append(char(v & 0xFF));
  out.append(char(v >> 8));
}
void Put32(QByteArray& out, uint32_t v) {
  Put16(out, uint16_t(v & 0xFFFF));
  Put16(out, uint16_t(v >> 16));
}

// A short two-note chime as 16-bit mono PCM: rising for a wine that
// arrives, falling for one that leaves.
QByteArray Chime(double first, double second) {
  // Each note has 22050 * 0.12 = 2646 samples, so the chime has 5292 samples, or 10584 data bytes.
  constexpr int rate = 22050;
  constexpr double noteSeconds = 0.12;
  std::vector<int16_t> samples;
  for (double freq : {first, second}) {
    const int n = int(rate * noteSeconds);
    for (int i = 0; i < n; ++i) {
      const double t = double(i) / rate;
      // The note rises from zero over 200 samples, about 9 ms, which avoids a click, and fades to
      // about a ninth of full level by its end. Since t starts again for the second note, that one
      // gets its own rise.
      const double envelope = std::min(1.0, i / 200.0) * std::exp(-t * 18.0);
      const double tone = std::sin(2 * M_PI * freq * t) + 0.3 * std::sin(4 * M_PI * freq * t);
      // The tone with its overtone stays within 1.3, so a sample is at most 11700 in size and fits
      // 16 bits.
      samples.push_back(int16_t(std::lround(9000.0 * envelope * tone)));
    }
  }
  QByteArray wav("RIFF");
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
  // data chunk's head, then the samples. Here that is 36 + 10584 = 10620.
  Put32(wav, 36 + dataBytes);
  wav.append("WAVEfmt ");
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, rate);
  // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
  // 16-bit mono and must change together with the sample type or the channel count.
  Put32(wav, rate * 2);
  Put16(wav, 2);
  Put16(wav, 16);
  wav.append("data");
  Put32(wav, dataBytes);
  for (int16_t s : samples) Put16(wav, uint16_t(s));
  return wav;
}

// A wine bottle drawn on a plain ground; with a label when asked.
QByteArray Bottle(int width, int height, bool label) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(QColor(246, 242, 234));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Points are given as fractions of the size, so 240 by 320 and 480 by 640 show the same bottle
  // at different scales.
  const double w = width, h = height;
  QPainterPath bottle;
  // The outline runs from the top left of the neck across, down the right side, along the base and
  // back up the left. The left side mirrors the right about 0.50 of the width.
  bottle.moveTo(w * 0.44, h * 0.06);
  bottle.lineTo(w * 0.56, h * 0.06);
  bottle.lineTo(w * 0.56, h * 0.30);
  bottle.cubicTo(w * 0.56, h * 0.38, w * 0.70, h * 0.38, w * 0.70, h * 0.48);
  bottle.lineTo(w * 0.70, h * 0.94);
  bottle.lineTo(w * 0.30, h * 0.94);
  bottle.lineTo(w * 0.30, h * 0.48);
  bottle.cubicTo(w * 0.30, h * 0.38, w * 0.44, h * 0.38, w * 0.44, h * 0.30);
  bottle.closeSubpath();
  QLinearGradient glass(w * 0.3, 0, w * 0.7, 0);
  glass.setColorAt(0, QColor(60, 20, 30));
  glass.setColorAt(0.35, QColor(120, 40, 55));
  glass.setColorAt(1, QColor(45, 15, 22));
  p.fillPath(bottle, glass);
  // The cap is painted after the glass and is slightly wider than the neck, 0.43 to 0.57 against
  // 0.44 to 0.56, so it covers the neck's top edge.
  p.fillRect(QRectF(w * 0.43, h * 0.04, w * 0.14, h * 0.08), QColor(150, 30, 40));
  if (label) {
    p.fillRect(QRectF(w * 0.33, h * 0.58, w * 0.34, h * 0.22), QColor(250, 246, 230));
    // The pen grows with the picture, 4 pixels at a width of 480, but never falls below one.
    p.setPen(QPen(QColor(150, 30, 40), std::max(1.0, w / 120)));
    p.drawRect(QRectF(w * 0.35, h * 0.60, w * 0.30, h * 0.18));
    for (int line = 0; line < 3; ++line)
      p.drawLine(QPointF(w * 0.39, h * (0.65 + 0.04 * line)), QPointF(w * 0.61, h * (0.65 + 0.04 * line)));
  }
  // Painting has to be finished before the image is encoded below.
  p.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// The text is written exactly as it stands here, with the [-...-] placeholders still in it. The
// page declares windows-1252, so a character beyond ASCII added here would have to be stored in
// that encoding.
const char* const WineTemplate = R"(<!DOCTYPE html>
<html>
<head>
<meta charset="windows-1252">
<title>[-Vintage-] [-Winery-] [-Label-]</title>
<style>
body { font-family: sans-serif; margin: 2em; color: #222; }
h1 { color: #7a1f2b; margin-bottom: 0.2em; }
table { border-collapse: collapse; }
th { text-align: left; padding: 0.2em 1em 0.2em 0; color: #555; font-weight: normal; }
td { padding: 0.2em 0; }
.notes { margin-top: 1.5em; }
</style>
</head>
<body>
<h1>[-Vintage-] [-Winery-]</h1>
<h2>[-Label-] [-Variety-]</h2>
<table>
<tr><th>[-Region Text-]</th><td>[-Region-]</td></tr>
<tr><th>[-Country Text-]</th><td>[-Country-]</td></tr>
<tr><th>[-Wine Type Text-]</th><td>[-Wine Type-]</td></tr>
<tr><th>[-Bottles Text-]</th><td>[-Bottles-]</td></tr>
<tr><th>[-Drink By Text-]</th><td>[-Drink By-]</td></tr>
<tr><th>[-Value Text-]</th><td>[-Value-]</td></tr>
</table>
<div class="notes">
<h3>[-Winery Details Text-]</h3>
<p>[-Winery Details-]</p>
<h3>[-Winemaker Notes Text-]</h3>
<p>[-Winemaker Notes-]</p>
<p><a href="[-http:-]">[-http:-]</a></p>
</div>
</body>
</html>
)";

// The header leaves the table and the body open, and the footer closes them. The five columns must
// keep the order of the cells in WinelistBody, which holds a single row.
const char* const WinelistHeader = R"(<html><head><title>Wine List</title></head><body>
<h1>Wine List</h1>
<table>
<tr><th>Vintage</th><th>Winery</th><th>Label</th><th>Variety</th><th>Region</th></tr>
)";
const char* const WinelistBody =
    "<tr><td>[-Vintage-]</td><td>[-Winery-]</td><td>[-Label-]</td><td>[-Variety-]</td><td>[-Region-]</td></tr>\n";
const char* const WinelistFooter = "</table>\n</body></html>\n";

// The sites of the web search box: name, then the address with the
// placeholders of the wine's fields.
const char* const SearchSites =
    "Bordeaux Central,https://www.bordeauxcentral.example/search?q=[TESTWINE]\r\n"
    "Google,https://www.google.com/search?q=[TESTWINE]\r\n"
    "Grape Nutz,https://www.grapenutz.example/find?&wine=[-Winery-]+[-Label-]&vintage=[-Vintage-]\r\n"
    "Wine Journal,https://www.winejournal.example/search?terms=[TESTWINE]\r\n"
    "Wine Spectator,https://www.winespectator.example/search?q=[TESTWINE]\r\n";

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before the application object is made, which picks its platform then. With
  // "offscreen" no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QString out;
  // Arguments are read in pairs. Other options are passed over with their values, and the last
  // --out wins.
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--out") out = QString::fromLocal8Bit(argv[i + 1]);
  if (out.isEmpty()) {
    std::fprintf(stderr, "usage: %s --out <program folder>\n", argv[0]);
    return 2;
  }
  const QString root = out + "/";
  // The chain stops at the first file that fails, so later ones are not tried, while those already
  // written stay. The two sounds use the same pair of notes in opposite order.
  bool ok = Write(root + "Sounds/Drovel Add.wav", Chime(660, 990)) &&
            Write(root + "Sounds/Drovel Remove.wav", Chime(990, 660)) &&
            Write(root + "Images/VDroveled.png", Bottle(240, 320, false)) &&
            Write(root + "Images/Droveled.png", Bottle(480, 640, true)) &&
            Write(root + "Templates/Sample Wine Template.html", WineTemplate) &&
            Write(root + "Templates/Sample Winelist Header.txt", WinelistHeader) &&
            Write(root + "Templates/Sample Winelist Body.txt", WinelistBody) &&
            Write(root + "Templates/Sample Winelist Footer.txt", WinelistFooter) &&
            Write(root + "Ref/DROVELSEARCHWWW.CSV", SearchSites);
  return ok ? 0 : 1;
}

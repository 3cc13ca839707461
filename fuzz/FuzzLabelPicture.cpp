// Arbitrary bytes as a label picture under each extension the loader knows
// (and one it does not): loading at a panel's size and whole never crashes,
// never gives a picture larger than asked, and a file that is not shown
// stays on disk.
//
// Input: the first byte picks the extension, the rest is the file.
#include <QImage>
#include <QSize>

#include <cstdint>

#include "FuzzSupport.h"
#include "mainwindow/Labels.h"
#include "mainwindow/ui/Labels.h"

using namespace drovel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartQuietly(argc, argv);
  ImagesFolder = fuzz::Folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const extensions[] = {".png", ".bmp", ".jpg", ".jpeg", ".gif", ".PNG", ".tif"};
  const std::string file = fuzz::Folder() + "label" + extensions[data[0] % 7];
  fuzz::WriteBytes(file, reinterpret_cast<const char*>(data) + 1, size - 1);
  const QSize panel(96, 120);
  const QImage fitted = ImageLoadScaled(file, panel);
  if (!fitted.isNull() && (fitted.width() > panel.width() || fitted.height() > panel.height()))
    fuzz::Broken("a picture larger than its panel");
  const QImage whole = ImageLoadScaled(file);
  if (!whole.isNull() && qint64(whole.sizeInBytes()) > qint64(LabelDecodeLimitMB) * 1024 * 1024)
    fuzz::Broken("a picture past the decode limit");
  const std::string shown = LabelPictureToShow(file, "default.png");
  if (size > 1 && !FileExists(file)) fuzz::Broken("a picture with bytes was deleted");
  if (shown != file && shown != "default.png") fuzz::Broken("neither the file nor the default");
  FileDeleteIfExists(file);
  return 0;
}

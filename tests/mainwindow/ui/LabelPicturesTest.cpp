// Label pictures on the forms: pictures of any bytes load or fall back to
// the default, a panel takes the picture's aspect, and the label window
// fits the screen.
#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QBuffer>

#include <string>

#include "common/Desktop.h"
#include "common/SystemPath.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "mainwindow/Labels.h"
#include "mainwindow/ui/Labels.h"
#include "TestSupport.h"

namespace drovel {
namespace {

// Each test starts with a 60 x 80 default picture on disk and a panel of 96 x 120 holding the
// picture label; tests then save their own files beside the default.
class LabelPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    UtilSetDataFolders();
    Default = ImagesFolder + LabelDefaultPicture;
    Save(Default, 60, 80, "PNG");
    Panel.resize(96, 120);
    // The label is a child of the panel, which deletes it, so the raw pointer needs no clean-up.
    Picture = new QLabel(&Panel);
  }
  // The format is passed apart from the name, so a file's extension and its bytes can disagree. A
  // failed assertion leaves only this helper; the calling test goes on.
  static void Save(const std::string& file, int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(120, 30, 40));
    ASSERT_TRUE(image.save(PathToSystem(file), format));
  }
  static std::string Bytes(const std::string& file) { return test::ReadFile(file); }
  std::string Default;
  QFrame Panel;
  QLabel* Picture = nullptr;
};

TEST_F(LabelPictures, EachKnownExtensionLoadsAndOthersLoadNothing) {
  struct TCase {
    const char* Name;
    const char* Format;
    bool Loads;
  };
  // The same PNG bytes load as a.gif but not as a.tif or without an extension, so the name decides
  // whether a picture is tried at all, and a mismatch between name and bytes does no harm. The
  // entry a.JPEG shows that case does not matter.
  const TCase cases[] = {{"a.png", "PNG", true},   {"a.bmp", "BMP", true},  {"a.jpg", "JPG", true},
                         {"a.JPEG", "JPG", true},  {"a.gif", "PNG", true},  {"a.tif", "PNG", false},
                         {"noext", "PNG", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = ImagesFolder + c.Name;
    Save(file, 40, 20, c.Format);
    EXPECT_EQ(!ImageLoadScaled(file).isNull(), c.Loads);
  }
}

TEST_F(LabelPictures, BadBytesFallBackToTheDefaultAndStayOnDisk) {
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  // The first 40 bytes hold the 8-byte signature, the 25-byte header chunk and 7 bytes of the next
  // chunk, so the size can be read but no pixels follow.
  std::string truncatedPng = [] {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.left(40).toStdString();
  }();
  // A PNG header claiming 100000 x 100000 pixels.
  std::string hugePng("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x02\0\0\0", 29);
  // The length 29 given to the huge header is needed because it contains zero bytes, which would
  // otherwise end the string: 8 bytes of signature, 4 of length, 4 of chunk type and 13 of header
  // data.
  const TCase cases[] = {
      {"text.jpg", "just some text, not a picture"},
      {"page.png", "<html><body>Not found</body></html>"},
      {"truncated.png", truncatedPng},
      {"huge.png", hugePng + std::string(64, '\0')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = ImagesFolder + c.Name;
    test::WriteFile(file, c.Bytes);
    // Without this the pixmap left by the previous case could satisfy the check that a picture is
    // shown.
    Picture->clear();
    // The call succeeds even for a bad file, so the result cannot tell which picture was used; the
    // tooltip, which carries the file shown, does.
    EXPECT_TRUE(BgndFitPicture(file, Default, &Panel, Picture, {0, 96, 120, 0}, false));
    EXPECT_EQ(FromQString(Picture->toolTip()), Default);
    EXPECT_FALSE(Picture->pixmap().isNull());
    EXPECT_EQ(Bytes(file), c.Bytes) << "the file stays as it was";
  }
}

TEST_F(LabelPictures, PanelTakesTheAspectAndThePictureDecodesAtItsSize) {
  const std::string wide = ImagesFolder + "wide.jpg";
  Save(wide, 2000, 1000, "JPG");
  // 2000 x 1000 within 120 x 120 is bound by the width: 120 across gives 60 down.
  ASSERT_TRUE(BgndFitPicture(wide, Default, &Panel, Picture, {0, 120, 120, 0}, false));
  EXPECT_EQ(Panel.width(), 120);
  EXPECT_EQ(Panel.height(), 60);
  EXPECT_LE(Picture->pixmap().width(), 120);
  // Within 96 x 120 the same picture scales by 0.048 to 96 x 48; called without a size it keeps
  // its full 2000 x 1000.
  const QImage scaled = ImageLoadScaled(wide, QSize(96, 120));
  EXPECT_EQ(scaled.size(), QSize(96, 48));
  EXPECT_EQ(ImageLoadScaled(wide).size(), QSize(2000, 1000));
}

TEST_F(LabelPictures, ThePanelAndThePictureRoundToTheNearestPixel) {
  // The limits are 100 x 100 throughout, so the longer side becomes 100 and the other is rounded.
  // For 80 x 50 that is 62.5, which goes up to 63, and the picture is enlarged to match.
  struct TCase {
    int Width, Height;
    QSize Panel;
  } cases[] = {
      {300, 200, QSize(100, 67)},  // 66.67 rounds up
      {200, 300, QSize(67, 100)},
      {301, 100, QSize(100, 33)},  // 33.2 rounds down
      {80, 50, QSize(100, 63)},    // a small picture: its panel still fills the width
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    // The widths in the table differ, so each case writes a file of its own.
    const std::string file = ImagesFolder + "label-" + std::to_string(c.Width) + ".png";
    Save(file, c.Width, c.Height, "PNG");
    ASSERT_TRUE(BgndFitPicture(file, Default, &Panel, Picture, {0, 100, 100, 0}, false));
    EXPECT_EQ(Panel.size(), c.Panel);
    EXPECT_EQ(Picture->pixmap().size(), c.Panel) << "the picture fills its panel";
  }
}

TEST_F(LabelPictures, LabelWindowFitsTheScreenWithTheAspectKept) {
  const std::string big = ImagesFolder + "Big.PNG";
  Save(big, 3000, 1500, "PNG");
  // The limits come from the screen the test runs on, so no particular resolution is assumed.
  const TScreenInfo screen = DesktopScreen();
  TImageForm form;
  form.File = big;
  form.FormActivate();
  EXPECT_LE(form.width(), screen.AvailWidth);
  EXPECT_LE(form.height(), screen.AvailHeight);
  const QSize panel = form.PanelLabelImage->size();
  // Whole pixels cannot always give exactly 2 to 1, hence the tolerance.
  EXPECT_NEAR(double(panel.width()) / panel.height(), 2.0, 0.02);
  // The button starts one margin after the panel, and that margin equals the one on the panel's
  // left.
  EXPECT_EQ(form.OKButton->x(), 2 * form.PanelLabelImage->x() + panel.width());
  // The title is the file name without its folder, in lower case.
  EXPECT_EQ(form.windowTitle().toStdString(), "big.png");

  // Without a file the window shows the program's own picture; a file that
  // cannot be opened leaves the window at its designed size.
  TImageForm missing;
  missing.File = ImagesFolder + "gone.png";
  // Noted before activation, since activation is the step that resizes the window when a picture
  // loads.
  const QSize designed = missing.size();
  missing.FormActivate();
  EXPECT_EQ(missing.size(), designed);
  EXPECT_TRUE(missing.LabelImage->pixmap().isNull());
}

}  // namespace
}  // namespace drovel

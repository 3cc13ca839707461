/*
 * Turns a picture file into pixels on a form in three steps: check the name, decode no larger than
 * the space needs, then size the surrounding panel or window to the result. The panel path falls
 * back to a default picture, while the label window keeps its designed layout when loading fails.
 * The window slots are lambdas that look the main form up at each call, so they hold no pointer to
 * it. Each load that goes to a control is bracketed by the busy cursor and a pair of log lines.
 */
#include "mainwindow/ui/Labels.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

#include "common/Desktop.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/TextFiles.h"
#include "common/SystemPath.h"
#include "common/Text1252.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/Zoom.h"
#include "mainwindow/ui/fMAIN.h"

namespace drovel {

namespace {

// Only the part after the last dot counts, in any case: "Rioja.2001.JPG" passes, a name without a
// dot does not.
bool KnownExtension(const std::string& file) {
  const std::string ext = StrLowerCase(QFileInfo(ToQString(file)).suffix().toStdString());
  return ext == "png" || ext == "bmp" || ext == "jpg" || ext == "jpeg" || ext == "gif";
}

// The busy cursor and the run-log lines around a picture's loading.
class TLoadScope {
 public:
  explicit TLoadScope(const std::string& file) : file_(file) {
    MainBusyOn();
    LogTrace("> Display Image: " + LogRecordText(file_));
  }
  // Runs on each way out of the enclosing block, so the busy cursor is switched off as often as
  // on. A copy would switch it off twice, hence the deleted copying.
  ~TLoadScope() {
    LogTrace("< Display Image: " + LogRecordText(file_));
    MainBusyOff();
  }
  TLoadScope(const TLoadScope&) = delete;
  TLoadScope& operator=(const TLoadScope&) = delete;

 private:
  std::string file_;
};

}  // namespace

QImage ImageLoadScaled(const std::string& file, QSize fitInto, QSize* natural) {
  // Cleared before the first return, so the caller never reads a size left from an earlier
  // picture.
  if (natural) *natural = QSize();
  if (file.empty() || !KnownExtension(file)) return QImage();
  QImageReader reader(PathToSystem(file));
  // The extension only admits the file; its content picks the decoder, so a PNG named ".jpg" still
  // loads.
  reader.setDecideFormatFromContent(true);
  reader.setAllocationLimit(LabelDecodeLimitMB);
  reader.setAutoTransform(true);
  const QSize full = reader.size();
  if (natural) *natural = full;
  // Pictures are only ever shrunk here: one that already fits, or whose size the reader cannot
  // tell, is decoded at its own size.
  if (fitInto.isValid() && !fitInto.isEmpty() && full.isValid() && !full.isEmpty() &&
      (full.width() > fitInto.width() || full.height() > fitInto.height())) {
    // Rounded, as the panel is: Qt's own scaling truncates (300 x 200 into
    // 100 x 100 would give 100 x 66).
    const double scale = std::min(double(fitInto.width()) / full.width(), double(fitInto.height()) / full.height());
    // The smaller ratio keeps both sides inside: 400 x 300 into 100 x 100 takes 0.25 and gives 100
    // x 75. A thin 1000 x 2 picture would come to 100 x 0, so each side is kept at 1 or more.
    reader.setScaledSize(QSize(int(std::lround(full.width() * scale)), int(std::lround(full.height() * scale)))
                             .boundedTo(fitInto)
                             .expandedTo(QSize(1, 1)));
  }
  QImage image = reader.read();
  if (image.isNull()) LogTrace("Display Image: " + FromQString(reader.errorString()));
  return image;
}

bool ImageLoadPicture(QLabel* picture, const std::string& file, QSize fitInto) {
  // Returns before the busy cursor and the log, and leaves the picture control as it was.
  if (!picture || file.empty()) return false;
  TLoadScope scope(file);
  const QImage image = ImageLoadScaled(file, fitInto);
  if (image.isNull()) {
    picture->clear();
    return false;
  }
  picture->setPixmap(QPixmap::fromImage(image));
  return true;
}

bool BgndFitPicture(const std::string& file, const std::string& defaultFile, QFrame* panel, QLabel* picture,
                    const TLabelGeometry& geometry, bool centre) {
  if (!panel || !picture) return false;
  TLabelRect area{geometry.Left, geometry.Top, geometry.Width, ZoomScale(nullptr, geometry.Height)};
  if (area.Width <= 0 || area.Height <= 0) return false;
  std::string shown = LabelPictureToShow(file, defaultFile);
  QSize natural;
  // Both attempts write the same natural size, so after a fallback it describes the default
  // picture.
  const auto load = [&area, &natural](const std::string& name) {
    TLoadScope scope(name);
    return ImageLoadScaled(name, QSize(area.Width, area.Height), &natural);
  };
  QImage image = load(shown);
  // When the default itself was the first choice, it is not tried a second time.
  if (image.isNull() && shown != defaultFile) {
    // A picture that does not decode stays on disk; the default shows.
    shown = defaultFile;
    image = load(shown);
  }
  // The picture's own proportions: those of its scaled copy are already
  // rounded to whole pixels.
  const QSize own = natural.isValid() && !natural.isEmpty() ? natural : image.size();
  // Without a picture the panel is fitted as for a square one, which also avoids dividing by zero.
  // Taking the unscaled size matters: 1000 x 333 has aspect 3.003, but its 100 x 33 copy would
  // give 3.03.
  const double aspect = image.isNull() || own.height() == 0 ? 1.0 : double(own.width()) / own.height();
  const TLabelRect fitted = LabelFitPanel(area, aspect, centre);
  panel->setFixedSize(std::max(1, fitted.Width), std::max(1, fitted.Height));
  if (centre) panel->move(fitted.Left, panel->y());
  if (image.isNull()) {
    picture->clear();
  } else {
    // Read after the panel has its new size, and without the frame's border, so the picture does
    // not run under it.
    const QSize inside = panel->contentsRect().size().expandedTo(QSize(1, 1));
    // The panel has the picture's proportions already, to the pixel: the
    // picture fills it.
    picture->setPixmap(QPixmap::fromImage(image.scaled(inside, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  }
  // The panel shows even when nothing loaded, and the hint names the file tried last.
  panel->setVisible(true);
  picture->setToolTip(ToQString(shown));
  return !image.isNull();
}

// The designed layout leaves 8 pixels between parts: the panel ends at 8 + 320 = 328, the button
// starts at 336, and 336 + 75 + 8 gives the width of 419.
TImageForm::TImageForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ImageForm");
  setWindowTitle("Label");
  PanelLabelImage = new QFrame(this);
  PanelLabelImage->setObjectName("PanelLabelImage");
  PanelLabelImage->setGeometry(8, 8, 320, 400);
  auto* layout = new QHBoxLayout(PanelLabelImage);
  layout->setContentsMargins(0, 0, 0, 0);
  LabelImage = new QLabel(PanelLabelImage);
  LabelImage->setObjectName("LabelImage");
  LabelImage->setAlignment(Qt::AlignCenter);
  layout->addWidget(LabelImage);
  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  OKButton->setGeometry(336, 8, 75, 25);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->hide();
  resize(419, 448);
}

void TImageForm::FormActivate() {
  if (activated_) return;
  // Set before the call, so that a later show or a nested one does not size the window again.
  activated_ = true;
  ImageFormActivate(*this);
}

void TImageForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void ImageFormActivate(TImageForm& form) {
  const std::string file = form.File.empty() ? ImagesFolder + LabelWindowDefaultPicture : form.File;
  form.setWindowTitle(ToQString(form.Caption.empty() ? StrLowerCase(FileNameOnly(file)) : form.Caption));
  // The caption is already set by now; a missing file leaves the window otherwise as designed.
  if (!FileExists(file)) return;
  const TScreenInfo screen = DesktopScreen();
  const int panelLeft = form.PanelLabelImage->x();
  // The picture's own size first, so that the window fits the screen with
  // the picture's aspect kept.
  QImageReader probe(PathToSystem(file));
  probe.setAutoTransform(true);
  QSize natural = probe.size();
  const TImageFormLayout layout = ImageFormFit(natural.width(), natural.height(), screen.AvailWidth,
                                               screen.AvailHeight, form.OKButton->width(), panelLeft);
  // Loaded before anything moves, so a picture that does not decode leaves the layout alone.
  const bool loaded =
      ImageLoadPicture(form.LabelImage, file, QSize(layout.PanelWidth, layout.PanelHeight));
  if (!loaded) return;
  // Loading does not enlarge a small picture, so the label stretches it to the panel.
  form.LabelImage->setScaledContents(true);
  form.PanelLabelImage->setGeometry(panelLeft, form.PanelLabelImage->y(), layout.PanelWidth, layout.PanelHeight);
  form.OKButton->move(layout.OkLeft, form.OKButton->y());
  form.resize(layout.FormWidth, layout.FormHeight);
  form.update();
}

void LabelViewInstall() {
  LabelView.FitPicture = [](const std::string& panel, const std::string& picture, const std::string& file,
                            const std::string& defaultFile, const TLabelGeometry& geometry, bool centre) {
    if (!MainForm) return false;
    return BgndFitPicture(file, defaultFile, MainForm->ControlAs<QFrame>(ToQString(panel)),
                          MainForm->ControlAs<QLabel>(ToQString(picture)), geometry, centre);
  };
  LabelView.SetHint = [](const std::string& picture, const std::string& hint) {
    if (!MainForm) return;
    if (auto* label = MainForm->ControlAs<QLabel>(ToQString(picture))) label->setToolTip(ToQString(hint));
  };
  LabelView.ShowLabelForm = [](const std::string& file, const std::string& caption) {
    TImageForm form(MainForm);
    // Both fields must be set before activation, which reads them once: the hook path activates
    // directly, the modal run through the show event.
    form.File = file;
    form.Caption = caption;
    if (ImageFormExecHook) {
      form.FormActivate();
      ImageFormExecHook(form);
      return;
    }
    form.exec();
  };
}

void LabelRememberDesignedPanel() {
  const QWidget* panel = MainForm ? MainForm->ControlAs<QWidget>("PanelAddWIneLabel") : nullptr;
  // The order is y, width, height, x, with the left edge last.
  if (panel) MainLabelGeometry = {panel->y(), panel->width(), panel->height(), panel->x()};
}

void LabelViewRemove() { LabelView = TLabelView{}; }

}  // namespace drovel

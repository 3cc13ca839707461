#pragma once
// Label pictures on the forms: loading a picture file by its extension,
// fitting it into a panel, and the label window TImageForm.
#include <QDialog>
#include <QImage>
#include <QSize>

#include <functional>
#include <string>

#include "mainwindow/Labels.h"

class QFrame;
class QLabel;
class QPushButton;

namespace drovel {

// What a picture may take while it decodes; a picture that would need more
// (a huge image, a file claiming huge dimensions) counts as not loaded.
constexpr int LabelDecodeLimitMB = 256;

// Decodes a picture file of a known extension (".png", ".bmp", ".jpg",
// ".jpeg", ".gif"; any other loads nothing). With a size given, it decodes
// at most at that size, its aspect kept (a JPEG is decoded scaled, never
// whole), its size rounded to whole pixels. A null image when the file does
// not decode; natural, when given, receives the picture's own size (invalid
// when unknown).
QImage ImageLoadScaled(const std::string& file, QSize fitInto = QSize(), QSize* natural = nullptr);
// Loads the picture file into the picture control; false (and the control
// emptied) when it does not decode.
bool ImageLoadPicture(QLabel* picture, const std::string& file, QSize fitInto = QSize());

// Loads a picture and fits its panel to it within the geometry's area (its
// height scaled by the zoom level), centred when asked; a missing, empty,
// undecodable or web-page file shows the default. False when neither shows.
// The report logo and the options dialog use it too.
bool BgndFitPicture(const std::string& file, const std::string& defaultFile, QFrame* panel, QLabel* picture,
                    const TLabelGeometry& geometry, bool centre);

// The label window.
class TImageForm : public QDialog {
  Q_OBJECT
 public:
  explicit TImageForm(QWidget* parent = nullptr);
  // The file and caption to show; set before the window is shown.
  std::string File, Caption;
  QFrame* PanelLabelImage = nullptr;
  QLabel* LabelImage = nullptr;
  QPushButton* OKButton = nullptr;
  QLabel* Image1 = nullptr;
  // Runs ImageFormActivate once, when the window first shows.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool activated_ = false;
};

// Sizes the label window to its picture.
void ImageFormActivate(TImageForm& form);

// Stands for the modal run of the label window when set (tests): the form
// is given, activated, and closed when the hook returns.
inline std::function<void(TImageForm& form)> ImageFormExecHook;

// Fills LabelView with the main form's panels (MainInstallView calls it),
// and empties it.
void LabelViewInstall();
void LabelViewRemove();
// Remembers the Add Wine label panel as designed (MainLabelGeometry); the
// form calls it once its controls stand.
void LabelRememberDesignedPanel();

}  // namespace drovel

/*
 * Builds the about dialog and hands its modal run to the logic through AboutView. The picture and
 * the link labels carry the address of their click routine in a property, and one shared event
 * filter reads it back and calls it, so the labels need no class of their own. The two push
 * buttons use ordinary signals instead. The picture is loaded when the dialog is shown, not when
 * it is built.
 */
#include "mainwindow/ui/About.h"

#include <QApplication>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

#include "common/Countries.h"
#include "common/SystemPath.h"
#include "common/Text1252.h"
#include "common/Utils.h"
#include "mainwindow/DoAbout.h"

namespace drovel {

namespace {

// A label that acts as a link: a hand over it, its routine on a click.
QLabel* LinkLabel(QWidget* parent, const std::string& name, const std::string& text, void (*click)()) {
  // The label does nothing by itself: the caller must also install a TClickFilter on it, which
  // calls the routine kept here as an integer.
  auto* label = new QLabel(ToQString(text), parent);
  label->setObjectName(ToQString(name));
  label->setCursor(Qt::PointingHandCursor);
  QFont f = label->font();
  f.setUnderline(true);
  label->setFont(f);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  label->setProperty("drovelClick", QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(click)));
  return label;
}

class TClickFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      const QVariant v = watched->property("drovelClick");
      // The integer must have been made from a void() function without arguments, since the cast
      // back is unchecked. Widgets without the property are passed over.
      if (v.isValid()) reinterpret_cast<void (*)()>(v.value<qulonglong>())();
    }
    // Returning false lets the release go on to the label after the routine has returned.
    return false;
  }
};

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About The Droveled Bodrel");
  // The dialog owns the filter, so it lives as long as the labels it watches.
  auto* filter = new TClickFilter(this);
  auto* panel = new QGridLayout(this);
  ProgramIcon = new QLabel(this);
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setFixedSize(96, 96);
  ProgramIcon->setScaledContents(false);
  ProgramIcon->setCursor(Qt::PointingHandCursor);
  ProgramIcon->setProperty("drovelClick", QVariant::fromValue<qulonglong>(
                                              reinterpret_cast<qulonglong>(&DoAboutProgramIconClick)));
  ProgramIcon->installEventFilter(filter);
  panel->addWidget(ProgramIcon, 0, 0, 4, 1);
  const TAboutTexts texts = AboutTexts();
  auto* name = new QLabel("The Droveled Bodrel \u00AE", this);
  QFont big = name->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  name->setFont(big);
  panel->addWidget(name, 0, 1, 1, 2);
  auto add = [this, panel](const char* object, const std::string& text, int row) {
    auto* l = new QLabel(ToQString(text), this);
    l->setObjectName(object);
    panel->addWidget(l, row, 1, 1, 2);
    return l;
  };
  add("Version", texts.Version, 1);
  add("Build", texts.Build, 2);
  add("Copyright", texts.Copyright, 3);
  add("LabelCompany", CompanyName, 4);
  add("LabelAddress", "PO Box 1, Cellar Lane, Springvale", 5);
  auto* www = LinkLabel(this, "LabelWww", CompanyWebSite, DoAboutLabelWwwClick);
  www->installEventFilter(filter);
  panel->addWidget(www, 6, 1, 1, 2);
  auto* mail = LinkLabel(this, "LabelEmail", CompanySupportEmail, DoAboutLabelEmailClick);
  mail->installEventFilter(filter);
  panel->addWidget(mail, 7, 1, 1, 2);
  auto* reseller = new QLabel("Downloaded from ", this);
  reseller->setObjectName("ResellerLabel");
  panel->addWidget(reseller, 8, 1);
  DownloadedFrom = LinkLabel(this, "DownloadedFrom", texts.DownloadedFrom, DoAboutDownloadedFromClick);
  DownloadedFrom->installEventFilter(filter);
  panel->addWidget(DownloadedFrom, 8, 2);
  auto* update = new QPushButton("Check For Updates", this);
  update->setObjectName("ButtonCheckForUpdate");
  connect(update, &QPushButton::clicked, this, [] { DoAboutButtonCheckForUpdateClick(); });
  panel->addWidget(update, 9, 1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  panel->addWidget(ok, 9, 2);
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QImageReader reader(PathToSystem(ImagesFolder + "AboutDrovel.png"));
  const QSize size = reader.size();
  // The reader scales while decoding, keeping the proportions: a picture of 200 by 100 becomes 96
  // by 48 in the 96 by 96 label. When the size can't be told beforehand, the picture is read
  // unscaled.
  if (size.isValid()) reader.setScaledSize(size.scaled(ProgramIcon->size(), Qt::KeepAspectRatio));
  const QImage image = reader.read();
  // A missing or unreadable picture leaves the icon empty.
  if (!image.isNull()) ProgramIcon->setPixmap(QPixmap::fromImage(image));
}

void AboutInstallView() {
  AboutView.ShowModal = [] {
    // The box lives on the stack, so it and its child widgets are gone once exec returns.
    TAboutBox box(QApplication::activeWindow());
    return box.exec();
  };
}

}  // namespace drovel

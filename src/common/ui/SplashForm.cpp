/*
 * Keeps at most one splash window, held in the Splash pointer. Showing it twice or closing it when
 * none is open does nothing, so callers need not track its state.
 */
#include "common/ui/CommonUi.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "common/Utils.h"

namespace drovel {

namespace {

// Borderless, stay-on-top and centred, with the program's picture and a
// hidden line for the first run after installation.
class TFormStartup : public QWidget {
 public:
  TFormStartup()
      : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("FormStartup");
    // Lets the desktop show through outside the rounded corners drawn in paintEvent.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(191, 90);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the label to the bottom edge, below the name, which is drawn 10 pixels
    // above the middle.
    layout->addStretch();
    Label = new QLabel("Please wait - completing installation", this);
    Label->setObjectName("LabelInstall");
    Label->setAlignment(Qt::AlignCenter);
    Label->hide();
    layout->addWidget(Label);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      move(screen->geometry().center() - rect().center());
    }
  }
  QLabel* Label;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(128, 0, 32));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 10, 10);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 0, 0, -20), Qt::AlignCenter, "Drovel");
  }
};

TFormStartup* Splash = nullptr;

}  // namespace

void SplashFormShow() {
  if (Splash) return;
  Splash = new TFormStartup;
  Splash->show();
  // Paints at once, since the event loop may not run while the program is still starting.
  Splash->repaint();
}

void SplashFormClose() {
  if (!Splash) return;
  TFormStartup* form = Splash;
  // Cleared before messages are processed below: a close called from there finds null and cannot
  // free the form twice.
  Splash = nullptr;
  form->showMinimized();
  UtilProcessMessages(true);
  form->hide();
  delete form;
}

}  // namespace drovel

#include "mainwindow/ui/DoMainSearchBoxes.h"

#include <QLineEdit>
#include <QTimer>

#include "common/Text1252.h"
#include "mainwindow/MainSearch.h"
#include "mainwindow/ui/fMAIN.h"

namespace drovel {

namespace {

// The form's controls are reached by their names, so that its layout may
// change freely.
template <typename T>
T* Child(QObject* form, const std::string& name) {
  return form ? form->findChild<T*>(ToQString(name)) : nullptr;
}

// A pause in typing, or Enter, runs the search with the box's text.
void SearchOnPause(QLineEdit* box, std::function<void(const std::string&)> search) {
  auto* pause = new QTimer(box);
  pause->setSingleShot(true);
  pause->setInterval(MainSearchTypingPause);
  QObject::connect(box, &QLineEdit::textEdited, pause, [pause] { pause->start(); });
  QObject::connect(pause, &QTimer::timeout, box, [box, search] { search(FromQString(box->text())); });
  QObject::connect(box, &QLineEdit::returnPressed, box, [box, pause, search] {
    pause->stop();
    search(FromQString(box->text()));
  });
}

}  // namespace

void MainConnectSearchBoxes(TMainForm* form) {
  if (auto* box = Child<QLineEdit>(form, "sFieldAddWineSearch")) {
    SearchOnPause(box, [](const std::string& text) { MainSearchGuide(text); });
  }
  if (auto* box = Child<QLineEdit>(form, "sFieldBodrelSearch")) {
    SearchOnPause(box, [](const std::string& text) { MainSearchBodrel(text); });
  }
}

}  // namespace drovel

#include "mainwindow/ui/DoMainSearchBoxes.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "common/Text1252.h"
#include "mainwindow/MainSearch.h"
#include "mainwindow/MainView.h"
#include "mainwindow/ui/fMAIN.h"

namespace drovel {

namespace {

// The form's controls are reached by their names, so that its layout may
// change freely.
template <typename T>
T* Child(QObject* form, const std::string& name) {
  return form ? form->findChild<T*>(ToQString(name)) : nullptr;
}

QTableWidget* Grid(const std::string& name) { return Child<QTableWidget>(MainForm, name); }

void GridHeadings(const std::string& name, const TStrList& headings) {
  QTableWidget* grid = Grid(name);
  if (!grid) return;
  QStringList labels;
  for (const std::string& h : headings) labels.push_back(ToQString(h));
  grid->setRowCount(0);
  grid->setColumnCount(int(labels.size()));
  grid->setHorizontalHeaderLabels(labels);
}

void GridAddRow(const std::string& name, const TStrList& cells) {
  QTableWidget* grid = Grid(name);
  if (!grid) return;
  const int row = grid->rowCount();
  grid->insertRow(row);
  for (int c = 0; c < int(cells.size()) && c < grid->columnCount(); ++c) {
    auto* item = new QTableWidgetItem(ToQString(cells[size_t(c)]));
    // Years, ratings and amounts line up on the right.
    if (c < 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, c, item);
  }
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
    SearchOnPause(box, [](const std::string& text) { MainSearchBodrel(text, false); });
  }
  auto* button = Child<QPushButton>(form, "ButtonSearchCountry");
  auto* query = Child<QLineEdit>(form, "SearchFor");
  if (button && query) {
    button->setEnabled(true);
    QObject::connect(button, &QPushButton::clicked, form,
                     [query] { MainSearchThisCountry(FromQString(query->text())); });
  }
  MainView.GridHeadings = GridHeadings;
  MainView.GridAddRow = GridAddRow;
}

}  // namespace drovel

/*
 * Builds the dialog from three button groups and one separate toggle, and turns the captions of
 * the pressed buttons into a wine filter. A food click first refills the preparation buttons,
 * whose captions depend on the food, and then filters; the other choices filter at once. The
 * constructor leaves the preparation buttons blank, so DoFoodShowDialog fills them and applies the
 * first filter before the dialog runs.
 */
#include "rules/ui/fMatchFood.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "bodrel/BodrelIO.h"
#include "common/Text1252.h"
#include "rules/FoodMatch.h"

namespace drovel {

namespace {

QPushButton* Toggle(const QString& caption, QWidget* parent, QButtonGroup* group) {
  auto* b = new QPushButton(caption, parent);
  b->setCheckable(true);
  b->setObjectName(caption);
  if (group) group->addButton(b);
  return b;
}

}  // namespace

TfMatchFood::TfMatchFood(QWidget* parent) : QDialog(parent) {
  setObjectName("fMatchFood");
  setWindowTitle("Match Food with Wine");
  auto* top = new QVBoxLayout(this);
  Foods = new QButtonGroup(this);
  Styles = new QButtonGroup(this);
  WineStyles = new QButtonGroup(this);

  auto* foodBox = new QGroupBox("Food", this);
  auto* foods = new QGridLayout(foodBox);
  int i = 0;
  for (const char* food : {"Beef", "Chicken", "Fish", "Lamb", "Pasta", "Pizza", "Pork", "Seafood", "Turkey", "Veal",
                           "Vegetarian"}) {
    // Six to a row: Turkey, at index 8, lands in row 1, column 2.
    foods->addWidget(Toggle(food, foodBox, Foods), i / 6, i % 6);
    ++i;
  }
  top->addWidget(foodBox);

  auto* styleBox = new QGroupBox("Food Preparation or Style", this);
  auto* styles = new QGridLayout(styleBox);
  for (int n = 1; n <= 14; ++n) {
    QPushButton* b = Toggle(QString(), styleBox, Styles);
    // Toggle has just set an empty object name from the empty caption; the number gives a name
    // that stays the same when the captions change with the food.
    b->setObjectName("Style" + QString::number(n));
    b->setToolTip(QString::number(n));
    StyleButtons.push_back(b);
    styles->addWidget(b, (n - 1) / 5, (n - 1) % 5);
  }
  top->addWidget(styleBox);

  auto* wineBox = new QGroupBox("Wine Style", this);
  auto* wines = new QHBoxLayout(wineBox);
  for (const char* style : {"All Wines", "Red", "White", "Rose or Blush", "Sparkling", "Other"})
    wines->addWidget(Toggle(style, wineBox, WineStyles));
  top->addWidget(wineBox);

  auto* bottom = new QHBoxLayout;
  Alternates = Toggle("Suggest\nAlternate\nWines", this, nullptr);
  Alternates->setObjectName("Alternates");
  OkButton = new QPushButton("OK", this);
  bottom->addWidget(Alternates);
  bottom->addStretch();
  bottom->addWidget(OkButton);
  top->addLayout(bottom);
  setFixedSize(sizeHint());

  // QButtonGroup is exclusive by default, so with one button checked here each group keeps a
  // pressed one. setChecked does not emit buttonClicked, so no filter runs yet.
  Foods->buttons().first()->setChecked(true);
  StyleButtons.front()->setChecked(true);
  WineStyles->buttons().first()->setChecked(true);
  connect(Foods, &QButtonGroup::buttonClicked, this, [this] { DoFoodFoodClick(); });
  connect(Styles, &QButtonGroup::buttonClicked, this, [this] { DoFoodSuggest(); });
  connect(WineStyles, &QButtonGroup::buttonClicked, this, [this] { DoFoodSuggest(); });
  connect(Alternates, &QPushButton::clicked, this, [this] { DoFoodSuggest(); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

// The visible caption is itself the filter's input, so rewording a button changes what
// DoFoodApplyFilter receives. With nothing pressed the result is empty.
std::string TfMatchFood::DoFoodPressedCaption(const QButtonGroup* group) {
  const QAbstractButton* b = group->checkedButton();
  return b ? FromQString(b->text()) : std::string();
}

void TfMatchFood::DoFoodFillStyles() {
  const TStrList captions = DoFoodStyleCaptions(DoFoodPressedCaption(Foods));
  // With three captions, buttons 0 to 2 show and 3 to 13 are hidden; captions beyond the
  // fourteenth are dropped.
  for (size_t n = 0; n < StyleButtons.size(); ++n) {
    const std::string caption = n < captions.size() ? captions[n] : std::string();
    StyleButtons[n]->setText(ToQString(caption));
    StyleButtons[n]->setVisible(!caption.empty());
  }
}

void TfMatchFood::DoFoodFoodClick() {
  // The style pressed for the last food may have no caption for this one, so the choice goes back
  // to the first. The refill must come before DoFoodSuggest, which would otherwise read the old
  // food's caption.
  StyleButtons.front()->setChecked(true);
  DoFoodFillStyles();
  DoFoodSuggest();
}

void TfMatchFood::DoFoodSuggest() {
  DoFoodApplyFilter(DoFoodPressedCaption(Foods), DoFoodPressedCaption(Styles), DoFoodPressedCaption(WineStyles),
                    Alternates->isChecked());
}

void DoFoodShowDialog() {
  TfMatchFood dialog(QApplication::activeWindow());
  IOBodrelClipboardEnd();
  dialog.DoFoodFillStyles();
  dialog.DoFoodSuggest();
  // The result of exec is not used: each click has already applied its filter, and closing the
  // dialog does not undo it here.
  if (MatchFoodExecHook) MatchFoodExecHook(dialog);
  else dialog.exec();
}

}  // namespace drovel

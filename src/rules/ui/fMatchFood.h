#pragma once
// "Match Food with Wine": a food, its preparation and the wine colours
// narrow the grid of the shown page to the wines that suit them.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QPushButton;

namespace drovel {

class TfMatchFood : public QDialog {
 public:
  explicit TfMatchFood(QWidget* parent = nullptr);

  void DoFoodFoodClick();
  void DoFoodSuggest();
  void DoFoodFillStyles();
  static std::string DoFoodPressedCaption(const QButtonGroup* group);

  QButtonGroup *Foods = nullptr, *Styles = nullptr, *WineStyles = nullptr;
  std::vector<QPushButton*> StyleButtons;
  QPushButton *Alternates = nullptr, *OkButton = nullptr;
};

// Tests and screenshots drive the shown dialog here instead of a modal run.
inline std::function<void(TfMatchFood& dialog)> MatchFoodExecHook;

void DoFoodShowDialog();

}  // namespace drovel

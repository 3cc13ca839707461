#pragma once
// The spin buttons of both wine pages, the stock from cases and bottles,
// and the date pickers of the option places.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// The stepping rule on a text: "$" and "*" are dropped (a "*" comes back),
// either decimal separator is read; a text that reads as no number gives
// the default, which is written only when above 0 (written is false
// otherwise). Never inf or NaN.
std::string MainSpinText(const std::string& text, double minimum, double maximum, double def, double step,
                         bool& written);
void MainSpinEditStep(const std::string& control, double minimum, double maximum, double def, double step);
void MainRecordFieldStep(TBodrel& record, int field, double minimum, double maximum, double def, double step);
void MainBodrelValueStep(int direction);
void MainAddWineBottlesToStock();
void MainBodrelBottlesToStock();
void MainAddWineTotalShow();
// The Add Wine grid shows every vintage of the page's wine (at most 500
// guide wines), now.
void MainAddWineShowVintageWines();
void MainBodrelTotalShow();
void MainShiftDrinkYears(TBodrel& record, const TBodrel& previous);
// A spin button's step by its name; direction +1 up, -1 down.
void PagesSpinButtonClick(const std::string& spin, int direction);
void MainDatePickerEnter(int option);
void MainAddWineDatePickerChange(int option);
void MainBodrelDatePickerChange(int option);
// The largest stock a record takes.
constexpr int PagesMaxBottles = 9999;

}  // namespace drovel

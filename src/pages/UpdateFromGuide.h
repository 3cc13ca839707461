#pragma once
// Refreshing the open bodrel's wines from the guide: each wine's drinking
// window, merit, value, barcode and winery details as the guide of its own
// country now gives them, offered field by field beside the stored ones.
#include <functional>
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// The texts of one panel of the update dialog.
struct TUpdateFields {
  std::string Peak, HoldTil, TasteNext, DrinkBy, Merit, Value, Barcode, Details;
  bool operator==(const TUpdateFields&) const = default;
};
// Which fields may change at all; they keep the user's choice from wine to
// wine.
struct TUpdateChecks {
  bool Peak = true, HoldTil = true, TasteNext = true, DrinkBy = true, Merit = true, Value = true, Barcode = true,
       Details = true;
};
// What the dialog shows for one wine.
struct TUpdateDialog {
  std::string Heading;
  std::string PeakCaption = "Peak";
  TUpdateFields Bodrel, Reference;
  TUpdateChecks Checks;
};

// The dialog for one wine: the user may edit the suggestions and the check
// boxes. Its answer: mrYes (Change), mrOk (Change All), mrIgnore or
// mrCancel. Filled by the form; empty (no screen), the run stops.
inline std::function<int(TUpdateDialog& dialog)> UpdateDialogShow;

// The progress run of the update.
constexpr int ProgressOwnerUpdate = 16;

void DoUpdateBodrelFromGuide();
// The Tools menu's command: refused while the sample bodrel is made, for a
// read-only bodrel, and while another command runs.
void PagesUpdateBodrelClick();

std::string UpdateSetCheckHint(bool checked, const std::string& name);
bool UpdateHasChanges(const TUpdateDialog& dialog);
// The first guide wine of the winery in the guide of the country (loaded
// when it is not); 0 when none.
int UpdateFindWinery(const std::string& winery, const std::string& country);
// The guide's peak year for the filter's names and vintage, unmarked;
// empty without a vintage.
std::string UpdatePeakText(const TWineFilter& filter);
// What a bottle of the size holds against a standard bottle, with the
// guide wine's "_mr" byte (0: none); a size that is not the standard's
// carries a tenth more.
double UpdateBottleFactor(const std::string& size, uint8_t mr);

}  // namespace drovel

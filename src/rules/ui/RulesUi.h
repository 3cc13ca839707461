#pragma once
// The rules' forms: the rules and reports dialog and the food and wine
// match.

namespace drovel {

// Fills the slots the forms serve (after the rules' own).
void RulesUiInstall();

}  // namespace drovel

#pragma once
// The guide's part of the program's start-up: its containers and the slots
// through which the lower subsystems reach it.
namespace drovel {

void GuideInstallSlots();
// The guide's containers made afresh and its caches emptied, as at the
// start; the install routine runs it once.
void GuideResetState();

}  // namespace drovel

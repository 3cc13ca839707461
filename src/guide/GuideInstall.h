#pragma once
// The guide's part of the program's start-up: its containers and the slots
// through which the lower subsystems reach it.
namespace drovel {

void GuideInstallSlots();

}  // namespace drovel

#pragma once
// Fills the slots through which storage, the start-up and the pages reach
// the tags and racks code; the program's start-up calls it, and so do tests
// that need the racks.
namespace drovel {

void RacksInstallSlots();

}  // namespace drovel

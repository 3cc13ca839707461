#pragma once
// The busy state (hourglass, busy count) for the length of a piece of work,
// left also when the work throws.
#include "common/Main.h"

namespace drovel {

class TMainBusyScope {
 public:
  TMainBusyScope() { MainBusyOn(); }
  ~TMainBusyScope() { MainBusyOff(); }
  TMainBusyScope(const TMainBusyScope&) = delete;
  TMainBusyScope& operator=(const TMainBusyScope&) = delete;
};

}  // namespace drovel

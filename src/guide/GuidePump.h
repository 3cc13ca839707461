#pragma once
// Serves the window at least every PumpMilliseconds while a pass over the
// guide's wines runs.
#include <QElapsedTimer>

#include "common/Utils.h"

namespace drovel {

constexpr qint64 PumpMilliseconds = 20;

class TGuidePump {
 public:
  TGuidePump() { timer_.start(); }
  void Serve() {
    if (timer_.elapsed() < PumpMilliseconds) return;
    UtilProcessMessages(true);
    timer_.restart();
  }

 private:
  QElapsedTimer timer_;
};

}  // namespace drovel

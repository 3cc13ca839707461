/*
 * Scales one size in a single rounding: at zoom level 1, 18 becomes 21.6 and so 22.
 */
#include "mainwindow/Zoom.h"

#include <cmath>

namespace drovel {

int ZoomScale(const void*, int size) {
  const long double factor = static_cast<long double>(ZoomLevel) * 0.2L + 1.0L;
  return static_cast<int>(std::nearbyint(static_cast<long double>(size) * factor));
}

}  // namespace drovel

#pragma once
// The one place where screen sizes would follow a zoom level.

namespace drovel {

// The zoom step; no command changes it yet.
inline int ZoomLevel = 0;

// The size scaled by the zoom level (a fifth more per step), halves going to
// the even neighbour. The owner is not looked at.
int ZoomScale(const void* owner, int size);

}  // namespace drovel

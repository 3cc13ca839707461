#pragma once
// The result of the last file operation of this thread: 0 when it
// succeeded, else the errno of the failure. File routines set it;
// IOResultOK (DoConfirm.h) reads and clears it.

namespace drovel {

inline thread_local int IOLastResult = 0;

}  // namespace drovel

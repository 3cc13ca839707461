#pragma once
// The result of the last file operation of this thread: 0 when it
// succeeded, else the errno of the failure. File routines set it;
// IOResultOK (DoConfirm.h) reads and clears it.
#include <cerrno>
#include <cstring>
#include <string>

namespace drovel {

inline thread_local int IOLastResult = 0;

// The system's words for a failure's errno ("No space left on device",
// "Read-only file system"); 0 counts as an input/output error.
inline std::string IOErrorText(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace drovel

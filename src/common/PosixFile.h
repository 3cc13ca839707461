#pragma once
// The two system calls the file modules share, retried when a signal
// interrupts them. On failure errno tells why.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace drovel {

inline int PosixOpen(const std::string& path, int flags, mode_t mode = 0666) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

inline bool PosixWriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Makes a rename inside the folder durable.
inline void PosixSyncFolder(const std::string& folder) {
  int fd = PosixOpen(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace drovel

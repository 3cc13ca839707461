#pragma once
// The system calls the file modules share. Each takes a path as the program
// holds it (1252 text) and names it to the system through PathToSystem;
// each is retried when a signal interrupts it. On failure errno tells why.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include "common/SystemPath.h"

namespace drovel {

inline int PosixOpen(const std::string& path, int flags, mode_t mode = 0666) {
  const std::string name = PathToSystemBytes(path);
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens a regular file for reading: a FIFO or a device is never waited on
// or read (errno EINVAL).
inline int PosixOpenRegular(const std::string& path, int extraFlags = 0) {
  int fd = PosixOpen(path, O_RDONLY | O_NONBLOCK | extraFlags);
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Creates the file fresh: what was there (a file, a planted link) is
// removed first and never written through. mode is narrowed by the umask.
inline int PosixCreateFresh(const std::string& path, mode_t mode = 0666) {
  ::unlink(PathToSystemBytes(path).c_str());
  return PosixOpen(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
}

inline int PosixStat(const std::string& path, struct stat& st) {
  return ::stat(PathToSystemBytes(path).c_str(), &st);
}

inline int PosixLstat(const std::string& path, struct stat& st) {
  return ::lstat(PathToSystemBytes(path).c_str(), &st);
}

// The owner of a file as the trust checks see it. Tests, which run as one
// user, make a file another user's through the seam.
// The same regular file, unchanged: node, size and both change times.
inline bool PosixSameFileState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec && S_ISREG(a.st_mode);
}

inline std::function<uid_t(const std::string& path, uid_t owner)> PosixOwnerSeam;

inline bool PosixOwnedByUser(const std::string& path, const struct stat& st) {
  const uid_t owner = PosixOwnerSeam ? PosixOwnerSeam(path, st.st_uid) : st.st_uid;
  return owner == ::geteuid();
}

// A file the program may have written itself: a regular file of this user
// under this very name, with no second name (no link planted beside it).
inline bool PosixIsOwnFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(PathToSystemBytes(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         st.st_nlink == 1 && PosixOwnedByUser(path, st);
}

inline int PosixUnlink(const std::string& path) { return ::unlink(PathToSystemBytes(path).c_str()); }

inline int PosixRename(const std::string& from, const std::string& to) {
  return ::rename(PathToSystemBytes(from).c_str(), PathToSystemBytes(to).c_str());
}

inline int PosixLink(const std::string& from, const std::string& to) {
  return ::link(PathToSystemBytes(from).c_str(), PathToSystemBytes(to).c_str());
}

// Every byte through write(fd, data, size, done), retried when a signal
// interrupts it; false (errno set) when a write fails or takes nothing.
template <typename Write>
inline bool PosixWriteEvery(const char* data, size_t size, Write&& write) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(data + done, size - done, done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

inline bool PosixWriteAll(int fd, const char* data, size_t size) {
  return PosixWriteEvery(data, size, [fd](const char* p, size_t n, size_t) { return ::write(fd, p, n); });
}

// As PosixWriteAll, at the given place of the file.
inline bool PosixWriteAllAt(int fd, const char* data, size_t size, off_t at) {
  return PosixWriteEvery(data, size,
                         [fd, at](const char* p, size_t n, size_t done) { return ::pwrite(fd, p, n, at + off_t(done)); });
}

// Makes a rename inside the folder durable.
inline void PosixSyncFolder(const std::string& folder) {
  int fd = PosixOpen(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace drovel

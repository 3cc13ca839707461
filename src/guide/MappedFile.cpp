/*
 * Reads a file in blocks into a buffer the object owns, then publishes it through Data and Size,
 * which stay null and 0 if nothing was read.
 */
#include "guide/MappedFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/PosixFile.h"

namespace drovel {

bool TMappedFile::Exists(const std::string& path) {
  // An empty path or a single character, such as "/", is taken as no file.
  if (path.size() <= 1) return false;
  struct stat st {};
  return PosixStat(path, st) == 0 && !S_ISDIR(st.st_mode);
}

TMappedFile::TMappedFile(const std::string& path, size_t limit) {
  if (!Exists(path)) throw EMappedFileMissing("File \"" + path + "\" does not exist.");
  const int fd = PosixOpenRegular(path);
  if (fd < 0) return;
  struct stat st {};
  // Files of 2 GB or more are not guide files.
  const size_t wanted = ::fstat(fd, &st) == 0 ? std::min<size_t>({size_t(std::max<off_t>(st.st_size, 0)), limit,
                                                                    size_t(std::numeric_limits<int32_t>::max())})
                                              : 0;
  constexpr size_t Block = size_t(4) << 20;
  bytes_.resize(wanted);
  size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::pread(fd, bytes_.data() + got, std::min(Block, wanted - got), off_t(got));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before its measured size; a read error is treated alike, keeping
    // what was read.
    if (n <= 0) {
      Cut = true;
      break;
    }
    got += size_t(n);
    if (MappedFileBlockHook) MappedFileBlockHook(path);
  }
  ::close(fd);
  bytes_.resize(got);
  if (got == 0) return;
  // Taken after the last resize, because resizing may move the buffer.
  Data = bytes_.data();
  Size = int32_t(got);
}

}  // namespace drovel

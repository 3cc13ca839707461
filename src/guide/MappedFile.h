#pragma once
// Read-only access to the content of one file as a block of bytes: the
// guide's record file and vintage map are read through it. The bytes are
// read into memory of its own (never a mapping, which a file cut while it
// is read would turn into a crash), at most as many as the caller can use.
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace drovel {

// What the constructor raises for a missing file.
class EMappedFileMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMappedFile {
 public:
  // Raises EMappedFileMissing ("File "<path>" does not exist.") when the
  // path names no file (a folder does not count). A file that exists but
  // is no regular file (a FIFO, a device), cannot be read, or is empty,
  // gives Size 0 and a null Data; it is never waited on. At most limit
  // bytes are read. A file that shrinks while it is read gives the bytes
  // read so far, and Cut.
  explicit TMappedFile(const std::string& path, size_t limit = std::numeric_limits<int32_t>::max());
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  // True when the path names a file (not a folder).
  static bool Exists(const std::string& path);

  const uint8_t* Data = nullptr;
  int32_t Size = 0;
  bool Cut = false;

 private:
  std::vector<uint8_t> bytes_;
};

// Tests cut a file while it is read: called after each block read.
inline std::function<void(const std::string& path)> MappedFileBlockHook;

}  // namespace drovel

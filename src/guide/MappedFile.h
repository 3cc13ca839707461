#pragma once
// Read-only access to the whole content of one file as a block of bytes,
// without copying it: the guide's record file and vintage map are read
// through it.
#include <QFile>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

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
  // cannot be opened or mapped, or is empty, gives Size 0 and a null Data.
  explicit TMappedFile(const std::string& path);
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  // True when the path names a file (not a folder).
  static bool Exists(const std::string& path);

  const uint8_t* Data = nullptr;
  int32_t Size = 0;

 private:
  std::unique_ptr<QFile> file_;
};

}  // namespace drovel

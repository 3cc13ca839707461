#pragma once
// What the fuzz targets share: a private folder for the files they write and
// a way to report a broken promise as a crash.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace drovel::fuzz {

// A folder of this process, made on first use, ending with "/".
inline const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/drovel-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    return std::string(made) + "/";
  }();
  return folder;
}

inline void WriteBytes(const std::string& path, const char* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// A promise the code under test did not keep.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace drovel::fuzz

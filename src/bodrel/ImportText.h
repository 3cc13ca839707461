#pragma once
// A text file as imports and restores read it: read whole, a CSV or tab
// file of UTF-8 (with a byte-order mark, or valid multi-byte UTF-8) turned
// into Windows-1252 ("?" for what 1252 lacks), and given line by line, a
// line ending at CR LF, CR or LF.
#include <string>

namespace drovel {

class TImportText {
 public:
  // False when the file cannot be read (or is far larger than any list of
  // wines).
  bool Open(const std::string& file, bool fromOtherPrograms);
  // "EOF" past the last line.
  std::string Next();
  bool AtEnd() const { return pos_ >= bytes_.size(); }

 private:
  void ConvertUtf8();

  std::string bytes_;
  size_t pos_ = 0;
};

}  // namespace drovel

#pragma once
// Plain text files read whole or line by line, a text written as a whole
// file, and file names and sizes. A missing file reads as empty; nothing
// here raises.
#include <cstdio>
#include <string>

#include "common/CommonTypes.h"
#include "common/FileResult.h"

namespace drovel {

bool FileExists(const std::string& fileName);
// Two names of one file or folder: the same canonical path when both
// exist, else the same absolute path. Names that differ only in case are
// two files.
bool FileSameFile(const std::string& a, const std::string& b);
// The folder part with its final "/" (empty when the name has none), the name
// without its folder, and the extension with its dot (empty when none).
std::string FileNameFolder(const std::string& fileName);
std::string FileNameOnly(const std::string& fileName);
std::string FileNameExt(const std::string& fileName);

// The file's bytes as they stand; false (and IOLastResult set) when it
// cannot be opened or read.
bool FileReadBytes(const std::string& fileName, std::string& bytes);
// Lines end at CR LF, CR or LF; what follows the last line end is a line
// only when it is not empty.
TStrList FileSplitLines(const std::string& bytes);
// Lines end at CR LF, CR or LF.
TStrList FileReadLinesToList(const std::string& fileName);
std::string FileReadAllText(const std::string& fileName);
std::string FileReadTextSkipLines(const std::string& fileName, int n);
std::string FileReadFirstLine(const std::string& fileName);
// Creates or overwrites the file with exactly the text; a failure is left in
// IOLastResult.
void FileWriteText(const std::string& fileName, const std::string& text);

// A text file read line by line as import files are read: a line ends at CR,
// a CR LF pair counting as one end.
class TTextFile {
 public:
  TTextFile() = default;
  explicit TTextFile(const std::string& fileName) { Open(fileName); }
  ~TTextFile();
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;

  bool Open(const std::string& fileName);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  bool Eof();
  std::string ReadLn();
  // Tells one opened file from another, even at the same address.
  unsigned long long OpenNumber() const { return openNumber_; }

 private:
  std::FILE* file_ = nullptr;
  unsigned long long openNumber_ = 0;
};

// The next logical line, also of a file with LF-only line ends; "EOF" at the
// end of the file.
void StrReadTextLine(TTextFile& file, std::string& line);

// Size in bytes (low 32 bits); -1 when the file does not exist.
int FileGetSize(const std::string& fileName);
void FileDeleteIfExists(const std::string& fileName);
void FileDeleteIfEmpty(const std::string& fileName);
std::string FileNameWithDefaultFolder(const std::string& fileName, const std::string& folder);
// The extension's text replaced in the name part, ignoring case.
std::string FileNameReplaceExt(const std::string& fileName, const std::string& extension);

}  // namespace drovel

#pragma once
// Plain text files read whole or line by line, a text written as a whole
// file, and file names and sizes. A missing file reads as empty; nothing
// here raises.
#include <cstdio>
#include <string>
#include <vector>

#include "common/CommonTypes.h"
#include "common/FileResult.h"

namespace drovel {

bool FileExists(const std::string& fileName);
// A regular file under this very name, not a link to one.
bool FileIsPlain(const std::string& fileName);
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
// Creates the file fresh (what was there goes first, a link is never
// written through) with exactly the text; a failure is left in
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

// The permission bits of a file; 0666 when it does not exist.
unsigned FilePermissions(const std::string& fileName);
// Size in bytes (low 32 bits); -1 when the file does not exist.
int FileGetSize(const std::string& fileName);
void FileDeleteIfExists(const std::string& fileName);
void FileDeleteIfEmpty(const std::string& fileName);
// The name itself when nothing is there, else the first of "<name>-2",
// "<name>-3", ... that is free (the last tried after 999).
std::string FileUnusedName(const std::string& name);
// The names of the files in a folder, sorted; a name that 1252 cannot hold
// is passed over (and logged), since the program could not name it again.
std::vector<std::string> FileListFolder(const std::string& folder);
std::string FileNameWithDefaultFolder(const std::string& fileName, const std::string& folder);
// The extension's text replaced in the name part, ignoring case.
std::string FileNameReplaceExt(const std::string& fileName, const std::string& extension);

}  // namespace drovel

/*
 * Reads text files in two ways. Whole reads load the bytes, split them into lines and may join
 * these again with CR LF. Import files go through the stream that TTextFile holds, with
 * StrReadTextLine on top to divide lines that end in LF alone; it keeps unread text in shared
 * variables, so one file must be finished before the next is begun. The remaining functions write,
 * test, name, list and delete files.
 */
#include "common/TextFiles.h"

#include <QDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "common/CommonTypes.h"
#include "common/Logger.h"
#include "common/PosixFile.h"
#include "common/SystemPath.h"
#include "common/Text1252.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// On failure the reason is left in error when it is given.
bool ReadWhole(const std::string& fileName, std::string& bytes, int* error = nullptr) {
  bytes.clear();
  const int fd = PosixOpenRegular(fileName);
  if (fd < 0) {
    if (error) *error = errno;
    return false;
  }
  char buf[65536];
  bool failed = false;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal can interrupt the read before data arrives; that is no failure, so the read is
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      // Taken here because the close below may change errno.
      if (error) *error = errno;
    }
    if (n <= 0) break;
    bytes.append(buf, size_t(n));
  }
  ::close(fd);
  // A read that breaks off midway gives no bytes at all, so a caller cannot take a part for the
  // whole file.
  if (failed) bytes.clear();
  return !failed;
}

// A regular file opened for reading as a stream; null (errno set) when it
// cannot be.
std::FILE* OpenStream(const std::string& fileName) {
  const int fd = PosixOpenRegular(fileName);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

}  // namespace

TStrList FileSplitLines(const std::string& bytes) {
  TStrList lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(bytes, start, i - start);
    // The LF of a CR LF pair is stepped over, or it would add an empty line. "a\r\n\nb" gives "a",
    // "" and "b".
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes, start, std::string::npos);
  return lines;
}

namespace {

// Gives each line a CR LF, the last one too, whatever ends the file had: "a\nb" becomes
// "a\r\nb\r\n". With first past the end the text is empty.
std::string JoinFrom(const TStrList& lines, size_t first) {
  std::string text;
  for (size_t i = first; i < lines.size(); ++i) {
    text += lines[i];
    text += "\r\n";
  }
  return text;
}

}  // namespace

bool FileReadBytes(const std::string& fileName, std::string& bytes) {
  int error = 0;
  if (ReadWhole(fileName, bytes, &error)) return true;
  IOLastResult = error;
  return false;
}

bool FileExists(const std::string& fileName) {
  struct stat st {};
  return !fileName.empty() && PosixStat(fileName, st) == 0 && !S_ISDIR(st.st_mode);
}

bool FileIsPlain(const std::string& fileName) {
  struct stat st {};
  return !fileName.empty() && PosixLstat(fileName, st) == 0 && S_ISREG(st.st_mode);
}

std::string FileNameFolder(const std::string& fileName) {
  size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string FileNameOnly(const std::string& fileName) {
  size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string FileNameExt(const std::string& fileName) {
  std::string name = FileNameOnly(fileName);
  size_t dot = name.find_last_of('.');
  // The dot may be the first character, so ".profile" is all extension.
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

TStrList FileReadLinesToList(const std::string& fileName) {
  std::string bytes;
  if (!ReadWhole(fileName, bytes)) return TStrList();
  TStrList lines = FileSplitLines(bytes);
  // The split adds no line after a final line end, so this takes off a real blank line, one at
  // most: "a\r\n\r\n" gives just "a".
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string FileReadAllText(const std::string& fileName) { return FileReadTextSkipLines(fileName, 0); }

std::string FileReadTextSkipLines(const std::string& fileName, int n) {
  std::string bytes;
  if (!ReadWhole(fileName, bytes)) return std::string();
  return JoinFrom(FileSplitLines(bytes), n < 0 ? 0 : size_t(n));
}

std::string FileReadFirstLine(const std::string& fileName) {
  std::FILE* f = OpenStream(fileName);
  if (!f) return std::string();
  std::string line;
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\r' && c != '\n') line.push_back(char(c));
  std::fclose(f);
  return line;
}

void FileWriteText(const std::string& fileName, const std::string& text) {
  int fd = PosixCreateFresh(fileName);
  if (fd < 0) {
    IOLastResult = errno;
    return;
  }
  if (!PosixWriteAll(fd, text.data(), text.size())) IOLastResult = errno;
  // Closing can report a write error that came late. An error already in IOLastResult is kept.
  if (::close(fd) != 0 && IOLastResult == 0) IOLastResult = errno;
}

// ---- Import files line by line

TTextFile::~TTextFile() { Close(); }

bool TTextFile::Open(const std::string& fileName) {
  Close();
  static std::atomic<unsigned long long> opened{0};
  file_ = OpenStream(fileName);
  if (!file_) IOLastResult = errno;
  // The number goes up even when the open fails, so text waiting from the file read before is not
  // taken for this one's.
  openNumber_ = ++opened;
  return file_ != nullptr;
}

void TTextFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool TTextFile::Eof() {
  if (!file_) return true;
  // The end shows only on an attempt to read, so one character is read and pushed back.
  int c = std::fgetc(file_);
  if (c == EOF) return true;
  std::ungetc(c, file_);
  return false;
}

std::string TTextFile::ReadLn() {
  std::string line;
  if (!file_) return line;
  int c;
  while ((c = std::fgetc(file_)) != EOF) {
    if (c == '\r') {
      int d = std::fgetc(file_);
      // A character after a lone CR belongs to the next line and goes back. A LF without a CR
      // before it stays in the line, for StrReadTextLine to split.
      if (d != '\n' && d != EOF) std::ungetc(d, file_);
      break;
    }
    line.push_back(char(c));
  }
  return line;
}

namespace {
// One import file is read at a time; the text of a file with LF-only line
// ends waits here, and is dropped when another file is read.
std::string PendingText;
unsigned long long PendingOwner = 0;
}  // namespace

void StrReadTextLine(TTextFile& file, std::string& line) {
  if (PendingOwner != file.OpenNumber()) {
    PendingText.clear();
    PendingOwner = file.OpenNumber();
  }
  if (PendingText.empty()) {
    std::string read = file.ReadLn();
    // An empty read is a blank line unless the file ends there. In "a\r\r" the second line is
    // therefore given as "EOF".
    if (read.empty() && file.Eof()) {
      line = "EOF";
      return;
    }
    if (read.find('\n') == std::string::npos) {
      line = read;
      return;
    }
    // A file without any CR arrives here as one long text. "a\n\nb\n" is handed out as "a", "" and
    // "b" over three calls; the LF after "b" leaves the waiting text empty, so the next call reads
    // the file again and finds its end.
    PendingText = read;
  }
  size_t lf = PendingText.find('\n');
  if (lf == std::string::npos) {
    line = PendingText;
    PendingText.clear();
  } else {
    line = PendingText.substr(0, lf);
    PendingText.erase(0, lf + 1);
  }
}

unsigned FilePermissions(const std::string& fileName) {
  struct stat st {};
  return !fileName.empty() && PosixStat(fileName, st) == 0 ? unsigned(st.st_mode & 0777) : 0666u;
}

int FileGetSize(const std::string& fileName) {
  struct stat st {};
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (PosixStat(fileName, st) == 0) return static_cast<int>(static_cast<uint32_t>(st.st_size));
    // A missing file is final; other failures get one more try after a short wait.
    if (errno == ENOENT || errno == ENOTDIR || attempt == 1) break;
    QThread::msleep(100);
  }
  return -1;
}

void FileDeleteIfExists(const std::string& fileName) {
  // FileExists is false for a folder, so a folder's name is passed over.
  if (!fileName.empty() && FileExists(fileName)) PosixUnlink(fileName);
}

void FileDeleteIfEmpty(const std::string& fileName) {
  if (FileExists(fileName) && FileGetSize(fileName) == 0) PosixUnlink(fileName);
}

std::string FileUnusedName(const std::string& name) {
  std::string candidate = name;
  struct stat st {};
  // With "x" and "x-2" taken the result is "x-3". The lookup does not follow links, so a link
  // without a target also counts as taken.
  for (int n = 2; PosixLstat(candidate, st) == 0 && n < 1000; ++n) candidate = name + "-" + std::to_string(n);
  return candidate;
}

std::vector<std::string> FileListFolder(const std::string& folder) {
  std::vector<std::string> names;
  const QDir dir(PathToSystem(folder.empty() ? std::string(".") : folder));
  for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    std::string name;
    if (PathFromSystem(entry, name)) {
      names.push_back(std::move(name));
    } else {
      LogTrace("FileListFolder: passed over " + FromQString(entry) + " in " + folder);
    }
  }
  return names;
}

std::string FileNameWithDefaultFolder(const std::string& fileName, const std::string& folder) {
  if (!FileNameFolder(fileName).empty() || folder.empty()) return fileName;
  return folder.back() == '/' ? folder + fileName : folder + "/" + fileName;
}

std::string FileNameReplaceExt(const std::string& fileName, const std::string& extension) {
  std::string ext = FileNameExt(fileName);
  if (ext.empty()) return fileName;
  // The folder is kept out of the replacement, so a folder named "old.txt" keeps its name.
  return FileNameFolder(fileName) + StrReplaced(FileNameOnly(fileName), ext, extension);
}

}  // namespace drovel

#pragma once
// The list-file container: up to eight lists of lines and one free text in a
// text file, each list optionally named by its first line and, in a
// multi-list file, ended by a line "EOF". Bodrel files, transaction logs,
// tag templates and reference lists are stored in it.
//
// Lines are held in memory in the stored form (bytes below 32 and from 128
// up written as "&#nnn;"); the file adds escapes of its own ("\\" for "\",
// "&#43;" for "+", a "?" in front of a line that starts with "?" or "!" or
// has one character), which the reader removes again. Entities stay as they
// are on reading; StrDecodeLine turns them back into bytes.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/CommonTypes.h"

namespace drovel {

// The name that says "this section has no name line".
inline const std::string StrListNoName = "--No 1st line marker in CSV--";

// An I/O failure raised by the readers that raise.
class EInOutError : public std::runtime_error {
 public:
  EInOutError(int code, const std::string& what) : std::runtime_error(what), Code(code) {}
  int Code;
};

// A file opened for reading in bytes, with the block buffer that
// StrListReadLine reads through.
class TByteFile {
 public:
  static constexpr size_t BlockSize = 16384;
  // A file that gave this much is read on a megabyte at a time: a read call
  // for every small block costs a bodrel's open milliseconds.
  static constexpr size_t LargeAfter = 4 * BlockSize;
  static constexpr size_t LargeBlockSize = size_t(1) << 20;

  TByteFile() = default;
  explicit TByteFile(const std::string& path) { Open(path); }
  ~TByteFile();
  TByteFile(const TByteFile&) = delete;
  TByteFile& operator=(const TByteFile&) = delete;

  // False when the file cannot be opened; IOLastResult then holds the cause.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Bytes not yet taken from the block buffer come first; -1 on a read error.
  long ReadRaw(char* data, size_t size);
  // The error of the last failed read (0: none).
  int ReadError() const { return readError_; }

  // The block buffer.
  bool Fill();
  void DropBuffer() { cur_ = end_ = buffer_; }
  const unsigned char* cur_ = nullptr;
  const unsigned char* end_ = nullptr;

 private:
  int fd_ = -1;
  int readError_ = 0;
  size_t filled_ = 0;  // bytes the buffers took since the open
  std::unique_ptr<unsigned char[]> large_;
  unsigned char buffer_[BlockSize];
};

// One section slot of a list file for the writer. A slot without a list is
// not written; the name StrListNoName writes no name line (and no "EOF").
// With Line, each line of the list is written as Line gives it (from the
// line's index and text, using scratch when it makes a new one), so that a
// list changed on its way out need not be copied whole first.
struct TListOut {
  using TLineOut = std::function<const std::string&(size_t index, const std::string& line, std::string& scratch)>;
  // True when the line goes out with its bytes from begin to end replaced
  // by middle; false leaves the line to Line.
  using TSpliceOut =
      std::function<bool(size_t index, const std::string& line, size_t& begin, size_t& end, std::string& middle)>;
  TListOut() = default;
  TListOut(std::string name, const TStrList* list, TLineOut line = {})
      : Name(std::move(name)), List(list), Line(std::move(line)) {}
  std::string Name;
  const TStrList* List = nullptr;
  TLineOut Line;
  TSpliceOut Splice;
};

// One section slot for the reader. Name is in/out: StrListNoName (or no
// variable at all) reads no name line; any other value receives the
// section's first line. A slot with neither a list nor a non-empty name is
// skipped.
struct TListIn {
  std::string* Name = nullptr;
  TStrList* List = nullptr;
  // The most lines the list takes (0: no limit); a longer section stops
  // the reading (TListLoadReport::Overflow).
  size_t Limit = 0;
  // The longest line, and the most bytes of all its lines, that the section
  // may hold (0: no limit); a longer line or section ends the reading as a
  // damaged file does (TListLoadReport::TooLong). The free text takes the
  // largest line limit of the sections.
  size_t LineLimit = 0;
  size_t ByteLimit = 0;
  // Called after every megabyte read of the section, so that a long read
  // keeps the window served.
  std::function<void()> Serve = {};
};

// How a read ended: a file cut short ends fewer sections with "EOF" than
// were written.
struct TListLoadReport {
  // In: a file that cannot be opened or read is not reported to the user (a
  // read on a thread of its own, which shows nothing); Failed says so.
  bool Quiet = false;
  bool Failed = false;
  int SectionsEnded = 0;  // sections (the free text too) read up to their "EOF"
  bool Overflow = false;  // a list went past its limit; the reading stopped
  bool TooLong = false;   // a line or a section went past its byte limits; the reading stopped
};

// Reads up to eight sections and the free text (its lines each followed by
// CR LF). entityMode treats "&#" like any other "&" sequence; skipEmpty drops
// empty lines; with returnName1, name1Read receives section 1's name
// (StrListNoName when it has none).
void StrListLoad(const std::string& fileName, const std::vector<TListIn>& lists, std::string* textName,
                 std::string* text, bool entityMode, bool returnName1, bool skipEmpty,
                 std::string* name1Read = nullptr, TListLoadReport* report = nullptr);
// One section. A missing file clears list and name and answers true; else
// false only when the name section 1 ended with is empty.
bool StrListLoadSingle(const std::string& fileName, std::string& name, TStrList& list);
bool StrListLoadSingle(const std::string& fileName, TStrList& list);

// Writes the sections in slot order (at most eight) and the free text,
// safely; true when the file was replaced, else false with IOLastResult
// set. listCount is 8 for the bodrel writers (every named list then ends
// with "EOF") and 1 otherwise. A file that exists keeps its mode; a new one
// gets the usual mode; either is narrowed to modeLimit (the mode of the file
// that a copy is made of).
bool Str8ListsSaveToFile(const std::string& fileName, int listCount, const std::vector<TListOut>& lists,
                         const std::string& textName, const std::string& text, unsigned modeLimit = 0666);
bool StrListSaveToFile(const std::string& fileName, const std::string& name, const TStrList& list,
                       unsigned modeLimit = 0666);

// The safe write in its two steps, for writers that must do more between
// them (the bodrel and its log commit together). The new content goes in
// full to "Prewrite <name>" in the target's own folder and is flushed to
// disk; putting it in place keeps the old file as "Previous <name>" beside
// it (a second link to it, or the file renamed where links cannot be made)
// until the copy has been renamed over the target.
struct TListPrewrite {
  std::string Target;
  std::string Copy;
  // Sees every byte of the copy as it is written (a hash of it, made
  // without reading the copy back).
  std::function<void(const char* bytes, size_t size)> Written{};
};
std::string StrListPrewriteName(const std::string& fileName);
std::string StrListPreviousName(const std::string& fileName);
// A copy name already in prewrite is kept (a save as writes under a name of
// its own). False, with nothing left behind and IOLastResult set, when the
// copy could not be written and flushed.
bool Str8ListsWritePrewrite(const std::string& fileName, int listCount, const std::vector<TListOut>& lists,
                            const std::string& textName, const std::string& text, unsigned modeLimit,
                            TListPrewrite& prewrite);
// False (IOLastResult set) when the target could not be replaced; it is
// then as it was, and the copy is removed. The copy's bytes were flushed to
// disk before: a power failure leaves the old file or the new one.
bool StrListPutInPlace(const TListPrewrite& prewrite);
// The old file's blocks are let go after the put in place returns, on a
// thread of its own; this waits until every such release (and every other
// ReleaseLater) has ended.
void StrListWaitFreed();
// While one is held on this thread, the old files' blocks are kept until
// the last one ends, so that a flush of the same change (its log) does not
// wait for them.
class TFreeLaterScope {
 public:
  TFreeLaterScope();
  ~TFreeLaterScope();
  TFreeLaterScope(const TFreeLaterScope&) = delete;
  TFreeLaterScope& operator=(const TFreeLaterScope&) = delete;
};
void StrListDropPrewrite(const TListPrewrite& prewrite);
// Tests see every step of a commit on disk: called with the step's name
// after each.
inline std::function<void(const std::string& step)> FileCommitStepHook;
// Set on a thread whose writes the hook does not see.
inline thread_local bool FileCommitStepsQuiet = false;
void FileCommitStep(const std::string& step);

// Appends one line as a list file holds it, line end included.
void StrListAppendLine(std::string& out, const std::string& line);

// One line through the file's block buffer; false when no byte was left.
bool StrListReadLine(TByteFile& file, std::string& line, bool entityMode);
// Empties the file's block buffer.
void StrBlockReadReset(TByteFile& file);

void StrListEncodeAll(TStrList& list);

// Lines before the first "EOF" line; 0 for a missing file or 120,000 lines
// or more.
int StrListCountLines(const std::string& fileName);

// Reads a list file line by line through a 1,024-byte buffer of its own.
class TStrBuffer {
 public:
  static constexpr size_t BlockSize = 1024;
  static constexpr int LineLimit = 120000;

  // False when no byte was left. Without keepEntities "&#nnn" becomes the
  // byte.
  bool BufReadLn(TByteFile& file, std::string& line, bool keepEntities);
  int BufFastLinesTilFirstEOF(const std::string& fileName);
  // Raises EInOutError on a read failure.
  void BufFastReadFromFile(const std::string& fileName, std::string& text);

  unsigned char buffer_[BlockSize];
  const unsigned char* cur_ = buffer_;
  const unsigned char* end_ = buffer_;
  int count_ = -1;  // bytes in the buffer; -1 before the first read
  unsigned char lastByte_ = 0;
  TByteFile* file_ = nullptr;
  bool Fill();
};

}  // namespace drovel

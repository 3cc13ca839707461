#include "common/ListFile.h"

#include <QThread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "common/DoConfirm.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Parallel.h"
#include "common/PosixFile.h"
#include "common/TextFiles.h"
#include "common/Utils.h"

namespace drovel {

// ---- The open file

TByteFile::~TByteFile() { Close(); }

bool TByteFile::Open(const std::string& path) {
  Close();
  readError_ = 0;
  filled_ = 0;
  DropBuffer();
  fd_ = PosixOpenRegular(path);
  if (fd_ < 0) {
    IOLastResult = errno;
    return false;
  }
  return true;
}

void TByteFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  DropBuffer();
}

long TByteFile::ReadRaw(char* data, size_t size) {
  size_t buffered = size_t(end_ - cur_);
  if (buffered > 0) {
    size_t n = buffered < size ? buffered : size;
    std::memcpy(data, cur_, n);
    cur_ += n;
    return long(n);
  }
  if (fd_ < 0) return 0;
  for (;;) {
    ssize_t n = ::read(fd_, data, size);
    if (n >= 0) return long(n);
    if (errno == EINTR) continue;
    readError_ = errno;
    return -1;
  }
}

bool TByteFile::Fill() {
  DropBuffer();
  unsigned char* into = buffer_;
  size_t size = BlockSize;
  if (filled_ >= LargeAfter) {
    if (!large_) large_.reset(new (std::nothrow) unsigned char[LargeBlockSize]);
    if (large_) {
      into = large_.get();
      size = LargeBlockSize;
    }
  }
  long n = ReadRaw(reinterpret_cast<char*>(into), size);
  if (n <= 0) return false;
  filled_ += size_t(n);
  cur_ = into;
  end_ = into + n;
  return true;
}

namespace {

// ---- Reading one line

enum class TReadEnd { NoData, Partial, Terminated, TooLong };

struct TLineRules {
  size_t maxLength = 0;                // a longer line ends as TooLong (0: no limit)
  bool skipAnyLeadingLf = true;        // else only a LF that follows a CR
  bool entityMode = false;             // "&#" read like any other "&" sequence
  bool keepEntities = true;            // else "&#nnn" becomes its byte
  bool skipBackslashAfterAmp = true;
};

struct TSpecialBytes {
  bool is[256] = {};
  TSpecialBytes() {
    for (int c = 128; c < 256; ++c) is[c] = true;
    for (unsigned char c : {'\r', '\n', '+', '\\', '&'}) is[c] = true;
  }
};
const TSpecialBytes Special;

// The first byte from p on that the reader must look at: CR, LF, "+", "\\",
// "&" or a byte from 128 up.
inline const unsigned char* SkipPlain(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), plus = _mm_set1_epi8('+'),
                backslash = _mm_set1_epi8('\\'), amp = _mm_set1_epi8('&');
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                               _mm_or_si128(_mm_cmpeq_epi8(v, plus), _mm_cmpeq_epi8(v, backslash)));
    // The top bit of v marks the bytes from 128 up.
    if (int mask = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(hit, _mm_cmpeq_epi8(v, amp)), v))) {
      return p + __builtin_ctz(unsigned(mask));
    }
    p += 16;
  }
#endif
  while (p < end && !Special.is[*p]) ++p;
  return p;
}

template <class Src>
inline int NextByte(Src& src) {
  if (src.cur_ == src.end_ && !src.Fill()) return -1;
  return *src.cur_++;
}

inline bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

template <class Src>
TReadEnd ReadListLine(Src& src, std::string& line, const TLineRules& rules, unsigned char& lastByte) {
  line.clear();
  int c = NextByte(src);
  if (c < 0) return TReadEnd::NoData;
  if (c == '\n' && (rules.skipAnyLeadingLf || lastByte == '\r')) {
    lastByte = '\n';
    c = NextByte(src);
    if (c < 0) return TReadEnd::NoData;
  }
  if (c >= 128) {
    // A back reference: two bytes naming an earlier line.
    line.push_back(char(c));
    int d = NextByte(src);
    if (d < 0) return TReadEnd::Partial;
    line.push_back(char(d));
    c = NextByte(src);
  } else if (c == '?') {
    c = NextByte(src);
  }
  for (;;) {
    if (c < 0) return TReadEnd::Partial;
    if (rules.maxLength != 0 && line.size() > rules.maxLength) return TReadEnd::TooLong;
    if (IsLineEnd(c)) {
      lastByte = static_cast<unsigned char>(c);
      return TReadEnd::Terminated;
    }
    if (c >= 128) {
      line.push_back(char(c - 128));
      lastByte = static_cast<unsigned char>(c);
      return TReadEnd::Terminated;
    }
    if (c == '+' || c == '\\') {
      int d = NextByte(src);
      if (d < 0) return TReadEnd::Partial;
      line.push_back(char(c == '+' ? (d + 128) & 0xFF : d));
    } else if (c == '&') {
      int d = NextByte(src);
      if (d < 0) {
        line.push_back('&');
        return TReadEnd::Partial;
      }
      if (d == '#' && !rules.entityMode) {
        const size_t start = line.size();
        line += "&#";
        unsigned value = 0;
        int e = NextByte(src);
        while (e >= '0' && e <= '9') {
          line.push_back(char(e));
          value = (value * 10 + unsigned(e - '0')) % 256;
          e = NextByte(src);
        }
        const bool digits = line.size() > start + 2;
        if (!rules.keepEntities && digits) {
          line.resize(start);
          line.push_back(char(value));
        }
        if (!rules.keepEntities && digits && e >= 0 && (e & 0x7F) == ';') e = NextByte(src);
        // The byte after the digits (";" in every line this program writes)
        // is read like any other, so that no escape or line end is lost.
        c = e;
        continue;
      } else {
        line.push_back('&');
        if (d == '\\' && rules.skipBackslashAfterAmp) {
          d = NextByte(src);
          if (d < 0) return TReadEnd::Partial;
        }
        if (IsLineEnd(d)) {
          lastByte = static_cast<unsigned char>(d);
          return TReadEnd::Terminated;
        }
        line.push_back(char(d));
      }
    } else {
      line.push_back(char(c));
      // An entity kept as it stands ("&#" and its digits) reads as plain
      // bytes do.
      const bool plainEntities = rules.keepEntities && !rules.entityMode;
      for (;;) {
        const unsigned char* p = SkipPlain(src.cur_, src.end_);
        const unsigned char* end = src.end_;
        while (plainEntities && end - p >= 2 && p[0] == '&' && p[1] == '#') p = SkipPlain(p + 2, end);
        line.append(reinterpret_cast<const char*>(src.cur_), size_t(p - src.cur_));
        src.cur_ = p;
        // A run of plain bytes (a hole of a sparse file) stops at the limit.
        if (rules.maxLength != 0 && line.size() > rules.maxLength) return TReadEnd::TooLong;
        if (p < end || !src.Fill()) break;
      }
    }
    c = NextByte(src);
  }
}

// ---- Back references

bool IsBackReference(const std::string& s) { return s.size() > 2 && static_cast<unsigned char>(s[0]) >= 128; }

size_t BackReferenceTarget(const std::string& s) {
  return size_t(static_cast<unsigned char>(s[0]) - 128) * 256 + static_cast<unsigned char>(s[1]);
}

constexpr int MaxReferenceChain = 10;
constexpr size_t MaxReferenceRest = 9999;

// The text of line j as seen while line `done` is resolved (lines before it
// are resolved already); false when the chain grows too long.
bool ReferencedText(const TStrList& list, size_t j, size_t done, int refs, std::string& out) {
  if (j >= list.size()) {
    out.clear();
    return true;
  }
  const std::string& s = list[j];
  if (j < done || !IsBackReference(s)) {
    out = s;
    return true;
  }
  if (refs >= MaxReferenceChain) return false;
  std::string prefix;
  if (!ReferencedText(list, BackReferenceTarget(s), done, refs + 1, prefix)) return false;
  out = prefix + s.substr(2, MaxReferenceRest);
  return true;
}

void ResolveBackReferences(TStrList& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (!IsBackReference(list[i])) continue;
    std::string prefix;
    if (!ReferencedText(list, BackReferenceTarget(list[i]), i, 1, prefix)) prefix.clear();
    list[i] = prefix + list[i].substr(2, MaxReferenceRest);
  }
}

// ---- Writing

// A line of the stored form as the file holds it.
void AppendListLine(std::string& out, const std::string& line) {
  if (line == "EOF") {
    // Would end its section early; decodes back to "EOF".
    out += "&#069;OF\r\n";
    return;
  }
  // The "?" goes in front of a line that starts with "?" or "!" or whose
  // encoded form has one character ("+" included).
  if (!line.empty()) {
    unsigned char first = static_cast<unsigned char>(line[0]);
    if (first == '?' || first == '!' || (line.size() == 1 && !StrIsEntityByte(first) && first != '\\')) {
      out.push_back('?');
    }
  }
  StrAppendEncoded(out, line, true);
  out += "\r\n";
}

// AppendListLine of line with its bytes from begin to end replaced by
// middle, without making that line: the encoding goes byte by byte, so the
// pieces encode as the whole would. Lines whose first bytes or length the
// rules above look at are made whole.
void AppendSplicedListLine(std::string& out, const std::string& line, size_t begin, size_t end,
                           const std::string& middle, std::string& scratch) {
  end = std::min(end, line.size());
  begin = std::min(begin, end);
  if (begin == 0 || line.size() - (end - begin) + middle.size() <= 3 || line[0] == '?' || line[0] == '!') {
    scratch.assign(line, 0, begin);
    scratch += middle;
    scratch.append(line, end, std::string::npos);
    AppendListLine(out, scratch);
    return;
  }
  const std::string_view whole(line);
  StrAppendEncoded(out, whole.substr(0, begin), true);
  StrAppendEncoded(out, middle, true);
  StrAppendEncoded(out, whole.substr(end), true);
  out += "\r\n";
}

// A line of the free text, escaped so that the reader gives it back as it
// was; only a line "EOF" comes back as "&#069;OF".
void AppendTextLine(std::string& out, const std::string& line) {
  if (line == "EOF") {
    out += "&#069;OF\r\n";
    return;
  }
  if (line.size() == 1 || (!line.empty() && (line[0] == '?' || line[0] == '!'))) out.push_back('?');
  for (char c : line) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 128) {
      out.push_back('+');
      out.push_back(char(u - 128));
    } else if (c == '\\' || c == '+' || c == '&' || c == '\r' || c == '\n') {
      out.push_back('\\');
      out.push_back(c);
    } else {
      out.push_back(c);
    }
  }
  out += "\r\n";
}

void AppendText(std::string& out, const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t crlf = text.find("\r\n", start);
    if (crlf == std::string::npos) {
      AppendTextLine(out, text.substr(start));
      break;
    }
    AppendTextLine(out, text.substr(start, crlf - start));
    start = crlf + 2;
  }
}

// Whole pages at a time, and few of them: a write that ends inside a page,
// and every write call, costs far more than the bytes it copies.
constexpr size_t WriteBlock = 256 * 1024;

// The new file, written in blocks while its lines are made; the run-log
// lines name the target.
class TPrewrite {
 public:
  // exact: the mode is the target's own, kept whatever the umask.
  TPrewrite(const std::string& path, const std::string& target, mode_t mode, bool exact,
            const std::function<void(const char*, size_t)>& written)
      : target_(target), written_(written) {
    if (path.empty()) {
      LogTrace("Write Assign not OK - " + target);
      ok_ = false;
      return;
    }
    fd_ = PosixCreateFresh(path, mode);
    if (fd_ >= 0 && exact && ::fchmod(fd_, mode) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) {
      IOLastResult = errno;
      LogTrace("Write Rewrite not OK - " + target);
      ok_ = false;
    }
    buffer_.reserve(WriteBlock + WriteBlock / 2);
  }
  ~TPrewrite() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Ok() const { return ok_; }
  // The buffer the next lines go to; Line() after each.
  std::string& Out() { return buffer_; }
  void Line() {
    ++lines_;
    if (buffer_.size() >= WriteBlock) Flush(false);
  }
  // Everything written and flushed to disk.
  bool Finish() {
    Flush(true);
    if (fd_ >= 0 && ok_ && ::fsync(fd_) != 0) {
      IOLastResult = errno;
      LogTrace("Write Flush not OK - " + target_);
      ok_ = false;
    }
    if (fd_ >= 0 && ::close(fd_) != 0 && ok_) {
      IOLastResult = errno;
      LogTrace("Write Closefile not OK - " + target_);
      ok_ = false;
    }
    fd_ = -1;
    return ok_;
  }

 private:
  void Flush(bool last) {
    size_t at = 0;
    while (ok_ && (last ? at < buffer_.size() : buffer_.size() - at >= WriteBlock)) {
      size_t n = std::min(WriteBlock, buffer_.size() - at);
      if (written_ && ok_) written_(buffer_.data() + at, n);
      if (!PosixWriteAll(fd_, buffer_.data() + at, n)) {
        IOLastResult = errno;
        std::string index = std::to_string(lines_);
        LogTrace(last && at + n >= buffer_.size() ? "Write Blockwrite not OK - (" + index + ") -" + target_
                                                  : "Write Blockwrite not OK ... (" + index + ") -" + target_);
        ok_ = false;
      }
      at += n;
    }
    buffer_.erase(0, at);
  }

  std::string target_;
  const std::function<void(const char*, size_t)>& written_;
  std::string buffer_;
  int fd_ = -1;
  bool ok_ = true;
  size_t lines_ = 0;
};

bool RemoveIfPresent(const std::string& path) {
  if (PosixUnlink(path) == 0 || errno == ENOENT) return true;
  IOLastResult = errno;
  return false;
}

thread_local int FreeLaterDepth = 0;
thread_local std::vector<int> FreeLaterHeld;

// The files closed on a thread of their own.
void CloseOnThread(std::vector<int> held) {
  ReleaseLater([held = std::move(held)] {
    for (const int fd : held) ::close(fd);
  });
}

// Removes the name; when it was the file's last, the blocks the file frees
// (many milliseconds for a large one) are let go on a thread of its own,
// which holds the file open until then.
bool RemoveFreeingLater(const std::string& path) {
  const int held = PosixOpen(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  const bool removed = RemoveIfPresent(path);
  if (held < 0) return removed;
  if (FreeLaterDepth > 0) {
    FreeLaterHeld.push_back(held);
  } else {
    CloseOnThread({held});
  }
  return removed;
}

}  // namespace

std::string StrListPrewriteName(const std::string& fileName) {
  const std::string name = FileNameOnly(fileName);
  return name.empty() ? std::string() : FileNameFolder(fileName) + "Prewrite " + name;
}

std::string StrListPreviousName(const std::string& fileName) {
  const std::string name = FileNameOnly(fileName);
  return name.empty() ? std::string() : FileNameFolder(fileName) + "Previous " + name;
}

void FileCommitStep(const std::string& step) {
  if (FileCommitStepHook && !FileCommitStepsQuiet) FileCommitStepHook(step);
}

void StrListAppendLine(std::string& out, const std::string& line) { AppendListLine(out, line); }

bool Str8ListsWritePrewrite(const std::string& fileName, int listCount, const std::vector<TListOut>& lists,
                            const std::string& textName, const std::string& text, unsigned modeLimit,
                            TListPrewrite& prewrite) {
  LogTrace("Write " + fileName);
  prewrite.Target = fileName;
  if (prewrite.Copy.empty()) prewrite.Copy = StrListPrewriteName(fileName);
  struct stat old {};
  const bool existed = PosixStat(fileName, old) == 0 && S_ISREG(old.st_mode);
  const mode_t mode = (existed ? old.st_mode & 0777 : 0666) & modeLimit;
  if (!prewrite.Copy.empty()) UtilForceFolder(FileNameFolder(fileName));

  TPrewrite file(prewrite.Copy, fileName, mode, existed, prewrite.Written);
  std::string& out = file.Out();
  auto plainLine = [&](const std::string& line) {
    out += line;
    out += "\r\n";
    file.Line();
  };
  std::string scratch;
  for (size_t k = 0; k < lists.size() && k < 8 && file.Ok(); ++k) {
    const TListOut& slot = lists[k];
    if (!slot.List) continue;
    bool noName = slot.Name == StrListNoName;
    if (!slot.Name.empty() && !noName) plainLine(slot.Name);
    const TStrList& list = *slot.List;
    size_t begin = 0, end = 0;
    std::string middle;
    for (size_t i = 0; i < list.size(); ++i) {
      if (slot.Splice && slot.Splice(i, list[i], begin, end, middle)) {
        AppendSplicedListLine(out, list[i], begin, end, middle, scratch);
      } else {
        AppendListLine(out, slot.Line ? slot.Line(i, list[i], scratch) : list[i]);
      }
      file.Line();
    }
    if (listCount > 1 && !noName) plainLine("EOF");
  }
  if (!textName.empty() && textName != StrListNoName && file.Ok()) {
    plainLine(textName);
    AppendText(out, text);
    plainLine("EOF");
  }
  if (!file.Finish()) {
    const int cause = IOLastResult;
    if (!prewrite.Copy.empty()) RemoveIfPresent(prewrite.Copy);
    IOLastResult = cause;
    return false;
  }
  FileCommitStep("copy written");
  return true;
}

bool StrListPutInPlace(const TListPrewrite& prewrite) {
  const std::string& target = prewrite.Target;
  const std::string previous = StrListPreviousName(target);
  RemoveIfPresent(previous);
  // The old content stays reachable under "Previous" until the new one is
  // in place: a second name for the same file, or the file itself renamed
  // where no second name can be made (the open then takes the complete
  // copy, or failing that the previous file).
  bool moved = false;
  if (FileExists(target) && PosixLink(target, previous) != 0) {
    if (PosixRename(target, previous) != 0) {
      const int cause = errno;
      LogTrace("Write Rename to Previous not OK - " + target);
      StrListDropPrewrite(prewrite);
      IOLastResult = cause;
      return false;
    }
    moved = true;
  }
  FileCommitStep("previous kept");
  if (PosixRename(prewrite.Copy, target) != 0) {
    const int cause = errno;
    LogTrace("Write Rename Prewrite not OK - " + target);
    if (moved) PosixRename(previous, target);
    RemoveIfPresent(previous);
    StrListDropPrewrite(prewrite);
    IOLastResult = cause;
    return false;
  }
  FileCommitStep("copy in place");
  if (!RemoveFreeingLater(previous)) LogTrace("Write Remove Previous not OK - " + target);
  FileCommitStep("previous removed");
  return true;
}

TFreeLaterScope::TFreeLaterScope() { ++FreeLaterDepth; }

TFreeLaterScope::~TFreeLaterScope() {
  if (--FreeLaterDepth == 0 && !FreeLaterHeld.empty()) CloseOnThread(std::exchange(FreeLaterHeld, {}));
}

void StrListWaitFreed() { WaitReleased(); }

void StrListDropPrewrite(const TListPrewrite& prewrite) {
  if (!prewrite.Copy.empty()) PosixUnlink(prewrite.Copy);
}

bool Str8ListsSaveToFile(const std::string& fileName, int listCount, const std::vector<TListOut>& lists,
                         const std::string& textName, const std::string& text, unsigned modeLimit) {
  TListPrewrite prewrite;
  return Str8ListsWritePrewrite(fileName, listCount, lists, textName, text, modeLimit, prewrite) &&
         StrListPutInPlace(prewrite);
}

bool StrListSaveToFile(const std::string& fileName, const std::string& name, const TStrList& list,
                       unsigned modeLimit) {
  return Str8ListsSaveToFile(fileName, 1, {TListOut{name, &list}}, std::string(), std::string(), modeLimit);
}

// ---- Reading

void StrListLoad(const std::string& fileName, const std::vector<TListIn>& lists, std::string* textName,
                 std::string* text, bool entityMode, bool returnName1, bool skipEmpty, std::string* name1Read,
                 TListLoadReport* report) {
  const bool quiet = report && report->Quiet;
  if (report) {
    *report = TListLoadReport();
    report->Quiet = quiet;
  }
  const size_t slotCount = std::min<size_t>(lists.size(), 8);
  for (size_t k = 0; k < slotCount; ++k) {
    if (lists[k].List) lists[k].List->clear();
  }
  if (text) text->clear();
  auto addEmptyLines = [&] {
    for (size_t k = 0; k < slotCount && k < 4; ++k) {
      if (lists[k].List) lists[k].List->push_back(std::string());
    }
  };
  if (fileName.empty()) {
    addEmptyLines();
    return;
  }
  TByteFile file;
  if (!file.Open(fileName)) {
    addEmptyLines();
    if (quiet) {
      report->Failed = true;
      return;
    }
    LogTrace("StrListLoad: Cannot Open " + fileName);
    ErrorReport(IOLastResult, "Cannot Open " + fileName + "\r\n\r\n" + IOErrorText(IOLastResult));
    return;
  }

  TLineRules rules;
  rules.entityMode = entityMode;
  unsigned char lastByte = 0;
  bool dataLeft = true;
  std::string line;
  TListLoadReport found;
  found.Quiet = quiet;
  auto readLine = [&]() {
    if (!dataLeft) return false;
    const TReadEnd end = ReadListLine(file, line, rules, lastByte);
    if (end == TReadEnd::Terminated) return true;
    if (end == TReadEnd::TooLong) {
      found.TooLong = true;
      line.clear();
    }
    dataLeft = false;  // bytes after the last line end do not count
    return false;
  };
  // Reads one section into list (may be null) and, unless it has no name
  // line, its name; true when it ended with its "EOF". The free text keeps
  // its empty lines and has no back references (its lines may begin with any
  // byte).
  auto readSection = [&](std::string* name, TStrList* list, bool isList, const TListIn& bounds) {
    rules.maxLength = bounds.LineLimit;
    size_t bytes = 0, served = 0;
    if (name && *name != StrListNoName) {
      if (!readLine()) {
        name->clear();
        return false;
      }
      if (line == "EOF") {
        // A section written with an empty name has no name line.
        name->clear();
        return true;
      }
      *name = line;
    }
    bool ended = false;
    while (readLine()) {
      if (line == "EOF") {
        ended = true;
        break;
      }
      bytes += line.size() + 2;
      if (bounds.ByteLimit != 0 && bytes > bounds.ByteLimit) {
        found.TooLong = true;
        break;
      }
      if (bounds.Serve && bytes - served >= (size_t(1) << 20)) {
        served = bytes;
        bounds.Serve();
      }
      if (isList && skipEmpty && line.empty()) continue;
      if (list && bounds.Limit != 0 && list->size() >= bounds.Limit) {
        found.Overflow = true;
        break;
      }
      if (list) list->push_back(line);
    }
    if (list && isList) ResolveBackReferences(*list);
    return ended;
  };

  auto reportReadError = [&] {
    if (file.ReadError() == 0) return;
    IOLastResult = file.ReadError();
    if (quiet) {
      if (report) report->Failed = true;
      return;
    }
    IOResultOK(IOLastResult, "Cannot read " + fileName +
                                 "\r\nCheck that you do not have the file already open in another application");
  };

  try {
    TListIn textBounds;
    for (size_t k = 0; k < slotCount && !found.Overflow && !found.TooLong; ++k) {
      const TListIn& slot = lists[k];
      textBounds.LineLimit = std::max(textBounds.LineLimit, slot.LineLimit);
      if (!slot.List && !(slot.Name && !slot.Name->empty())) continue;
      if (readSection(slot.Name, slot.List, true, slot)) ++found.SectionsEnded;
    }
    if ((text || (textName && !textName->empty())) && !found.Overflow && !found.TooLong) {
      TStrList textLines;
      if (readSection(textName, text ? &textLines : nullptr, false, textBounds)) ++found.SectionsEnded;
      if (text) {
        for (const std::string& l : textLines) {
          *text += l;
          *text += "\r\n";
        }
      }
    }
  } catch (...) {
    reportReadError();
    throw;
  }
  if (returnName1 && name1Read) {
    *name1Read = (slotCount > 0 && lists[0].Name) ? *lists[0].Name : StrListNoName;
  }
  if (report) *report = found;
  reportReadError();
}

bool StrListLoadSingle(const std::string& fileName, std::string& name, TStrList& list) {
  if (fileName.empty() || !FileExists(fileName)) {
    list.clear();
    name.clear();
    return true;
  }
  std::string ended;
  StrListLoad(fileName, {TListIn{&name, &list}}, nullptr, nullptr, false, true, false, &ended);
  return !ended.empty();
}

bool StrListLoadSingle(const std::string& fileName, TStrList& list) {
  std::string name = StrListNoName;
  return StrListLoadSingle(fileName, name, list);
}

bool StrListReadLine(TByteFile& file, std::string& line, bool entityMode) {
  static thread_local unsigned char lastByte = 0;
  TLineRules rules;
  rules.entityMode = entityMode;
  return ReadListLine(file, line, rules, lastByte) != TReadEnd::NoData;
}

void StrBlockReadReset(TByteFile& file) { file.DropBuffer(); }

// ---- Encoding

void StrListEncodeAll(TStrList& list) {
  for (std::string& line : list) {
    if (IsBackReference(line)) StrDecodeLineInPlace(line);
    StrEncodeLineInPlace(line);
  }
}

// ---- Counting and the line buffer

bool TStrBuffer::Fill() {
  cur_ = end_ = buffer_;
  if (!file_) return false;
  long n = file_->ReadRaw(reinterpret_cast<char*>(buffer_), BlockSize);
  count_ = n < 0 ? 0 : int(n);
  if (n <= 0) return false;
  end_ = buffer_ + n;
  return true;
}

bool TStrBuffer::BufReadLn(TByteFile& file, std::string& line, bool keepEntities) {
  if (file_ != &file) {
    file_ = &file;
    cur_ = end_ = buffer_;
    count_ = -1;
    lastByte_ = 0;
  }
  TLineRules rules;
  rules.skipAnyLeadingLf = false;
  rules.keepEntities = keepEntities;
  rules.skipBackslashAfterAmp = false;
  return ReadListLine(*this, line, rules, lastByte_) != TReadEnd::NoData;
}

int TStrBuffer::BufFastLinesTilFirstEOF(const std::string& fileName) {
  if (!FileExists(fileName)) return 0;
  UtilProcessMessages(false);
  QThread::msleep(50);
  TByteFile file;
  if (!file.Open(fileName)) return 0;
  int count = 0;
  std::string line;
  while (count < LineLimit && BufReadLn(file, line, true) && line != "EOF") ++count;
  file_ = nullptr;
  return count >= LineLimit ? 0 : count;
}

void TStrBuffer::BufFastReadFromFile(const std::string& fileName, std::string& text) {
  text.clear();
  if (!FileExists(fileName)) return;
  TByteFile file;
  if (!file.Open(fileName)) throw EInOutError(IOLastResult, "Cannot open " + fileName);
  std::string line;
  while (BufReadLn(file, line, true) && line != "EOF") {
    text += line;
    text += "\r\n";
  }
  file_ = nullptr;
  if (file.ReadError() != 0) throw EInOutError(file.ReadError(), "Cannot read " + fileName);
}

int StrListCountLines(const std::string& fileName) {
  if (!FileExists(fileName)) return 0;
  TStrBuffer buffer;
  return buffer.BufFastLinesTilFirstEOF(fileName);
}

}  // namespace drovel

// The lock file beside an open bodrel: who holds it (user, machine and
// process), made in one step so that two opens cannot both get it, and
// read without following links, waiting on a FIFO or reading more than a
// few hundred bytes, whatever was planted in its place.
#include <signal.h>

#include "bodrel/BodrelIO.h"
#include "common/DoConfirm.h"
#include "common/Logger.h"
#include "common/PosixFile.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

constexpr size_t LockReadLimit = 512;
constexpr size_t LockShownLimit = 200;

std::string LockPath(const std::string& bodrel) { return FileNameFolder(bodrel) + IOBodrelLockFileName(bodrel); }

// The first line of a small file of the system, such as a process's name.
std::string SystemLine(const std::string& path) {
  std::string text;
  if (!FileReadBytes(path, text)) return std::string();
  return text.substr(0, text.find('\n'));
}

// A process number in use counts as that process only while the program
// there has our name: after a restart the number may belong to another.
bool ProcessRuns(long pid) {
  if (pid <= 0 || pid > 0x3FFFFFFF) return false;
  if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
  const std::string theirs = SystemLine("/proc/" + std::to_string(pid) + "/comm");
  const std::string ours = SystemLine("/proc/self/comm");
  return theirs.empty() || ours.empty() || theirs == ours;
}

// Nothing of a lock's text but what may be shown.
std::string Shown(const std::string& text) {
  std::string shown;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 32 && u != 127 && shown.size() < LockShownLimit) shown.push_back(c);
  }
  return StrTrim(shown);
}

}  // namespace

bool IOBodrelCreateLockFile(const std::string& path, const std::string& text) {
  const int fd = PosixOpen(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const bool written = PosixWriteAll(fd, text.data(), text.size());
  const int error = errno;
  ::close(fd);
  if (!written) {
    PosixUnlink(path);
    errno = error;
  }
  return written;
}

std::string IOBodrelLockText(const TLockHolder& holder) {
  return holder.User + " on " + holder.Host + " (process " + std::to_string(holder.Process) + ")";
}

bool IOBodrelParseLockText(const std::string& text, TLockHolder& holder) {
  holder = TLockHolder();
  const std::string t = StrTrim(text);
  const size_t process = t.rfind(" (process ");
  if (process == std::string::npos || t.back() != ')') return false;
  const std::string number = t.substr(process + 10, t.size() - process - 11);
  if (number.empty() || number.size() > 10 || number.find_first_not_of("0123456789") != std::string::npos) return false;
  const size_t on = t.rfind(" on ", process);
  if (on == std::string::npos || on == 0) return false;
  holder.User = t.substr(0, on);
  holder.Host = t.substr(on + 4, process - on - 4);
  holder.Process = std::stol(number);
  return !holder.Host.empty();
}

TLockHolder IOBodrelLockSelf() { return TLockHolder{UtilUserName(), UtilHostName(), long(::getpid())}; }

bool IOBodrelLockIsLeftover(const TLockHolder& holder) {
  // Only this machine can tell whether the process still runs.
  if (holder.Host != UtilHostName()) return false;
  return holder.Process == long(::getpid()) || !ProcessRuns(holder.Process);
}

TLockRead IOBodrelReadLock(const std::string& lockFile, std::string& text) {
  text.clear();
  const int fd = PosixOpen(lockFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return TLockRead::None;
    struct stat st {};
    return PosixLstat(lockFile, st) == 0 ? TLockRead::Strange : TLockRead::None;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return TLockRead::Strange;
  }
  char buffer[LockReadLimit];
  size_t got = 0;
  while (got < sizeof buffer) {
    const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  text.assign(buffer, got);
  return TLockRead::Held;
}

bool IOBodrelTakeLock(const std::string& bodrel) {
  const std::string lock = LockPath(bodrel);
  const std::string mine = IOBodrelLockText(IOBodrelLockSelf());
  for (int round = 0; round < 3; ++round) {
    if (IOBodrelCreateLockFile(lock, mine)) return true;
    if (errno != EEXIST) break;
    std::string text;
    const TLockRead read = IOBodrelReadLock(lock, text);
    if (read == TLockRead::None) continue;  // gone meanwhile
    TLockHolder holder;
    if (read == TLockRead::Held && IOBodrelParseLockText(text, holder) && IOBodrelLockIsLeftover(holder)) {
      LogTrace("Lock of an ended process removed: " + Shown(text));
      PosixUnlink(lock);
      continue;
    }
    const std::string who = read == TLockRead::Held && !Shown(text).empty() ? Shown(text)
                                                                            : std::string("an unknown user");
    const std::string question =
        bodrel + " is currently opened by " + who +
        "\r\nDo you want to open it again?\r\n\r\nCaution:\r\nData in your bodrel may be lost if the\r\n"
        "bodrel is currently open and you press OK\r\n\r\n"
        "If you are certain that no one else has this bodrel open, press OK";
    if (!ConfirmOK(0, question)) return false;
    // The entry itself goes (a planted link, never what it points to).
    if (PosixUnlink(lock) != 0 && errno != ENOENT) break;
  }
  // A lock that cannot be written does not stop the open.
  LogTrace("Lock not written: " + lock + " (" + IOErrorText(errno) + ")");
  return true;
}

std::string IOBodrelLockFileName(const std::string& file) {
  std::string name = FileNameOnly(file.empty() ? BodrelFileName : file);
  if (name.size() >= 4 && StrSameText(name.substr(name.size() - 4), BodrelExtension)) name.resize(name.size() - 4);
  if (name.size() < 4 || !StrSameText(name.substr(name.size() - 4), ".lok")) name += ".lok";
  return name;
}

void IOBodrelDeleteLock(const std::string& file, bool onlyOwn) {
  TBodrelTrace trace;
  LogTrace("> Delete Lock");
  if (IOBodrelIsReadOnlyByPassword()) {
    LogTrace("  Bodrel was R/O");
    LogTrace("  _inisRegConfiguration=" + MainModeLetters);
    return;
  }
  const std::string lock = LockPath(IOBodrelFullName(file));
  std::string text;
  const TLockRead read = IOBodrelReadLock(lock, text);
  if (read == TLockRead::None) {
    LogTrace("  No lockfile");
    return;
  }
  // Another session that took the bodrel over keeps its lock.
  if (onlyOwn && !(read == TLockRead::Held && StrTrim(text) == IOBodrelLockText(IOBodrelLockSelf()))) {
    LogTrace("  Lockfile of another session kept");
    return;
  }
  PosixUnlink(lock);
  LogTrace("  Lockfile deleted");
}

}  // namespace drovel

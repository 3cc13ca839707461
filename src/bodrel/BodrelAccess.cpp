// Access rights: the read-only tests, the passwords of a file's header, the
// stored form of record lines in a bodrel with an access password, and the
// entering and setting of the passwords.
#include "bodrel/BodrelCipher.h"
#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"

#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/IniFile.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// Every changing command asks the read-only tests, and a password check is
// a slow key derivation: each test keeps its last answer.
class TPasswordMemo {
 public:
  bool Matches(const std::string& hash, const std::string& entered) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!valid_ || hash != hash_ || entered != entered_) {
      answer_ = IniPasswordMatches(hash, entered);
      hash_ = hash;
      entered_ = entered;
      valid_ = true;
    }
    return answer_;
  }

 private:
  std::mutex mutex_;
  bool valid_ = false;
  std::string hash_, entered_;
  bool answer_ = false;
};
TPasswordMemo GlobalMemo, ReadOnlyMemo;

// FNV-1a: folds the stored hash into the scrambler's key.
uint32_t KeyOfText(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

uint32_t LineKey(int lineNumber, const std::string& accessHash) {
  return KeyOfText(accessHash) ^ (uint32_t(lineNumber) * 0x9E3779B1u);
}

}  // namespace

// ---- Read-only tests

bool IOBodrelIsGlobalReadOnly() {
  TBodrelLock lock(BodrelMutex);
  return !GlobalReadOnlyPassword.empty() && !GlobalMemo.Matches(GlobalReadOnlyPassword, EnteredGlobalPassword);
}

bool IOBodrelIsReadOnlyByPassword() {
  TBodrelLock lock(BodrelMutex);
  if (IOBodrelIsGlobalReadOnly()) return true;
  return !BodrelReadOnlyPassword.empty() && !ReadOnlyMemo.Matches(BodrelReadOnlyPassword, EnteredReadOnlyPassword);
}

bool IOBodrelIsReadOnly() {
  TBodrelLock lock(BodrelMutex);
  return IOBodrelIsGlobalReadOnly() || BodrelReadOnlyFlag || BodrelDamagedReadOnly || IOBodrelIsReadOnlyByPassword();
}

bool IOBodrelRefusesChange(const std::string& what) {
  if (!IOBodrelIsReadOnly()) return false;
  LogTrace(what + ": refused, the bodrel is read-only");
  return true;
}

// ---- Header passwords

std::string IOBodrelReadHeaderPasswords(const std::string& file) {
  TBodrelTrace trace;
  const std::string name = file.empty() ? BodrelFileName : file;
  if (!FileExists(name)) return std::string();
  std::string line;
  if (!IOBodrelReadFirstLine(name, line)) {
    ConfirmMsg(0, "Cannot read " + name + "\r\nCheck that you do not have the file already open in another application");
    return HeaderPasswordError;
  }
  const TBodrelHeader header = IOBodrelParseHeaderLine(line);
  if (StrUpperCase(header.Magic) != StrUpperCase(BodrelMagic)) return std::string();
  return header.Passwords;
}

bool IOBodrelSearchAccessGiven(const std::string& file, const std::string& passwords) {
  const std::string accessHash = StrCsvGetItem(1, passwords);
  // A password once given unlocks the file's records and log for the run.
  if (accessHash.empty() || IOBodrelAccessUnlocked(accessHash)) return true;
  if (IOBodrelCheckBodrelPassword(file, passwords)) return true;
  LogTrace("Search: the access password of " + file + " was not given");
  return false;
}

bool IOBodrelOpenForSearch(const std::string& file) {
  const std::string full = IOBodrelFullName(file);
  if (BodrelIsOpen && IOBodrelSameFile(full, OpenBodrelFile)) return true;
  if (full.empty() || !FileExists(full)) return false;
  const std::string passwords = IOBodrelReadHeaderPasswords(full);
  if (passwords == HeaderPasswordError || !IOBodrelSearchAccessGiven(full, passwords)) return false;
  TBodrel work;
  return IOBodrelEnsureOpen(full, work, false);
}

bool IOBodrelReadFirstLine(const std::string& file, std::string& line) {
  line.clear();
  TByteFile in;
  if (!in.Open(file)) return false;
  // A header is short; a file without a line break is not read whole here.
  constexpr size_t Limit = 1 << 20;
  while (line.size() < Limit) {
    if (in.cur_ == in.end_ && !in.Fill()) break;
    const unsigned char* p = in.cur_;
    while (p < in.end_ && *p != '\r' && *p != '\n') ++p;
    line.append(reinterpret_cast<const char*>(in.cur_), size_t(p - in.cur_));
    if (p < in.end_) return true;
    in.cur_ = in.end_;
  }
  if (in.ReadError() != 0) {
    IOLastResult = in.ReadError();
    return false;
  }
  return true;
}

// ---- The stored form of record lines

std::string IOBodrelScrambleText(uint32_t key, const std::string& text) {
  std::string out = text;
  uint32_t state = key;
  for (char& c : out) {
    state = state * 1103515245u + 12345u;
    const unsigned bits = state >> 16;
    const unsigned char u = static_cast<unsigned char>(c);
    // Digits, letters and the signs between them, in blocks of 16 (and the
    // 8 from "p" to "w") that the mask keeps each byte in; blanks, commas,
    // quotes, "+", "&" and "#" stay, so that the line survives the list
    // file's escapes.
    if (u >= 0x30 && u <= 0x6F) {
      c = char(u ^ (bits & 0x0F));
    } else if (u >= 0x70 && u <= 0x77) {
      c = char(u ^ (bits & 0x07));
    }
  }
  return out;
}

std::string IOBodrelRecordContext(int lineNumber) { return "record " + std::to_string(lineNumber); }

std::string IOBodrelScrambleLine(int lineNumber, const std::string& line) {
  return IOBodrelScrambleLine(lineNumber, line, BodrelAccessPassword);
}

std::string IOBodrelScrambleLine(int lineNumber, const std::string& line, const std::string& accessHash) {
  return IOBodrelEncryptText(accessHash, IOBodrelRecordContext(lineNumber), StrEncodeLine(line));
}

bool IOBodrelUnscrambleStored(int lineNumber, const std::string& stored, const std::string& accessHash,
                              std::string& text, bool earlierForm) {
  if (IOBodrelIsEncryptedText(stored)) {
    return IOBodrelDecryptText(accessHash, IOBodrelRecordContext(lineNumber), stored, text);
  }
  // A line of an earlier build, scrambled with a key from the stored hash
  // (which anyone can compute): read only in a file of that build, once the
  // password opened the bodrel, never beside sealed lines.
  text.clear();
  if (!earlierForm || !IOBodrelAccessUnlocked(accessHash)) return false;
  text = IOBodrelScrambleText(LineKey(lineNumber, accessHash), stored);
  return true;
}

bool IOBodrelLinesOfEarlierForm(const TStrList& lines) {
  for (size_t n = 1; n < lines.size(); ++n) {
    if (IOBodrelIsEncryptedText(lines[n])) return false;
  }
  return true;
}

std::string IOBodrelUnscrambleLine(int lineNumber, const std::string& stored) {
  return IOBodrelUnscrambleLine(lineNumber, stored, BodrelAccessPassword);
}

std::string IOBodrelUnscrambleLine(int lineNumber, const std::string& stored, const std::string& accessHash) {
  std::string text;
  if (!IOBodrelUnscrambleStored(lineNumber, stored, accessHash, text)) return std::string();
  return StrDecodeLine(text);
}

// ---- Entering and setting the passwords

bool IOBodrelCheckBodrelPassword(const std::string& file, const std::string& passwords) {
  const std::string accessHash = StrCsvGetItem(1, passwords);
  if (accessHash.empty()) return true;
  const std::string entry = StrAlphanumericOnly(ConfirmPasswordBox(
      "Password Entry", "Access to " + IOBodrelFileWithExt(file) +
                            " is protected by a password\r\n\r\nPlease enter the access password for this bodrel",
      ""));
  if (!entry.empty() && IOBodrelUnlockAccess(accessHash, entry)) return true;
  ConfirmMsg(0, "Sorry - the password you entered does not match the current password.");
  if (!BodrelFileName.empty() && IOBodrelSameFile(IOBodrelFullName(file), IOBodrelFullName(BodrelFileName))) {
    BodrelFileName.clear();
  }
  IOBodrelShowBodrelName();
  return false;
}

namespace {

// The hash of a typed password; false, with the refusal said, when it has
// no letter or digit, or the bodrel may not be changed.
bool TypedPasswordHash(const std::string& typed, std::string& hash) {
  if (IOBodrelIsReadOnly()) {
    ConfirmMsg(0, "Sorry, This Bodrel is Read-Only.");
    return false;
  }
  if (!IniPasswordAcceptable(typed)) {
    LogTrace("A password without letters or digits was refused");
    ConfirmMsg(0, IniPasswordRefusal);
    return false;
  }
  hash = IniPasswordHash(typed);
  return true;
}

}  // namespace

bool IOBodrelSetAccessPassword(const std::string& typed) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  std::string hash;
  if (!TypedPasswordHash(typed, hash)) return false;
  // The key is at hand before anything is written with the new hash.
  if (!IOBodrelUnlockAccess(hash, typed)) return false;
  BodrelAccessPassword = hash;
  IOBodrelSetChanged();
  return true;
}

bool IOBodrelSetReadOnlyPassword(const std::string& typed) {
  TBodrelTrace trace;
  TBodrelLock lock(BodrelMutex);
  std::string hash;
  if (!TypedPasswordHash(typed, hash)) return false;
  IOBodrelSetChanged();
  BodrelReadOnlyPassword = hash;
  // Who sets it has entered it.
  EnteredReadOnlyPassword = StrAlphanumericOnly(typed);
  return true;
}

}  // namespace drovel

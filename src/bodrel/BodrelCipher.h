#pragma once
// The record lines, the transaction log and the backups of a bodrel with an
// access password are encrypted (XChaCha20-Poly1305 of libsodium) with a key
// derived from the password itself (Argon2id, salted from the stored access
// hash). The key is never stored: it lives in memory from the moment the
// password is entered until the program ends. The hash in the header only
// checks the password; it never opens the records.
#include <cstddef>
#include <string>

namespace drovel {

// True when the entry is the password behind the stored access hash; the
// key it derives is then kept for that hash. An empty hash needs no entry.
bool IOBodrelUnlockAccess(const std::string& accessHash, const std::string& entered);
// The records of a bodrel with this access hash can be read and written.
bool IOBodrelAccessUnlocked(const std::string& accessHash);
// Forgets every key held.
void IOBodrelForgetAccessKeys();

// An encrypted line: the mark "~E1~" and the sealed text in URL-safe
// Base64, which the list file keeps as it is. context ties the line to its
// place ("record 12", "log"), and the access hash to its bodrel, so that a
// line moved elsewhere does not read. Empty when no key is held for the
// hash.
std::string IOBodrelEncryptText(const std::string& accessHash, const std::string& context, const std::string& text);
// False when no key is held, or the line was not sealed with this key for
// this place (a wrong key, a damaged or a moved line). Only the key of this
// hash is tried. (Lines of earlier builds, bound to their place alone, read
// too.)
bool IOBodrelDecryptText(const std::string& accessHash, const std::string& context, const std::string& stored,
                         std::string& text);
bool IOBodrelIsEncryptedText(const std::string& stored);

// A hash (BLAKE2b, 64 hexadecimal digits) of a regular file's bytes, read
// without following a link; empty when it cannot be read.
std::string IOBodrelFileHash(const std::string& file);
// The same hash of bytes as they are written; Hex once, after the last.
class TFileHasher {
 public:
  TFileHasher();
  ~TFileHasher();
  TFileHasher(const TFileHasher&) = delete;
  TFileHasher& operator=(const TFileHasher&) = delete;
  void Add(const char* bytes, size_t size);
  std::string Hex();

 private:
  struct TState;
  TState* state_;
};
// Notes the hash of a file the program has just put in place, so that the
// next commit that replaces it need not read it again.
void IOBodrelNoteFileHash(const std::string& file, const std::string& hash);
// The noted hash while the file is still the one noted (same file, size,
// and change times), else IOBodrelFileHash.
std::string IOBodrelKnownFileHash(const std::string& file);

}  // namespace drovel

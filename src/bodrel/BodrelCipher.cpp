/*
 * Derives and holds the record keys, seals and opens single lines with them, and hashes whole
 * files. A key enters the map only through IOBodrelUnlockAccess, so sealing and opening fail until
 * that has succeeded for the same access hash. Each sealed line carries its own nonce, while its
 * context must be supplied again to open it. File hashes come either from TFileHasher while bytes
 * are written or from reading the file back, and the last one noted is reused while the file's
 * state is unchanged. The key map and the noted hash each have their own mutex.
 */
#include "bodrel/BodrelCipher.h"

#include <sodium.h>
#include <sys/stat.h>

#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "common/IniFile.h"
#include "common/Logger.h"
#include "common/PosixFile.h"

namespace drovel {

namespace {

using TKey = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

const std::string Mark = "~E1~";
constexpr int Base64Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

std::mutex KeysMutex;
std::map<std::string, TKey> Keys;  // by access hash

bool SodiumReady() {
  // The static runs sodium_init once, even with several threads calling; it returns 1 when the
  // library was already set up, hence the test for >= 0.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The salt of the key's derivation: the stored hash (which holds a random
// salt of its own) folded with a text of this use, so that the key and the
// hash come from two derivations.
std::array<unsigned char, crypto_pwhash_SALTBYTES> KeySalt(const std::string& accessHash) {
  static const char personal[] = "Drovel bodrel record key";
  std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
  // The fixed text goes in as the key of the hash, without its final zero. Changing it changes
  // every derived key, and lines already stored would no longer open.
  crypto_generichash(salt.data(), salt.size(), reinterpret_cast<const unsigned char*>(accessHash.data()),
                     accessHash.size(), reinterpret_cast<const unsigned char*>(personal), sizeof personal - 1);
  return salt;
}

// What a line is bound to: its place in its bodrel.
std::string BoundContext(const std::string& accessHash, const std::string& context) {
  // "record 12" with the hash H gives "record 12|H". This is authenticated but not stored in the
  // line, so sealing and opening must build it identically.
  return context + "|" + accessHash;
}

bool FindKey(const std::string& accessHash, TKey& key) {
  std::lock_guard<std::mutex> lock(KeysMutex);
  const auto found = Keys.find(accessHash);
  if (found == Keys.end()) return false;
  // A copy is handed out, so that the cipher works without holding the mutex.
  key = found->second;
  return true;
}

}  // namespace

bool IOBodrelUnlockAccess(const std::string& accessHash, const std::string& entered) {
  if (accessHash.empty()) return true;
  // The password is checked before the map is asked, so a key already held does not let a wrong
  // entry pass.
  if (!SodiumReady() || !IniPasswordMatches(accessHash, entered)) return false;
  TKey key;
  if (FindKey(accessHash, key)) return true;
  const std::string secret = IniPasswordKey(entered);
  const auto salt = KeySalt(accessHash);
  // The slow derivation runs outside KeysMutex. Two threads may both get here for one hash; they
  // derive the same key, and the second store changes nothing. The limits and the algorithm are
  // part of the result, so other values would give another key.
  if (crypto_pwhash(key.data(), key.size(), secret.data(), secret.size(), salt.data(),
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    LogTrace("IOBodrelUnlockAccess: the key could not be derived (out of memory)");
    return false;
  }
  std::lock_guard<std::mutex> lock(KeysMutex);
  Keys[accessHash] = key;
  sodium_memzero(key.data(), key.size());
  return true;
}

bool IOBodrelAccessUnlocked(const std::string& accessHash) {
  if (accessHash.empty()) return true;
  std::lock_guard<std::mutex> lock(KeysMutex);
  return Keys.count(accessHash) != 0;
}

void IOBodrelForgetAccessKeys() {
  std::lock_guard<std::mutex> lock(KeysMutex);
  // Overwritten first, because clearing the map frees the memory without wiping it.
  for (auto& [hash, key] : Keys) sodium_memzero(key.data(), key.size());
  Keys.clear();
}

bool IOBodrelIsEncryptedText(const std::string& stored) { return stored.compare(0, Mark.size(), Mark) == 0; }

std::string IOBodrelEncryptText(const std::string& accessHash, const std::string& context, const std::string& text) {
  TKey key;
  // An empty result means failure and nothing else: even an empty text seals to 24 bytes of nonce
  // and 16 of tag, 58 characters with the mark.
  if (!SodiumReady() || !FindKey(accessHash, key)) return std::string();
  std::string sealed(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + text.size() +
                         crypto_aead_xchacha20poly1305_ietf_ABYTES,
                     '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  // A new random nonce for every call; repeating one under the same key would break the
  // encryption. At 24 bytes, chance repeats are negligible.
  randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
  unsigned long long length = 0;
  const std::string bound = BoundContext(accessHash, context);
  crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &length,
                                             reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                             reinterpret_cast<const unsigned char*>(bound.data()), bound.size(),
                                             nullptr, nonce, key.data());
  sodium_memzero(key.data(), key.size());
  std::string out(Mark.size() + sodium_base64_ENCODED_LEN(sealed.size(), Base64Variant), '\0');
  out.replace(0, Mark.size(), Mark);
  sodium_bin2base64(out.data() + Mark.size(), out.size() - Mark.size(),
                    reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size(), Base64Variant);
  // The encoded length counts a closing zero, which is cut off here.
  out.resize(Mark.size() + std::char_traits<char>::length(out.data() + Mark.size()));
  return out;
}

namespace {

bool Decrypt(const TKey& key, const std::string& context, const std::string& stored, std::string& text) {
  text.clear();
  if (!IOBodrelIsEncryptedText(stored) || !SodiumReady()) return false;
  const size_t encoded = stored.size() - Mark.size();
  // Four characters hold three bytes, and the extra one covers the rounding: 54 characters give
  // room for 41 bytes, of which 40 are filled.
  std::string sealed(encoded * 3 / 4 + 1, '\0');
  size_t length = 0;
  // With no end pointer given, any character left undecoded fails the line. The length test keeps
  // the subtractions below from wrapping around.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(sealed.data()), sealed.size(), stored.data() + Mark.size(),
                        encoded, nullptr, &length, nullptr, Base64Variant) != 0 ||
      length < crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES) {
    return false;
  }
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
  const size_t cipherLength = length - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  text.resize(cipherLength - crypto_aead_xchacha20poly1305_ietf_ABYTES);
  unsigned long long plainLength = 0;
  const bool opened =
      crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(text.data()), &plainLength, nullptr,
          nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, cipherLength,
          reinterpret_cast<const unsigned char*>(context.data()), context.size(), nonce, key.data()) == 0;
  if (!opened) text.clear();
  return opened;
}

}  // namespace

bool IOBodrelDecryptText(const std::string& accessHash, const std::string& context, const std::string& stored,
                         std::string& text) {
  TKey key;
  if (!FindKey(accessHash, key)) {
    text.clear();
    return false;
  }
  // The second try is for lines bound to their place alone. Decrypt empties text at its start, so
  // nothing of the first try remains.
  const bool opened =
      Decrypt(key, BoundContext(accessHash, context), stored, text) || Decrypt(key, context, stored, text);
  sodium_memzero(key.data(), key.size());
  return opened;
}

namespace {

std::string HexOf(crypto_generichash_state& state) {
  std::array<unsigned char, crypto_generichash_BYTES> hash{};
  crypto_generichash_final(&state, hash.data(), hash.size());
  // sodium_bin2hex also writes a closing zero: 32 bytes need 65 characters, and the last is
  // dropped.
  std::string hex(hash.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
  hex.pop_back();
  return hex;
}

// A file as the program left it: any write or rename moves its change time.
struct TKnownHash {
  std::string File;
  struct stat Stat {};
  std::string Hash;
};
std::mutex KnownMutex;
// Only one file is remembered; noting another replaces it.
TKnownHash Known;

}  // namespace

// The hash is taken on a thread of its own while the writer goes on making
// the next blocks: hashing a large bodrel takes about as long as writing it.
struct TFileHasher::TState {
  // Touched by the worker without the mutex, so others may use it only before the thread starts or
  // after it is joined.
  crypto_generichash_state Hash;
  std::mutex Mutex;
  std::condition_variable Ready;
  std::deque<std::string> Blocks;
  bool Done = false;
  std::thread Worker;

  void Run() {
    for (;;) {
      std::string block;
      {
        std::unique_lock<std::mutex> lock(Mutex);
        Ready.wait(lock, [this] { return Done || !Blocks.empty(); });
        // Empty after the wait means Done is set, so blocks still queued are hashed before the
        // thread ends.
        if (Blocks.empty()) return;
        block = std::move(Blocks.front());
        Blocks.pop_front();
      }
      crypto_generichash_update(&Hash, reinterpret_cast<const unsigned char*>(block.data()), block.size());
    }
  }
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(Mutex);
      Done = true;
    }
    Ready.notify_one();
    // Hex and the destructor both come here; after the first join the thread is no longer
    // joinable.
    if (Worker.joinable()) Worker.join();
  }
};

TFileHasher::TFileHasher() : state_(new TState) {
  SodiumReady();
  crypto_generichash_init(&state_->Hash, nullptr, 0, crypto_generichash_BYTES);
  // Started last, since the worker uses the hash state at once.
  state_->Worker = std::thread([state = state_] { state->Run(); });
}

TFileHasher::~TFileHasher() {
  state_->Finish();
  delete state_;
}

void TFileHasher::Add(const char* bytes, size_t size) {
  {
    std::lock_guard<std::mutex> lock(state_->Mutex);
    // The bytes are copied, so the caller may reuse its buffer straight away.
    state_->Blocks.emplace_back(bytes, size);
  }
  state_->Ready.notify_one();
}

std::string TFileHasher::Hex() {
  state_->Finish();
  return HexOf(state_->Hash);
}

void IOBodrelNoteFileHash(const std::string& file, const std::string& hash) {
  std::lock_guard<std::mutex> lock(KnownMutex);
  // Dropped first, so that an empty hash or a failed lstat leaves nothing noted.
  Known = TKnownHash();
  struct stat st {};
  if (hash.empty() || PosixLstat(file, st) != 0) return;
  Known = TKnownHash{file, st, hash};
}

std::string IOBodrelKnownFileHash(const std::string& file) {
  {
    std::lock_guard<std::mutex> lock(KnownMutex);
    struct stat st {};
    // Names are compared as text, so another spelling of the same path is read afresh.
    if (!Known.File.empty() && Known.File == file && PosixLstat(file, st) == 0 && PosixSameFileState(st, Known.Stat)) {
      return Known.Hash;
    }
  }
  return IOBodrelFileHash(file);
}

std::string IOBodrelFileHash(const std::string& file) {
  if (!SodiumReady()) return std::string();
  const int fd = PosixOpenRegular(file, O_NOFOLLOW);
  if (fd < 0) return std::string();
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
  std::string block(size_t(1) << 20, '\0');
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(block.data()), size_t(n));
  }
  ::close(fd);
  std::string hex = HexOf(state);
  // After a read error the digest covers only part of the file, so it is withheld.
  return ok ? hex : std::string();
}

}  // namespace drovel

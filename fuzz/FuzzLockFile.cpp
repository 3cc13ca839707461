// Arbitrary bytes as the lock file beside a bodrel: the open reads a few
// hundred bytes at most, shows nothing but printable text, asks or takes it
// over, and leaves a lock of its own; the holder's text parses or does not,
// never more.
#include <sys/stat.h>

#include <cstdint>
#include <memory>

#include "bodrel/BodrelIO.h"
#include "common/Logger.h"
#include "common/TextFiles.h"
#include "FuzzSupport.h"

using namespace drovel;

namespace {

// The longest question the open may show about a lock.
class TCheckedAnswers : public fuzz::TAnswerAtOnce {
 public:
  TDialogAnswer Present(const TDialogRequest& request) override {
    if (request.Text.size() > 2000) fuzz::Broken("a lock's text was shown whole");
    for (char c : request.Text) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (u < 32 && c != '\r' && c != '\n') fuzz::Broken("a control byte of the lock reached a dialog");
    }
    return TAnswerAtOnce::Present(request);
  }
};

const std::string Bodrel = fuzz::Folder() + "Home.bxt";
const std::string Lock = fuzz::Folder() + "Home.lok";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  ConfirmSetPresenter(std::make_shared<TCheckedAnswers>());
  const TStrList header{IOBodrelFieldHeaderLine()}, none;
  std::vector<TListOut> lists = BodrelFileLists(BodrelMagic, header, {&none, &none, &none, &none, &none, &none});
  lists.push_back(TListOut{std::string(), &none});
  if (!Str8ListsSaveToFile(Bodrel, 8, lists, std::string(), std::string())) fuzz::Broken("no bodrel to lock");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TLockHolder holder;
  if (IOBodrelParseLockText(bytes, holder) && (holder.Host.empty() || holder.Process < 0)) {
    fuzz::Broken("a lock parsed without its machine or with a negative process");
  }
  std::string read;
  FileDeleteIfExists(Lock);
  fuzz::WriteBytes(Lock, bytes.data(), bytes.size());
  if (IOBodrelReadLock(Lock, read) != TLockRead::Held || read.size() > 512 || read != bytes.substr(0, 512)) {
    fuzz::Broken("a lock was not read as its first bytes");
  }
  FileDeleteIfExists(LogFileName());

  if (!BodrelUserOpenBodrel(Bodrel)) fuzz::Broken("a lock answered with OK stopped the open");
  struct stat st {};
  if (::lstat(Lock.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) fuzz::Broken("no lock of its own after the open");
  std::string own;
  FileReadBytes(Lock, own);
  if (own != IOBodrelLockText(IOBodrelLockSelf())) fuzz::Broken("the lock is not this session's");
  if (!IOBodrelClose()) fuzz::Broken("the close failed");
  return 0;
}

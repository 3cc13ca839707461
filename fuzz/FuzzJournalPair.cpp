// Arbitrary bytes as the unfinished save beside a bodrel, plain or with an
// access password: the log's journal ("Prewrite <log>") and the bodrel's
// copy ("Prewrite <bodrel>"), each raw or the program's own with bytes of
// the input written over it, the copy sometimes another user's. The open
// completes a save only with the program's own copy of its own user: the
// bodrel is afterwards as it was, or exactly that copy.
//
// The first byte chooses: bit 0 the protected bodrel, bit 1 the copy is
// another user's, bit 2 the journal is the program's own with the input
// written over it (else the input's own bytes), bit 3 the copy is the
// program's own (else the input's bytes). Then two bytes of length and the
// journal's part, then the copy's part.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include "bodrel/BodrelCipher.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/PosixFile.h"
#include "common/TextFiles.h"
#include "FuzzSupport.h"
#include "racks/RacksInstall.h"

using namespace drovel;

namespace {

// What a save of one take-out left, stopped once its entries were
// journaled.
struct TCommit {
  std::string Bodrel, Log, Journal, Copy;
};
TCommit Commits[2];

std::string BodrelFile() { return fuzz::Folder() + "input.bxt"; }
std::string LogFile() { return fuzz::Folder() + "input.log"; }
std::string JournalFile() { return fuzz::Folder() + "Prewrite input.log"; }
std::string CopyFile() { return fuzz::Folder() + "Prewrite input.bxt"; }



TCommit MakeCommit(bool sealed) {
  fuzz::RemoveInputFiles();
  fuzz::WriteThreeWines(BodrelFile());
  fuzz::ForgetBodrelAndLog();
  if (!BodrelUserOpenBodrel(BodrelFile())) fuzz::Broken("the seed bodrel did not open");
  if (sealed && !IOBodrelSetAccessPassword("Fuzz Password 1")) fuzz::Broken("no password");
  fuzz::SetBottles(1, 4);
  if (!IOBodrelSave(true)) fuzz::Broken("the first save failed");
  fuzz::SetBottles(2, 5);
  TCommit commit;
  FileCommitStepHook = [&](const std::string& step) {
    if (step != "entries journaled") return;
    commit = {fuzz::ReadBack(BodrelFile()), fuzz::ReadBack(LogFile()), fuzz::ReadBack(JournalFile()),
              fuzz::ReadBack(CopyFile())};
  };
  if (!IOBodrelSave(true)) fuzz::Broken("the second save failed");
  FileCommitStepHook = nullptr;
  if (commit.Journal.empty() || commit.Copy.empty()) fuzz::Broken("no journaled step");
  BodrelChanged = false;
  IOBodrelClose();
  return commit;
}

std::string TakePart(const uint8_t*& data, size_t& size) {
  size_t length = size >= 2 ? (size_t(data[0]) | size_t(data[1]) << 8) : 0;
  const size_t skip = std::min<size_t>(size, 2);
  data += skip;
  size -= skip;
  if (length > size) length = size;
  std::string part(reinterpret_cast<const char*>(data), length);
  data += length;
  size -= length;
  return part;
}

// The program's own bytes with the input's written over them: two bytes of
// place, then the bytes.
std::string Overwritten(std::string bytes, const std::string& part) {
  if (part.size() < 2 || bytes.empty()) return bytes;
  const size_t at = (size_t(uint8_t(part[0])) | size_t(uint8_t(part[1])) << 8) % bytes.size();
  const std::string over = part.substr(2);
  bytes.replace(at, std::min(over.size(), bytes.size() - at), over.substr(0, bytes.size() - at));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartStorage(argc, argv);
  RacksInstallSlots();
  Commits[0] = MakeCommit(false);
  Commits[1] = MakeCommit(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  ++data;
  --size;
  const TCommit& real = Commits[flags & 1];
  const std::string journalPart = TakePart(data, size);
  const std::string copyPart(reinterpret_cast<const char*>(data), size);
  const std::string journal = (flags & 4) ? Overwritten(real.Journal, journalPart) : journalPart;
  const std::string copy = (flags & 8) ? real.Copy : copyPart;
  const bool foreign = (flags & 2) != 0;

  fuzz::ForgetBodrelAndLog();
  fuzz::RemoveInputFiles();
  fuzz::WriteBytes(BodrelFile(), real.Bodrel.data(), real.Bodrel.size());
  fuzz::WriteBytes(LogFile(), real.Log.data(), real.Log.size());
  fuzz::WriteBytes(JournalFile(), journal.data(), journal.size());
  fuzz::WriteBytes(CopyFile(), copy.data(), copy.size());
  const std::string copyFile = CopyFile();
  PosixOwnerSeam = [foreign, copyFile](const std::string& path, uid_t owner) {
    return foreign && path == copyFile ? owner + 1 : owner;
  };

  TBodrel work;
  IOBodrelEnsureOpen(BodrelFile(), work, false);
  PosixOwnerSeam = nullptr;
  const std::string after = fuzz::ReadBack(BodrelFile());
  if (after != real.Bodrel && after != real.Copy) fuzz::Broken("bytes the program did not write took the bodrel's place");
  if (after == real.Copy && (foreign || copy != real.Copy)) fuzz::Broken("a copy of another's took the bodrel's place");
  return 0;
}

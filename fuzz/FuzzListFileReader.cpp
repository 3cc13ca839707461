// The list-file reader on arbitrary bytes: every slot layout, both entity
// modes, the block reader and the buffered line reader.
#include <cstdint>

#include "common/DoConfirm.h"
#include "FuzzSupport.h"
#include "common/ListFile.h"

using namespace drovel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ConfirmSetPresenter(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string file = fuzz::Folder() + "input.bxt";
  fuzz::WriteBytes(file, reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string names[8];
  TStrList lists[8];
  std::vector<TListIn> wanted;
  for (int k = 0; k < 8; ++k) {
    // Bits of the first byte choose which slots have a name line.
    names[k] = (flags >> (k % 8)) & 1 ? std::string() : StrListNoName;
    wanted.push_back(TListIn{&names[k], (k % 3 == 2) ? nullptr : &lists[k]});
  }
  std::string textName = "x", text, name1;
  StrListLoad(file, wanted, &textName, &text, flags & 0x10, flags & 0x20, flags & 0x40, &name1);

  TStrList single;
  StrListLoadSingle(file, single);

  TByteFile block(file);
  std::string line;
  size_t guard = 0;
  while (StrListReadLine(block, line, flags & 1) && ++guard <= size + 1) {
  }
  if (guard > size + 1) fuzz::Broken("more lines than bytes");

  TByteFile buffered(file);
  TStrBuffer buffer;
  guard = 0;
  while (buffer.BufReadLn(buffered, line, flags & 2) && ++guard <= size + 1) {
  }
  if (guard > size + 1) fuzz::Broken("more buffered lines than bytes");
  return 0;
}

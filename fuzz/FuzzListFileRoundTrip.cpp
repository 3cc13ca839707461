// Lines and a free text of any bytes written to a list file read back in
// their stored form: what the writer writes, the reader gives back.
#include <cstdint>

#include "common/DoConfirm.h"
#include "../tests/common/ListFileOracle.h"
#include "FuzzSupport.h"
#include "common/ListFile.h"
#include "common/Utils.h"

using namespace drovel;

using test::StoredForm;
using test::TextReadBack;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ConfirmSetPresenter(nullptr);
  TempFolder = fuzz::Folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Before the first byte 0x1E: the lines, split at byte 0; after it: the text.
  size_t mark = input.find('\x1E');
  std::string text = mark == std::string::npos ? std::string() : input.substr(mark + 1);
  std::string body = input.substr(0, mark);
  TStrList lines;
  size_t start = 0;
  for (size_t zero; (zero = body.find('\0', start)) != std::string::npos; start = zero + 1) {
    lines.push_back(body.substr(start, zero - start));
  }
  lines.push_back(body.substr(start));
  TStrList after{"after"};

  const std::string file = fuzz::Folder() + "Round Trip.bxt";
  if (!Str8ListsSaveToFile(file, 8, {{"Lines", &lines}, {"After", &after}}, "Config", text)) {
    fuzz::Broken("write failed");
  }
  std::string n1, n2, textName = "?", readText;
  TStrList r1, r2;
  StrListLoad(file, {{&n1, &r1}, {&n2, &r2}}, &textName, &readText, flags & 1, false, false);
  if (n1 != "Lines" || n2 != "After" || r2 != after || textName != "Config") fuzz::Broken("sections moved");
  if (r1.size() != lines.size()) fuzz::Broken("line count");
  for (size_t i = 0; i < lines.size(); ++i) {
    if (r1[i] != StoredForm(lines[i])) fuzz::Broken("line changed");
  }
  if (readText != TextReadBack(text)) {
    for (unsigned char c : readText) std::fprintf(stderr, "%02X ", c);
    std::fprintf(stderr, "\n");
    for (unsigned char c : TextReadBack(text)) std::fprintf(stderr, "%02X ", c);
    std::fprintf(stderr, "\n");
    fuzz::Broken("text changed");
  }
  return 0;
}

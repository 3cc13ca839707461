// Decoding the stored form of a line, and encoding then decoding.
#include <cstdint>

#include "FuzzSupport.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"

using namespace drovel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string decoded = StrDecodeLine(text);
  if (decoded.size() > text.size()) fuzz::Broken("decoding made the text longer");
  std::string inPlace = text;
  StrDecodeLineInPlace(inPlace);
  if (inPlace != decoded) fuzz::Broken("in place differs");

  std::string encoded = StrEncodeLine(text);
  for (char c : encoded) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u >= 128) fuzz::Broken("encoded text holds a raw byte");
  }
  // Without "&" and backslashes the stored form decodes to the text itself.
  if (text.find('&') == std::string::npos && text.find('\\') == std::string::npos &&
      StrDecodeLine(encoded) != text) {
    fuzz::Broken("encode then decode");
  }
  TStrList list{text};
  StrListEncodeAll(list);
  return 0;
}

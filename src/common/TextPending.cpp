/*
 * Undoes list-file escapes in two passes, numbers first and doubled backslashes second, and cuts a
 * marked section out of a text. The order matters: backslashes written as numbers are also halved,
 * so "&#92;&#92;" gives one backslash.
 */
#include "TextPending.h"

#include <cctype>

namespace drovel {

std::string StrDecodeLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  if (text.find('&') != std::string::npos && text != "&") {
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '&' && i + 2 < text.size() && text[i + 1] == '#' &&
          std::isdigit(static_cast<unsigned char>(text[i + 2]))) {
        size_t j = i + 2;
        unsigned code = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
          // Reducing at each digit gives the same result as reducing the whole number, and long
          // digit runs cannot overflow: "&#321;" goes 3, 32, 65 and gives "A".
          code = (code * 10 + unsigned(text[j] - '0')) % 256;
          ++j;
        }
        out.push_back(char(code));
        // The high bit is ignored, so byte 0xBB is dropped like ";" (0x3B).
        if (j < text.size() && (static_cast<unsigned char>(text[j]) & 0x7F) == ';') ++j;
        i = j - 1;
      } else {
        out.push_back(text[i]);
      }
    }
  } else {
    out = text;
  }
  std::string result;
  result.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    result.push_back(out[i]);
    if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] == '\\') ++i;
  }
  return result;
}

std::string StrCutSection(const std::string& text, const std::string& startText, const std::string& endText) {
  if (startText.empty() || endText.empty()) return text;
  size_t start = text.find(startText);
  if (start == std::string::npos) return text;
  // The search begins behind the start text, so an end text that equals it needs a second
  // occurrence.
  size_t end = text.find(endText, start + startText.size());
  if (end == std::string::npos) return text;
  return text.substr(0, start) + text.substr(end + endText.size());
}

}  // namespace drovel

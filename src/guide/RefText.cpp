/*
 * Squeezes blanks and encodes bytes so that names compare alike, and looks names up ignoring case.
 */
#include "guide/RefText.h"

#include <cstdio>

#include "common/Usefull.h"

namespace drovel {

std::string RefSingleBlanks(std::string text) {
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Kept characters move down within the same string; out never passes i, so nothing unread is
    // overwritten.
    if (text[i] == ' ' && out > 0 && text[out - 1] == ' ') continue;
    text[out++] = text[i];
  }
  text.resize(out);
  return text;
}

std::string RefStored(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 128) {
      out.push_back(c);
      continue;
    }
    char entity[8];
    // A byte needs at most three digits, so an entity takes six characters and the closing zero:
    // byte 233 gives "&#233;".
    std::snprintf(entity, sizeof entity, "&#%03u;", unsigned(u));
    out += entity;
  }
  return out;
}

bool RefHoldsAny(const std::string& text, std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (StrFindText(text, part) != std::string::npos) return true;
  }
  return false;
}

int RefLineOf(const TStrList& list, const std::string& text) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (StrSameText(list[i], text)) return int(i);
  }
  return -1;
}

}  // namespace drovel

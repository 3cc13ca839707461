#pragma once
// What the list-file reader must give back for what the writer was given,
// worked out independently of both; shared by the tests and the fuzz target.
#include <cstdio>
#include <string>

namespace drovel::test {

// The stored form that reading gives back for a line held in memory.
inline std::string StoredForm(const std::string& line) {
  if (line == "EOF") return "&#069;OF";
  std::string out;
  for (char c : line) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u >= 128) {
      char entity[8];
      std::snprintf(entity, sizeof entity, "&#%03u;", u);
      out += entity;
    } else if (c == '+') {
      out += "&#43;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The free text as reading gives it back: every line ended by CR LF, a line
// "EOF" in its stored form.
inline std::string TextReadBack(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    out += (piece == "EOF" ? std::string("&#069;OF") : piece) + "\r\n";
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return out;
}

}  // namespace drovel::test

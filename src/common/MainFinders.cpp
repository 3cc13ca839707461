// Finding the web and e-mail addresses written inside a note text.
#include <algorithm>

#include "common/Main.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// The top-level domains a web address may end in: country codes first,
// then the generic names.
constexpr const char* TopLevelDomains[] = {
    "ac", "ad", "ae", "af", "ag", "ai", "al", "am", "an", "ao", "aq", "ar", "as", "at", "au", "aw", "ax", "az",
    "ba", "bb", "bd", "be", "bf", "bg", "bh", "bi", "bj", "bm", "bn", "bo", "br", "bs", "bt", "bv", "bw", "by",
    "bz", "ca", "cc", "cd", "cf", "cg", "ch", "ci", "ck", "cl", "cm", "cn", "co", "cr", "cu", "cv", "cx", "cy",
    "cz", "de", "dj", "dk", "dm", "do", "dz", "ec", "ee", "eg", "eh", "er", "es", "et", "eu", "fi", "fj", "fk",
    "fm", "fo", "fr", "ga", "gb", "gd", "ge", "gf", "gg", "gh", "gi", "gl", "gm", "gn", "gp", "gq", "gr", "gs",
    "gt", "gu", "gw", "gy", "hk", "hm", "hn", "hr", "ht", "hu", "id", "ie", "il", "im", "in", "io", "iq", "ir",
    "is", "it", "je", "jm", "jo", "jp", "ke", "kg", "kh", "ki", "km", "kn", "kp", "kr", "kw", "ky", "kz", "la",
    "lb", "lc", "li", "lk", "lr", "ls", "lt", "lu", "lv", "ly", "ma", "mc", "md", "me", "mg", "mh", "mk", "ml",
    "mm", "mn", "mo", "mp", "mq", "mr", "ms", "mt", "mu", "mv", "mw", "mx", "my", "mz", "na", "nc", "ne", "nf",
    "ng", "ni", "nl", "no", "np", "nr", "nu", "nz", "om", "pa", "pe", "pf", "pg", "ph", "pk", "pl", "pm", "pn",
    "pr", "ps", "pt", "pw", "py", "qa", "re", "ro", "rs", "ru", "rw", "sa", "sb", "sc", "sd", "se", "sg", "sh",
    "si", "sj", "sk", "sl", "sm", "sn", "so", "sr", "st", "su", "sv", "sy", "sz", "tc", "td", "tf", "tg", "th",
    "tj", "tk", "tl", "tm", "tn", "to", "tp", "tr", "tt", "tv", "tw", "tz", "ua", "ug", "uk", "um", "us", "uy",
    "uz", "va", "vc", "ve", "vg", "vi", "vn", "vu", "wf", "ws", "ye", "yt", "yu", "za", "zm", "zw", "biz", "com",
    "edu", "gov", "int", "mil", "net", "org", "info", "name"};

constexpr const char* FileToken = "file://";

// Punctuation is no break, so a comma typed right after an address stays part of the word.
bool WordBreak(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// Looks through the whole text, not just the word that is returned later.
bool HasListedDomain(const std::string& text) {
  for (const char* name : TopLevelDomains)
    if (StrFindText(text, std::string(".") + name) != std::string::npos) return true;
  return false;
}

// The word around the token's first occurrence and where it starts;
// npos when there is none.
size_t WordWith(const std::string& token, const std::string& text, std::string& word) {
  word.clear();
  const std::string wanted = StrFindText(token, FileToken) != std::string::npos ? FileToken : token;
  const bool file = wanted == FileToken;
  // An empty token finds nothing, and a text without a dot is turned away before the domain table
  // is walked.
  if (wanted.empty() || (!file && text.find('.') == std::string::npos)) return std::string::npos;
  if (!file && !HasListedDomain(text)) return std::string::npos;
  const size_t at = StrFindText(text, wanted);
  if (at == std::string::npos) return std::string::npos;
  size_t start = at;
  while (start > 0 && !WordBreak(text[start - 1])) --start;
  size_t end = at;
  while (end < text.size() && !WordBreak(text[end])) ++end;
  word = text.substr(start, end - start);
  return start;
}

}  // namespace

// The word is cleared at the start of the search, so a failed one returns an empty text and the
// position can be ignored.
std::string MainFindWordWith(const std::string& token, const std::string& text) {
  std::string word;
  WordWith(token, text, word);
  return word;
}

std::string MainFindWebAddress(const std::string& text) {
  std::string web, file;
  const size_t webAt = WordWith("www.", text, web);
  const size_t fileAt = WordWith(FileToken, text, file);
  // The earlier word wins. npos is the largest size_t, so a missing one loses to one that was
  // found; with both missing, web is returned empty.
  return fileAt < webAt ? file : web;
}

std::string MainFindEmailAddress(const std::string& text) { return MainFindWordWith("@", text); }

std::string MainWordAt(const std::string& text, int position) {
  if (text.empty()) return std::string();
  // Testing for 1 or less first keeps a negative position from becoming a huge index in the cast;
  // a position past the end means the last character.
  size_t at = position <= 1 ? 0 : std::min(static_cast<size_t>(position) - 1, text.size() - 1);
  // Starting one past the position includes its own character in the look back. On a blank, start
  // stays put and the next word is taken: in "ab cd", position 2 gives "ab" and position 3 gives
  // "cd".
  size_t start = at + 1;
  while (start > 0 && !WordBreak(text[start - 1])) --start;
  // Runs from start, not from at: on a blank, at would stop at once, below start, and the length
  // would wrap around.
  size_t end = start;
  while (end < text.size() && !WordBreak(text[end])) ++end;
  return text.substr(start, end - start);
}

}  // namespace drovel

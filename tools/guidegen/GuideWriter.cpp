/*
 * Turns wine records, vintage entries and texts into the bytes of the guide files. A record goes
 * through PackRecord to its fixed 40 bytes and from there to CompressRecord, which leaves out the
 * zero bytes. Text first takes its stored form and then a line form, either plain through
 * ListFileLine or scrambled through ScrambledListLine. The functions share no state, so they can
 * be called in any order.
 */
#include "GuideWriter.h"

#include <cstring>
#include <stdexcept>

#include "common/Usefull.h"

namespace drovel::guidegen {

namespace {

template <typename T>
void Put(TRecordBytes& b, int at, T value, int width = sizeof(T)) {
  // The raw bits pass through v, so a float is stored bit for bit, and the shifts write the low
  // byte first. The copy into the low end of v relies on a little-endian host. A width below the
  // type's size drops the upper bytes.
  uint64_t v = 0;
  std::memcpy(&v, &value, sizeof(T));
  for (int i = 0; i < width; ++i) b[size_t(at + i)] = uint8_t(v >> (8 * i));
}

std::string Entity(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "&#%03u;", unsigned(c));
  return text;
}

}  // namespace

TRecordBytes PackRecord(const TGuideRecord& r) {
  // Both numbers are packed with a width of three bytes, which would cut off the top byte without
  // notice.
  if (r.Consensus > 0xFFFFFF || r.WineID > 0xFFFFFF) throw std::out_of_range("24-bit number too large");
  TRecordBytes b{};
  Put(b, 0, r.Winery);
  Put(b, 2, r.Label);
  Put(b, 4, r.Variety);
  Put(b, 6, r.VintageIndex);
  Put(b, 10, r.VintageCount);
  Put(b, 11, r.GuideVintage);
  Put(b, 12, r.Rating);
  Put(b, 13, r.TypeBits);
  Put(b, 14, r.Value);
  Put(b, 18, r.NotesPosition);
  Put(b, 22, r.GuideMerit);
  Put(b, 23, r.ValueYear);
  Put(b, 24, r.Mr);
  Put(b, 25, r.Spectator);
  Put(b, 26, r.Calden);
  Put(b, 27, r.Morvik);
  Put(b, 28, r.Barcode);
  Put(b, 30, r.KvlID);
  Put(b, 34, r.Consensus, 3);
  Put(b, 37, r.WineID, 3);
  return b;
}

// Bit i % 8 of mask byte i / 8 says that byte i is present. A record with only Winery = 300 packs
// to 2C 01 and 38 zeros, so it gives the masks 03 00 00 00 00 and then 2C 01, seven bytes in all.
std::string CompressRecord(const TRecordBytes& bytes) {
  std::string masks(5, '\0'), data;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 0) continue;
    masks[i / 8] = char(uint8_t(masks[i / 8]) | (1u << (i % 8)));
    data.push_back(char(bytes[i]));
  }
  return masks + data;
}

std::string VintageMapHeader(int guideYear) {
  return std::string{char(int8_t(guideYear - 2000)), char(4), char(9), char(0)};
}

std::string VintageEntryBytes(const TVintageEntry& e) {
  // A larger rating would run into the top bit, which marks the first entry.
  if (e.Rating > 127) throw std::out_of_range("a rating has seven bits");
  return std::string{char(e.Vintage), char(e.Best), char(e.Merit), char(e.Rating | (e.First ? 0x80 : 0))};
}

std::string StoredForm(const std::string& text) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\') out += "\\\\";
    else if (u < 32 || u >= 128) out += Entity(u);
    else out.push_back(c);
  }
  return out;
}

// The line "EOF" is re-spelled so that it does not end the list. Backslashes are doubled a second
// time here, so one in the original text becomes four. "&" passes unchanged, which keeps the
// entities made by StoredForm whole.
std::string ListFileLine(const std::string& stored) {
  if (stored == "EOF") return "&#069;OF\r\n";
  std::string out;
  if (!stored.empty() && (stored[0] == '?' || stored[0] == '!' || stored.size() == 1)) out.push_back('?');
  for (char c : stored) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\') out += "\\\\";
    else if (c == '+') out += "&#43;";
    else if (u < 32 || u >= 128) out += Entity(u);
    else out.push_back(c);
  }
  return out + "\r\n";
}

std::string ListFile(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += ListFileLine(StoredForm(t));
  return out;
}

std::string ScrambledListLine(const std::string& text) { return EscapedListLine(StrScramble(StoredForm(text))); }

std::string EscapedListLine(const std::string& bytes) {
  if (bytes == "EOF") throw std::invalid_argument("a line reads as the end of the list");
  std::string out;
  if (!bytes.empty() && (bytes[0] == '?' || bytes[0] == '!' || bytes.size() == 1)) out.push_back('?');
  for (char c : bytes) {
    // "\" takes the next byte as it is, whatever it is.
    if (c == '\\' || c == '+' || c == '&') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\r\n";
}

// Quotes inside a quoted item are doubled: say "hi" becomes "say ""hi""".
std::string CsvItem(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

// Numbers 9 to 127 take one byte with the top bit set, which leaves 80 to 88 (hex) for codes. Up
// to 32758, n + 9 is stored high byte first and at most 7FFF, so the first byte stays below 80:
// 128 gives 00 89. From 32759 the code 88 leads two bytes, up to 98294.
std::string WordCode(int n) {
  if (n <= 8) throw std::out_of_range("words 0 to 8 are codes");
  if (n < 128) return std::string(1, char(0x80 | n));
  if (n <= 32758) return std::string{char((n + 9) >> 8), char((n + 9) & 0xFF)};
  const int rest = n - 32759;
  if (rest > 0xFFFF) throw std::out_of_range("word number too large");
  return std::string{char(0x88), char(rest >> 8), char(rest & 0xFF)};
}

std::string EndCode() { return std::string(1, char(0x80)); }

std::string PlainCode(const std::string& bytes) {
  if (bytes.find('\0') != std::string::npos) throw std::invalid_argument("plain bytes end at a zero byte");
  return std::string(1, char(0x82)) + bytes + std::string(1, '\0');
}

// The position is stored high byte first, unlike the numbers of a record: 70000 gives 86, the
// count, then 01 11 70.
std::string InsertCode(uint32_t position, uint8_t count) {
  if (count == 0) throw std::invalid_argument("an insert of nothing");
  if (position < 65536) return std::string{char(0x87), char(count), char(position >> 8), char(position & 0xFF)};
  if (position > 0xFFFFFF) throw std::out_of_range("insert position too large");
  return std::string{char(0x86), char(count), char(position >> 16), char((position >> 8) & 0xFF), char(position & 0xFF)};
}

std::string DictionaryLine(const std::string& word) {
  std::string out;
  for (char c : word) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"') out.push_back('#');
    else if (c == '\'') out.push_back(';');
    else if (c == '@') out += "!EA";
    else if (c == '\\' || c == '#' || c == ';' || c == '!' || c == '~' || c == '&' || c == '\r' || c == '\n')
      throw std::invalid_argument("no generated word holds " + std::string(1, c));
    else if (u >= 128) out += Entity(u);
    else out.push_back(c);
  }
  if (out.empty() || out == "/@") throw std::invalid_argument("an empty word");
  return out;
}

// Needs at least twelve digits. Weights alternate 1 and 3 from the left: 123456789012 sums to 26 +
// 3 * 22 = 92, so the digit is 8. The outer % 10 turns a 10 into 0.
char Ean13CheckDigit(const std::string& digits) {
  int sum = 0;
  for (size_t i = 0; i < 12; ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
  return char('0' + (10 - sum % 10) % 10);
}

}  // namespace drovel::guidegen

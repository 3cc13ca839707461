#pragma once
// The byte and text forms of the wine-guide files, written by code of the
// generator's own: none of the program's readers or writers is used here,
// so that the readers are tested against an independent writer. Only the
// winery-name scrambler is shared, since both sides must use the same one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace drovel::guidegen {

// One wine of "wine.ref" before it is packed (little-endian, 40 bytes).
struct TGuideRecord {
  uint16_t Winery = 0, Label = 0, Variety = 0;
  int32_t VintageIndex = 0;
  uint8_t VintageCount = 0;
  int8_t GuideVintage = 0;
  uint8_t Rating = 0, TypeBits = 0;
  float Value = 0;
  int32_t NotesPosition = 0;
  uint8_t GuideMerit = 0;
  int8_t ValueYear = 0;
  uint8_t Mr = 0, Spectator = 0, Calden = 0, Morvik = 0;
  uint16_t Barcode = 0;
  uint32_t KvlID = 0;
  uint32_t Consensus = 0;  // 24 bits
  uint32_t WineID = 0;     // 24 bits
};

using TRecordBytes = std::array<uint8_t, 40>;
TRecordBytes PackRecord(const TGuideRecord& record);
// Five mask bytes, then the record's non-zero bytes in order.
std::string CompressRecord(const TRecordBytes& bytes);

// One vintage-map entry: year byte, best-year byte (-127 or -128: the
// previous distance), merit (0: the previous), rating (7 bits) with the top
// bit on a wine's first entry.
struct TVintageEntry {
  int8_t Vintage = 0;
  int8_t Best = -127;
  uint8_t Merit = 0;
  uint8_t Rating = 0;
  bool First = false;
};
std::string VintageMapHeader(int guideYear);
std::string VintageEntryBytes(const TVintageEntry& entry);

// The stored form of a Windows-1252 text: "\" doubled, bytes below 32 and
// from 128 up as "&#nnn;".
std::string StoredForm(const std::string& text);
// A stored-form line as a list file holds it, with its CR LF.
std::string ListFileLine(const std::string& stored);
// A whole single-list file of texts.
std::string ListFile(const std::vector<std::string>& texts);
// A line of "winy1.dat": the stored form scrambled, escaped so that a
// reader gives back exactly the scrambled bytes.
std::string ScrambledListLine(const std::string& text);
// A list-file line that the reader gives back as exactly these bytes
// (printable ones).
std::string EscapedListLine(const std::string& bytes);
// A CSV item, quoted when it holds a comma or a quote.
std::string CsvItem(const std::string& text);

// Coded texts of "wine.hxt".
std::string WordCode(int number);
std::string EndCode();
// Plain bytes up to the end of the text.
std::string PlainCode(const std::string& bytes);
// An insert of the coded text at a position: code 7 below 65,536, else 6.
std::string InsertCode(uint32_t position, uint8_t count = 255);
// A dictionary line of "word.dat" for a word (its blank is implied).
std::string DictionaryLine(const std::string& word);

// EAN-13 check digit of twelve digits.
char Ean13CheckDigit(const std::string& twelveDigits);

}  // namespace drovel::guidegen

/*
 * Reads winery details and notes from a coded text file held in memory, where most words are
 * numbers into a per-country dictionary. A winery's name leads to a position in the file; a
 * heading, a bit mask and the items follow there one after another. One open file, one dictionary
 * and one winery's details are shared by the functions here, so a read for another winery replaces
 * what the last one left. RefDetailsReset drops all of that state together.
 */
#include "guide/RefDetails.h"

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "guide/RefClean.h"
#include "guide/RefFind.h"
#include "guide/RefLists.h"
#include "guide/RefRegions.h"

namespace drovel {

namespace {

// Codes of a coded text.
constexpr int CodeEnd = 0, CodeLineEnd = 1, CodePlain = 2, CodeInsertLong = 6, CodeInsertShort = 7,
              CodeHighWord = 8;
// The two-byte form in ReadCode ends at 127 * 256 + 255 - 9 = 32758, so the words reached through
// CodeHighWord go on from 32759.
constexpr int HighWordBase = 32759;
// Inserts and back references can lead to themselves; these limits end such loops.
constexpr int InsertDepthLimit = 10;
constexpr int BackReferenceDepthLimit = 10;
// What one read may do at most, inserts included: a details file is
// small, and a damaged one must not keep the reader busy.
constexpr long ReadStepBudget = 1000000;
// Tested between steps, so the last word or insert may carry the text a little past it.
constexpr size_t ReadTextLimit = 1 << 20;

// The details file held in memory.
struct THeldFile {
  std::string Path;
  std::string Country;  // whose dictionary its words come from
  std::string Bytes;
  size_t Position = 0;
  bool Open = false;
};
// Position is shared by the reads, and one read goes on where the one before stopped.
THeldFile Held;

// Loaded is also set when the file is missing, so a country without a dictionary is not looked up
// on disk for each word.
struct TDictionary {
  std::string Path;
  TStrList Lines;
  bool Loaded = false;
};
TDictionary Dictionary;

// The winery lists of a country other than the loaded guide's.
TRefData OtherCountryWineries;

// Past the end it gives 0 and does not move; ReadCoded tests AtEnd to stop there.
uint8_t ReadByte() { return Held.Position < Held.Bytes.size() ? uint8_t(Held.Bytes[Held.Position++]) : 0; }

bool AtEnd() { return Held.Position >= Held.Bytes.size(); }

// A set high bit marks a one-byte code from 0 to 127: 0x82 is 2. Otherwise two bytes count, high
// byte first, less 9: 00 89 is 137 - 9 = 128, the first code after the short ones.
int ReadCode() {
  const int b1 = ReadByte();
  if (b1 & 0x80) return b1 & 0x7F;
  const int b2 = ReadByte();
  return b1 * 256 + b2 - 9;
}

const TStrList& DictionaryLines() {
  // The open file's country decides. Word numbers have a meaning just within their own country's
  // dictionary.
  const std::string country = Held.Country.empty() ? UserCountry : Held.Country;
  const std::string path = IniRefFilePath(country, "word.dat");
  if (!Dictionary.Loaded || Dictionary.Path != path) {
    Dictionary.Lines.clear();
    if (!path.empty() && FileExists(path)) StrListLoadSingle(path, Dictionary.Lines);
    Dictionary.Path = path;
    Dictionary.Loaded = true;
  }
  return Dictionary.Lines;
}

bool IsCodeLetter(char c) { return c >= 'A' && c <= 'P'; }

// The text of an escaped dictionary line.
std::string EscapedWord(const std::string& line) {
  // An unescaped "~" at the end means that the next word follows without a blank. The line must
  // not be empty, which WordAt checks before the call.
  const bool joined = line.back() == '~' && (line.size() < 2 || line[line.size() - 2] != '\\');
  const size_t end = joined ? line.size() - 1 : line.size();
  std::string out;
  for (size_t i = 0; i < end; ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < end) {
      const char d = line[++i];
      out += d == 'n' ? std::string("\r\n") : std::string(1, d);
    } else if (c == '!' && i + 2 < end && IsCodeLetter(line[i + 1]) && IsCodeLetter(line[i + 2])) {
      // Two letters from A to P give the two halves of a byte: "!EB" is 4 and 1, so 0x41, the
      // letter "A".
      out.push_back(char((line[i + 1] - 'A') << 4 | (line[i + 2] - 'A')));
      i += 2;
    } else if (c == '&' && i + 1 < end && line[i + 1] == '#') {
      // An entity stays as it is, its ";" included.
      size_t j = i + 2;
      while (j < end && line[j] >= '0' && line[j] <= '9') ++j;
      if (j < end && line[j] == ';') ++j;
      out.append(line, i, j - i);
      i = j - 1;
    } else if (c == '&' && i + 1 < end) {
      // The character after "&" is copied along with it, so it is not taken for a sign with a
      // meaning of its own.
      out.push_back(c);
      out.push_back(line[++i]);
    } else if (c == '#') {
      out.push_back('"');
    } else if (c == ';') {
      out.push_back('\'');
    } else {
      out.push_back(c);
    }
  }
  if (!joined) out.push_back(' ');
  return out;
}

std::string WordAt(int number, int depth) {
  const TStrList& lines = DictionaryLines();
  // Word numbers start at 1. A number outside the dictionary, or an empty line, gives a blank, so
  // the text around it still reads on.
  if (number < 1 || size_t(number) > lines.size()) return " ";
  const std::string& line = lines[size_t(number - 1)];
  if (line.empty()) return " ";
  const unsigned char first = static_cast<unsigned char>(line[0]);
  if (first >= 128) {
    if (depth >= BackReferenceDepthLimit || line.size() < 2) return std::string();
    // A first byte of 128 or more refers to another word, whose text this line extends. Bytes 81
    // 05 mean 1 * 256 + 5 + 1 = word 262; the rest of the line is added directly to it.
    const int target = (first - 128) * 256 + static_cast<unsigned char>(line[1]) + 1;
    return StrTrim(WordAt(target, depth + 1)) + line.substr(2) + " ";
  }
  if (line == "/@") return "@";
  return EscapedWord(line);
}

// A start of 0 goes on at the current position. The limit counts plain bytes, not dictionary
// words, and steps is shared with nested inserts so that they draw on one budget.
std::string ReadCoded(uint32_t start, int limit, int stopCode, int depth, long& steps) {
  if (start != 0) Held.Position = start;
  // Text read up to a line end is plain from its first byte; other text starts with a code.
  int code = stopCode == CodeLineEnd ? CodePlain : CodeEnd;
  int count = 0;
  std::string out;
  while (limit > 0 && --steps > 0 && out.size() < ReadTextLimit) {
    if (AtEnd()) break;
    // After CodePlain no more codes are read, and bytes are copied until a zero byte, the limit
    // or, in line mode, a carriage return.
    if (code != CodePlain) code = ReadCode();
    if (code == CodeHighWord) {
      // Read in a statement of its own, because the order of two ReadByte calls within one
      // expression is not fixed.
      const int high = ReadByte();
      out += WordAt(high * 256 + ReadByte() + HighWordBase, 0);
    } else if (code == CodePlain) {
      const uint8_t b = ReadByte();
      ++count;
      if (b == '\r' && stopCode == CodeLineEnd) code = stopCode;
      else if (b == 0) code = CodeEnd;
      else out.push_back(char(b));
    } else if (code == CodeInsertLong || code == CodeInsertShort) {
      // An insert is a length, then a position of three or two bytes, high byte first: 01 02 03 is
      // 66051. Position 0 is skipped, since ReadCoded would take it as going on from here.
      const int insertCount = ReadByte();
      uint32_t position = 0;
      for (int i = code == CodeInsertLong ? 3 : 2; i > 0; --i) position = position << 8 | ReadByte();
      const size_t after = Held.Position;
      if (depth < InsertDepthLimit && position != 0) {
        out += ReadCoded(position, insertCount, stopCode, depth + 1, steps);
      }
      // The nested read has moved the shared position, so it is set back to just after the insert.
      Held.Position = after;
    } else if (code != stopCode && code != CodeEnd) {
      out += WordAt(code, 0);
    }
    if (count >= limit || code == CodeEnd || code == stopCode) break;
  }
  // Words bring their own blank behind them; this removes the last one.
  return StrTrimRight(out);
}

bool OpenFileOf(const std::string& country, const std::string& path) {
  const bool ok = RefOpenTextFile(path);
  // Set after opening, because opening a new file clears the country.
  Held.Country = country;
  return ok;
}

// The winery's position in its country's details file; 0 when none.
int DetailsPosition(const std::string& country, const std::string& name, const std::string& decoded) {
  const bool loaded = StrSameText(country, UserCountry) || StrSameText(country, RefWineryData.sCountryLoaded());
  // Another country's lists go into a second object, so the loaded guide stays in place.
  TRefData& data = loaded ? RefWineryData : OtherCountryWineries;
  if (!loaded) data.RefDataLoad(country);
  int number = data.WineryNumberOf(name);
  if (number < 0 && decoded != name) number = data.WineryNumberOf(decoded);
  if (number < 0) return 0;
  const TStrList& positions = data.siWineryILText();
  return size_t(number) < positions.size() ? StrToIntClamped(positions[size_t(number)]) : 0;
}

// Key and Loaded are left alone; RefReadWineryDetails has set Key already and still needs it.
void ClearDetails() {
  TRefWineryDetails& c = RefDetailsCache;
  c.Heading.clear();
  for (std::string& item : c.Items) item.clear();
}

// The web address gets "www." and the e-mail items its domain.
void CompleteAddresses() {
  std::array<std::string, RefDetailItemCount>& items = RefDetailsCache.Items;
  std::string& web = items[RefItemWeb];
  if (web.empty()) return;
  if (!StrStartsText("www.", web)) {
    if (web[0] == '=') web.erase(0, 1);
    else web = "www." + web;
  }
  if (!StrStartsText("www.", web)) return;
  const std::string domain = web.substr(4);
  for (int item : {RefItemContactEmail, RefItemEmail}) {
    std::string& mail = items[size_t(item)];
    if (!mail.empty() && mail.find('@') == std::string::npos) mail += "@" + domain;
  }
}

std::string Decoded(const std::string& text) { return StrTrim(StrDecodeLine(text)); }

}  // namespace

bool RefOpenTextFile(const std::string& path) {
  // A file that is already open keeps its position, so a caller that needs a certain place must
  // pass a start to RefReadText.
  if (Held.Open && Held.Path == path) return true;
  // Closed before the new file is read, so after a failure no file is open.
  RefCloseTextFile();
  LogTraceFlush("> RefOpenTextFile: " + path);
  std::string bytes;
  if (path.empty() || !FileReadBytes(path, bytes)) {
    LogTrace("< RefOpenTextFile: cannot read " + path);
    return false;
  }
  Held.Path = path;
  Held.Bytes = std::move(bytes);
  Held.Position = 0;
  Held.Country.clear();
  Held.Open = true;
  LogTrace("< RefOpenTextFile: " + path);
  return true;
}

void RefCloseTextFile() {
  if (Held.Open) LogTrace("RefCloseTextFile: " + Held.Path);
  Held = THeldFile{};
}

std::string RefReadText(uint32_t start, int limit, int stopCode) {
  if (!Held.Open) return std::string();
  long steps = ReadStepBudget;
  return ReadCoded(start, limit, stopCode, 0, steps);
}

std::string RefDictionaryWord(int number) { return WordAt(number, 0); }

void RefDictionaryClear() { Dictionary = TDictionary{}; }

void RefReadWineryDetails(const TBodrel& record, bool clean) {
  TRefWineryDetails& cache = RefDetailsCache;
  const std::string& winery = record.Wine.Names.Winery;
  // The key is the winery as the caller spelled it. A second request for it returns at once, even
  // if the first found nothing.
  if (winery.empty() || StrSameText(winery, cache.Key)) return;
  TBodrelTrace trace;
  cache.Key = winery;
  std::string name = winery;
  bool holds = StrSameText(name, cache.Items[RefItemName]);
  if (!holds) {
    // Cleaning is done on a copy, so the caller's record keeps its names. Bulk listings go without
    // it and compare the decoded name instead.
    if (clean && !RefBulkListing) {
      TBodrel cleaned = record;
      RefCleanWineName(cleaned, clean);
      name = cleaned.Wine.Names.Winery;
      holds = StrSameText(name, cache.Items[RefItemName]);
    } else {
      holds = StrSameText(StrDecodeLine(name), cache.Items[RefItemName]);
    }
  }
  if (!holds) cache.Loaded = false;
  if (!cache.Loaded) {
    // Emptied before the lookup, so a winery that is not found does not show the details of the
    // one before.
    ClearDetails();
    const std::string country = record.Data.CountryCode.empty() ? UserCountry : record.Data.CountryCode;
    const int position = DetailsPosition(country, name, StrDecodeLine(name));
    if (position <= 0) {
      LogTrace("refgetwinerydetails: Cant find " + LogRecordText(name + " : " + cache.Items[RefItemName]));
    } else if (OpenFileOf(country, IniRefFilePath(country, "wine.hxt"))) {
      cache.Heading = RefReadText(uint32_t(position), 9999, CodeEnd);
      uint32_t mask = 0;
      // The mask follows the heading directly, low byte first, and tells which items are stored. A
      // first byte of 05 means items 0 and 2.
      for (int i = 0; i < 3; ++i) mask |= uint32_t(ReadByte()) << (8 * i);
      for (int i = 0; i < RefDetailItemCount; ++i) {
        // Start 0 continues from the item before, so the items have to be read in this order and
        // without a gap.
        if (mask & (1u << i)) cache.Items[size_t(i)] = RefReadText(0, 10000, CodeEnd);
      }
    }
    CompleteAddresses();
  }
  cache.Loaded = true;
}

std::string RefWineryDetailsFromGuide(const TBodrel& record, bool clean) {
  // A reference into the shared cache, so the tests below see what each further attempt has
  // loaded.
  const std::array<std::string, RefDetailItemCount>& items = RefDetailsCache.Items;
  RefReadWineryDetails(record, clean);
  if (items[RefItemName].empty()) {
    TBodrel found = record;
    // Second attempt, with the wine identified through the guide; the third uses the cleaned
    // names. Each runs just while the item with the name is still empty.
    if (RefConsensusIndexOfKVLIDorBarcode(found) > 0) RefReadWineryDetails(found, clean);
  }
  if (items[RefItemName].empty()) {
    TBodrel cleaned = record;
    RefCleanWineName(cleaned, clean);
    // The names are cleaned already, so the read need not clean them again.
    RefReadWineryDetails(cleaned, false);
  }
  LogTrace("============= ReadWineryDetails 3");
  auto item = [&](int i) { return StrTrim(items[size_t(i)]); };
  std::string text;
  auto line = [&](const std::string& label, const std::string& value) {
    if (!value.empty() && value != "n/a") text += label + value + "\r\n";
  };
  line("", item(RefItemName));
  const std::string a1 = item(RefItemAddress1), a2 = item(RefItemAddress2);
  // The comma appears just when both address parts are there.
  line("", a1.empty() || a2.empty() ? a1 + a2 : a1 + "," + a2);
  line("Phone: ", item(RefItemPhone));
  line("Fax: ", item(RefItemFax));
  line("Email: ", item(RefItemEmail));
  line("", item(RefItemWeb));
  line("Winemaker: ", item(RefItemWinemaker));
  line("Established ", item(RefItemEstablished));
  line("Cases/year: ", item(RefItemCases));
  line("Open: ", item(RefItemOpenHours));
  return StrDecodeLine(text);
}

std::string RefWineryDetailsText(const TBodrel& record, bool clean) {
  if (record.Wine.Names.Winery.empty()) return std::string();
  // Details returned here take precedence; the guide is asked when there are none.
  std::string details = IOBodrelGetWineryDetails(std::string(), record);
  if (details.empty()) details = RefWineryDetailsFromGuide(record, clean);
  return StrDecodeLine(details);
}

std::string RefWineryDetailItem(const TBodrel& record, int item) {
  if (record.Wine.Names.Winery.empty() || item < 0 || item >= RefDetailItemCount) return std::string();
  RefReadWineryDetails(record, true);
  return Decoded(RefDetailsCache.Items[size_t(item)]);
}

std::string RefWineryBlurb(const TBodrel& record) {
  RefReadWineryDetails(record, true);
  const std::string region = RefWineRegion(record);
  // The sentence needs a region, so without one there is no text at all.
  if (region.empty()) return std::string();
  const std::string established = Decoded(RefDetailsCache.Items[RefItemEstablished]);
  std::string text = established.empty() ? std::string() : "Established in " + established + ", ";
  return text + StrDecodeLine(record.Wine.Names.Winery) + " produces wines from " + region + ".\r\n";
}

std::string RefReadFileText(int position, const std::string& path) {
  std::string text;
  if (path.empty()) return text;
  // Any path other than the guide's own text file is read as plain text, up to its first zero
  // byte. With no zero byte, find gives npos and the minimum keeps the full size.
  if (path != RefFilePaths.WineHxt) {
    if (!FileReadBytes(path, text)) return std::string();
    text.resize(std::min(text.size(), text.find('\0')));
  } else if (position > 0 && OpenFileOf(UserCountry, path)) {
    text = RefReadText(uint32_t(position), 9999, CodeEnd);
    if (!text.empty()) text += "\r\n";
  }
  return StrReplacedExact(text, "{", " ");
}

std::string RefWineryHxtText(int position) { return RefReadFileText(position, RefFilePaths.WineHxt); }

std::string RefWineryNotes(const TBodrel& record) {
  const std::string& winery = record.Wine.Names.Winery;
  if (winery.empty()) return std::string();
  int number = record.Wine.WineryNumber;
  const TStrList& names = RefWineryData.sWineryName();
  // The stored number counts just if the guide has this winery at that place; otherwise the name
  // is looked up. A negative number becomes a huge size_t and so fails the range test too.
  if (size_t(number) >= names.size() || !StrSameText(names[size_t(number)], winery)) number = RefWineryIndex(winery);
  return number > 0 ? RefWineryHxtText(RefWineryHxtIndex(number)) : std::string();
}

std::string RefWineNotes(const TBodrel& record) { return RefWineryHxtText(record.Wine.NotesPosition); }

void RefClearWineryCache(const std::string& winery) {
  // The comparison is exact, so a different spelling of the same winery also empties the cache and
  // the next request reads again.
  if (RefDetailsCache.Loaded && winery != RefDetailsCache.Items[RefItemName]) RefDetailsCache = TRefWineryDetails{};
}

void RefDetailsReset() {
  RefDetailsCache = TRefWineryDetails{};
  RefCloseTextFile();
  RefDictionaryClear();
  OtherCountryWineries.clear();
}

}  // namespace drovel

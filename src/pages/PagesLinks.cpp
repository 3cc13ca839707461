/*
 * Finds web and e-mail addresses in note text, underlines them in the note boxes and acts on a
 * click. A stored note is decoded and its links brought to one spelling before it enters a box.
 * The box is then read back with one character per line break, and the ranges to underline are
 * counted in that text. Filling and underlining share one lock, so neither runs inside the other;
 * a click takes the command lock instead.
 */
#include "pages/PagesLinks.h"

#include "common/LineCodec.h"
#include "common/Main.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/WebLinks.h"
#include "pages/PagesView.h"

namespace drovel {

namespace {

// A control character the text does not hold, to mark the links' places
// (no word break, no dot); 0 when the text holds them all.
char MarkerFor(const std::string& text) {
  // Tab, LF and CR are passed over as ordinary note text. On a result of 0 MemoTextWithLinks looks
  // for no links and leaves their spelling alone.
  for (char c = 1; c < 32; ++c)
    if (c != '\t' && c != '\n' && c != '\r' && text.find(c) == std::string::npos) return c;
  return 0;
}

bool Break(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// The lines of a box's text.
TStrList LinesOf(const std::string& text) {
  TStrList lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    // The end of the text closes a line as a break does, so "a\r\nb" gives "a" and "b", and an
    // empty text gives one empty line.
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

// A box's text as the box counts it: one character per line break.
std::string BoxText(const std::string& memo) { return StrReplacedExact(PageText(memo), "\r\n", "\n"); }

}  // namespace

std::string MemoTextWithLinks(const std::string& text) {
  std::string shown = StrSlashNToCRLF(StrDecodeLine(text));
  const char marker = MarkerFor(shown);
  const auto placeholder = [marker](size_t n) { return marker + std::to_string(n) + marker; };
  std::vector<std::string> links;
  for (auto* find : {&MainFindWebAddress, &MainFindEmailAddress}) {
    // Every round takes one link's word out of the text, so the rounds end.
    for (std::string link = marker ? find(shown) : std::string(); !link.empty(); link = find(shown)) {
      const std::string before = shown;
      shown = StrReplaced(shown, link, placeholder(links.size()));
      links.push_back(link);
      if (shown == before) break;
    }
  }
  // Goes from the last placeholder to the first: a later link's word may hold an earlier
  // placeholder, which comes back into the text here and is replaced in its turn.
  for (size_t n = links.size(); n-- > 0;) shown = StrReplacedExact(shown, placeholder(n), links[n]);
  if (!shown.empty() && shown.find("\r\n\r\n") == std::string::npos) shown += "\r\n\r\n";
  return shown;
}

std::vector<TMemoRange> MemoLinkRanges(const std::string& text) {
  std::vector<TMemoRange> ranges;
  size_t from = 0;
  while (from < text.size()) {
    const std::string rest = text.substr(from);
    const std::string email = MainFindEmailAddress(rest);
    const std::string web = MainFindWebAddress(rest);
    const size_t emailAt = email.empty() ? std::string::npos : StrFindText(rest, email);
    const size_t webAt = web.empty() ? std::string::npos : StrFindText(rest, web);
    if (emailAt == std::string::npos && webAt == std::string::npos) break;
    // npos is the largest size_t, so a kind that was not found loses the comparison; at equal
    // places the web address is taken.
    const bool isEmail = emailAt < webAt;
    size_t start = isEmail ? emailAt : webAt;
    while (start > 0 && !Break(rest[start - 1])) --start;
    const std::string word = MainFindWordWith(isEmail ? email : web, rest.substr(start));
    // Falls back to the address itself, so the length is at least 1 and the loop moves on even
    // past a link too short to underline.
    const size_t length = word.empty() ? (isEmail ? email : web).size() : word.size();
    if (length > 3) ranges.emplace_back(from + start, length);
    from += start + length;
  }
  return ranges;
}

void MemoSetTextWithLinks(const std::string& text, const std::string& memo) {
  TMainLockScope lock(MemoUpdateLock);
  if (!lock.First()) return;
  PageSetText(memo, MemoTextWithLinks(text));
  // The ranges come from the box's own text, not from the note passed in, because they must match
  // the positions the box counts.
  if (PagesView.Underline) PagesView.Underline(memo, MemoLinkRanges(BoxText(memo)));
}

void MemoUnderlineLinks(const std::string& memo) {
  TMainLockScope lock(MemoUpdateLock);
  if (!lock.First()) return;
  if (PagesView.Underline) PagesView.Underline(memo, MemoLinkRanges(BoxText(memo)));
}

std::string MemoFirstEmailAddress(const std::string& memo) {
  for (const std::string& line : LinesOf(PageText(memo))) {
    const std::string email = MainFindEmailAddress(line);
    if (!email.empty()) return email;
  }
  return std::string();
}

std::string MemoFirstWebLink(const std::string& memo) {
  for (const std::string& line : LinesOf(PageText(memo))) {
    const std::string web = MainFindWebAddress(line);
    if (!web.empty()) return web;
  }
  return std::string();
}

void MemoOpenLinkAtCursor(const std::string& memo) {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First() || !PagesView.CursorPosition) return;
  const std::string text = BoxText(memo);
  const int cursor = PagesView.CursorPosition(memo);
  if (cursor < 0 || text.empty()) return;
  // The character after the cursor, or the one before it at a word's end.
  int at = cursor + 1;
  if (static_cast<size_t>(cursor) >= text.size() || Break(text[cursor])) at = cursor;
  if (at < 1) return;
  const std::string word = MainWordAt(text, at);
  // E-mail is tested first, so a word that both finders accept starts an e-mail.
  if (!MainFindEmailAddress(word).empty()) {
    UtilSendEmailTo(word, std::string(), std::string(), std::string());
  } else if (!MainFindWebAddress(word).empty()) {
    MainOpenUrl(word);
  }
}

}  // namespace drovel

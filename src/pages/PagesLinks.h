#pragma once
// Links in notes: web and e-mail addresses in the rich-text note boxes are
// underlined, and a click on one opens the browser or starts an e-mail.
#include <string>
#include <utility>
#include <vector>

namespace drovel {

// Held while a note is put into a box or its links are underlined; a
// second entry meanwhile does nothing.
inline int MemoUpdateLock = 0;

// A stretch of a box's text: its first character (from 0) and length. Line
// breaks count as one character, as the boxes hold them.
using TMemoRange = std::pair<size_t, size_t>;

// A stored note as a box shows it: entities decoded, "/n" as CR LF, every
// occurrence of a link in the spelling it was first found in, and two line
// breaks added to a text without an empty line.
std::string MemoTextWithLinks(const std::string& text);
// The links to underline in a text as a box holds it ("\n" line breaks):
// each web or e-mail address in turn, longer than three characters.
std::vector<TMemoRange> MemoLinkRanges(const std::string& text);

// Puts a stored note into the box and underlines its links.
void MemoSetTextWithLinks(const std::string& text, const std::string& memo);
// Underlines every link of the box's text.
void MemoUnderlineLinks(const std::string& memo);
// The first e-mail address, the first web address of the box's lines, line
// by line; empty when none.
std::string MemoFirstEmailAddress(const std::string& memo);
std::string MemoFirstWebLink(const std::string& memo);
// Acts on a click: the word at the cursor opens in the browser or starts an
// e-mail when it is a link; any other word does nothing.
void MemoOpenLinkAtCursor(const std::string& memo);

}  // namespace drovel

#pragma once
// The stored line form of texts: bytes below 32 and from 128 up written as
// "&#nnn;" and "\" doubled, so that a line of any bytes is one line of
// printable text; StrDecodeLine turns it back into bytes.
#include <string>
#include <string_view>

namespace drovel {

bool StrNeedsEncoding(const std::string& text);
std::string StrEncodeLine(const std::string& text);
// As StrEncodeLine, with CR, LF and tab left as they are (the stored form
// of notes, whose line breaks are kept).
std::string StrEncodeLineKeepBreaks(const std::string& text);
void StrEncodeLineInPlace(std::string& text);
std::string StrDecodeLine(const std::string& text);
void StrDecodeLineInPlace(std::string& text);

// For the list-file writer, which adds escapes of its own.
inline bool StrIsEntityByte(unsigned char c) { return c < 32 || c >= 128; }
// True when the text holds a byte that the stored form writes as an entity:
// it is then not in the stored form.
bool StrHasEntityBytes(const std::string& text);
// The first byte from p on that the stored form encodes: "\", "+", bytes
// below 32 and from 128 up.
const unsigned char* StrSkipUnescaped(const unsigned char* p, const unsigned char* end);
// Appends the text with "\" doubled and the bytes outside 32..127 as
// entities; with filePlus every "+" as "&#43;" too; with keepBreaks CR, LF
// and tab as they are.
void StrAppendEncoded(std::string& out, std::string_view text, bool filePlus, bool keepBreaks = false);

}  // namespace drovel

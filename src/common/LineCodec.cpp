/*
 * Encodes text to its one-line stored form and back. Encoding jumps with StrSkipUnescaped from one
 * byte that needs attention to the next, copies the run between them unchanged and rewrites the
 * byte found. StrNeedsEncoding lets the in-place form return early when nothing can change.
 * Decoding takes two passes, entities first and doubled backslashes second. The SSE2 loops and the
 * byte loops after them test for the same bytes, so they must be changed together.
 */
#include "common/LineCodec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace drovel {

namespace {

// Three digits with leading zeros hold each byte value: 9 becomes "&#009;", 233 becomes "&#233;".
void AppendEntity(std::string& out, unsigned char u) {
  const char entity[6] = {'&', '#', char('0' + u / 100), char('0' + u / 10 % 10), char('0' + u % 10), ';'};
  out.append(entity, sizeof entity);
}

}  // namespace

// The first byte from p on that the stored form encodes: "\", "+", bytes
// below 32 and from 128 up.
const unsigned char* StrSkipUnescaped(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' '), backslash = _mm_set1_epi8('\\'), plus = _mm_set1_epi8('+');
  // Loads only whole 16-byte blocks inside the text; the last 0 to 15 bytes are left to the plain
  // loop.
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed: bytes from 128 up compare below the blank too.
    __m128i hit = _mm_or_si128(_mm_cmplt_epi8(v, space),
                               _mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, plus)));
    // Bit 0 of the mask is the first byte of the block, so the lowest set bit is the first hit:
    // hits at 3 and 9 give 0x208, and 3 is added to p.
    if (int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(unsigned(mask));
    p += 16;
  }
#endif
  while (p < end && !StrIsEntityByte(*p) && *p != '\\' && *p != '+') ++p;
  return p;
}

// Backslash and "+" do not count here, as both may stand in stored text.
bool StrHasEntityBytes(const std::string& text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  while (end - p >= 16) {
    // Signed: bytes from 128 up compare below the blank too.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(_mm_cmplt_epi8(v, space)) != 0) return true;
    p += 16;
  }
#endif
  for (; p < end; ++p) {
    if (StrIsEntityByte(*p)) return true;
  }
  return false;
}

// Appends the text with "\" doubled and the bytes outside 32..127 as
// entities; with filePlus every "+" as "&#43;" too; with keepBreaks CR, LF
// and tab as they are.
void StrAppendEncoded(std::string& out, std::string_view text, bool filePlus, bool keepBreaks) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p < end) {
    const unsigned char* q = StrSkipUnescaped(p, end);
    out.append(reinterpret_cast<const char*>(p), size_t(q - p));
    if (q == end) break;
    unsigned char c = *q++;
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '+') {
      // Without filePlus the stop at "+" changes nothing; the byte goes out as it came.
      out += filePlus ? "&#43;" : "+";
    } else if (keepBreaks && (c == '\r' || c == '\n' || c == '\t')) {
      out.push_back(char(c));
    } else {
      AppendEntity(out, c);
    }
    p = q;
  }
}

// False is certain, true is only a maybe: "it's" gives true, though StrAppendEncoded leaves the
// apostrophe alone.
bool StrNeedsEncoding(const std::string& text) {
  // One pass for the bytes StrSkipUnescaped stops at and the apostrophe.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' '), backslash = _mm_set1_epi8('\\'), plus = _mm_set1_epi8('+'),
                apostrophe = _mm_set1_epi8('\'');
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, apostrophe)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, plus)));
    if (_mm_movemask_epi8(hit)) return true;
    p += 16;
  }
#endif
  for (; p < end; ++p) {
    if (StrIsEntityByte(*p) || *p == '\\' || *p == '+' || *p == '\'') return true;
  }
  return false;
}

void StrEncodeLineInPlace(std::string& text) {
  if (!StrNeedsEncoding(text)) return;
  std::string out;
  out.reserve(text.size() + 16);
  // Built in a second string, since the encoder reads text through a view while out grows.
  StrAppendEncoded(out, text, false);
  text.swap(out);
}

std::string StrEncodeLineKeepBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  StrAppendEncoded(out, text, false, true);
  return out;
}

std::string StrEncodeLine(const std::string& text) {
  std::string out = text;
  StrEncodeLineInPlace(out);
  return out;
}

void StrDecodeLineInPlace(std::string& text) {
  if (text.find('&') != std::string::npos && text != "&") {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    for (size_t amp; (amp = text.find('&', i)) != std::string::npos;) {
      out.append(text, i, amp - i);
      i = amp;
      if (i + 2 < n && text[i + 1] == '#' && text[i + 2] >= '0' && text[i + 2] <= '9') {
        size_t j = i + 2;
        // Kept modulo 256, so a long run of digits cannot overflow and "&#300;" gives byte 44, a
        // comma.
        unsigned value = 0;
        while (j < n && text[j] >= '0' && text[j] <= '9') value = (value * 10 + unsigned(text[j++] - '0')) % 256;
        out.push_back(char(value));
        // The character that ended the digits stays, unless it is ";".
        if (j < n && (text[j] & 0x7F) == ';') ++j;
        i = j;
      } else {
        // An "&" without "#" and a digit after it is ordinary text; stepping past it keeps the
        // search from finding it again.
        out.push_back(text[i++]);
      }
    }
    out.append(text, i, std::string::npos);
    text.swap(out);
  }
  if (text.find("\\\\") != std::string::npos) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      out.push_back(text[i]);
      // The second of a pair is skipped at once, so pairs count from the left: three backslashes
      // become two.
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
    }
    text.swap(out);
  }
}

std::string StrDecodeLine(const std::string& text) {
  std::string out = text;
  StrDecodeLineInPlace(out);
  return out;
}

}  // namespace drovel

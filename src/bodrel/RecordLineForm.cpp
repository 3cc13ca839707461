#include "bodrel/RecordLineForm.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>

#include "common/LineCodec.h"

namespace drovel {

namespace {

// The bytes of the 16 at p that are one of Bytes, below 32 or from 128 up,
// as bits.
#if defined(__SSE2__)
template <char... Bytes>
unsigned StopMask(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Signed: bytes from 128 up compare below the blank too.
  __m128i hit = _mm_cmplt_epi8(v, _mm_set1_epi8(' '));
  ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
  return unsigned(_mm_movemask_epi8(hit));
}
#endif

template <char... Bytes>
bool IsStop(char c) {
  return StrIsEntityByte(static_cast<unsigned char>(c)) || ((c == Bytes) || ...);
}

// Copies p[0..n) to o until a stop byte, which handle(i, o) then takes,
// answering the position after what it took and moving o on, or npos to
// decline. The end of o, or nullptr when declined. o needs 16 bytes of room
// past what is written.
template <char... Bytes, typename Handle>
char* CopyUntilStops(const char* p, size_t n, char* o, Handle&& handle) {
  size_t i = 0;
  while (i < n) {
#if defined(__SSE2__)
    if (n - i >= 16) {
      std::memcpy(o, p + i, 16);
      const unsigned mask = StopMask<Bytes...>(p + i);
      if (mask == 0) {
        i += 16;
        o += 16;
        continue;
      }
      const unsigned at = unsigned(__builtin_ctz(mask));
      i += at;
      o += at;
    } else
#endif
    {
      if (!IsStop<Bytes...>(p[i])) {
        *o++ = p[i++];
        continue;
      }
    }
    i = handle(i, o);
    if (i == std::string::npos) return nullptr;
  }
  return o;
}

// A buffer of this thread for a text that grows to at most that many bytes.
char* Scratch(size_t size) {
  thread_local std::string buffer;
  if (buffer.size() < size + 16) buffer.resize(size + 16);
  return buffer.data();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int PlainAmpersand = -1;
constexpr int OtherEntity = -2;

// What p[i] starts: the byte of an entity in the three-digit
// form the encoding writes for that byte, PlainAmpersand when no "&#" and
// a digit are there (a decode keeps an "&"), OtherEntity for any other form.
int EntityAt(const char* p, size_t i, size_t n) {
  if (!(i + 2 < n && p[i] == '&' && p[i + 1] == '#' && IsDigit(p[i + 2]))) return PlainAmpersand;
  if (!(i + 5 < n && IsDigit(p[i + 3]) && IsDigit(p[i + 4]) && p[i + 5] == ';')) return OtherEntity;
  const int value = (p[i + 2] - '0') * 100 + (p[i + 3] - '0') * 10 + (p[i + 4] - '0');
  return value <= 255 && StrIsEntityByte(static_cast<unsigned char>(value)) ? value : OtherEntity;
}

constexpr size_t EntitySize = 6;

void Put(char*& o, const char* text, size_t size) {
  std::memcpy(o, text, size);
  o += size;
}

}  // namespace

bool IOBodrelLineItemIsPlain(const std::string& item) {
  const char* p = item.data();
  const size_t n = item.size();
  size_t i = 0;
#if defined(__SSE2__)
  for (; n - i >= 16; i += 16) {
    if (StopMask<'/', '&', '~', '\\'>(p + i) != 0) return false;
  }
#endif
  for (; i < n; ++i) {
    if (IsStop<'/', '&', '~', '\\'>(p[i])) return false;
  }
  return true;
}

bool IOBodrelLineItemToStored(std::string& item, bool notes) {
  const char* p = item.data();
  const size_t n = item.size();
  // A "~" grows the most: to an entity of six bytes.
  char* const buffer = Scratch(6 * n);
  bool changed = false;
  char* end = CopyUntilStops<'/', '&', '~', '\\'>(p, n, buffer, [&](size_t i, char*& o) -> size_t {
    changed = true;
    switch (p[i]) {
      case '/':
        if (i + 1 < n && p[i + 1] == 'n') {
          if (notes) Put(o, "\r\n", 2);
          else Put(o, "&#013;&#010;", 12);
          return i + 2;
        }
        *o++ = '/';
        return i + 1;
      case '~':
        if (notes) *o++ = '\r';
        else Put(o, "&#013;", 6);
        return i + 1;
      case '&': {
        const int entity = EntityAt(p, i, n);
        if (entity == OtherEntity) return std::string::npos;
        if (entity == PlainAmpersand) {
          *o++ = '&';
          return i + 1;
        }
        if (notes && (entity == '\r' || entity == '\n' || entity == '\t')) *o++ = char(entity);
        else Put(o, p + i, EntitySize);
        return i + EntitySize;
      }
      default:
        // A "\" pairs with its neighbours; a raw byte is no part of a line.
        return std::string::npos;
    }
  });
  if (end == nullptr) return false;
  if (!changed) return true;
  if (notes) {
    while (end > buffer && (end[-1] == '\r' || end[-1] == '\t')) --end;
  }
  item.assign(buffer, size_t(end - buffer));
  return true;
}

namespace {

// Appends the item, in quotes when asked; the body starts at buffer + 1.
bool AppendBody(std::string& line, char* buffer, char* end, bool quote) {
  if (end == nullptr) return false;
  if (quote) {
    buffer[0] = '"';
    *end++ = '"';
    line.append(buffer, size_t(end - buffer));
  } else {
    line.append(buffer + 1, size_t(end - buffer - 1));
  }
  return true;
}

// The item of a stored text in the Text or List form.
bool AppendTextItem(std::string& line, const std::string& stored, bool list) {
  const char* p = stored.data();
  const size_t n = stored.size();
  bool quote = n > 0 && p[0] == ' ';
  char* const buffer = Scratch(6 * n + 2);
  char* end = CopyUntilStops<'&', '\\', '/', '~', '"', ',', ';'>(p, n, buffer + 1, [&](size_t i, char*& o) -> size_t {
    switch (p[i]) {
      case '/':
        if (i + 1 < n && p[i + 1] == 'n') {
          Put(o, "/&#110;", 7);
          quote = true;  // the entity's ";"
          return i + 2;
        }
        *o++ = '/';
        return i + 1;
      case '~':
        Put(o, "&#126;", 6);
        quote = true;
        return i + 1;
      case '"':
        Put(o, "\"\"", 2);
        quote = true;
        return i + 1;
      case ',':
        *o++ = list ? ';' : ',';
        quote = true;
        return i + 1;
      case ';':
        *o++ = ';';
        quote = true;
        return i + 1;
      case '&': {
        const int entity = EntityAt(p, i, n);
        if (entity == OtherEntity) return std::string::npos;
        if (entity == PlainAmpersand) {
          *o++ = '&';
          return i + 1;
        }
        if (entity == '\r') {
          if (EntityAt(p, i + EntitySize, n) == '\n') {
            Put(o, "/n", 2);
            return i + 2 * EntitySize;
          }
          Put(o, "&#13;", 5);
          quote = true;
        } else if (entity == '\n') {
          Put(o, "&#10;", 5);
          quote = true;
        } else {
          Put(o, p + i, EntitySize);
          quote = quote || entity < 32;
        }
        return i + EntitySize;
      }
      default:
        return std::string::npos;
    }
  });
  return AppendBody(line, buffer, end, quote);
}

bool AppendNotesItem(std::string& line, const std::string& stored) {
  const char* p = stored.data();
  const size_t n = stored.size();
  bool quote = n > 0 && p[0] == ' ';
  // A tab grows the most: to an entity of six bytes.
  char* const buffer = Scratch(6 * n + 2);
  char* end = CopyUntilStops<'&', '\\', '"', ',', ';'>(p, n, buffer + 1, [&](size_t i, char*& o) -> size_t {
    switch (p[i]) {
      case '\r':
        if (i + 1 < n && p[i + 1] == '\n') {
          Put(o, "/n", 2);
          return i + 2;
        }
        *o++ = '~';
        return i + 1;
      case '\n':
        Put(o, "/n", 2);
        return i + 1;
      case '\t':
        Put(o, "&#009;", 6);
        quote = true;
        return i + 1;
      case '"':
        *o++ = '\'';
        return i + 1;
      case ',':
      case ';':
        *o++ = p[i];
        quote = true;
        return i + 1;
      case '&': {
        const int entity = EntityAt(p, i, n);
        if (entity == OtherEntity || entity == '\r' || entity == '\n') return std::string::npos;
        if (entity == PlainAmpersand) {
          *o++ = '&';
          return i + 1;
        }
        Put(o, p + i, EntitySize);
        quote = quote || entity < 32;
        return i + EntitySize;
      }
      default:
        return std::string::npos;
    }
  });
  return AppendBody(line, buffer, end, quote);
}

}  // namespace

bool IOBodrelAppendStoredItem(std::string& line, const std::string& stored, TLineItemForm form) {
  return form == TLineItemForm::Notes ? AppendNotesItem(line, stored)
                                      : AppendTextItem(line, stored, form == TLineItemForm::List);
}

std::string LineBreaksAsSlashN(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "/n";
      i += c == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
    } else {
      const size_t run = text.find_first_of("\r\n", i);
      const size_t end = run == std::string::npos ? n : run;
      out.append(text, i, end - i);
      i = end;
    }
  }
  return out;
}

}  // namespace drovel

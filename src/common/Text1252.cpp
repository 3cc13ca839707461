/*
 * Translates between 1252 bytes and QString with a table built once, on first use, from Qt's
 * decoder. Both directions share that table, so bytes turned into a QString come back unchanged.
 */
#include "common/Text1252.h"

#include <QHash>
#include <QStringDecoder>

namespace drovel {

namespace {

// The upper half of the code page as the codec decodes it, and its inverse.
struct CodePage {
  char16_t toUnicode[128];
  QHash<char16_t, char> fromUnicode;

  CodePage() {
    QStringDecoder decoder("windows-1252");
    for (int b = 0x80; b < 0x100; ++b) {
      char c = char(b);
      QString s = decoder.isValid() ? decoder.decode(QByteArrayView(&c, 1)) : QString();
      // A byte the decoder gives no character for keeps its own number as the code point, so it
      // still has an entry for the way back.
      char16_t u = (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter) ? s.at(0).unicode()
                                                                              : char16_t(b);
      toUnicode[b - 0x80] = u;
      fromUnicode.insert(u, c);
    }
  }
};

const CodePage& Page() {
  static const CodePage page;
  return page;
}

}  // namespace

QString ToQString(const std::string& bytes) {
  const CodePage& page = Page();
  QString out;
  out.resize(qsizetype(bytes.size()));
  QChar* d = out.data();
  for (unsigned char c : bytes) *d++ = c < 0x80 ? QChar(c) : QChar(page.toUnicode[c - 0x80]);
  return out;
}

std::string FromQString(const QString& text) {
  const CodePage& page = Page();
  std::string out;
  out.reserve(size_t(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t u = text.at(i).unicode();
    if (u < 0x80) {
      out.push_back(char(u));
      continue;
    }
    // The low half of a pair is skipped while u keeps the high half, which is not in the table, so
    // the pair gives one "?" and not two.
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    auto it = page.fromUnicode.constFind(u);
    out.push_back(it == page.fromUnicode.constEnd() ? '?' : it.value());
  }
  return out;
}

}  // namespace drovel

/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 text, and counts and cuts text by
 * characters, where a surrogate pair counts as one. Decoding maps each byte through CodePoint, and
 * encoding searches back through the same table, so both directions share one mapping. UnitsAt
 * drives the walk for encoding, counting and cutting alike.
 */
#include "views/Windows1252.h"

#include <algorithm>
#include <array>

namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five unassigned bytes, which
// map to the matching C1 control characters.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes outside 0x80..0x9F, and those whose table entry is 0, decode to the code point of the same
// number: byte 0x41 gives U+0041.
char16_t CodePoint(unsigned char b) {
  if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
  return b;
}

}  // namespace

QString FromWindows1252(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  // Each byte gives exactly one QChar, so decoding never fails.
  for (char c : bytes) text.append(QChar(CodePoint(static_cast<unsigned char>(c))));
  return text;
}

namespace {

// UTF-16 units of the character at `i`: two for a whole surrogate pair.
qsizetype UnitsAt(QStringView text, qsizetype i) {
  return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

char Windows1252Byte(char16_t u) {
  // A unit below 0x100 is its own byte only where decoding gives it back. U+0080 fails this test,
  // because byte 0x80 decodes through the table, so it falls through to the search.
  if (u < 0x100 && CodePoint(static_cast<unsigned char>(u)) == u) return static_cast<char>(u);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

std::string ToWindows1252(QStringView text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype units = UnitsAt(text, i);
    const char16_t u = text[i].unicode();
    if (units == 2) bytes.push_back('?');
    else if (u != 0) bytes.push_back(Windows1252Byte(u));
    i += units;
  }
  return bytes;
}

bool InWindows1252(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    // A '?' already in the text stays as it is, so only a '?' made for an unmappable character
    // makes this false.
    return u != 0 && (u == u'?' || Windows1252Byte(u) != '?');
  });
}

qsizetype CharacterCount(QStringView text) {
  qsizetype count = 0;
  // For "a" followed by a surrogate pair, i goes 0, 1, 3, so the count is 2.
  for (qsizetype i = 0; i < text.size(); i += UnitsAt(text, i)) ++count;
  return count;
}

QStringView FirstCharacters(QStringView text, qsizetype count) {
  qsizetype i = 0;
  // With "a" and a pair, a count of 1 gives left(1) and a count of 2 gives left(3).
  for (; i < text.size() && count > 0; --count) i += UnitsAt(text, i);
  return text.left(i);
}

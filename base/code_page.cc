/*
 * Converts Windows-1252 bytes to and from UTF-8, maps the DOS umlaut codes and upper-cases, one
 * byte at a time. kHighControls holds the only part of the Windows-1252 mapping that is not
 * identity: bytes below 0x80 and from 0xA0 to 0xFF equal their code points. Windows1252ToUtf8
 * reads the table by byte, while ByteOf searches it by code point for Utf8ToWindows1252.
 */
#include "base/code_page.h"

#include <cstdint>

namespace korvelant {
namespace {

// Unicode code points of Windows-1252 0x80..0x9F; 0 marks the five undefined codes.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

// Written for each of the five undefined codes, so the UTF-8 output stays valid.
constexpr uint32_t kReplacement = 0xFFFD;

// Writes one to three bytes; its only caller passes code points of at most 0xFFFF, from a byte or
// the table. For example, 0xE4 gives C3 A4.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The Windows-1252 byte of a code point, or -1.
int ByteOf(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == cp) return 0x80 + i;
  }
  return -1;
}

}  // namespace

char UpperChar1252(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  switch (c) {
    case kLowerAUmlaut:
      return kUpperAUmlaut;
    case kLowerOUmlaut:
      return kUpperOUmlaut;
    case kLowerUUmlaut:
      return kUpperUUmlaut;
    default:
      return c;
  }
}

std::string UpperCase1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar1252(c);
  return out;
}

std::string DosTextToWindows(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    switch (static_cast<unsigned char>(c)) {
      case 129:
        c = kLowerUUmlaut;
        break;
      case 132:
        c = kLowerAUmlaut;
        break;
      case 142:
        c = kUpperAUmlaut;
        break;
      case 148:
        c = kLowerOUmlaut;
        break;
      case 153:
        c = kUpperOUmlaut;
        break;
      case 154:
        c = kUpperUUmlaut;
        break;
      case 225:
        c = kSharpS;
        break;
      case 251:
        c = 'Y';
        break;
      default:
        break;
    }
  }
  return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  // Twice the length is reserved because most bytes take one or two UTF-8 bytes; the table's code
  // points take three.
  out.reserve(text.size() * 2);
  for (char ch : text) {
    auto b = static_cast<unsigned char>(ch);
    uint32_t cp = b;
    if (b >= 0x80 && b < 0xA0) {
      cp = kHighControls[b - 0x80];
      if (cp == 0) cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    size_t len = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    // The lead byte fixes the sequence length and the smallest code point that length may carry.
    // Any other lead, such as a stray continuation byte or 0xF8 and above, leaves len at 0 and
    // fails below.
    if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07, min = 0x10000;
    }
    bool ok = len != 0 && i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) {
      auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) {
        ok = false;
      } else {
        cp = (cp << 6) | (cont & 0x3F);
      }
    }
    // This rejects overlong forms (C0 80 for NUL lies below min 0x80), values past U+10FFFF and
    // surrogates.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // A malformed sequence: this byte becomes '?', and reading goes on with the next byte.
      out.push_back('?');
      ++i;
      continue;
    }
    int byte = ByteOf(cp);
    // A well-formed character outside Windows-1252, such as U+4E2D, also gives one '?', but its
    // whole sequence is consumed.
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    i += len;
  }
  return out;
}

}  // namespace korvelant

// Windows-1252 texts: upper-casing the way the module compares call signs, bands and locators,
// the DOS code page of old suite files, and the UTF-8 form printed on a terminal.
//
// Every record text of the module is a std::string of Windows-1252 bytes. These helpers work on
// bytes and never fail; a text of any length is accepted.
#pragma once

#include <string>
#include <string_view>

namespace korvelant {

// Windows-1252 codes of the letters the module treats specially.
inline constexpr char kLowerAUmlaut = '\xE4';  // ä
inline constexpr char kLowerOUmlaut = '\xF6';  // ö
inline constexpr char kLowerUUmlaut = '\xFC';  // ü
inline constexpr char kUpperAUmlaut = '\xC4';  // Ä
inline constexpr char kUpperOUmlaut = '\xD6';  // Ö
inline constexpr char kUpperUUmlaut = '\xDC';  // Ü
inline constexpr char kSharpS = '\xDF';        // ß
inline constexpr char kSlashedZero = '\xD8';   // Ø

// Upper-cases a..z and ä, ö, ü (to Ä, Ö, Ü); every other byte stays as it is. This is the
// upper-casing of call signs, band texts and locators; ß and accented letters are left alone.
char UpperChar1252(char c);
std::string UpperCase1252(std::string_view text);

// Converts the characters of the DOS code page that the suite's old files contain: 129 ü,
// 132 ä, 142 Ä, 148 ö, 153 Ö, 154 Ü, 225 ß, 251 Y. Every other byte stays.
std::string DosTextToWindows(std::string_view text);

// Windows-1252 to UTF-8, for terminal output. The five codes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD so that the output is always valid UTF-8.
std::string Windows1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252, for command-line arguments. A character that Windows-1252 cannot
// hold, and every byte of a malformed sequence, becomes '?'.
std::string Utf8ToWindows1252(std::string_view text);

}  // namespace korvelant

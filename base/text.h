// Short-text helpers shared by every window, writer and key builder: fixed widths, fixed
// character fields, decimal numbers written with a comma or a point, the key that follows all
// keys with a given beginning, and the slashed-zero display form of a call.
//
// Texts are Windows-1252 byte strings; lengths and positions count bytes. The module's texts
// are at most 255 characters long, but every routine here also accepts longer texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvelant {

// The text without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view text);

// The text cut to n characters or filled with blanks on the right to exactly n. n <= 0 gives
// the empty text.
std::string PadCut(std::string_view text, int n);

// The text with blanks added on the left up to n characters; a longer text is returned
// unchanged.
std::string PadLeft(std::string_view text, int n);

// The text of a fixed character field of `n` bytes at `chars` (not NUL-terminated): every NUL
// becomes a blank, then blanks and tabs are trimmed at both ends.
std::string FixedCharsToText(const char* chars, size_t n);
inline std::string FixedCharsToText(std::string_view chars) {
  return FixedCharsToText(chars.data(), chars.size());
}

// An empty text for the NUL character, else the one-character text.
std::string CharToText(char c);

// Every '0' becomes 'Ø' (Windows-1252 code 216), the display form of a call with slashed zeros.
std::string SlashZeros(std::string_view text);

// Result of ParseDecimal. `error_position` is 0 when the whole text was a number; otherwise
// the 1-based position, in the text given, of the first character that is not part of a
// number, and `value` is 0.
struct DecimalResult {
  double value = 0;
  int error_position = 0;
};

// Reads a decimal number whose fraction is separated by "," or "." (the first "," is the
// separator; without a comma, the first "."): "14,074" and "14.074" both give 14.074.
// The integer and the fraction part are each a whole number of digits; an empty part counts as
// 0 (",5" is 0.5, "3," is 3). Blanks and tabs around the text are ignored; the empty text is
// 0 without error. A leading "+" or "-" applies to the whole number ("-3,5" is -3.5).
// Whichever part fails is reported (not only the last one converted), so "12a,5" is an error
// at position 3.
[[nodiscard]] DecimalResult ParseDecimal(std::string_view text);

// ParseDecimal without the error position (0 for a text that is not a number).
double TextToReal(std::string_view text);

// The text that sorts after every text beginning with the first n characters of `text`: the
// text is brought to exactly n characters with PadCut; from position n backwards, the first
// character whose code is below that of 'z' (codes compared unsigned) is raised by one and the
// text is returned; characters at or above 'z' are passed over. When no position qualifies the
// result is empty. NextKeyText("DL", 6) is "DL   !".
std::string NextKeyText(std::string_view text, int n);

}  // namespace korvelant

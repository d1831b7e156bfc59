// Numbers formatted by a picture, as lists, exports and entry fields show them.
//
// Whole numbers: the picture's digit positions are "#" (a blank where the number has no digit
// left), "@" (a "0" there) and "*" (a "*" there); the number's digits fill them from the right,
// every other picture character is copied. A number with more digits than the picture has
// positions shows "*" in every digit position: 7 with "@@@" is "007", with "#####" "    7";
// 1000 with "@@@" is "***".
//
// Real numbers: the picture's number part is the run of the characters "#@*$-+,." that starts
// at its first such character; characters before and after it are copied. In the number part
// the last "," or "." is the decimal point; the digit positions after it give the decimals
// (the value is rounded as written with 15 significant digits, halves away from zero, so 2.675
// gives 2.68 although the double holds 2.67499...). Other "," and "." are group separators that
// show only between digits. "$" puts a "$" in front of the first digit, a "+" position shows
// "+" or "-" by the sign, a "-" position a blank or "-". A value below 1 keeps one "0" before
// the decimal point: 0.137 with "#####.####" is "    0.1370".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvelant {

// A whole number by a picture. A negative number shows its "-" in the digit position left of
// its first digit; it needs that position like a digit and overflows to "*" without it.
std::string FormatPicture(int64_t number, std::string_view picture);

// A real number by a picture. The decimal point is shown as the picture writes it; with
// `swap_separators` (the number-formatting settings ask for the comma as decimal separator)
// every "," and "." of the number part is shown as the other one. A negative value without a
// "+" or "-" position shows its "-" in front of its first digit, which needs a free position.
// A value that does not fit, or that is not a number, turns every digit position into "*".
std::string FormatRealPicture(double value, std::string_view picture, bool swap_separators = false);

// The picture of n "#" ("######" for 6), the common "n-digit picture" of lists and exports.
std::string DigitPicture(int n);

}  // namespace korvelant

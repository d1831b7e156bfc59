// The conversions of the typed entry field between a bound value and its text. They decide
// everything the field decides without pixels, so that they can be tested without a window;
// TqvEdit (controls/tqv_edit.h) only moves texts in and out of its line edit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvelant {

// The data types of a typed field, in their stored order.
enum qveditdatatype {
  dtString,
  dtInteger,
  dtWord,
  dtByte,
  dtChar,
  dtLongint,
  dtReal,
  dtSingle,
  dtDouble,
  dtExtended
};

bool IsIntegerType(qveditdatatype t);
bool IsRealType(qveditdatatype t);

// A picture as the field keeps it: every "9" becomes "#".
std::string NormalisePictureMask(std::string_view mask);

// The text of a whole number: formatted by the picture and trimmed on both sides. Without a
// picture the number is written plainly.
std::string IntegerFieldText(int64_t value, std::string_view picture);

// The text of a real number by the floating-point picture rules, trimmed. `decimal_comma`
// swaps "," and "." as the number-formatting settings ask. Without a picture the number is
// written with up to 15 significant digits and "," or "." as the decimal point.
std::string RealFieldText(double value, std::string_view picture, bool decimal_comma);

// The text of a character field: the character, or empty for character 0.
std::string CharFieldText(char c);

// A whole number from a field's text. A text that is not a decimal integer, or whose value lies
// outside [min, max] (the range of the bound variable), gives 0.
int64_t StoreIntegerText(std::string_view text, int64_t min, int64_t max);

// The first character of the text after removing blanks; character 0 for an empty text.
char StoreCharText(std::string_view text);

// A real number from a field's text: a comma at the very end is dropped; with a comma the text
// is an integer part and a fraction part (an empty part counts as 0, "3," is 3 and ",5" is
// 0.5); without one, a decimal number with "." as the point. 0 when a part is not a number.
// The sign belongs to the whole number: "-3,25" is -3.25.
double StoreRealText(std::string_view text);

// Whether the field must replace its text when it is loaded with a double or extended value:
// not when the value is the one it showed last (so the caret and selection stay).
class LastShownValue {
 public:
  bool IsSame(double v) const { return shown_.has_value() && *shown_ == v; }
  void Remember(double v) { shown_ = v; }
  void Forget() { shown_.reset(); }

 private:
  std::optional<double> shown_;
};

}  // namespace korvelant

/*
 * Converts between typed values and the field's Windows-1252 text. Load overloads format numbers
 * through the picture mask and set the text, while strings and chars go in directly. Store
 * overloads parse the text back, passing the target type's range to the integer parser. The
 * decimal-comma setting is one process-wide flag shared by every field. For dtDouble and
 * dtExtended, last_shown_ holds the value last loaded or stored, so loading that value again
 * leaves the text alone.
 */
#include "controls/tqv_edit.h"

#include <limits>

#include "controls/text_convert.h"

namespace korvelant {

namespace {
// Shared by every TqvEdit: set through the static SetDecimalComma and read by the real-number
// loads.
bool g_decimal_comma = false;
}

TqvEdit::TqvEdit(QWidget* parent) : QLineEdit(parent) {}

void TqvEdit::SetDataType(qveditdatatype t) {
  data_type_ = t;
  // Forgets the remembered value, so a value remembered under the old type cannot suppress the
  // first double load under the new one.
  last_shown_.Forget();
}

void TqvEdit::SetDecimalComma(bool on) {
  g_decimal_comma = on;
}
bool TqvEdit::DecimalComma() {
  return g_decimal_comma;
}

std::string TqvEdit::Text1252() const {
  return ToWindows1252(text());
}
void TqvEdit::SetText1252(const std::string& text) {
  setText(FromWindows1252(text));
}

void TqvEdit::ShowNumberText(const std::string& text1252) {
  SetText1252(text1252);
}

void TqvEdit::LoadValue(const std::string& value) {
  SetText1252(value);
}

void TqvEdit::LoadValue(int32_t value) {
  ShowNumberText(IntegerFieldText(value, picture_mask_));
}
void TqvEdit::LoadValue(uint16_t value) {
  ShowNumberText(IntegerFieldText(value, picture_mask_));
}
void TqvEdit::LoadValue(uint8_t value) {
  ShowNumberText(IntegerFieldText(value, picture_mask_));
}

void TqvEdit::LoadValue(char value) {
  SetText1252(CharFieldText(value));
}

void TqvEdit::LoadValue(float value) {
  ShowNumberText(RealFieldText(value, picture_mask_, g_decimal_comma));
}

void TqvEdit::LoadValue(double value) {
  if (data_type_ == dtDouble || data_type_ == dtExtended) {
    // The same value again leaves the text alone, so the caret and the selection stay.
    if (last_shown_.IsSame(value)) return;
    std::string text = RealFieldText(value, picture_mask_, g_decimal_comma);
    // dtDouble always rewrites the text; dtExtended rewrites it only when the formatted text
    // differs from what the field already shows.
    if (data_type_ == dtDouble || Text1252() != text) SetText1252(text);
    last_shown_.Remember(value);
    return;
  }
  ShowNumberText(RealFieldText(value, picture_mask_, g_decimal_comma));
}

int TqvEdit::StoreValue(std::string& value) {
  value = Text1252();
  return 0;
}

int TqvEdit::StoreValue(int32_t& value) {
  value = static_cast<int32_t>(StoreIntegerText(Text1252(), std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
  return 0;
}

int TqvEdit::StoreValue(uint16_t& value) {
  // The bounds 0..65535 match uint16_t, just as 0..255 below match uint8_t.
  value = static_cast<uint16_t>(StoreIntegerText(Text1252(), 0, 65535));
  return 0;
}

int TqvEdit::StoreValue(uint8_t& value) {
  value = static_cast<uint8_t>(StoreIntegerText(Text1252(), 0, 255));
  return 0;
}

int TqvEdit::StoreValue(char& value) {
  value = StoreCharText(Text1252());
  return 0;
}

int TqvEdit::StoreValue(float& value) {
  value = static_cast<float>(StoreRealText(Text1252()));
  return 0;
}

int TqvEdit::StoreValue(double& value) {
  value = StoreRealText(Text1252());
  // Remembering the stored value means that loading it straight back keeps the caret and the
  // selection.
  if (data_type_ == dtDouble || data_type_ == dtExtended) last_shown_.Remember(value);
  return 0;
}

}  // namespace korvelant

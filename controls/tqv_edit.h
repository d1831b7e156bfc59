// TqvEdit: a single-line entry field bound to a value of one data type. The owner loads a
// variable into it and stores the edited text back into a variable of the same type; the text
// of numbers follows the field's picture mask. Conversions: controls/typed_value.h.
#pragma once

#include <QLineEdit>
#include <cstdint>
#include <string>

#include "base/typed_value.h"

namespace korvelant {

class TqvEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TqvEdit(QWidget* parent = nullptr);

  qveditdatatype DataType() const { return data_type_; }
  void SetDataType(qveditdatatype t);

  // Stores the mask with every "9" replaced by "#".
  void SetPictureMask(const std::string& mask) { picture_mask_ = NormalisePictureMask(mask); }
  const std::string& PictureMask() const { return picture_mask_; }

  int Tag2() const { return tag2_; }
  void SetTag2(int v) { tag2_ = v; }

  // Whether real numbers show "," as their decimal point (the number-formatting setting).
  static void SetDecimalComma(bool on);
  static bool DecimalComma();

  // The field's text as Windows-1252 bytes, and setting it.
  std::string Text1252() const;
  void SetText1252(const std::string& text);

  // Load: sets the text from the value, formatted for the field's data type.
  void LoadValue(const std::string& value);  // dtString
  void LoadValue(int32_t value);             // dtInteger, dtLongint
  void LoadValue(uint16_t value);            // dtWord
  void LoadValue(uint8_t value);             // dtByte
  void LoadValue(char value);                // dtChar
  void LoadValue(float value);               // dtSingle
  void LoadValue(double value);              // dtReal, dtDouble, dtExtended

  // Store: converts the text into the variable; returns 0.
  int StoreValue(std::string& value);
  int StoreValue(int32_t& value);
  int StoreValue(uint16_t& value);
  int StoreValue(uint8_t& value);
  int StoreValue(char& value);
  int StoreValue(float& value);
  int StoreValue(double& value);

 private:
  void ShowNumberText(const std::string& text1252);

  qveditdatatype data_type_ = dtString;
  std::string picture_mask_;
  int tag2_ = 0;
  LastShownValue last_shown_;
};

}  // namespace korvelant

#include "storage/files/key_encoding.h"

namespace korvelant {

std::string NumberToKey(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  const uint8_t b3 = static_cast<uint8_t>(v >> 24);
  const uint8_t b2 = static_cast<uint8_t>(v >> 16);
  const uint8_t b1 = static_cast<uint8_t>(v >> 8);
  const uint8_t b0 = static_cast<uint8_t>(v);
  std::string key(kNumberKeyLength, '\0');
  key[0] = static_cast<char>(((b3 & 0xF0) ^ 0x80) | 0x01);
  key[1] = static_cast<char>(static_cast<uint8_t>((b3 << 3) | (b2 >> 5)) | 0x80);
  key[2] = static_cast<char>(static_cast<uint8_t>((b2 << 2) | (b1 >> 6)) | 0x80);
  key[3] = static_cast<char>(static_cast<uint8_t>((b1 << 1) | (b0 >> 7)) | 0x80);
  key[4] = static_cast<char>(b0 | 0x80);
  return key;
}

std::optional<int32_t> KeyToNumber(std::string_view key) {
  if (key.size() != kNumberKeyLength) return std::nullopt;
  uint8_t c[kNumberKeyLength];
  for (size_t i = 0; i < kNumberKeyLength; ++i) c[i] = static_cast<uint8_t>(key[i]);
  if ((c[0] & 0x0F) != 0x01) return std::nullopt;
  for (size_t i = 1; i < kNumberKeyLength; ++i) {
    if ((c[i] & 0x80) == 0) return std::nullopt;
  }
  const uint32_t v = (static_cast<uint32_t>((c[0] ^ 0x80) & 0xF0) << 24) |
                     (static_cast<uint32_t>(c[1] & 0x7F) << 21) |
                     (static_cast<uint32_t>(c[2] & 0x7F) << 14) |
                     (static_cast<uint32_t>(c[3] & 0x7F) << 7) | static_cast<uint32_t>(c[4] & 0x7F);
  return static_cast<int32_t>(v);
}

namespace {

std::string BigEndian(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  std::string key(4, '\0');
  key[0] = static_cast<char>(v >> 24);
  key[1] = static_cast<char>(v >> 16);
  key[2] = static_cast<char>(v >> 8);
  key[3] = static_cast<char>(v);
  return key;
}

}  // namespace

std::string DateKey(int32_t day_number) {
  return BigEndian(day_number);
}

std::string TimeKey(int32_t seconds) {
  return BigEndian(seconds);
}

std::string FixedWidth(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string BlankFilledLeft(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string DescendingNumberKey(int32_t value) {
  // Wrapping subtraction: the stored value comes from disk and may be anything.
  const uint32_t diff = static_cast<uint32_t>(kDescendingBase) - static_cast<uint32_t>(value);
  return NumberToKey(static_cast<int32_t>(diff));
}

}  // namespace korvelant

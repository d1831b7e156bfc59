/*
 * Turns stored field values into key bytes whose bytewise unsigned order is the index order. Dates
 * and times become four big-endian bytes, and texts are blank-padded to a fixed width. A
 * descending number is subtracted from kDescendingBase before NumberToKey.
 */
#include "storage/files/key_encoding.h"

namespace korvelant {

namespace {

// Converting to uint32_t first keeps the shifts defined for negatives, so 258 gives 00 00 01 02
// and -1 gives FF FF FF FF.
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

// substr never reads past the end, so "DL1" at width 5 becomes "DL1  " and a 7-character text is
// cut to 5.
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

// Byte encoding shared by every record and file layout of the module.
//
// All integers on disk are little-endian. Texts in records are length-prefixed 8-bit strings of a
// fixed capacity: one length byte, then up to `capacity` bytes of Windows-1252 text; such a field
// of capacity n occupies n + 1 bytes. Readers never trust a stored length: it is limited to the
// field's capacity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace korvelant {

inline void PutU8(uint8_t* p, uint8_t v) { p[0] = v; }
inline uint8_t GetU8(const uint8_t* p) { return p[0]; }

inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline void PutI16(uint8_t* p, int16_t v) { PutU16(p, static_cast<uint16_t>(v)); }
inline int16_t GetI16(const uint8_t* p) { return static_cast<int16_t>(GetU16(p)); }

inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutI32(uint8_t* p, int32_t v) { PutU32(p, static_cast<uint32_t>(v)); }
inline int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(GetU32(p)); }

// Big-endian forms, used where a stored number must sort bytewise (date and time keys).
inline void PutU32BE(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}
inline uint32_t GetU32BE(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// IEEE double, little-endian (8 bytes), as the records store real numbers.
inline void PutF64(uint8_t* p, double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
inline double GetF64(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

// Length-prefixed text of capacity `capacity` (the field occupies capacity + 1 bytes).
// A longer text is cut to the capacity; the bytes past the text are left as they are, since
// readers never interpret them (callers that want them zero clear the record first).
inline void PutText(uint8_t* p, size_t capacity, std::string_view text) {
  size_t n = text.size() < capacity ? text.size() : capacity;
  if (n > 255) n = 255;
  p[0] = static_cast<uint8_t>(n);
  if (n) std::memcpy(p + 1, text.data(), n);
}
// Reads a length-prefixed text; a stored length above the capacity is limited to it.
inline std::string GetText(const uint8_t* p, size_t capacity) {
  size_t n = p[0];
  if (n > capacity) n = capacity;
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

// Order-preserving number key: the 5 bytes of a signed 32-bit value v (bytes b3, most significant,
// .. b0) whose bytewise order is the numeric order, so that an index sorts records by a number.
//
//   byte  bits of v carried               top bits
//   c1    31..28, bit 31 inverted         low nibble is always 0x1
//   c2    27..21                          0x80 set
//   c3    20..14                          0x80 set
//   c4    13..7                           0x80 set
//   c5    6..0                            0x80 set
//
// so NumberToKey(0) = 81 80 80 80 80, NumberToKey(1) = 81 80 80 80 81, NumberToKey(-1) starts with
// 71, and no byte of a number key is ever 0. Keys of -1, 0, 1, 300 sort in that order.
inline constexpr size_t kNumberKeyLength = 5;

inline std::string NumberToKey(int32_t value) {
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

// The value of a number key. Returns nothing when `key` is not exactly 5 bytes of the form
// NumberToKey produces (low nibble of the first byte 1, top bit of the other four set): such a key
// did not come from NumberToKey, so its value would be meaningless.
inline std::optional<int32_t> KeyToNumber(std::string_view key) {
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

}  // namespace korvelant

// Read-only access to the fields of a record buffer by byte offset, as the key builders need it.
//
// A key builder may be handed a buffer shorter than the record layout it expects (a damaged
// variable-length record, a caller's short buffer). Every accessor therefore checks the buffer's
// end: bytes past it read as 0, so a field that lies partly or wholly outside the buffer yields the
// value it would have if the missing bytes were zero, and a text whose bytes run past the end is
// cut there. Stored text lengths are never trusted beyond the field's capacity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace korvelant {

class RecordView {
 public:
  explicit RecordView(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t size() const { return bytes_.size(); }

  // The byte at `offset`; 0 past the end of the buffer.
  uint8_t Byte(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }

  // Little-endian integers.
  uint16_t U16(size_t offset) const {
    return static_cast<uint16_t>(Byte(offset) | (Byte(offset + 1) << 8));
  }
  int32_t I32(size_t offset) const {
    uint32_t v = static_cast<uint32_t>(Byte(offset)) |
                 (static_cast<uint32_t>(Byte(offset + 1)) << 8) |
                 (static_cast<uint32_t>(Byte(offset + 2)) << 16) |
                 (static_cast<uint32_t>(Byte(offset + 3)) << 24);
    return static_cast<int32_t>(v);
  }

  // The length-prefixed text of capacity `capacity` at `offset` (length byte, then the bytes).
  // A stored length above the capacity is limited to it; bytes past the buffer's end are not read.
  std::string Text(size_t offset, size_t capacity) const {
    if (offset >= bytes_.size()) return {};
    size_t n = bytes_[offset];
    if (n > capacity) n = capacity;
    size_t available = bytes_.size() - offset - 1;
    if (n > available) n = available;
    return std::string(reinterpret_cast<const char*>(bytes_.data() + offset + 1), n);
  }

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace korvelant

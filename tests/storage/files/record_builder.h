// Helpers of the file-set tests: a record buffer filled field by field (through the descriptors of
// a record layout, or at raw byte offsets for damaged or foreign records), and hex forms of key
// strings so that a failing comparison shows readable bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/coding.h"
#include "storage/record_fields.h"

namespace korvelant::testing {

class RecordBuilder {
 public:
  explicit RecordBuilder(size_t size) : bytes_(size, 0) {}

  // A field of a record layout, written as the record classes write it; the field must lie
  // within the buffer.
  template <class F>
  RecordBuilder& Set(const F& field, typename F::Input v) {
    bytes_.at(field.end() - 1);
    static_cast<void>(field.Write(bytes_, v));
    return *this;
  }

  RecordBuilder& Byte(size_t offset, uint8_t v) {
    bytes_.at(offset) = v;
    return *this;
  }
  RecordBuilder& I32(size_t offset, int32_t v) {
    bytes_.at(offset + 3);
    PutI32(bytes_.data() + offset, v);
    return *this;
  }
  RecordBuilder& U16(size_t offset, uint16_t v) {
    bytes_.at(offset + 1);
    PutU16(bytes_.data() + offset, v);
    return *this;
  }
  // A length-prefixed text; the caller keeps it within the field.
  RecordBuilder& Text(size_t offset, std::string_view text) {
    bytes_.at(offset + text.size());
    bytes_[offset] = static_cast<uint8_t>(text.size());
    for (size_t i = 0; i < text.size(); ++i) bytes_[offset + 1 + i] = static_cast<uint8_t>(text[i]);
    return *this;
  }

  std::span<const uint8_t> span() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// "81 80 80 80 80"
inline std::string Hex(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", static_cast<unsigned char>(bytes[i]));
    out += buf;
  }
  return out;
}

// Bytes from a hex text; blanks are ignored.
inline std::string Unhex(std::string_view hex) {
  std::string out;
  int pending = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else
      continue;
    if (pending < 0) {
      pending = v;
    } else {
      out.push_back(static_cast<char>(pending * 16 + v));
      pending = -1;
    }
  }
  return out;
}

}  // namespace korvelant::testing

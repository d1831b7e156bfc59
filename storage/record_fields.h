// Typed field descriptors, a bounds-checked view of a record buffer and the fixed-size record base
// that every stored record of the module is built on.
//
// A record layout is a set of descriptors (an `I32Field` at an offset, a `TextField` of a
// capacity at an offset, ...), written once in the record's layout header. The record classes, the
// key builders, the benchmark and the test fixtures all read and write fields through them:
//
//   QsoRecord qso;
//   qso.Set(qso::kCall, "DL1ABC");       // text cut to the capacity, rest of the field cleared
//   std::string call = qso.Get(qso::kCall);
//   RecordView(bytes).Get(qso::kBand);   // the same field in a raw buffer
//
// Reading never trusts the buffer: a field that lies partly or wholly past the buffer's end reads
// as if the missing bytes were zero, and a stored text length is limited to the field's capacity
// and to the buffer. Writing a field that does not fit in the buffer writes nothing. A record
// class's own fields always fit: each layout header checks that at compile time (`FieldsFit`).
//
// Arrays of fields (per-band slots, per-position statistics) are `FieldArray` (evenly spaced) or
// `FieldList` (any offsets); their elements are numbered from 1, and an index outside the array
// reads as 0 and writes nothing.
//
// A descriptor is a position in bytes and is not tied to a record type: take a record's fields
// from its own layout namespace (qso::, contest::, ...).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "storage/coding.h"

namespace korvelant {

// Read-only access to a record buffer by byte offset. Bytes past the buffer's end read as 0; a
// text whose bytes run past the end is cut there.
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
  uint32_t U32(size_t offset) const {
    return static_cast<uint32_t>(Byte(offset)) | (static_cast<uint32_t>(Byte(offset + 1)) << 8) |
           (static_cast<uint32_t>(Byte(offset + 2)) << 16) |
           (static_cast<uint32_t>(Byte(offset + 3)) << 24);
  }
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }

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

  // The value of a field, and of element `index` (from 1) of a field array (0 outside it).
  template <class F>
  typename F::Value Get(const F& field) const {
    return field.Read(*this);
  }
  template <class F>
  typename F::Value Get(const F& array, int index) const {
    if (auto field = array.At(index)) return field->Read(*this);
    return typename F::Value{};
  }

 private:
  std::span<const uint8_t> bytes_;
};

// The numeric descriptors share one shape: an offset, a width, a read from a view and a write
// into a buffer that checks the buffer's end.
template <class V, size_t W>
struct FixedWidthField {
  using Value = V;
  using Input = V;
  static constexpr size_t kWidth = W;
  size_t offset;
  constexpr size_t end() const { return offset + W; }
  bool Fits(std::span<uint8_t> bytes) const { return end() <= bytes.size(); }
};

struct U8Field : FixedWidthField<uint8_t, 1> {
  Value Read(const RecordView& r) const { return r.Byte(offset); }
  void Write(std::span<uint8_t> b, Value v) const {
    if (Fits(b)) b[offset] = v;
  }
};

// A one-byte code read as a character (band codes, QSL marks, contest type).
struct CharField : FixedWidthField<char, 1> {
  Value Read(const RecordView& r) const { return static_cast<char>(r.Byte(offset)); }
  void Write(std::span<uint8_t> b, Value v) const {
    if (Fits(b)) b[offset] = static_cast<uint8_t>(v);
  }
};

// A flag byte: every non-zero byte reads as on; on is written as 255, off as 0.
struct FlagField : FixedWidthField<bool, 1> {
  static constexpr uint8_t kOn = 255;
  Value Read(const RecordView& r) const { return r.Byte(offset) != 0; }
  void Write(std::span<uint8_t> b, Value on) const {
    if (Fits(b)) b[offset] = on ? kOn : 0;
  }
};

struct U16Field : FixedWidthField<uint16_t, 2> {
  Value Read(const RecordView& r) const { return r.U16(offset); }
  void Write(std::span<uint8_t> b, Value v) const {
    if (Fits(b)) PutU16(b.data() + offset, v);
  }
};

struct I16Field : FixedWidthField<int16_t, 2> {
  Value Read(const RecordView& r) const { return static_cast<int16_t>(r.U16(offset)); }
  void Write(std::span<uint8_t> b, Value v) const {
    if (Fits(b)) PutI16(b.data() + offset, v);
  }
};

struct I32Field : FixedWidthField<int32_t, 4> {
  Value Read(const RecordView& r) const { return r.I32(offset); }
  void Write(std::span<uint8_t> b, Value v) const {
    if (Fits(b)) PutI32(b.data() + offset, v);
  }
};

// IEEE single, little-endian.
struct F32Field : FixedWidthField<float, 4> {
  Value Read(const RecordView& r) const { return std::bit_cast<float>(r.U32(offset)); }
  void Write(std::span<uint8_t> b, Value v) const {
    if (Fits(b)) PutU32(b.data() + offset, std::bit_cast<uint32_t>(v));
  }
};

// IEEE double, little-endian.
struct F64Field : FixedWidthField<double, 8> {
  Value Read(const RecordView& r) const {
    const uint64_t u = r.U32(offset) | (static_cast<uint64_t>(r.U32(offset + 4)) << 32);
    return std::bit_cast<double>(u);
  }
  void Write(std::span<uint8_t> b, Value v) const {
    if (Fits(b)) PutF64(b.data() + offset, v);
  }
};

// A length-prefixed Windows-1252 text of `capacity` characters (capacity + 1 bytes). Writing cuts
// a longer text to the capacity and clears the bytes behind it, so that no trace of a longer
// earlier value stays in the record.
struct TextField {
  using Value = std::string;
  using Input = std::string_view;
  size_t offset;
  size_t capacity;
  constexpr size_t end() const { return offset + capacity + 1; }
  Value Read(const RecordView& r) const { return r.Text(offset, capacity); }
  void Write(std::span<uint8_t> b, Input text) const {
    if (end() > b.size()) return;
    std::memset(b.data() + offset, 0, capacity + 1);
    PutText(b.data() + offset, capacity, text);
  }
};

// A text that must be stored whole: a text longer than the capacity is refused (false, the field
// keeps its value) instead of being cut, for codes where a shortened value would name something
// else.
struct WholeTextField {
  using Value = std::string;
  using Input = std::string_view;
  size_t offset;
  size_t capacity;
  constexpr TextField text() const { return {offset, capacity}; }
  constexpr size_t end() const { return text().end(); }
  Value Read(const RecordView& r) const { return text().Read(r); }
  [[nodiscard]] bool Write(std::span<uint8_t> b, Input v) const {
    if (v.size() > capacity || end() > b.size()) return false;
    text().Write(b, v);
    return true;
  }
};

// `count` fields of type F one after the other from `offset`; element 1 is at `offset`.
template <class F>
struct FieldArray {
  using Value = typename F::Value;
  using Input = typename F::Input;
  size_t offset;
  int count;
  constexpr size_t end() const { return offset + static_cast<size_t>(count) * F::kWidth; }
  constexpr std::optional<F> At(int index) const {
    if (index < 1 || index > count) return std::nullopt;
    return F{{offset + static_cast<size_t>(index - 1) * F::kWidth}};
  }
};

// N fields of type F at offsets of their own (an array that grew in pieces); element 1 first.
template <class F, size_t N>
struct FieldList {
  using Value = typename F::Value;
  using Input = typename F::Input;
  std::array<F, N> fields;
  constexpr size_t end() const {
    size_t e = 0;
    for (const F& f : fields) e = std::max(e, f.end());
    return e;
  }
  constexpr std::optional<F> At(int index) const {
    if (index < 1 || index > static_cast<int>(N)) return std::nullopt;
    return fields[static_cast<size_t>(index - 1)];
  }
};

// N fields like `first`, each `stride` bytes after the one before (a table of records inside a
// record, where a field's neighbours lie between two of its elements).
template <class F, size_t N>
constexpr FieldList<F, N> SpacedFields(F first, size_t stride) {
  FieldList<F, N> list{};
  for (size_t i = 0; i < N; ++i) {
    list.fields[i] = first;
    list.fields[i].offset += i * stride;
  }
  return list;
}

// True when every one of `fields` ends within a record of `size` bytes; the layout headers check
// their descriptors with it at compile time.
template <class... F>
constexpr bool FieldsFit(size_t size, const F&... fields) {
  return ((fields.end() <= size) && ...);
}

// A record of N bytes held as its stored bytes. Every field is read and written at its offset
// through the descriptors of the record's layout; bytes no caller sets are carried unchanged, so
// a record read from a file written by another program of the suite is written back unchanged
// apart from the fields set here.
template <class Derived, size_t N>
class FixedRecord {
 public:
  static constexpr size_t kSize = N;

  // Takes a stored record. Returns nullopt unless `bytes` holds exactly N bytes.
  static std::optional<Derived> FromBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() != N) return std::nullopt;
    Derived r;
    std::copy(bytes.begin(), bytes.end(), r.bytes_.begin());
    return r;
  }

  // The stored form; valid as long as this record lives.
  const std::array<uint8_t, N>& Bytes() const { return bytes_; }
  // Copies the stored form into `out`, which must hold at least N bytes (false otherwise).
  [[nodiscard]] bool CopyTo(std::span<uint8_t> out) const {
    if (out.size() < N) return false;
    std::copy(bytes_.begin(), bytes_.end(), out.begin());
    return true;
  }

  // Sets every byte to zero.
  void Clear() { bytes_.fill(0); }

  // The value of a field; of element `index` (from 1) of a field array, 0 outside it.
  template <class F>
  typename F::Value Get(const F& field) const {
    return RecordView(bytes_).Get(field);
  }
  template <class F>
  typename F::Value Get(const F& array, int index) const {
    return RecordView(bytes_).Get(array, index);
  }

  // Stores a value in a field; returns what the field's write returns (nothing, or for a
  // `WholeTextField` whether the text was taken).
  template <class F>
  auto Set(const F& field, typename F::Input v) {
    return field.Write(bytes_, v);
  }
  // Stores element `index` (from 1) of a field array; an index outside it writes nothing.
  template <class F>
  void Set(const F& array, int index, typename F::Input v) {
    if (auto field = array.At(index)) field->Write(bytes_, v);
  }

  friend bool operator==(const FixedRecord&, const FixedRecord&) = default;

 protected:
  std::array<uint8_t, N> bytes_{};
};

}  // namespace korvelant

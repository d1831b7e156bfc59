/*
 * Builds the FileDefinition of each suite file the module opens, together with the key builder
 * each definition carries in build_key. The key lengths a definition lists must equal what its
 * builder returns for the same key number; for example, KVCALL key 4 is the name at width 10,
 * which matches its (10, yes) entry. The fixed-length files go through Fixed, which gives no
 * auto-number and a flush after every write. Only KVPRO is built by hand, as a variable-length
 * file with key 1 auto-numbered. Key numbers a builder does not know give an empty string.
 */
#include "storage/files/suite_files.h"

#include "storage/files/key_encoding.h"
#include "storage/record_fields.h"

namespace korvelant {

namespace {

// Offset of the i32 number in both KVPRO and KVLNOTE records. For KVPRO it is also the auto-number
// offset, so it must stay equal to station::kNumber's offset of 4.
constexpr size_t kNumberOffset = 4;

// QSL routes: call, date, time.
constexpr size_t kQslCallOffset = 4;
// The text[14] call takes 15 bytes from offset 4, so it ends at 19, where the date i32 starts; the
// time follows 4 bytes later at 23.
constexpr size_t kQslCallCapacity = 14;
constexpr size_t kQslDateOffset = 19;
constexpr size_t kQslTimeOffset = 23;

// Call notes.
constexpr size_t kCallNoteCallOffset = 4;
constexpr size_t kCallNoteCallCapacity = 10;

// Log notes: number, call, date, time.
constexpr size_t kLogNoteCallOffset = 8;
// As in KVQSLVIA, the text[14] call at 8 ends at 8 + 15 = 23, where the date starts.
constexpr size_t kLogNoteCallCapacity = 14;
constexpr size_t kLogNoteDateOffset = 23;
constexpr size_t kLogNoteTimeOffset = 27;

// Reads a text by raw offset and capacity, for files without a layout header, and brings it to the
// key width. The width may be below the capacity, as with the call-list name (capacity 20, width
// 10).
std::string Width(const RecordView& r, size_t offset, size_t capacity, size_t width) {
  return FixedWidth(r.Text(offset, capacity), width);
}

std::string Width(const RecordView& r, const TextField& field, size_t width) {
  return FixedWidth(r.Get(field), width);
}

// Common shape of the fixed-length definitions: auto_number_key 0 means no auto-number, and every
// write is flushed. The key list and builder are moved in.
FileDefinition Fixed(const char* name, int record_length, std::vector<KeyDefinition> keys,
                     KeyBuilder builder) {
  FileDefinition d;
  d.name = name;
  d.record_length = record_length;
  d.keys = std::move(keys);
  d.auto_number_key = 0;
  d.flush_after_write = true;
  d.build_key = std::move(builder);
  return d;
}

}  // namespace

std::string BuildProfileKey(int key_number, std::span<const uint8_t> record) {
  const RecordView r(record);
  switch (key_number) {
    case kProfileKeyNumber:
      return NumberToKey(r.Get(station::kNumber));
    case kProfileKeyName:
      return Width(r, station::kName, station::kName.capacity);
    default:
      return {};
  }
}

std::string BuildCallBookKey(int key_number, std::span<const uint8_t> record) {
  const RecordView r(record);
  switch (key_number) {
    case kCallBookKeyCall:
      return Width(r, call_book::kCall, 10);
    case kCallBookKeyDig:
      return Width(r, call_book::kDig, 6);
    case kCallBookKeyAgcw:
      return Width(r, call_book::kAgcw, 6);
    case kCallBookKeyText96:
      return Width(r, call_book::kText96, 10);
    case kCallBookKeyName:
      return Width(r, call_book::kName, 20);
    case kCallBookKeyNaval:
      // The field holds at most 4 characters, so the key never exceeds its length of 4.
      return BlankFilledLeft(r.Get(call_book::kNaval), 4);
    case kCallBookKeyDokCall:
      // DOK at width 8 followed by call at width 10 gives 18 characters, the length listed for key
      // 7 in CallBookFileDefinition.
      return Width(r, call_book::kDok, 8) + Width(r, call_book::kCall, 10);
    default:
      // Keys 8 to 13 map to elements 1 to 6 of the extras array; for example, key 10 gives element
      // 10 - 8 + 1 = 3.
      if (key_number >= kCallBookKeyFirstExtra && key_number < kCallBookKeyFirstExtra + 6) {
        return FixedWidth(r.Get(call_book::kExtras, key_number - kCallBookKeyFirstExtra + 1), 6);
      }
      return {};
  }
}

std::string BuildCallListKey(int key_number, std::span<const uint8_t> record) {
  const RecordView r(record);
  switch (key_number) {
    case kCallListKeyCall:
      return Width(r, kCallListCallOffset, kCallListCallCapacity, 10);
    case kCallListKeyDig:
      return Width(r, kCallListDigOffset, kCallListDigCapacity, 5);
    case kCallListKeyAgcw:
      return Width(r, kCallListAgcwOffset, kCallListAgcwCapacity, 5);
    case kCallListKeyName:
      return Width(r, kCallListNameOffset, kCallListNameCapacity, 10);
    case kCallListKeyClass:
      // The licence-class byte is taken raw as a one-character key, even when it is zero.
      return std::string(1, static_cast<char>(r.Byte(kCallListClassOffset)));
    case kCallListKeyNaval:
      return BlankFilledLeft(r.Text(kCallListNavalOffset, kCallListNavalCapacity), 5);
    case kCallListKeyDok:
      return Width(r, kCallListDokOffset, kCallListDokCapacity, 3);
    default:
      return {};
  }
}

std::string BuildQslRouteKey(int key_number, std::span<const uint8_t> record) {
  // KVQSLVIA has a single key; its listed length of 22 is the 14-character call plus the 8
  // characters left for the date and time keys.
  if (key_number != 1) return {};
  const RecordView r(record);
  return Width(r, kQslCallOffset, kQslCallCapacity, 14) + DateKey(r.I32(kQslDateOffset)) +
         TimeKey(r.I32(kQslTimeOffset));
}

std::string BuildCallNoteKey(int key_number, std::span<const uint8_t> record) {
  if (key_number != 1) return {};
  return Width(RecordView(record), kCallNoteCallOffset, kCallNoteCallCapacity, 10);
}

std::string BuildLogNoteKey(int key_number, std::span<const uint8_t> record) {
  const RecordView r(record);
  // Both keys share the call, date and time part. Key 1 puts the number key in front, so its 27
  // characters are the 5 of the number key and these 22.
  const std::string call_date_time = Width(r, kLogNoteCallOffset, kLogNoteCallCapacity, 14) +
                                     DateKey(r.I32(kLogNoteDateOffset)) +
                                     TimeKey(r.I32(kLogNoteTimeOffset));
  switch (key_number) {
    case 1:
      return NumberToKey(r.I32(kNumberOffset)) + call_date_time;
    case 2:
      return call_date_time;
    default:
      return {};
  }
}

FileDefinition ProfileFileDefinition() {
  FileDefinition d;
  d.name = kProfileFileName;
  d.record_length = kProfileSectionLength;
  d.max_record_length = kProfileMaxRecordLength;
  d.variable_length = true;
  // The number key allows no duplicates; the name key allows two profiles with the same name.
  d.keys = {{static_cast<int>(kNumberKeyLength), false}, {20, true}};
  // Key 1 is the auto-numbered key, and its number lives at kNumberOffset, the same bytes
  // BuildProfileKey reads through station::kNumber.
  d.auto_number_key = kProfileKeyNumber;
  d.auto_number_offset = static_cast<int>(kNumberOffset);
  d.flush_after_write = true;
  d.build_key = BuildProfileKey;
  return d;
}

FileDefinition CallBookFileDefinition() {
  // Thirteen keys in key-number order: keys 1 to 7 as BuildCallBookKey builds them, then six
  // extras of width 6 for keys 8 to 13.
  return Fixed(kCallBookFileName, kCallBookRecordLength,
               {{10, false},
                {6, true},
                {6, true},
                {10, true},
                {20, true},
                {4, true},
                {18, true},
                {6, true},
                {6, true},
                {6, true},
                {6, true},
                {6, true},
                {6, true}},
               BuildCallBookKey);
}

FileDefinition CallListFileDefinition() {
  return Fixed(kCallListFileName, kCallListRecordLength,
               {{10, false}, {5, true}, {5, true}, {10, true}, {1, true}, {5, true}, {3, true}},
               BuildCallListKey);
}

FileDefinition QslRouteFileDefinition() {
  return Fixed(kQslRouteFileName, kQslRouteRecordLength, {{22, false}}, BuildQslRouteKey);
}

FileDefinition CallNoteFileDefinition() {
  return Fixed(kCallNoteFileName, kCallNoteRecordLength, {{10, false}}, BuildCallNoteKey);
}

FileDefinition LogNoteFileDefinition() {
  // Key 2 drops the number from key 1, yet it is still declared without duplicates.
  return Fixed(kLogNoteFileName, kLogNoteRecordLength, {{27, false}, {22, false}}, BuildLogNoteKey);
}

}  // namespace korvelant

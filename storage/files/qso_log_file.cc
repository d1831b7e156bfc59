#include "storage/files/qso_log_file.h"

#include <cstdio>

#include "radio/call_sign.h"
#include "radio/mode.h"
#include "storage/files/key_encoding.h"
#include "storage/files/record_view.h"

namespace korvelant {

namespace {

// Field offsets and capacities of the QSO record (see the table in the header).
constexpr size_t kRecordNumberOffset = 4;
constexpr size_t kCallOffset = 8;
constexpr size_t kCallCapacity = 12;
constexpr size_t kLocatorOffset = 21;
constexpr size_t kDateOffset = 28;
constexpr size_t kTimeOffset = 32;
constexpr size_t kModeOffset = 36;
constexpr size_t kPrefixEditOffset = 70;
constexpr size_t kMultiPrefixOffset = 77;
constexpr size_t kMarkFlagOffset = 115;
constexpr size_t kRegionOffset = 116;
constexpr size_t kDokHeadOffset = 125;
constexpr size_t kBandOffset = 132;
constexpr size_t kBandSeqAOffset = 133;
constexpr size_t kCall2Offset = 140;
constexpr size_t kCall2Capacity = 12;
constexpr size_t kMultiMark1Offset = 153;
constexpr size_t kBandSeqBOffset = 160;
constexpr size_t kQsoNumberOffset = 166;
constexpr size_t kForeign1Offset = 170;
constexpr size_t kForeign2Offset = 171;
constexpr size_t kDokTailOffset = 194;
constexpr size_t kModeSeqOffset = 213;

// Capacities of the six- and two-character text fields.
constexpr size_t kText6 = 6;
constexpr size_t kText2 = 2;
constexpr size_t kDokWidth = 8;

std::string Char(uint8_t byte) {
  return std::string(1, static_cast<char>(byte));
}

std::string BaseCallKey(const RecordView& r) {
  return FixedWidth(BaseCall(r.Text(kCallOffset, kCallCapacity)), kBaseCallKeyWidth);
}

std::string DateTimeKey(const RecordView& r) {
  return DateKey(r.I32(kDateOffset)) + TimeKey(r.I32(kTimeOffset));
}

std::string Text6(const RecordView& r, size_t offset) {
  return FixedWidth(r.Text(offset, kText6), kText6);
}

std::string DokKey(const RecordView& r) {
  return FixedWidth(r.Text(kDokHeadOffset, kText6) + r.Text(kDokTailOffset, kText2), kDokWidth);
}

// The foreign QSL byte of key 17: the first one, or the second when the first is 0 and the
// second carries a value.
uint8_t ForeignEither(const RecordView& r) {
  const uint8_t first = r.Byte(kForeign1Offset);
  const uint8_t second = r.Byte(kForeign2Offset);
  if (first == 0 && second != 0 && second != ' ') return second;
  return first;
}

}  // namespace

std::string QsoLogFileName(int32_t contest_number) {
  if (contest_number < 0) return {};
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(contest_number));
  return std::string(kQsoLogFilePrefix) + digits;
}

std::string BuildQsoLogKey(int key_number, std::span<const uint8_t> record) {
  const RecordView r(record);
  const std::string band = Char(r.Byte(kBandOffset));
  switch (key_number) {
    case kQsoKeyDateTime:
      return DateTimeKey(r);
    case kQsoKeyCallDateTime:
      return BaseCallKey(r) + DateTimeKey(r);
    case kQsoKeyLocatorDateTime:
      return Text6(r, kLocatorOffset) + DateTimeKey(r);
    case kQsoKeyRecordNumber:
      return NumberToKey(r.I32(kRecordNumberOffset));
    case kQsoKeyMultiPrefix:
      return Text6(r, kMultiPrefixOffset);
    case kQsoKeyCall:
      return BaseCallKey(r);
    case kQsoKeyMark:
      return r.Byte(kMarkFlagOffset) == 1 ? "1" : " ";
    case kQsoKeyBandSeqB:
      return band + NumberToKey(r.I32(kBandSeqBOffset));
    case kQsoKeyBandCallMode:
      return band + BaseCallKey(r) + Text6(r, kModeOffset);
    case kQsoKeyBandMultiPrefix:
      return band + Text6(r, kMultiPrefixOffset);
    case kQsoKeyBandSeqADescending:
      return band + DescendingNumberKey(r.I32(kBandSeqAOffset));
    case kQsoKeyBandSeqBDescending:
      return band + DescendingNumberKey(r.I32(kBandSeqBOffset));
    case kQsoKeyQsoNumber:
      return NumberToKey(r.I32(kQsoNumberOffset));
    case kQsoKeyBandForeign1:
      return band + Char(r.Byte(kForeign1Offset));
    case kQsoKeyBandForeign2:
      return band + Char(r.Byte(kForeign2Offset));
    case kQsoKeyForeign:
      return Char(r.Byte(kForeign1Offset)) + Char(r.Byte(kForeign2Offset));
    case kQsoKeyBandForeignEither:
      return band + Char(ForeignEither(r));
    case kQsoKeyDok:
      return DokKey(r);
    case kQsoKeyMultiMark1:
      return Text6(r, kMultiMark1Offset);
    case kQsoKeyCall2:
      return FixedWidth(r.Text(kCall2Offset, kCall2Capacity), kText6);
    case kQsoKeyBandDok:
      return band + DokKey(r);
    case kQsoKeyBandPrefixEdit:
      return band + Text6(r, kPrefixEditOffset);
    case kQsoKeyBandLocator:
      return band + Text6(r, kLocatorOffset);
    case kQsoKeyModeSeqDescending:
      // The mode sequence number is the u16 at 213; reading an i32 there would take in the
      // unused byte 215 and a byte past the end of the record.
      return std::string(1, ModeCodeOf(r.Text(kModeOffset, kText6))) +
             DescendingNumberKey(static_cast<int32_t>(r.U16(kModeSeqOffset)));
    case kQsoKeyBandRegion:
      return band + FixedWidth(r.Text(kRegionOffset, kText2), kText2);
    case kQsoKeyRegion:
      return FixedWidth(r.Text(kRegionOffset, kText2), kText2);
    case kQsoKeyBandCall2:
      return band + FixedWidth(r.Text(kCall2Offset, kCall2Capacity), kText6);
    default:
      return {};
  }
}

FileDefinition QsoLogDefinition(int32_t contest_number) {
  FileDefinition d;
  d.name = QsoLogFileName(contest_number);
  d.record_length = kQsoRecordLength;
  d.keys = {{8, true}, {22, true}, {14, true}, {5, false}, {6, true}, {14, true}, {1, true},
            {6, true}, {21, true}, {7, true},  {6, true},  {6, true}, {5, true},  {2, true},
            {2, true}, {2, true},  {2, true},  {8, true},  {6, true}, {6, true},  {9, true},
            {7, true}, {7, true},  {6, true},  {3, true},  {3, true}, {7, true}};
  d.auto_number_key = kQsoKeyRecordNumber;
  d.auto_number_offset = static_cast<int>(kRecordNumberOffset);
  d.flush_after_write = true;
  d.build_key = BuildQsoLogKey;
  return d;
}

}  // namespace korvelant
